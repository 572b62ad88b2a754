// Calendar arithmetic and the weekly work pattern.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/types.h"

namespace kelvo::rules::workdays {

// Monday first; each letter is one code point (three UTF-8 bytes).
inline constexpr std::string_view WEEKDAY_KO = "월화수목금토일";

// Monday = 0 .. Sunday = 6.
int weekday_index(Date d);
// The same for a day number (1970-01-01 was a Thursday).
constexpr int weekday_index(DayNumber n) { return static_cast<int>((n % 7 + 10) % 7); }
// The letter of index 0..6.
std::string weekday_letter(int index);
std::string weekday_ko(Date d);

// The set of weekday letters in the text; order and repetition do not matter.
std::set<std::string> parse_workdays(std::string_view text);
// The number of weekdays parse_workdays(text) names.
std::int64_t count_workdays(std::string_view text);
// The weekdays parse_workdays(text) names as bits, Monday bit 0; its errors likewise.
unsigned workday_bits(std::string_view text);

Date add_months(Date day, std::int64_t months);
Date month_period_end(Date start, std::int64_t months = 1);
Date last_day_of_month(YearMonth month);
std::vector<Date> days_between(Date start, Date end);
std::optional<std::pair<Date, Date>> overlap(Date a_start, Date a_end, Date b_start, Date b_end);

class WorkPattern {
public:
    WorkPattern(const std::set<std::string>& workdays, std::string weekly_holiday);
    // The workdays as bits, Monday bit 0 (as workday_bits gives them).
    WorkPattern(unsigned workday_bits, std::string weekly_holiday);

    const std::string& weekly_holiday() const { return weekly_holiday_; }
    int weekly_workdays() const { return weekly_workdays_; }

    bool is_workday(Date d) const { return mask_[static_cast<size_t>(weekday_index(d))]; }
    bool is_weekly_holiday(Date d) const { return weekday_index(d) == holiday_index_; }
    bool is_paid_day(Date d) const { return is_workday(d) || is_weekly_holiday(d); }
    bool is_workday_index(int i) const { return mask_[static_cast<size_t>(i)]; }
    int weekly_holiday_index() const { return holiday_index_; }

    std::int64_t count_paid_days(Date start, Date end) const;
    std::int64_t month_paid_days(YearMonth month) const;

    bool operator==(const WorkPattern& o) const { return mask_ == o.mask_ && weekly_holiday_ == o.weekly_holiday_; }

private:
    std::string weekly_holiday_;
    std::array<bool, 7> mask_{};
    int weekly_workdays_ = 0;
    int holiday_index_ = 6;
};

}  // namespace kelvo::rules::workdays

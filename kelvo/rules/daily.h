// Pay of the daily-rate stretch of a contract, with the week-by-week weekly-holiday judgement.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/rules/exact.h"
#include "kelvo/rules/reason_text.h"
#include "kelvo/rules/tables.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/types.h"

namespace kelvo::rules::daily {

using tables::Institution;
using wage_system::Contract;

enum class Attendance { NORMAL, ABSENT, PAID_LEAVE };
enum class WeeklyHolidayHours { DAILY, FIFTH };

std::string_view text(Attendance a);
std::string_view text(WeeklyHolidayHours h);
std::optional<Attendance> attendance_from_text(std::string_view t);
std::optional<WeeklyHolidayHours> weekly_holiday_hours_from_text(std::string_view t);

inline constexpr std::int64_t MIN_WEEK_DAYS = 7;
// A worker with fewer contracted hours a week gets no weekly paid holiday.
inline constexpr int MIN_WEEKLY_HOURS_FOR_WEEKLY_HOLIDAY = 15;

struct WeekJudgement {
    std::int64_t index;
    Date start;
    Date end;
    Date holiday;
    std::int64_t scheduled_days;
    std::int64_t absent_days;
    bool employed;
    bool perfect;
    bool hours_ok;
    bool vacation_ok;
    bool granted;
    std::optional<bool> override;

    bool applied() const { return override.value_or(granted); }
    bool operator==(const WeekJudgement&) const = default;
};

// One day of the stretch as a paid-days calendar shows it: paid or not, and why.
struct DayJudgement {
    Date day;
    bool paid;
    ReasonText reason;
    bool operator==(const DayJudgement&) const = default;
};

struct DailyRatePeriod {
    Date start;
    Date end;
    Won hourly_wage;
    Won daily_pay;
    std::int64_t worked_days;
    std::int64_t paid_leave_days;
    Exact weekly_holiday_days;

    Rational total_paid_days() const;
    Rational pay_before_rounding() const;
    bool operator==(const DailyRatePeriod&) const = default;
};

struct DailyResult {
    Won hourly_wage;
    double daily_hours;
    Won daily_pay;
    std::int64_t worked_days;
    std::int64_t paid_leave_days;
    std::int64_t weekly_holiday_weeks;
    Exact holiday_factor;
    std::vector<WeekJudgement> weeks;
    std::vector<std::string> warnings;
    std::vector<DailyRatePeriod> rate_periods;
    // Every day of the stretch in date order, when Options::judge_days asked for them; a
    // weekly holiday that is applied is paid on its date.
    std::vector<DayJudgement> day_judgements = {};

    Rational weekly_holiday_days() const;
    Rational total_paid_days() const;
    Won gross_pay() const;
    bool operator==(const DailyResult&) const = default;
};

struct Options {
    std::optional<std::pair<Date, Date>> period;
    std::map<Date, Attendance> attendance;
    WeeklyHolidayHours holiday_basis = WeeklyHolidayHours::FIFTH;
    std::map<std::int64_t, bool> week_overrides;
    std::optional<Won> hourly_wage_override;
    std::vector<std::pair<Date, Date>> vacation_periods;
    std::set<Date> cleaning_days;
    // Fills DailyResult::day_judgements (the window's month calendar); the documents and the
    // report do without them, and the calculation is faster for it.
    bool judge_days = false;
};

Date week_start(Date d);
Rational holiday_factor(const Contract& contract, WeeklyHolidayHours basis);
// One day's pay at the hourly wage: wage × daily hours, truncated to whole won.
Won daily_pay_for(Won hourly_wage, double daily_hours);
DailyResult compute(const Contract& contract, Institution institution, const Options& options = {});

}  // namespace kelvo::rules::daily

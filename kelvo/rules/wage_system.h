// Contract and the judgement of the wage system that applies on each day.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"

namespace kelvo::rules::wage_system {

using workdays::WorkPattern;

// In hours; exactly 15 already qualifies for monthly pay.
inline constexpr int MIN_WEEKLY_HOURS_FOR_MONTHLY = 15;
inline constexpr std::string_view SWITCH_NOTICE =
    "계약 도중 임금체계가 바뀝니다 — 변경 고지 후 근로자 동의가 필요합니다 (지침 Ⅴ)";

enum class WageSystem { DAILY, MONTHLY };

std::string_view text(WageSystem s);
std::optional<WageSystem> wage_system_from_text(std::string_view t);

// A run of days under one wage system, both ends included.
struct Segment {
    WageSystem system;
    Date start;
    Date end;

    // The added 1 counts the end day too: 1 to 3 March is three days.
    std::int64_t days() const { return days_from(start, end) + 1; }
    bool operator==(const Segment&) const = default;
};

bool is_at_least_one_month(Date start, Date end);
WageSystem judge(Date start, Date end, double weekly_hours);

// An immutable-by-interface contract term whose dates are checked on construction, so the queries
// below need no checks of their own.
class Contract {
public:
    Contract(Date start, Date end, double daily_hours, WorkPattern pattern,
             std::optional<Date> extension_start = std::nullopt);

    Date start() const { return start_; }
    Date end() const { return end_; }
    double daily_hours() const { return daily_hours_; }
    const WorkPattern& pattern() const { return pattern_; }
    // The first day of the extension, or nullopt when the contract was not extended.
    std::optional<Date> extension_start() const { return extension_start_; }

    // Eight hours on five workdays give 40; the weekly holiday adds nothing.
    double weekly_hours() const { return daily_hours_ * pattern_.weekly_workdays(); }
    bool is_short_time() const;
    // Weekly hours over 40 for short-time work (20 hours give 0.5), otherwise 1.0, even below 15
    // hours.
    double part_time_ratio() const;
    std::vector<Segment> segments() const;
    bool switches_system() const { return segments().size() > 1; }
    // Empty for a day outside the contract.
    std::optional<WageSystem> system_on(Date day) const;

    bool operator==(const Contract&) const = default;

private:
    Date start_;
    Date end_;
    double daily_hours_;
    WorkPattern pattern_;
    std::optional<Date> extension_start_;
};

}  // namespace kelvo::rules::wage_system

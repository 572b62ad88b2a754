// The vacation-related grounds of the weekly paid holiday, shared by both wage systems.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"

namespace kelvo::rules::weekly_holiday {

using workdays::WorkPattern;
using Period = std::pair<Date, Date>;  // first and last day, both included

inline constexpr std::int64_t SHORT_VACATION_DAYS = 9;

class WeeklyHolidayRule {
public:
    WeeklyHolidayRule(Date contract_start, Date contract_end, WorkPattern pattern,
                      std::vector<Period> vacation_periods = {}, std::set<Date> cleaning_days = {});

    Date contract_start() const { return contract_start_; }
    Date contract_end() const { return contract_end_; }
    const WorkPattern& pattern() const { return pattern_; }
    // Merged, ascending, disjoint, with at least one day between them.
    const std::vector<Period>& vacation_periods() const { return vacation_periods_; }
    const std::set<Date>& cleaning_days() const { return cleaning_days_; }

    bool is_vacation(Date d) const { return is_vacation(day_number(d)); }
    bool is_cleaning_day(Date d) const { return is_cleaning_day(day_number(d)); }
    bool is_working_day(Date d) const { return is_working_day(day_number(d)); }
    bool is_active_workday(Date d) const { return is_active_workday(day_number(d)); }
    bool employed_on(Date d) const { return employed_on(day_number(d)); }
    bool is_paid(Date holiday) const { return is_paid(day_number(holiday)); }

    // The same by day number (kelvo/types.h), for loops over many days.
    bool is_vacation(DayNumber d) const { return vacation_index(d) >= 0; }
    bool is_cleaning_day(DayNumber d) const;
    bool is_working_day(DayNumber d) const;
    bool is_active_workday(DayNumber d) const { return employed_on(d) && is_working_day(d); }
    bool employed_on(DayNumber d) const { return start_ <= d && d <= end_; }
    bool is_paid(DayNumber holiday) const;

    // The merged vacation period holding the date, or nullptr.
    const Period* vacation_containing(Date d) const;

    bool operator==(const WeeklyHolidayRule& o) const {
        return contract_start_ == o.contract_start_ && contract_end_ == o.contract_end_ &&
               pattern_ == o.pattern_ && vacation_periods_ == o.vacation_periods_ &&
               cleaning_days_ == o.cleaning_days_;
    }

private:
    Date contract_start_;
    Date contract_end_;
    WorkPattern pattern_;
    std::vector<Period> vacation_periods_;
    std::set<Date> cleaning_days_;

    // The same as day numbers.
    DayNumber start_, end_;
    struct Span {
        DayNumber first, last;
    };
    std::vector<Span> vacation_spans_;
    std::vector<DayNumber> cleaning_numbers_;  // ascending

    // Per merged period: the opening day of school after it, and the cleaning days
    // that run without a break into that opening day start after `unbroken_from`.
    struct Opening {
        DayNumber opening;
        DayNumber unbroken_from;
    };
    std::vector<Opening> openings_;

    // The index of the merged period holding the day, or -1.
    int vacation_index(DayNumber d) const;
    DayNumber find_opening(const Span& p) const;
    bool continuity_grants(DayNumber holiday) const;
};

}  // namespace kelvo::rules::weekly_holiday

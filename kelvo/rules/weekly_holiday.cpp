#include "kelvo/rules/weekly_holiday.h"

#include <algorithm>

#include "kelvo/rules/holidays.h"

namespace kelvo::rules::weekly_holiday {

namespace {

std::vector<Period> normalise(std::vector<Period> periods) {
    std::sort(periods.begin(), periods.end());
    std::vector<Period> merged;
    for (const auto& [first, last] : periods) {
        if (last < first) throw ValidationError("방학 종료일이 시작일보다 빠릅니다");
        if (!merged.empty() && days_from(merged.back().second, first) <= 1)
            merged.back().second = std::max(merged.back().second, last);
        else
            merged.emplace_back(first, last);
    }
    return merged;
}

// A public holiday other than a 설날/추석 break day.
bool non_lunar_holiday(Date d) {
    const auto* h = holidays::public_holiday(d);
    return h && !h->lunar_break;
}

}  // namespace

WeeklyHolidayRule::WeeklyHolidayRule(Date contract_start, Date contract_end, WorkPattern pattern,
                                     std::vector<Period> vacation_periods,
                                     std::set<Date> cleaning_days)
    : contract_start_(contract_start),
      contract_end_(contract_end),
      pattern_(std::move(pattern)),
      vacation_periods_(normalise(std::move(vacation_periods))),
      cleaning_days_(std::move(cleaning_days)) {
    // The opening day after each vacation, and the latest day before it that breaks the
    // continuity of cleaning days, depend only on the rule: find them once.
    openings_.reserve(vacation_periods_.size());
    for (const auto& p : vacation_periods_) {
        Date opening = find_opening(p);
        Date unbroken_from = p.first;
        // Scan back from the opening day; every stretch of seven days holds a workday,
        // so the scan is bounded by the cleaning days and holidays it passes.
        for (Date d = add_days(opening, -1); d > p.first; d = add_days(d, -1)) {
            bool fine = is_cleaning_day(d) || !pattern_.is_workday(d) || non_lunar_holiday(d);
            if (!fine) {
                unbroken_from = d;
                break;
            }
        }
        openings_.push_back({opening, unbroken_from});
    }
}

const Period* WeeklyHolidayRule::vacation_containing(Date d) const {
    auto it = std::upper_bound(vacation_periods_.begin(), vacation_periods_.end(), d,
                               [](Date x, const Period& p) { return x < p.first; });
    if (it == vacation_periods_.begin()) return nullptr;
    --it;
    return d <= it->second ? &*it : nullptr;
}

bool WeeklyHolidayRule::is_working_day(Date d) const {
    return is_cleaning_day(d) || (pattern_.is_workday(d) && !is_vacation(d));
}

Date WeeklyHolidayRule::find_opening(const Period& p) const {
    Date day = add_days(p.second, 1);
    while (day <= contract_end_) {
        if (const Period* v = vacation_containing(day)) {
            // Skip the whole vacation at once, but never past the day after the contract.
            day = std::min(add_days(v->second, 1), add_days(contract_end_, 1));
            continue;
        }
        if (!pattern_.is_workday(day) || holidays::public_holiday(day)) {
            day = add_days(day, 1);
            continue;
        }
        break;
    }
    return day;
}

bool WeeklyHolidayRule::continuity_grants(Date holiday) const {
    for (size_t i = 0; i < vacation_periods_.size(); ++i) {
        const Date first = vacation_periods_[i].first;
        const auto& [opening, unbroken_from] = openings_[i];
        if (!(holiday < opening)) continue;
        // A cleaning day c qualifies when first <= c <= holiday, c < opening, and no day
        // strictly between c and the opening day breaks continuity (c >= unbroken_from;
        // unbroken_from itself is a breaking day unless it is `first`).
        Date lo = first;
        if (unbroken_from != first) lo = add_days(unbroken_from, 1);
        auto it = cleaning_days_.lower_bound(lo);
        if (it != cleaning_days_.end() && *it <= holiday && *it < opening) return true;
    }
    return false;
}

bool WeeklyHolidayRule::is_paid(Date holiday) const {
    const Date monday = add_days(holiday, -workdays::weekday_index(holiday));
    Date week[7];
    for (int i = 0; i < 7; ++i) week[i] = add_days(monday, i);

    // 1. The week touches no vacation.
    bool touches = false;
    for (Date d : week) touches = touches || is_vacation(d);
    if (!touches) return true;

    // 2. A vacation touching the week is short.
    for (Date d : week)
        if (const Period* p = vacation_containing(d))
            if (days_from(p->first, p->second) + 1 <= SHORT_VACATION_DAYS) return true;

    // 3. School was open on a scheduled day of the week before the weekly holiday.
    if (!is_vacation(holiday))
        for (Date d : week)
            if (d < holiday && employed_on(d) && pattern_.is_workday(d) && !is_vacation(d)) return true;

    // 4. Every scheduled day of the week is worked or covered by a holiday.
    bool any = false, all_covered = true;
    for (Date d : week) {
        if (!(employed_on(d) && pattern_.is_workday(d))) continue;
        any = true;
        const auto* h = holidays::public_holiday(d);
        bool covered = is_active_workday(d) || (h && (h->vacation_paid || !h->lunar_break));
        all_covered = all_covered && covered;
    }
    if (any && all_covered) return true;

    // 5. Vacation work runs without a break into the opening day of school.
    return continuity_grants(holiday);
}

}  // namespace kelvo::rules::weekly_holiday


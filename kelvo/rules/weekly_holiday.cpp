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
bool non_lunar_holiday(DayNumber d) {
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
      cleaning_days_(std::move(cleaning_days)),
      start_(day_number(contract_start)),
      end_(day_number(contract_end)) {
    vacation_spans_.reserve(vacation_periods_.size());
    for (const auto& [first, last] : vacation_periods_) vacation_spans_.push_back({day_number(first), day_number(last)});
    cleaning_numbers_.reserve(cleaning_days_.size());
    for (Date d : cleaning_days_) cleaning_numbers_.push_back(day_number(d));

    // The opening day after each vacation, and the latest day before it that breaks the
    // continuity of cleaning days, depend only on the rule: find them once.
    openings_.reserve(vacation_spans_.size());
    for (const auto& p : vacation_spans_) {
        const DayNumber opening = find_opening(p);
        DayNumber unbroken_from = p.first;
        // Scan back from the opening day; every stretch of seven days holds a workday,
        // so the scan is bounded by the cleaning days and holidays it passes.
        for (DayNumber d = opening - 1; d > p.first; --d) {
            bool fine = is_cleaning_day(d) || !pattern_.is_workday_index(workdays::weekday_index(d)) ||
                        non_lunar_holiday(d);
            if (!fine) {
                unbroken_from = d;
                break;
            }
        }
        openings_.push_back({opening, unbroken_from});
    }
}

int WeeklyHolidayRule::vacation_index(DayNumber d) const {
    auto it = std::upper_bound(vacation_spans_.begin(), vacation_spans_.end(), d,
                               [](DayNumber x, const Span& p) { return x < p.first; });
    if (it == vacation_spans_.begin()) return -1;
    --it;
    return d <= it->last ? static_cast<int>(it - vacation_spans_.begin()) : -1;
}

const Period* WeeklyHolidayRule::vacation_containing(Date d) const {
    const int i = vacation_index(day_number(d));
    return i < 0 ? nullptr : &vacation_periods_[static_cast<size_t>(i)];
}

bool WeeklyHolidayRule::is_cleaning_day(DayNumber d) const {
    return std::binary_search(cleaning_numbers_.begin(), cleaning_numbers_.end(), d);
}

bool WeeklyHolidayRule::is_working_day(DayNumber d) const {
    return is_cleaning_day(d) || (pattern_.is_workday_index(workdays::weekday_index(d)) && !is_vacation(d));
}

DayNumber WeeklyHolidayRule::find_opening(const Span& p) const {
    DayNumber day = p.last + 1;
    while (day <= end_) {
        const int v = vacation_index(day);
        if (v >= 0) {
            // Skip the whole vacation at once, but never past the day after the contract.
            day = std::min(vacation_spans_[static_cast<size_t>(v)].last + 1, end_ + 1);
            continue;
        }
        if (!pattern_.is_workday_index(workdays::weekday_index(day)) || holidays::public_holiday(day)) {
            ++day;
            continue;
        }
        break;
    }
    return day;
}

bool WeeklyHolidayRule::continuity_grants(DayNumber holiday) const {
    for (size_t i = 0; i < vacation_spans_.size(); ++i) {
        const DayNumber first = vacation_spans_[i].first;
        const auto& [opening, unbroken_from] = openings_[i];
        if (!(holiday < opening)) continue;
        // A cleaning day c qualifies when first <= c <= holiday, c < opening, and no day
        // strictly between c and the opening day breaks continuity (c >= unbroken_from;
        // unbroken_from itself is a breaking day unless it is `first`).
        const DayNumber lo = unbroken_from != first ? unbroken_from + 1 : first;
        auto it = std::lower_bound(cleaning_numbers_.begin(), cleaning_numbers_.end(), lo);
        if (it != cleaning_numbers_.end() && *it <= holiday && *it < opening) return true;
    }
    return false;
}

bool WeeklyHolidayRule::is_paid(DayNumber holiday) const {
    const DayNumber monday = holiday - workdays::weekday_index(holiday);
    const DayNumber sunday = monday + 6;

    // The merged periods touching the week: from the first that ends on or after Monday.
    auto touching = std::lower_bound(vacation_spans_.begin(), vacation_spans_.end(), monday,
                                     [](const Span& p, DayNumber x) { return p.last < x; });
    // 1. The week touches no vacation.
    if (touching == vacation_spans_.end() || touching->first > sunday) return true;

    // 2. A vacation touching the week is short.
    for (auto it = touching; it != vacation_spans_.end() && it->first <= sunday; ++it)
        if (it->last - it->first + 1 <= SHORT_VACATION_DAYS) return true;

    // 3. School was open on a scheduled day of the week before the weekly holiday.
    if (!is_vacation(holiday))
        for (DayNumber d = monday; d < holiday; ++d)
            if (employed_on(d) && pattern_.is_workday_index(static_cast<int>(d - monday)) && !is_vacation(d))
                return true;

    // 4. Every scheduled day of the week is worked or covered by a holiday.
    bool any = false, all_covered = true;
    for (DayNumber d = monday; d <= sunday; ++d) {
        if (!(employed_on(d) && pattern_.is_workday_index(static_cast<int>(d - monday)))) continue;
        any = true;
        if (is_active_workday(d)) continue;
        const auto* h = holidays::public_holiday(d);
        all_covered = all_covered && h && (h->vacation_paid || !h->lunar_break);
    }
    if (any && all_covered) return true;

    // 5. Vacation work runs without a break into the opening day of school.
    return continuity_grants(holiday);
}

}  // namespace kelvo::rules::weekly_holiday

/*
 * Answers holiday queries from the wage standard: the rows come from standard::current(), the
 * years and the by-day index from standard::derived(). A Date is converted to its day number
 * first, so both lookups share one index.
 */
#include "kelvo/rules/holidays.h"

#include <algorithm>

#include "kelvo/rules/standard.h"

namespace kelvo::rules::holidays {

const std::vector<PublicHoliday>& HOLIDAY_ROWS() { return standard::current().holidays; }

const std::set<int>& SUPPORTED_YEARS() { return standard::derived().holiday_years; }

const PublicHoliday* public_holiday(Date d) { return public_holiday(day_number(d)); }

const PublicHoliday* public_holiday(DayNumber day) {
    const auto& m = standard::derived().holiday_by_day;
    const auto it = m.find(day);
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::pair<DayNumber, const PublicHoliday*>> holidays_between(DayNumber first, DayNumber last) {
    std::vector<std::pair<DayNumber, const PublicHoliday*>> out;
    // Walks the whole index whatever the range; first after last gives an empty list.
    for (const auto& [day, h] : standard::derived().holiday_by_day)
        if (first <= day && day <= last) out.emplace_back(day, h);
    // Sorted here so that the order does not depend on the index's own.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool is_vacation_paid_holiday(Date d) {
    const PublicHoliday* h = public_holiday(d);
    return h && h->vacation_paid;
}

}  // namespace kelvo::rules::holidays

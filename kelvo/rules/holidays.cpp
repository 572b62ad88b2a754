#include "kelvo/rules/holidays.h"

#include "kelvo/rules/standard.h"

namespace kelvo::rules::holidays {

const std::vector<PublicHoliday>& HOLIDAY_ROWS() { return standard::current().holidays; }

const std::set<int>& SUPPORTED_YEARS() { return standard::derived().holiday_years; }

const PublicHoliday* public_holiday(Date d) {
    const auto& m = standard::derived().holiday_by_day;
    const auto it = m.find(to_days(d).time_since_epoch().count());
    return it == m.end() ? nullptr : it->second;
}

bool is_vacation_paid_holiday(Date d) {
    const PublicHoliday* h = public_holiday(d);
    return h && h->vacation_paid;
}

}  // namespace kelvo::rules::holidays

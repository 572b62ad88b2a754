// Paid public holidays of the supported years, as the wage standard's files list them.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelvo/types.h"

namespace kelvo::rules::holidays {

struct PublicHoliday {
    Date day;
    std::string name;
    bool substitute = false;
    bool vacation_paid = false;
    bool lunar_break = false;

    bool operator==(const PublicHoliday&) const = default;
};

// The table rows in their order.
const std::vector<PublicHoliday>& HOLIDAY_ROWS();
// Years that occur in the table, ascending.
const std::set<int>& SUPPORTED_YEARS();

// The table entry for the date, or nullptr. Constant time.
const PublicHoliday* public_holiday(Date d);
const PublicHoliday* public_holiday(DayNumber day);
bool is_vacation_paid_holiday(Date d);

// The entries from first to last (day numbers, both included) as public_holiday finds them,
// ascending: for walking a stretch of days instead of looking up each one.
std::vector<std::pair<DayNumber, const PublicHoliday*>> holidays_between(DayNumber first, DayNumber last);

}  // namespace kelvo::rules::holidays

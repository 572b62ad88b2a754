// Paid public holidays of the supported years, as the wage standard's files list them.
#pragma once

#include <set>
#include <string>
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
bool is_vacation_paid_holiday(Date d);

}  // namespace kelvo::rules::holidays

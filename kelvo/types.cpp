#include "kelvo/types.h"

#include <cstdio>

namespace kelvo {

std::string iso(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year_of(d), month_of(d), day_of(d));
    return buf;
}

std::string year_month_text(int year, unsigned month) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%02u", year, month);
    return buf;
}

}  // namespace kelvo

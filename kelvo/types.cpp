#include "kelvo/types.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kelvo {

std::string iso(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year_of(d), month_of(d), day_of(d));
    return buf;
}

std::string month_text(YearMonth m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u", year_of(m), month_of(m));
    return buf;
}

double to_double(const Rational& x) {
    const double toward_zero = x.get_d();
    if (!std::isfinite(toward_zero)) return toward_zero;
    const Rational low(toward_zero);  // a double converts exactly
    if (low == x) return toward_zero;
    const double away = std::nextafter(toward_zero, x > 0 ? HUGE_VAL : -HUGE_VAL);
    if (!std::isfinite(away)) return toward_zero;
    const Rational below = abs(x - low), above = abs(Rational(away) - x);
    if (below != above) return below < above ? toward_zero : away;
    std::uint64_t bits;
    std::memcpy(&bits, &toward_zero, sizeof bits);
    return (bits & 1) == 0 ? toward_zero : away;
}

}  // namespace kelvo

/*
 * Writes dates and months as fixed-width text and turns exact rationals into the nearest double.
 * The text functions place digits straight into a stack buffer and leave values that do not fit
 * the fixed layout to snprintf. The conversion starts from GMP's truncated double and compares
 * exact distances to choose between it and its neighbour.
 */
#include "kelvo/types.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kelvo {

namespace {

// Two decimal digits of 0–99.
char* two_digits(char* out, unsigned v) {
    *out++ = static_cast<char>('0' + v / 10);
    *out++ = static_cast<char>('0' + v % 10);
    return out;
}

// A year of 0–9999 in four digits; false for the others, which printf writes.
bool four_digits(char* out, int year) {
    if (year < 0 || year > 9999) return false;
    two_digits(two_digits(out, static_cast<unsigned>(year) / 100), static_cast<unsigned>(year) % 100);
    return true;
}

}  // namespace

std::string iso(Date d) {
    char buf[32];
    // A chrono month or day can hold an invalid value up to 255, too wide for two digits; snprintf
    // writes those.
    if (four_digits(buf, year_of(d)) && month_of(d) <= 99 && day_of(d) <= 99) {
        buf[4] = buf[7] = '-';
        two_digits(buf + 5, month_of(d));
        two_digits(buf + 8, day_of(d));
        return std::string(buf, 10);
    }
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year_of(d), month_of(d), day_of(d));
    return buf;
}

std::string month_text(YearMonth m) {
    char buf[32];
    if (four_digits(buf, year_of(m)) && month_of(m) <= 99) {
        buf[4] = '-';
        two_digits(buf + 5, month_of(m));
        return std::string(buf, 7);
    }
    std::snprintf(buf, sizeof buf, "%04d-%02u", year_of(m), month_of(m));
    return buf;
}

double to_double(const Rational& x) {
    const double toward_zero = x.get_d();
    if (!std::isfinite(toward_zero)) return toward_zero;
    const Rational low(toward_zero);  // a double converts exactly
    if (low == x) return toward_zero;
    const double away = std::nextafter(toward_zero, x > 0 ? HUGE_VAL : -HUGE_VAL);
    // Beyond the largest double there is only infinity, so the finite value is kept.
    if (!std::isfinite(away)) return toward_zero;
    const Rational below = abs(x - low), above = abs(Rational(away) - x);
    if (below != above) return below < above ? toward_zero : away;
    // In a tie the two neighbours differ in their lowest bit, so exactly one is even.
    std::uint64_t bits;
    std::memcpy(&bits, &toward_zero, sizeof bits);
    return (bits & 1) == 0 ? toward_zero : away;
}

}  // namespace kelvo

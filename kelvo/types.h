// Shared value types of every layer: calendar dates, exact rationals, errors.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <gmpxx.h>

namespace kelvo {

// A proleptic Gregorian date without time or zone.
using Date = std::chrono::year_month_day;
// A calendar month of a year.
using YearMonth = std::chrono::year_month;

// Exact rational arithmetic on unbounded integers.
using Rational = mpq_class;

// Whole Korean won.
using Won = std::int64_t;

// Exact integer conversions that also hold where long is 32 bits wide.
inline mpz_class big(std::int64_t v) {
    if constexpr (sizeof(long) == sizeof(std::int64_t))
        return mpz_class(static_cast<long>(v));
    else
        return mpz_class(std::to_string(v));
}
inline Rational rat(std::int64_t v) { return Rational(big(v)); }

// The double nearest to x, a tie going to the even one. (GMP's get_d truncates toward zero:
// 479999/200000 would become 2.3999949999…, shown as "2.39999" instead of "2.4".)
double to_double(const Rational& x);

constexpr Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

constexpr YearMonth year_month(int y, unsigned m) { return std::chrono::year{y} / std::chrono::month{m}; }
inline YearMonth year_month(Date d) { return d.year() / d.month(); }
inline Date first_day(YearMonth m) { return m / std::chrono::day{1}; }
inline Date last_day(YearMonth m) { return Date{m / std::chrono::last}; }

inline std::chrono::sys_days to_days(Date d) { return std::chrono::sys_days{d}; }

inline Date add_days(Date d, std::int64_t n) { return Date{to_days(d) + std::chrono::days{n}}; }

// (b - a) in whole days.
inline std::int64_t days_from(Date a, Date b) { return (to_days(b) - to_days(a)).count(); }

// A date as its count of days since 1970-01-01: loops over many days step and compare these
// instead of converting calendar dates back and forth.
using DayNumber = std::int64_t;
inline DayNumber day_number(Date d) { return to_days(d).time_since_epoch().count(); }

inline int year_of(Date d) { return static_cast<int>(d.year()); }
inline unsigned month_of(Date d) { return static_cast<unsigned>(d.month()); }
inline unsigned day_of(Date d) { return static_cast<unsigned>(d.day()); }
inline int year_of(YearMonth m) { return static_cast<int>(m.year()); }
inline unsigned month_of(YearMonth m) { return static_cast<unsigned>(m.month()); }

// Year-month-day with hyphens, month and day with two digits: 2026-03-02.
std::string iso(Date d);

// Four-digit year, hyphen, two-digit month: 2026-03, 0999-08.
std::string month_text(YearMonth m);

// An input that the system refuses; what() is the complete user-facing Korean message.
class ValidationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kelvo

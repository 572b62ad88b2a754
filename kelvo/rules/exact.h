// The exact number of the wage rules: a rational number, always in lowest terms with a
// positive denominator. It is held in two 64-bit words while they hold it (no heap: almost
// every amount, ratio and day count is small) and in GMP otherwise; a step that would leave
// 64 bits is done again in GMP inside the type, so every formula is written once, against it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "kelvo/types.h"

namespace kelvo::rules {

class Exact {
public:
    Exact() = default;  // 0
    Exact(std::int64_t n);
    Exact(int n) : Exact(static_cast<std::int64_t>(n)) {}
    Exact(const Rational& q);  // need not be canonical
    // num / den; den must not be 0.
    static Exact ratio(std::int64_t num, std::int64_t den);
    // money::nearest_rational(x, max_denominator), in 64 bits where its steps fit.
    static Exact nearest(double x, std::int64_t max_denominator = 10000);

    friend Exact operator+(const Exact& a, const Exact& b);
    friend Exact operator-(const Exact& a, const Exact& b);
    friend Exact operator*(const Exact& a, const Exact& b);
    // b must not be 0.
    friend Exact operator/(const Exact& a, const Exact& b);
    Exact& operator+=(const Exact& b) { return *this = *this + b; }

    friend bool operator==(const Exact& a, const Exact& b);
    friend std::ostream& operator<<(std::ostream& os, const Exact& v);

    int sign() const;
    Rational rational() const;
    // The nearest double (a tie goes to the even one).
    double to_double() const;

    // The roundings of the rules. Each gives a whole-won amount in 64 bits and refuses one
    // beyond that range with a ValidationError (never wraps).
    Won floor() const;
    Won trunc() const;  // toward zero
    // floor(x / 10) * 10: the office's truncation to 10 won.
    Won floor_to_10() const;
    // Truncated toward zero to a whole won, then down to a multiple of 10.
    Won trunc_to_10() const;
    // (x × k / m).trunc_to_10() for m > 0, without reducing the share first: a prorated line.
    Won share_trunc_to_10(std::int64_t k, std::int64_t m) const;
    // trunc(), or nothing where it lies beyond 64 bits (for showing a value of any size).
    std::optional<Won> trunc_if_fits() const;

private:
    // Sets num / den (den != 0) in lowest terms, in 64 bits if they hold it.
    void assign(std::int64_t num, std::int64_t den);
    void assign(Rational q);
    bool small() const { return !big_; }

    std::int64_t num_ = 0;  // never INT64_MIN, so that it can change sign
    std::int64_t den_ = 1;
    std::optional<Rational> big_;  // set only when the value does not fit num_ / den_
};

namespace detail {
// nearest() by its 64-bit steps alone; nothing where they do not hold it (tested against GMP).
std::optional<Exact> nearest_in_64_bits(double x, std::int64_t max_denominator);
}  // namespace detail

}  // namespace kelvo::rules

// Exact money arithmetic shared by the wage rules.
#pragma once

#include <optional>
#include <span>

#include "kelvo/types.h"

namespace kelvo::rules::money {

// The rational nearest to the exact binary value of x whose denominator is at most
// max_denominator (best approximation; a tie goes to the last convergent).
// A value that is not finite gives 0: no rule receives one from a checked case.
Rational nearest_rational(double x, long max_denominator = 10000);

mpz_class floor(const Rational& x);
mpz_class trunc(const Rational& x);

// A whole-won amount as a 64-bit integer; a value beyond that range is refused
// with a ValidationError rather than wrapped.
Won to_int64(const mpz_class& x);

// The double nearest to x (kelvo/types.h; the report's numbers need it too).
using kelvo::to_double;

// floor(x / 10) * 10: the office's truncation to 10 won.
Won floor_to_10_won(const Rational& x);

// A fraction of 64-bit integers (den > 0, reduced): the common amounts need no unbounded
// arithmetic. Each step answers nullopt where a value would leave its range; the caller then
// takes the exact Rational path, which gives the same result or the same refusal.
struct Fraction64 {
    std::int64_t num = 0;
    std::int64_t den = 1;
    bool operator==(const Fraction64&) const = default;
};
// The value of z where it fits in 64 bits (also where long is narrower).
std::optional<std::int64_t> int64_of(const mpz_class& z);
std::optional<Fraction64> fraction64(const Rational& x);
// f * k, reduced.
std::optional<Fraction64> times(Fraction64 f, std::int64_t k);
void assign(Rational& x, Fraction64 f);
// (f * k / m) truncated toward zero (m > 0).
std::optional<std::int64_t> trunc_quotient(Fraction64 f, std::int64_t k, std::int64_t m);
// floor(x / 10) * 10 of a whole number; nullopt below the range.
std::optional<Won> floor_to_10(std::int64_t x);
// The sum of whole-won amounts, refused like to_int64 beyond its range.
Won sum(std::span<const Won> amounts);

}  // namespace kelvo::rules::money

// Exact money arithmetic in GMP alone, shared by the wage rules; their numbers are
// kelvo/rules/exact.h, which steps into these where 64 bits do not hold a value.
#pragma once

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

}  // namespace kelvo::rules::money

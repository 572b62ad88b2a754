// Exact money arithmetic shared by the wage rules.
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

// The double nearest to x, a tie going to the even one. (GMP's get_d truncates toward zero:
// 479999/200000 would become 2.3999949999…, shown as "2.39999" instead of "2.4".)
double to_double(const Rational& x);

// floor(x / 10) * 10: the office's truncation to 10 won.
Won floor_to_10_won(const Rational& x);

}  // namespace kelvo::rules::money

#include "kelvo/rules/money.h"

#include <cmath>
#include <limits>

namespace kelvo::rules::money {

namespace {

// Rounds toward negative infinity, so -7/2 gives -4 where trunc() below gives -3.
mpz_class fdiv(const mpz_class& n, const mpz_class& d) {
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
    return q;
}

}  // namespace

// max_denominator must be at least 1, or q1 is still 0 when it divides below.
Rational nearest_rational(double x, long max_denominator) {
    if (!std::isfinite(x)) return Rational(0);
    Rational self(x);  // exact binary value
    self.canonicalize();
    const mpz_class& num = self.get_num();
    const mpz_class& den = self.get_den();
    if (den <= max_denominator) return self;

    // Successive convergents p1/q1 of the continued fraction. For 0.1 and 10000 they run 0/1, 1/9,
    // 1/10; the next denominator is far too large. Then k = (10000 - 9) / 10 = 999 gives bound1 =
    // 1000/9999, and 1/10 wins as the closer.
    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    mpz_class n = num, d = den;
    while (true) {
        mpz_class a = fdiv(n, d);
        mpz_class q2 = q0 + a * q1;
        // Also ends the loop before d reaches 0, since the last convergent would have the
        // denominator of self, already known to exceed the bound.
        if (q2 > max_denominator) break;
        mpz_class p2 = p0 + a * p1;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        mpz_class r = n - a * d;
        n = d;
        d = r;
    }
    mpz_class k = fdiv(max_denominator - q0, q1);
    Rational bound1(mpz_class(p0 + k * p1), mpz_class(q0 + k * q1));
    Rational bound2(p1, q1);
    bound1.canonicalize();
    bound2.canonicalize();
    if (abs(bound2 - self) <= abs(bound1 - self)) return bound2;
    return bound1;
}

mpz_class floor(const Rational& x) { return fdiv(x.get_num(), x.get_den()); }

mpz_class trunc(const Rational& x) {
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    return q;
}

Won to_int64(const mpz_class& x) {
    if constexpr (sizeof(long) == sizeof(Won)) {
        if (!mpz_fits_slong_p(x.get_mpz_t()))
            throw ValidationError("계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
        return static_cast<Won>(mpz_get_si(x.get_mpz_t()));
    }
    // Where long is narrower than Won, the limits and the result pass through decimal text instead
    // of GMP's long conversions.
    static const mpz_class lo(std::to_string(std::numeric_limits<Won>::min()));
    static const mpz_class hi(std::to_string(std::numeric_limits<Won>::max()));
    if (x < lo || x > hi)
        throw ValidationError("계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    return static_cast<Won>(std::stoll(x.get_str()));
}

}  // namespace kelvo::rules::money

#include "kelvo/rules/money.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace kelvo::rules::money {

namespace {

mpz_class fdiv(const mpz_class& n, const mpz_class& d) {
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
    return q;
}

}  // namespace

Rational nearest_rational(double x, long max_denominator) {
    if (!std::isfinite(x)) return Rational(0);
    Rational self(x);  // exact binary value
    self.canonicalize();
    const mpz_class& num = self.get_num();
    const mpz_class& den = self.get_den();
    if (den <= max_denominator) return self;

    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    mpz_class n = num, d = den;
    while (true) {
        mpz_class a = fdiv(n, d);
        mpz_class q2 = q0 + a * q1;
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
    static const mpz_class lo(std::to_string(std::numeric_limits<Won>::min()));
    static const mpz_class hi(std::to_string(std::numeric_limits<Won>::max()));
    if (x < lo || x > hi)
        throw ValidationError("계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    return static_cast<Won>(std::stoll(x.get_str()));
}

Won floor_to_10_won(const Rational& x) {
    Rational tenth = x / 10;
    return to_int64(floor(tenth) * 10);
}

std::optional<std::int64_t> int64_of(const mpz_class& z) {
    const mpz_srcptr p = z.get_mpz_t();
    if (mpz_size(p) == 0) return 0;
    if (mpz_size(p) > 1 || sizeof(mp_limb_t) < sizeof(std::int64_t)) return std::nullopt;
    const mp_limb_t limb = mpz_getlimbn(p, 0);
    if (limb > static_cast<mp_limb_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    const auto v = static_cast<std::int64_t>(limb);
    return mpz_sgn(p) < 0 ? -v : v;
}

std::optional<Fraction64> fraction64(const Rational& x) {
    const auto num = int64_of(x.get_num());
    const auto den = int64_of(x.get_den());
    if (!num || !den) return std::nullopt;
    return Fraction64{*num, *den};
}

std::optional<Fraction64> times(Fraction64 f, std::int64_t k) {
    // gcd(k, den) first keeps the product small; num and den share no factor already.
    if (k == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    const std::int64_t g = std::gcd(k, f.den);
    std::int64_t num = 0;
    if (g == 0 || __builtin_mul_overflow(f.num, k / g, &num)) return std::nullopt;
    return Fraction64{num, f.den / g};
}

void assign(Rational& x, Fraction64 f) {
    if constexpr (sizeof(long) == sizeof(std::int64_t)) {
        mpz_set_si(x.get_num_mpz_t(), static_cast<long>(f.num));
        mpz_set_si(x.get_den_mpz_t(), static_cast<long>(f.den));
    } else {
        x = Rational(big(f.num), big(f.den));
    }
}

std::optional<std::int64_t> trunc_quotient(Fraction64 f, std::int64_t k, std::int64_t m) {
    std::int64_t n = 0, d = 0;
    if (__builtin_mul_overflow(f.num, k, &n) || __builtin_mul_overflow(f.den, m, &d) || d <= 0) return std::nullopt;
    return n / d;  // C++ division truncates toward zero
}

std::optional<Won> floor_to_10(std::int64_t x) {
    std::int64_t tens = x / 10;
    if (x % 10 != 0 && x < 0) --tens;
    Won out = 0;
    if (__builtin_mul_overflow(tens, std::int64_t{10}, &out)) return std::nullopt;
    return out;
}

Won sum(std::span<const Won> amounts) {
    Won total = 0;
    bool fits = true;
    for (Won a : amounts) fits = fits && !__builtin_add_overflow(total, a, &total);
    if (fits) return total;
    // An intermediate sum left the range; the whole may still fit.
    mpz_class exact = 0;
    for (Won a : amounts) exact += big(a);
    return to_int64(exact);
}

}  // namespace kelvo::rules::money

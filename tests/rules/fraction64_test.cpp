#include "kelvo/rules/fraction64.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kelvo/rules/exact_value.h"
#include "kelvo/rules/money.h"

namespace {

using namespace kelvo::rules;
using kelvo::Rational;

// The machine-integer answer must be the GMP answer whenever it gives one.
void expect_same_nearest(double x, std::int64_t max_den, int& fast_answers) {
    const Rational exact = money::nearest_rational(x, static_cast<long>(max_den));
    const auto fast = fraction64::nearest(x, max_den);
    if (!fast) return;
    ++fast_answers;
    ASSERT_EQ(fraction64::to_rational(*fast), exact) << "x = " << x << " max " << max_den;
}

TEST(Fraction64Nearest, AgreesWithTheExactComputation) {
    int fast = 0;
    const double special[] = {0.0, -0.0, 8.0, 7.5, 6.3, 4.05, 3.13, 7.25, 1.0 / 3, 2.0 / 3, 16.0 / 3,
                              std::numbers::pi, std::numbers::sqrt2, std::numbers::e, 0.00005, 0.00004999,
                              1e-20, 1e20, 0x1p30, 0x1p30 - 1, 0x1p-8, 0x1p-9, 40.0, 0.1, -7.5, -6.3,
                              std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(), std::nan("")};
    for (double x : special)
        for (std::int64_t m : {1, 2, 100, 10000, 1'000'000}) expect_same_nearest(x, m, fast);
    std::mt19937_64 rnd(20261216);
    std::uniform_real_distribution<double> hours(0, 24);
    std::uniform_int_distribution<int> tenths(0, 2400);
    for (int i = 0; i < 20000; ++i) {
        expect_same_nearest(hours(rnd), 10000, fast);
        expect_same_nearest(tenths(rnd) / 100.0, 10000, fast);        // typed hours such as 7.35
        expect_same_nearest(tenths(rnd) / 100.0 * 5, 10000, fast);    // weekly hours
        expect_same_nearest(std::ldexp(hours(rnd), tenths(rnd) % 60 - 30), 10000, fast);
    }
    EXPECT_GT(fast, 70000);  // the fast path answers almost everything in the range of hours
}

TEST(Fraction64Sum, ExactUntilItOverflows) {
    fraction64::Sum s;
    s.add(102'880 * 14);
    s.add(102'880 * 8, 5);   // 8/5 of a day
    s.add(-3, 7);
    Rational exact = Rational(102'880 * 14) + Rational(102'880 * 8, 5) - Rational(3, 7);
    mpz_class floor10 = exact.get_num() / (exact.get_den() * 10);  // positive: truncation is floor
    EXPECT_EQ(s.floor_to_10(), floor10.get_si() * 10);

    fraction64::Sum neg;
    neg.add(-15, 1);
    EXPECT_EQ(neg.floor_to_10(), -20);  // floor, not truncation

    fraction64::Sum big;
    big.add(std::numeric_limits<std::int64_t>::max(), 3);
    big.add(std::numeric_limits<std::int64_t>::max(), 7919);
    big.add(1, 104729);
    big.add(1, 1299709);
    big.add(1, 2147483647);
    big.add(1, 2147483629);
    EXPECT_FALSE(big.exact());
    EXPECT_EQ(big.floor_to_10(), std::nullopt);
}

TEST(Fraction64Small, OnlyValuesThatFit) {
    EXPECT_EQ(money::int64_of(mpz_class(-42)), -42);
    EXPECT_EQ(money::int64_of(mpz_class("9223372036854775807")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(money::int64_of(mpz_class("-9223372036854775807")), -std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(money::int64_of(mpz_class("9223372036854775808")), std::nullopt);
    Rational q(6, -4);
    q.canonicalize();
    EXPECT_EQ(money::fraction64(q), (money::Fraction64{-3, 2}));
}

// Values held in 64 bits and values beyond them compare, sign and convert as their exact value.
TEST(ExactValue, SmallAndBigFormsAgreeWithTheRational) {
    const Rational huge("123456789012345678901234567890/7");
    const Rational cases[] = {Rational(0), Rational(-3, 2), Rational(2'144'500), huge, -huge, Rational(1, 3) + huge};
    for (const Rational& q : cases) {
        const ExactValue v(q);
        EXPECT_EQ(v.rational(), q);
        EXPECT_EQ(v.sign(), sgn(q));
        EXPECT_EQ(v.small().has_value(), money::fraction64(q).has_value());
        for (const Rational& other : cases) EXPECT_EQ(v == ExactValue(other), q == other) << q << " " << other;
    }
    EXPECT_EQ(ExactValue(money::Fraction64{3, 4}), ExactValue(Rational(3, 4)));
    EXPECT_EQ(ExactValue(7), ExactValue(Rational(7)));
}

}  // namespace

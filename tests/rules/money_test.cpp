#include "kelvo/rules/money.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "tests/rules/support.h"

namespace {

using rules_test::q;
using kelvo::Rational;
using namespace kelvo::rules::money;
namespace money = kelvo::rules::money;

TEST(MoneyNearestRational, BestApproximationWithDenominatorUpTo10000) {
    struct Case {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {7.5, "15/2"},
        {8.0, "8"},
        {6.3, "63/10"},   // the double lies just below 6.3
        {7.7, "77/10"},
        {0.1, "1/10"},
        {1.0 / 3.0, "1/3"},
        {2.0 / 3.0, "2/3"},
        {16.0 / 3.0, "16/3"},
        {0.123456789, "10/81"},
        {std::numbers::pi, "355/113"},
        // The best approximations here are semiconvergents, not convergents:
        // sqrt(2) ~ 11482/8119 beats the convergent 8119/5741; e ~ 25946/9545 beats 23225/8544.
        {std::numbers::sqrt2, "11482/8119"},
        {std::numbers::e, "25946/9545"},
        {0.00005, "1/10000"},
        {0.00004999, "0"},  // closer to 0 than to 1/10000
        {1e-20, "0"},
        {1e20, "100000000000000000000"},
        {0.0, "0"},
        {-0.0, "0"},
        {-7.5, "-15/2"},
        {-6.3, "-63/10"},
        {-std::numbers::pi, "-355/113"},
        {-std::numbers::sqrt2, "-11482/8119"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_rational(c.x), q(c.expected))
            << "x = " << c.x << ", got " << nearest_rational(c.x).get_str();
}

TEST(MoneyNearestRational, SmallerDenominatorLimitAndTiesGoToTheLastConvergent) {
    struct Case {
        double x;
        long max_denominator;
        const char* expected;
    };
    const Case cases[] = {
        {std::numbers::pi, 100, "311/99"},  // semiconvergent between 22/7 and 355/113
        {std::numbers::pi, 7, "22/7"},
        {0.25, 3, "1/3"},
        {0.75, 3, "2/3"},
        // Exactly halfway between two candidates: the convergent wins.
        {0.5, 1, "0"},
        {1.5, 1, "1"},
        {2.5, 1, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_rational(c.x, c.max_denominator), q(c.expected))
            << "x = " << c.x << " max " << c.max_denominator << ", got "
            << nearest_rational(c.x, c.max_denominator).get_str();
}

TEST(MoneyNearestRational, NonFiniteGivesZero) {
    EXPECT_EQ(nearest_rational(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(nearest_rational(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(nearest_rational(-std::numeric_limits<double>::infinity()), 0);
}

TEST(MoneyRounding, FloorAndTruncDifferBelowZero) {
    EXPECT_EQ(money::floor(q("7/2")), 3);
    EXPECT_EQ(money::trunc(q("7/2")), 3);
    EXPECT_EQ(money::floor(q("-7/2")), -4);
    EXPECT_EQ(money::trunc(q("-7/2")), -3);
    EXPECT_EQ(money::floor(q("-4")), -4);
    EXPECT_EQ(money::trunc(q("-4")), -4);
    EXPECT_EQ(money::floor(q("123456789012345678901/10")), mpz_class("12345678901234567890"));
}

TEST(MoneyToInt64, AcceptsTheWholeRangeAndRefusesBeyondIt) {
    EXPECT_EQ(to_int64(mpz_class("9223372036854775807")), std::numeric_limits<kelvo::Won>::max());
    EXPECT_EQ(to_int64(mpz_class("-9223372036854775808")), std::numeric_limits<kelvo::Won>::min());
    EXPECT_EQ(to_int64(mpz_class("-1")), -1);
    EXPECT_EQ(to_int64(mpz_class("4294967296")), 4294967296LL);  // beyond 32 bits
    for (const char* beyond : {"9223372036854775808", "-9223372036854775809",
                               "18446744073709551616", "18446744073709551617",
                               "-18446744073709551617", "100000000000000000000000000000"}) {
        EXPECT_THROW(to_int64(mpz_class(beyond)), kelvo::ValidationError) << beyond;
    }
}

TEST(MoneyToDouble, NearestDoubleWithTiesToEven) {
    using kelvo::rules::money::to_double;
    // get_d would truncate these toward zero.
    EXPECT_EQ(to_double(Rational(479999, 200000)), 2.399995);
    EXPECT_EQ(to_double(Rational(26, 5)), 5.2);
    EXPECT_EQ(to_double(Rational(-26, 5)), -5.2);
    EXPECT_EQ(to_double(Rational(1, 3)), 1.0 / 3.0);
    EXPECT_EQ(to_double(Rational(7)), 7.0);
    // Halfway between two doubles: the one with the even last bit.
    const Rational ulp(mpz_class(1), mpz_class(1) << 52);
    EXPECT_EQ(to_double(1 + ulp / 2), 1.0);
    EXPECT_EQ(to_double(1 + ulp * 3 / 2), 1.0 + 2 * ulp.get_d());
    EXPECT_EQ(to_double(-(1 + ulp * 3 / 2)), -(1.0 + 2 * ulp.get_d()));
}

}  // namespace

// An exact fraction held in two 64-bit words where it fits (no heap), through GMP otherwise.
// A year of monthly lines holds hundreds of them; almost all are small.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "kelvo/rules/money.h"
#include "kelvo/types.h"

namespace kelvo::rules {

class ExactValue {
public:
    ExactValue() = default;  // 0
    ExactValue(std::int64_t n) : small_{n, 1} {}
    ExactValue(int n) : small_{n, 1} {}
    // f in lowest terms with a positive denominator.
    ExactValue(money::Fraction64 f) : small_(f) {}
    ExactValue(const Rational& q);

    Rational rational() const;
    // The 64-bit form, where the value has one.
    std::optional<money::Fraction64> small() const;
    int sign() const;

    friend bool operator==(const ExactValue& a, const ExactValue& b);
    friend std::ostream& operator<<(std::ostream& os, const ExactValue& v);

private:
    money::Fraction64 small_{0, 1};
    std::optional<Rational> big_;  // set only when the value does not fit small_
};

}  // namespace kelvo::rules

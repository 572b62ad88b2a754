#include "kelvo/rules/exact_value.h"

namespace kelvo::rules {

ExactValue::ExactValue(const Rational& q) {
    if (const auto f = money::fraction64(q))
        small_ = *f;
    else
        big_ = q;
}

Rational ExactValue::rational() const {
    if (big_) return *big_;
    Rational r;
    money::assign(r, small_);
    return r;
}

std::optional<money::Fraction64> ExactValue::small() const {
    if (big_) return std::nullopt;
    return small_;
}

int ExactValue::sign() const {
    if (big_) return sgn(*big_);
    return small_.num > 0 ? 1 : small_.num < 0 ? -1 : 0;
}

// Both forms are canonical (small whenever the value fits), so equal values share a form.
bool operator==(const ExactValue& a, const ExactValue& b) {
    if (a.big_ || b.big_) return a.big_ && b.big_ && *a.big_ == *b.big_;
    return a.small_ == b.small_;
}

std::ostream& operator<<(std::ostream& os, const ExactValue& v) { return os << v.rational(); }

}  // namespace kelvo::rules

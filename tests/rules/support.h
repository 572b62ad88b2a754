// What the rules' tests share: exact values from text, the usual work pattern, the message
// of a refused input, and an optional date written out.
#pragma once

#include <optional>
#include <string>

#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"

namespace rules_test {

// An exact rational from its text: "1/3", "-7/2", "10".
inline kelvo::Rational q(const char* text) { return kelvo::Rational(text); }

// Monday to Friday with the given weekly holiday.
inline kelvo::rules::workdays::WorkPattern weekdays_with(const std::string& holiday) {
    return kelvo::rules::workdays::WorkPattern({"월", "화", "수", "목", "금"}, holiday);
}
inline kelvo::rules::workdays::WorkPattern mon_to_fri() { return weekdays_with("일"); }

// The message of the ValidationError that f throws, or "<no error>".
template <class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const kelvo::ValidationError& e) {
        return e.what();
    }
    return "<no error>";
}

inline std::string show(std::optional<kelvo::Date> d) { return d ? kelvo::iso(*d) : "none"; }

}  // namespace rules_test

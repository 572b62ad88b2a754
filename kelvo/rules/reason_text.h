// The reason given for a day's verdict: one of the fixed texts, kept by reference to the
// literal (most days of a year share a handful of them), or a text built for the day.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo::rules {

class ReasonText {
public:
    ReasonText() = default;
    // Only string literals: they outlive every result that points at them.
    template <std::size_t N>
    ReasonText(const char (&fixed)[N]) : fixed_(fixed, N - 1) {}
    ReasonText(std::string built) : built_(std::move(built)) {}

    std::string_view view() const { return fixed_.data() ? fixed_ : std::string_view(built_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return view().empty(); }

    friend bool operator==(const ReasonText& a, const ReasonText& b) { return a.view() == b.view(); }
    // Exact overloads, so that comparing with a literal or a string is never ambiguous.
    friend bool operator==(const ReasonText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ReasonText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const ReasonText& a, const char* b) { return a.view() == b; }
    template <std::size_t N>
    friend bool operator==(const ReasonText& a, const char (&b)[N]) { return a.view() == std::string_view(b, N - 1); }
    friend std::ostream& operator<<(std::ostream& os, const ReasonText& r) { return os << r.view(); }

private:
    std::string_view fixed_;
    std::string built_;
};

}  // namespace kelvo::rules

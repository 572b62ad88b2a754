// How numbers are written for people: in the report, the documents and the window alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kelvo/types.h"

namespace kelvo::format {

enum class Align { LEFT, RIGHT };

// Truncated toward zero, with a comma every three digits: 2,144,500.
std::string won(Won value);
std::string won(const Rational& value);
// The value truncated toward zero, where it fits in a long (won() of it is the same text).
std::optional<Won> whole_won(const Rational& value);
std::string won(double value);
// The text of won(value) written at `out`, which has room for WON_CHARS; gives its end.
inline constexpr std::size_t WON_CHARS = 27;  // "-9,223,372,036,854,775,808"
char* write_won(char* out, Won value);

// Display cells: 2 for East Asian Wide and Fullwidth characters, 1 otherwise.
std::size_t width(std::string_view text);
// Padded with spaces to `cells`; a wider text comes back unchanged.
std::string pad(std::string_view text, std::size_t cells, Align align = Align::LEFT);
// At most six significant digits, trailing zeros removed: 40, 22.5, 0.333333.
std::string short_number(double value);
std::string short_number(const Rational& value);

}  // namespace kelvo::format

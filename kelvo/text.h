// UTF-8 and Unicode helpers shared by every layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::text {

// Code points of a UTF-8 text; ill-formed bytes become U+FFFD.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view cps);
std::string encode(char32_t cp);

// The parts joined with `sep` between them.
std::string join(const std::vector<std::string>& parts, std::string_view sep);

// An optional sign followed by one or more ASCII decimal digits.
bool is_whole_number(std::string_view s);

// The text without Unicode White_Space at either end.
std::string trim(std::string_view s);
// Whether trim(s) is empty, without making it.
bool is_blank(std::string_view s);

// How a raw input text is written inside a message: between single quotes (double
// quotes when it holds a single quote and no double quote), with backslash escapes
// for the quote, the backslash and characters that are not printable.
std::string quoted(std::string_view s);

}  // namespace kelvo::text

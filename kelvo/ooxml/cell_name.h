// Cell names as the sheets' XML carries them ("B5"), appended to a part being written.
// Rows and columns are counted from 1 here.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace kelvo::ooxml {

// "A" for column 1, ... "Z", "AA", ...; nothing for column 0.
inline void append_column(std::string& out, std::uint32_t col) {
    char letters[8];  // seven at most for 32 bits
    int n = 0;
    for (; col > 0; col = (col - 1) / 26) letters[n++] = static_cast<char>('A' + (col - 1) % 26);
    while (n) out.push_back(letters[--n]);
}

// "B5" for row 5, column 2.
inline void append_cell_name(std::string& out, std::uint32_t row, std::uint32_t col) {
    append_column(out, col);
    char digits[10];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
}

}  // namespace kelvo::ooxml

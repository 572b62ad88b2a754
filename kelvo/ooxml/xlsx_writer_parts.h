// What the XLSX writer's sources share (xlsx_writer.cpp: the sheets and the book;
// xlsx_styles.cpp: the style table and its part; xlsx_book_parts.cpp: the book's fixed
// parts and the archive). Internal to those three files and not part of the kit's API:
// nothing else includes it, and everything here stays in the inner namespace `parts`.
#pragma once

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/ooxml/cell_name.h"
#include "kelvo/ooxml/deflated_text.h"
#include "kelvo/ooxml/xlsx_style.h"

namespace kelvo::ooxml::xlsx_writer::parts {

inline constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Inline: the cells of every sheet go through them.
inline void add_int(std::string& out, long long v) {
    char buf[24];
    out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

// A number as the spreadsheet's files carry it: 16 significant digits, trailing zeros dropped.
inline void add_number(std::string& out, double v) {
    char buf[40];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16).ptr;
    for (char* p = buf; p != end; ++p)  // "1E+16", "NAN", "INF"
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    out.append(buf, static_cast<std::size_t>(end - buf));
}

// "A1" for row 0, column 0: rows and columns are counted from 0 here.
inline void add_cell_name(std::string& out, int row, int col) {
    append_cell_name(out, static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(col) + 1);
}

inline void add_range(std::string& out, int row1, int col1, int row2, int col2) {
    add_cell_name(out, row1, col1);
    if (row1 == row2 && col1 == col2) return;
    out.push_back(':');
    add_cell_name(out, row2, col2);
}

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Control characters other than tab and line feed, which XML cannot carry, as _xHHHH_.
std::string shared_text(std::string_view s);

// ---- styles ------------------------------------------------------------------

struct FontKey {
    double size;
    bool bold;
    std::uint32_t color;
    auto operator<=>(const FontKey&) const = default;
};

// Formats numbered in the order the sheets first use them, and the fonts, fills and borders
// they refer to, numbered in the order of the formats.
struct StyleTable {
    std::vector<std::uint32_t> format_of;  // by style number; 0: not used
    std::vector<std::uint32_t> used;       // style numbers by format number - 1
    std::vector<std::uint32_t> font, fill, border;  // by format number - 1
    std::vector<FontKey> fonts;
    std::vector<std::uint32_t> fills;
    std::vector<Border> borders;
};

// `used`: the book's style numbers in the order the sheets first use them.
StyleTable style_table(std::vector<std::uint32_t> used, const std::vector<Style>& styles);
std::string styles_part(const StyleTable& t, const std::vector<Style>& styles);

// ---- the book's fixed parts and the archive ------------------------------------

// A part of the archive: its data, or for a streamed sheet the data, its rows and `tail`.
struct Part {
    std::string name, data;
    const zip_package::DeflatedText* rows = nullptr;
    std::string tail;
};
using Parts = std::vector<Part>;  // archive order

std::string content_types_part(std::size_t sheets, bool shared_strings);
std::string package_rels_part();
std::string workbook_rels_part(std::size_t sheets, bool shared_strings);
// `strings` by number; `writes`: the cells written with them, counting those written over.
std::string shared_strings_part(const std::vector<const std::string*>& strings, std::uint64_t writes);
// The core properties, created and modified at `now` (UTC).
std::string core_part(std::time_t now);
// One archive, every part deflated once.
std::string zipped(const Parts& parts);

}  // namespace kelvo::ooxml::xlsx_writer::parts

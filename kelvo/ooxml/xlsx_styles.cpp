/*
 * Turns the book's styles into the workbook's styles part, writing each distinct font, fill and
 * border once and letting cell formats refer to them by position. styles_in_use picks the style
 * numbers to write and their order, style_table gives them and their fonts, fills and borders
 * positions in a StyleTable, and styles_part writes that table as XML. The positions count from
 * after the fixed entries that the add_ functions write first, so the two sides must change
 * together. Each add_ function also closes the element its predecessor left open, so they work
 * only in the order styles_part calls them.
 */
#include "kelvo/ooxml/xlsx_writer_parts.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "kelvo/ooxml/xlsx_writer.h"

namespace kelvo::ooxml::xlsx_writer {

namespace parts {

namespace {

// Goes into the XML unescaped, so the name must hold no markup characters.
constexpr const char* FONT = "돋움";

// Writes alpha FF (opaque) and six hex digits: 0x1F4E79 becomes FF1F4E79. The mask drops higher
// bits, so eight characters and the NUL fit the buffer.
void add_rgb(std::string& out, std::uint32_t rgb) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "FF%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    out.append(buf);
}

// Null for NONE, which makes add_borders write the side as an empty element.
const char* line_name(Line l) {
    switch (l) {
        case Line::THIN: return "thin";
        case Line::MEDIUM: return "medium";
        case Line::DOUBLE: return "double";
        case Line::NONE: break;
    }
    return nullptr;
}

// The number of `key` in `numbers`; a new key takes the next one (the first is `first`) and
// is listed in `keys`.
template <class Key>
std::uint32_t number_of(const Key& key, std::map<Key, std::uint32_t>& numbers, std::vector<Key>& keys, std::uint32_t first) {
    // The size is read before the insertion, so with `first` 2 the third distinct key gets 4. A
    // key's place in `keys` is its number less `first`.
    const auto [it, added] = numbers.try_emplace(key, static_cast<std::uint32_t>(numbers.size() + first));
    if (added) keys.push_back(key);
    return it->second;
}

// Starts by ending the xmlns attribute that styles_part leaves open. Font 0 is the fixed Calibri
// entry, hence the count of one more and style_table's numbering from 1.
void add_fonts(std::string& x, const StyleTable& t) {
    x += "\"><fonts count=\"";
    add_int(x, static_cast<long long>(t.fonts.size() + 1));
    x += "\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>";
    for (const FontKey& f : t.fonts) {
        x += "<font>";
        if (f.bold) x += "<b/>";
        x += "<sz val=\"";
        add_number(x, f.size);
        x += "\"/>";
        if (f.color == NO_COLOR) {
            x += "<color theme=\"1\"/>";
        } else {
            x += "<color rgb=\"";
            add_rgb(x, f.color);
            x += "\"/>";
        }
        x += "<name val=\"";
        x += FONT;
        x += "\"/><family val=\"2\"/><charset val=\"129\"/></font>";
    }
}

// Fills 0 and 1 are the two patterns the format reserves, so the table's own fills start at 2.
void add_fills(std::string& x, const StyleTable& t) {
    x += "</fonts><fills count=\"";
    add_int(x, static_cast<long long>(t.fills.size() + 2));
    x += "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (const std::uint32_t rgb : t.fills) {
        x += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
        add_rgb(x, rgb);
        x += "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    }
}

// Border 0 is the one without lines; the table's borders follow from 1.
void add_borders(std::string& x, const StyleTable& t) {
    x += "</fills><borders count=\"";
    add_int(x, static_cast<long long>(t.borders.size() + 1));
    x += "\"><border><left/><right/><top/><bottom/><diagonal/></border>";
    for (const Border& b : t.borders) {
        x += "<border>";
        // Left, right, top, bottom is the sequence the schema requires, not the order of Border's
        // fields.
        for (const auto& [side, line] :
             {std::pair{"left", b.left}, std::pair{"right", b.right}, std::pair{"top", b.top}, std::pair{"bottom", b.bottom}}) {
            x += '<';
            x += side;
            if (const char* name = line_name(line)) {
                x += " style=\"";
                x += name;
                x += "\"><color rgb=\"FF000000\"/></";
                x += side;
                x += '>';
            } else {
                x += "/>";
            }
        }
        x += "<diagonal/></border>";
    }
}

// Format 0 is the plain default, so the style at place i of `used` becomes format i + 1, the
// number style_table put in format_of.
void add_cell_formats(std::string& x, const StyleTable& t, const std::vector<Style>& styles) {
    x += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"";
    add_int(x, static_cast<long long>(t.used.size() + 1));
    x += "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (std::size_t i = 0; i < t.used.size(); ++i) {
        // `used` holds the book's style numbers, while font, fill and border run parallel to
        // `used` and take i itself.
        const Style& s = styles[t.used[i]];
        x += "<xf numFmtId=\"";
        x += s.money ? "3" : "0";  // 3: "#,##0", built in
        x += "\" fontId=\"";
        add_int(x, t.font[i]);
        x += "\" fillId=\"";
        add_int(x, t.fill[i]);
        x += "\" borderId=\"";
        add_int(x, t.border[i]);
        x += "\" xfId=\"0\"";
        if (s.money) x += " applyNumberFormat=\"1\"";
        x += " applyFont=\"1\"";
        if (t.fill[i]) x += " applyFill=\"1\"";
        if (t.border[i]) x += " applyBorder=\"1\"";
        const bool aligned = s.halign != HAlign::GENERAL || s.valign != VAlign::BOTTOM || s.wrap;
        // General, bottom and unwrapped are the format's defaults, so such a style needs no
        // alignment child and its element closes at once.
        if (!aligned) {
            x += "/>";
            continue;
        }
        x += " applyAlignment=\"1\"><alignment";
        if (s.halign != HAlign::GENERAL) x += s.halign == HAlign::LEFT ? " horizontal=\"left\"" : " horizontal=\"center\"";
        if (s.valign != VAlign::BOTTOM) x += s.valign == VAlign::TOP ? " vertical=\"top\"" : " vertical=\"center\"";
        if (s.wrap) x += " wrapText=\"1\"";
        x += "/></xf>";
    }
}

}  // namespace

// Every entry of `used` must be an index into `styles`. With six styles and `used` {4, 1},
// format_of[4] is 1, format_of[1] is 2 and the rest stay 0, the default format.
StyleTable style_table(std::vector<std::uint32_t> used, const std::vector<Style>& styles) {
    StyleTable t;
    t.used = std::move(used);
    t.format_of.assign(styles.size(), 0);
    for (std::size_t i = 0; i < t.used.size(); ++i) t.format_of[t.used[i]] = static_cast<std::uint32_t>(i + 1);
    // Needed only while numbering; the table keeps just the lists in number order.
    std::map<FontKey, std::uint32_t> fonts;
    std::map<std::uint32_t, std::uint32_t> fills;
    std::map<Border, std::uint32_t> borders;
    for (const std::uint32_t number : t.used) {
        const Style& s = styles[number];
        t.font.push_back(number_of(FontKey{s.size, s.bold, s.color}, fonts, t.fonts, 1));
        // No colour maps to fill 0. Real fills count from 2 to skip the reserved pair, while fonts
        // and borders skip one entry.
        t.fill.push_back(s.fill == NO_COLOR ? 0 : number_of(s.fill, fills, t.fills, 2));
        t.border.push_back(s.border == Border{} ? 0 : number_of(s.border, borders, t.borders, 1));
    }
    return t;
}

// `styles` must be the list the table was built from, since `used` indexes into it.
std::string styles_part(const StyleTable& t, const std::vector<Style>& styles) {
    std::string x(DECLARATION);
    // A size estimate to limit regrowth, not a bound.
    x.reserve(4096 + 400 * t.used.size());
    x += "<styleSheet xmlns=\"";
    x += MAIN_NS;
    add_fonts(x, t);
    add_fills(x, t);
    add_borders(x, t);
    add_cell_formats(x, t, styles);
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
         "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return x;
}

}  // namespace parts

// The book's style numbers in the order the sheets' cells first use them; with a streamed
// sheet, whose rows are gone, every style in the order it was first asked for.
std::vector<std::uint32_t> BookWriter::styles_in_use() const {
    std::vector<std::uint32_t> used;
    // A single streamed sheet is enough to list every style. Its rows were written with format =
    // style number + 1, which holds only if each style stands at its own number in the list.
    if (std::any_of(sheets_.begin(), sheets_.end(), [](const SheetWriter& s) { return s.stream_ != nullptr; })) {
        for (std::uint32_t i = 0; i < styles_.size(); ++i) used.push_back(i);
        return used;
    }
    // Marks styles already listed, so each appears once. Cells of kind NONE are gaps that still
    // carry style 0 by default and must not count as a use of it.
    std::vector<bool> seen(styles_.size());
    for (const SheetWriter& sheet : sheets_)
        for (const SheetWriter::Row& row : sheet.rows_)
            for (const SheetWriter::Cell& c : row.cells)
                if (c.kind != SheetWriter::Kind::NONE && !seen[c.style]) {
                    seen[c.style] = true;
                    used.push_back(c.style);
                }
    return used;
}

}  // namespace kelvo::ooxml::xlsx_writer

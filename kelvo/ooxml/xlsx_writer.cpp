#include "kelvo/ooxml/xlsx_writer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <memory>
#include <stdexcept>

#include <unicode/unistr.h>
#include <zip.h>

#include "kelvo/atomic_file.h"
#include "kelvo/ooxml/cell_name.h"
#include "kelvo/ooxml/deflated_text.h"
#include "kelvo/ooxml/xlsx_theme.h"
#include "kelvo/ooxml/xml_escape.h"
#include "kelvo/ooxml/zip_package.h"
#include "kelvo/paths.h"

namespace kelvo::ooxml::xlsx_writer {

namespace {

constexpr double DEFAULT_ROW_HEIGHT = 15;
constexpr const char* FONT = "돋움";
constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Deflate level of every part: that of the spreadsheet programs' own writers.
constexpr int DEFLATE_LEVEL = 6;

void add_int(std::string& out, long long v) {
    char buf[24];
    out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

// A number as the spreadsheet's files carry it: 16 significant digits, trailing zeros dropped.
void add_number(std::string& out, double v) {
    char buf[40];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16).ptr;
    for (char* p = buf; p != end; ++p)  // "1E+16", "NAN", "INF"
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    out.append(buf, static_cast<std::size_t>(end - buf));
}

// "A1" for row 0, column 0: rows and columns are counted from 0 here.
void add_cell_name(std::string& out, int row, int col) {
    append_cell_name(out, static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(col) + 1);
}

void add_range(std::string& out, int row1, int col1, int row2, int col2) {
    add_cell_name(out, row1, col1);
    if (row1 == row2 && col1 == col2) return;
    out.push_back(':');
    add_cell_name(out, row2, col2);
}

void add_absolute_cell(std::string& out, int row, int col) {
    out.push_back('$');
    append_column(out, static_cast<std::uint32_t>(col) + 1);
    out.push_back('$');
    add_int(out, row + 1);
}

// A sheet name as a formula names it: quoted, inner quotes doubled, unless it is only
// letters, digits, '_' and '.'.
std::string quoted_sheet(std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
    if (plain && !name.empty()) return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
    return out;
}

void add_rgb(std::string& out, std::uint32_t rgb) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "FF%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    out.append(buf);
}

// Column width in the file's unit: whole pixels of the default font's digit, 256ths of it.
double stored_width(double width) {
    constexpr double digit = 7, padding = 5;
    if (width <= 0) return width;
    if (width < 1) return static_cast<std::uint16_t>(static_cast<std::uint16_t>(width * (digit + padding) + 0.5) / digit * 256.0) / 256.0;
    return static_cast<std::uint16_t>((static_cast<std::uint16_t>(width * digit + 0.5) + padding) / digit * 256.0) / 256.0;
}

const char* line_name(Line l) {
    switch (l) {
        case Line::THIN: return "thin";
        case Line::MEDIUM: return "medium";
        case Line::DOUBLE: return "double";
        case Line::NONE: break;
    }
    return nullptr;
}

struct FontKey {
    double size;
    bool bold;
    std::uint32_t color;
    auto operator<=>(const FontKey&) const = default;
};

// Control characters other than tab and line feed, which XML cannot carry, as _xHHHH_.
std::string shared_text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", u);
            out.append(buf);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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

// The number of `key` in `numbers`; a new key takes the next one (the first is `first`) and
// is listed in `keys`.
template <class Key>
std::uint32_t number_of(const Key& key, std::map<Key, std::uint32_t>& numbers, std::vector<Key>& keys, std::uint32_t first) {
    const auto [it, added] = numbers.try_emplace(key, static_cast<std::uint32_t>(numbers.size() + first));
    if (added) keys.push_back(key);
    return it->second;
}

// `used`: the book's style numbers in the order the sheets first use them.
StyleTable style_table(std::vector<std::uint32_t> used, const std::vector<Style>& styles) {
    StyleTable t;
    t.used = std::move(used);
    t.format_of.assign(styles.size(), 0);
    for (std::size_t i = 0; i < t.used.size(); ++i) t.format_of[t.used[i]] = static_cast<std::uint32_t>(i + 1);
    std::map<FontKey, std::uint32_t> fonts;
    std::map<std::uint32_t, std::uint32_t> fills;
    std::map<Border, std::uint32_t> borders;
    for (const std::uint32_t number : t.used) {
        const Style& s = styles[number];
        t.font.push_back(number_of(FontKey{s.size, s.bold, s.color}, fonts, t.fonts, 1));
        t.fill.push_back(s.fill == NO_COLOR ? 0 : number_of(s.fill, fills, t.fills, 2));
        t.border.push_back(s.border == Border{} ? 0 : number_of(s.border, borders, t.borders, 1));
    }
    return t;
}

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

void add_borders(std::string& x, const StyleTable& t) {
    x += "</fills><borders count=\"";
    add_int(x, static_cast<long long>(t.borders.size() + 1));
    x += "\"><border><left/><right/><top/><bottom/><diagonal/></border>";
    for (const Border& b : t.borders) {
        x += "<border>";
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

void add_cell_formats(std::string& x, const StyleTable& t, const std::vector<Style>& styles) {
    x += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"";
    add_int(x, static_cast<long long>(t.used.size() + 1));
    x += "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (std::size_t i = 0; i < t.used.size(); ++i) {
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

std::string styles_part(const StyleTable& t, const std::vector<Style>& styles) {
    std::string x(DECLARATION);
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

// A part of the archive: its data, or for a streamed sheet the data, its rows and `tail`.
struct Part {
    std::string name, data;
    const zip_package::DeflatedText* rows = nullptr;
    std::string tail;
};

// The part's bytes deflated into a new archive entry; libzip reads them at zip_close.
void add_entry(zip_t* za, const Part& part) {
    zip_source_t* src = part.rows ? zip_package::spliced_source(za, part.data, *part.rows, part.tail)
                                  : zip_source_buffer(za, part.data.data(), part.data.size(), 0);
    if (!src) throw std::bad_alloc();
    const zip_int64_t index = zip_file_add(za, part.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        throw std::runtime_error("압축 파일 처리 오류");
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Times as the spreadsheet programs' writers leave them: the earliest the format holds.
    std::tm earliest{};
    earliest.tm_year = 80;
    earliest.tm_mday = 1;
    earliest.tm_isdst = -1;
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, DEFLATE_LEVEL) != 0 ||
        zip_file_set_mtime(za, i, std::mktime(&earliest), 0) != 0)
        throw std::runtime_error("압축 파일 처리 오류");
}

std::string utc_text(std::time_t now) {
    using namespace std::chrono;
    const sys_seconds at{seconds{now}};
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss time{at - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return buf;
}

std::string content_types_part(std::size_t sheets, bool shared_strings) {
    std::string x(DECLARATION);
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i) {
        x += "<Override PartName=\"/xl/worksheets/sheet";
        add_int(x, static_cast<long long>(i));
        x += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    if (shared_strings)
        x += "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    x += "</Types>";
    return x;
}

std::string package_rels_part() {
    std::string x(DECLARATION);
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
         "</Relationships>";
    return x;
}

std::string workbook_rels_part(std::size_t sheets, bool shared_strings) {
    std::string x(DECLARATION);
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::size_t rid = 0;
    auto relationship = [&](std::string_view type, std::string_view target) {
        x += "<Relationship Id=\"rId";
        add_int(x, static_cast<long long>(++rid));
        x += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        x += type;
        x += "\" Target=\"";
        x += target;
        x += "\"/>";
    };
    for (std::size_t i = 1; i <= sheets; ++i) relationship("worksheet", "worksheets/sheet" + std::to_string(i) + ".xml");
    relationship("theme", "theme/theme1.xml");
    relationship("styles", "styles.xml");
    if (shared_strings) relationship("sharedStrings", "sharedStrings.xml");
    x += "</Relationships>";
    return x;
}

// A worksheet's column widths, from its first column on.
void add_columns(std::string& x, const std::vector<double>& widths) {
    if (widths.empty()) return;
    x += "<cols>";
    for (std::size_t col = 0; col < widths.size(); ++col) {
        x += "<col min=\"";
        add_int(x, static_cast<long long>(col + 1));
        x += "\" max=\"";
        add_int(x, static_cast<long long>(col + 1));
        x += "\" width=\"";
        add_number(x, stored_width(widths[col]));
        x += "\" customWidth=\"1\"/>";
    }
    x += "</cols>";
}

// The workbook's name for the print area of sheet `sheet`: from A1 to `last` (row, column).
void add_print_area(std::string& x, std::size_t sheet, std::string_view name, std::pair<int, int> last) {
    x += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"";
    add_int(x, static_cast<long long>(sheet));
    x += "\">";
    std::string formula = quoted_sheet(name) + "!";
    add_absolute_cell(formula, 0, 0);
    formula += ':';
    add_absolute_cell(formula, last.first, last.second);
    xml_escape::append_text(x, formula);
    x += "</definedName>";
}

// `strings` by number; `writes`: the cells written with them, counting those written over.
std::string shared_strings_part(const std::vector<const std::string*>& strings, std::uint64_t writes) {
    std::string x(DECLARATION);
    x += "<sst xmlns=\"";
    x += MAIN_NS;
    x += "\" count=\"";
    add_int(x, static_cast<long long>(writes));
    x += "\" uniqueCount=\"";
    add_int(x, static_cast<long long>(strings.size()));
    x += "\">";
    for (const std::string* s : strings) {
        const std::string text = shared_text(*s);
        x += is_space(text.front()) || is_space(text.back()) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        xml_escape::append_text(x, text);
        x += "</t></si>";
    }
    x += "</sst>";
    return x;
}

std::string core_part(std::time_t now) {
    std::string x(DECLARATION);
    const std::string when = utc_text(now);
    x += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">";
    x += when;
    x += "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">";
    x += when;
    x += "</dcterms:modified></cp:coreProperties>";
    return x;
}

// The app properties' count of sheets, and of print areas when there are any.
void add_heading_pairs(std::string& x, std::size_t sheets, std::size_t print_areas) {
    x += "<HeadingPairs><vt:vector size=\"";
    add_int(x, print_areas == 0 ? 2 : 4);
    x += "\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>";
    add_int(x, static_cast<long long>(sheets));
    x += "</vt:i4></vt:variant>";
    if (print_areas != 0) {
        x += "<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>";
        add_int(x, static_cast<long long>(print_areas));
        x += "</vt:i4></vt:variant>";
    }
    x += "</vt:vector></HeadingPairs>";
}

using Parts = std::vector<Part>;  // archive order

// One archive, every part deflated once.
std::string zipped(const Parts& parts) {
    zip_package::MemoryArchive archive;
    for (const Part& part : parts) add_entry(archive.handle(), part);
    return archive.finish();
}

}  // namespace

// ---- cells and names --------------------------------------------------------

std::string_view fit_cell(std::string_view text, LongText policy) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++chars <= MAX_CELL_CHARS) continue;
        if (policy == LongText::REFUSE)
            throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (셀 하나에 32,767자를 넘는 글이 있습니다)");
        return text.substr(0, i);
    }
    return text;
}

namespace {

// The name as Excel compares sheet names: letter case folded.
icu::UnicodeString folded(std::string_view name) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))).foldCase();
}

}  // namespace

void check_sheet_name(std::string_view name) {
    const auto bad = [&](const char* why) {
        throw std::runtime_error("엑셀 시트 이름으로 쓸 수 없습니다: \"" + std::string(name) + "\" (" + why + ")");
    };
    const int32_t length = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))).length();
    if (length == 0) bad("비어 있음");
    if (length > 31) bad("31자를 넘음");
    if (name.find_first_of("\\/?*[]:") != std::string_view::npos) bad("\\ / ? * [ ] : 는 쓸 수 없음");
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) bad("제어 문자는 쓸 수 없음");
    if (name.front() == '\'' || name.back() == '\'') bad("작은따옴표로 시작하거나 끝날 수 없음");
}

// ---- sheet -----------------------------------------------------------------

// A streamed sheet's rows: those finished, deflated, and the one being written.
struct SheetWriter::Stream {
    zip_package::DeflatedText rows;
    int row = -1;
    Row current;
    std::vector<std::string> texts;  // of the current row's cells
};

SheetWriter::SheetWriter(BookWriter& book, std::string name, SheetLayout layout)
    : book_(book), name_(std::move(name)), layout_(layout) {
    if (layout_.stream_rows) stream_ = std::make_shared<Stream>();
}

SheetWriter::Row& SheetWriter::row(int r) {
    if (r < 0 || r >= 1'048'576) throw std::runtime_error("엑셀 시트의 행 범위를 벗어났습니다");
    Row& row = stream_ ? stream_row(r) : [&]() -> Row& {
        if (static_cast<std::size_t>(r) >= rows_.size()) rows_.resize(static_cast<std::size_t>(r) + 1);
        return rows_[static_cast<std::size_t>(r)];
    }();
    row.used = true;
    if (min_row_ < 0 || r < min_row_) min_row_ = r;
    max_row_ = std::max(max_row_, r);
    return row;
}

SheetWriter::Row& SheetWriter::stream_row(int r) {
    Stream& st = *stream_;
    if (r < st.row) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (행을 차례로 쓰지 않았습니다)");
    if (r > st.row) {
        if (st.current.used) {
            std::string x;
            add_row(x, static_cast<std::size_t>(st.row), st.current, {st.current.first, st.current.last}, {});
            st.rows.append(x);
        }
        st.row = r;
        st.current = Row{};
        st.texts.clear();
    }
    return st.current;
}

void SheetWriter::end_rows() {
    if (!stream_) return;
    stream_row(std::numeric_limits<int>::max());
    stream_->rows.finish();
}

SheetWriter::Cell& SheetWriter::cell(int r, int col) {
    if (col < 0 || col >= 16'384) throw std::runtime_error("엑셀 시트의 열 범위를 벗어났습니다");
    Row& row = this->row(r);
    if (static_cast<std::size_t>(col) >= row.cells.size()) row.cells.resize(static_cast<std::size_t>(col) + 1);
    row.first = row.first < 0 ? col : std::min(row.first, col);
    row.last = std::max(row.last, col);
    if (min_col_ < 0 || col < min_col_) min_col_ = col;
    max_col_ = std::max(max_col_, col);
    return row.cells[static_cast<std::size_t>(col)];
}

void SheetWriter::text(int r, int col, std::string_view value, const Style& s) {
    value = value.substr(0, value.find('\0'));  // a cell's text ends at a NUL, as in C
    if (value.empty()) return blank(r, col, s);
    value = fit_cell(value, layout_.long_text);
    Cell& c = cell(r, col);
    std::uint32_t string = 0;
    if (stream_) {
        string = static_cast<std::uint32_t>(stream_->texts.size());
        stream_->texts.emplace_back(value);
    } else {
        string = book_.string_number(value);
    }
    c = {Kind::STRING, book_.style_number(s), string, 0};
}

void SheetWriter::number(int r, int col, double value, const Style& s) {
    Cell& c = cell(r, col);
    c = {Kind::NUMBER, book_.style_number(s), 0, value};
}

void SheetWriter::blank(int r, int col, const Style& s) {
    Cell& c = cell(r, col);
    c = {Kind::BLANK, book_.style_number(s), 0, 0};
}

void SheetWriter::merge(int row1, int col1, int row2, int col2, std::string_view value, const Style& s) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    if (row1 == row2 && col1 == col2) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (셀 하나는 병합할 수 없습니다)");
    if (stream_ && row1 != row2) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (여러 행을 병합할 수 없는 시트입니다)");
    cell(row2, col2);  // the range's bounds are checked before anything is written
    merged_.push_back({row1, col1, row2, col2});
    text(row1, col1, value, s);
    for (int r = row1; r <= row2; ++r)
        for (int col = col1; col <= col2; ++col)
            if (r != row1 || col != col1) blank(r, col, s);
}

void SheetWriter::height(int r, double points) {
    row(r).height = points;
    // A row's height counts towards the sheet's extent from its first column.
    const int col = min_col_ < 0 ? 0 : min_col_;
    if (min_col_ < 0 || col < min_col_) min_col_ = col;
    max_col_ = std::max(max_col_, col);
}

void SheetWriter::widths(const std::vector<double>& widths) { widths_ = widths; }

void SheetWriter::print_area(int last_row, int last_col) { print_area_.emplace(last_row, last_col); }

void SheetWriter::freeze(int rows, int cols) {
    if (rows < 0 || cols < 0 || (rows == 0 && cols == 0)) frozen_.reset();
    else frozen_.emplace(rows, cols);
}

void SheetWriter::autofilter(int row1, int col1, int row2, int col2) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    if (row1 < 0 || col1 < 0 || row2 >= 1'048'576 || col2 >= 16'384)
        throw std::runtime_error("엑셀 시트의 필터 범위를 벗어났습니다");
    filter_ = Range{row1, col1, row2, col2};
}

namespace {

// The sheet view's pane for rows and columns kept in view, and the selection in it.
void add_frozen_pane(std::string& x, int rows, int cols) {
    const char* pane = rows && cols ? "bottomRight" : rows ? "bottomLeft" : "topRight";
    x += "<pane";
    if (cols) {
        x += " xSplit=\"";
        add_int(x, cols);
        x += '"';
    }
    if (rows) {
        x += " ySplit=\"";
        add_int(x, rows);
        x += '"';
    }
    x += " topLeftCell=\"";
    add_cell_name(x, rows, cols);
    x += "\" activePane=\"";
    x += pane;
    x += "\" state=\"frozen\"/><selection pane=\"";
    x += pane;
    x += "\"/>";
}

}  // namespace

std::string SheetWriter::head(bool selected) const {
    std::string x(DECLARATION);
    x += "<worksheet xmlns=\"";
    x += MAIN_NS;
    x += "\" xmlns:r=\"";
    x += REL_NS;
    x += "\">";
    if (layout_.print_fit != PrintFit::DEFAULT) x += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    x += "<dimension ref=\"";
    if (min_row_ < 0) x += "A1";
    else add_range(x, min_row_, min_col_, max_row_, max_col_);
    x += "\"/><sheetViews><sheetView ";
    if (!layout_.grid_lines) x += "showGridLines=\"0\" ";
    if (selected) x += "tabSelected=\"1\" ";
    x += "workbookViewId=\"0\"";
    if (frozen_) {
        x += '>';
        add_frozen_pane(x, frozen_->first, frozen_->second);
        x += "</sheetView>";
    } else {
        x += "/>";
    }
    x += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    add_columns(x, widths_);
    x += "<sheetData>";
    return x;
}

std::string SheetWriter::tail() const {
    std::string x = "</sheetData>";
    if (filter_) {
        x += "<autoFilter ref=\"";
        add_range(x, filter_->row1, filter_->col1, filter_->row2, filter_->col2);
        x += "\"/>";
    }
    add_merged_cells(x);
    if (layout_.print_fit != PrintFit::DEFAULT) {
        x += "<pageMargins left=\"0.34\" right=\"0.3\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/>"
             "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"";
        x += layout_.print_fit == PrintFit::ONE_PAGE ? "1" : "0";  // 0: as many pages down as needed
        x += "\"/>";
    } else
        x += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    x += "</worksheet>";
    return x;
}

void SheetWriter::add_rows(std::string& x, const std::vector<std::uint32_t>& format_of) const {
    x.reserve(x.size() + 1024 + 64 * static_cast<std::size_t>(std::max(0, max_row_ + 1)) * 12);
    // Rows name the columns their block of sixteen rows spans.
    int block = -1;
    std::pair<int, int> span{0, 0};
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (!rows_[r].used) continue;
        if (rows_[r].first >= 0 && static_cast<int>(r / 16) != block) {
            block = static_cast<int>(r / 16);
            span = block_span(r);
        }
        add_row(x, r, rows_[r], span, format_of);
    }
}

// The first and last columns holding cells in row `r`, the first such row of its block, and
// in the rows after it in the block.
std::pair<int, int> SheetWriter::block_span(std::size_t r) const {
    std::pair<int, int> span{rows_[r].first, rows_[r].last};
    for (std::size_t n = r + 1; n < rows_.size() && n / 16 == r / 16; ++n)
        if (rows_[n].first >= 0) {
            span.first = std::min(span.first, rows_[n].first);
            span.second = std::max(span.second, rows_[n].last);
        }
    return span;
}

// Row `r`; `span`, the columns of its block, is named only when the row holds cells. Without
// `format_of` (a streamed sheet) each style's format is its number + 1.
void SheetWriter::add_row(std::string& x, std::size_t r, const Row& row, std::pair<int, int> span,
                          const std::vector<std::uint32_t>& format_of) const {
    x += "<row r=\"";
    add_int(x, static_cast<long long>(r + 1));
    x += '"';
    const bool has_cells = row.first >= 0;
    if (has_cells) {
        x += " spans=\"";
        add_int(x, span.first + 1);
        x += ':';
        add_int(x, span.second + 1);
        x += '"';
    }
    if (row.height && *row.height != DEFAULT_ROW_HEIGHT) {
        x += " ht=\"";
        add_number(x, *row.height);
        x += "\" customHeight=\"1\"";
    }
    if (!has_cells) {
        x += "/>";
        return;
    }
    x += '>';
    for (int col = row.first; col <= row.last; ++col) {
        const Cell& c = row.cells[static_cast<std::size_t>(col)];
        if (c.kind != Kind::NONE)
            add_cell(x, static_cast<int>(r), col, c, format_of.empty() ? c.style + 1 : format_of[c.style]);
    }
    x += "</row>";
}

void SheetWriter::add_cell(std::string& x, int r, int col, const Cell& c, std::uint32_t format) const {
    x += "<c r=\"";
    add_cell_name(x, r, col);
    x += "\" s=\"";
    add_int(x, format);
    if (c.kind == Kind::BLANK) {
        x += "\"/>";
    } else if (c.kind == Kind::STRING && stream_) {
        const std::string text = shared_text(stream_->texts[c.string]);
        x += is_space(text.front()) || is_space(text.back()) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                               : "\" t=\"inlineStr\"><is><t>";
        xml_escape::append_text(x, text);
        x += "</t></is></c>";
    } else if (c.kind == Kind::STRING) {
        x += "\" t=\"s\"><v>";
        add_int(x, c.string);
        x += "</v></c>";
    } else {
        x += "\"><v>";
        add_number(x, c.number);
        x += "</v></c>";
    }
}

void SheetWriter::add_merged_cells(std::string& x) const {
    if (merged_.empty()) return;
    x += "<mergeCells count=\"";
    add_int(x, static_cast<long long>(merged_.size()));
    x += "\">";
    for (const Range& m : merged_) {
        x += "<mergeCell ref=\"";
        add_range(x, m.row1, m.col1, m.row2, m.col2);
        x += "\"/>";
    }
    x += "</mergeCells>";
}

// ---- book ------------------------------------------------------------------

SheetWriter& BookWriter::add_sheet(std::string name, SheetLayout layout) {
    check_sheet_name(name);
    for (const SheetWriter& sheet : sheets_)
        if (folded(sheet.name_) == folded(name))
            throw std::runtime_error("엑셀 시트 이름으로 쓸 수 없습니다: \"" + name + "\" (같은 이름의 시트가 있음)");
    sheets_.push_back(SheetWriter(*this, std::move(name), layout));
    return sheets_.back();
}

std::uint32_t BookWriter::style_number(const Style& s) {
    const auto [it, added] = style_numbers_.try_emplace(s, static_cast<std::uint32_t>(styles_.size()));
    if (added) styles_.push_back(s);
    return it->second;
}

std::uint32_t BookWriter::string_number(std::string_view text) {
    ++string_writes_;
    const auto [it, added] = string_numbers_.try_emplace(std::string(text), static_cast<std::uint32_t>(strings_.size()));
    if (added) strings_.push_back(&it->first);
    return it->second;
}

// The book's style numbers in the order the sheets' cells first use them; with a streamed
// sheet, whose rows are gone, every style in the order it was first asked for.
std::vector<std::uint32_t> BookWriter::styles_in_use() const {
    std::vector<std::uint32_t> used;
    if (std::any_of(sheets_.begin(), sheets_.end(), [](const SheetWriter& s) { return s.stream_ != nullptr; })) {
        for (std::uint32_t i = 0; i < styles_.size(); ++i) used.push_back(i);
        return used;
    }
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

// The sheets with a print area, in the order of their names (letters compared in lower case).
std::vector<std::size_t> BookWriter::printed_sheets() const {
    std::vector<std::size_t> printed;
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].print_area_) printed.push_back(i);
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::stable_sort(printed.begin(), printed.end(),
                     [&](std::size_t a, std::size_t b) { return lower(sheets_[a].name_) < lower(sheets_[b].name_); });
    return printed;
}

std::string BookWriter::workbook_part(const std::vector<std::size_t>& printed) const {
    std::string x(DECLARATION);
    x += "<workbook xmlns=\"";
    x += MAIN_NS;
    x += "\" xmlns:r=\"";
    x += REL_NS;
    x += "\"><fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
         "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
         "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        x += "<sheet name=\"";
        xml_escape::append_attribute(x, sheets_[i].name_);
        x += "\" sheetId=\"";
        add_int(x, static_cast<long long>(i + 1));
        x += "\" r:id=\"rId";
        add_int(x, static_cast<long long>(i + 1));
        x += "\"/>";
    }
    x += "</sheets>";
    add_defined_names(x, printed);
    x += "<calcPr calcId=\"124519\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/></workbook>";
    return x;
}

// The filters' ranges, then the print areas.
void BookWriter::add_defined_names(std::string& x, const std::vector<std::size_t>& printed) const {
    const bool filtered = std::any_of(sheets_.begin(), sheets_.end(), [](const SheetWriter& s) { return s.filter_.has_value(); });
    if (printed.empty() && !filtered) return;
    x += "<definedNames>";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (!sheets_[i].filter_) continue;
        const auto& f = *sheets_[i].filter_;
        x += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"";
        add_int(x, static_cast<long long>(i));
        x += "\" hidden=\"1\">";
        std::string formula = quoted_sheet(sheets_[i].name_) + "!";
        add_absolute_cell(formula, f.row1, f.col1);
        formula += ':';
        add_absolute_cell(formula, f.row2, f.col2);
        xml_escape::append_text(x, formula);
        x += "</definedName>";
    }
    for (const std::size_t i : printed) add_print_area(x, i, sheets_[i].name_, *sheets_[i].print_area_);
    x += "</definedNames>";
}

std::string BookWriter::app_part(const std::vector<std::size_t>& printed) const {
    std::string x(DECLARATION);
    x += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>Microsoft "
         "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>";
    add_heading_pairs(x, sheets_.size(), printed.size());
    x += "<TitlesOfParts><vt:vector size=\"";
    add_int(x, static_cast<long long>(sheets_.size() + printed.size()));
    x += "\" baseType=\"lpstr\">";
    for (const SheetWriter& sheet : sheets_) {
        x += "<vt:lpstr>";
        xml_escape::append_text(x, sheet.name_);
        x += "</vt:lpstr>";
    }
    for (const std::size_t i : printed) {
        x += "<vt:lpstr>";
        xml_escape::append_text(x, quoted_sheet(sheets_[i].name_) + "!Print_Area");
        x += "</vt:lpstr>";
    }
    x += "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
         "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
    return x;
}

std::string BookWriter::archive(std::time_t now) {
    for (SheetWriter& sheet : sheets_) sheet.end_rows();
    const StyleTable t = style_table(styles_in_use(), styles_);
    const std::vector<std::size_t> printed = printed_sheets();
    const bool shared_strings = string_writes_ != 0;
    Parts parts;
    parts.push_back({"[Content_Types].xml", content_types_part(sheets_.size(), shared_strings)});
    parts.push_back({"_rels/.rels", package_rels_part()});
    parts.push_back({"xl/_rels/workbook.xml.rels", workbook_rels_part(sheets_.size(), shared_strings)});
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const SheetWriter& sheet = sheets_[i];
        Part part{"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheet.head(i == 0)};
        if (sheet.stream_) {
            part.rows = &sheet.stream_->rows;
            part.tail = sheet.tail();
        } else {
            sheet.add_rows(part.data, t.format_of);
            part.data += sheet.tail();
        }
        parts.push_back(std::move(part));
    }
    parts.push_back({"xl/workbook.xml", workbook_part(printed)});
    if (shared_strings) parts.push_back({"xl/sharedStrings.xml", shared_strings_part(strings_, string_writes_)});
    parts.push_back({"xl/theme/theme1.xml", std::string(xlsx_theme::THEME_XML)});
    parts.push_back({"xl/styles.xml", styles_part(t, styles_)});
    parts.push_back({"docProps/core.xml", core_part(now)});
    parts.push_back({"docProps/app.xml", app_part(printed)});
    return zipped(parts);
}

// ---- saving ------------------------------------------------------------------

namespace {

[[noreturn]] void save_failed(const std::filesystem::path& target, const std::string& why) {
    throw std::runtime_error("엑셀 파일을 저장할 수 없습니다: " + path_text(target) + " (" + why + ")");
}

// Each part is deflated by a zlib stream of a quarter megabyte. With glibc's initial heap
// settings that memory goes back to the system after every part and is faulted in again
// for the next. Freeing one large block lets glibc raise its trim threshold, as it does by
// itself in any process that has once handled a large buffer.
void settle_heap() {
#if defined(__GLIBC__)
    static const bool settled = [] {
        void* volatile block = std::malloc(1 << 20);
        std::free(block);
        return true;
    }();
    (void)settled;
#endif
}

}  // namespace

void save(const std::filesystem::path& target, const std::function<std::string()>& archive) {
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) save_failed(target, reason_text(ec));
    }
    settle_heap();
    const std::string bytes = archive();
    try {
        write_file_atomically(target, bytes);
    } catch (const std::filesystem::filesystem_error& e) {
        save_failed(target, reason_text(e.code()));
    }
}

}  // namespace kelvo::ooxml::xlsx_writer

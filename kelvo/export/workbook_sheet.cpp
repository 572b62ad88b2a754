/*
 * Turns abstract cell styles and values into libxlsxwriter calls. A write on a sheet first gets
 * the style's format, made on first use and then reused from the cache shared by sheets with the
 * same Formats, and passes it to the library. The error code that comes back goes through one
 * check, which throws with Korean wording. Formats belong to the workbook, so the cache and sheets
 * are usable only while that workbook is open.
 */
#include "kelvo/export/workbook_sheet.h"

#include <stdexcept>
#include <string>

namespace kelvo::exports::workbook::detail {

namespace {

constexpr const char* FONT = "돋움";
// Hangul charset: a Korean face without it may be substituted by a Western one.
constexpr std::uint8_t HANGUL_CHARSET = 129;
// "#,##0" is one of the spreadsheet's built-in formats.
constexpr std::uint8_t MONEY_FORMAT_INDEX = 3;

// libxlsxwriter reads 0 as "no colour", so black has its own constant.
lxw_color_t colour(std::uint32_t rgb) { return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb; }

// With no default case, the compiler can warn when a new Line value is left unhandled; NONE breaks
// out to the return below.
std::uint8_t line(Line l) {
    switch (l) {
        case Line::THIN: return LXW_BORDER_THIN;
        case Line::MEDIUM: return LXW_BORDER_MEDIUM;
        case Line::DOUBLE: return LXW_BORDER_DOUBLE;
        case Line::NONE: break;
    }
    return LXW_BORDER_NONE;
}

// Only properties that differ from the library's defaults are set, so an alignment not tested here
// keeps the default. A new Style field needs a line here to have effect.
lxw_format* make(lxw_workbook* wb, const Style& s) {
    lxw_format* f = workbook_add_format(wb);
    if (!f) throw std::runtime_error("엑셀 서식을 만들 메모리가 부족합니다");
    format_set_font_name(f, FONT);
    format_set_font_charset(f, HANGUL_CHARSET);
    format_set_font_size(f, s.size);
    if (s.bold) format_set_bold(f);
    if (s.color != NO_COLOR) format_set_font_color(f, colour(s.color));
    if (s.fill != NO_COLOR) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, colour(s.fill));
    }
    if (s.halign == HAlign::LEFT) format_set_align(f, LXW_ALIGN_LEFT);
    if (s.halign == HAlign::CENTER) format_set_align(f, LXW_ALIGN_CENTER);
    if (s.valign == VAlign::TOP) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (s.valign == VAlign::CENTER) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.wrap) format_set_text_wrap(f);
    const Border& b = s.border;
    if (b.top != Line::NONE) format_set_top(f, line(b.top)), format_set_top_color(f, LXW_COLOR_BLACK);
    if (b.bottom != Line::NONE) format_set_bottom(f, line(b.bottom)), format_set_bottom_color(f, LXW_COLOR_BLACK);
    if (b.left != Line::NONE) format_set_left(f, line(b.left)), format_set_left_color(f, LXW_COLOR_BLACK);
    if (b.right != Line::NONE) format_set_right(f, line(b.right)), format_set_right_color(f, LXW_COLOR_BLACK);
    // Changes only the display: 1234567 shows as 1,234,567 while the cell keeps the plain number.
    if (s.money) format_set_num_format_index(f, MONEY_FORMAT_INDEX);
    return f;
}

}  // namespace

std::string reason(lxw_error err) {
    switch (err) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "메모리 부족";
        case LXW_ERROR_CREATING_XLSX_FILE: return "파일을 만들 수 없음";
        case LXW_ERROR_CREATING_TMPFILE: return "임시 파일을 만들 수 없음";
        case LXW_ERROR_READING_TMPFILE: return "임시 파일을 읽을 수 없음";
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE: return "압축 중 쓰기 오류";
        // Errors not listed stay identifiable by their number, such as the one for a text over the
        // cell limit.
        default: return "엑셀 작성 오류 " + std::to_string(static_cast<int>(err));
    }
}

void check(lxw_error err) {
    if (err != LXW_NO_ERROR) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (" + reason(err) + ")");
}

// Styles that compare equal share one format, so changing a returned format would restyle every
// cell using it. Never returns null, since make throws instead.
lxw_format* Formats::get(const Style& s) {
    auto it = cache_.find(s);
    if (it != cache_.end()) return it->second;
    lxw_format* f = make(wb_, s);
    cache_.emplace(s, f);
    return f;
}

void Sheet::text(int row, int col, std::string_view value, const Style& s) {
    // A string_view need not end in a NUL, which the C call requires; the copy adds it.
    const std::string v(value);
    check(worksheet_write_string(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), v.c_str(),
                                 formats_.get(s)));
}

void Sheet::number(int row, int col, double value, const Style& s) {
    check(worksheet_write_number(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                                 formats_.get(s)));
}

void Sheet::blank(int row, int col, const Style& s) {
    check(worksheet_write_blank(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), formats_.get(s)));
}

// The library refuses a range of a single cell, so that throws; use text for one cell.
void Sheet::merge(int row1, int col1, int row2, int col2, std::string_view value, const Style& s) {
    const std::string v(value);
    check(worksheet_merge_range(ws_, static_cast<lxw_row_t>(row1), static_cast<lxw_col_t>(col1),
                                static_cast<lxw_row_t>(row2), static_cast<lxw_col_t>(col2), v.c_str(),
                                formats_.get(s)));
}

void Sheet::height(int row, double points) {
    // The null format sets the height alone, with no row-wide style.
    check(worksheet_set_row(ws_, static_cast<lxw_row_t>(row), points, nullptr));
}

// The position in the list is the column: {12, 8} makes A 12 and B 8 wide, and later columns keep
// their width.
void Sheet::widths(const std::vector<double>& widths) {
    for (std::size_t c = 0; c < widths.size(); ++c)
        check(worksheet_set_column(ws_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr));
}

}  // namespace kelvo::exports::workbook::detail

// Editing the cells of one worksheet (kelvo/ooxml/xlsx_edit.h gives the sheets).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <libxml/tree.h>

namespace kelvo::ooxml::xlsx_edit {

// `ws` is a worksheet element from Workbook::sheet.

// Removes every merge and every cell value (formulas included); formatting stays.
void clear(xmlNodePtr ws);
// The cell, created in row and column order when missing.
xmlNodePtr cell(xmlNodePtr ws, std::uint32_t row, std::uint32_t col);
// The same in two steps, for many cells of one row: the row element (created in order when
// missing), then a cell of that row element, whose number is `row`.
xmlNodePtr row_element(xmlNodePtr ws, std::uint32_t row);
xmlNodePtr cell_in(xmlNodePtr row_element, std::uint32_t row, std::uint32_t col);
// An inline string: stored as text whatever it holds, "=..." included.
void set_text(xmlNodePtr cell, std::string_view text);
void set_number(xmlNodePtr cell, long long value);
void merge(xmlNodePtr ws, std::string_view range);

// The row's stored height in points, if any.
std::optional<double> row_height(xmlNodePtr ws, std::uint32_t row);
// A custom height, or the sheet's default height for no value.
void set_row_height(xmlNodePtr ws, std::uint32_t row, std::optional<double> points);
void set_height(xmlNodePtr row_element, std::optional<double> points);
// Rows from `row` down lose their height and format, and their cells in columns 1 to
// `last_col` their style.
void unformat_rows_from(xmlNodePtr ws, std::uint32_t row, std::uint32_t last_col);

void hide_grid_lines(xmlNodePtr ws);
// Paper size (9: A4), orientation ("portrait", "landscape"), fitted to one page wide
// and tall; margins and other page settings stay.
void fit_to_one_page(xmlNodePtr ws, int paper_size, std::string_view orientation);

}  // namespace kelvo::ooxml::xlsx_edit

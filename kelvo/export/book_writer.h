// The calculation workbook written from scratch: cells with shared strings, one cell format
// per distinct style, merged ranges, row heights, column widths, and every sheet printed
// landscape on one A4 page. The parts are built in memory in one pass and zipped once,
// in the layout a spreadsheet program expects of a new workbook.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kelvo/export/workbook_style.h"

namespace kelvo::exports::workbook::detail {

class BookWriter;

// One worksheet; rows and columns are zero-based here. A cell written again replaces the
// one before. A text of more than 32,767 characters throws with a Korean message.
class SheetWriter {
public:
    void text(int row, int col, std::string_view value, const Style& s);
    void number(int row, int col, double value, const Style& s);
    void blank(int row, int col, const Style& s);
    // Merges the range; the text goes into its first cell and every cell gets the style.
    void merge(int row1, int col1, int row2, int col2, std::string_view value, const Style& s);
    void height(int row, double points);
    void widths(const std::vector<double>& widths);
    // The range printed: from A1 to (last_row, last_col).
    void print_area(int last_row, int last_col);

private:
    friend class BookWriter;
    SheetWriter(BookWriter& book, std::string name) : book_(book), name_(std::move(name)) {}

    enum class Kind : std::uint8_t { NONE, BLANK, STRING, NUMBER };
    struct Cell {
        Kind kind = Kind::NONE;
        std::uint32_t style = 0;  // the book's style number
        std::uint32_t string = 0;
        double number = 0;
    };
    struct Row {
        bool used = false;
        std::optional<double> height;
        std::vector<Cell> cells;  // by column
        int first = -1, last = -1;  // columns holding cells
    };
    Cell& cell(int row, int col);
    Row& row(int row);

    // The worksheet part; `format_of` gives the cell format of each of the book's styles.
    std::string part(bool selected, const std::vector<std::uint32_t>& format_of) const;
    void add_rows(std::string& x, const std::vector<std::uint32_t>& format_of) const;
    std::pair<int, int> block_span(std::size_t row) const;
    void add_row(std::string& x, std::size_t row, std::pair<int, int> span, const std::vector<std::uint32_t>& format_of) const;
    static void add_cell(std::string& x, int row, int col, const Cell& c, std::uint32_t format);
    void add_merged_cells(std::string& x) const;

    BookWriter& book_;
    std::string name_;
    std::vector<Row> rows_;
    std::vector<double> widths_;
    struct Range {
        int row1, col1, row2, col2;
    };
    std::vector<Range> merged_;
    std::optional<std::pair<int, int>> print_area_;
    int min_row_ = -1, max_row_ = -1, min_col_ = -1, max_col_ = -1;
};

class BookWriter {
public:
    // Sheets keep their order; the first is the one shown when the workbook opens.
    SheetWriter& add_sheet(std::string name);
    // The archive, its write time `now` (UTC) in the document properties.
    std::string archive(std::time_t now) const;

private:
    friend class SheetWriter;
    std::uint32_t style_number(const Style& s);
    std::uint32_t string_number(std::string_view text);

    // For archive(): the styles and print areas the sheets use, and the parts listing the sheets.
    std::vector<std::uint32_t> styles_in_use() const;
    std::vector<std::size_t> printed_sheets() const;
    std::string workbook_part(const std::vector<std::size_t>& printed) const;
    std::string app_part(const std::vector<std::size_t>& printed) const;

    std::deque<SheetWriter> sheets_;  // stable addresses
    std::map<Style, std::uint32_t> style_numbers_;
    std::vector<Style> styles_;
    std::unordered_map<std::string, std::uint32_t> string_numbers_;
    std::vector<const std::string*> strings_;  // keys of string_numbers_, by number
    std::uint64_t string_writes_ = 0;
};

}  // namespace kelvo::exports::workbook::detail

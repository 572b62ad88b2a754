// Workbooks written from scratch: cells with shared strings, one cell format per distinct
// style, merged ranges, row heights, column widths, frozen panes, filters, and sheets
// printed landscape on one A4 page. The parts are built in memory in one pass and zipped
// once, in the layout a spreadsheet program expects of a new workbook; a sheet of many
// rows may instead keep each finished row deflated (SheetLayout::stream_rows).
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kelvo/ooxml/xlsx_style.h"

namespace kelvo::ooxml::xlsx_writer {

// The most characters one cell holds, and what a writer does with a longer text.
inline constexpr std::size_t MAX_CELL_CHARS = 32'767;
enum class LongText : std::uint8_t {
    REFUSE,  // throws with a Korean message: a document must not lose a word unseen
    CUT,     // cut at the limit on a character boundary: one text must not fail a whole list
};
// `text` as a cell holds it, by `policy`.
std::string_view fit_cell(std::string_view text, LongText policy);

// Throws a Korean message when `name` cannot name a sheet: 1 to 31 characters, none of
// \ / ? * [ ] : nor a control character, not beginning or ending with an apostrophe.
void check_sheet_name(std::string_view name);

// How a sheet is printed: landscape A4 either way, fitted to one page or to the page's
// width (as many pages down as the rows need); or the program's defaults.
enum class PrintFit : std::uint8_t { DEFAULT, ONE_PAGE, PAGE_WIDE };

struct SheetLayout {
    // Rows are written strictly in order; a row is deflated and forgotten once a later one
    // begins, so a long sheet costs little memory. Texts are then kept in their cells (not
    // shared) and merges are refused.
    bool stream_rows = false;
    bool grid_lines = false;
    PrintFit print_fit = PrintFit::ONE_PAGE;
    LongText long_text = LongText::REFUSE;
};

class BookWriter;

// One worksheet; rows and columns are zero-based here. A cell written again replaces the
// one before. A text longer than a cell holds is treated by the layout's LongText.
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
    // The rows above `rows` and the columns left of `cols` stay in view when scrolling.
    void freeze(int rows, int cols);
    // Filter buttons on the first row of the range (its header) over the rows below.
    void autofilter(int row1, int col1, int row2, int col2);

private:
    friend class BookWriter;
    SheetWriter(BookWriter& book, std::string name, SheetLayout layout);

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

    struct Stream;  // the rows of a streamed sheet

    // The worksheet part around its rows, and its rows; `format_of` gives the cell format
    // of each of the book's styles.
    std::string head(bool selected) const;
    std::string tail() const;
    void add_rows(std::string& x, const std::vector<std::uint32_t>& format_of) const;
    std::pair<int, int> block_span(std::size_t row) const;
    void add_row(std::string& x, std::size_t r, const Row& row, std::pair<int, int> span,
                 const std::vector<std::uint32_t>& format_of) const;
    void add_cell(std::string& x, int row, int col, const Cell& c, std::uint32_t format) const;
    void add_merged_cells(std::string& x) const;
    Row& stream_row(int r);
    // A streamed sheet: deflates the row being written and ends the rows.
    void end_rows();

    BookWriter& book_;
    std::string name_;
    SheetLayout layout_;
    std::vector<Row> rows_;
    std::vector<double> widths_;
    struct Range {
        int row1, col1, row2, col2;
    };
    std::vector<Range> merged_;
    std::optional<std::pair<int, int>> print_area_;
    std::optional<std::pair<int, int>> frozen_;
    std::optional<Range> filter_;
    int min_row_ = -1, max_row_ = -1, min_col_ = -1, max_col_ = -1;
    std::shared_ptr<Stream> stream_;
};

class BookWriter {
public:
    // Sheets keep their order; the first is the one shown when the workbook opens. A name
    // that cannot name a sheet, or names one already there (letter case aside), throws.
    SheetWriter& add_sheet(std::string name, SheetLayout layout = {});
    // The archive, its write time `now` (UTC) in the document properties. Ends the rows of
    // streamed sheets: nothing may be written after.
    std::string archive(std::time_t now);

private:
    friend class SheetWriter;
    std::uint32_t style_number(const Style& s);
    std::uint32_t string_number(std::string_view text);

    // For archive(): the styles and print areas the sheets use, and the parts listing the sheets.
    std::vector<std::uint32_t> styles_in_use() const;
    std::vector<std::size_t> printed_sheets() const;
    std::string workbook_part(const std::vector<std::size_t>& printed) const;
    void add_defined_names(std::string& x, const std::vector<std::size_t>& printed) const;
    std::string app_part(const std::vector<std::size_t>& printed) const;

    std::deque<SheetWriter> sheets_;  // stable addresses
    std::map<Style, std::uint32_t> style_numbers_;
    std::vector<Style> styles_;
    std::unordered_map<std::string, std::uint32_t> string_numbers_;
    std::vector<const std::string*> strings_;  // keys of string_numbers_, by number
    std::uint64_t string_writes_ = 0;
};

// Creates missing parent folders, lets `archive` make the archive's bytes (a
// BookWriter's archive()), and replaces `target` with them atomically; on failure the
// target keeps its old content and the Korean message names it.
void save(const std::filesystem::path& target, const std::function<std::string()>& archive);

}  // namespace kelvo::ooxml::xlsx_writer

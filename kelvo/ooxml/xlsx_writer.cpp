/*
 * Collects cells sheet by sheet and turns them into the bytes of an xlsx archive, which save puts
 * in place of the target file. Cell writes go through cell and row, which check limits, make room
 * and widen the sheet's extent, while the book hands out the style and shared string numbers the
 * cells store. An ordinary sheet keeps its rows until archive writes them; a streamed one turns
 * each row into XML as soon as a later row begins. archive therefore ends the streamed rows first,
 * settles the style formats next, and only then builds the parts.
 */
#include "kelvo/ooxml/xlsx_writer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <unicode/unistr.h>

#include "kelvo/atomic_file.h"
#include "kelvo/ooxml/deflated_text.h"
#include "kelvo/ooxml/xlsx_theme.h"
#include "kelvo/ooxml/xlsx_writer_parts.h"
#include "kelvo/ooxml/xml_escape.h"
#include "kelvo/paths.h"

namespace kelvo::ooxml::xlsx_writer {

using namespace parts;

namespace {

// Must equal the defaultRowHeight that head writes, because add_row leaves this height out.
constexpr double DEFAULT_ROW_HEIGHT = 15;

// Column width in the file's unit: whole pixels of the default font's digit, 256ths of it.
double stored_width(double width) {
    // Width 10 becomes 70 pixels, 75 with padding; 75 / 7 * 256 is cut to 2742, giving 10.7109375.
    // Below 1 the padding is scaled with the width: 0.5 gives 6 pixels and 0.85546875. Both
    // formulas give 12 pixels at width 1. The 16-bit cast takes widths up to 255.
    constexpr double digit = 7, padding = 5;
    if (width <= 0) return width;
    if (width < 1) return static_cast<std::uint16_t>(static_cast<std::uint16_t>(width * (digit + padding) + 0.5) / digit * 256.0) / 256.0;
    return static_cast<std::uint16_t>((static_cast<std::uint16_t>(width * digit + 0.5) + padding) / digit * 256.0) / 256.0;
}

// A worksheet's column widths, from its first column on.
void add_columns(std::string& x, const std::vector<double>& widths) {
    // The schema wants at least one col inside cols, so without widths the element is left out.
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

}  // namespace

// ---- cells and names --------------------------------------------------------

std::string_view fit_cell(std::string_view text, LongText policy) {
    // Counts code points of UTF-8 text by skipping continuation bytes (10xxxxxx). The result is a
    // view into the caller's text, not a copy.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++chars <= MAX_CELL_CHARS) continue;
        if (policy == LongText::REFUSE)
            throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (셀 하나에 32,767자를 넘는 글이 있습니다)");
        // `i` is the first byte of character 32,768, so the cut keeps exactly 32,767 whole
        // characters.
        return text.substr(0, i);
    }
    return text;
}

namespace {

// The name as Excel compares sheet names: letter case folded.
icu::UnicodeString folded(std::string_view name) {
    // ICU's default folding does not depend on the locale, so the same names clash on every
    // machine.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))).foldCase();
}

}  // namespace

// `bad` throws, so the first broken rule is the one reported, and the empty check has to precede
// front() and back().
void check_sheet_name(std::string_view name) {
    const auto bad = [&](const char* why) {
        throw std::runtime_error("엑셀 시트 이름으로 쓸 수 없습니다: \"" + std::string(name) + "\" (" + why + ")");
    };
    // Counts UTF-16 units, so a character outside the basic plane, such as an emoji, takes two of
    // the 31.
    const int32_t length = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))).length();
    if (length == 0) bad("비어 있음");
    if (length > 31) bad("31자를 넘음");
    // Searching bytes is enough: in UTF-8 these ASCII characters never occur inside a longer
    // sequence.
    if (name.find_first_of("\\/?*[]:") != std::string_view::npos) bad("\\ / ? * [ ] : 는 쓸 수 없음");
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) bad("제어 문자는 쓸 수 없음");
    if (name.front() == '\'' || name.back() == '\'') bad("작은따옴표로 시작하거나 끝날 수 없음");
}

// ---- sheet -----------------------------------------------------------------

// A streamed sheet's rows: those finished, deflated, and the one being written.
struct SheetWriter::Stream {
    zip_package::DeflatedText rows;
    // Below every real row, so that row 0 too counts as a later row and starts afresh.
    int row = -1;
    Row current;
    // Cell::string of a streamed cell is an index into this list and loses its meaning when the
    // row ends.
    std::vector<std::string> texts;  // of the current row's cells
};

SheetWriter::SheetWriter(BookWriter& book, std::string name, SheetLayout layout)
    : book_(book), name_(std::move(name)), layout_(layout) {
    // From here on the other methods test stream_, not the layout flag. The shared_ptr takes its
    // deleter here, where Stream is complete, so the header can leave it undefined.
    if (layout_.stream_rows) stream_ = std::make_shared<Stream>();
}

// Every write passes here. Rows skipped over stay unused and are not written out. The reference
// holds only until the next call, which may grow rows_ or replace the streamed row.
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

// The same row may be asked for again and again; a later one first sends the current row to the
// deflater, and an earlier one throws.
SheetWriter::Row& SheetWriter::stream_row(int r) {
    Stream& st = *stream_;
    if (r < st.row) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (행을 차례로 쓰지 않았습니다)");
    if (r > st.row) {
        // False for the placeholder before the first row, which must not be written.
        if (st.current.used) {
            std::string x;
            // Has to run before the texts are cleared, as the cells refer to them. Later rows of
            // the block are not known yet, so the row names its own columns as span, and the empty
            // format list selects style number + 1.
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
    // Higher than any row number row() accepts, so the pending row is written out and every later
    // write to the sheet throws as out of order.
    stream_row(std::numeric_limits<int>::max());
    stream_->rows.finish();
}

// The column is checked before the row is touched, so a bad column leaves no row behind. Columns
// skipped over become cells of kind NONE. The reference lasts only until the next cell is asked
// for.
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
    // Text that is empty, or begins with a NUL, gives a styled blank cell and stores no string.
    if (value.empty()) return blank(r, col, s);
    // Comes before cell(), so a refused text leaves the sheet as it was.
    value = fit_cell(value, layout_.long_text);
    // Must come before the text is stored: on a streamed sheet this call may begin a new row,
    // which clears the texts and restarts their numbering at 0.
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

// BLANK differs from NONE in that the cell is written out, with its style and no value, so its
// fill and borders show.
void SheetWriter::blank(int r, int col, const Style& s) {
    Cell& c = cell(r, col);
    c = {Kind::BLANK, book_.style_number(s), 0, 0};
}

void SheetWriter::merge(int row1, int col1, int row2, int col2, std::string_view value, const Style& s) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    if (row1 == row2 && col1 == col2) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (셀 하나는 병합할 수 없습니다)");
    // Within one row a streamed sheet can merge. Over several, the call for the far corner below
    // would begin row2, and row1 could no longer be written.
    if (stream_ && row1 != row2) throw std::runtime_error("엑셀 파일을 만들 수 없습니다 (여러 행을 병합할 수 없는 시트입니다)");
    cell(row2, col2);  // the range's bounds are checked before anything is written
    merged_.push_back({row1, col1, row2, col2});
    text(row1, col1, value, s);
    // The first cell is passed over because a blank would replace its text. The others need the
    // style since the borders of a merged range are drawn from its single cells.
    for (int r = row1; r <= row2; ++r)
        for (int col = col1; col <= col2; ++col)
            if (r != row1 || col != col1) blank(r, col, s);
}

void SheetWriter::height(int r, double points) {
    // Marks the row as used, so a row with a height but no cells is still written.
    row(r).height = points;
    // A row's height counts towards the sheet's extent from its first column.
    const int col = min_col_ < 0 ? 0 : min_col_;
    // Changes something only while the sheet has no column yet: height(0, 20) followed by a first
    // cell in column C gives an extent that starts at A. It also guarantees head a column whenever
    // there is a row.
    if (min_col_ < 0 || col < min_col_) min_col_ = col;
    max_col_ = std::max(max_col_, col);
}

void SheetWriter::widths(const std::vector<double>& widths) { widths_ = widths; }

void SheetWriter::print_area(int last_row, int last_col) { print_area_.emplace(last_row, last_col); }

void SheetWriter::freeze(int rows, int cols) {
    // Zero for both, or a negative count, removes the freeze, so add_frozen_pane can rely on at
    // least one count above zero.
    if (rows < 0 || cols < 0 || (rows == 0 && cols == 0)) frozen_.reset();
    else frozen_.emplace(rows, cols);
}

void SheetWriter::autofilter(int row1, int col1, int row2, int col2) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    // After the swaps the lower corner needs only the test against zero and the upper one only the
    // test against the limits. A sheet has one filter; a later call replaces it.
    if (row1 < 0 || col1 < 0 || row2 >= 1'048'576 || col2 >= 16'384)
        throw std::runtime_error("엑셀 시트의 필터 범위를 벗어났습니다");
    filter_ = Range{row1, col1, row2, col2};
}

namespace {

// The sheet view's pane for rows and columns kept in view, and the selection in it.
void add_frozen_pane(std::string& x, int rows, int cols) {
    // The active pane is the one that scrolls: with only rows frozen it lies below them, with only
    // columns to their right.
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
    // The counts double as the zero-based position of the first scrolling cell: one row and two
    // columns frozen give C2.
    add_cell_name(x, rows, cols);
    x += "\" activePane=\"";
    x += pane;
    x += "\" state=\"frozen\"/><selection pane=\"";
    x += pane;
    x += "\"/>";
}

}  // namespace

// Call it only when all cells are written, since the dimension near the top needs the final
// extent. Streamed rows are kept apart from the head for this reason. The elements follow the
// order the schema fixes.
std::string SheetWriter::head(bool selected) const {
    std::string x(DECLARATION);
    x += "<worksheet xmlns=\"";
    x += MAIN_NS;
    x += "\" xmlns:r=\"";
    x += REL_NS;
    x += "\">";
    // Without this flag a spreadsheet program ignores the fitToWidth and fitToHeight that tail
    // writes.
    if (layout_.print_fit != PrintFit::DEFAULT) x += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    x += "<dimension ref=\"";
    // Nothing was written, so A1 stands for the empty extent.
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

// Filter, merged cells, margins and page setup must stay in this order, which the schema
// prescribes.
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
        // A row without cells has no columns to start a span from, so the block's span waits for
        // the first row that has some. If rows 3 and 9 hold columns C to E and A to B, both name
        // 1:5.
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
    // The sheet's default already covers a height of exactly 15, so only other heights are marked
    // as custom.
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
    // Gaps between the first and last column are passed over, which is why each cell carries its
    // own name.
    for (int col = row.first; col <= row.last; ++col) {
        const Cell& c = row.cells[static_cast<std::size_t>(col)];
        if (c.kind != Kind::NONE)
            add_cell(x, static_cast<int>(r), col, c, format_of.empty() ? c.style + 1 : format_of[c.style]);
    }
    x += "</row>";
}

// The s attribute is left open, and each branch closes its quote before adding its own. Cells of
// kind NONE must be filtered out by the caller, as they would end up in the number branch.
void SheetWriter::add_cell(std::string& x, int r, int col, const Cell& c, std::uint32_t format) const {
    x += "<c r=\"";
    add_cell_name(x, r, col);
    x += "\" s=\"";
    add_int(x, format);
    if (c.kind == Kind::BLANK) {
        x += "\"/>";
    } else if (c.kind == Kind::STRING && stream_) {
        const std::string text = shared_text(stream_->texts[c.string]);
        // XML readers may drop white space at the ends of a text unless it is marked to be
        // preserved.
        x += is_space(text.front()) || is_space(text.back()) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                               : "\" t=\"inlineStr\"><is><t>";
        xml_escape::append_text(x, text);
        x += "</t></is></c>";
    } else if (c.kind == Kind::STRING) {
        x += "\" t=\"s\"><v>";
        // The index into the shared strings part, as string_number gave it.
        add_int(x, c.string);
        x += "</v></c>";
    } else {
        x += "\"><v>";
        add_number(x, c.number);
        x += "</v></c>";
    }
}

void SheetWriter::add_merged_cells(std::string& x) const {
    // The schema does not allow an empty mergeCells element.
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
    // The returned reference stays valid as sheets are added, because a deque does not move its
    // elements when it grows at the end. Each sheet refers back to this book, so the book must
    // stay at its address while its sheets are written.
    check_sheet_name(name);
    for (const SheetWriter& sheet : sheets_)
        if (folded(sheet.name_) == folded(name))
            throw std::runtime_error("엑셀 시트 이름으로 쓸 수 없습니다: \"" + name + "\" (같은 이름의 시트가 있음)");
    sheets_.push_back(SheetWriter(*this, std::move(name), layout));
    return sheets_.back();
}

// Equal styles share a number, counted from 0 in the order first asked for. Cells store this
// number; style_table later maps it to a cell format.
std::uint32_t BookWriter::style_number(const Style& s) {
    const auto [it, added] = style_numbers_.try_emplace(s, static_cast<std::uint32_t>(styles_.size()));
    if (added) styles_.push_back(s);
    return it->second;
}

// Writing A, B, A returns 0, 1, 0 and leaves two strings but three writes; the shared strings part
// is given both.
std::uint32_t BookWriter::string_number(std::string_view text) {
    ++string_writes_;
    const auto [it, added] = string_numbers_.try_emplace(std::string(text), static_cast<std::uint32_t>(strings_.size()));
    // Points at the map's own key, sparing a second copy. An unordered_map keeps its keys in place
    // when it rehashes, so the pointers last as long as the entries.
    if (added) strings_.push_back(&it->first);
    return it->second;
}

std::string BookWriter::archive(std::time_t now) {
    // Comes first, as the deflated rows must be finished before a part can refer to them.
    for (SheetWriter& sheet : sheets_) sheet.end_rows();
    const StyleTable t = style_table(styles_in_use(), styles_);
    const std::vector<std::size_t> printed = printed_sheets();
    // A book without shared strings leaves the part out, and the content types and relationships
    // are told so that they agree with the archive.
    const bool shared_strings = string_writes_ != 0;
    Parts parts;
    parts.push_back({"[Content_Types].xml", content_types_part(sheets_.size(), shared_strings)});
    parts.push_back({"_rels/.rels", package_rels_part()});
    parts.push_back({"xl/_rels/workbook.xml.rels", workbook_rels_part(sheets_.size(), shared_strings)});
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const SheetWriter& sheet = sheets_[i];
        Part part{"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheet.head(i == 0)};
        if (sheet.stream_) {
            // The part only points to the deflated rows; the sheet owns them and outlives the
            // zipping. Head and tail go in as plain text around them.
            part.rows = &sheet.stream_->rows;
            part.tail = sheet.tail();
        } else {
            // Appends to the head already in part.data, with the formats settled above.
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
    // A static initialiser runs once per process, even with several threads. The volatile pointer
    // keeps the compiler from removing the unused allocation, and a failed malloc does no harm,
    // since free accepts null.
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
    // A bare file name has no parent folder to create. Folders that already exist are not an
    // error.
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) save_failed(target, reason_text(ec));
    }
    settle_heap();
    // The whole archive is made before the target is touched, so an exception thrown while
    // building it leaves the old file alone.
    const std::string bytes = archive();
    try {
        // Only file system errors are reworded to name the target; other exceptions pass through
        // unchanged.
        write_file_atomically(target, bytes);
    } catch (const std::filesystem::filesystem_error& e) {
        save_failed(target, reason_text(e.code()));
    }
}

}  // namespace kelvo::ooxml::xlsx_writer

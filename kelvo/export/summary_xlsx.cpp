#include "kelvo/export/summary_xlsx.h"

#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/atomic_file.h"
#include "kelvo/export/summary_file.h"
#include "kelvo/ooxml/xlsx_writer.h"
#include "kelvo/paths.h"
#include "kelvo/types.h"

namespace kelvo::exports::summary_xlsx {

namespace br = cases::batch_report;
namespace fs = std::filesystem;
using ooxml::xlsx_writer::BookWriter;
using ooxml::xlsx_writer::LongText;
using ooxml::xlsx_writer::PrintFit;
using ooxml::xlsx_writer::SheetWriter;
using ooxml::xlsx_writer::Style;

namespace {

constexpr const char* SHEET_NAME = "요약";
// The rows a worksheet holds below its header.
constexpr int MAX_ROWS = 1'048'575;

// A text as a cell takes it: control characters, which XML cannot carry, as spaces. A text
// longer than a cell holds is cut there (the sheet's LongText::CUT).
std::string cell_text(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') c = ' ';
    return out;
}

// The folder is checked before any case is computed, with the message saving would give.
void check_writable(const fs::path& target) {
    try {
        summary_file::check_writable(target);
    } catch (const fs::filesystem_error& e) {
        throw std::runtime_error("엑셀 파일을 저장할 수 없습니다: " + path_text(target) + " (" + reason_text(e.code()) + ")");
    }
}

}  // namespace

void write(const fs::path& target, const std::function<void(const AddRow&)>& produce) {
    check_writable(target);
    BookWriter book;
    SheetWriter& sheet = book.add_sheet(SHEET_NAME, {.stream_rows = true,
                                                     .grid_lines = true,
                                                     .print_fit = PrintFit::PAGE_WIDE,
                                                     .long_text = LongText::CUT});
    const Style plain{}, header{.bold = true}, money{.money = true}, file{.wrap = true};
    sheet.widths({40, 12, 14, 25, 14, 12, 50, 50});
    sheet.freeze(1, 0);
    for (std::size_t col = 0; col < br::COLUMNS; ++col) sheet.text(0, static_cast<int>(col), br::HEADERS[col], header);
    int row = 0;
    Rational total = 0;  // exact whatever the rows hold
    produce([&](const br::Row& r) {
        if (row == MAX_ROWS)
            throw std::runtime_error("엑셀 시트 한 장에 담을 수 있는 행 수를 넘습니다 — .csv 요약 파일로 저장하세요");
        ++row;
        const std::vector<std::string> cells = br::text_cells(r);
        for (std::size_t col = 0; col < cells.size(); ++col) {
            const int c = static_cast<int>(col);
            if (col == br::TOTAL_COLUMN && r.total)
                sheet.number(row, c, static_cast<double>(*r.total), money);
            else if (col == br::COUNT_COLUMN && r.error.empty())
                sheet.number(row, c, static_cast<double>(r.problem_count), plain);
            else if (!cells[col].empty())
                sheet.text(row, c, cell_text(cells[col]), col == 0 ? file : plain);
        }
        if (r.total) total += rat(*r.total);
    });
    sheet.autofilter(0, 0, row, static_cast<int>(br::COLUMNS) - 1);
    // The total of the rows that computed, below the filtered rows so that a filter keeps it.
    sheet.text(row + 1, 0, "합계", header);
    sheet.number(row + 1, static_cast<int>(br::TOTAL_COLUMN), to_double(total), {.bold = true, .money = true});
    ooxml::xlsx_writer::save(target, [&] { return book.archive(std::time(nullptr)); });
}

}  // namespace kelvo::exports::summary_xlsx

#include "kelvo/export/summary_xlsx.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/export/workbook_file.h"
#include "kelvo/export/workbook_sheet.h"

namespace kelvo::exports::summary_xlsx {

namespace br = cases::batch_report;
using workbook::detail::Formats;
using workbook::detail::Sheet;
using workbook::detail::Style;

namespace {

constexpr const char* SHEET_NAME = "요약";
// The rows a worksheet holds below its header.
constexpr int MAX_ROWS = 1'048'575;
// A cell holds at most 32,767 characters; a longer text (a name pasted many times over)
// is cut at a character boundary.
constexpr std::size_t MAX_CELL_BYTES = 32'767;

// A text as a cell takes it: control characters, which XML cannot carry, as spaces.
std::string cell_text(std::string_view s) {
    if (s.size() > MAX_CELL_BYTES) {
        std::size_t end = MAX_CELL_BYTES;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
        s = s.substr(0, end);
    }
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') c = ' ';
    return out;
}

}  // namespace

void write(const std::filesystem::path& target, const std::function<void(const AddRow&)>& produce) {
    workbook::detail::save(
        target,
        [&](lxw_workbook* wb) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, SHEET_NAME);
            if (!ws) throw std::runtime_error("엑셀 시트를 만들 메모리가 부족합니다");
            Formats formats(wb);
            Sheet sheet(ws, formats);
            const Style plain{}, header{.bold = true}, money{.money = true};
            sheet.widths({40, 12, 14, 25, 14, 12, 50, 50});
            worksheet_freeze_panes(ws, 1, 0);
            for (std::size_t col = 0; col < br::COLUMNS; ++col)
                sheet.text(0, static_cast<int>(col), br::HEADERS[col], header);
            int row = 0;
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
                        sheet.text(row, c, cell_text(cells[col]), plain);
                }
            });
            workbook::detail::check(worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(row), br::COLUMNS - 1));
        },
        true);
}

}  // namespace kelvo::exports::summary_xlsx

/*
 * Builds the batch summary as CSV text in memory and saves it in one step. The folder is probed
 * first, then the caller's produce adds rows through csv_line, and the file is replaced only after
 * produce has returned.
 */
#include "kelvo/export/summary_csv.h"

#include <string_view>

#include "kelvo/atomic_file.h"
#include "kelvo/export/summary_file.h"
#include "kelvo/text.h"

namespace kelvo::exports::summary_csv {

namespace fs = std::filesystem;

std::string csv_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        std::string cell = cells[i];
        // The apostrophe goes in before the test for quoting, so it ends up inside the quotes: the
        // cell =A1,B1 is written as "'=A1,B1".
        if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos &&
            !text::is_whole_number(cell))
            cell.insert(0, 1, '\'');
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            line += cell;
            continue;
        }
        line += '"';
        for (char c : cell) line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line + "\r\n";
}

void write(const fs::path& target, const std::function<void(const AddRow&)>& produce) {
    summary_file::check_writable(target);
    std::string bytes(UTF8_BOM);
    bytes += csv_line(std::vector<std::string>(std::begin(cases::batch_report::HEADERS), std::end(cases::batch_report::HEADERS)));
    produce([&](const cases::batch_report::Row& row) { bytes += csv_line(cases::batch_report::text_cells(row)); });
    write_file_atomically(target, bytes);
}

}  // namespace kelvo::exports::summary_csv

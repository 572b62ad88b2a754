/*
 * Builds a batch summary as CSV text in memory and saves it in one step. write probes the target's
 * folder first, then adds the UTF-8 mark and header line, and hands produce a callback that
 * appends one line per row. The file is written only after produce returns, so an exception from
 * it leaves an existing target as it was.
 */
#include "kelvo/case/summary_csv.h"

#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include "kelvo/atomic_file.h"
#include "kelvo/text.h"

namespace kelvo::cases::summary_csv {

namespace fs = std::filesystem;

namespace {

// Fails before hours of computing when the folder cannot take the file: a file is created
// beside the target under a name of its own and removed again.
void check_writable(const fs::path& target) {
    const fs::path folder = target.parent_path();
    if (!folder.empty()) create_folders(folder);
    fs::path name = ".";
    name += target.filename();
    name += ".check.tmp";
    const fs::path probe = folder / name;
    // A failed open need not set errno; clearing it keeps an older error out of the message.
    errno = 0;
    std::ofstream out(probe, std::ios::binary);
    if (!out) throw FileError("저장하지 못했습니다", target, std::error_code(errno ? errno : EACCES, std::generic_category()));
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
}

}  // namespace

std::string csv_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        std::string cell = cells[i];
        // A spreadsheet would run such a cell as a formula, so "=A1" becomes "'=A1"; this comes
        // before quoting so the apostrophe lands inside the quotes.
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
    check_writable(target);
    std::string bytes(UTF8_BOM);
    bytes += csv_line(std::vector<std::string>(std::begin(batch_report::HEADERS), std::end(batch_report::HEADERS)));
    produce([&](const batch_report::Row& row) { bytes += csv_line(batch_report::text_cells(row)); });
    write_file_atomically(target, bytes);
}

}  // namespace kelvo::cases::summary_csv

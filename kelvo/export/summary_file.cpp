/*
 * Finds out whether a folder can take a file by creating and removing a probe beside the target:
 * for summary.csv the probe is .summary.csv.check.tmp.
 */
#include "kelvo/export/summary_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "kelvo/atomic_file.h"

namespace kelvo::exports::summary_file {

namespace fs = std::filesystem;

void check_writable(const fs::path& target) {
    const fs::path folder = target.parent_path();
    if (!folder.empty()) create_folders(folder);
    fs::path name = ".";
    name += target.filename();
    name += ".check.tmp";
    const fs::path probe = folder / name;
    // Cleared first, so that an old error is not reported; EACCES stands in when the failed open
    // sets none.
    errno = 0;
    std::ofstream out(probe, std::ios::binary);
    if (!out) throw FileError("저장하지 못했습니다", target, std::error_code(errno ? errno : EACCES, std::generic_category()));
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
}

}  // namespace kelvo::exports::summary_file

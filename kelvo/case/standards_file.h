// The wage standard's data files: JSON with comments, one file per revision of the standard
// (amounts with the dates from which they apply, job sets, fixed allowances, public holidays,
// lunar-holiday dates). Read once at start, validated whole, then installed into the rules.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kelvo/rules/standard.h"

namespace kelvo::cases::standards_file {

namespace fs = std::filesystem;

// What one file contributed, for listing.
struct FileSummary {
    fs::path path;
    bool user = false;                   // from the user's folder
    std::string title;                   // its "title", or empty
    std::vector<std::string> from_dates;  // ISO dates its amounts apply from; "처음부터" for the first revision
    std::set<int> holiday_years;
    bool operator==(const FileSummary&) const = default;
};

struct Loaded {
    rules::standard::Standard standard;
    std::vector<FileSummary> files;
};

// The shipped files' folder: <data folder>/standards.
fs::path shipped_dir();
// The user's folder: %APPDATA%\kelvo\standards on Windows; $XDG_DATA_HOME/kelvo/standards, else
// ~/.local/share/kelvo/standards elsewhere. Empty when neither variable gives a folder.
fs::path user_dir();
// The *.json files of a folder, by name; none when the folder does not exist.
std::vector<fs::path> json_files(const fs::path& folder);

// Reads, validates and merges the files in this order; the files from index `first_user` on
// are marked as the user's. Throws kelvo::ValidationError (Korean, naming the file and the
// entry or line) at the first fault; nothing is returned half-read.
Loaded read(const std::vector<fs::path>& files, std::size_t first_user);

// The shipped files, then the user's. Throws ValidationError when a folder cannot be listed.
std::vector<fs::path> files_in_use(std::size_t& first_user);

// Reads the files in use and installs the standard, once per process. Returns the message of
// the fault (empty when the standard is installed); later calls return the same outcome.
const std::string& load_at_start();
// The files installed by load_at_start (empty until it succeeded).
const std::vector<FileSummary>& in_use();

// Reads the *.json files of one folder and installs them, for tests, benchmarks and fuzzing
// (no user folder). Throws ValidationError.
void install_folder(const fs::path& folder);

// One line per file ("<path> (기본 제공|사용자 폴더): 금액 … 적용; 공휴일 …년"), then the years
// covered by the holiday table.
std::string describe(const std::vector<FileSummary>& files);

}  // namespace kelvo::cases::standards_file

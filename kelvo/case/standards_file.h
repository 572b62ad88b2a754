// The wage standard's data files: JSON with comments, one file per revision of the standard
// (amounts and rates with the dates from which they apply, job sets, fixed allowances, public
// holidays, lunar-holiday dates). Each file is validated whole and merged over the ones
// before it; where the files are is standards_folders, the process's standard standard_in_use.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kelvo/rules/standard.h"

namespace kelvo::cases::standards_file {

namespace fs = std::filesystem;

// One file's bytes, under the path that messages name.
struct FileText {
    fs::path path;
    std::string bytes;
    bool user = false;  // from the user's folder
};

// What one file contributed, for listing.
struct FileSummary {
    fs::path path;
    bool user = false;                   // from the user's folder
    std::string title;                   // its "title", or empty
    std::string education_office;        // the office it names, or empty
    std::vector<std::string> from_dates;  // ISO dates its amounts apply from; "처음부터" for the first revision
    std::set<int> holiday_years;
    std::vector<rules::standard::Dated::Step> insurance_rates;  // the employment-insurance rates it gives
    bool operator==(const FileSummary&) const = default;
};

struct Loaded {
    rules::standard::Standard standard;
    std::vector<FileSummary> files;
};

// Reads one file whole. Throws kelvo::ValidationError naming it when it cannot be read.
FileText load(const fs::path& file, bool user);

// Validates and merges the files in this order, each read when its turn comes; the files from
// index `first_user` on are marked as the user's. Throws kelvo::ValidationError (Korean,
// naming the file and the entry or line) at the first fault; nothing is returned half-read.
Loaded read(const std::vector<fs::path>& files, std::size_t first_user);
// The same for files already read.
Loaded merge(const std::vector<FileText>& files);

// One line per file ("<path> (기본 제공|사용자 폴더): 금액 … 적용; 공휴일 …년; 교육청 …"), then
// the office in use, the years covered by the holiday table and the employment-insurance rates.
std::string describe(const std::vector<FileSummary>& files);

}  // namespace kelvo::cases::standards_file

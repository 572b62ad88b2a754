// Many case files in one run: finding them, computing each on its own, and one summary row
// per file, handed on in a fixed order while the files are computed in parallel.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/types.h"

namespace kelvo::cases::batch_report {

// One file to compute, or a folder that could not be read (its `error` is set).
struct Entry {
    std::filesystem::path path;
    std::string error;
    bool operator==(const Entry&) const = default;
};

// The summary of one case file. A file that could not be loaded has only `file` and
// `error`; one whose computation failed keeps its names and period; a case with input
// problems has no total.
struct Row {
    std::string file;
    std::string name;
    std::string job;
    std::string period;  // "start ~ end" as typed, as the report's heading shows it
    std::optional<Won> total;
    std::size_t problem_count = 0;
    std::string first_problem;
    std::string error;

    bool clean() const { return error.empty() && problem_count == 0; }
    bool operator==(const Row&) const = default;
};

// The column titles of the summary, in the order of `text_cells`.
inline constexpr std::string_view HEADERS[] = {"파일",        "성명",         "직종", "계약기간", "지급액 합계",
                                               "확인 필요 수", "첫 확인 사항", "오류"};
inline constexpr std::size_t COLUMNS = std::size(HEADERS);
// Columns that hold numbers: the total (won) and the number of problems.
inline constexpr std::size_t TOTAL_COLUMN = 4;
inline constexpr std::size_t COUNT_COLUMN = 5;

// The row's cells as texts; numbers in plain digits, an absent value empty.
std::vector<std::string> text_cells(const Row& row);

// The case files the arguments name, in order: a file (or anything that is not a folder)
// as given; a folder walked through its subfolders for files ending in ".json" (any
// letter case), sorted by path. Linked folders inside a walked folder are not entered,
// so a link loop cannot hold the walk; a folder that cannot be read is an entry with
// its error.
std::vector<Entry> case_files(const std::vector<std::filesystem::path>& inputs);

// Loads and computes one file; never throws (a failure is the row's error, with the
// message `kelvo report` gives for that file).
Row compute(const Entry& entry);

// Computes every entry on `threads` workers and calls `emit` on the calling thread with
// each row in the entries' order. At most `window` rows wait to be emitted, so memory
// stays bounded however many files there are. An exception from `emit` stops the
// workers and is passed on.
void run(const std::vector<Entry>& entries, unsigned threads, const std::function<void(const Row&)>& emit,
         std::size_t window = 256);

// The workers `run` uses when none are asked for: one per processor.
unsigned default_threads();

// ---- the summary as text

// A tab-separated line ending in a line feed; tabs and line breaks inside a cell become spaces.
std::string tsv_line(const std::vector<std::string>& cells);

}  // namespace kelvo::cases::batch_report

// The report of every example case, compared whole with its expected text.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"

namespace {

namespace fs = std::filesystem;
using kelvo::cases::model::CaseData;

// The root comes from a macro that the build has to define; the example cases and their expected
// texts are both looked up below it.
const fs::path SOURCE_DIR = fs::path(KELVO_SOURCE_DIR);

// Binary mode keeps the bytes as stored, so a line-ending difference stays visible. A file that
// can't be opened reads as an empty string, which is why the test asserts that both paths exist
// first.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A text with n newlines gives n + 1 entries: "a\n" becomes "a" and "". A missing or extra final
// newline therefore shows up as a difference.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (true) {
        const auto nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return lines;
}

// The first differing lines, numbered from 1, with a few lines of context; empty when equal.
std::string line_diff(const std::string& expected, const std::string& actual) {
    const auto e = split_lines(expected);
    const auto a = split_lines(actual);
    std::size_t first = 0;
    while (first < e.size() && first < a.size() && e[first] == a[first]) ++first;
    // Both lists must be used up. If one text is the start of the other, `first` stops at the
    // shorter size and the diff goes on.
    if (first == e.size() && first == a.size()) return {};
    std::ostringstream out;
    out << "--- expected (" << e.size() << " lines)\n+++ actual (" << a.size() << " lines)\n";
    out << "@@ first difference at line " << first + 1 << " @@\n";
    const std::size_t from = first >= 2 ? first - 2 : 0;
    for (std::size_t i = from; i < first; ++i) out << "  " << i + 1 << ": " << e[i] << "\n";
    // The brackets make trailing spaces visible.
    for (std::size_t i = first; i < std::min(e.size(), first + 6); ++i) out << "- " << i + 1 << ": [" << e[i] << "]\n";
    for (std::size_t i = first; i < std::min(a.size(), first + 6); ++i) out << "+ " << i + 1 << ": [" << a[i] << "]\n";
    return out.str();
}

class ReportFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(ReportFiles, ExampleRendersAsExpected) {
    const fs::path case_path = SOURCE_DIR / "examples" / (GetParam() + ".json");
    const fs::path expected_path = SOURCE_DIR / "tests" / "fixtures" / "reports" / (GetParam() + ".txt");
    ASSERT_TRUE(fs::exists(case_path)) << case_path;
    ASSERT_TRUE(fs::exists(expected_path)) << expected_path;

    const CaseData c = CaseData::load(case_path);
    const auto result = kelvo::calc::run(c);
    // The streamed message is evaluated when the assertion fails, so `front()` is not called on
    // the empty list of a good result.
    ASSERT_TRUE(result.ok()) << result.problems.front();

    const std::string actual = kelvo::cases::report::render_result(c, result);
    const std::string expected = read_text(expected_path);
    const std::string diff = line_diff(expected, actual);
    EXPECT_TRUE(diff.empty()) << diff;
}

INSTANTIATE_TEST_SUITE_P(Report, ReportFiles,
                         ::testing::Values("daily-substitute-3weeks", "extension-switch",
                                           "part-time-cook-across-march", "school-year-vacations"),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "extension-switch" becomes "extension_switch".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

// The summary as a CSV file: quoting, the guard against formulas, the mark for UTF-8, and
// a write that leaves the old file when it fails.
#include "kelvo/export/summary_csv.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"

namespace {

namespace fs = std::filesystem;
namespace br = kelvo::cases::batch_report;
namespace csv = kelvo::exports::summary_csv;

// Checks the CSV writer at two levels: csv_line on single records, and write on whole files in a
// folder named after the process id. write takes a callback that is handed an add function and
// calls it once per row, so a test can throw midway and then look at what is on disk. read_text
// loads a file in binary mode, which keeps the UTF-8 mark and the CRLF line ends visible to the
// comparisons.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SummaryCsv, CellsAreQuotedAndFormulasDefused) {
    struct Case {
        std::string cell, written;
    };
    // A leading =, +, -, @, tab or carriage return gets an apostrophe in front, yet the plain
    // number -120 stays as it is, and so does a=b, where the sign is not first. Quoting is decided
    // separately: the tab cell gets only the apostrophe, while the carriage return cell gets both,
    // with the apostrophe inside the quotes.
    const Case cases[] = {
        {"홍길동", "홍길동"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"1748960", "1748960"},
        {"-120", "-120"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(csv::csv_line({c.cell}), c.written + "\r\n");
    }
    EXPECT_EQ(csv::csv_line({"a", "", "b"}), "a,,b\r\n");
}

class SummaryCsvFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelvo_summary_csv_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload does not throw, so a failed cleanup cannot fail a test.
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(SummaryCsvFile, MarkHeaderAndOneRecordPerRow) {
    // The folder "new" does not exist yet, so write has to make it.
    const fs::path target = dir_ / "new" / "요약.csv";
    csv::write(target, [](const csv::AddRow& add) {
        add(br::Row{.file = "a.json", .name = "김하늘", .job = "행정실무사", .period = "2026-03-02 ~ 2026-03-20", .total = 1748960});
        // A row with an error leaves its total and problem count blank, whereas the good row above
        // it prints a count of 0.
        add(br::Row{.file = "b.json", .error = "저장파일을 읽을 수 없습니다 (없음)"});
    });
    EXPECT_EQ(read_text(target),
              "\xEF\xBB\xBF파일,성명,직종,계약기간,지급액 합계,확인 필요 수,첫 확인 사항,오류\r\n"
              "a.json,김하늘,행정실무사,2026-03-02 ~ 2026-03-20,1748960,0,,\r\n"
              "b.json,,,,,,,저장파일을 읽을 수 없습니다 (없음)\r\n");
}

TEST_F(SummaryCsvFile, FailureKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path target = dir_ / "요약.csv";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // write starts.
    std::ofstream(target) << "old";
    bool produced = false;
    EXPECT_THROW(csv::write(target,
                            [&](const csv::AddRow& add) {
                                produced = true;
                                add(br::Row{.file = "a.json"});
                                throw std::runtime_error("stopped");
                            }),
                 std::runtime_error);
    EXPECT_TRUE(produced);
    EXPECT_EQ(read_text(target), "old");
    // One entry, the target itself, means no half-written file stayed beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // A folder that cannot be made is found before any row is computed.
    produced = false;
    try {
        // The target is a regular file, so using it as a parent folder must fail.
        csv::write(target / "under-a-file.csv", [&](const csv::AddRow&) { produced = true; });
        ADD_FAILURE() << "written";
    } catch (const kelvo::FileError& e) {
        EXPECT_EQ(std::string(e.what()), target.string() + ": 폴더를 만들 수 없습니다 (경로 중간이 폴더가 아님)");
    }
    EXPECT_FALSE(produced);
}

}  // namespace

// `kelvo batch-report`, run as a separate process: the summary on standard output and in
// files, exit statuses, and the progress line only on a terminal.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kelvo/cli/progress_line.h"
#include "tests/export/xlsx_test_support.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
using kelvo_test::Outcome;
using kelvo_test::shell_quoted;

// Built from the source folder given at compile time, so the examples are found whatever the
// working directory.
const fs::path EXAMPLES = fs::path(KELVO_SOURCE_DIR) / "examples";
const std::string HEADER = "파일\t성명\t직종\t계약기간\t지급액 합계\t확인 필요 수\t첫 확인 사항\t오류\n";

// Binary mode keeps the byte order mark and the CRLF line ends that the CSV test compares. A file
// that cannot be opened reads as an empty string.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class BatchCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kelvo_batch_cli_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "cases" / "more");
        // The names are chosen so that the order tells: by path cases/b.json precedes
        // cases/more/a.json, by file name alone a.json would come first.
        fs::copy_file(EXAMPLES / "daily-substitute-3weeks.json", dir_ / "cases" / "b.json");
        fs::copy_file(EXAMPLES / "extension-switch.json", dir_ / "cases" / "more" / "a.json");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Runs the tool in the test's folder (paths in the summary are relative); standard error
    // goes to `err_`, bounded so that a hang fails instead of stalling.
    Outcome kelvo(const std::string& args) {
        // Paths are quoted but `args` is not, so the shell splits it into separate arguments. When
        // the time runs out, `timeout` exits with 124, which no test expects.
        const Outcome o = kelvo_test::shell("cd " + shell_quoted(dir_.string()) + " && timeout 60 " + shell_quoted(KELVO_CLI) +
                                            " batch-report " + args + " 2>" + shell_quoted((dir_ / "stderr").string()));
        err_ = read_text(dir_ / "stderr");
        return o;
    }
    fs::path dir_;
    // Standard error of the latest run; each call of `kelvo` replaces it.
    std::string err_;
};

// Eight columns as in HEADER. A clean case has 0 to check and leaves the last two cells empty,
// hence the two tabs at the end.
const std::string DAILY_ROW = "cases/b.json\t김하늘\t행정실무사\t2026-03-02 ~ 2026-03-20\t1748960\t0\t\t\n";
const std::string EXTENSION_ROW = "cases/more/a.json\t최유진\t특수교육지도사\t2026-03-02 ~ 2026-05-31\t7038480\t0\t\t\n";

TEST_F(BatchCliTest, CleanCasesOnStandardOutputInPathOrder) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    // The default, one worker and three workers must all print the same bytes.
    for (const char* jobs : {"", "-j 1 ", "-j 3 "}) {
        SCOPED_TRACE(jobs);
        const Outcome o = kelvo(std::string(jobs) + "cases");
        EXPECT_EQ(o.status, 0) << err_;
        EXPECT_EQ(o.out, HEADER + DAILY_ROW + EXTENSION_ROW);
        EXPECT_EQ(err_, "");  // no progress line: standard error is not a terminal
    }
}

TEST_F(BatchCliTest, BrokenFilesAreRowsAndTheRunGoesOn) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    // The closing brace is missing. The text has 14 characters, and the message expects column 14:
    // Korean letters count as one each, where bytes would give 20.
    std::ofstream(dir_ / "cases" / "c.json") << R"({"name": "홍길동")";
    // Valid JSON with no fields loads with defaults, so its row shows input problems and no total
    // instead of a load error.
    std::ofstream(dir_ / "cases" / "d.json") << "{}";
    const Outcome o = kelvo("cases missing.json");
    // One bad file does not stop the others, but the status must still tell that something needs
    // attention.
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, HEADER + DAILY_ROW +
                         "cases/c.json\t\t\t\t\t\t\t저장파일의 JSON 형식이 올바르지 않습니다 (1행 14열)\n"
                         "cases/d.json\t\t행정실무사\t ~ \t\t3\t성명을 입력하세요\t\n" +
                         EXTENSION_ROW +
                         "missing.json\t\t\t\t\t\t\t저장파일을 읽을 수 없습니다 (없음)\n");
    // What is wrong with a file belongs in its row, so standard error stays empty.
    EXPECT_EQ(err_, "");
}

TEST_F(BatchCliTest, SummaryFilesAreWrittenAndTheirPathPrinted) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    // The folder out does not exist yet and must be made; the extension counts in capitals too.
    const Outcome csv = kelvo("cases --out out/요약.CSV");
    EXPECT_EQ(csv.status, 0) << err_;
    EXPECT_EQ(csv.out, "out/요약.CSV\n");
    // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding, and its lines end in CRLF.
    EXPECT_EQ(read_text(dir_ / "out" / "요약.CSV"),
              "\xEF\xBB\xBF파일,성명,직종,계약기간,지급액 합계,확인 필요 수,첫 확인 사항,오류\r\n"
              "cases/b.json,김하늘,행정실무사,2026-03-02 ~ 2026-03-20,1748960,0,,\r\n"
              "cases/more/a.json,최유진,특수교육지도사,2026-03-02 ~ 2026-05-31,7038480,0,,\r\n");

    // The option stands before the input here, after it in the CSV run.
    const Outcome xlsx = kelvo("--out 요약.xlsx cases");
    EXPECT_EQ(xlsx.status, 0) << err_;
    EXPECT_EQ(xlsx.out, "요약.xlsx\n");
    // Reading the workbook back needs openpyxl; without it just the status and the printed path
    // are checked.
    if (kelvo_test::have_openpyxl()) {
        const auto book = kelvo_test::dump_workbook(dir_ / "요약.xlsx");
        // Row 1 is the header, so row 3 is the second case. Its total must be a number, not text.
        EXPECT_EQ(book["sheets"][0]["cells"]["A3"]["value"], "cases/more/a.json");
        EXPECT_EQ(book["sheets"][0]["cells"]["E3"]["value"], 7038480);
    }
}

TEST_F(BatchCliTest, ExitStatusesOfUsageAndOfWhatCannotBeDone) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    fs::create_directories(dir_ / "empty");
    // A regular file where a folder is needed, for the two "file/..." cases.
    std::ofstream(dir_ / "file") << "";
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // Status 64 marks a wrong command line, 2 a correct one that cannot be carried out. In the
    // last case the summary's name merely begins with the input's name, which must not count as
    // the same file.
    const Case cases[] = {
        {"", 64, ""},
        {"--out a.xlsx", 64, ""},
        {"cases --out", 64, ""},
        {"cases --unknown", 64, ""},
        {"cases --out a.xlsx --out b.xlsx", 64, ""},
        {"cases --out summary.txt", 64, "summary.txt: 요약 파일은 .xlsx 또는 .csv 파일이어야 합니다\n"},
        {"cases -j 0", 64, "-j 0: 동시에 산정할 개수는 1부터 256까지의 정수여야 합니다\n"},
        {"cases -j x", 64, "-j x: 동시에 산정할 개수는 1부터 256까지의 정수여야 합니다\n"},
        {"empty", 2, "empty: 저장파일(.json)을 찾지 못했습니다\n"},
        {"cases --out file/s.csv", 2, "file: 폴더를 만들 수 없습니다 (경로 중간이 폴더가 아님)\n"},
        {"cases --out file/s.xlsx", 2, "엑셀 파일을 저장할 수 없습니다: file/s.xlsx (경로 중간이 폴더가 아님)\n"},
        {"cases/b.json --out cases/b.json.csv", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = kelvo(c.args);
        EXPECT_EQ(o.status, c.status);
        // Status 64 with no message given stands for the usage text, of which just the beginning
        // is compared. In the other cases standard error must match exactly, also when it is to be
        // empty.
        if (c.status == 64 && c.err.empty())
            EXPECT_EQ(err_.rfind("사용법: kelvo <명령>", 0), 0u) << err_;
        else
            EXPECT_EQ(err_, c.err);
    }
    // A file named on its own that is also the summary is never overwritten.
    std::ofstream(dir_ / "cases" / "x.csv") << "{}";
    // The input is named directly, so its .csv extension does not exclude it, and the summary
    // would land on it.
    EXPECT_EQ(kelvo("cases/x.csv --out cases/x.csv").status, 2);
    EXPECT_EQ(read_text(dir_ / "cases" / "x.csv"), "{}");
}

// On a terminal (a pseudo-terminal made by `script`) the count is shown and cleared at the end.
TEST_F(BatchCliTest, ProgressLineOnlyOnATerminal) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    if (kelvo_test::shell("command -v script >/dev/null").status != 0) GTEST_SKIP() << "no script(1)";
    // Standard output is thrown away inside the terminal, so what `script` captures is the
    // progress line from standard error.
    const std::string command = "cd " + shell_quoted(dir_.string()) + " && " + shell_quoted(KELVO_CLI) +
                                " batch-report cases --out s.csv >/dev/null";
    // The whole command is quoted once more as the single argument of -c; -e passes on its exit
    // status.
    const Outcome o = kelvo_test::shell("timeout 60 script -qec " + shell_quoted(command) + " /dev/null");
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("\r처리 중 1/2"), std::string::npos) << o.out;
    // Eleven blanks cover the text's width on screen: three Korean letters at two columns each,
    // two spaces and "1/2" make 6 + 2 + 3.
    EXPECT_NE(o.out.find("\r           \r"), std::string::npos) << o.out;
}

TEST(ProgressLine, ThrottledAndClearedAndSilentWhenNotShown) {
    const fs::path path = fs::temp_directory_path() / ("kelvo_progress_" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(path.string().c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        // With `false` nothing may be written, neither by the update nor when the block ends,
        // since the comparison below covers the whole file.
        kelvo::cli::ProgressLine hidden(f, 3, false);
        hidden.update(1);
    }
    kelvo::cli::ProgressLine line(f, 12, true);
    line.update(1);
    line.update(2);  // within a tenth of a second of the last: not shown
    line.finish();
    // A second finish must add nothing: the expected text holds a single clearing.
    line.finish();
    // C streams need a repositioning between writing and reading.
    std::rewind(f);
    std::string written(256, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), f));
    std::fclose(f);
    fs::remove(path);
    // The count "1/12" is one character longer than "1/2", so twelve blanks clear it. The update
    // to 2 leaves no trace.
    EXPECT_EQ(written, "\r처리 중 1/12" + std::string("\r") + std::string(12, ' ') + "\r");
}

}  // namespace

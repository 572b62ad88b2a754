// The command-line tool, run as a separate process.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = fs::path(KELVO_SOURCE_DIR);
const std::string CLI = KELVO_CLI;

// Complete cases without problems. Several tests loop over this list, so a case added here must
// pass check silently, be stored in normalised form and give a result whose total matches its
// report.
const char* const EXAMPLES[] = {"daily-substitute-3weeks", "extension-switch", "part-time-cook-across-march",
                                "school-year-vacations"};

// The status stays -1 when the process could not be started or did not exit normally, a value no
// real exit status can take.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps the text in single quotes, where the shell expands nothing. A quote inside closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An empty text becomes ''
// and still counts as an argument.
std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Binary mode keeps every byte, since the tests compare line feeds exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string example(const std::string& name) { return (SOURCE_DIR / "examples" / (name + ".json")).string(); }

// A file in a fresh folder of its own, removed with the fixture.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("kelvo_cli_test_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test. Symbolic links are removed without being followed, which matters for the test that
        // links the folder into itself.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The name is fixed, so a second call in one test replaces the first case. The temporary
    // stream closes at the end of its statement, which puts the text on disk before the tool is
    // started.
    std::string write_case(const std::string& text) {
        const fs::path p = dir_ / "case.json";
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Runs the tool through the shell with each argument quoted. A pipe from popen carries
    // standard output alone, so standard error goes to a file in the fixture's folder, overwritten
    // by each run.
    Outcome kelvo(const std::vector<std::string>& args) {
        // Bounded, so that a hang fails the test instead of stalling the run (status 124).
        std::string command = "timeout 20 " + shell_quoted(CLI);
        for (const auto& a : args) command += " " + shell_quoted(a);
        const fs::path err_path = dir_ / "stderr.txt";
        command += " 2>" + shell_quoted(err_path.string());
        Outcome o;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) o.out.append(buf, n);
        // Called after the output has been read to its end, so the tool is never cut off while
        // writing. The value is a wait status and must be decoded. The error file is read after
        // this, when the process has finished with it.
        const int raw = ::pclose(pipe);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.err = read_text(err_path);
        return o;
    }

    fs::path dir_;
};

// The line feed that ends a text adds no empty last line, so the size is the number of lines
// printed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The amount of the report's total line, without its commas.
long long report_total(const std::string& report) {
    const std::string label = "   지급액 합계   ";
    for (const auto& line : lines_of(report)) {
        // Accepts the label at the very start of a line, indentation included, so the same words
        // elsewhere in the report do not match.
        if (line.rfind(label, 0) != 0) continue;
        // Keeps digits and a minus sign: 1,748,960 becomes 1748960. Bytes of Korean letters in
        // UTF-8 lie outside the ASCII range and cannot be taken for digits.
        std::string digits;
        for (char ch : line.substr(label.size()))
            if ((ch >= '0' && ch <= '9') || ch == '-') digits += ch;
        return std::stoll(digits);
    }
    // No total line was found.
    return -1;
}

// ---------------------------------------------------------------------------

TEST_F(CliTest, VersionAndHelp) {
    const Outcome v = kelvo({"--version"});
    EXPECT_EQ(v.status, 0);
    // Holds the full version text, so it has to change together with the tool's version.
    EXPECT_EQ(v.out, "kelvo 2026.10.12.1\n");

    const Outcome h = kelvo({"--help"});
    EXPECT_EQ(h.status, 0);
    // Finding the text at position 0 makes this a prefix check; the rest of the help may change
    // freely.
    EXPECT_EQ(h.out.rfind("사용법: kelvo <명령> CASE.json [인수]\n", 0), 0u) << h.out;
    EXPECT_NE(h.out.find("  export-hr CASE.json 폴더 "), std::string::npos) << h.out;
}

TEST_F(CliTest, ReportOfACleanCaseEndsWithOneLineFeed) {
    const Outcome o = kelvo({"report", example("daily-substitute-3weeks")});
    EXPECT_EQ(o.status, 0) << o.err;
    // The fixture is the report's text without the line feed that the tool adds when printing.
    EXPECT_EQ(o.out, read_text(SOURCE_DIR / "tests" / "fixtures" / "reports" / "daily-substitute-3weeks.txt") + "\n");
    // Guards the index below, which would wrap around on output shorter than two bytes.
    ASSERT_GE(o.out.size(), 2u);
    EXPECT_EQ(o.out.back(), '\n');
    EXPECT_NE(o.out[o.out.size() - 2], '\n');
    EXPECT_EQ(report_total(o.out), 1748960);
}

TEST_F(CliTest, ReportAndCheckOfACaseWithProblems) {
    // An empty object is readable JSON, so the missing fields are reported as problems with status
    // 1, not as a broken file with status 2. Both commands list the same problems on standard
    // output; report adds a heading and bullets.
    const std::string path = write_case("{}");
    const Outcome report = kelvo({"report", path});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.out,
              "■ 확인 필요\n   · 성명을 입력하세요\n   · 계약시작일을 입력하세요\n   · 원근로자 성명을 입력하세요\n");

    const Outcome check = kelvo({"check", path});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "성명을 입력하세요\n계약시작일을 입력하세요\n원근로자 성명을 입력하세요\n");
}

TEST_F(CliTest, CheckOfCleanExamplesPrintsNothing) {
    for (const char* name : EXAMPLES) {
        const Outcome o = kelvo({"check", example(name)});
        EXPECT_EQ(o.status, 0) << name;
        EXPECT_EQ(o.out, "") << name;
    }
}

TEST_F(CliTest, SuggestPrintsEightAmountsInTheFixedOrder) {
    // 조리실무사, settlement month empty: the reference day is the start 2026-02-02 (2025 base pay, 설날 month).
    const Outcome on_start = kelvo({"suggest", example("part-time-cook-across-march")});
    EXPECT_EQ(on_start.status, 0) << on_start.err;
    EXPECT_EQ(on_start.out,
              "기본급\t2066000\n특수업무수당\t0\n위험수당\t70000\n정액급식비\t160000\n"
              "근속수당\t0\n정기상여금\t0\n명절휴가비\t1072250\n가족수당\t0\n");

    // The same case with the day given as an argument, which takes the place of the start date:
    // base pay rises from 2066000 to 2144500, and the holiday bonus drops from 1072250 to 0
    // because March is not the month of 설날.
    const Outcome on_day = kelvo({"suggest", example("part-time-cook-across-march"), "2026-03-01"});
    EXPECT_EQ(on_day.status, 0) << on_day.err;
    EXPECT_EQ(on_day.out,
              "기본급\t2144500\n특수업무수당\t0\n위험수당\t70000\n정액급식비\t160000\n"
              "근속수당\t0\n정기상여금\t0\n명절휴가비\t0\n가족수당\t0\n");
}

TEST_F(CliTest, SuggestWithoutAnyReferenceDayFails) {
    // The record has neither a start date nor a settlement month, and no day is passed, so nothing
    // is left to choose the amounts by.
    const Outcome o = kelvo({"suggest", write_case(R"({"name": "홍길동"})")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요"), std::string::npos) << o.err;
}

TEST_F(CliTest, NormalizeOfANormalisedFileGivesItBack) {
    for (const char* name : EXAMPLES) {
        const Outcome o = kelvo({"normalize", example(name)});
        EXPECT_EQ(o.status, 0) << name;
        // Compared byte for byte, so a hand edit to an example that normalize would write
        // differently fails here.
        EXPECT_EQ(o.out, read_text(example(name)) + "\n") << name;
    }
}

TEST_F(CliTest, WeeksListsTheDailyRateWeeks) {
    const Outcome daily = kelvo({"weeks", example("daily-substitute-3weeks")});
    EXPECT_EQ(daily.status, 0) << daily.err;
    EXPECT_EQ(daily.out,
              "발생·미발생 확정값에는 아래 번호를 입력하세요.\n"
              "\n"
              "1주차: 2026-03-02 ~ 2026-03-08  (주휴일 2026-03-08)\n"
              "2주차: 2026-03-09 ~ 2026-03-15  (주휴일 2026-03-15)\n"
              "3주차: 2026-03-16 ~ 2026-03-22  (주휴일 2026-03-22)\n");

    // A contract without daily-rate weeks is a normal answer, not an error: a sentence instead of
    // a list, and status 0.
    const Outcome monthly = kelvo({"weeks", example("school-year-vacations")});
    EXPECT_EQ(monthly.status, 0) << monthly.err;
    EXPECT_EQ(monthly.out, "이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다.\n");
}

TEST_F(CliTest, ResultIsJsonWithTheReportsTotal) {
    for (const char* name : EXAMPLES) {
        SCOPED_TRACE(name);
        const Outcome result = kelvo({"result", example(name)});
        EXPECT_EQ(result.status, 0) << result.err;
        // Parsing with exceptions off gives a discarded value for bad JSON, so the next line can
        // show the start of the output.
        const auto parsed = nlohmann::json::parse(result.out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << result.out.substr(0, 200);
        // Must stop the test here, because reading a missing key from a const JSON object is
        // undefined.
        ASSERT_TRUE(parsed.contains("total"));
        const Outcome report = kelvo({"report", example(name)});
        EXPECT_EQ(parsed["total"].get<long long>(), report_total(report.out));
    }
}

TEST_F(CliTest, UnreadableCaseFileExitsWithTwo) {
    const std::string missing = (dir_ / "no-such-case.json").string();
    // Cut off after the colon, so the file exists and opens but is not complete JSON. It must end
    // in the same status as a file that does not exist.
    const std::string broken = write_case("{\"name\": ");
    for (const auto& path : {missing, broken}) {
        for (const char* command : {"report", "check", "normalize"}) {
            SCOPED_TRACE(std::string(command) + " " + path);
            const Outcome o = kelvo({command, path});
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_FALSE(o.err.empty());
        }
    }
    EXPECT_EQ(kelvo({"report", missing}).err, missing + ": 저장파일을 읽을 수 없습니다 (없음)\n");
    EXPECT_EQ(kelvo({"check", dir_.string()}).err, dir_.string() + ": 저장파일을 읽을 수 없습니다 (폴더임)\n");
}

TEST_F(CliTest, AMalformedDateArgumentIsBlamedNotTheCaseFile) {
    const std::pair<const char*, const char*> refused[] = {
        {"2026-02-30", "기준일 인수: 달력에 없는 날짜입니다: '2026-02-30'\n"},
        {" 1899-12-31", "기준일 인수: 1900년부터 2100년 사이의 날짜로 입력하세요 ('1899-12-31')\n"},
        {"2101-01-01", "기준일 인수: 1900년부터 2100년 사이의 날짜로 입력하세요 ('2101-01-01')\n"},
    };
    for (const auto& [day, message] : refused) {
        const Outcome o = kelvo({"suggest", example("part-time-cook-across-march"), day});
        EXPECT_EQ(o.status, 2) << day;
        EXPECT_EQ(o.out, "") << day;
        EXPECT_EQ(o.err, message);
    }
    // Both ends of the accepted range are included.
    for (const char* day : {"1900-01-01", "2100-12-31"})
        EXPECT_EQ(kelvo({"suggest", example("part-time-cook-across-march"), day}).status, 0) << day;
}

// However the output is spelled, a document is never written over the case file.
TEST_F(CliTest, AnExportOntoItsOwnCaseFileIsRefused) {
    const std::string original = read_text(example("daily-substitute-3weeks"));
    const std::string path = write_case(original);
    // The links carry the right extensions, so a refusal cannot come from the extension check.
    // Through sub, which points back to the folder itself, sub/link.xlsx reaches the same case
    // file by a longer path.
    fs::create_symlink(dir_ / "case.json", dir_ / "link.xlsx");
    fs::create_symlink(dir_ / "case.json", dir_ / "link.hwpx");
    fs::create_symlink(dir_, dir_ / "sub");
    for (const char* command : {"export-xlsx", "export-worklog", "export-contract"})
        for (const char* spelling : {"link", "./link", "sub/link"}) {
            const std::string output = (dir_ / spelling).string() + (command == std::string("export-contract") ? ".hwpx" : ".xlsx");
            SCOPED_TRACE(std::string(command) + " " + output);
            const Outcome o = kelvo({command, path, output});
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, output + ": 저장파일 자신이므로 내보낼 수 없습니다 — 다른 파일 이름을 고르세요\n");
            // Checked after each attempt, since an error message alone would not prove that the
            // file was left as it was.
            EXPECT_EQ(read_text(path), original);
        }
    // Sharing the folder and the stem with the case file is no reason to refuse; being the same
    // file is.
    const Outcome beside = kelvo({"export-xlsx", path, (dir_ / "case.xlsx").string()});
    EXPECT_EQ(beside.status, 0) << beside.err;
}

// Bytes after a number that the JSON reader takes for the end of the text once made every
// command reading the file run forever.
TEST_F(CliTest, NulBytesInACaseFileAreRefusedPromptly) {
    const std::string path = (SOURCE_DIR / "tests" / "fixtures" / "cases" / "number-then-nul-bytes.json").string();
    for (const char* command : {"report", "check", "normalize"}) {
        SCOPED_TRACE(command);
        // A run that hangs is ended by the time limit with status 124 and so fails the comparison
        // with 2.
        const Outcome o = kelvo({command, path});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("저장파일의 JSON 형식이 올바르지 않습니다 (1행 30열)"), std::string::npos) << o.err;
    }
}

// Exports refuse, before reading anything, a target that is not a file of the kind written.
TEST_F(CliTest, AnExportTargetOfAnotherKindIsRefused) {
    const std::string case_file = example("daily-substitute-3weeks");
    // Covers the other document's extension, none at all, and the right one followed by another:
    // in 인건비.xlsx.bak the last extension decides.
    const std::pair<const char*, const char*> refused[] = {
        {"export-contract", "계약서.xlsx"}, {"export-contract", "계약서"},  {"export-xlsx", "인건비.hwpx"},
        {"export-xlsx", "인건비.xlsx.bak"}, {"export-worklog", "근무상황부.csv"},
    };
    for (const auto& [command, name] : refused) {
        const std::string target = (dir_ / name).string();
        SCOPED_TRACE(std::string(command) + " " + name);
        const Outcome o = kelvo({command, case_file, target});
        // A wrong extension counts as wrong usage, 64, while an output that is the case file
        // itself gives 2.
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(o.out, "");
        const char* wanted = std::string(command) == "export-contract" ? ".hwpx" : ".xlsx";
        EXPECT_EQ(o.err, target + ": 내보낼 파일의 확장자는 " + wanted + "여야 합니다\n");
        EXPECT_FALSE(fs::exists(target));
    }
    // Upper and lower case make no difference in the extension.
    const std::pair<const char*, const char*> accepted[] = {
        {"export-contract", "계약서.HWPX"}, {"export-xlsx", "인건비.Xlsx"}, {"export-worklog", "근무상황부.xlsx"}};
    for (const auto& [command, name] : accepted) {
        const Outcome o = kelvo({command, case_file, (dir_ / name).string()});
        EXPECT_EQ(o.status, 0) << command << " " << name << ": " << o.err;
    }
}

// What to look at before signing goes to standard error; the documents are written all the same.
TEST_F(CliTest, ContractExportsTellWhatToCheckAndWrite) {
    // The ordered JSON type keeps the keys in the file's order when the edited case is written
    // back.
    auto unfinished = nlohmann::ordered_json::parse(read_text(example("daily-substitute-3weeks")));
    unfinished["bank"] = "";
    unfinished["account"] = "";
    // From 08:30 to 17:31 is 541 minutes; less the 60 minute break that leaves 481, or 8.01667
    // hours against the agreed 8. One minute is enough to be told.
    unfinished["end_time"] = "17:31";
    const std::string path = write_case(unfinished.dump(2));
    const std::string told =
        "확인: 근무시간 08:30 ~ 17:31에서 휴게 60분을 빼면 8.01667시간으로, 1일 소정근로시간 8시간과 다릅니다\n"
        "확인: 근로계약서에 비어 있는 항목: 은행명, 계좌번호\n";

    const Outcome contract = kelvo({"export-contract", path, (dir_ / "계약서.hwpx").string()});
    EXPECT_EQ(contract.status, 0);
    EXPECT_EQ(contract.err, told);
    EXPECT_EQ(contract.out, (dir_ / "계약서.hwpx").string() + "\n");

    const Outcome pack = kelvo({"export-hr", path, (dir_ / "pack").string()});
    EXPECT_EQ(pack.status, 0);
    // The pack includes the contract, so it gives the same two notes, once each and in the same
    // order.
    EXPECT_EQ(pack.err, told);
    EXPECT_EQ(lines_of(pack.out).size(), 6u);

    // The other documents have no contract to sign; a clean case has nothing to tell.
    EXPECT_EQ(kelvo({"export-xlsx", path, (dir_ / "인건비.xlsx").string()}).err, "");
    EXPECT_EQ(kelvo({"export-contract", example("school-year-vacations"), (dir_ / "학년도.hwpx").string()}).err, "");
}

TEST_F(CliTest, WrongUsageExitsWithSixtyFour) {
    // No command, a command without its case file, and one argument too many for commands that
    // take one or two.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"report"},
        {"check"},
        {"report", example("daily-substitute-3weeks"), "extra"},
        {"suggest", example("daily-substitute-3weeks"), "2026-03-01", "extra"},
    };
    for (const auto& args : wrong) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome o = kelvo(args);
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(o.out, "");
        // Usage goes to standard error here, whereas --help prints it to standard output with
        // status 0.
        EXPECT_EQ(o.err.rfind("사용법: kelvo", 0), 0u) << o.err;
    }
    // The case file is valid, so the command name alone causes the refusal. An unknown option such
    // as -x is answered like an unknown command, and the usage follows the line that names it.
    for (const char* command : {"frobnicate", "export-pdf", "-x"}) {
        const Outcome o = kelvo({command, example("daily-substitute-3weeks")});
        EXPECT_EQ(o.status, 64) << command;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.rfind("알 수 없는 명령: " + std::string(command) + "\n사용법: kelvo", 0), 0u) << o.err;
    }
}

}  // namespace

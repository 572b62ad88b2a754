// The tool's `standards` commands, and a tool that refuses to calculate with a bad standard.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "export/xlsx_test_support.h"
#include "kelvo/ooxml/zip_package.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
using kelvo_test::Outcome;

// Drives the built command-line tool as a child process and checks its exit status and printed
// text. A test writes standard files into a private data folder, then runs the tool with
// XDG_DATA_HOME pointing there, so the shipped files and the test's own are read together. Files
// must be written before the run that should see them, and the folder goes at teardown.
class StandardsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps tests running in parallel out of one another's folder.
        home_ = fs::temp_directory_path() / ("kelvo_standards_cli_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(home_ / "kelvo" / "standards");
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload does not throw, so a failed cleanup cannot fail the test.
        fs::remove_all(home_, ignored);
    }
    fs::path user_file(const std::string& name, const std::string& text) {
        const fs::path p = home_ / "kelvo" / "standards" / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Runs the tool with this test's data folder; stdout and stderr together.
    Outcome kelvo(const std::string& args) {
        // The shell splits args, so callers must put single quotes around paths themselves.
        return kelvo_test::shell("XDG_DATA_HOME='" + home_.string() + "' '" + KELVO_CLI + "' " + args + " 2>&1");
    }
    fs::path home_;
};

const std::string SHIPPED = (fs::path(KELVO_CLI).parent_path() / "standards").string();
const std::string EXAMPLE = "'" + (fs::path(KELVO_SOURCE_DIR) / "examples" / "school-year-vacations.json").string() + "'";

TEST_F(StandardsCliTest, ListsTheFilesInUseAndWhatTheyCover) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    // The meal allowance takes the file's date, 2027-03-01, while the insurance rate carries its
    // own, 2027-01-01; the listing below therefore shows both dates for this file.
    const fs::path raise = user_file("2027.json", R"({"effective": "2027-03-01", "amounts": {"meal_allowance": 170000,
        "employment_insurance_percent": {"amount": 1.15, "effective": "2027-01-01"}}})");
    const Outcome o = kelvo("standards");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, SHIPPED + "/2025.json (기본 제공): 금액 처음부터 적용; 공휴일 2025년; 교육청 솔내도교육청\n" + SHIPPED +
                         "/2026.json (기본 제공): 금액 2026-01-01, 2026-03-01 적용; 공휴일 2026년\n" + SHIPPED +
                         "/2027-holidays.json (기본 제공): 공휴일 2027년\n" + raise.string() +
                         " (사용자 폴더): 금액 2027-01-01, 2027-03-01 적용\n교육청: 솔내도교육청\n"
                         "공휴일 자료: 2025, 2026, 2027년\n"
                         "고용보험료율: 처음부터 0.9%, 2027-01-01부터 1.15%\n");
    // The file checked is already installed, so checking it must print the same listing.
    EXPECT_EQ(kelvo("standards check '" + raise.string() + "'").out, o.out);
    EXPECT_EQ(kelvo("standards list").status, 64);
}

// A bad file in the user's folder stops every calculation; `standards check` names the fault.
TEST_F(StandardsCliTest, BadUserFileStopsTheToolWithItsMessage) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    const fs::path bad = user_file("2027.json", "{\"effective\": \"2027-03-01\",\n \"amounts\": {\"meal_allowance\": -5}}");
    const std::string message =
        "임금 기준 파일 \"" + bad.string() + "\"의 항목 amounts.meal_allowance: 금액은 0 이상의 정수(원)여야 합니다 (-5)\n";
    for (const std::string& args : {"report " + EXAMPLE, "export-xlsx " + EXAMPLE + " '" + (home_ / "out.xlsx").string() + "'",
                                    std::string("standards"), "standards check '" + bad.string() + "'"}) {
        SCOPED_TRACE(args);
        const Outcome o = kelvo(args);
        EXPECT_EQ(o.status, 2);
        // Comparing the whole output also proves that no partial result was printed beside the
        // message.
        EXPECT_EQ(o.out, message);
    }
    EXPECT_FALSE(fs::exists(home_ / "out.xlsx"));
    // With the file gone the same report succeeds, which ties the failure to that file.
    fs::remove(bad);
    EXPECT_EQ(kelvo("report " + EXAMPLE).status, 0);
}

// A file in the user's folder naming another office moves the documents to that office.
TEST_F(StandardsCliTest, UserFileNamesTheOfficeOfTheDocuments) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    user_file("office.json", R"({"title": "교육청 이름", "education_office": "한가람도교육청"})");
    const Outcome listed = kelvo("standards");
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("(사용자 폴더): 교육청 한가람도교육청\n교육청: 한가람도교육청\n"), std::string::npos) << listed.out;
    const fs::path out = home_ / "contract.hwpx";
    EXPECT_EQ(kelvo("export-contract " + EXAMPLE + " '" + out.string() + "'").status, 0);
    const std::string section = kelvo::ooxml::zip_package::read(out).find("Contents/section0.xml")->data;
    std::size_t named = 0;
    // Stepping one byte past a match cannot count it twice: the name does not overlap itself.
    for (std::size_t at = section.find("한가람도교육청"); at != std::string::npos; at = section.find("한가람도교육청", at + 1)) ++named;
    EXPECT_EQ(named, 5u);  // the wage standard, leave, other matters, and two pledge items
    EXPECT_EQ(section.find("솔내도"), std::string::npos);
}

}  // namespace

/*
 * Checks how wage standard files are read, merged, listed and refused, and what a merged standard
 * does to a calculation. Files written to a temporary folder are read after the shipped ones, in
 * the way a user's own files would be, and either give a merged standard or a `ValidationError`
 * whose text is compared. Reading alone changes nothing in force: a test that wants the rate
 * tables or `calc::run` to use the result has to install it first. That installed standard is
 * shared by the whole process, so the fixture puts the shipped one back after every test.
 */
#include "kelvo/case/standards_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/standards_folders.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/rules/tables.h"

namespace {

namespace fs = std::filesystem;
namespace sf = kelvo::cases::standards_file;
using kelvo::ymd;
using kelvo::rules::tables::Institution;

const fs::path SHIPPED = fs::path(KELVO_SOURCE_DIR) / "standards";

// The tests rely on the order of this list: 2025.json, 2026.json, then 2027-holidays.json.
std::vector<fs::path> shipped() { return kelvo::cases::standards_folders::json_files(SHIPPED); }

// Gives a test its own folder for user files and helpers that read them together with the shipped
// ones. Tests that install a standard must use this fixture, since its teardown is what undoes the
// installation.
class StandardsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id keep tests that run at the same time in separate
        // processes from writing into one folder.
        dir_ = fs::temp_directory_path() / ("kelvo_standards_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Restores the shipped standard after a test has installed another one. Without this,
        // later tests in the same process would calculate with that test's amounts.
        kelvo::cases::standard_in_use::install_folder(SHIPPED);
        std::error_code ignored;
        // With the error code overload a folder that can't be removed does not throw, so cleaning
        // up does not fail a test that passed.
        fs::remove_all(dir_, ignored);
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the path is handed back. An existing file of the same name is replaced.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The shipped files followed by the user's file.
    sf::Loaded with_user(const fs::path& user) {
        auto files = shipped();
        // Taken before the user's file is added, so it is the index of that file; entries from
        // this index on count as the user's.
        const std::size_t first_user = files.size();
        files.push_back(user);
        return sf::read(files, first_user);
    }
    // Gives the refusal message, or "(accepted)" when the file was read, so a failed comparison
    // shows that no error came. Exceptions of other types are not caught and fail the test.
    std::string error_with_user(const fs::path& user) {
        try {
            with_user(user);
        } catch (const kelvo::ValidationError& e) {
            return e.what();
        }
        return "(accepted)";
    }
    fs::path dir_;
};

TEST_F(StandardsFileTest, ShippedFilesGiveTheTablesOfThreeYears) {
    // The index of the first user file equals the number of files, so none of them is treated as
    // the user's.
    const sf::Loaded l = sf::read(shipped(), shipped().size());
    ASSERT_EQ(l.files.size(), 3u);
    // Amounts without a date are in force from the beginning and are listed as 처음부터; a file with
    // holidays alone has no dates at all, as the third one shows.
    EXPECT_EQ(l.files[0].from_dates, (std::vector<std::string>{"처음부터"}));
    EXPECT_EQ(l.files[1].from_dates, (std::vector<std::string>{"2026-01-01", "2026-03-01"}));
    EXPECT_TRUE(l.files[2].from_dates.empty());
    EXPECT_EQ(l.files[2].holiday_years, (std::set<int>{2027}));
    EXPECT_EQ(l.standard.holidays.size(), 66u);
    // The freshly read tables have to equal the standard that is in force without any installation
    // by this test.
    EXPECT_EQ(l.standard, kelvo::rules::standard::current());
    // The listing has one line for each file and then the merged values: the office, the holiday
    // years and the insurance rate.
    EXPECT_EQ(sf::describe(l.files),
              (SHIPPED / "2025.json").string() + " (기본 제공): 금액 처음부터 적용; 공휴일 2025년; 교육청 솔내도교육청\n" +
                  (SHIPPED / "2026.json").string() + " (기본 제공): 금액 2026-01-01, 2026-03-01 적용; 공휴일 2026년\n" +
                  (SHIPPED / "2027-holidays.json").string() + " (기본 제공): 공휴일 2027년\n" + "교육청: 솔내도교육청\n" +
                  "공휴일 자료: 2025, 2026, 2027년\n" + "고용보험료율: 처음부터 0.9%");
    EXPECT_EQ(l.standard.education_office, "솔내도교육청");
}

// Each fault is refused with a message naming the file and the line or the entry.
TEST_F(StandardsFileTest, BadFilesAreRefusedWithTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;  // after "임금 기준 파일 "<path>""
    };
    const Case cases[] = {
        {"malformed", "{\n  // 주석\n  \"amounts\": {\"meal_allowance\": 1,}\n}", ": 3번째 줄: 형식이 잘못되었습니다 (쉼표, 따옴표, 괄호를 확인하세요)"},
        {"not UTF-8", "{\n\"title\": \"\xB1\xE2\xC1\xD8\"}", ": 2번째 줄: UTF-8 글자가 아닌 바이트가 있습니다 (UTF-8로 저장하세요)"},
        {"key twice", R"({"effective": "2027-03-01", "amounts": {"meal_allowance": 1, "meal_allowance": 2}})",
         ": 항목 \"meal_allowance\"이 한 곳에 두 번 있습니다"},
        {"unknown key", R"({"amount": {}})", ": 알 수 없는 항목 \"amount\"이 있습니다 (철자를 확인하세요)"},
        {"negative", R"({"effective": "2027-03-01", "amounts": {"meal_allowance": -1}})",
         "의 항목 amounts.meal_allowance: 금액은 0 이상의 정수(원)여야 합니다 (-1)"},
        {"fraction", R"({"effective": "2027-03-01", "amounts": {"meal_allowance": {"amount": 170000.5}}})",
         "의 항목 amounts.meal_allowance.amount: 금액은 0 이상의 정수(원)여야 합니다 (170000.5)"},
        {"beyond 64 bits", R"({"effective": "2027-03-01", "amounts": {"meal_allowance": 99999999999999999999}})",
         "의 항목 amounts.meal_allowance: 금액은 0 이상의 정수(원)여야 합니다 (1e+20)"},
        {"no such day", R"({"holidays": [{"date": "2027-02-30", "name": "없는 날"}]})",
         "의 항목 holidays[0].date: 날짜는 \"2027-03-01\" 형식의 실제 날짜여야 합니다 (\"2027-02-30\")"},
        {"holiday twice", R"({"holidays": [{"date": "2026-05-05", "name": "어린이날"}]})",
         "의 항목 holidays[0]: 공휴일 2026-05-05이 \"" + (SHIPPED / "2026.json").string() +
             "\"의 holidays[7]에도 있습니다 (한 날짜는 한 번만 적습니다)"},
        {"same date, other amount", R"({"effective": {"school": "2026-03-01", "office": "2026-01-01"}, "amounts": {"living_wage_hourly": 13000}})",
         "의 항목 amounts.living_wage_hourly: 적용일 2026-03-01의 금액이 \"" + (SHIPPED / "2026.json").string() +
             "\"의 amounts.living_wage_hourly에도 있습니다 (한 적용일에는 한 금액만 둘 수 있습니다)"},
        {"second first revision", R"({"amounts": {"meal_allowance": 1}})",
         "의 항목 amounts.meal_allowance: 적용일 처음부터의 금액이 \"" + (SHIPPED / "2025.json").string() +
             "\"의 amounts.meal_allowance에도 있습니다 (한 적용일에는 한 금액만 둘 수 있습니다)"},
        {"job in both sets", R"({"jobs": {"type1": ["사서"], "type2": ["사서", "조리사"]}})",
         "의 항목 jobs.type2[0]: 직종 \"사서\"이 type1과 type2에 모두 있습니다"},
        {"meal on two dates", R"({"effective": {"school": "2027-03-01", "office": "2027-01-01"}, "amounts": {"meal_allowance": 1}})",
         "의 항목 amounts.meal_allowance: 이 금액은 학교와 교육행정기관에 같은 날부터 적용됩니다: 시행일을 하나의 날짜로 적으세요"},
        {"lunar date not a holiday", R"({"lunar_holidays": ["2028-01-26"]})",
         "의 항목 lunar_holidays[0]: 명절 날짜 2028-01-26은 공휴일 목록에 \"lunar_break\": true인 날로 있어야 합니다"},
        {"bonus month 13", R"({"allowances": {"regular_bonus_months": [1, 13]}})",
         "의 항목 allowances.regular_bonus_months[1]: 월은 1부터 12까지입니다 (13)"},
        {"rate with four decimals", R"({"effective": "2027-01-01", "amounts": {"employment_insurance_percent": 0.9125}})",
         "의 항목 amounts.employment_insurance_percent: 비율은 0 이상 100 미만의 백분율(%)이며 소수점 아래 셋째 자리까지 "
         "적습니다 (0.9125)"},
        {"rate of 100 %", R"({"effective": "2027-01-01", "amounts": {"employment_insurance_percent": {"amount": 100}}})",
         "의 항목 amounts.employment_insurance_percent.amount: 비율은 0 이상 100 미만의 백분율(%)이며 소수점 아래 셋째 "
         "자리까지 적습니다 (100)"},
        {"negative rate", R"({"effective": "2027-01-01", "amounts": {"employment_insurance_percent": -0.5}})",
         "의 항목 amounts.employment_insurance_percent: 비율은 0 이상 100 미만의 백분율(%)이며 소수점 아래 셋째 자리까지 "
         "적습니다 (-0.5)"},
        {"rate as text", R"({"effective": "2027-01-01", "amounts": {"employment_insurance_percent": "0.9%"}})",
         "의 항목 amounts.employment_insurance_percent: 비율은 0 이상 100 미만의 백분율(%)이며 소수점 아래 셋째 자리까지 "
         "적습니다 (\"0.9%\")"},
        {"rate on two dates", R"({"effective": {"school": "2027-03-01", "office": "2027-01-01"}, "amounts": {"employment_insurance_percent": 1}})",
         "의 항목 amounts.employment_insurance_percent: 이 비율은 학교와 교육행정기관에 같은 날부터 적용됩니다: 시행일을 하나의 날짜로 적으세요"},
        {"second first rate", R"({"amounts": {"employment_insurance_percent": 1}})",
         "의 항목 amounts.employment_insurance_percent: 적용일 처음부터의 비율이 \"" + (SHIPPED / "2025.json").string() +
             "\"의 amounts.employment_insurance_percent에도 있습니다 (한 적용일에는 한 비율만 둘 수 있습니다)"},
        {"blank office", R"({"education_office": " "})", "의 항목 education_office: 비어 있지 않은 글자여야 합니다"},
        {"office on two lines", R"({"education_office": "한가람도\n교육청"})",
         "의 항목 education_office: 줄바꿈 없이 한 줄로 적어야 합니다"},
        {"office after a line separator", "{\"education_office\": \"한가람도교육청\u2028\"}",
         "의 항목 education_office: 줄바꿈 없이 한 줄로 적어야 합니다"},
        {"office with a tab", "{\"education_office\": \"한가람도\\t교육청\"}", "의 항목 education_office: 제어 문자 없이 적어야 합니다"},
        {"office as a number", R"({"education_office": 1})", "의 항목 education_office: 비어 있지 않은 글자여야 합니다"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since the loop runs them all through the same check.
        SCOPED_TRACE(c.what);
        const fs::path p = write("revision.json", c.bytes);
        // The whole message is compared, so a file must be refused for the fault it was made for
        // and not for some other one.
        EXPECT_EQ(error_with_user(p), "임금 기준 파일 \"" + p.string() + "\"" + c.message);
    }
    // This name was not written by the test, so the file can't be opened.
    EXPECT_EQ(error_with_user(dir_ / "absent.json"),
              "임금 기준 파일 \"" + (dir_ / "absent.json").string() + "\": 파일이 없거나 열 수 없습니다");
}

TEST_F(StandardsFileTest, RequiredEntriesMustBePresent) {
    // An empty holiday list is well formed, so the refusal comes from the check for required
    // entries after merging. The file is read without the shipped ones, which would otherwise
    // supply the amounts.
    const fs::path only = write("holidays.json", R"({"holidays": []})");
    try {
        sf::read({only}, 1);
        // Reached when nothing was thrown; it records the failure and leaves the test.
        FAIL() << "accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "임금 기준에 필요한 항목이 없습니다: amounts.living_wage_hourly (시행일 없이 처음부터 적용되는 금액) "
                  "(읽은 파일: \"" + only.string() + "\")");
    }
}

// The office is a required entry that a later file replaces, and may be a file's only entry.
TEST_F(StandardsFileTest, EducationOfficeIsRequiredAndTheLastFileGivesIt) {
    // The spaces around the name are there to be trimmed; the inner text has to stay as it is.
    const sf::Loaded l = with_user(write("office.json", R"({"title": "교육청", "education_office": "  한가람도교육청 "})"));
    EXPECT_EQ(l.standard.education_office, "한가람도교육청");
    EXPECT_EQ(l.files.back().education_office, "한가람도교육청");
    const std::string listed = sf::describe(l.files);
    // The user's file comes last, so its line is directly followed by the merged office line, and
    // one search checks both.
    EXPECT_NE(listed.find(" (사용자 폴더): 교육청 한가람도교육청\n교육청: 한가람도교육청\n"), std::string::npos) << listed;

    std::vector<sf::FileText> texts;
    // The files are loaded as text and merged separately, so an entry can be taken out in memory
    // while the shipped file stays untouched.
    for (const auto& f : shipped()) texts.push_back(sf::load(f, false));
    const std::string line = "\"education_office\": \"솔내도교육청\",";
    // The trailing comma belongs to the text removed, so that what is left is still valid and the
    // missing entry is the one fault.
    const std::size_t at = texts[0].bytes.find(line);
    // Stops the test if 2025.json no longer spells the entry this way; otherwise `erase` would be
    // called with a position past the end.
    ASSERT_NE(at, std::string::npos);
    texts[0].bytes.erase(at, line.size());
    try {
        sf::merge(texts);
        FAIL() << "accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("임금 기준에 필요한 항목이 없습니다: education_office (읽은 파일: "))
            << e.what();
    }
}

// A new employment-insurance rate is a data file: exact to three decimals (1.15 is no
// binary fraction), in force from its date, and listed.
TEST_F(StandardsFileTest, InsuranceRateIsReadExactlyAndListedByDate) {
    // The date stands inside the entry here and not at the top of the file; both forms are
    // accepted.
    const fs::path p = write("2027-insurance.json", R"({"amounts": {"employment_insurance_percent": {"amount": 1.15, "effective": "2027-01-01"}}})");
    const sf::Loaded l = with_user(p);
    EXPECT_EQ(l.files.back().from_dates, (std::vector<std::string>{"2027-01-01"}));
    // The text after the last newline is the insurance line, where the new rate follows the old
    // one with its date.
    EXPECT_EQ(sf::describe(l.files).substr(sf::describe(l.files).rfind('\n') + 1), "고용보험료율: 처음부터 0.9%, 2027-01-01부터 1.15%");
    // The table functions below read the standard in force, so the merged one has to be installed
    // before they are called.
    kelvo::rules::standard::install(l.standard);
    // Rates are held as whole thousandths of a percent: 0.9 % is 900 and 1.15 % is 1150. The last
    // day of 2026 still has the old rate.
    EXPECT_EQ(kelvo::rules::tables::employment_insurance_rate(ymd(2026, 12, 31)), 900);
    EXPECT_EQ(kelvo::rules::tables::employment_insurance_rate(ymd(2027, 1, 1)), 1150);
    // 1,000,000 × 1150 / 100,000 = 11,500 won.
    EXPECT_EQ(kelvo::rules::tables::employment_insurance(1'000'000, ymd(2027, 1, 1)), 11'500);
}

// A revision in the user's folder raising one amount from a date changes the months from
// that date on and leaves every earlier month as it was.
TEST_F(StandardsFileTest, UserRevisionChangesExactlyTheMonthsFromItsDate) {
    kelvo::cases::model::CaseData c;
    c.name = "홍길동";
    c.contract_type = "기간제근로자";
    c.job_type = "행정실무사";
    c.start = "2026-03-02";
    c.end = "2026-08-31";
    // The case states the same base pay as the standard before the revision, and it is not changed
    // between the two runs. What differs afterwards therefore comes from the installed standard.
    c.amounts["기본급"] = 2144500;
    c.amounts["정액급식비"] = 160000;
    // Has to run before the installation below, because the calculation uses the standard in force
    // at the time.
    const auto before = kelvo::calc::run(c);
    ASSERT_TRUE(before.ok()) << before.problems.front();
    // March to August are six months; the loops below index the results by that count.
    ASSERT_EQ(before.monthly_results.size(), 6u);

    const fs::path p = write("2026-06.json", R"(// 6월부터 2유형 기본급 인상
{
  "effective": "2026-06-01",
  "amounts": {"base_pay_type2": 2200000}
})");
    const sf::Loaded l = with_user(p);
    EXPECT_TRUE(l.files.back().user);
    kelvo::rules::standard::install(l.standard);
    // The day before the revision still has the old amount.
    EXPECT_EQ(kelvo::rules::tables::base_pay(kelvo::rules::tables::PayGrade::TYPE2, Institution::SCHOOL, ymd(2026, 5, 31)), 2144500);
    const auto after = kelvo::calc::run(c);
    ASSERT_TRUE(after.ok()) << after.problems.front();
    ASSERT_EQ(after.monthly_results.size(), 6u);
    // Positions 0 to 2 are March, April and May. The whole results are compared, not just their
    // totals.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(after.monthly_results[i], before.monthly_results[i]) << i;
    // Positions 3 to 5 are June, July and August. They are full contract months, so the raise of
    // 55,500 won arrives undivided in each total.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(after.monthly_results[i].total() - before.monthly_results[i].total(), 2200000 - 2144500) << i;
    }
}

}  // namespace

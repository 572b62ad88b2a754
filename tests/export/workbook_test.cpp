// The calculation workbook, read back with openpyxl (tests/export/xlsx_dump.py), an
// independent reader that shares nothing with our writer.
#include "kelvo/export/workbook.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kelvo/atomic_file.h"
#include "kelvo/case/model.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"
#include "kelvo/rules/standard.h"
#include "tests/export/xlsx_test_support.h"
#include "kelvo/paths.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
using kelvo::ymd;
using kelvo::cases::model::CaseData;
using kelvo::calc::CaseResult;
using Json = nlohmann::json;

const fs::path SOURCE_DIR = fs::path(KELVO_SOURCE_DIR);
using kelvo_test::have_openpyxl;
using kelvo_test::Outcome;
using kelvo_test::shell;
using kelvo_test::shell_quoted;

// Loads the named example afresh from the source tree, so a test may change its copy without
// affecting another test.
CaseData example(const std::string& name) { return CaseData::load(SOURCE_DIR / "examples" / (name + ".json")); }

// An example with every date in its file moved by `years` (weekdays shift; the rules do not mind).
CaseData example_moved(const std::string& name, int years, const fs::path& dir) {
    std::ifstream in(SOURCE_DIR / "examples" / (name + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::regex date(R"((\d{4})-(\d{2})-(\d{2}))");
    std::string moved;
    auto last = text.cbegin();
    // Copies the text between dates unchanged and rewrites each date in place; `last` marks the
    // end of what has been copied so far.
    for (std::sregex_iterator it(text.begin(), text.end(), date), end; it != end; ++it) {
        moved.append(last, (*it)[0].first);
        // 29 February becomes the 28th whatever the target year, because the moved year may not
        // have the day: 2028-02-29 moved by one year gives 2029-02-28.
        const int month = std::stoi((*it)[2]), day = std::stoi((*it)[3]);
        moved += std::to_string(std::stoi((*it)[1]) + years) + "-" + (*it)[2].str() + "-" +
                 (month == 2 && day == 29 ? std::string("28") : (*it)[3].str());
        last = (*it)[0].second;
    }
    // The text after the last date still has to be added, or the JSON would be cut off before its
    // closing brace.
    moved.append(last, text.cend());
    const fs::path file = dir / (name + ".json");
    std::ofstream(file) << moved;
    return CaseData::load(file);
}

// The sheet of that name in a dumped workbook.
const Json& sheet_named(const Json& book, const std::string& name) {
    // The result refers into `book`, so the book must outlive it. A caller that passes a temporary
    // has to copy the sheet within the same statement.
    for (const Json& s : book["sheets"])
        if (s["name"] == name) return s;
    // A missing sheet is recorded as a failure and answered with an empty one, so the caller's
    // lookups give null and the test goes on to its other checks. It is static because a reference
    // to it is returned.
    static const Json none = Json::object({{"name", "(none)"}, {"cells", Json::object()}});
    ADD_FAILURE() << "no sheet " << name;
    return none;
}

// What a spreadsheet program stores for a width typed in Excel: whole pixels plus Excel's padding.
double stored_width(double width) {
    // Seven pixels per character, rounded, plus five of padding, then cut down to a 256th of a
    // character. A width of 13 gives 91 + 5 = 96 pixels, and 96 / 7 is stored as 3510 / 256 =
    // 13.7109375.
    const double pixels = std::floor(width * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

// Expected look of one cell; an empty text means "not set".
struct Look {
    // The defaults describe a plain cell, so an expectation names only what differs from it. A
    // field left out is still compared, with its default.
    double size = 11;
    bool bold = false;
    std::string color;
    std::string fill;
    std::string h;
    std::string v;
    bool wrap = false;
    std::string top, bottom, left, right;
    std::string format = "General";
};

// The dump gives null for a property that is not set; this turns it into the empty text that Look
// uses for the same thing.
std::string text_or_empty(const Json& j) { return j.is_null() ? "" : j.get<std::string>(); }

// A side without a border is null as a whole and has no style to look up.
std::string side_style(const Json& side) { return side.is_null() ? "" : side["style"].get<std::string>(); }

void expect_look(const Json& sheet, const std::string& address, const Look& want) {
    SCOPED_TRACE(sheet["name"].get<std::string>() + "!" + address);
    // A cell that was never written has no style to compare. The assertion leaves only this
    // function, so the calling test continues with its next cell.
    ASSERT_TRUE(sheet["cells"].contains(address)) << "cell not written";
    const Json& c = sheet["cells"][address];
    EXPECT_EQ(c["font"]["size"].get<double>(), want.size);
    EXPECT_EQ(c["font"]["bold"].get<bool>(), want.bold);
    EXPECT_EQ(text_or_empty(c["font"]["color"]), want.color);
    EXPECT_EQ(text_or_empty(c["fill"]["color"]), want.fill);
    // The fill type is compared only where a colour is expected; for the rest, the empty colour
    // above is the whole check.
    if (!want.fill.empty()) {
        EXPECT_EQ(c["fill"]["type"], "solid");
    }
    EXPECT_EQ(text_or_empty(c["align"]["h"]), want.h);
    EXPECT_EQ(text_or_empty(c["align"]["v"]), want.v);
    EXPECT_EQ(c["align"]["wrap"].get<bool>(), want.wrap);
    EXPECT_EQ(side_style(c["border"]["top"]), want.top);
    EXPECT_EQ(side_style(c["border"]["bottom"]), want.bottom);
    EXPECT_EQ(side_style(c["border"]["left"]), want.left);
    EXPECT_EQ(side_style(c["border"]["right"]), want.right);
    EXPECT_EQ(c["format"], want.format);
}

// Gives null both for a cell that was never written and for one that is written but blank. Tests
// that must tell the two apart look at `cells` directly or use expect_look.
Json value_of(const Json& sheet, const std::string& address) {
    return sheet["cells"].contains(address) ? sheet["cells"][address]["value"] : Json();
}

// Works for columns 0 to 25 only, which covers the sheets here: the widest ends at L, column 11.
std::string col_name(int col) { return std::string(1, static_cast<char>('A' + col)); }

// Sets all four sides and so overrides any borders already in the look. Left and right are thin in
// either case; callers choose only top and bottom.
Look box(Look l, const std::string& top = "thin", const std::string& bottom = "thin") {
    l.top = top;
    l.bottom = bottom;
    l.left = l.right = "thin";
    return l;
}

// The heading look shared by the sheets: peach or white fill, centred, wrapped and thinly boxed.
// Callers that need other borders pass the result through box again.
Look header(bool peach) { return box({.fill = peach ? "FFCEB0" : "FFFFFF", .h = "center", .v = "center", .wrap = true}); }

class XlsxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time in separate
        // folders.
        dir_ = fs::temp_directory_path() /
               ("kelvo_xlsx_test_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // A run that was killed may have left a folder of the same name, and its files would upset
        // the tests that list the folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed clean-up without throwing, so it cannot
        // turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Writes the workbook and reads it back; the test is skipped without openpyxl.
    Json written(const CaseData& c, const CaseResult& r) {
        // Each call writes to the same file name, so a test that loops over cases also replaces
        // the workbook of the round before.
        const fs::path out = dir_ / "out.xlsx";
        EXPECT_EQ(kelvo::exports::workbook::write(c, r, out), out);
        return read_back(out);
    }
    Json read_back(const fs::path& file) { return kelvo_test::dump_workbook(file); }
    // The names of the files in the test folder.
    std::set<std::string> listing() const {
        // Lists the top level only, folders included. The set makes the comparison independent of
        // the order in which the directory is read.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(kelvo::path_text(e.path().filename()));
        return names;
    }

    fs::path dir_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the helper and the test would run on.
#define NEED_READER()                                                        \
    if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl"

// ---- workbook ---------------------------------------------------------------

TEST_F(XlsxTest, SheetsFollowTheWageSystemsAndShareThePageSetup) {
    NEED_READER();
    struct Row {
        std::string example;
        std::vector<std::string> sheets;
    };
    // The sheets are listed in workbook order: the daily-rate sheet if there is one, then one
    // sheet per month, then the total.
    const Row rows[] = {
        {"daily-substitute-3weeks", {"대체근로자(일급제)", "합계"}},
        {"extension-switch", {"대체근로자(일급제)", "월급제(2026-03)", "월급제(2026-04)", "월급제(2026-05)", "합계"}},
        {"school-year-vacations",
         {"월급제(2026-03)", "월급제(2026-04)", "월급제(2026-05)", "월급제(2026-06)", "월급제(2026-07)",
          "월급제(2026-08)", "월급제(2026-09)", "월급제(2026-10)", "월급제(2026-11)", "월급제(2026-12)",
          "월급제(2027-01)", "월급제(2027-02)", "합계"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.example);
        const CaseData c = example(row.example);
        const Json book = written(c, kelvo::calc::run(c));
        // These three settings make a spreadsheet program recalculate when it opens the file. They
        // are the attributes that with_calc_properties puts on the calcPr element.
        EXPECT_EQ(book["calc"], Json::parse(R"({"fullCalcOnLoad": true, "forceFullCalc": true, "calcMode": "auto"})"));
        std::vector<std::string> names;
        for (const auto& sheet : book["sheets"]) {
            names.push_back(sheet["name"]);
            SCOPED_TRACE(sheet["name"].get<std::string>());
            EXPECT_EQ(sheet["gridlines"], false);
            EXPECT_EQ(sheet["paper"], 9);
            EXPECT_EQ(sheet["orientation"], "landscape");
            EXPECT_EQ(sheet["fit"], Json::parse("[1, 1]"));
            EXPECT_EQ(sheet["fit_to_page"], true);
            EXPECT_EQ(sheet["margins"], Json::parse("[0.34, 0.3, 0.5, 0.5, 0.3, 0.3]"));
            // Every written cell carries the one Korean face with its charset.
            for (const auto& [address, cell] : sheet["cells"].items()) {
                EXPECT_EQ(cell["font"]["name"], "돋움") << address;
                EXPECT_EQ(cell["font"]["charset"], 129) << address;
            }
        }
        // Comparing the collected names as a list checks their order and number too, so an extra
        // sheet fails as well as a missing one.
        EXPECT_EQ(names, row.sheets);
    }
}

TEST_F(XlsxTest, RefusesProblemsAndEmptyResultsWithoutTouchingTheTarget) {
    const fs::path target = dir_ / "kept.xlsx";
    // The target exists beforehand with known content, so a refusal that had already opened or
    // emptied it would show.
    std::ofstream(target) << "old";
    CaseResult problems;
    // Two problems, so that the message also shows how they are joined: with a semicolon and a
    // space.
    problems.problems = {"성명을 입력하세요", "계약 종료일을 입력하세요"};
    const struct {
        CaseResult result;
        std::string message;
    } rows[] = {
        {problems, "입력에 확인할 점이 있어 내보낼 수 없습니다: 성명을 입력하세요; 계약 종료일을 입력하세요"},
        {CaseResult{}, "산출할 임금 결과가 없습니다."},
    };
    for (const auto& row : rows) {
        try {
            // An empty case is enough here, since the refusal must come from the result alone. An
            // exception of another type is not caught below and fails the test.
            kelvo::exports::workbook::write(CaseData{}, row.result, target);
            ADD_FAILURE() << "not refused: " << row.message;
        } catch (const kelvo::ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // The kept file must be the only entry, so a refused export may not leave a temporary file
    // beside it either.
    EXPECT_EQ(listing(), std::set<std::string>{"kept.xlsx"});
}

TEST_F(XlsxTest, SavingReplacesAtomicallyAndCleansUpOnFailure) {
    const CaseData c = example("daily-substitute-3weeks");
    const CaseResult r = kelvo::calc::run(c);

    // Missing folders are made; an existing file is replaced; no temporary stays behind.
    const fs::path nested = dir_ / kelvo::utf8_path("새 폴더") / kelvo::utf8_path("김하늘_인건비산정.xlsx");
    kelvo::exports::workbook::write(c, r, nested);
    const auto first_size = fs::file_size(nested);
    // The finished workbook is overwritten with three bytes first, so the size check below passes
    // only if the second write really replaced the file.
    std::ofstream(nested, std::ios::trunc) << "old";
    kelvo::exports::workbook::write(c, r, nested);
    // (the time of writing inside may pack a byte shorter or longer)
    EXPECT_NEAR(static_cast<double>(fs::file_size(nested)), static_cast<double>(first_size), 8.0);
    // An xlsx file is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(kelvo::read_file(nested).substr(0, 2), "PK");
    // One entry in the folder means that neither of the two writes left a temporary file next to
    // the workbook.
    EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()), 1);

    // A target that cannot be replaced (a folder of that name) keeps what it was.
    const fs::path blocked = dir_ / "blocked.xlsx";
    // A file cannot take the place of a folder, so the last step of saving has to fail. The inner
    // folder shows afterwards that nothing was removed in the attempt.
    fs::create_directories(blocked / "inside");
    try {
        kelvo::exports::workbook::write(c, r, blocked);
        ADD_FAILURE() << "a folder was replaced";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match only at the start, so this is a prefix check; the rest
        // of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("엑셀 파일을 저장할 수 없습니다: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(listing(), (std::set<std::string>{"blocked.xlsx", "새 폴더"}));
}

// ---- daily-rate sheet ---------------------------------------------------------

// The daily-rate part of the switching example: one rate period, 1,234,560 won gross.
TEST_F(XlsxTest, DailySheetLayoutWithOneRatePeriod) {
    NEED_READER();
    const CaseData c = example("extension-switch");
    const Json s = written(c, kelvo::calc::run(c))["sheets"][0];

    const double widths[] = {16.78, 7.11, 12.66, 14.78, 8.55, 8.55, 8.55, 8.55, 13, 13, 13, 10};
    for (int col = 0; col < 12; ++col) EXPECT_EQ(s["widths"][col_name(col)], stored_width(widths[col])) << col_name(col);
    // Only rows with a height of their own are listed. Row 3 is missing because it keeps the
    // default height.
    EXPECT_EQ(s["heights"], Json::parse(R"({"1": 39.75, "2": 21.0, "4": 28.5, "5": 28.5, "6": 42.0})"));
    // The ranges are compared as a list in text order, not in sheet order, so a new merge has to
    // be entered at its alphabetical place.
    EXPECT_EQ(s["merges"], Json::parse(R"(["A1:L1", "A4:A5", "A7:L8", "B2:D2", "B4:D4", "E4:H4", "I4:I5", "J4:J5",
                                           "K4:K5", "L4:L5"])"));
    EXPECT_EQ(s["print_area"], Json::parse(R"(["$A$1:$L$8"])"));

    EXPECT_EQ(value_of(s, "A1"), "2026학년도 1개월 미만 근로자 임금 산정");
    expect_look(s, "A1", {.size = 18, .bold = true, .h = "left", .v = "center"});
    EXPECT_EQ(value_of(s, "A2"), "계약기간:");
    EXPECT_EQ(value_of(s, "B2"), "2026-03-02 ~ 2026-03-15");  // the daily-rate stretch, not the contract
    for (const char* a : {"A2", "B2", "E2", "L2"}) expect_look(s, a, {.v = "center"});

    const std::pair<const char*, const char*> headings[] = {
        {"A4", "성명"},       {"B4", "1일 보수액"},   {"B5", "시간급\n(a)"}, {"C5", "시간수\n(b)"},
        {"D5", "금액\n(a×b=c)"}, {"E4", "근무일수"},     {"E5", "근로일"},       {"F5", "유급휴일"},
        {"G5", "주휴"},       {"H5", "계\n(d)"},       {"I4", "지급액\n(c×d)"}, {"J4", "고용보험료\n(0.9%)"},
        {"K4", "실지급금액"}, {"L4", "비고"}};
    for (const auto& [address, text] : headings) EXPECT_EQ(value_of(s, address), text) << address;
    // Cells covered by a merge are not visible, and openpyxl does not report their style.
    const std::set<std::string> covered = {"A5", "C4", "D4", "F4", "G4", "H4", "I5", "J5", "K5", "L5"};
    for (int col = 0; col < 12; ++col) {
        for (int row : {4, 5}) {
            const std::string a = col_name(col) + std::to_string(row);
            if (covered.count(a)) continue;
            // Only B5 and C5 are peach: the hourly wage (a) and the hours (b), the two factors of
            // the daily amount.
            Look want = header(row == 5 && (col == 1 || col == 2));
            // The headings under the two group titles get a double line above and a medium one
            // below; the other heading cells keep the thin box.
            if (row == 5 && col >= 1 && col <= 7) want.top = "double", want.bottom = "medium";
            expect_look(s, a, want);
        }
    }

    // The figures follow from each other: 12,860 × 8 = 102,880 a day and 9 + 1 + 2 = 12 days give
    // 1,234,560. Of that 0.9% is 11,111.04, cut to 11,110, which leaves 1,223,450.
    const Json figures = Json::parse(R"({"A6": "최유진", "B6": 12860, "C6": 8, "D6": 102880, "E6": 9, "F6": 1,
        "G6": 2, "H6": 12, "I6": 1234560, "J6": 11110, "K6": 1223450, "L6": null})");
    for (const auto& [a, v] : figures.items()) EXPECT_EQ(value_of(s, a), v) << a;
    for (int col = 0; col < 12; ++col) {
        Look want = box({.bold = col >= 1 && col <= 7, .h = "center", .v = "center", .wrap = true}, "medium");
        // The thousands format belongs to the amounts in B, D, I, J and K. Hours and days stay in
        // the General format.
        if (col == 1 || col == 3 || col == 8 || col == 9 || col == 10) want.format = "#,##0";
        expect_look(s, col_name(col) + "6", want);
    }

    EXPECT_EQ(value_of(s, "A7"), "※ 고용보험료는 제공된 일급제 양식에 따라 지급액의 0.9%를 적용하고 10원 단위로 절사합니다.");
    expect_look(s, "A7", {.size = 9, .color = "666666", .v = "top", .wrap = true});
    // Dropping one character leaves the row number because the columns are single letters. Row 8
    // ends the note, so with one rate period no cell may be written below it.
    for (const auto& [address, cell] : s["cells"].items())
        EXPECT_LE(std::stoi(address.substr(1)), 8) << address << " below the table";
}

// A new employment-insurance rate from the daily-rate part's first day (2026-03-02) is the
// sheet's, in its header, its note and its amounts; one from the day after is not.
TEST_F(XlsxTest, DailySheetTakesTheInsuranceRateOfItsFirstDay) {
    NEED_READER();
    namespace standard = kelvo::rules::standard;
    const standard::Standard shipped = standard::current();
    const CaseData c = example("extension-switch");
    // The result is computed once, before any revised rate is installed, so the differing amounts
    // below show that the insurance rate is looked up while the sheet is written.
    const CaseResult r = kelvo::calc::run(c);
    struct Case {
        kelvo::Date from;
        std::string percent;
        Json insurance, net;
    };
    // 1.15% of 1,234,560 is 14,197.44, cut to 14,190, which leaves 1,220,370. The second case
    // starts one day too late and keeps the shipped 0.9%.
    const Case cases[] = {{ymd(2026, 3, 2), "1.15%", 14190, 1220370}, {ymd(2026, 3, 3), "0.9%", 11110, 1223450}};
    for (const auto& k : cases) {
        SCOPED_TRACE(kelvo::iso(k.from));
        standard::Standard revised = shipped;
        // The rate counts thousandths of a percent, so 1'150 is 1.15%. Both lists get it, so the
        // outcome does not depend on which of them the example uses.
        revised.employment_insurance_rate.school.push_back({k.from, 1'150});
        revised.employment_insurance_rate.office.push_back({k.from, 1'150});
        standard::install(revised);
        const Json s = written(c, r)["sheets"][0];
        // The installed standard is shared by the whole process. It is put back before the checks,
        // so the next round and later tests start from the shipped one.
        standard::install(shipped);
        EXPECT_EQ(value_of(s, "J4"), "고용보험료\n(" + k.percent + ")");
        EXPECT_EQ(value_of(s, "J6"), k.insurance);
        EXPECT_EQ(value_of(s, "K6"), k.net);
        EXPECT_EQ(value_of(s, "A7"), "※ 고용보험료는 제공된 일급제 양식에 따라 지급액의 " + k.percent +
                                         "를 적용하고 10원 단위로 절사합니다.");
    }
}

TEST_F(XlsxTest, DailySheetWithTwoRatePeriodsListsThem) {
    NEED_READER();
    // The result is built by hand and not calculated, which fixes the figures of both periods
    // whatever rates are installed.
    kelvo::rules::daily::DailyResult d{};
    d.hourly_wage = 10030;
    d.daily_hours = 6.5;
    d.daily_pay = 65190;
    d.worked_days = 20;
    d.paid_leave_days = 1;
    d.weekly_holiday_weeks = 4;
    d.holiday_factor = kelvo::Rational(13, 10);
    // 65,190 is 10,030 × 6.5 = 65,195 cut to tens, and 83,590 is 12,860 × 6.5 exactly. The last
    // three fields add up to the paid days: 12 + 0 + 2.6 = 14.6 and 8 + 1 + 12⅓ = 21⅓.
    d.rate_periods = {
        {ymd(2025, 12, 15), ymd(2025, 12, 31), 10030, 65190, 12, 0, kelvo::Rational(13, 5)},
        {ymd(2026, 1, 1), ymd(2026, 1, 16), 12860, 83590, 8, 1, kelvo::Rational(37, 3)},
    };
    CaseResult r;
    r.segments = {{kelvo::rules::wage_system::WageSystem::DAILY, ymd(2025, 12, 15), ymd(2026, 1, 16)}};
    r.daily = d;
    CaseData c;  // complete enough to be typed
    c.name = "박하나";
    c.start = "2025-12-15";
    c.end = "2026-01-16";
    c.original_worker = "김하늘";
    const Json s = written(c, r)["sheets"][0];

    // With two rates there is no single hourly wage or daily amount to show, so both cells point
    // to the list below the table.
    EXPECT_EQ(value_of(s, "B6"), "단가별 내역 참조");
    EXPECT_EQ(value_of(s, "D6"), "단가별 내역 참조");
    EXPECT_EQ(value_of(s, "C6"), 6.5);
    // Four weeks times the factor 13/10. The periods' own values, 2.6 and 12⅓, do not add up to
    // this, so the amount below can only come from the periods.
    EXPECT_EQ(value_of(s, "G6"), 5.2);
    EXPECT_EQ(value_of(s, "I4"), "지급액\n(단가별 합산)");
    // 65190 × 14.6 + 83590 × 64/3 = 2,735,027.3… → 2,735,020; insurance 24,610.
    EXPECT_EQ(value_of(s, "I6"), 2735020);
    EXPECT_EQ(value_of(s, "J6"), 24610);
    EXPECT_EQ(value_of(s, "A9"), "단가별 산정 내역 — 각 구간의 금액을 합산한 뒤 10원 단위 절사");
    expect_look(s, "A9", {.size = 10, .bold = true});
    EXPECT_EQ(value_of(s, "A10"),
              "2025-12-15 ~ 2025-12-31 | 시간급 10,030원 × 6.5시간 = 일급 65,190원 × 유급일수 14.6일");
    // The paid days are 64/3 and are shown with four decimals, while 14.6 in the line above has no
    // trailing zeros. The amount is computed from the exact fraction, not from this text.
    EXPECT_EQ(value_of(s, "A11"),
              "2026-01-01 ~ 2026-01-16 | 시간급 12,860원 × 6.5시간 = 일급 83,590원 × 유급일수 21.3333일");
    expect_look(s, "A11", {.size = 10, .v = "center", .wrap = true});
    EXPECT_EQ(s["heights"]["10"], 30.0);
    EXPECT_EQ(s["heights"]["11"], 30.0);
    // Only the three merges that the list adds are looked up; the one-period test already compares
    // the complete set.
    for (const char* m : {"A9:L9", "A10:L10", "A11:L11"})
        EXPECT_NE(std::find(s["merges"].begin(), s["merges"].end(), Json(m)), s["merges"].end()) << m;
    // The print area grows with the list, from row 8 with one period to row 11 here.
    EXPECT_EQ(s["print_area"], Json::parse(R"(["$A$1:$L$11"])"));
}

// ---- monthly sheets -----------------------------------------------------------

// August 2026 of the school-year example: six week rows, a vacation month, full-payment lines.
TEST_F(XlsxTest, MonthlySheetLayoutAndCalendar) {
    NEED_READER();
    const CaseData c = example("school-year-vacations");
    const CaseResult r = kelvo::calc::run(c);
    const Json book = written(c, r);
    // The months start with March at index 0, so index 5 is August. This is a reference into
    // `book`, which therefore has to stay a named variable.
    const Json& s = book["sheets"][5];
    ASSERT_EQ(s["name"], "월급제(2026-08)");

    const double widths[] = {18, 15, 13, 16, 14, 14, 14, 21};
    for (int col = 0; col < 8; ++col) EXPECT_EQ(s["widths"][col_name(col)], stored_width(widths[col])) << col_name(col);
    // Rows 20 to 25 are the six calendar weeks, all of the same height; rows 26 and 27 hold the
    // closing note.
    EXPECT_EQ(s["heights"], Json::parse(R"({"1": 39.75, "2": 21.0, "4": 42.0, "13": 28.0, "18": 25.0, "20": 48.0,
        "21": 48.0, "22": 48.0, "23": 48.0, "24": 48.0, "25": 48.0, "26": 22.0, "27": 22.0})"));
    // In text order A13:G13 comes before A1:H1, because a digit sorts before the colon.
    EXPECT_EQ(s["merges"], Json::parse(R"(["A13:G13", "A15:H16", "A18:G18", "A1:H1", "A26:H27", "A3:H3", "B2:D2",
                                           "F2:H2"])"));
    EXPECT_EQ(s["print_area"], Json::parse(R"(["$A$1:$H$27"])"));

    EXPECT_EQ(value_of(s, "A1"), "2026학년도 월급제 임금 산정 (2026-08)");
    expect_look(s, "A1", {.size = 18, .bold = true, .h = "left", .v = "center"});
    const Json line2 = Json::parse(R"({"A2": "계약기간:", "B2": "2026-03-02 ~ 2027-02-28", "E2": "성명:", "F2": "정민지"})");
    for (const auto& [a, v] : line2.items()) {
        EXPECT_EQ(value_of(s, a), v) << a;
        expect_look(s, a, {.v = "center"});
    }
    EXPECT_EQ(value_of(s, "A3"),
              "월급제 산정구간: 2026-08-01 ~ 2026-08-31   |   산정 유급일수: 6일 / 해당 월 유급일수: 26일   |   "
              "기본급 유형: 2유형   |   방학기간 포함 월");
    expect_look(s, "A3", {.size = 10, .v = "center"});

    const char* const headings[] = {"항목", "기준월액", "단시간\n계수", "적용월액", "지급방식", "산정\n유급일수", "월\n유급일수", "지급액"};
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(value_of(s, col_name(col) + "4"), headings[col]);
        // The outer box replaces the thin top and bottom lines that header has already set.
        expect_look(s, col_name(col) + "4", box(header(col == 1 || col == 2), "double", "medium"));
    }

    // A prorated line and a full-payment line ("-" in F), with their styles.
    const Json items = Json::parse(R"({"A5": "기본급", "B5": 2144500, "C5": 1, "D5": 2144500, "E5": "일할계산", "F5": 6,
        "G5": 26, "H5": 494880, "A10": "정기상여금", "B10": 500000, "D10": 500000, "E10": "전액지급", "F10": "-",
        "H10": 500000, "A12": "가족수당"})");
    for (const auto& [a, v] : items.items()) EXPECT_EQ(value_of(s, a), v) << a;
    // Row 12 is the last item line before the total and stands for the style of the item rows.
    // Item, base amount, applied amount and payment are bold, and the three amounts have the
    // thousands format.
    for (int col = 0; col < 8; ++col) {
        Look want = box({.size = 10, .bold = col == 0 || col == 1 || col == 3 || col == 7, .h = "center", .v = "center",
                         .wrap = true});
        if (col == 1 || col == 3 || col == 7) want.format = "#,##0";
        expect_look(s, col_name(col) + "12", want);
    }
    EXPECT_EQ(value_of(s, "A13"), "지급액 합계");
    EXPECT_EQ(value_of(s, "H13"), 1203800);
    // The total row turns the heading's lines around, medium above and double below.
    expect_look(s, "A13", box({.bold = true, .h = "center", .v = "center"}, "medium", "double"));
    expect_look(s, "H13", box({.bold = true, .h = "center", .v = "center", .format = "#,##0"}, "medium", "double"));
    EXPECT_EQ(value_of(s, "A15"), "※ 월급제 시트는 수당별 지급액만 산출하며 보험료 공제는 계산하지 않습니다.");
    expect_look(s, "A15", {.size = 9, .color = "666666", .v = "top", .wrap = true});
    // The spacer rows must not be written at all. value_of would also give null for a cell that is
    // styled but blank, so the cell list is asked directly.
    for (const char* empty : {"A14", "A17"}) EXPECT_FALSE(s["cells"].contains(empty)) << empty;

    // Calendar heading, weekday row and the six weeks of August (Saturday the 1st to Monday the 31st).
    EXPECT_EQ(value_of(s, "A18"), "유급일수 판정 달력 (2026-08)");
    expect_look(s, "A18", {.size = 12, .bold = true, .fill = "D9EAF7", .h = "left", .v = "center", .top = "medium",
                           .bottom = "medium", .left = "medium", .right = "medium"});
    EXPECT_EQ(value_of(s, "H18"), "판정 요약");
    expect_look(s, "H18", {.bold = true, .fill = "D9EAF7", .h = "center", .v = "center", .top = "medium",
                           .bottom = "medium", .left = "medium", .right = "medium"});
    // The week runs from Monday to Sunday, so column G holds the Sundays and is the only one with
    // a red heading.
    const char* const weekdays[] = {"월", "화", "수", "목", "금", "토", "일"};
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(value_of(s, col_name(col) + "19"), weekdays[col]);
        Look want = header(false);
        want.size = 10, want.bold = true, want.color = col == 6 ? "C00000" : "000000";
        expect_look(s, col_name(col) + "19", want);
    }
    EXPECT_EQ(value_of(s, "H19"), "색상 / 합계");
    expect_look(s, "H19", header(false));

    const Look day = box({.size = 8.5, .bold = true, .h = "left", .v = "top", .wrap = true});
    const struct {
        const char* address;
        const char* text;
        const char* fill;
    } days[] = {
        {"A20", nullptr, "FFFFFF"},
        {"F20", "1일\n무급 | 방학기간", "FCE4D6"},
        {"F22", "15일\n유급 | 방학 중 유급공휴일(광복절)", "E2F0D9"},
        {"G24", "30일\n유급 | 주휴일", "E2F0D9"},
        {"A25", "31일\n유급 | 소정근로일", "E2F0D9"},
        {"G25", nullptr, "FFFFFF"},
    };
    for (const auto& d : days) {
        // A null pointer stands for a calendar cell without a date. Such a cell has no value but
        // must still carry the border and the white fill.
        EXPECT_EQ(value_of(s, d.address), d.text ? Json(d.text) : Json()) << d.address;
        Look want = day;
        want.fill = d.fill;
        expect_look(s, d.address, want);
    }
    const struct {
        const char* text;
        const char* fill;
        bool bold;
    } summary[] = {{"■ 유급일", "E2F0D9", true},         {"■ 무급일", "FCE4D6", true},
                   {"■ 산정구간 외", "E7E6E6", true},     {"달력 자동판정  6일", "FFFFFF", false},
                   {"날짜 미지정 추가  +0일", "FFFFFF", false}, {"최종 산정  6일", "FFCEB0", true}};
    // The legend and the counts stand in column H beside the week rows, one line per week. The
    // final count is the automatic one plus the days added without a date: 6 + 0 = 6.
    for (int week = 0; week < 6; ++week) {
        const std::string a = "H" + std::to_string(20 + week);
        EXPECT_EQ(value_of(s, a), summary[week].text);
        expect_look(s, a, box({.size = 9, .bold = summary[week].bold, .fill = summary[week].fill, .h = "center",
                               .v = "center", .wrap = true}));
    }
    EXPECT_EQ(value_of(s, "A26"),
              "※ 날짜 셀은 ‘날짜 / 유·무급 / 판정 사유’ 순서입니다. 수기 확정값 또는 날짜를 지정하지 않은 추가 유급일수는 "
              "특정 날짜의 색상에 포함되지 않습니다.\n※ 방학기간 대체공휴일 무급: 광복절 대체공휴일");
    expect_look(s, "A26", {.size = 8.5, .color = "666666", .v = "top", .wrap = true});

    // February 2027 spans four weeks: the last two week rows are empty white cells.
    const Json& feb = book["sheets"][11];
    ASSERT_EQ(feb["name"], "월급제(2027-02)");
    EXPECT_EQ(value_of(feb, "A20"), "1일\n무급 | 방학기간");
    EXPECT_EQ(value_of(feb, "G23"), "28일\n유급 | 주휴일");
    for (int row : {24, 25}) {
        for (int col = 0; col < 7; ++col) {
            const std::string a = col_name(col) + std::to_string(row);
            EXPECT_EQ(value_of(feb, a), Json()) << a;
            Look want = day;
            want.fill = "FFFFFF";
            expect_look(feb, a, want);
        }
    }
    // Four Sundays are weekly holidays; 설날 전날 (Saturday) and 설날 다음날 stay paid in the vacation.
    EXPECT_EQ(value_of(feb, "H25"), "최종 산정  6일");
    EXPECT_EQ(feb["print_area"], Json::parse(R"(["$A$1:$H$27"])"));
}

TEST_F(XlsxTest, MonthlySheetMarksDaysOutsideTheWindowAndAHandFixedCount) {
    NEED_READER();
    CaseData c = example("extension-switch");
    // The text sets the month's counted paid days by hand, here 20 for April 2026. The other
    // months keep their automatic count.
    c.counted_paid_days_overrides = "2026-04=20";
    const Json book = written(c, kelvo::calc::run(c));
    // Index 0 is the daily-rate sheet in this example, so the monthly sheets start at 1.
    const Json& march = book["sheets"][1];
    ASSERT_EQ(march["name"], "월급제(2026-03)");
    // 2 March lies in the daily-rate stretch, before the monthly window.
    EXPECT_EQ(value_of(march, "A21"), "2일\n제외 | 월급제 산정구간 외");
    expect_look(march, "A21", box({.size = 8.5, .color = "666666", .fill = "E7E6E6", .h = "left", .v = "top",
                                   .wrap = true}));

    const Json& april = book["sheets"][2];
    ASSERT_EQ(april["name"], "월급제(2026-04)");
    // With a count fixed by hand, the fifth summary line says so in place of the days added
    // without a date, and its fill is peach instead of white.
    EXPECT_EQ(value_of(april, "H24"), "수기 확정값 적용");
    expect_look(april, "H24", box({.size = 9, .fill = "FFCEB0", .h = "center", .v = "center", .wrap = true}));
    EXPECT_EQ(value_of(april, "H25"), "최종 산정  20일");
}

TEST_F(XlsxTest, NamesThatLookLikeFormulasStayText) {
    NEED_READER();
    // The first name reads as a formula and the second as an error value, the two kinds of text
    // that a reader or writer may take for something other than a string.
    for (const std::string name : {"=SUM(A1:A2)", "#N/A"}) {
        SCOPED_TRACE(name);
        CaseData c = example("extension-switch");
        c.name = name;
        const Json book = written(c, kelvo::calc::run(c));
        // The three places where the name appears: the daily-rate row, the heading of a monthly
        // sheet and the heading of the summary, which is sheet 4 after three months.
        for (const auto& [sheet, address] : {std::pair{0, "A6"}, std::pair{1, "F2"}, std::pair{4, "B2"}}) {
            const Json& cell = book["sheets"][sheet]["cells"][address];
            EXPECT_EQ(cell["value"], name) << address;
            // The type is checked as well as the value, because a formula can be read back as the
            // very same text.
            EXPECT_EQ(cell["type"], "s") << address;
        }
    }
}

// ---- school year and summary ----------------------------------------------------

// A school year runs from March to February: the daily-rate sheet takes that of its
// stretch's start, a monthly sheet that of its month, the summary the span of both.
TEST_F(XlsxTest, TitlesNameTheSchoolYearOfTheirSheet) {
    NEED_READER();
    CaseData january = example("daily-substitute-3weeks");
    // The leave and the signing date move along with the contract, so that the case stays
    // consistent and is calculated without problems.
    january.start = january.leave_start = "2026-01-05";
    january.end = january.leave_end = "2026-01-23";
    january.signed_on = "2026-01-02";
    const struct {
        const char* what;
        CaseData c;
        std::vector<std::pair<std::string, std::string>> titles;  // sheet, title
    } rows[] = {
        {"daily-rate in January 2026", january,
         {{"대체근로자(일급제)", "2025학년도 1개월 미만 근로자 임금 산정"}, {"합계", "2025학년도 인건비 산정 합계"}}},
        {"daily-rate in March 2027", example_moved("daily-substitute-3weeks", 1, dir_),
         {{"대체근로자(일급제)", "2027학년도 1개월 미만 근로자 임금 산정"}, {"합계", "2027학년도 인건비 산정 합계"}}},
        {"monthly across March 2026", example("part-time-cook-across-march"),
         {{"월급제(2026-02)", "2025학년도 월급제 임금 산정 (2026-02)"},
          {"월급제(2026-03)", "2026학년도 월급제 임금 산정 (2026-03)"},
          {"합계", "2025~2026학년도 인건비 산정 합계"}}},
        {"school year 2027", example_moved("school-year-vacations", 1, dir_),
         {{"월급제(2027-03)", "2027학년도 월급제 임금 산정 (2027-03)"},
          {"월급제(2028-02)", "2027학년도 월급제 임금 산정 (2028-02)"},
          {"합계", "2027학년도 인건비 산정 합계"}}},
        {"switch in 2026", example("extension-switch"),
         {{"대체근로자(일급제)", "2026학년도 1개월 미만 근로자 임금 산정"},
          {"월급제(2026-05)", "2026학년도 월급제 임금 산정 (2026-05)"},
          {"합계", "2026학년도 인건비 산정 합계"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CaseResult r = kelvo::calc::run(row.c);
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list. Without this stop, the write would throw for a case with problems.
        ASSERT_TRUE(r.problems.empty()) << r.problems.front();
        const Json book = written(row.c, r);
        // Looking sheets up by name lets each row list only the titles it is about.
        for (const auto& [sheet, title] : row.titles) EXPECT_EQ(value_of(sheet_named(book, sheet), "A1"), title);
    }
}

// The summary lists every part with its amount; its total is the report's, to the won.
TEST_F(XlsxTest, SummarySheetTotalsThePartsAsTheReportDoes) {
    NEED_READER();
    for (const char* name :
         {"daily-substitute-3weeks", "extension-switch", "part-time-cook-across-march", "school-year-vacations"}) {
        SCOPED_TRACE(name);
        const CaseData c = example(name);
        const CaseResult r = kelvo::calc::run(c);
        const Json book = written(c, r);
        const Json& s = book["sheets"].back();
        ASSERT_EQ(s["name"], "합계");

        const std::string report = kelvo::cases::report::render_result(c, r);
        const std::string marker = "   지급액 합계   ";
        // Searches from the end, because the label may occur earlier in the report and the overall
        // total is the last one.
        const auto at = report.rfind(marker);
        ASSERT_NE(at, std::string::npos);
        std::string report_total;
        // Collects the digits, passes over the thousands commas and stops at the first other
        // character, so 7,038,480 becomes 7038480.
        for (char ch : report.substr(at + marker.size()))
            if (ch >= '0' && ch <= '9') report_total += ch;
            else if (ch != ',') break;

        const std::size_t parts = r.monthly_results.size() + (r.daily ? 1 : 0);
        // The parts start in row 6. The switching example has three months and one daily-rate
        // part, so its total is in row 10.
        const int total_row = 6 + static_cast<int>(parts);
        long long sum = 0;
        // A part row without an amount gives null, and the conversion then throws, so a gap in the
        // list cannot pass as zero.
        for (int row = 6; row < total_row; ++row) sum += value_of(s, "C" + std::to_string(row)).get<long long>();
        EXPECT_EQ(value_of(s, "A" + std::to_string(total_row)), "지급액 합계");
        EXPECT_EQ(value_of(s, "C" + std::to_string(total_row)), std::stoll(report_total));
        // The sum of the rows is compared apart from the total cell, so a wrong part is noticed
        // even if the total is right.
        EXPECT_EQ(sum, std::stoll(report_total));
        // The note begins two rows below the total and is two rows high, so the printed area ends
        // three rows below it.
        EXPECT_EQ(s["print_area"], Json::array({"$A$1:$D$" + std::to_string(total_row + 3)}));
    }
}

TEST_F(XlsxTest, SummarySheetLayout) {
    NEED_READER();
    const CaseData c = example("extension-switch");
    // The sheet is copied here because the workbook is a temporary that is gone after this
    // statement.
    const Json s = sheet_named(written(c, kelvo::calc::run(c)), "합계");

    EXPECT_EQ(s["merges"], Json::parse(R"(["A10:B10", "A12:D13", "A1:D1"])"));
    EXPECT_EQ(s["heights"], Json::parse(R"({"1": 39.75, "2": 21.0, "3": 21.0, "5": 28.5, "6": 24.0, "7": 24.0,
        "8": 24.0, "9": 24.0, "10": 28.0})"));
    // The raw string needs its own delimiter, because texts such as "월급제 (2026-03)" contain a
    // bracket followed by a quote, which would end a plain one. The total is the sum of the four
    // parts: 1,234,560 + 1,194,920 + 2,304,500 + 2,304,500 = 7,038,480.
    const Json cells = Json::parse(R"json({
        "A1": "2026학년도 인건비 산정 합계", "A2": "성명:", "B2": "최유진", "C2": "직종:", "D2": "특수교육지도사",
        "A3": "계약기간:", "B3": "2026-03-02 ~ 2026-05-31",
        "A5": "구분", "B5": "산정기간", "C5": "지급액", "D5": "산정 내역",
        "A6": "일급제", "B6": "2026-03-02 ~ 2026-03-15", "C6": 1234560, "D6": "‘대체근로자(일급제)’ 시트",
        "A7": "월급제 (2026-03)", "B7": "2026-03-16 ~ 2026-03-31", "C7": 1194920, "D7": "‘월급제(2026-03)’ 시트",
        "A9": "월급제 (2026-05)", "C9": 2304500,
        "A10": "지급액 합계", "C10": 7038480, "D10": null,
        "A12": "※ 지급액은 고용보험료 등을 공제하기 전의 금액이며, 구분별 산정 내역은 각 시트에 있습니다."})json");
    for (const auto& [a, v] : cells.items()) EXPECT_EQ(value_of(s, a), v) << a;

    expect_look(s, "A1", {.size = 18, .bold = true, .h = "left", .v = "center"});
    expect_look(s, "B2", {.v = "center"});
    expect_look(s, "C5", box(header(false), "double", "medium"));
    expect_look(s, "B8", box({.h = "center", .v = "center", .wrap = true}));
    expect_look(s, "C8", box({.h = "center", .v = "center", .wrap = true, .format = "#,##0"}));
    expect_look(s, "C10", box({.bold = true, .h = "center", .v = "center", .format = "#,##0"}, "medium", "double"));
    // D10 has no text but closes the total row, so it needs the same borders as the cells beside
    // it.
    expect_look(s, "D10", box({.bold = true, .h = "center", .v = "center"}, "medium", "double"));
    expect_look(s, "A12", {.size = 9, .color = "666666", .v = "top", .wrap = true});
}

// ---- command-line tool and a real spreadsheet program -------------------------

TEST_F(XlsxTest, CommandLineExportsLikeTheWindow) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    const std::string cli = shell_quoted(KELVO_CLI);
    const fs::path out = dir_ / "결과.xlsx";

    Outcome ok = shell(cli + " export-xlsx " + shell_quoted((SOURCE_DIR / "examples/extension-switch.json").string()) + " " +
                   shell_quoted(out.string()));
    EXPECT_EQ(ok.status, 0);
    // Standard output carries just the path of the written file and a line break, so a script can
    // use it as it is.
    EXPECT_EQ(ok.out, out.string() + "\n");
    EXPECT_TRUE(fs::exists(out));

    CaseData bad = example("extension-switch");
    // An end date before the start makes a file that can be read but not calculated, which is a
    // different failure from the unreadable one below.
    bad.end = "2026-02-01";
    bad.save(dir_ / "bad.json");
    const Outcome refused = shell(cli + " export-xlsx " + shell_quoted((dir_ / "bad.json").string()) + " " +
                              shell_quoted((dir_ / "no.xlsx").string()) + " 2>/dev/null");
    EXPECT_EQ(refused.status, 1);
    // The expected text comes from the calculation itself, one problem per line, so the test holds
    // when the wording changes.
    std::string listed;
    for (const auto& p : kelvo::calc::run(bad).problems) listed += p + "\n";
    // Without this check, two empty texts would compare equal and hide that no problem was found.
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(refused.out, listed);
    EXPECT_FALSE(fs::exists(dir_ / "no.xlsx"));

    const Outcome unreadable = shell(cli + " export-xlsx " + shell_quoted((dir_ / "missing.json").string()) + " " +
                                 shell_quoted((dir_ / "no.xlsx").string()) + " 2>&1");
    EXPECT_EQ(unreadable.status, 2);
    // The folder blocks the target as in the saving test. Failing to read the input and failing to
    // write the output both end with status 2, while status 1 is for problems in the case.
    fs::create_directories(dir_ / "taken.xlsx" / "x");
    // The order of the redirections matters: standard error goes to the captured output first, and
    // only then is standard output thrown away.
    const Outcome unwritable = shell(cli + " export-xlsx " + shell_quoted((SOURCE_DIR / "examples/extension-switch.json").string()) +
                                 " " + shell_quoted((dir_ / "taken.xlsx").string()) + " 2>&1 >/dev/null");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.out.rfind("엑셀 파일을 저장할 수 없습니다: ", 0), 0u) << unwritable.out;
    // A missing argument has a status of its own, apart from the failures in reading, calculating
    // and writing.
    EXPECT_EQ(shell(cli + " export-xlsx only-one.json 2>/dev/null").status, 64);
}

TEST_F(XlsxTest, LibreOfficeConvertsTheWorkbook) {
    // This test does not need openpyxl, so it checks for its own program and can run where the
    // reading tests are skipped.
    if (!kelvo_test::have_program("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const CaseData c = example("extension-switch");
    const fs::path book = dir_ / "book.xlsx";
    kelvo::exports::workbook::write(c, kelvo::calc::run(c), book);
    const fs::path pdf = kelvo_test::convert_to_pdf(book);
    // An empty path means that the conversion gave no PDF, and there would be no pages to count.
    ASSERT_FALSE(pdf.empty());
    // One page per sheet: each sheet is fitted to one landscape page.
    if (kelvo_test::have_program("pdfinfo")) {
        // The example has five sheets: one daily-rate, three monthly and the total. A sheet that
        // spilled over its page would raise the count.
        EXPECT_EQ(kelvo_test::pdf_pages(pdf), 5);
    }
}

}  // namespace

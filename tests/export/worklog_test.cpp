// The work-status log, read back with openpyxl (tests/export/xlsx_dump.py), a reader that
// shares nothing with our SpreadsheetML editing.
#include "kelvo/export/worklog.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kelvo/atomic_file.h"
#include "kelvo/export/errors.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"
#include "tests/export/hwpx_test_support.h"
#include "tests/export/xlsx_test_support.h"

namespace {

using namespace kelvo_test;
using kelvo::ymd;
using kelvo::cases::model::CaseData;
using kelvo::cases::typed;
using Json = nlohmann::json;
namespace wl = kelvo::exports::worklog;
namespace zip_package = kelvo::ooxml::zip_package;

// Template edits need this namespace to find elements. The refusal test also puts it on a wrong
// root element, so that sheet is rejected for its kind and not for its namespace.
constexpr std::string_view MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const INSTRUCTIONS = "작성요령";
// In the template the sample is the second sheet part and the instructions the first. Months still
// precede the instructions in the written log, so sheet order there comes from the workbook part
// and not from part numbers.
const char* const SAMPLE_PART = "xl/worksheets/sheet2.xml";
const char* const INSTRUCTIONS_PART = "xl/worksheets/sheet1.xml";

// Builds the smallest case these tests expect typed() to accept. The dates go in as raw strings,
// so the refusal test can pass impossible or empty ones through the same helper.
CaseData contract(const std::string& start, const std::string& end, const std::string& name = "김하늘") {
    CaseData c;
    c.start = start;
    c.end = end;
    c.name = name;
    c.job_type = "교무행정사";
    c.begin_time = " 08:40 ";  // trimmed in the heading
    c.end_time = "16:40";
    c.original_worker = "박서연";  // a substitute's case is complete with the worker replaced
    return c;
}

// Returns a reference into `book`, which has to outlive it. A missing sheet is recorded as a
// non-fatal failure, and the static object returned holds empty "cells" and "heights", so lookups
// in those two keep working and the test can finish reporting.
const Json& sheet_named(const Json& book, const std::string& name) {
    for (const Json& s : book["sheets"])
        if (s["name"] == name) return s;
    ADD_FAILURE() << "no sheet " << name;
    static const Json none = Json::object({{"cells", Json::object()}, {"heights", Json::object()}});
    return none;
}

std::vector<std::string> sheet_names(const Json& book) {
    std::vector<std::string> out;
    for (const Json& s : book["sheets"]) out.push_back(s["name"]);
    return out;
}

// Gives null both for a cell that was not stored and for one stored with formatting but no value.
// Tests that care about the difference check `cells` themselves.
Json value_of(const Json& sheet, const std::string& address) {
    return sheet["cells"].contains(address) ? sheet["cells"][address]["value"] : Json();
}

std::string cell(char col, int row) { return std::string(1, col) + std::to_string(row); }

// The day numbers in a 일자 row, 0 for an empty cell.
std::vector<int> days_in_row(const Json& sheet, int row) {
    // Columns B to F are Monday to Friday, so the result lines up with a detail::Week: a contract
    // ending on Thursday 5 March gives {2, 3, 4, 5, 0}.
    std::vector<int> out;
    for (char col = 'B'; col <= 'F'; ++col) {
        const Json v = value_of(sheet, cell(col, row));
        out.push_back(v.is_null() ? 0 : v.get<int>());
    }
    return out;
}

// Expected look of a cell; an empty text means "not set".
struct Look {
    // The defaults describe a plain log cell, so a test names just what differs. Designated
    // initialisers must follow the declaration order, which matters when fields are added or
    // moved.
    double size = 11;
    bool bold = false;
    std::string h, v = "center";
    bool box = false;
    std::string fill;
    std::string format = "General";
    std::string color;  // of the font; empty: automatic
};

// Compares the whole look, so an attribute left out of `want` is still checked against its
// default. The ASSERT leaves this helper alone; the calling test goes on to its next cell.
void expect_look(const Json& sheet, const std::string& address, const Look& want) {
    SCOPED_TRACE(sheet["name"].get<std::string>() + "!" + address);
    ASSERT_TRUE(sheet["cells"].contains(address)) << "cell not written";
    const Json& c = sheet["cells"][address];
    EXPECT_EQ(c["font"]["name"], "맑은 고딕");
    EXPECT_EQ(c["font"]["size"].get<double>(), want.size);
    EXPECT_EQ(c["font"]["bold"].get<bool>(), want.bold);
    // The dump gives null for an unset attribute. Mapping it to an empty string lets one
    // comparison cover both "not set" and a concrete value.
    EXPECT_EQ(c["font"]["color"].is_null() ? "" : c["font"]["color"].get<std::string>(), want.color);
    EXPECT_EQ(c["align"]["h"].is_null() ? "" : c["align"]["h"].get<std::string>(), want.h);
    EXPECT_EQ(c["align"]["v"].is_null() ? "" : c["align"]["v"].get<std::string>(), want.v);
    // A box means all four sides thin and black, and no box means all four unset; a cell with a
    // partial border fails either way.
    for (const char* side : {"top", "bottom", "left", "right"}) {
        const Json& s = c["border"][side];
        if (want.box) {
            EXPECT_EQ(s, Json::parse(R"({"style": "thin", "color": "000000"})")) << side;
        } else {
            EXPECT_TRUE(s.is_null()) << side;
        }
    }
    EXPECT_EQ(c["fill"]["color"].is_null() ? "" : c["fill"]["color"].get<std::string>(), want.fill);
    // The pattern type is compared just for cells that should be shaded. For the others the unset
    // colour checked above is enough.
    if (!want.fill.empty()) {
        EXPECT_EQ(c["fill"]["type"], "solid");
    }
    EXPECT_EQ(c["format"], want.format);
}

// A cell that carries no border (absent, or stored without one).
bool unboxed(const Json& sheet, const std::string& address) {
    // Unlike expect_look, this accepts an absent cell, because rows cleared below the last block
    // may be either dropped or left without formatting.
    if (!sheet["cells"].contains(address)) return true;
    const Json& b = sheet["cells"][address]["border"];
    return b["top"].is_null() && b["bottom"].is_null() && b["left"].is_null() && b["right"].is_null();
}

// Each test works in a scratch directory named after itself and keeps its log and edited template
// there. Tests either go through written() for a dump of the log or call wl::write directly when
// they need the package, the path or a refusal.
class WorklogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = scratch_dir(std::string("worklog-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing and turning a passed test
        // into a failed one.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Writes the log and reads it back; the caller skips without openpyxl.
    Json written(const CaseData& c, const std::optional<fs::path>& tpl = std::nullopt) {
        // The file name is fixed, so a second call in the same test replaces the first log. The
        // returned Json is already in memory and stays valid, which lets loops and
        // before-and-after comparisons call this repeatedly.
        const fs::path out = dir_ / "log.xlsx";
        EXPECT_EQ(wl::write(typed(c), out, tpl), out);
        return dump_workbook(out);
    }

    // A copy of our template with the sample sheet edited by `edit`.
    fs::path template_with(const std::function<void(xmlNodePtr)>& edit) {
        // The edit happens on a package in memory and goes to the scratch directory, so the
        // default template is unchanged for other tests.
        zip_package::Package pkg = zip_package::read(wl::default_template());
        zip_package::Entry* sample = pkg.find(SAMPLE_PART);
        xml::Document doc = xml::Document::parse(sample->data, SAMPLE_PART);
        edit(doc.root());
        // The edited tree has to be serialised back into the entry before the package is written;
        // otherwise the archive would hold the unedited sheet.
        sample->data = doc.dump();
        const fs::path out = dir_ / "form.xlsx";
        zip_package::write(out, pkg);
        return out;
    }

    fs::path dir_;
};

// GTEST_SKIP returns from the function it is expanded in, so this belongs at the top of a test
// body. Inside a helper it would leave the helper while the test carried on.
#define NEED_READER() \
    if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl"

// ---- months and weeks ----------------------------------------------------------------

TEST(WorklogCalendar, MonthsRunFromTheStartMonthToTheEndMonth) {
    using M = std::vector<kelvo::YearMonth>;
    using kelvo::year_month;
    // Both ends are inclusive, and a single contract day is enough to bring in its month.
    EXPECT_EQ(wl::detail::months(ymd(2026, 3, 1), ymd(2026, 3, 31)), (M{year_month(2026, 3)}));
    // 28 February is one Saturday, yet February is listed. Whether a month has any weekday to show
    // is left to weekday_weeks.
    EXPECT_EQ(wl::detail::months(ymd(2026, 2, 28), ymd(2026, 3, 5)), (M{year_month(2026, 2), year_month(2026, 3)}));
    // The sequence has to roll from December into January of the next year, so 30 November to 1
    // February gives four months.
    EXPECT_EQ(wl::detail::months(ymd(2026, 11, 30), ymd(2027, 2, 1)),
              (M{year_month(2026, 11), year_month(2026, 12), year_month(2027, 1), year_month(2027, 2)}));
}

TEST(WorklogCalendar, WeeksKeepTheWeekdaysOfTheMonthInsideTheContract) {
    using W = std::vector<wl::detail::Week>;
    // Each expected week has five slots, Monday first. A slot is 0 when its day lies in another
    // month or outside the contract, and a week with five zeros is left out altogether.
    struct Row {
        const char* what;
        int year;
        unsigned month;
        kelvo::Date start, end;
        W weeks;
    };
    // In the mid-week row the contract starts on Wednesday 11 March, giving {0, 0, 11, 12, 13},
    // and ends on Tuesday 17 March, giving {16, 17, 0, 0, 0}. The weeks before and after have no
    // contract day and do not appear.
    const Row rows[] = {
        // The week of 23 February has no March weekday; 1 March is a Sunday.
        {"whole March", 2026, 3, ymd(2026, 3, 1), ymd(2026, 3, 31),
         {{2, 3, 4, 5, 6}, {9, 10, 11, 12, 13}, {16, 17, 18, 19, 20}, {23, 24, 25, 26, 27}, {30, 31, 0, 0, 0}}},
        {"begins on a Saturday", 2026, 2, ymd(2026, 2, 28), ymd(2026, 3, 5), {}},
        {"ends on a Thursday", 2026, 3, ymd(2026, 2, 28), ymd(2026, 3, 5), {{2, 3, 4, 5, 0}}},
        {"December days before 1 January", 2026, 1, ymd(2026, 1, 1), ymd(2026, 2, 27),
         {{0, 0, 0, 1, 2}, {5, 6, 7, 8, 9}, {12, 13, 14, 15, 16}, {19, 20, 21, 22, 23}, {26, 27, 28, 29, 30}}},
        {"begins mid-week, ends mid-week", 2026, 3, ymd(2026, 3, 11), ymd(2026, 3, 17),
         {{0, 0, 11, 12, 13}, {16, 17, 0, 0, 0}}},
        {"before the contract", 2026, 3, ymd(2026, 4, 1), ymd(2026, 4, 30), {}},
    };
    for (const Row& r : rows) EXPECT_EQ(wl::detail::weekday_weeks(kelvo::year_month(r.year, r.month), r.start, r.end), r.weeks) << r.what;
}

// ---- the written log -------------------------------------------------------------------

TEST_F(WorklogTest, MarchGetsFiveBlocksAndTheFooterInRow21) {
    NEED_READER();
    const Json book = written(contract("2026-03-01", "2026-03-31"));
    EXPECT_EQ(sheet_names(book), (std::vector<std::string>{"2026-03", INSTRUCTIONS}));
    const Json& s = sheet_named(book, "2026-03");

    // The complete expected content of the sheet by address. The fixed rows are 1 to 4; each week
    // then takes three rows from row 5, one row stays blank, and the footer follows: 5 + 3 * 5 + 1
    // = 21.
    std::map<std::string, Json> want = {
        {"A1", "2026년 3월 근무상황부"},
        {"A2", "근무시간: 08:40 ~ 16:40     (휴게포함)"},
        {"E2", "성명:"},
        {"F2", "김하늘"},
        {"A3", "직종: 교무행정사    계약기간: 2026. 3. 1. ~ 2026. 3. 31."},
        {"B4", "월"}, {"C4", "화"}, {"D4", "수"}, {"E4", "목"}, {"F4", "금"},
        {"A21", "담당자: ____________  (서명)"},
    };
    // 2 March, a substitute public holiday, is shown like any weekday; its attendee cell
    // names it.
    want["B6"] = "3·1절 대체공휴일";
    const std::vector<std::vector<int>> days = {
        {2, 3, 4, 5, 6}, {9, 10, 11, 12, 13}, {16, 17, 18, 19, 20}, {23, 24, 25, 26, 27}, {30, 31, 0, 0, 0}};
    // Block b has its dates in row 5 + 3b, attendees in 6 + 3b and confirmers in 7 + 3b. Zero days
    // are not added to the map, so the check below demands that those cells are empty.
    for (int b = 0; b < 5; ++b) {
        want[cell('A', 5 + 3 * b)] = "일자";
        want[cell('A', 6 + 3 * b)] = "출근자";
        want[cell('A', 7 + 3 * b)] = "확인자";
        for (int d = 0; d < 5; ++d)
            if (days[b][d]) want[cell(static_cast<char>('B' + d), 5 + 3 * b)] = days[b][d];
    }
    // Every other cell is empty: the sample's texts are gone.
    for (const auto& [address, c] : s["cells"].items())
        EXPECT_EQ(c["value"], want.count(address) ? want[address] : Json()) << address;
    // The loop above walks the stored cells and would miss one that was not written at all, so
    // this checks the other direction.
    for (const auto& [address, v] : want) EXPECT_TRUE(s["cells"].contains(address)) << address;

    // The merges are in text order, not cell order: "A21:F21" precedes "A2:C2" because '1' sorts
    // before ':'.
    EXPECT_EQ(s["merges"], Json::parse(R"(["A1:F1", "A21:F21", "A2:C2", "A3:F3"])"));
    EXPECT_EQ(s["print_area"], Json::parse(R"(["$A$1:$F$21"])"));
    // Row 20 separates the last block from the footer and must not carry over a table border.
    EXPECT_TRUE(unboxed(s, "A20") && unboxed(s, "F20"));
}

// The months come first, so that the printed log begins with them; the instructions follow.
TEST_F(WorklogTest, EveryMonthOfTheContractGetsASheetBeforeTheInstructions) {
    NEED_READER();
    struct Row {
        const char* start;
        const char* end;
        std::vector<std::string> sheets;
        std::vector<std::string> titles;
        std::vector<int> footers;
        const char* period;
    };
    // The footer row is 6 + 3 * weeks. February has no week (6) and March one (9); 14 to 31
    // December has three (15), and 1 to 8 January has two, the first holding just a Friday (12).
    const Row rows[] = {
        {"2026-02-28", "2026-03-05", {"2026-02", "2026-03", INSTRUCTIONS}, {"2026년 2월 근무상황부", "2026년 3월 근무상황부"},
         {6, 9}, "2026. 2. 28. ~ 2026. 3. 5."},
        {"2026-12-14", "2027-01-08", {"2026-12", "2027-01", INSTRUCTIONS}, {"2026년 12월 근무상황부", "2027년 1월 근무상황부"},
         {15, 12}, "2026. 12. 14. ~ 2027. 1. 8."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.start);
        const Json book = written(contract(r.start, r.end));
        // This has to be fatal because the loop below indexes the sheets by position and relies on
        // the months coming first.
        ASSERT_EQ(sheet_names(book), r.sheets);
        for (std::size_t i = 0; i < r.titles.size(); ++i) {
            const Json& s = book["sheets"][i];
            SCOPED_TRACE(s["name"].get<std::string>());
            EXPECT_EQ(value_of(s, "A1"), r.titles[i]);
            // The whole contract on every sheet, not the month's part of it.
            EXPECT_EQ(value_of(s, "A3"), "직종: 교무행정사    계약기간: " + std::string(r.period));
            const std::string footer = std::to_string(r.footers[i]);
            EXPECT_EQ(value_of(s, "A" + footer), "담당자: ____________  (서명)");
            EXPECT_EQ(s["print_area"], Json::array({"$A$1:$F$" + footer}));
            std::vector<std::string> merges = {"A1:F1", "A2:C2", "A3:F3", "A" + footer + ":F" + footer};
            // The footer's merge changes place in text order with its row, "A15" coming before
            // "A2:" but "A6" after "A3:", so the expected list is sorted to match the dump.
            std::sort(merges.begin(), merges.end());
            EXPECT_EQ(s["merges"], Json(merges));
        }
    }
    // February has no weekday in the contract: no block at all. March has one.
    const Json book = written(contract("2026-02-28", "2026-03-05"));
    std::vector<std::string> filled;
    for (const auto& [address, c] : sheet_named(book, "2026-02")["cells"].items())
        if (!c["value"].is_null()) filled.push_back(address);
    // Listed in the text order of the JSON keys. With no blocks, just the headings, the weekday
    // names and the footer in A6 hold a value.
    EXPECT_EQ(filled, (std::vector<std::string>{"A1", "A2", "A3", "A6", "B4", "C4", "D4", "E2", "E4", "F2", "F4"}));
    const Json& mar = sheet_named(book, "2026-03");
    EXPECT_EQ(value_of(mar, "A5"), "일자");
    EXPECT_EQ(days_in_row(mar, 5), (std::vector<int>{2, 3, 4, 5, 0}));
    // Row 8 is the blank row before the footer in row 9. A label here would mean that a second
    // block had been written.
    EXPECT_TRUE(value_of(mar, "A8").is_null());
}

// The job and the whole contract period stay readable: the longest job names of the
// standard fit on the row across A to F; a longer typed one wraps onto a taller row.
TEST_F(WorklogTest, JobAndPeriodSpanTheWholeRow) {
    NEED_READER();
    const struct {
        const char* job;
        std::optional<double> height;  // of row 3; none: the form's
    } rows[] = {{"특수교육지원센터행정실무사", std::nullopt},
                {"특수교육관련서비스지원가", std::nullopt},
                {"특수교육지원센터 행정실무사(장애학생 통학 지원 및 교육활동 보조 담당)", 38.25}};
    // Held by value on purpose: sheet_named returns a reference into the dump, and that temporary
    // is gone once this statement ends.
    const Json form = sheet_named(dump_workbook(wl::default_template()), "근무상황부");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.job);
        // Two-digit months and days at both ends make the period text as long as it gets, so the
        // job names are tried against the least room.
        CaseData c = contract("2027-11-29", "2027-12-31");
        c.job_type = row.job;
        const Json book = written(c);
        for (const char* name : {"2027-11", "2027-12"}) {  // the second is a copy of the first
            const Json& s = sheet_named(book, name);
            EXPECT_EQ(value_of(s, "A3"), "직종: " + std::string(row.job) + "    계약기간: 2027. 11. 29. ~ 2027. 12. 31.");
            EXPECT_EQ(s["cells"]["A3"]["align"]["wrap"], true);
            // Rows without a height of their own must keep the form's, so a row made taller when
            // it need not be fails too.
            EXPECT_EQ(s["heights"]["3"], row.height ? Json(*row.height) : form["heights"]["3"]) << name;
        }
    }
}

TEST_F(WorklogTest, NamesAreStoredAsText) {
    NEED_READER();
    // These could be taken for a formula, a number or padded text. "0012" would lose its zeros as
    // a number, and the last entry shows that the name's surrounding spaces are kept, unlike those
    // of the working times.
    for (const std::string name : {"=1+2", "+82 10 1234", "@김하늘", "0012", " 김하늘 "}) {
        const Json book = written(contract("2026-03-02", "2026-03-06", name));
        const Json& f2 = sheet_named(book, "2026-03")["cells"]["F2"];
        EXPECT_EQ(f2["value"], name);
        // The value alone would not tell text from a formula with the same characters, so the
        // stored cell type is checked as well.
        EXPECT_EQ(f2["type"], "s") << name;
    }
}

TEST_F(WorklogTest, CellsTakeTheLogsFormatting) {
    NEED_READER();
    // December 2025 fills its first week; January 2026 begins on a Thursday; February has
    // four blocks after January's five. The later months are copies of December's sheet.
    const Json book = written(contract("2025-12-01", "2026-02-27"));
    const Json& jan = sheet_named(book, "2026-01");
    const Look box{.h = "center", .box = true};
    // Date cells are shaded and use the whole-number format, which tells them from the otherwise
    // identical empty and signature cells.
    const Look day{.h = "center", .box = true, .fill = "FFE7D8", .format = "0"};
    expect_look(jan, "A1", {.size = 15, .bold = true, .h = "center"});
    expect_look(jan, "A2", {.h = "left"});
    expect_look(jan, "E2", {.h = "right"});
    expect_look(jan, "F2", {.h = "center"});
    expect_look(jan, "A3", {.h = "left"});
    // The sample's grey shading of the heading row stays: only font, alignment and border are set.
    expect_look(jan, "B4", {.bold = true, .h = "center", .box = true, .fill = "F2F2F2"});
    expect_look(jan, "A4", {.h = "center", .box = true, .fill = "F2F2F2"});
    // The corner above the row labels is formatted like the rest of the heading row but must hold
    // no text.
    EXPECT_TRUE(value_of(jan, "A4").is_null());
    for (const char* label : {"A5", "A6", "A7", "A17", "A19"}) expect_look(jan, label, box);
    // E5 is Thursday 1 January, the first date of the month. F17 below is Friday 30 January, the
    // last date in the fifth block (5 + 3 * 4 = 17).
    expect_look(jan, "E5", day);
    expect_look(jan, "F17", day);
    EXPECT_EQ(jan["cells"]["E5"]["type"], "n");
    // 29 to 31 December: empty, boxed, and unshaded although December's dates stood there.
    for (const char* empty : {"B5", "C5", "D5"}) {
        expect_look(jan, empty, box);
        EXPECT_TRUE(value_of(jan, empty).is_null()) << empty;
    }
    for (const char* signature : {"B6", "F7", "C18"}) expect_look(jan, signature, box);
    expect_look(jan, "A21", {.h = "right"});

    // February: nothing of the fifth block is left around the footer, which moves up to row 18.
    const Json& feb = sheet_named(book, "2026-02");
    // February 2026 has the weeks of the 2nd, 9th, 16th and 23rd, so its footer is in row 6 + 3 *
    // 4 = 18.
    EXPECT_EQ(feb["print_area"], Json::parse(R"(["$A$1:$F$18"])"));
    expect_look(feb, "A18", {.h = "right"});
    expect_look(feb, "F16", box);
    // Rows 17 to 21 held the fifth block, the blank row and the footer in the five-block months.
    // Borders and explicit heights must both be gone, or the shorter month would print with traces
    // of them.
    for (int row : {17, 18, 19, 20, 21}) {
        for (char col = 'A'; col <= 'F'; ++col) EXPECT_TRUE(unboxed(feb, cell(col, row))) << cell(col, row);
        EXPECT_FALSE(feb["heights"].contains(std::to_string(row))) << row;
    }
}

// A weekday not worked says why in its attendee cell, small and grey, still boxed: the
// holiday first (in a vacation too), then the vacation (cleaning days are worked), then
// the absence or the leave.
TEST_F(WorklogTest, DaysNotWorkedSayWhyInTheAttendeeRow) {
    NEED_READER();
    // 21 December 2026 is a Monday, so December has its attendee rows at 6 and 9. January starts
    // on a Friday and has them at 6, 9 and 12.
    CaseData c = contract("2026-12-21", "2027-01-15");
    c.work_form = "방학 중 비근무자";
    using Row = nlohmann::ordered_json;
    // The vacation runs across New Year. The cleaning day has an empty end and so covers 11
    // January alone: the 12th is still expected to be vacation.
    c.school_calendar = {Row{{"kind", "방학기간"}, {"start", "2026-12-28"}, {"end", "2027-01-12"}},
                         Row{{"kind", "청소일"}, {"start", "2027-01-11"}, {"end", ""}}};
    // 30 December is also a vacation day, so it tests the precedence: D9 must give the vacation as
    // the reason, not the absence.
    c.absent_dates = "2026-12-22, 2026-12-30";
    c.paid_leave_dates = "2026-12-23, 2027-01-14";
    const Json book = written(c);
    const Json& dec = sheet_named(book, "2026-12");
    const Json& jan = sheet_named(book, "2027-01");
    using Cells = std::vector<Json>;
    const Json none;
    EXPECT_EQ((Cells{value_of(dec, "B6"), value_of(dec, "C6"), value_of(dec, "D6"), value_of(dec, "E6"), value_of(dec, "F6")}),
              (Cells{none, "결근", "휴가", none, "기독탄신일"}));
    EXPECT_EQ((Cells{value_of(dec, "B9"), value_of(dec, "C9"), value_of(dec, "D9"), value_of(dec, "E9"), value_of(dec, "F9")}),
              (Cells{"방학", "방학", "방학", "방학", none}));  // 1 January is not December's
    // 1 January lies inside the vacation as well, and the holiday's name wins.
    EXPECT_EQ(value_of(jan, "F6"), "1월 1일");
    EXPECT_EQ((Cells{value_of(jan, "B12"), value_of(jan, "C12"), value_of(jan, "D12"), value_of(jan, "E12"), value_of(jan, "F12")}),
              (Cells{none, "방학", none, "휴가", none}));
    const Look grey{.size = 9, .h = "center", .box = true, .color = "808080"};
    const Look box{.h = "center", .box = true};
    for (const char* off : {"C6", "F6", "B9"}) expect_look(dec, off, grey);
    for (const char* off : {"F6", "C12", "E12"}) expect_look(jan, off, grey);
    // Days worked, and the dates and the confirmer's row, stay as they were.
    expect_look(dec, "B6", box);
    expect_look(jan, "B12", box);
    // F9 is Friday 8 January, a vacation day in the middle block. The date cell B11 and the
    // confirmer cell B10 show that the grey style stays within the attendee row.
    expect_look(jan, "F9", grey);
    expect_look(jan, "B11", {.h = "center", .box = true, .fill = "FFE7D8", .format = "0"});
    EXPECT_TRUE(value_of(jan, "B10").is_null());

    // A worker who works in vacations has no vacation days; the holidays stay.
    c.work_form = "상시근무자";
    // Nothing but the work form has changed, so the vacation texts disappearing from B9 and C12
    // can be put down to it. The school calendar is still in the case.
    const Json working = written(c);
    EXPECT_TRUE(value_of(sheet_named(working, "2026-12"), "B9").is_null());
    EXPECT_EQ(value_of(sheet_named(working, "2027-01"), "F6"), "1월 1일");
    EXPECT_EQ(value_of(sheet_named(working, "2027-01"), "C12"), none);
}

TEST_F(WorklogTest, SampleSizesMarginsAndOtherSheetsCarryOver) {
    NEED_READER();
    const Json form = dump_workbook(wl::default_template());
    const Json& sample = sheet_named(form, "근무상황부");
    // Writes directly instead of through written(), because the path is needed again below to look
    // at the raw package parts.
    const fs::path out = dir_ / "log.xlsx";
    wl::write(typed(contract("2026-03-01", "2026-05-31")), out);
    const Json book = dump_workbook(out);
    ASSERT_EQ(sheet_names(book), (std::vector<std::string>{"2026-03", "2026-04", "2026-05", INSTRUCTIONS}));
    for (const char* name : {"2026-03", "2026-04", "2026-05"}) {
        const Json& s = sheet_named(book, name);
        SCOPED_TRACE(name);
        EXPECT_EQ(s["widths"], sample["widths"]);
        EXPECT_EQ(s["widths"].size(), 6u);
        for (const char* row : {"1", "2", "3", "4"}) EXPECT_EQ(s["heights"][row], sample["heights"][row]) << row;
        // Each block takes its heights from the sample's first block, rows 5 to 7: row 19 gives 5
        // + 14 % 3 = 7. The three months have five weeks each, so the range fits all of them.
        for (int row = 5; row <= 19; ++row)
            EXPECT_EQ(s["heights"][std::to_string(row)], sample["heights"][std::to_string(5 + (row - 5) % 3)]) << row;
        EXPECT_EQ(s["margins"], sample["margins"]);
        EXPECT_EQ(s["gridlines"], false);
        EXPECT_EQ(s["paper"], 9);
        EXPECT_EQ(s["orientation"], "portrait");
        EXPECT_EQ(s["fit"], Json::parse("[1, 1]"));
        EXPECT_EQ(s["fit_to_page"], true);
    }
    // The instruction sheet, its print area included, is the template's; the first month
    // is the tab that opens.
    EXPECT_EQ(sheet_named(book, INSTRUCTIONS), sheet_named(form, INSTRUCTIONS));
    const std::string workbook = zip_package::read(out).find("xl/workbook.xml")->data;
    EXPECT_NE(workbook.find("activeTab=\"0\""), std::string::npos) << workbook;
    // localSheetId is a zero-based sheet position. With three months in front, the instructions
    // are at 3, so the print area has to be renumbered or it would apply to a month's sheet.
    EXPECT_NE(workbook.find("localSheetId=\"3\">'작성요령'!$A$1:$B$8<"), std::string::npos) << workbook;
    // The dump shows just what the reader extracts. Comparing the raw part shows that the
    // instruction sheet's XML is carried over byte for byte.
    EXPECT_EQ(zip_package::read(out).find(INSTRUCTIONS_PART)->data,
              zip_package::read(wl::default_template()).find(INSTRUCTIONS_PART)->data);
}

TEST_F(WorklogTest, SampleWithoutHeightsOrPageSetupGetsTheDefaults) {
    NEED_READER();
    // Takes away everything the previous test saw carried over: row heights, the fit-to-page
    // property, the view and the page setup. What the log then shows must come from the writer
    // itself.
    const fs::path form = template_with([](xmlNodePtr ws) {
        for (xmlNodePtr row : xml::descendants(ws, MAIN, "row")) xmlUnsetProp(row, BAD_CAST "ht");
        for (const char* part : {"sheetPr", "sheetViews", "pageSetup"})
            for (xmlNodePtr e : xml::children(ws, MAIN, part)) xml::remove(e);
    });
    const Json book = written(contract("2026-03-01", "2026-03-31"), form);
    const Json& s = sheet_named(book, "2026-03");
    for (int block = 0; block < 5; ++block) {
        // Date rows are left without a height, while the attendee and confirmer rows get one so
        // that there is room to sign.
        EXPECT_FALSE(s["heights"].contains(std::to_string(5 + 3 * block)));
        EXPECT_EQ(s["heights"][std::to_string(6 + 3 * block)], 43.5);
        EXPECT_EQ(s["heights"][std::to_string(7 + 3 * block)], 43.5);
    }
    EXPECT_FALSE(s["heights"].contains("1"));
    EXPECT_EQ(s["gridlines"], false);
    EXPECT_EQ(s["paper"], 9);
    EXPECT_EQ(s["orientation"], "portrait");
    EXPECT_EQ(s["fit"], Json::parse("[1, 1]"));
    EXPECT_EQ(s["fit_to_page"], true);
}

// A copy gets no relationships part of its own, so nothing in it may point into one; and
// only the first month's tab is selected (several selected tabs edit together).
TEST_F(WorklogTest, CopiesLeaveLinkedPartsAndTheTabSelectionToTheFirstSheet) {
    // Adds two relationship references to the sample, one on an existing element and one on a new
    // element. No openpyxl is needed here, as the assertions read the XML directly.
    const fs::path form = template_with([](xmlNodePtr ws) {
        xmlNsPtr r = xmlSearchNsByHref(ws->doc, ws, BAD_CAST "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        xmlNewNsProp(xml::children(ws, MAIN, "pageSetup").front(), r, BAD_CAST "id", BAD_CAST "rId1");
        xmlNewNsProp(xml::append_element(ws, "legacyDrawing"), r, BAD_CAST "id", BAD_CAST "rId2");
    });
    const fs::path out = dir_ / "log.xlsx";
    wl::write(typed(contract("2026-03-01", "2026-04-30")), out, form);
    const zip_package::Package pkg = zip_package::read(out);
    std::vector<std::string> names;
    for (const auto& e : pkg.entries) names.push_back(e.name);
    // The first month reuses the sample's own part and the second is added at the end as sheet3.
    // No worksheet relationships part is among the entries.
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                               "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                                               "xl/workbook.xml", INSTRUCTIONS_PART, SAMPLE_PART, "xl/worksheets/sheet3.xml"}));
    const std::string& first = pkg.find(SAMPLE_PART)->data;
    const std::string& copy = pkg.find("xl/worksheets/sheet3.xml")->data;
    EXPECT_NE(first.find("<legacyDrawing r:id=\"rId2\"/>"), std::string::npos);
    EXPECT_NE(first.find("tabSelected=\"1\""), std::string::npos);
    EXPECT_EQ(copy.find("r:id"), std::string::npos) << copy;
    EXPECT_EQ(copy.find("tabSelected"), std::string::npos) << copy;
    // The copy loses just the reference on pageSetup, not the element, so its print settings
    // survive.
    EXPECT_NE(copy.find("<pageSetup "), std::string::npos) << copy;
}

// ---- refusals ----------------------------------------------------------------------

// The log is written from the typed case only: a case whose contract dates or name are
// missing or wrong is refused with its input problems before any template is looked for.
TEST_F(WorklogTest, CasesWithoutAContractOrANameCannotBeTyped) {
    struct Row {
        const char* start;
        const char* end;
        const char* name;
        std::string message;
    };
    // A row may have several problems at once, such as a bad start date with an empty end and
    // name, so the test looks for its message among them instead of comparing the whole list. The
    // last name is all white space, including a full-width space, and counts as missing.
    const Row rows[] = {
        {"2026-13-01", "", "", "계약시작일: 달력에 없는 날짜입니다: '2026-13-01'"},
        {"", "2026-02-30", "", "계약종료일: 달력에 없는 날짜입니다: '2026-02-30'"},
        {"", "", "", "계약시작일을 입력하세요"},
        {"2026-03-01", "", "", "계약종료일을 입력하세요"},
        {"2026-03-02", "2026-03-01", "", "계약종료일이 계약시작일보다 빠릅니다"},
        {"2026-03-01", "2026-03-01", " \t\u3000", "성명을 입력하세요"},
    };
    for (const Row& r : rows) {
        const auto problems = kelvo::cases::interpret(contract(r.start, r.end, r.name)).problems;
        EXPECT_NE(std::find(problems.begin(), problems.end(), r.message), problems.end()) << r.message;
        EXPECT_THROW(typed(contract(r.start, r.end, r.name)), kelvo::ValidationError) << r.message;
    }
}

TEST_F(WorklogTest, MissingOrUnreadableTemplateLeavesTheTargetAsItWas) {
    const fs::path out = dir_ / "log.xlsx";
    // The known content lets the end of the test show that no refused write touched the target.
    kelvo::write_file_atomically(out, "old");
    const CaseData c = contract("2026-03-01", "2026-03-31");

    const fs::path missing = dir_ / "서식" / "근무상황부.xlsx";
    // The call is made twice for each template, once for the exact message and once for the
    // exception type, because callers can depend on either.
    EXPECT_EQ(message_of([&] { wl::write(typed(c), out, missing); }),
              "근무상황부 양식을 찾을 수 없습니다: " + kelvo::path_text(missing));
    EXPECT_THROW(wl::write(typed(c), out, missing), kelvo::exports::MissingFileError);

    const fs::path text = dir_ / "text.xlsx";
    kelvo::write_file_atomically(text, "근무상황부\n");
    EXPECT_EQ(message_of([&] { wl::write(typed(c), out, text); }),
              "근무상황부 양식 " + text.string() + ": 손상되었거나 ZIP 형식이 아닌 파일이라 읽을 수 없습니다");

    // Archives that are not workbooks, or workbooks we cannot fill.
    const fs::path zip = dir_ / "zip.xlsx";
    // Spoils a fresh copy of the default template for each case, so faults do not add up, and
    // overwrites the same zip file. `why` includes its leading punctuation, since the text after
    // the path starts differently from case to case.
    const auto refused = [&](const std::function<void(zip_package::Package&)>& spoil, const std::string& why) {
        zip_package::Package pkg = zip_package::read(wl::default_template());
        spoil(pkg);
        zip_package::write(zip, pkg);
        const std::string got = message_of([&] { wl::write(typed(c), out, zip); });
        EXPECT_EQ(got, "근무상황부 양식 " + zip.string() + why);
        EXPECT_THROW(wl::write(typed(c), out, zip), kelvo::exports::InvalidContentError) << why;
    };
    // This relies on [Content_Types].xml being the first entry in the template.
    refused([](auto& p) { p.entries.erase(p.entries.begin()); }, ": 엑셀 통합 문서(XLSX)가 아닙니다 ([Content_Types].xml 없음)");
    refused([](auto& p) { p.find("xl/workbook.xml")->data = "<workbook>"; },
            " 안의 xl/workbook.xml의 XML 형식이 올바르지 않습니다 (1행)");
    // The XML is well formed and in the right namespace, so the refusal has to come from the root
    // element's name.
    refused([](auto& p) { p.find(SAMPLE_PART)->data = "<chartsheet xmlns=\"" + std::string(MAIN) + "\"/>"; },
            "의 시트 '근무상황부'은(는) 워크시트가 아닙니다");
    refused([](auto& p) { std::erase_if(p.entries, [](const auto& e) { return e.name == "xl/styles.xml"; }); },
            ": 엑셀 통합 문서에 있어야 할 부분(xl/styles.xml)이 없습니다");
    refused(
        [](auto& p) {
            // Searching with the closing quote finds the sheet's name attribute and not the print
            // area, where an apostrophe follows the name. The replaced length leaves the quote in
            // place. The new name is the one the March contract needs for its own sheet.
            auto& wb = p.find("xl/workbook.xml")->data;
            wb.replace(wb.find("작성요령\""), std::string("작성요령").size(), "2026-03");
        },
        ": 같은 이름의 시트가 이미 있습니다: 2026-03");

    EXPECT_EQ(kelvo::read_file(out), "old");
    // The list also shows that no temporary file was left behind and that the missing template's
    // folder was not created.
    EXPECT_EQ(file_names(dir_), (std::vector<std::string>{"log.xlsx", "text.xlsx", "zip.xlsx"}));
}

TEST_F(WorklogTest, CreatesFoldersAndReplacesAnExistingLog) {
    // Neither parent folder exists yet. The u8 literals build the path from UTF-8 whatever the
    // narrow encoding is.
    const fs::path out = dir_ / fs::path(u8"새 폴더") / fs::path(u8"3월") / fs::path(u8"근무상황부.xlsx");
    EXPECT_EQ(wl::write(typed(contract("2026-03-01", "2026-03-31")), out), out);
    const std::string first = kelvo::read_file(out);
    // The longer contract makes the second log differ from the first, so the comparison below
    // proves a replacement and not just a write that did not fail.
    wl::write(typed(contract("2026-03-01", "2026-04-30")), out);
    EXPECT_NE(kelvo::read_file(out), first);
    EXPECT_EQ(file_names(out.parent_path()), (std::vector<std::string>{"근무상황부.xlsx"}));
}

// A real spreadsheet program opens the log: LibreOffice prints one page per sheet.
TEST_F(WorklogTest, LibreOfficeConvertsTheLogToPdf) {
    if (!have_program("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path log = dir_ / "log.xlsx";
    wl::write(typed(contract("2026-03-01", "2026-04-30")), log);
    const fs::path pdf = convert_to_pdf(log);
    ASSERT_FALSE(pdf.empty());
    // Counting pages is an extra: without pdfinfo the test still requires that the conversion
    // produced a file.
    if (have_program("pdfinfo")) {
        // Two months and the instruction sheet make three pages. A sheet spilling onto a second
        // page would raise the count.
        EXPECT_EQ(pdf_pages(pdf), 3);
    }
}

}  // namespace

// Reading a record into the typed case: the input problems in their fixed order, and the
// typed values of complete cases.
#include <functional>

#include <gtest/gtest.h>

#include "kelvo/case/typed_case.h"
#include "kelvo/rules/tables.h"

namespace {

using kelvo::ymd;
using kelvo::cases::CalendarKind;
using kelvo::cases::CalendarRow;
using kelvo::cases::interpret;
using kelvo::cases::model::CaseData;
using kelvo::cases::model::Json;
using kelvo::rules::daily::Attendance;

// Takes the folder from a compile-time macro, so the tests run from any working directory. Each
// call reads the file again and returns a separate value, which lets a test edit its case without
// touching another's.
CaseData example(const char* file) {
    return CaseData::load(std::filesystem::path(KELVO_SOURCE_DIR) / "examples" / file);
}

// Puts the three texts into the object unchecked, so unknown kinds and impossible dates reach
// interpret as a user would have entered them.
Json calendar_row(const char* kind, const char* start, const char* end) {
    return Json{{"kind", kind}, {"start", start}, {"end", end}};
}

TEST(Interpret, ProblemsComeInTheOrderOfTheChecks) {
    struct Row {
        const char* what;
        std::function<void(CaseData&)> edit;
        std::vector<std::string> problems;
    };
    // Each row edits a fresh, otherwise complete case. The expected list follows the order of the
    // checks, not the order of the edits: in the first row the hours are set fourth, yet their
    // message comes last.
    const Row rows[] = {
        {"every kind of check at once",
         [](CaseData& c) {
             c.name = "";
             c.job_type = "기타";
             c.workdays = "";
             c.daily_hours = 30;
             c.weekly_holiday_basis = "x";
             c.amounts["기본급"] = -1;
             c.longevity_years = -2;
             // The first date is valid and the second is not, so the message must quote the bad
             // entry alone rather than the whole text.
             c.absent_dates = "2026-03-05, 2026-02-30";
             // With an unreadable start date, the work pattern's message is expected once here,
             // not twice as in the next row.
             c.start = "2026-13-01";
             c.original_worker = "";
             c.leave_kind = "";
             c.birth = "1988/04/31";
             c.pay_grade_selection = "3유형";
         },
         {"성명을 입력하세요", "직종이 '기타'입니다 — 사업부서 기준을 별도로 확인하세요",
          "소정근로요일을 하나 이상 올바르게 입력하세요", "주휴시간 산정 기준을 다시 선택하세요",
          "기본급 기준월액은 0 이상이어야 합니다", "근속연수은 0 이상이어야 합니다",
          "결근일: 달력에 없는 날짜입니다: '2026-02-30'", "계약시작일: 달력에 없는 날짜입니다: '2026-13-01'",
          "원근로자 성명을 입력하세요", "복무 및 휴직 종류를 입력하세요", "생년월일: 달력에 없는 날짜입니다: '1988/04/31'",
          "기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다", "1일 소정근로시간은 24시간 이하로 입력하세요"}},
        // Readable contract dates: the contract repeats the work pattern's problem.
        {"work pattern twice",
         [](CaseData& c) {
             c.workdays = "";
             c.weekly_holiday = "일요일";
             c.end = "2026-03-01";
         },
         {"소정근로요일을 하나 이상 올바르게 입력하세요", "소정근로요일을 하나 이상 올바르게 입력하세요"}},
        // The list inputs give their first problem only.
        {"first list problem",
         [](CaseData& c) {
             c.weekly_holiday_granted = "2, 3";
             c.weekly_holiday_denied = "3";
             c.extra_paid_holidays_by_month = "2026-03=x";
         },
         {"주휴 발생·미발생에 같은 주차가 있습니다: 3"}},
        {"both attendances",
         [](CaseData& c) {
             c.absent_dates = "2026-03-05";
             c.paid_leave_dates = "2026-03-05";
             c.month_paid_days_overrides = "2026-03=20\n2026-3=21";
         },
         {"2026-03-05: 결근일과 유급휴가일에 동시에 입력되었습니다"}},
        // Vacation rows are read before cleaning rows, whatever their order.
        {"calendar kinds in their order",
         [](CaseData& c) {
             // The row number in the message is the position in the record's list, counted from
             // one. The vacation row stands second and stays row 2 although it is read first.
             c.school_calendar = {calendar_row("청소일", "2026-13-01", ""), calendar_row("방학기간", "2026-03-05", "2026-03-04")};
         },
         {"학교 일정 2행: 종료일이 시작일보다 빠릅니다"}},
        {"unknown calendar kind",
         [](CaseData& c) {
             // Row 1 has an impossible month, yet the unknown kind in row 2 is what gets reported:
             // the kinds of all rows are settled before a cleaning date is read.
             c.school_calendar = {calendar_row("청소일", "2026-13-01", ""), calendar_row("개학", "2026-03-05", "")};
         },
         {"학교 일정 2행: 구분은 방학기간 또는 청소일이어야 합니다"}},
        // Dates far apart and in the wrong order: the extension date is read before the order.
        {"extension and implausible years",
         [](CaseData& c) {
             c.start = "1800-01-01";
             c.end = "1700-01-01";
             c.extension_start = "2026-02-30";
             c.daily_hours = 0;
         },
         {"1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다", "달력에 없는 날짜입니다: '2026-02-30'",
          "계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요"}},
    };
    for (const auto& r : rows) {
        // Loaded inside the loop, so that one row's edits cannot leak into the next.
        CaseData c = example("daily-substitute-3weeks.json");
        r.edit(c);
        const auto i = interpret(c);
        EXPECT_FALSE(i.typed) << r.what;
        // Compares the whole list, so a missing, extra or misplaced message fails the row; the
        // streamed text tells which row it was.
        EXPECT_EQ(i.problems, r.problems) << r.what;
    }
}

TEST(Interpret, ASchoolYearOffInVacationsIsTyped) {
    const auto i = interpret(example("school-year-vacations.json"));
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty. On failure the first problem is shown.
    ASSERT_TRUE(i.typed) << (i.problems.empty() ? "" : i.problems.front());
    EXPECT_TRUE(i.problems.empty());
    const auto& c = *i.typed;
    EXPECT_EQ(c.start(), ymd(2026, 3, 2));
    EXPECT_EQ(c.end(), ymd(2027, 2, 28));
    EXPECT_EQ(c.contract.extension_start(), std::nullopt);
    EXPECT_EQ(c.birth, ymd(1979, 11, 3));
    EXPECT_EQ(c.signed_on, ymd(2026, 2, 25));
    EXPECT_EQ(c.first_hired, std::nullopt);
    // Without a first hiring date, service counts from the contract start. The next test sets one
    // and expects that date instead.
    EXPECT_EQ(c.service_start(), ymd(2026, 3, 2));
    EXPECT_EQ(c.settlement_month, std::nullopt);
    EXPECT_FALSE(c.substitute);
    EXPECT_TRUE(c.off_in_vacations);
    EXPECT_EQ(c.holiday_basis, kelvo::rules::daily::WeeklyHolidayHours::FIFTH);
    // Compared with the table's own lookup instead of a fixed grade, so the test keeps to the
    // table if a job's grade changes there.
    EXPECT_EQ(c.pay_grade, kelvo::rules::tables::pay_grade_for_job("초등보육전담사"));
    // The rows keep the record's order, vacation and cleaning mixed; the periods and days checked
    // below are drawn from them by kind.
    const std::vector<CalendarRow> rows{{CalendarKind::VACATION, ymd(2026, 7, 20), ymd(2026, 8, 28)},
                                        {CalendarKind::CLEANING, ymd(2026, 8, 26), ymd(2026, 8, 28)},
                                        {CalendarKind::VACATION, ymd(2027, 1, 4), ymd(2027, 2, 26)},
                                        {CalendarKind::CLEANING, ymd(2027, 2, 24), ymd(2027, 2, 26)}};
    EXPECT_EQ(c.calendar, rows);
    const std::vector<kelvo::cases::model::Period> vacations{{ymd(2026, 7, 20), ymd(2026, 8, 28)},
                                                             {ymd(2027, 1, 4), ymd(2027, 2, 26)}};
    EXPECT_EQ(c.vacation_periods, vacations);
    // Cleaning rows become single days with both ends included: 26 to 28 August gives three dates.
    const std::set<kelvo::Date> cleaning{ymd(2026, 8, 26), ymd(2026, 8, 27), ymd(2026, 8, 28),
                                         ymd(2027, 2, 24), ymd(2027, 2, 25), ymd(2027, 2, 26)};
    EXPECT_EQ(c.cleaning_days, cleaning);
    EXPECT_TRUE(c.excluded_cleaning_days.empty());
    EXPECT_EQ(c.raw().job_type, "초등보육전담사");  // texts stay as typed
}

TEST(Interpret, ListsAndOverridesAreTyped) {
    CaseData raw = example("daily-substitute-3weeks.json");
    // Mixes separators, leaves out leading zeros and puts the later date first; the map comes out
    // keyed by date all the same.
    raw.absent_dates = "2026-03-05; 2026.3.4";
    raw.paid_leave_dates = "2026-03-06";
    raw.weekly_holiday_granted = "2";
    // A week repeated within one list is accepted and gives one entry, unlike a week named in both
    // lists.
    raw.weekly_holiday_denied = "1, 1";
    raw.extra_paid_holidays_by_month = "2026-04=2";
    raw.month_paid_days_overrides = "2026-03: 22";
    raw.first_hired = "2025-09-01";
    raw.extension_start = "2026-03-10";
    raw.settlement_month = "2026-03";
    // Cleaning rows count only for a worker off in vacations.
    raw.school_calendar = {calendar_row("청소일", "2026-03-07", "2026-03-09")};
    // Returns the typed case directly and throws on a problem, so no separate check is needed
    // before reading the fields.
    const auto c = kelvo::cases::typed(raw);
    const std::map<kelvo::Date, Attendance> attendance{
        {ymd(2026, 3, 4), Attendance::ABSENT}, {ymd(2026, 3, 5), Attendance::ABSENT}, {ymd(2026, 3, 6), Attendance::PAID_LEAVE}};
    EXPECT_EQ(c.attendance, attendance);
    // Weeks are entered from 1 but keyed from 0: denied week 1 becomes {0, false} and granted week
    // 2 becomes {1, true}.
    EXPECT_EQ(c.week_overrides, (std::map<std::int64_t, bool>{{0, false}, {1, true}}));
    EXPECT_EQ(c.extra_paid_holidays, (kelvo::cases::model::MonthMap{{kelvo::year_month(2026, 4), 2}}));
    EXPECT_EQ(c.month_paid_days, (kelvo::cases::model::MonthMap{{kelvo::year_month(2026, 3), 22}}));
    EXPECT_TRUE(c.counted_paid_days.empty());
    EXPECT_EQ(c.contract.extension_start(), ymd(2026, 3, 10));
    EXPECT_EQ(c.service_start(), ymd(2025, 9, 1));
    EXPECT_EQ(c.settlement_month, kelvo::year_month(2026, 3));
    EXPECT_TRUE(c.substitute);
    // The row itself is still typed and kept; it just yields no cleaning days for this substitute.
    EXPECT_EQ(c.calendar, (std::vector<CalendarRow>{{CalendarKind::CLEANING, ymd(2026, 3, 7), ymd(2026, 3, 9)}}));
    EXPECT_TRUE(c.cleaning_days.empty());
    EXPECT_TRUE(c.vacation_periods.empty());
}

// Two fields are emptied, but the exception carries one message: the missing end date, which is
// checked before the original worker's name.
TEST(Interpret, TypedRefusesWithTheFirstProblem) {
    CaseData c = example("daily-substitute-3weeks.json");
    c.end = "";
    c.original_worker = "";
    try {
        kelvo::cases::typed(c);
        // Reached when nothing was thrown; without it, a case accepted by mistake would pass the
        // test silently.
        ADD_FAILURE() << "typed a case without an end";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_STREQ(e.what(), "계약종료일을 입력하세요");
    }
}

}  // namespace

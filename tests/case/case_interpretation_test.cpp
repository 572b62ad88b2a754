// How the record's free-text inputs become the typed inputs of the wage rules.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"
#include "kelvo/rules/daily.h"
#include "kelvo/rules/tables.h"
#include "kelvo/types.h"

namespace {

namespace fs = std::filesystem;

using kelvo::Date;
using kelvo::iso;
using kelvo::ValidationError;
using kelvo::ymd;
namespace model = kelvo::cases::model;
using model::CaseData;
using model::Json;
using kelvo::rules::daily::Attendance;
using kelvo::rules::tables::PayGrade;

// Keeps the order of the list and any repeated dates, so expected texts check both.
std::string show(const std::vector<Date>& dates) {
    std::string out;
    for (Date d : dates) out += (out.empty() ? "" : " ") + iso(d);
    return out;
}
std::string show(const std::vector<std::int64_t>& numbers) {
    std::string out;
    for (auto n : numbers) out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}
// Writes the entries in the order the map holds them. That is the order of typing and not of the
// calendar, as the case with October before May shows.
std::string show(const model::MonthMap& map) {
    std::string out;
    for (const auto& [key, value] : map)
        out += (out.empty() ? "" : " ") + kelvo::month_text(key) + "=" + std::to_string(value);
    return out;
}
// Prints the stored index, which is one less than the week number the user types.
std::string show(const std::map<std::int64_t, bool>& overrides) {
    std::string out;
    for (const auto& [index, granted] : overrides)
        out += (out.empty() ? "" : " ") + std::to_string(index) + (granted ? ":granted" : ":denied");
    return out;
}
// The std::map sorts by date, so the expected texts are in calendar order whatever the order of
// input.
std::string show(const std::map<Date, Attendance>& map) {
    std::string out;
    for (const auto& [d, a] : map)
        out += (out.empty() ? "" : " ") + iso(d) + (a == Attendance::ABSENT ? ":absent" : a == Attendance::PAID_LEAVE ? ":paid" : ":normal");
    return out;
}
std::string show(const std::vector<model::Period>& periods) {
    std::string out;
    for (const auto& [s, e] : periods) out += (out.empty() ? "" : " ") + iso(s) + ".." + iso(e);
    return out;
}
// An empty optional is a normal outcome and gets its own word, which keeps it apart from an empty
// text or an error.
std::string show(const std::optional<Date>& d) { return d ? iso(*d) : "absent"; }
// The reason is added when there is one, so a payable bonus with an unexpected reason would show
// too.
std::string show(const model::BonusEligibility& e) {
    std::string out;
    for (const auto& [name, v] : e)
        out += (out.empty() ? "" : " | ") + name + (v.payable ? " payable" : " not payable") + (v.reason.empty() ? "" : ": " + v.reason);
    return out;
}


// The outcome of an operation as one text: what `show` makes of the result, or "error: " and the message.
template <typename F>
std::string outcome(F f) {
    // The show overloads for library containers must be declared above this template.
    // Argument-dependent lookup does not search this unnamed namespace for them, so a later one
    // would not be found.
    try {
        return show(f());
    } catch (const ValidationError& e) {
        // Other exception types are not caught and fail the test. The prefix keeps a message from
        // being mistaken for a result.
        return std::string("error: ") + e.what();
    }
}


// The caller passes the quoted text with its quotation marks, so that line breaks can be given in
// the escaped form the message shows.
std::string absence_format(const std::string& quoted) {
    return "error: 결근일: 날짜 형식이 올바르지 않습니다: " + quoted + " (예: 2026-03-02)";
}

// Blanks and line breaks do not separate dates: two dates joined by one are refused as a single
// malformed entry, and the message shows the break as \n. Repeats are found after reading, so
// 2026.3.5 and 2026-03-05 count as the same day. The order of typing is kept.
TEST(CaseDateList, SplitsAtCommasAndSemicolonsKeepsFirstOccurrences) {
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {" ,, ; ", ""},
        {"2026-03-05; 2026-03-05, 2026-03-12", "2026-03-05 2026-03-12"},
        {"2026-03-12, 2026-03-05", "2026-03-12 2026-03-05"},
        {"2026.3.5, 2026-03-05 ;2026/03/06", "2026-03-05 2026-03-06"},
        {"2026-03-05 2026-03-12", absence_format("'2026-03-05 2026-03-12'")},
        {"2026-03-05\n2026-03-12", absence_format("'2026-03-05\\n2026-03-12'")},
        {"2026-03-05, x", absence_format("'x'")},
        {"2026-02-30", "error: 결근일: 달력에 없는 날짜입니다: '2026-02-30'"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(outcome([&] { return CaseData::date_list(text, "결근일"); }), expected) << text;
}

// Empty pieces between separators are skipped, and a plus sign is accepted. A huge negative number
// is reported as being below 1, while a huge positive one is reported as no number.
TEST(CaseWeekList, WholeNumbersFromOneFirstOccurrenceKept) {
    const std::string label = "주휴 발생 확정 주차: ";
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {"1, 3, 3", "1 3"},
        {"3;1", "3 1"},
        {" +2 ,", "2"},
        {"0", "error: " + label + "주차 번호는 1 이상이어야 합니다"},
        {"2, -1", "error: " + label + "주차 번호는 1 이상이어야 합니다"},
        {"a", "error: " + label + "주차는 숫자로 입력하세요 ('a')"},
        {"1 2", "error: " + label + "주차는 숫자로 입력하세요 ('1 2')"},
        {"1\n2", "error: " + label + "주차는 숫자로 입력하세요 ('1\\n2')"},
        {"1.5", "error: " + label + "주차는 숫자로 입력하세요 ('1.5')"},
        {"2주", "error: " + label + "주차는 숫자로 입력하세요 ('2주')"},
        // Beyond 64 bits: refused, not rounded to the largest number (two such weeks would meet).
        {"3, 99999999999999999999", "error: " + label + "주차는 숫자로 입력하세요 ('99999999999999999999')"},
        {"9223372036854775807", "9223372036854775807"},
        {"-99999999999999999999", "error: " + label + "주차 번호는 1 이상이어야 합니다"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(outcome([&] { return CaseData::week_list(text, "주휴 발생 확정 주차"); }), expected) << text;
}

// Weeks are typed from 1 and stored from 0, so granted "1" and denied "4" give the indexes 0 and
// 3.
TEST(CaseWeekOverrides, GrantedAndDeniedWeeksBecomeIndexes) {
    struct Case {
        const char* granted;
        const char* denied;
        std::string expected;
    };
    // Weeks found in both lists are named in ascending order and as typed numbers: "5, 2, 3, 9"
    // against "3, 5, 2" reports 2, 3, 5. The granted list is read first, so its fault is the one
    // reported when both are bad.
    const Case cases[] = {
        {"1", "4", "0:granted 3:denied"},
        {"1, 3, 3", "", "0:granted 2:granted"},
        {"", "", ""},
        {"2", "3, 2", "error: 주휴 발생·미발생에 같은 주차가 있습니다: 2"},
        {"5, 2, 3, 9", "3, 5, 2", "error: 주휴 발생·미발생에 같은 주차가 있습니다: 2, 3, 5"},
        {"0", "", "error: 주휴 발생 확정 주차: 주차 번호는 1 이상이어야 합니다"},
        {"", "x", "error: 주휴 미발생 확정 주차: 주차는 숫자로 입력하세요 ('x')"},
        {"x", "0", "error: 주휴 발생 확정 주차: 주차는 숫자로 입력하세요 ('x')"},
    };
    for (const auto& c : cases) {
        CaseData r;
        r.weekly_holiday_granted = c.granted;
        r.weekly_holiday_denied = c.denied;
        EXPECT_EQ(outcome([&] { return r.week_overrides(); }), c.expected) << c.granted << " / " << c.denied;
    }
}

// Here a line break does separate entries, unlike in the date and week lists. Within an entry "="
// takes precedence over ":", so "2026:05=1" is split at the equals sign and the month text
// "2026:05" is refused.
TEST(CaseMonthMap, ReadsMonthValuePairsAndNamesEveryFault) {
    const std::string l = "error: 월별 추가 유급휴일: ";
    // Each entry is checked in a fixed order: month present, month valid, value an integer, value
    // not negative, month not repeated. Thus "2026-13=x" is reported for its month, and a repeated
    // month with -1 for its value.
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {"2026-05=1\n2026-10:1", "2026-05=1 2026-10=1"},
        {"2026-10=1, 2026-05=2", "2026-10=1 2026-05=2"},
        {"2026-03-01=27", "2026-03=27"},
        {" 2026.3 = 27 ; 2026/4: 0 ,\n", "2026-03=27 2026-04=0"},
        {"2026-05=+2, 2026-06=-0", "2026-05=2 2026-06=0"},
        {"2026-05", l + "'2026-05' — '2026-03=27' 형식으로 입력하세요"},
        {"2026-05 1", l + "'2026-05 1' — '2026-03=27' 형식으로 입력하세요"},
        {"=3", l + "연·월을 입력하세요"},
        {" : 3", l + "연·월을 입력하세요"},
        {"=x", l + "연·월을 입력하세요"},
        {"2026-05=x", l + "'x'은 정수가 아닙니다"},
        {"2026-05=", l + "''은 정수가 아닙니다"},
        {"2026-05=1.5", l + "'1.5'은 정수가 아닙니다"},
        {"2026-05=1=2", l + "'1=2'은 정수가 아닙니다"},
        {"2026-05:1:2", l + "'1:2'은 정수가 아닙니다"},
        {"2026-05=-1", l + "값은 0 이상이어야 합니다"},
        {"2026-05=1, 2026.5=2", l + "2026-05이 중복되었습니다"},
        {"2026-05=1, 2026-05=-1", l + "값은 0 이상이어야 합니다"},
        {"2026-13=1", "error: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {"2026-13=x", "error: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {"2026:05=1", "error: 월 형식이 올바르지 않습니다: '2026:05' (예: 2026-03)"},
    };
    for (const auto& [text, expected] : cases) {
        CaseData r;
        r.extra_paid_holidays_by_month = text;
        EXPECT_EQ(outcome([&] { return r.monthly_extra_paid_holidays(); }), expected) << text;
    }

    // Both fields use the same reader but put their own label into the message. One bad entry
    // refuses the whole text, even after a good one.
    CaseData r;
    r.month_paid_days_overrides = "2026-03=27, x";
    r.counted_paid_days_overrides = "2026-03=-2";
    EXPECT_EQ(outcome([&] { return r.monthly_paid_days_changes(); }),
              "error: 월별 유급일수: 'x' — '2026-03=27' 형식으로 입력하세요");
    EXPECT_EQ(outcome([&] { return r.monthly_counted_paid_days_changes(); }),
              "error: 월별 산정 유급일수: 값은 0 이상이어야 합니다");
    // The label is needed just for messages, so any text serves here.
    EXPECT_EQ(model::lookup(CaseData::month_int_map("2026-03=27, 2026-04=26", "x"), kelvo::year_month(2026, 4)), 26);
    // The key is year and month together: April 2025 does not find the entry for April 2026.
    EXPECT_EQ(model::lookup(CaseData::month_int_map("2026-03=27, 2026-04=26", "x"), kelvo::year_month(2025, 4)), std::nullopt);
}

// Both lists are read completely before they are compared, absences first. A malformed entry is
// therefore reported even when another date stands in both lists.
TEST(CaseAttendance, AbsencesAndPaidLeaveMustNotMeet) {
    struct Case {
        const char* absent;
        const char* paid;
        std::string expected;
    };
    // In the third case the shared day is written 2026.3.5 in one list and 2026-03-05 in the
    // other. The comparison is made on dates and not on texts.
    const Case cases[] = {
        {"2026-03-12, 2026-03-05", "2026-03-20", "2026-03-05:absent 2026-03-12:absent 2026-03-20:paid"},
        {"", "", ""},
        {"2026.3.5", "2026-03-20, 2026-03-05", "error: 2026-03-05: 결근일과 유급휴가일에 동시에 입력되었습니다"},
        {"x", "y", absence_format("'x'")},
        {"2026-03-05, x", "2026-03-05", absence_format("'x'")},
        {"2026-03-05", "2026-03-06 2026-03-07",
         "error: 유급휴가일: 날짜 형식이 올바르지 않습니다: '2026-03-06 2026-03-07' (예: 2026-03-02)"},
    };
    for (const auto& c : cases) {
        CaseData r;
        r.absent_dates = c.absent;
        r.paid_leave_dates = c.paid;
        EXPECT_EQ(outcome([&] { return r.attendance(); }), c.expected) << c.absent << " / " << c.paid;
    }
}

// Builds a row with all three members as texts. An empty end is the way to enter a single day.
Json row(const char* kind, const char* start, const char* end) {
    return Json{{"kind", kind}, {"start", start}, {"end", end}};
}

// Puts the rows into the record directly, without the conversions of from_form and from_dict, so
// tests can include entries that are no objects. The default work form is the one for which
// cleaning days and vacations count.
CaseData with_rows(std::vector<Json> rows, const char* work_form = "방학 중 비근무자") {
    CaseData c;
    c.work_form = work_form;
    c.school_calendar = std::move(rows);
    return c;
}

// The exclusions are a list, and their order is part of what the tests check.
std::string show_excluded(const std::vector<std::pair<Date, std::string>>& excluded) {
    std::string out;
    for (const auto& [d, reason] : excluded) out += (out.empty() ? "" : " ") + iso(d) + "=" + reason;
    return out;
}
// The set yields the days in calendar order, without repeats.
std::string show_days(const std::set<Date>& days) { return show(std::vector<Date>(days.begin(), days.end())); }

// Each day of a cleaning row goes either to the cleaning days or, with a reason, to the excluded
// ones.
TEST(CaseCleaningDays, WeekendsAndHolidaysAreExcludedWithTheirReasons) {
    // 1 January 2026 is a holiday, the 2nd a Friday, and the 3rd and 4th are a weekend. One of the
    // four days remains.
    const CaseData c = with_rows({row("청소일", "2026-01-01", "2026-01-04")});
    EXPECT_EQ(show_days(c.cleaning_days()), "2026-01-02");
    EXPECT_EQ(show_excluded(c.excluded_cleaning_days()), "2026-01-01=1월 1일 2026-01-03=주말 2026-01-04=주말");

    // The May row has no end and covers one day. It is listed after the October days because
    // exclusions follow the order of the rows.
    const CaseData october = with_rows({row("청소일", "2026-10-01", "2026-10-05"), row("청소일", "2026-05-01", "")});
    EXPECT_EQ(show_days(october.cleaning_days()), "2026-10-01 2026-10-02");
    // A holiday on a Saturday carries both reasons, joined by a middle dot. The substitute holiday
    // on Monday the 5th is excluded as well.
    EXPECT_EQ(show_excluded(october.excluded_cleaning_days()),
              "2026-10-03=주말·개천절 2026-10-04=주말 2026-10-05=개천절 대체공휴일 2026-05-01=근로자의 날");

    // A day met again in a later row keeps its first place.
    const CaseData again =
        with_rows({row("청소일", "2026-01-03", "2026-01-04"), row("청소일", "2026-01-01", "2026-01-03")});
    // 3 January occurs in both rows and is listed once, at its place in the first row.
    EXPECT_EQ(show_excluded(again.excluded_cleaning_days()), "2026-01-03=주말 2026-01-04=주말 2026-01-01=1월 1일");
    EXPECT_EQ(show_days(again.cleaning_days()), "2026-01-02");

    // Full-year workers have neither vacations nor cleaning days.
    const CaseData full_year = with_rows({row("청소일", "2026-01-01", "2026-01-04"), row("방학기간", "2026-01-05", "2026-02-27")},
                                         "상시근무자");
    // The same kinds of rows have no effect for this work form, and they cause no error either.
    EXPECT_TRUE(full_year.cleaning_days().empty());
    EXPECT_TRUE(full_year.excluded_cleaning_days().empty());
    EXPECT_TRUE(full_year.vacation_periods().empty());
}

// Checks the division as a whole: no day is in both results, and together they give the days of
// the cleaning rows, no more and no fewer.
TEST(CaseCleaningDays, CleaningDaysAndExclusionsCoverTheCleaningRowsExactly) {
    // The vacation row stands between two cleaning rows, so its days would show up in the union if
    // the kind were ignored.
    const CaseData c = with_rows({row("청소일", "2026-09-20", "2026-10-12"), row("방학기간", "2026-07-20", "2026-08-20"),
                                  row("청소일", "2026-02-14", "2026-02-19")});
    std::set<Date> covered = c.cleaning_days();
    for (const auto& [d, reason] : c.excluded_cleaning_days()) {
        EXPECT_FALSE(c.cleaning_days().count(d)) << iso(d);
        covered.insert(d);
    }
    // Built day by day from the limits typed above, independently of the code that reads the rows.
    std::set<Date> expected;
    for (Date d = ymd(2026, 9, 20); d <= ymd(2026, 10, 12); d = kelvo::add_days(d, 1)) expected.insert(d);
    for (Date d = ymd(2026, 2, 14); d <= ymd(2026, 2, 19); d = kelvo::add_days(d, 1)) expected.insert(d);
    EXPECT_EQ(show_days(covered), show_days(expected));
    // Of the 29 days 13 remain. In February weekend and lunar new year leave just the 19th; in
    // autumn the harvest festival and two October holidays fall out besides the weekends.
    EXPECT_EQ(show_days(c.cleaning_days()),
              "2026-02-19 2026-09-21 2026-09-22 2026-09-23 2026-09-28 2026-09-29 2026-09-30 "
              "2026-10-01 2026-10-02 2026-10-06 2026-10-07 2026-10-08 2026-10-12");
}

// A row reaching far beyond the contract costs what the contract costs: days more than a year
// before the start or after the end change nothing and are not named in the notice.
TEST(CaseCleaningDays, RowsBeyondTheContractAreCutToTheDaysThatMatter) {
    CaseData c = CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "school-year-vacations.json");
    // A row over nearly ten thousand years has more than 3.6 million days. Walking through all of
    // them would make the calculation slow and the notice endless.
    c.school_calendar.push_back(row("청소일", "0001-01-01", "9999-12-31"));
    const auto days = c.cleaning_days();
    EXPECT_LT(days.size(), 600u);
    // 28 February 2027 is a Sunday, so the last working day before it is Friday the 26th.
    EXPECT_EQ(iso(*days.rbegin()), "2027-02-26");
    const auto excluded = c.excluded_cleaning_days();
    // The loop below would pass without checking anything if the list were empty.
    ASSERT_FALSE(excluded.empty());
    for (const auto& [d, reason] : excluded) EXPECT_TRUE(ymd(2025, 3, 1) <= d && d <= ymd(2027, 2, 28)) << iso(d);

    // The copy already has the endless row at its end, and the next line replaces it with one that
    // reaches slightly before the earliest day allowed above. Both records must give the same
    // report to the letter.
    CaseData typed_near = c;
    typed_near.school_calendar.back() = row("청소일", "2025-01-01", "2027-02-28");
    EXPECT_EQ(kelvo::cases::report::render_result(c, kelvo::calc::run(c)),
              kelvo::cases::report::render_result(typed_near, kelvo::calc::run(typed_near)));
}

TEST(CaseCalendarPeriods, RowsOfTheKindInOrderAndRowNumbersCountEveryRow) {
    // The entry that is no object is skipped. A kind with a trailing blank does not match, which
    // is why its unreadable dates "x" and "y" cause no error. Equal periods are kept twice.
    const CaseData c = with_rows({row("방학기간", "2026-01-05", "2026-02-27"), row("청소일", "2026-01-12", ""),
                                  Json("not a row"), row("방학기간 ", "x", "y"), row("방학기간", "2026-07-20", "2026-08-20"),
                                  row("방학기간", "2026-07-20", "2026-08-20"), Json{{"kind", "청소일"}, {"start", "2026-01-13"}}});
    EXPECT_EQ(show(c.vacation_periods()), "2026-01-05..2026-02-27 2026-07-20..2026-08-20 2026-07-20..2026-08-20");
    // An empty end and a missing end both mean a period of one day.
    EXPECT_EQ(show(c.calendar_periods("청소일")), "2026-01-12..2026-01-12 2026-01-13..2026-01-13");

    struct Case {
        std::vector<Json> rows;
        std::string expected;
    };
    // Row numbers in messages count each entry of the calendar, including other kinds and entries
    // that are no objects, so they match what the user sees. Both dates are read before the start
    // is required: an empty start with the end "x" is reported for the "x".
    const Case cases[] = {
        {{row("방학기간", "2026-02-27", "2026-01-05")}, "error: 학교 일정 1행: 종료일이 시작일보다 빠릅니다"},
        {{row("청소일", "2026-01-12", ""), row("방학기간", "2026-02-27", "2026-01-05")},
         "error: 학교 일정 2행: 종료일이 시작일보다 빠릅니다"},
        {{Json(5), row("방학기간", "", "")}, "error: 학교 일정 2행: 시작일을 입력하세요"},
        {{Json{{"kind", "방학기간"}}}, "error: 학교 일정 1행: 시작일을 입력하세요"},
        {{row("방학기간", "", "x")}, "error: 학교 일정 1행: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {{row("방학기간", "x", "2026-01-05")}, "error: 학교 일정 1행: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {{row("방학기간", "2026-01-05", "2026-02-30")}, "error: 학교 일정 1행: 달력에 없는 날짜입니다: '2026-02-30'"},
        {{row("청소일", "x", "")}, ""},  // another kind is not looked at
        {{row("방학기간", " 2026-01-05 ", "2026.2.27")}, "2026-01-05..2026-02-27"},
    };
    for (const auto& k : cases) {
        const CaseData r = with_rows(k.rows);
        EXPECT_EQ(outcome([&] { return r.calendar_periods("방학기간"); }), k.expected) << Json(k.rows).dump();
    }

    // Malformed rows are reported for full-year workers too, and cleaning days fail with them.
    const CaseData full_year = with_rows({row("방학기간", "2026-02-27", "2026-01-05"), row("청소일", "", "")}, "상시근무자");
    // calendar_periods does not look at the work form. vacation_periods and cleaning_days do, and
    // so give nothing for full-year workers with valid rows.
    EXPECT_EQ(outcome([&] { return full_year.calendar_periods("방학기간"); }),
              "error: 학교 일정 1행: 종료일이 시작일보다 빠릅니다");
    EXPECT_EQ(outcome([&] { return full_year.calendar_periods("청소일"); }), "error: 학교 일정 2행: 시작일을 입력하세요");
    const CaseData off = with_rows({row("청소일", "2026-01-10", "2026-01-05")});
    // The two functions read the same rows, so a faulty one must end both instead of giving a
    // partial result.
    EXPECT_THROW(off.cleaning_days(), ValidationError);
    EXPECT_THROW(off.excluded_cleaning_days(), ValidationError);
}

// The result is the earlier of the two dates, or the one that is present. Both are read first, so
// a malformed contract start is reported even when the first hiring alone would decide.
TEST(CaseServiceStart, EarlierFirstHiringMovesTheStartBack) {
    struct Case {
        const char* first_hired;
        const char* start;
        std::string expected;
    };
    const Case cases[] = {
        {"2025-09-01", "2026-03-02", "2025-09-01"},
        {"2026-04-01", "2026-03-02", "2026-03-02"},
        {"2026-03-02", "2026-03-02", "2026-03-02"},
        {"2025-09-01", "", "2025-09-01"},
        {"", "2026-03-02", "2026-03-02"},
        {"", "", "absent"},
        {"x", "2026-03-02", "error: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"2025-09-01", "2026-02-30", "error: 달력에 없는 날짜입니다: '2026-02-30'"},
    };
    for (const auto& c : cases) {
        CaseData r;
        r.first_hired = c.first_hired;
        r.start = c.start;
        EXPECT_EQ(outcome([&] { return r.service_start(); }), c.expected) << c.first_hired << " / " << c.start;
    }
}

// Unreadable dates do not end this judgement, unlike in service_start. It goes on without dates
// and decides from the month alone.
TEST(CaseBonusEligibility, JudgesFromServiceStartAndContractEnd) {
    CaseData c;
    c.start = "2026-03-02";
    c.end = "2026-13-40";  // malformed: both dates are dropped
    EXPECT_EQ(show(c.bonus_eligibility(kelvo::year_month(2026, 1))), "정기상여금 payable | 명절휴가비 not payable: 명절휴가비 지급월이 아닙니다");
    c.end = "2026-12-31";
    // This time the contract end is valid and the first hiring is malformed. The outcome is the
    // same as before.
    c.first_hired = "x";
    EXPECT_EQ(show(c.bonus_eligibility(kelvo::year_month(2026, 1))), "정기상여금 payable | 명절휴가비 not payable: 명절휴가비 지급월이 아닙니다");

    // The contract begins on 1 June, so on the reference day 17 August the three months of service
    // are not complete.
    CaseData august;
    august.start = "2026-06-01";
    august.end = "2026-12-31";
    EXPECT_EQ(show(august.bonus_eligibility(kelvo::year_month(2026, 8))),
              "정기상여금 not payable: 정기상여금 기준일(2026-08-17) 기준 계속근로 3개월 미만 (기산일 2026-06-01) | "
              "명절휴가비 not payable: 명절휴가비 지급월이 아닙니다");
    // Service now counts from 18 May. Three months from there are complete on 17 August, the
    // reference day, and the bonus becomes payable.
    august.first_hired = "2026-05-18";
    EXPECT_EQ(show(august.bonus_eligibility(kelvo::year_month(2026, 8))), "정기상여금 payable | 명절휴가비 not payable: 명절휴가비 지급월이 아닙니다");
    // The two bonuses have different months: in September the reasons are the other way round from
    // August.
    EXPECT_EQ(show(august.bonus_eligibility(kelvo::year_month(2026, 9))),
              "정기상여금 not payable: 정기상여금 지급월이 아닙니다 | 명절휴가비 payable");
}

TEST(CaseRuleValues, InstitutionBasisAndPayGrade) {
    CaseData c;
    // Set directly, so the normalising of from_dict and from_form has not replaced this value. The
    // enum must be SCHOOL all the same.
    c.institution = "교육행정기관";
    EXPECT_EQ(c.institution_enum(), kelvo::rules::tables::Institution::SCHOOL);

    using kelvo::rules::daily::WeeklyHolidayHours;
    c.weekly_holiday_basis = "주 소정근로시간÷5";
    EXPECT_EQ(c.holiday_basis(), WeeklyHolidayHours::FIFTH);
    c.weekly_holiday_basis = "1일 소정근로시간";
    EXPECT_EQ(c.holiday_basis(), WeeklyHolidayHours::DAILY);
    // The basis is matched exactly. A trailing blank or another division sign is refused, because
    // there is no default to fall back on.
    for (const char* bad : {"", "1일 소정근로시간 ", "주 소정근로시간/5", "daily"}) {
        c.weekly_holiday_basis = bad;
        EXPECT_THROW(c.holiday_basis(), ValidationError) << bad;
    }

    struct Case {
        const char* selection;
        const char* job;
        std::optional<PayGrade> expected;
    };
    // A known type overrides the job, even for a job without a type of its own. An unknown
    // selection such as "3유형", or a known one with a trailing blank, is no error but falls back to
    // the job's type, which may be none.
    const Case cases[] = {
        {"직종 기준 자동", "사서", PayGrade::TYPE1},
        {"직종 기준 자동", "영상기사", std::nullopt},
        {"직종 기준 자동", "행정실무사", PayGrade::TYPE2},
        {"2유형", "사서", PayGrade::TYPE2},
        {"1유형", "영상기사", PayGrade::TYPE1},
        {"3유형", "사서", PayGrade::TYPE1},
        {"3유형", "영상기사", std::nullopt},
        {"1유형 ", "행정실무사", PayGrade::TYPE2},
        {"", "기타", std::nullopt},
    };
    for (const auto& k : cases) {
        CaseData r;
        r.pay_grade_selection = k.selection;
        r.job_type = k.job;
        EXPECT_EQ(r.selected_pay_grade(), k.expected) << k.selection << " / " << k.job;
    }
}

// Where several things are wrong, the expected message fixes which check comes first.
TEST(CaseContract, DatesArePresentValidAndInOrder) {
    struct Case {
        const char* start;
        const char* end;
        const char* extension;
        const char* weekly_holiday;
        std::string expected;
    };
    // Start and end are read before either is required, so an empty start with the end "x" is
    // reported for the "x". Next comes the clash of weekly holiday and workdays, ahead of the
    // extension date and the order of the dates. The rows with "금" clash because the default
    // workdays run from Monday to Friday. An extension may begin on the last day, but not on the
    // first.
    const Case cases[] = {
        {"2026-03-02", "2026-08-31", "", "일", "2026-03-02..2026-08-31"},
        {"2026.3.2", "2026/8/31", "2026-06-01", "일", "2026-03-02..2026-08-31 from 2026-06-01"},
        {"", "x", "", "일", "error: 계약종료일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"x", "", "", "일", "error: 계약시작일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"x", "y", "", "일", "error: 계약시작일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"2026-03-02", "2026-02-30", "", "일", "error: 계약종료일: 달력에 없는 날짜입니다: '2026-02-30'"},
        {"", "", "", "일", "error: 계약시작일을 입력하세요"},
        {"", "2026-08-31", "", "일", "error: 계약시작일을 입력하세요"},
        {"2026-03-02", "", "", "금", "error: 계약종료일을 입력하세요"},
        {"2026-03-02", "2026-08-31", "x", "일", "error: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"2026-03-02", "2026-08-31", "x", "금", "error: 주휴일과 소정근로요일이 겹칩니다"},
        {"2026-08-31", "2026-03-02", "", "금", "error: 주휴일과 소정근로요일이 겹칩니다"},
        {"2026-08-31", "2026-03-02", "", "일", "error: 계약종료일이 계약시작일보다 빠릅니다"},
        {"2026-03-02", "2026-08-31", "2026-03-02", "일", "error: 연장 적용일은 계약시작일 다음 날부터 계약종료일 사이여야 합니다"},
        {"2026-03-02", "2026-08-31", "2026-09-01", "일", "error: 연장 적용일은 계약시작일 다음 날부터 계약종료일 사이여야 합니다"},
        {"2026-03-02", "2026-08-31", "2026-08-31", "일", "2026-03-02..2026-08-31 from 2026-08-31"},
    };
    for (const auto& k : cases) {
        CaseData r;
        r.start = k.start;
        r.end = k.end;
        r.extension_start = k.extension;
        r.weekly_holiday = k.weekly_holiday;
        // The contract is turned into text on the spot, because there is no show overload for it
        // that outcome could use.
        const std::string got = [&]() -> std::string {
            try {
                auto c = r.contract();
                std::string out = iso(c.start()) + ".." + iso(c.end());
                // The extension date is optional and appears just where it was set, so a row also
                // checks its absence.
                if (c.extension_start()) out += " from " + iso(*c.extension_start());
                return out;
            } catch (const ValidationError& e) {
                return std::string("error: ") + e.what();
            }
        }();
        EXPECT_EQ(got, k.expected) << k.start << " / " << k.end << " / " << k.extension;
    }
}

// Weekly hours are the daily hours times the number of different workdays: 8 times 5 gives 40 for
// a new record, and 6 times 3 gives 18.
TEST(CaseContract, WeeklyHoursFollowTheWorkdays) {
    CaseData c;
    EXPECT_EQ(c.weekly_workdays(), 5);
    EXPECT_EQ(c.weekly_hours(), 40.0);
    c.daily_hours = 6;
    c.workdays = "월수금";
    EXPECT_EQ(c.weekly_hours(), 18.0);
    // Blanks at the ends are ignored and the repeated Monday counts once, which leaves two days.
    c.workdays = " 월수월 ";
    EXPECT_EQ(c.weekly_workdays(), 2);
    // Days are written without separators, so the comma is read as a day and refused.
    c.workdays = "월,화";
    try {
        c.weekly_hours();
        // Reached just when no exception was thrown. Without this line the test would pass
        // silently if the comma were accepted.
        ADD_FAILURE() << "weekly_hours accepted a comma";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "알 수 없는 요일: ,");
    }
}

}  // namespace

/*
 * Checks the calendar arithmetic and the work-pattern rules that decide which days are paid.
 * Tables of hand-picked dates fix the edge cases, and two sweeps then compare results with a
 * second computation: the calendar functions with std::chrono, and the paid-day counts with a
 * day-by-day tally. That tally relies on days_between, last_day_of_month and is_paid_day, so when
 * several tests fail, look at the tests of those first. Date ranges include both ends throughout.
 */
#include "kelvo/rules/workdays.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rules/support.h"

namespace {

using rules_test::error_of;
using rules_test::mon_to_fri;
using kelvo::add_days;
using kelvo::Date;
using kelvo::iso;
using kelvo::ymd;
using namespace kelvo::rules::workdays;
using Letters = std::set<std::string>;

// ---- weekdays ---------------------------------------------------------------

TEST(Weekday, LettersFollowMondayFirstOrder) {
    const char* letters[] = {"월", "화", "수", "목", "금", "토", "일"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(weekday_letter(i), letters[i]);
        // 2026-03-02 is a Monday.
        const Date d = add_days(ymd(2026, 3, 2), i);
        EXPECT_EQ(weekday_index(d), i) << iso(d);
        EXPECT_EQ(weekday_ko(d), letters[i]) << iso(d);
    }
    // Anchors far from the week in the loop. Treating 1900 as a leap year, for instance, would
    // move 1900-01-01 from Monday to Sunday when counting back from 2026.
    EXPECT_EQ(weekday_ko(ymd(2000, 1, 1)), "토");
    EXPECT_EQ(weekday_ko(ymd(1900, 1, 1)), "월");
    EXPECT_EQ(weekday_ko(ymd(2028, 2, 29)), "화");
}

// ---- parse_workdays ------------------------------------------------------------

TEST(ParseWorkdays, GivesTheSetOfLettersIgnoringOrderRepetitionAndOuterBlanks) {
    struct Case {
        const char* text;
        Letters expected;
    };
    // Repeated letters collapse, so "월수월" gives two workdays, not three. Empty or blank text is
    // not an error here and gives the empty set; it is the WorkPattern constructor that refuses a
    // pattern without workdays.
    const Case cases[] = {
        {"월화수목금", {"월", "화", "수", "목", "금"}},
        {" 월화수목금 ", {"월", "화", "수", "목", "금"}},
        {"\t금목수화월\n", {"월", "화", "수", "목", "금"}},
        {"월수월", {"월", "수"}},
        {"일토", {"토", "일"}},
        {"월화수목금토일", {"월", "화", "수", "목", "금", "토", "일"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_workdays(c.text), c.expected) << c.text;
        EXPECT_EQ(count_workdays(c.text), static_cast<std::int64_t>(c.expected.size())) << c.text;
    }
}

// The message lists whole characters, not UTF-8 bytes, sorted and without repeats: "x월a,x" gives
// ",ax" because the comma comes before the letters in code point order, and "Mon" gives "Mno".
// Blanks are dropped only at the ends of the text, so an inner one counts as unknown.
TEST(ParseWorkdays, NamesEachUnknownCharacterOnceInCodePointOrder) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"월,화", "알 수 없는 요일: ,"},
        {"월 화", "알 수 없는 요일:  "},  // the inner blank is named
        {"월요일", "알 수 없는 요일: 요"},  // 일 is Sunday, 요 is not a weekday
        {"x월a,x", "알 수 없는 요일: ,ax"},
        {"가a월가", "알 수 없는 요일: a가"},
        {"Mon", "알 수 없는 요일: Mno"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { (void)parse_workdays(c.text); }), c.message) << c.text;
        EXPECT_EQ(error_of([&] { (void)count_workdays(c.text); }), c.message) << c.text;
    }
}

// ---- add_months, month_period_end, last_day_of_month ---------------------------

TEST(AddMonths, ShiftsMonthsClampingTheDay) {
    struct Case {
        Date day;
        std::int64_t months;
        Date expected;
    };
    // A day the target month lacks becomes that month's last day, and the clamp is applied once,
    // to the final month: 2024-02-29 plus 12 gives 2025-02-28, but plus 48 gives 2028-02-29 again.
    // Shifts of -13 and -25 cross more than one year boundary, so borrowing a single year would
    // not be enough.
    const Case cases[] = {
        {ymd(2026, 1, 15), -1, ymd(2025, 12, 15)},
        {ymd(2026, 1, 31), 1, ymd(2026, 2, 28)},
        {ymd(2026, 3, 31), -1, ymd(2026, 2, 28)},
        {ymd(2026, 5, 31), -1, ymd(2026, 4, 30)},
        {ymd(2026, 12, 31), 1, ymd(2027, 1, 31)},
        {ymd(2026, 1, 1), -13, ymd(2024, 12, 1)},
        {ymd(2026, 1, 10), -25, ymd(2023, 12, 10)},
        {ymd(2026, 12, 10), 0, ymd(2026, 12, 10)},
        {ymd(2024, 2, 29), 12, ymd(2025, 2, 28)},
        {ymd(2024, 2, 29), 48, ymd(2028, 2, 29)},
        {ymd(2028, 1, 31), 1, ymd(2028, 2, 29)},
        {ymd(2026, 6, 15), 1200, ymd(2126, 6, 15)},
        {ymd(2026, 6, 15), -1200, ymd(1926, 6, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso(add_months(c.day, c.months)), iso(c.expected))
            << iso(c.day) << " + " << c.months;
}

// The period ends the day before the same day number in the target month. If that month lacks the
// day, it ends on the month's last day and nothing is subtracted. So 01-28 gives 02-27, while
// 01-29, 01-30 and 01-31 all give 02-28 in 2026. Taking add_months minus one day would be wrong
// for these: 01-31 would end on 02-27.
TEST(MonthPeriodEnd, CountsTheFirstDayAndEndsOnTheLastMonthsLastDayWhenTheDayIsMissing) {
    struct Case {
        Date start;
        std::int64_t months;
        Date expected;
    };
    const Case cases[] = {
        {ymd(2026, 3, 2), 1, ymd(2026, 4, 1)},
        {ymd(2026, 1, 31), 1, ymd(2026, 2, 28)},
        {ymd(2026, 1, 30), 1, ymd(2026, 2, 28)},
        {ymd(2026, 1, 29), 1, ymd(2026, 2, 28)},
        {ymd(2026, 1, 28), 1, ymd(2026, 2, 27)},
        {ymd(2026, 3, 31), 1, ymd(2026, 4, 30)},
        {ymd(2026, 5, 31), 1, ymd(2026, 6, 30)},
        {ymd(2026, 1, 1), 1, ymd(2026, 1, 31)},
        {ymd(2026, 12, 15), 1, ymd(2027, 1, 14)},
        {ymd(2026, 5, 18), 3, ymd(2026, 8, 17)},
        {ymd(2026, 11, 30), 3, ymd(2027, 2, 28)},
        {ymd(2026, 3, 2), 12, ymd(2027, 3, 1)},
        {ymd(2028, 1, 31), 1, ymd(2028, 2, 29)},
        {ymd(2028, 1, 29), 1, ymd(2028, 2, 28)},
        {ymd(2024, 2, 29), 12, ymd(2025, 2, 28)},
        {ymd(2024, 2, 28), 12, ymd(2025, 2, 27)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iso(month_period_end(c.start, c.months)), iso(c.expected))
            << iso(c.start) << ", " << c.months << " months";
    }
    EXPECT_EQ(iso(month_period_end(ymd(2026, 3, 2))), "2026-04-01");  // one month by default
}

TEST(LastDayOfMonth, KnowsMonthLengthsAndLeapYears) {
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2026, 1))), "2026-01-31");
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2026, 2))), "2026-02-28");
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2028, 2))), "2028-02-29");
    // Century years are leap years only when divisible by 400, so 2000 has a 29 February and 2100
    // does not.
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2000, 2))), "2000-02-29");
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2100, 2))), "2100-02-28");
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2026, 4))), "2026-04-30");
    EXPECT_EQ(iso(last_day_of_month(kelvo::year_month(2026, 12))), "2026-12-31");
}

// Every day of four centuries against the standard calendar: weekday stepping,
// month shifts, period ends and month ends.
TEST(CalendarRoundTrip, EveryDayFrom1900To2300) {
    using namespace std::chrono;
    const Date first = ymd(1900, 1, 1);
    const Date last = ymd(2300, 12, 31);
    // The shift is done on year and month alone, which carries across years without a day that
    // might not exist; the day is clamped afterwards.
    const auto reference_shift = [](Date d, int months) {
        const year_month ym = year_month{d.year(), d.month()} + std::chrono::months{months};
        const Date month_end{ym / std::chrono::last};
        return Date{ym / std::min(d.day(), month_end.day())};
    };
    const auto reference_period_end = [](Date d, int months) {
        const year_month ym = year_month{d.year(), d.month()} + std::chrono::months{months};
        const Date same_day{ym / d.day()};
        // A date such as 31 February is not ok, and the month's last day is then the answer as it
        // stands. Only an existing day is moved back by one.
        if (!same_day.ok()) return Date{ym / std::chrono::last};
        return add_days(same_day, -1);
    };

    int failures = 0;
    // Seeded with the day before the range, a Sunday with index 6, so the stepping check already
    // holds on the first pass: (6 + 1) % 7 = 0, Monday.
    int previous_index = weekday_index(add_days(first, -1));
    // The failure limit ends the sweep early, because a systematic error would otherwise report on
    // nearly every day. It is tested once per day, so the total can go slightly past 20.
    for (Date d = first; d <= last && failures < 20; d = add_days(d, 1)) {
        const int index = weekday_index(d);
        // The ISO encoding runs from 1 for Monday to 7 for Sunday, one above the index used here.
        const int expected_index = static_cast<int>(weekday{sys_days{d}}.iso_encoding()) - 1;
        if (index != expected_index || index != (previous_index + 1) % 7 ||
            weekday_ko(d) != weekday_letter(index)) {
            ADD_FAILURE() << "weekday of " << iso(d) << ": " << index;
            ++failures;
        }
        previous_index = index;

        // The shifts of 1200 months reach a century beyond the loop, so the dates compared run
        // from 1800 to 2400.
        for (int months : {-1200, -25, -12, -1, 1, 5, 12, 13, 48, 1200}) {
            const Date got = add_months(d, months);
            if (got != reference_shift(d, months)) {
                ADD_FAILURE() << "add_months(" << iso(d) << ", " << months << ") = " << iso(got);
                ++failures;
            }
        }
        // A whole number of years keeps month and day (29 February falls back to the 28th).
        const Date year_later = add_months(d, 12);
        if (year_later.month() != d.month() ||
            (d.day() != year_later.day() && !(d.month() == February && d.day() == 29d &&
                                              year_later.day() == 28d))) {
            ADD_FAILURE() << "one year after " << iso(d) << " is " << iso(year_later);
            ++failures;
        }
        for (int months : {1, 2, 3, 12}) {
            const Date got = month_period_end(d, months);
            if (got != reference_period_end(d, months)) {
                ADD_FAILURE() << "month_period_end(" << iso(d) << ", " << months
                              << ") = " << iso(got);
                ++failures;
            }
        }
        if (d.day() == 1d) {
            const Date month_last = last_day_of_month(kelvo::year_month(kelvo::year_of(d), kelvo::month_of(d)));
            const Date expected_last{d.year() / d.month() / std::chrono::last};
            if (month_last != expected_last) {
                ADD_FAILURE() << "last day of " << iso(d) << " = " << iso(month_last);
                ++failures;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// ---- days_between, overlap ----------------------------------------------------

TEST(DaysBetween, IncludesBothEndsInAscendingOrder) {
    EXPECT_EQ(days_between(ymd(2026, 3, 2), ymd(2026, 3, 2)), std::vector<Date>{ymd(2026, 3, 2)});
    // A reversed range gives an empty list, not an error.
    EXPECT_TRUE(days_between(ymd(2026, 3, 2), ymd(2026, 3, 1)).empty());
    EXPECT_TRUE(days_between(ymd(2026, 3, 2), ymd(2025, 3, 2)).empty());
    // The outer parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(days_between(ymd(2028, 2, 27), ymd(2028, 3, 1)),
              (std::vector<Date>{ymd(2028, 2, 27), ymd(2028, 2, 28), ymd(2028, 2, 29),
                                 ymd(2028, 3, 1)}));

    const auto all = days_between(ymd(1999, 12, 31), ymd(2101, 1, 1));
    // The + 1 is there because days_from gives a difference while the list holds both ends. ASSERT
    // stops the test on a wrong size, before front and back could be called on an empty list.
    ASSERT_EQ(all.size(), static_cast<size_t>(kelvo::days_from(ymd(1999, 12, 31), ymd(2101, 1, 1)) + 1));
    EXPECT_EQ(iso(all.front()), "1999-12-31");
    EXPECT_EQ(iso(all.back()), "2101-01-01");
    for (size_t i = 1; i < all.size(); ++i) ASSERT_EQ(kelvo::days_from(all[i - 1], all[i]), 1) << i;
}

// The common range goes from the later start to the earlier end, and is nothing when that start
// lies after that end. Ranges sharing only 03-10 overlap for one day; ranges that merely adjoin,
// 03-10 and 03-11, do not overlap.
TEST(Overlap, GivesTheCommonRangeOrNothing) {
    const auto show = [](const std::optional<std::pair<Date, Date>>& r) {
        return r ? iso(r->first) + ".." + iso(r->second) : std::string("none");
    };
    struct Case {
        Date a_start, a_end, b_start, b_end;
        const char* expected;
    };
    const Case cases[] = {
        {ymd(2026, 3, 1), ymd(2026, 3, 10), ymd(2026, 3, 10), ymd(2026, 3, 20),
         "2026-03-10..2026-03-10"},
        {ymd(2026, 3, 1), ymd(2026, 3, 10), ymd(2026, 3, 11), ymd(2026, 3, 20), "none"},
        {ymd(2026, 3, 11), ymd(2026, 3, 20), ymd(2026, 3, 1), ymd(2026, 3, 10), "none"},
        {ymd(2026, 3, 1), ymd(2026, 3, 31), ymd(2026, 3, 5), ymd(2026, 3, 6),
         "2026-03-05..2026-03-06"},
        {ymd(2026, 3, 5), ymd(2026, 3, 6), ymd(2026, 3, 1), ymd(2026, 3, 31),
         "2026-03-05..2026-03-06"},
        {ymd(2026, 2, 20), ymd(2026, 3, 15), ymd(2026, 3, 1), ymd(2026, 4, 30),
         "2026-03-01..2026-03-15"},
        {ymd(2026, 3, 1), ymd(2026, 3, 1), ymd(2026, 3, 1), ymd(2026, 3, 1),
         "2026-03-01..2026-03-01"},
        // A reversed range meets nothing.
        {ymd(2026, 3, 10), ymd(2026, 3, 1), ymd(2026, 3, 1), ymd(2026, 3, 31), "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(overlap(c.a_start, c.a_end, c.b_start, c.b_end)), c.expected)
            << iso(c.a_start) << ".." << iso(c.a_end) << " / " << iso(c.b_start) << ".."
            << iso(c.b_end);
}

// ---- WorkPattern ------------------------------------------------------------

TEST(WorkPattern, ClassifiesDaysByLetter) {
    const WorkPattern p = mon_to_fri();
    EXPECT_EQ(p.weekly_workdays(), 5);
    EXPECT_EQ(p.weekly_holiday(), "일");
    EXPECT_TRUE(p.is_workday(ymd(2026, 3, 2)));           // Monday
    EXPECT_TRUE(p.is_workday(ymd(2026, 3, 6)));           // Friday
    EXPECT_FALSE(p.is_workday(ymd(2026, 3, 7)));          // Saturday
    EXPECT_FALSE(p.is_paid_day(ymd(2026, 3, 7)));
    EXPECT_FALSE(p.is_workday(ymd(2026, 3, 8)));          // Sunday
    EXPECT_TRUE(p.is_weekly_holiday(ymd(2026, 3, 8)));
    EXPECT_TRUE(p.is_paid_day(ymd(2026, 3, 8)));
    EXPECT_FALSE(p.is_weekly_holiday(ymd(2026, 3, 2)));
    // A public holiday on a workday is simply a workday; one on a Saturday is not paid.
    EXPECT_TRUE(p.is_paid_day(ymd(2026, 3, 2)));
    EXPECT_FALSE(p.is_paid_day(ymd(2026, 8, 15)));

    const WorkPattern sat_holiday({"화", "목"}, "토");
    EXPECT_TRUE(sat_holiday.is_weekly_holiday(ymd(2026, 3, 7)));
    // Sunday has no special standing: with Saturday as the weekly holiday and Sunday not a
    // workday, it is unpaid. The same goes for the Monday below, which this pattern leaves out.
    EXPECT_FALSE(sat_holiday.is_paid_day(ymd(2026, 3, 8)));
    EXPECT_FALSE(sat_holiday.is_paid_day(ymd(2026, 3, 2)));
    EXPECT_TRUE(sat_holiday.is_paid_day(ymd(2026, 3, 3)));
}

TEST(WorkPattern, ComparesByValue) {
    EXPECT_EQ(WorkPattern({"화", "월"}, "일"), WorkPattern({"월", "화"}, "일"));
    EXPECT_FALSE(WorkPattern({"월", "화"}, "일") == WorkPattern({"월", "화"}, "토"));
    EXPECT_FALSE(WorkPattern({"월", "화"}, "일") == WorkPattern({"월", "수"}, "일"));
}

TEST(WorkPattern, SixWorkdaysWithTheSeventhAsWeeklyHolidayIsValid) {
    const WorkPattern p({"월", "화", "수", "목", "금", "토"}, "일");
    EXPECT_EQ(p.weekly_workdays(), 6);
    // Workdays and weekly holiday together fill the week, so all 31 days of March are paid.
    EXPECT_EQ(p.month_paid_days(kelvo::year_month(2026, 3)), 31);
}

// The checks run in a fixed order: the workdays must be a non-empty set of single weekday letters,
// then the holiday must be one weekday letter, then it must not be a workday. The last row would
// fail the second and possibly the third check, and reports the second.
TEST(WorkPattern, RefusesInvalidPatternsWithTheFirstFailedCheck) {
    struct Case {
        Letters workdays;
        std::string holiday;
        const char* message;
    };
    // The refused holiday is quoted so that odd input stays visible: a newline appears as \n, a
    // backslash is doubled, and a text holding a single quote is put in double quotes.
    const Case cases[] = {
        {{}, "일", "소정근로요일을 하나 이상 올바르게 입력하세요"},
        {{}, "토일", "소정근로요일을 하나 이상 올바르게 입력하세요"},  // first check wins
        {{"월", "x"}, "일", "소정근로요일을 하나 이상 올바르게 입력하세요"},
        {{"월화"}, "일", "소정근로요일을 하나 이상 올바르게 입력하세요"},
        {{""}, "일", "소정근로요일을 하나 이상 올바르게 입력하세요"},
        {{"월"}, "토일", "주휴일은 한 글자여야 합니다: '토일'"},
        {{"월"}, "", "주휴일은 한 글자여야 합니다: ''"},
        {{"월"}, " 일", "주휴일은 한 글자여야 합니다: ' 일'"},
        {{"월"}, "x", "주휴일은 한 글자여야 합니다: 'x'"},
        {{"월"}, "'", "주휴일은 한 글자여야 합니다: \"'\""},
        {{"월"}, "\n", "주휴일은 한 글자여야 합니다: '\\n'"},
        {{"월"}, "\\", "주휴일은 한 글자여야 합니다: '\\\\'"},
        {{"월", "화", "수", "목", "금", "토", "일"}, "일", "주휴일과 소정근로요일이 겹칩니다"},
        {{"월", "화"}, "월", "주휴일과 소정근로요일이 겹칩니다"},
        {{"월", "화", "수", "목", "금", "토", "일"}, "토일", "주휴일은 한 글자여야 합니다: '토일'"},
    };
    for (const auto& c : cases) {
        std::string letters;
        for (const auto& l : c.workdays) letters += l + "/";
        EXPECT_EQ(error_of([&] { (void)WorkPattern(c.workdays, c.holiday); }), c.message)
            << letters << " + " << c.holiday;
    }
}

// ---- paid days ------------------------------------------------------------------

TEST(PaidDays, MonthlyDenominatorsOf2026) {
    const WorkPattern p = mon_to_fri();
    // With Monday to Friday and Sunday paid, only Saturdays drop out: January 2026 has 31 days and
    // five Saturdays, giving 26.
    EXPECT_EQ(p.month_paid_days(kelvo::year_month(2026, 1)), 26);
    EXPECT_EQ(p.month_paid_days(kelvo::year_month(2026, 2)), 24);
    EXPECT_EQ(p.month_paid_days(kelvo::year_month(2026, 3)), 27);
    EXPECT_EQ(p.month_paid_days(kelvo::year_month(2026, 4)), 26);
    EXPECT_EQ(WorkPattern({"월", "수", "금"}, "일").month_paid_days(kelvo::year_month(2026, 3)), 18);
}

TEST(PaidDays, CountsInclusiveRanges) {
    const WorkPattern p = mon_to_fri();
    EXPECT_EQ(p.count_paid_days(ymd(2026, 3, 8), ymd(2026, 3, 8)), 1);  // Sunday
    EXPECT_EQ(p.count_paid_days(ymd(2026, 3, 7), ymd(2026, 3, 7)), 0);  // Saturday
    EXPECT_EQ(p.count_paid_days(ymd(2026, 3, 2), ymd(2026, 3, 1)), 0);
    EXPECT_EQ(p.count_paid_days(ymd(2026, 3, 31), ymd(2026, 3, 1)), 0);
    // Of these 19 days the Saturdays 03-07 and 03-14 are unpaid, which leaves 17.
    EXPECT_EQ(p.count_paid_days(ymd(2026, 3, 2), ymd(2026, 3, 20)), 17);
    EXPECT_EQ(p.count_paid_days(ymd(2026, 1, 1), ymd(2026, 12, 31)), 313);
}

// Any seven consecutive days hold every weekday once, so the workdays and the weekly holiday.
TEST(PaidDays, EveryWeekWindowAndMonthAgreesWithTheDayByDayCount) {
    const WorkPattern patterns[] = {mon_to_fri(), WorkPattern({"월", "수", "금"}, "일"),
                                    WorkPattern({"화", "목"}, "토"),
                                    WorkPattern({"월", "화", "수", "목", "금", "토"}, "일")};
    for (const auto& p : patterns) {
        // The + 1 is the weekly holiday, which the constructor keeps apart from the workdays, so
        // it is not counted twice. Starting on each day in turn also takes the windows across
        // month and year ends.
        for (Date d = ymd(2024, 12, 1); d <= ymd(2027, 1, 31); d = add_days(d, 1))
            ASSERT_EQ(p.count_paid_days(d, add_days(d, 6)), p.weekly_workdays() + 1) << iso(d);
        for (int y = 2020; y <= 2030; ++y) {
            for (unsigned m = 1; m <= 12; ++m) {
                // Counts with is_paid_day alone, so that a shortcut inside month_paid_days would
                // be checked against the plain definition, leap Februaries of 2020, 2024 and 2028
                // included.
                std::int64_t by_day = 0;
                for (Date d : days_between(ymd(y, m, 1), last_day_of_month(kelvo::year_month(y, m))))
                    by_day += p.is_paid_day(d) ? 1 : 0;
                ASSERT_EQ(p.month_paid_days(kelvo::year_month(y, m)), by_day) << y << "-" << m;
            }
        }
    }
}

}  // namespace

/*
 * Checks how a contract is classed as daily or monthly paid, from the one-month test on two dates,
 * through judge with its weekly hours, up to the segments a Contract reports. The show overloads
 * turn results into text, so whole segment lists can be compared with literals. Contract tests
 * build a value from dates, daily hours, a work pattern and an optional extension date, then read
 * the derived results; refused dates are checked through the message error_of returns.
 */
#include "kelvo/rules/wage_system.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rules/support.h"

namespace {

using rules_test::error_of;
using rules_test::mon_to_fri;
using kelvo::Date;
using kelvo::iso;
using kelvo::ymd;
using kelvo::rules::workdays::WorkPattern;
using namespace kelvo::rules::wage_system;

std::string show(WageSystem s) { return std::string(text(s)); }
std::string show(std::optional<WageSystem> s) { return s ? show(*s) : "none"; }
// Writes one line per segment in list order, with the inclusive day count in brackets. One string
// comparison therefore checks the number of segments, their order, bounds and lengths together.
std::string show(const std::vector<Segment>& segments) {
    std::string out;
    for (const auto& s : segments)
        out += show(s.system) + " " + iso(s.start) + ".." + iso(s.end) + " (" +
               std::to_string(s.days()) + ")\n";
    return out;
}

TEST(WageSystemText, MembersCarryTheirKoreanText) {
    EXPECT_EQ(text(WageSystem::DAILY), "일급제");
    EXPECT_EQ(text(WageSystem::MONTHLY), "월급제");
    EXPECT_EQ(wage_system_from_text("일급제"), WageSystem::DAILY);
    EXPECT_EQ(wage_system_from_text("월급제"), WageSystem::MONTHLY);
    EXPECT_EQ(wage_system_from_text("시급제"), std::nullopt);
    EXPECT_EQ(wage_system_from_text(""), std::nullopt);
    EXPECT_EQ(SWITCH_NOTICE,
              "계약 도중 임금체계가 바뀝니다 \u2014 변경 고지 후 근로자 동의가 필요합니다 (지침 Ⅴ)");
}

// The limit follows the calendar and cannot be replaced by a day count. From 03-02 the first month
// ends on 04-01, so the 30 days up to 03-31 are too short, while 01-31..02-28 passes with only 29
// days.
TEST(IsAtLeastOneMonth, EndMustReachTheEndOfTheFirstMonth) {
    struct Case {
        Date start, end;
        bool expected;
    };
    const Case cases[] = {
        {ymd(2026, 3, 2), ymd(2026, 4, 1), true},
        {ymd(2026, 3, 2), ymd(2026, 3, 31), false},
        {ymd(2026, 1, 31), ymd(2026, 2, 28), true},  // February has no 31st
        {ymd(2026, 1, 31), ymd(2026, 2, 27), false},
        {ymd(2026, 1, 28), ymd(2026, 2, 27), true},
        {ymd(2026, 1, 28), ymd(2026, 2, 26), false},
        {ymd(2026, 3, 2), ymd(2026, 3, 2), false},
        {ymd(2026, 3, 2), ymd(2026, 12, 31), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_at_least_one_month(c.start, c.end), c.expected)
            << iso(c.start) << ".." << iso(c.end);
}

// Monthly pay needs both conditions, and both limits are inclusive. Exactly 15.0 hours with an end
// on 04-01 is monthly; ending one day earlier, or working 14.999999 hours for a full year, gives
// daily pay.
TEST(Judge, MonthlyFromFifteenWeeklyHoursAndOneMonth) {
    struct Case {
        Date start, end;
        double weekly_hours;
        WageSystem expected;
    };
    const Case cases[] = {
        {ymd(2026, 3, 2), ymd(2026, 4, 1), 15.0, WageSystem::MONTHLY},
        {ymd(2026, 3, 2), ymd(2026, 3, 31), 15.0, WageSystem::DAILY},
        {ymd(2026, 1, 31), ymd(2026, 2, 28), 40.0, WageSystem::MONTHLY},
        {ymd(2026, 1, 31), ymd(2026, 2, 27), 40.0, WageSystem::DAILY},
        {ymd(2026, 1, 1), ymd(2026, 12, 31), 14.5, WageSystem::DAILY},
        {ymd(2026, 1, 1), ymd(2026, 12, 31), 14.999999, WageSystem::DAILY},
        {ymd(2026, 3, 2), ymd(2026, 3, 2), 40.0, WageSystem::DAILY},
        {ymd(2026, 3, 2), ymd(2027, 2, 28), 52.0, WageSystem::MONTHLY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(judge(c.start, c.end, c.weekly_hours)), show(c.expected))
            << iso(c.start) << ".." << iso(c.end) << " at " << c.weekly_hours << " h";
}

TEST(Contract, WeeklyHoursShortTimeAndPartTimeRatio) {
    struct Case {
        double daily_hours;
        WorkPattern pattern;
        double weekly_hours;
        bool short_time;
        double ratio;
    };
    const WorkPattern six_days({"월", "화", "수", "목", "금", "토"}, "일");
    // Short time runs from 15 weekly hours up to, but not including, 40. Inside that range the
    // ratio is weekly hours over 40, so 3.0 x 5 = 15 gives 0.375. Outside it the ratio is 1.0,
    // even below 15: 2.9 x 5 = 14.5 is not short time.
    const Case cases[] = {
        {6.0, mon_to_fri(), 30.0, true, 0.75},
        {3.0, mon_to_fri(), 15.0, true, 0.375},
        {7.9, mon_to_fri(), 39.5, true, 0.9875},
        {8.0, mon_to_fri(), 40.0, false, 1.0},
        {8.0, six_days, 48.0, false, 1.0},
        {2.9, mon_to_fri(), 14.5, false, 1.0},
        {7.25, WorkPattern({"월", "수"}, "일"), 14.5, false, 1.0},
    };
    for (const auto& c : cases) {
        const Contract k(ymd(2026, 1, 1), ymd(2026, 12, 31), c.daily_hours, c.pattern);
        EXPECT_DOUBLE_EQ(k.weekly_hours(), c.weekly_hours) << c.daily_hours;
        EXPECT_EQ(k.is_short_time(), c.short_time) << c.daily_hours;
        EXPECT_DOUBLE_EQ(k.part_time_ratio(), c.ratio) << c.daily_hours;
    }
}

// The thresholds are compared on the double product of hours and days, not on a
// rounded or rational form of it.
TEST(Contract, ThresholdsUseTheExactDoubleProduct) {
    // The product is 14.99999999995, which rounding to nine decimals would turn into 15. That
    // would make the contract short time and its one segment monthly.
    const Contract below15(ymd(2026, 1, 1), ymd(2026, 12, 31), 2.99999999999, mon_to_fri());
    EXPECT_LT(below15.weekly_hours(), 15.0);
    EXPECT_FALSE(below15.is_short_time());
    EXPECT_EQ(below15.part_time_ratio(), 1.0);
    EXPECT_EQ(show(below15.segments()), "일급제 2026-01-01..2026-12-31 (365)\n");

    const Contract below40(ymd(2026, 1, 1), ymd(2026, 12, 31), 7.99999999999, mon_to_fri());
    EXPECT_TRUE(below40.is_short_time());
    EXPECT_DOUBLE_EQ(below40.part_time_ratio(), 7.99999999999 * 5 / 40);
    EXPECT_LT(below40.part_time_ratio(), 1.0);
}

TEST(ContractSegments, SplitsAtTheExtensionWhenItBringsTheContractToOneMonth) {
    // The first stretch, 03-02..03-20, is judged alone and misses the one-month limit of 04-01.
    // From the extension date on, the end of 04-30 counts and passes it. The segments meet without
    // gap or overlap: 19 + 41 = 60 days.
    const Contract k(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, mon_to_fri(), ymd(2026, 3, 21));
    EXPECT_EQ(show(k.segments()),
              "일급제 2026-03-02..2026-03-20 (19)\n"
              "월급제 2026-03-21..2026-04-30 (41)\n");
    EXPECT_TRUE(k.switches_system());
    EXPECT_EQ(show(k.system_on(ymd(2026, 3, 2))), "일급제");
    EXPECT_EQ(show(k.system_on(ymd(2026, 3, 20))), "일급제");
    EXPECT_EQ(show(k.system_on(ymd(2026, 3, 21))), "월급제");
    EXPECT_EQ(show(k.system_on(ymd(2026, 4, 30))), "월급제");
    EXPECT_EQ(show(k.system_on(ymd(2026, 3, 1))), "none");
    EXPECT_EQ(show(k.system_on(ymd(2026, 5, 1))), "none");
}

TEST(ContractSegments, OneSegmentWheneverBothStretchesShareTheSystem) {
    struct Case {
        const char* name;
        Date start, end;
        double daily_hours;
        std::optional<Date> extension;
        const char* expected;
    };
    // An extension date alone causes no split; the system has to change. With the extension on
    // 04-02 the first stretch already runs to 04-01 and is monthly, so both stretches form one
    // segment. At 2.0 hours a day the week has 10 hours, and no length makes that monthly.
    const Case cases[] = {
        {"no extension, one month", ymd(2026, 3, 2), ymd(2026, 4, 1), 3.0, std::nullopt,
         "월급제 2026-03-02..2026-04-01 (31)\n"},
        {"no extension, short", ymd(2026, 3, 2), ymd(2026, 3, 31), 8.0, std::nullopt,
         "일급제 2026-03-02..2026-03-31 (30)\n"},
        {"one day", ymd(2026, 3, 2), ymd(2026, 3, 2), 8.0, std::nullopt,
         "일급제 2026-03-02..2026-03-02 (1)\n"},
        {"first stretch already one month", ymd(2026, 3, 2), ymd(2026, 6, 30), 8.0,
         ymd(2026, 4, 2), "월급제 2026-03-02..2026-06-30 (121)\n"},
        {"below 15 weekly hours", ymd(2026, 3, 2), ymd(2026, 12, 31), 2.0, ymd(2026, 3, 10),
         "일급제 2026-03-02..2026-12-31 (305)\n"},
        {"extension still short of a month", ymd(2026, 3, 2), ymd(2026, 3, 25), 8.0,
         ymd(2026, 3, 10), "일급제 2026-03-02..2026-03-25 (24)\n"},
    };
    for (const auto& c : cases) {
        const Contract k(c.start, c.end, c.daily_hours, mon_to_fri(), c.extension);
        EXPECT_EQ(show(k.segments()), c.expected) << c.name;
        EXPECT_FALSE(k.switches_system()) << c.name;
        EXPECT_EQ(show(k.system_on(kelvo::add_days(c.start, -1))), "none") << c.name;
        EXPECT_EQ(show(k.system_on(kelvo::add_days(c.end, 1))), "none") << c.name;
    }
}

TEST(ContractSegments, ExtensionOnTheLastDayGivesAOneDayMonthlySegment) {
    // The later stretch is judged from the contract start, not from the extension date: it is one
    // day long, yet monthly, because 03-02..04-01 makes a full month.
    const Contract k(ymd(2026, 3, 2), ymd(2026, 4, 1), 8.0, mon_to_fri(), ymd(2026, 4, 1));
    EXPECT_EQ(show(k.segments()),
              "일급제 2026-03-02..2026-03-31 (30)\n"
              "월급제 2026-04-01..2026-04-01 (1)\n");
    EXPECT_TRUE(k.switches_system());
}

TEST(Contract, RefusesInvalidDatesWithTheFirstFailedCheck) {
    struct Case {
        Date start, end;
        std::optional<Date> extension;
        const char* message;
    };
    const char* order = "계약종료일이 계약시작일보다 빠릅니다";
    const char* extension = "연장 적용일은 계약시작일 다음 날부터 계약종료일 사이여야 합니다";
    // The order of start and end is checked first, so the second row, whose extension date is also
    // out of range, reports only the order. The last row shows that a one-day contract cannot have
    // an extension: the day after its start is already past its end.
    const Case cases[] = {
        {ymd(2026, 3, 2), ymd(2026, 3, 1), std::nullopt, order},
        {ymd(2026, 3, 2), ymd(2025, 12, 31), ymd(2026, 1, 1), order},
        {ymd(2026, 3, 2), ymd(2026, 4, 30), ymd(2026, 3, 2), extension},  // equal to start
        {ymd(2026, 3, 2), ymd(2026, 4, 30), ymd(2026, 3, 1), extension},
        {ymd(2026, 3, 2), ymd(2026, 4, 30), ymd(2026, 5, 1), extension},
        {ymd(2026, 3, 2), ymd(2026, 3, 2), ymd(2026, 3, 2), extension},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { (void)Contract(c.start, c.end, 8.0, mon_to_fri(), c.extension); }),
                  c.message)
            << iso(c.start) << ".." << iso(c.end);
    }
    EXPECT_EQ(error_of([] { (void)Contract(ymd(2026, 3, 2), ymd(2026, 3, 2), 8.0, mon_to_fri()); }),
              "<no error>");
}

TEST(Contract, ComparesByValue) {
    const Contract a(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, mon_to_fri(), ymd(2026, 3, 21));
    EXPECT_EQ(a, Contract(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, mon_to_fri(), ymd(2026, 3, 21)));
    // The extension date takes part in equality; leaving it out is enough to differ.
    EXPECT_FALSE(a == Contract(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, mon_to_fri()));
    EXPECT_EQ(a.extension_start(), ymd(2026, 3, 21));
    EXPECT_EQ(a.pattern(), mon_to_fri());
}

}  // namespace

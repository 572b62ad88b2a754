#include "kelvo/rules/weekly_holiday.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"
#include "tests/rules/support.h"

namespace {

using rules_test::mon_to_fri;
using rules_test::weekdays_with;
using kelvo::Date;
using kelvo::iso;
using kelvo::ymd;
using kelvo::rules::weekly_holiday::Period;
using kelvo::rules::weekly_holiday::WeeklyHolidayRule;
using kelvo::rules::workdays::WorkPattern;

constexpr Date SCHOOL_YEAR_START = ymd(2026, 3, 2);
constexpr Date SCHOOL_YEAR_END = ymd(2026, 12, 31);

struct PaidCase {
    Date holiday;
    bool paid;
    const char* why;
};

void expect_paid(const WeeklyHolidayRule& rule, const std::vector<PaidCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(rule.is_paid(c.holiday), c.paid) << iso(c.holiday) << ": " << c.why;
}

TEST(WeeklyHolidayRule, WithoutVacationEveryDateIsPaid) {
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri());
    EXPECT_TRUE(rule.vacation_periods().empty());
    for (Date d : {ymd(2026, 3, 1), ymd(2026, 3, 8), ymd(2026, 8, 16), ymd(2026, 9, 25), ymd(2026, 12, 31),
                   ymd(2027, 1, 3), ymd(2025, 6, 1)}) {
        EXPECT_TRUE(rule.is_paid(d)) << iso(d);
        EXPECT_FALSE(rule.is_vacation(d)) << iso(d);
    }
}

TEST(WeeklyHolidayRule, SummerVacationWithCleaningDaysRunningIntoTheOpeningDay) {
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(),
                                 {{ymd(2026, 7, 20), ymd(2026, 8, 28)}},
                                 {ymd(2026, 8, 26), ymd(2026, 8, 27), ymd(2026, 8, 28)});
    expect_paid(rule, {
                          {ymd(2026, 7, 19), true, "test 1: the week before touches no vacation"},
                          {ymd(2026, 7, 26), false, "a whole week of vacation"},
                          {ymd(2026, 8, 23), false, "the substitute holiday alone does not cover the week"},
                          {ymd(2026, 8, 30), true, "test 5: cleaning days run into the opening day 08-31"},
                          {ymd(2026, 9, 6), true, "test 1: the week after touches no vacation"},
                      });
}

TEST(WeeklyHolidayRule, VacationEndingMidweekKeepsTheHolidayThroughSchoolDaysBeforeIt) {
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(),
                                 {{ymd(2026, 7, 20), ymd(2026, 8, 26)}});
    expect_paid(rule, {
                          {ymd(2026, 8, 30), true, "test 3: Thursday and Friday are school days"},
                          {ymd(2026, 8, 23), false, "the week before is still vacation"},
                      });

    // Those school days count only as days of employment: hired on Saturday 08-29, nothing grants.
    const WeeklyHolidayRule hired_after(ymd(2026, 8, 29), SCHOOL_YEAR_END, mon_to_fri(),
                                        {{ymd(2026, 7, 20), ymd(2026, 8, 26)}});
    EXPECT_FALSE(hired_after.is_paid(ymd(2026, 8, 30)));
}

TEST(WeeklyHolidayRule, ShortVacationNeverCostsTheHoliday) {
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(),
                                 {{ymd(2026, 10, 5), ymd(2026, 10, 9)}});
    expect_paid(rule, {{ymd(2026, 10, 11), true, "test 2: five-day vacation"}});
}

TEST(WeeklyHolidayRule, WinterVacationCoveredBySeollalAndCleaningDays) {
    const WeeklyHolidayRule rule(ymd(2026, 1, 2), SCHOOL_YEAR_END, mon_to_fri(),
                                 {{ymd(2026, 1, 5), ymd(2026, 2, 27)}}, {ymd(2026, 2, 19), ymd(2026, 2, 20)});
    expect_paid(rule,
                {
                    {ymd(2026, 1, 4), true, "test 1: the week before the vacation"},
                    {ymd(2026, 2, 15), false, "a week of vacation before the cleaning days"},
                    {ymd(2026, 2, 22), true, "test 4: 설날 days (vacation-paid) and two cleaning days cover the week"},
                    {ymd(2026, 3, 1), false,
                     "opening day is 03-03 (03-02 is a holiday); the unworked Monday 02-23 breaks continuity"},
                });
}

TEST(WeeklyHolidayRule, PublicHolidaysCoverScheduledDaysExceptChuseok) {
    struct Case {
        const char* label;
        Period vacation;
        std::set<Date> cleaning;
        Date holiday;
        bool paid;
    };
    const Case cases[] = {
        {"개천절 대체공휴일 and 한글날 cover Monday and Friday, cleaning days the rest",
         {ymd(2026, 10, 5), ymd(2026, 10, 16)},
         {ymd(2026, 10, 6), ymd(2026, 10, 7), ymd(2026, 10, 8)},
         ymd(2026, 10, 11),
         true},
        {"one unworked Thursday breaks it",
         {ymd(2026, 10, 5), ymd(2026, 10, 16)},
         {ymd(2026, 10, 6), ymd(2026, 10, 7)},
         ymd(2026, 10, 11),
         false},
        {"추석 days inside a vacation neither cover nor keep cleaning days continuous",
         {ymd(2026, 9, 21), ymd(2026, 10, 2)},
         {ymd(2026, 9, 21), ymd(2026, 9, 22), ymd(2026, 9, 23), ymd(2026, 9, 28), ymd(2026, 9, 29),
          ymd(2026, 9, 30), ymd(2026, 10, 1), ymd(2026, 10, 2)},
         ymd(2026, 9, 27),
         false},
    };
    for (const auto& c : cases) {
        const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(), {c.vacation}, c.cleaning);
        EXPECT_EQ(rule.is_paid(c.holiday), c.paid) << c.label;
    }
}

TEST(WeeklyHolidayRule, NineDayVacationIsShortTenDayVacationIsNot) {
    struct Case {
        std::vector<Period> given;
        std::vector<Period> merged;
        bool sunday_0808_paid;
        bool sunday_1115_paid;
    };
    const Case cases[] = {
        // 9 days (Mon 11-02 .. Tue 11-10): short, every touched week keeps its holiday.
        {{{ymd(2026, 11, 2), ymd(2026, 11, 10)}}, {{ymd(2026, 11, 2), ymd(2026, 11, 10)}}, true, true},
        // 10 days: the fully vacationed week loses it; the next week keeps it by test 3.
        {{{ymd(2026, 11, 2), ymd(2026, 11, 11)}}, {{ymd(2026, 11, 2), ymd(2026, 11, 11)}}, false, true},
        // Two five-day periods, the second starting the very next day, merge into ten days.
        {{{ymd(2026, 11, 7), ymd(2026, 11, 11)}, {ymd(2026, 11, 2), ymd(2026, 11, 6)}},
         {{ymd(2026, 11, 2), ymd(2026, 11, 11)}},
         false,
         true},
        // With one free day between them they stay apart and stay short.
        {{{ymd(2026, 11, 2), ymd(2026, 11, 6)}, {ymd(2026, 11, 8), ymd(2026, 11, 12)}},
         {{ymd(2026, 11, 2), ymd(2026, 11, 6)}, {ymd(2026, 11, 8), ymd(2026, 11, 12)}},
         true,
         true},
    };
    for (const auto& c : cases) {
        const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(), c.given);
        const std::string label = iso(c.given.front().first) + ".." + iso(c.given.front().second);
        EXPECT_EQ(rule.vacation_periods(), c.merged) << label;
        EXPECT_EQ(rule.is_paid(ymd(2026, 11, 8)), c.sunday_0808_paid) << label;
        EXPECT_EQ(rule.is_paid(ymd(2026, 11, 15)), c.sunday_1115_paid) << label;
    }
}

TEST(WeeklyHolidayRule, VacationPeriodsAreSortedAndMerged) {
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(),
                                 {
                                     {ymd(2026, 12, 22), ymd(2026, 12, 25)},  // inside the next one
                                     {ymd(2026, 8, 15), ymd(2026, 8, 28)},    // begins the day after
                                     {ymd(2026, 10, 11), ymd(2026, 10, 12)},  // one free day before it
                                     {ymd(2026, 7, 20), ymd(2026, 8, 14)},
                                     {ymd(2026, 12, 21), ymd(2026, 12, 31)},
                                     {ymd(2026, 8, 20), ymd(2026, 8, 21)},  // inside
                                     {ymd(2026, 10, 5), ymd(2026, 10, 9)},
                                     {ymd(2026, 1, 15), ymd(2026, 2, 27)},  // overlapping
                                     {ymd(2026, 1, 5), ymd(2026, 1, 20)},
                                     {ymd(2026, 3, 10), ymd(2026, 3, 10)},  // a single day
                                     {ymd(2026, 3, 10), ymd(2026, 3, 11)},  // sharing that day
                                     {ymd(2026, 10, 5), ymd(2026, 10, 9)},  // repeated
                                 });
    const std::vector<Period> expected{
        {ymd(2026, 1, 5), ymd(2026, 2, 27)},  {ymd(2026, 3, 10), ymd(2026, 3, 11)},
        {ymd(2026, 7, 20), ymd(2026, 8, 28)}, {ymd(2026, 10, 5), ymd(2026, 10, 9)},
        {ymd(2026, 10, 11), ymd(2026, 10, 12)}, {ymd(2026, 12, 21), ymd(2026, 12, 31)},
    };
    EXPECT_EQ(rule.vacation_periods(), expected);
    EXPECT_TRUE(rule.is_vacation(ymd(2026, 8, 14)));
    EXPECT_TRUE(rule.is_vacation(ymd(2026, 8, 15)));
    EXPECT_FALSE(rule.is_vacation(ymd(2026, 10, 10)));
    EXPECT_FALSE(rule.is_vacation(ymd(2026, 8, 29)));
    // The merged summer vacation is one long period: the week of 08-10..08-16 is not short.
    EXPECT_FALSE(rule.is_paid(ymd(2026, 8, 16)));
}

TEST(WeeklyHolidayRule, ReversedVacationPeriodIsRefused) {
    for (const std::vector<Period>& periods :
         {std::vector<Period>{{ymd(2026, 8, 28), ymd(2026, 7, 20)}},
          std::vector<Period>{{ymd(2026, 1, 5), ymd(2026, 2, 27)}, {ymd(2026, 7, 21), ymd(2026, 7, 20)}}}) {
        try {
            WeeklyHolidayRule rule(SCHOOL_YEAR_START, SCHOOL_YEAR_END, mon_to_fri(), periods);
            ADD_FAILURE() << "a period that ends before it starts was accepted";
        } catch (const kelvo::ValidationError& e) {
            EXPECT_STREQ(e.what(), "방학 종료일이 시작일보다 빠릅니다");
        }
    }
}

TEST(WeeklyHolidayRule, CleaningDayCountsAsWorkEvenOffThePattern) {
    const WorkPattern mon_wed_fri({"월", "수", "금"}, "일");
    const WeeklyHolidayRule rule(SCHOOL_YEAR_START, ymd(2026, 8, 31), mon_wed_fri,
                                 {{ymd(2026, 7, 20), ymd(2026, 9, 4)}}, {ymd(2026, 8, 4), ymd(2026, 9, 1)});
    struct Case {
        Date day;
        bool working;
        bool active;
    };
    const Case cases[] = {
        {ymd(2026, 8, 4), true, true},    // cleaning day on a Tuesday, not a workday of the pattern
        {ymd(2026, 8, 11), false, false}, // an ordinary Tuesday
        {ymd(2026, 8, 5), false, false},  // a Wednesday in the vacation
        {ymd(2026, 7, 15), true, true},   // a Wednesday before the vacation
        {ymd(2026, 7, 14), false, false}, // a Tuesday before the vacation
        {ymd(2026, 9, 1), true, false},   // a cleaning day after the contract has ended
        {ymd(2026, 9, 9), true, false},   // a Wednesday after the contract
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule.is_working_day(c.day), c.working) << iso(c.day);
        EXPECT_EQ(rule.is_active_workday(c.day), c.active) << iso(c.day);
    }
    EXPECT_TRUE(rule.employed_on(SCHOOL_YEAR_START));
    EXPECT_TRUE(rule.employed_on(ymd(2026, 8, 31)));
    EXPECT_FALSE(rule.employed_on(ymd(2026, 3, 1)));
    EXPECT_FALSE(rule.employed_on(ymd(2026, 9, 1)));
}

TEST(WeeklyHolidayRule, VacationRunningToContractEndGrantsOnlyUpToTheContractEnd) {
    // Contract ends on Saturday 12-26, the last day of the vacation. The opening day is then the
    // day after the contract (12-27): cleaning days 12-23 and 12-24 (12-25 is a holiday) run into it.
    const Period vacation{ymd(2026, 12, 14), ymd(2026, 12, 26)};
    const std::set<Date> cleaning{ymd(2026, 12, 23), ymd(2026, 12, 24)};

    const WeeklyHolidayRule saturday_rule(SCHOOL_YEAR_START, ymd(2026, 12, 26), weekdays_with("토"), {vacation},
                                          cleaning);
    EXPECT_TRUE(saturday_rule.is_paid(ymd(2026, 12, 26))) << "test 5: holiday on the contract's last day";

    // A Sunday after the contract end is not granted, although the next Monday would be a school day.
    const WeeklyHolidayRule sunday_rule(SCHOOL_YEAR_START, ymd(2026, 12, 26), mon_to_fri(), {vacation}, cleaning);
    EXPECT_FALSE(sunday_rule.is_paid(ymd(2026, 12, 27)));
}

TEST(WeeklyHolidayRule, OpeningDayNeverPassesTheContractEndInsideALaterVacation) {
    // The search for the opening day after the first vacation runs into the second one, which
    // lasts beyond the contract: it stops at 08-21, the day after the contract. Cleaning days
    // 08-12..14 and 08-18..20 with the weekend and the substitute holiday 08-17 between reach it.
    const WeeklyHolidayRule rule(ymd(2026, 7, 1), ymd(2026, 8, 20), mon_to_fri(),
                                 {{ymd(2026, 7, 20), ymd(2026, 8, 14)}, {ymd(2026, 8, 18), ymd(2026, 8, 28)}},
                                 {ymd(2026, 8, 12), ymd(2026, 8, 13), ymd(2026, 8, 14), ymd(2026, 8, 18),
                                  ymd(2026, 8, 19), ymd(2026, 8, 20)});
    expect_paid(rule, {
                          {ymd(2026, 8, 9), false, "no cleaning day in or before that week"},
                          {ymd(2026, 8, 16), true, "test 5: cleaning days run into the day after the contract"},
                      });
}

TEST(WeeklyHolidayRule, AbsurdlyLongVacationAndContractStillAnswer) {
    const Date start = ymd(2026, 1, 1);
    const Date end = ymd(3025, 12, 31);
    const WeeklyHolidayRule rule(start, end, mon_to_fri(), {{start, end}}, {ymd(2500, 6, 1), ymd(3025, 12, 30)});
    // Sundays inside the vacation; no school day follows the cleaning day of 2500: nothing is paid.
    for (Date d : {ymd(2026, 3, 8), ymd(2500, 6, 6), ymd(3025, 12, 25)})
        EXPECT_FALSE(rule.is_paid(d)) << iso(d);
}

}  // namespace

/*
 * Checks who gets the regular bonus and the holiday bonus by running tables of contract dates and
 * months through the eligibility functions. The pay-day functions give the reference date of a
 * month, or none; the verdict functions then judge the month first, employment on that date second
 * and the length of service last. Results are compared as text, so a failure prints the verdict
 * together with its Korean reason. The last test ties the plain yes-or-no functions to the full
 * verdicts.
 */
#include "kelvo/rules/eligibility.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/rules/support.h"

namespace {

using rules_test::show;
using kelvo::Date;
using kelvo::iso;
using kelvo::ymd;
using namespace kelvo::rules::eligibility;

// Adds an overload to the show functions taken from rules_test, so dates and verdicts print
// through the same name. The std::string around the bracket is needed: the conditional yields a
// character pointer, and two pointers cannot be added.
std::string show(const Verdict& v) { return (v.payable ? "payable" : "not payable") + std::string(" [") + v.reason + "]"; }

const std::optional<Date> NONE = std::nullopt;

TEST(BonusPayDays, RegularBonusOnThe17thOfJanuaryAndAugust) {
    // The 17th is kept even on a weekend: 2026-01-17 is a Saturday and 2025-08-17 a Sunday, and
    // neither is moved. The other ten months must give no day at all.
    for (int year : {2025, 2026, 2027}) {
        for (unsigned m = 1; m <= 12; ++m) {
            const std::string expected =
                m == 1 || m == 8 ? iso(ymd(year, m, 17)) : std::string("none");
            EXPECT_EQ(show(regular_bonus_pay_day(kelvo::year_month(year, m))), expected) << year << "-" << m;
        }
    }
}

TEST(BonusPayDays, HolidayBonusOnTheLunarHolidayOfTheMonth) {
    struct Case {
        int year;
        unsigned month;
        const char* expected;
    };
    // The lunar holidays change month from year to year, so a month pays in one year and not in
    // the next: October in 2025, but September in 2026 and 2027. The 2024 and 2028 rows give none
    // because the holiday dates known here do not reach those years.
    const Case cases[] = {
        {2025, 1, "2025-01-29"}, {2025, 2, "none"},       {2025, 9, "none"},
        {2025, 10, "2025-10-06"}, {2026, 1, "none"},      {2026, 2, "2026-02-17"},
        {2026, 9, "2026-09-25"}, {2026, 10, "none"},      {2027, 2, "2027-02-07"},
        {2027, 9, "2027-09-15"}, {2027, 10, "none"},      {2028, 2, "none"}, {2024, 2, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(holiday_bonus_pay_day(kelvo::year_month(c.year, c.month))), c.expected)
            << c.year << "-" << c.month;
}

TEST(ContinuousService, CountsMonthsByTheCivilRule) {
    struct Case {
        Date start, reference;
        std::int64_t months;
        bool expected;
    };
    // The start day counts as served, so three months from 05-18 are complete on 08-17 and a start
    // on 05-19 is one day late. Where the target month has no such day, the period ends on its
    // last day: 11-30 plus three months would be 30 February, so it is complete on 28 February and
    // not on the 27th.
    const Case cases[] = {
        {ymd(2026, 5, 18), ymd(2026, 8, 17), 3, true},  // the wage payment standard's own example
        {ymd(2026, 5, 19), ymd(2026, 8, 17), 3, false},
        {ymd(2026, 8, 26), ymd(2026, 9, 25), 1, true},
        {ymd(2026, 8, 27), ymd(2026, 9, 25), 1, false},
        {ymd(2025, 10, 18), ymd(2026, 1, 17), 3, true},
        {ymd(2025, 10, 19), ymd(2026, 1, 17), 3, false},
        {ymd(2025, 11, 30), ymd(2026, 2, 28), 3, true},  // the period ends on 28 February
        {ymd(2025, 11, 30), ymd(2026, 2, 27), 3, false},
        {ymd(2020, 1, 1), ymd(2026, 8, 17), 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(has_continuous_service(c.start, c.reference, c.months), c.expected)
            << iso(c.start) << " -> " << iso(c.reference) << ", " << c.months;
}

TEST(RegularBonus, VerdictsAndReasons) {
    struct Case {
        const char* name;
        std::optional<Date> start, end;
        int year;
        unsigned month;
        Verdict expected;
    };
    // If either date is missing, the verdict is payable, even when the known date alone would rule
    // the worker out, as with an end of 08-01 before the reference day. The month is still checked
    // first, so missing dates do not help in February. The 2028 row passes because the 17th does
    // not depend on the table of lunar holidays.
    const Case cases[] = {
        {"three months exactly", ymd(2026, 5, 18), ymd(2026, 12, 31), 2026, 8, {true, ""}},
        {"one day short", ymd(2026, 5, 19), ymd(2026, 12, 31), 2026, 8,
         {false, "정기상여금 기준일(2026-08-17) 기준 계속근로 3개월 미만 (기산일 2026-05-19)"}},
        {"contract ends the day before", ymd(2026, 3, 2), ymd(2026, 8, 16), 2026, 8,
         {false, "정기상여금 기준일(2026-08-17)에 재직 중이 아닙니다"}},
        {"contract ends on the reference day", ymd(2026, 5, 18), ymd(2026, 8, 17), 2026, 8,
         {true, ""}},
        // Not yet employed on the 17th: employment is judged before the length of service.
        {"starts after the reference day", ymd(2026, 8, 18), ymd(2026, 12, 31), 2026, 8,
         {false, "정기상여금 기준일(2026-08-17)에 재직 중이 아닙니다"}},
        {"starts on the reference day", ymd(2026, 8, 17), ymd(2026, 12, 31), 2026, 8,
         {false, "정기상여금 기준일(2026-08-17) 기준 계속근로 3개월 미만 (기산일 2026-08-17)"}},
        {"January across the year", ymd(2025, 10, 18), ymd(2026, 2, 28), 2026, 1, {true, ""}},
        {"January one day short", ymd(2025, 10, 19), ymd(2026, 2, 28), 2026, 1,
         {false, "정기상여금 기준일(2026-01-17) 기준 계속근로 3개월 미만 (기산일 2025-10-19)"}},
        {"missing dates", NONE, NONE, 2026, 8, {true, ""}},
        {"missing start", NONE, ymd(2026, 8, 1), 2026, 8, {true, ""}},
        {"missing end", ymd(2026, 8, 1), NONE, 2026, 8, {true, ""}},
        {"outside the table years", ymd(2028, 1, 2), ymd(2028, 12, 31), 2028, 8, {true, ""}},
        {"not a bonus month", ymd(2020, 1, 1), ymd(2030, 12, 31), 2026, 3,
         {false, "정기상여금 지급월이 아닙니다"}},
        {"not a bonus month without dates", NONE, NONE, 2026, 2,
         {false, "정기상여금 지급월이 아닙니다"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(regular_bonus(c.start, c.end, kelvo::year_month(c.year, c.month))), show(c.expected)) << c.name;
    // The contract covers far more than the required service on any reference day, so the month
    // alone can be the reason for refusal.
    for (unsigned m = 1; m <= 12; ++m) {
        if (m == 1 || m == 8) continue;
        EXPECT_EQ(show(regular_bonus(ymd(2020, 1, 1), ymd(2030, 12, 31), kelvo::year_month(2026, m))),
                  "not payable [정기상여금 지급월이 아닙니다]")
            << m;
    }
}

TEST(HolidayBonus, VerdictsAndReasons) {
    struct Case {
        const char* name;
        std::optional<Date> start, end;
        int year;
        unsigned month;
        Verdict expected;
    };
    // One month of service is needed here instead of three: a start on 08-26 completes it on
    // 09-25, the holiday itself. For 2025-01-29 a start on 12-29 is complete on 01-28, while 12-31
    // would need until 01-30. Employment is judged on the holiday, so a contract ending on that
    // very day still qualifies.
    const Case cases[] = {
        {"one month including the holiday", ymd(2026, 8, 26), ymd(2026, 12, 31), 2026, 9,
         {true, ""}},
        {"one day short", ymd(2026, 8, 27), ymd(2026, 12, 31), 2026, 9,
         {false, "명절휴가비 기준일(2026-09-25) 기준 계속근로 1개월 미만 (기산일 2026-08-27)"}},
        {"ends the day before 추석", ymd(2026, 3, 2), ymd(2026, 9, 24), 2026, 9,
         {false, "명절휴가비 기준일(2026-09-25)에 재직 중이 아닙니다"}},
        {"ends on 추석", ymd(2026, 3, 2), ymd(2026, 9, 25), 2026, 9, {true, ""}},
        {"설날 2026", ymd(2026, 1, 18), ymd(2026, 2, 28), 2026, 2, {true, ""}},
        {"설날 2026 one day short", ymd(2026, 1, 19), ymd(2026, 2, 28), 2026, 2,
         {false, "명절휴가비 기준일(2026-02-17) 기준 계속근로 1개월 미만 (기산일 2026-01-19)"}},
        {"설날 2025 across the year", ymd(2024, 12, 29), ymd(2025, 2, 28), 2025, 1, {true, ""}},
        {"설날 2025 too late", ymd(2024, 12, 31), ymd(2025, 2, 28), 2025, 1,
         {false, "명절휴가비 기준일(2025-01-29) 기준 계속근로 1개월 미만 (기산일 2024-12-31)"}},
        {"starts after 추석", ymd(2026, 9, 28), ymd(2026, 12, 31), 2026, 9,
         {false, "명절휴가비 기준일(2026-09-25)에 재직 중이 아닙니다"}},
        {"missing dates", NONE, NONE, 2026, 9, {true, ""}},
        {"October 2026", ymd(2026, 3, 2), ymd(2026, 12, 31), 2026, 10,
         {false, "명절휴가비 지급월이 아닙니다"}},
        {"January 2026", ymd(2025, 3, 2), ymd(2026, 12, 31), 2026, 1,
         {false, "명절휴가비 지급월이 아닙니다"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(holiday_bonus(c.start, c.end, kelvo::year_month(c.year, c.month))), show(c.expected)) << c.name;
    // With no holiday date known for 2028, no month of that year pays. Missing contract dates do
    // not change this, unlike in a real bonus month, where they lead to a payable verdict.
    for (unsigned m = 1; m <= 12; ++m) {
        EXPECT_EQ(show(holiday_bonus(ymd(2020, 1, 1), ymd(2030, 12, 31), kelvo::year_month(2028, m))),
                  "not payable [명절휴가비 지급월이 아닙니다]")
            << "2028-" << m;
        EXPECT_EQ(show(holiday_bonus(NONE, NONE, kelvo::year_month(2028, m))),
                  "not payable [명절휴가비 지급월이 아닙니다]")
            << "2028-" << m;
    }
}

TEST(BonusPayable, AgreesWithTheVerdicts) {
    // The dates sit on both sides of the limits for January, February and September, and NONE
    // covers the missing dates. The pairs are combined freely, so some contracts end before they
    // start; the two forms must agree on those as well.
    const std::optional<Date> starts[] = {NONE, ymd(2025, 10, 18), ymd(2025, 10, 19), ymd(2026, 8, 27), ymd(2026, 9, 1)};
    const std::optional<Date> ends[] = {NONE, ymd(2026, 1, 16), ymd(2026, 2, 28), ymd(2026, 9, 24), ymd(2027, 2, 28)};
    for (const auto& s : starts)
        for (const auto& e : ends)
            for (unsigned m = 1; m <= 12; ++m) {
                const auto month = kelvo::year_month(2026, m);
                EXPECT_EQ(regular_bonus_payable(s, e, month), regular_bonus(s, e, month).payable) << show(s) << show(e) << m;
                EXPECT_EQ(holiday_bonus_payable(s, e, month), holiday_bonus(s, e, month).payable) << show(s) << show(e) << m;
            }
}

}  // namespace

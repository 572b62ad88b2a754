/*
 * Runs daily::compute on contracts with known dates and checks the weeks, rate periods, warnings,
 * day judgements and won totals against amounts written as literals. A test builds its contract
 * through one small helper, passes an institution and, where needed, options such as attendance,
 * overrides or vacations, and then reads the result struct. The opening tests cover the smaller
 * pieces first: the holiday factor, one day's pay, the Monday of a week and the enumeration texts.
 * Counts are tied to money throughout, so a change in how one day is classified shows up both in a
 * counter and in gross_pay. The tests share no mutable state and can run in any order.
 */
#include "kelvo/rules/daily.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/rules/tables.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"
#include "tests/rules/support.h"

namespace {

using rules_test::q;
using kelvo::Date;
using kelvo::iso;
using kelvo::Rational;
using kelvo::ymd;
using kelvo::rules::tables::Institution;
using kelvo::rules::wage_system::Contract;
using kelvo::rules::workdays::WorkPattern;
namespace daily = kelvo::rules::daily;
using daily::Attendance;
using daily::WeeklyHolidayHours;

// The first argument lists the working weekdays, Monday to Friday, and the second is the weekday
// of the weekly holiday, Sunday. The weekly holiday need not be Sunday: other tests put it on
// Saturday or Monday.
const WorkPattern MON_TO_FRI({"월", "화", "수", "목", "금"}, "일");
const WorkPattern MON_WED_FRI({"월", "수", "금"}, "일");

// Both dates are inclusive: 03-02 to 03-20 is a stretch of 19 days. The defaults describe the
// common worker here, 8 hours on Monday to Friday, so one paid day at 12,860 is 102,880. The
// extension date is the first day of the extended part, and the daily-rate stretch then ends the
// day before it.
Contract contract(Date start, Date end, double hours = 8.0, const WorkPattern& pattern = MON_TO_FRI,
                  std::optional<Date> extension = std::nullopt) {
    return Contract(start, end, hours, pattern, extension);
}

// Which weeks were granted automatically and which are applied, in week order.
std::vector<bool> granted(const daily::DailyResult& r) {
    // The granted field holds the automatic verdict and stays as it is when a week is overridden
    // by hand. Comparing whole vectors also checks the number of weeks.
    std::vector<bool> out;
    for (const auto& w : r.weeks) out.push_back(w.granted);
    return out;
}
// Here the override, if there is one, has been taken into account. For a two-hour worker with week
// 1 forced on, granted gives false for that week and applied gives true.
std::vector<bool> applied(const daily::DailyResult& r) {
    std::vector<bool> out;
    for (const auto& w : r.weeks) out.push_back(w.applied());
    return out;
}

// ---------------------------------------------------------------------------
// holiday factor and one day's pay

TEST(DailyHolidayFactor, FollowsTheBasisAndTheWeeklyHours) {
    // The factor says how many daily wages one weekly holiday is worth. With FIFTH it is the
    // weekly hours divided by 5 and then by the daily hours, so three days of 8 hours give 24 / 5
    // / 8 = 3/5. With DAILY it is 1 whatever the number of days.
    const WorkPattern mon_to_sat({"월", "화", "수", "목", "금", "토"}, "일");
    struct Case {
        const char* label;
        Contract c;
        WeeklyHolidayHours basis;
        const char* expected;
    };
    // The expected values are exact fractions. The 6.3-hour row must give precisely 3/5, which
    // only holds if the hours cancel without binary rounding. Zero and negative hours give 0 and
    // so never reach a division by the daily hours. Six days give 6/5, because the factor may
    // exceed one day.
    const Case cases[] = {
        {"5 days x 8h", contract(ymd(2026, 3, 2), ymd(2026, 3, 20)), WeeklyHolidayHours::FIFTH, "1"},
        {"3 days x 8h", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 8.0, MON_WED_FRI), WeeklyHolidayHours::FIFTH,
         "3/5"},
        {"6 days x 8h, no cap", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 8.0, mon_to_sat),
         WeeklyHolidayHours::FIFTH, "6/5"},
        {"3 days x 6.3h, exact tenths", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 6.3, MON_WED_FRI),
         WeeklyHolidayHours::FIFTH, "3/5"},
        {"5 days x 7.5h", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 7.5), WeeklyHolidayHours::FIFTH, "1"},
        {"DAILY on 3 days", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 8.0, MON_WED_FRI), WeeklyHolidayHours::DAILY,
         "1"},
        {"DAILY on 6 days", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 8.0, mon_to_sat), WeeklyHolidayHours::DAILY,
         "1"},
        {"0 hours", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 0.0), WeeklyHolidayHours::FIFTH, "0"},
        {"negative hours", contract(ymd(2026, 3, 2), ymd(2026, 3, 20), -2.0), WeeklyHolidayHours::FIFTH, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(daily::holiday_factor(c.c, c.basis), q(c.expected))
            << c.label << ": got " << daily::holiday_factor(c.c, c.basis).get_str();
}

// The hours have to be read as the decimal that was typed. The exact binary value of 6.3 is
// slightly too small, so multiplying that by 12,860 and truncating would give 81,017 instead of
// 81,018. Truncation is only visible in the 3.13 row, where 40,251.8 becomes 40,251.
TEST(DailyPay, ExactProductOfWageAndHoursTruncatedToWholeWon) {
    EXPECT_EQ(daily::daily_pay_for(12'860, 7.5), 96'450);
    EXPECT_EQ(daily::daily_pay_for(12'860, 6.3), 81'018);  // 6.3 as a double lies below 6.3
    EXPECT_EQ(daily::daily_pay_for(12'860, 8.0), 102'880);
    EXPECT_EQ(daily::daily_pay_for(12'860, 6.5), 83'590);
    EXPECT_EQ(daily::daily_pay_for(12'860, 4.05), 52'083);  // 52,083.0 exactly
    EXPECT_EQ(daily::daily_pay_for(12'860, 3.13), 40'251);  // 40,251.8 truncated
    EXPECT_EQ(daily::daily_pay_for(12'500, 4.05), 50'625);
}

TEST(DailyWeekStart, IsTheMondayOfTheWeek) {
    // A Monday is its own week start, while a Sunday closes the week and goes back six days: 03-01
    // belongs to the week of 02-23. The last case crosses a year boundary, since 2026-01-01 is a
    // Thursday.
    EXPECT_EQ(daily::week_start(ymd(2026, 3, 2)), ymd(2026, 3, 2));
    EXPECT_EQ(daily::week_start(ymd(2026, 3, 1)), ymd(2026, 2, 23));
    EXPECT_EQ(daily::week_start(ymd(2026, 3, 7)), ymd(2026, 3, 2));
    EXPECT_EQ(daily::week_start(ymd(2026, 1, 1)), ymd(2025, 12, 29));
}

TEST(DailyText, EnumerationTexts) {
    EXPECT_EQ(daily::text(Attendance::NORMAL), "정상");
    EXPECT_EQ(daily::text(Attendance::ABSENT), "결근");
    EXPECT_EQ(daily::text(Attendance::PAID_LEAVE), "유급휴일");
    EXPECT_EQ(daily::text(WeeklyHolidayHours::DAILY), "1일 소정근로시간");
    EXPECT_EQ(daily::text(WeeklyHolidayHours::FIFTH), "주 소정근로시간÷5");
    // Parsing accepts only the exact text that text() produces. A slash in place of the division
    // sign or a trailing space gives nullopt, with no trimming or fallback to a default.
    EXPECT_EQ(daily::weekly_holiday_hours_from_text("주 소정근로시간÷5"), WeeklyHolidayHours::FIFTH);
    EXPECT_EQ(daily::weekly_holiday_hours_from_text("1일 소정근로시간"), WeeklyHolidayHours::DAILY);
    EXPECT_EQ(daily::weekly_holiday_hours_from_text("주 소정근로시간/5"), std::nullopt);
    EXPECT_EQ(daily::attendance_from_text("결근"), Attendance::ABSENT);
    EXPECT_EQ(daily::attendance_from_text("결근 "), std::nullopt);
}

// ---------------------------------------------------------------------------
// reference stretches

TEST(DailyCompute, ThreeWeeksInMarchWithTheSubstituteHoliday) {
    // 03-02 is a Monday, so the stretch holds 15 weekdays. One is a public holiday, which leaves
    // 14 worked days; with 1 paid holiday and 2 weekly holidays that makes 17 paid days, and 17 x
    // 102,880 = 1,748,960.
    const auto r = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 3, 20)), Institution::SCHOOL);
    EXPECT_EQ(r.hourly_wage, 12'860);
    EXPECT_EQ(r.daily_pay, 102'880);
    EXPECT_EQ(r.daily_hours, 8.0);
    EXPECT_EQ(r.worked_days, 14);
    EXPECT_EQ(r.paid_leave_days, 1);  // 03-02, 3·1절 대체공휴일
    EXPECT_EQ(r.weekly_holiday_weeks, 2);
    EXPECT_EQ(r.holiday_factor, 1);
    EXPECT_EQ(r.total_paid_days(), 17);
    EXPECT_EQ(r.gross_pay(), 1'748'960);
    EXPECT_TRUE(r.warnings.empty());

    // This has to be an ASSERT, because the loop below indexes three weeks and would read past the
    // end of a shorter vector.
    ASSERT_EQ(r.weeks.size(), 3u);
    const Date holidays[] = {ymd(2026, 3, 8), ymd(2026, 3, 15), ymd(2026, 3, 22)};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& w = r.weeks[i];
        EXPECT_EQ(w.index, static_cast<std::int64_t>(i));
        EXPECT_EQ(w.start, kelvo::add_days(ymd(2026, 3, 2), 7 * static_cast<std::int64_t>(i)));
        EXPECT_EQ(w.end, kelvo::add_days(w.start, 6));
        EXPECT_EQ(w.holiday, holidays[i]);
        // Week 0 also has 5 scheduled days although 03-02 is a public holiday. A paid holiday on a
        // workday still counts as scheduled; it is only moved from worked_days to paid_leave_days.
        EXPECT_EQ(w.scheduled_days, 5);
        EXPECT_EQ(w.absent_days, 0);
        EXPECT_TRUE(w.perfect);
        EXPECT_TRUE(w.hours_ok);
        EXPECT_TRUE(w.vacation_ok);
        EXPECT_EQ(w.override, std::nullopt);
    }
    // The third week passes the attendance, hours and vacation conditions and fails only this one.
    // That is enough to lose the weekly holiday, since all the conditions must hold together.
    EXPECT_TRUE(r.weeks[0].employed);
    EXPECT_TRUE(r.weeks[1].employed);
    EXPECT_FALSE(r.weeks[2].employed) << "its Sunday 03-22 lies after the contract";
    EXPECT_EQ(granted(r), (std::vector<bool>{true, true, false}));

    // A rate period is a run of days with the same wage. March 2 to 20 has a single school wage,
    // so the one period repeats the totals of the whole result.
    ASSERT_EQ(r.rate_periods.size(), 1u);
    const auto& p = r.rate_periods[0];
    EXPECT_EQ(p.start, ymd(2026, 3, 2));
    EXPECT_EQ(p.end, ymd(2026, 3, 20));
    EXPECT_EQ(p.hourly_wage, 12'860);
    EXPECT_EQ(p.daily_pay, 102'880);
    EXPECT_EQ(p.worked_days, 14);
    EXPECT_EQ(p.paid_leave_days, 1);
    EXPECT_EQ(p.weekly_holiday_days, 2);
    EXPECT_EQ(p.pay_before_rounding(), 1'748'960);
}

TEST(DailyCompute, SchoolContractAcrossMarchFirstSplitsIntoTwoWages) {
    // The week of 02-23 straddles the wage change. Its five workdays are paid at 12,500, while its
    // Sunday, 03-01, already belongs to the second run. Periods are therefore cut by calendar day
    // and not by week.
    const auto r = daily::compute(contract(ymd(2026, 2, 23), ymd(2026, 3, 13)), Institution::SCHOOL);
    EXPECT_EQ(r.hourly_wage, 12'500);  // the wage on the first day
    EXPECT_EQ(r.daily_pay, 100'000);
    EXPECT_EQ(r.worked_days, 14);
    EXPECT_EQ(r.paid_leave_days, 1);
    EXPECT_EQ(r.weekly_holiday_weeks, 2);
    EXPECT_EQ(r.gross_pay(), 1'734'560);

    ASSERT_EQ(r.rate_periods.size(), 2u);
    const auto& a = r.rate_periods[0];
    EXPECT_EQ(a.start, ymd(2026, 2, 23));
    EXPECT_EQ(a.end, ymd(2026, 2, 28));
    EXPECT_EQ(a.hourly_wage, 12'500);
    EXPECT_EQ(a.daily_pay, 100'000);
    EXPECT_EQ(a.worked_days, 5);
    EXPECT_EQ(a.paid_leave_days, 0);
    // The first week does earn its weekly holiday, but the holiday is counted in the period that
    // contains its date, so this period has none.
    EXPECT_EQ(a.weekly_holiday_days, 0);
    EXPECT_EQ(a.pay_before_rounding(), 500'000);

    const auto& b = r.rate_periods[1];
    EXPECT_EQ(b.start, ymd(2026, 3, 1));
    EXPECT_EQ(b.end, ymd(2026, 3, 13));
    EXPECT_EQ(b.hourly_wage, 12'860);
    EXPECT_EQ(b.daily_pay, 102'880);
    EXPECT_EQ(b.worked_days, 9);
    EXPECT_EQ(b.paid_leave_days, 1);
    EXPECT_EQ(b.weekly_holiday_days, 2) << "the weekly holiday of 03-01 is paid at the new wage";
    // 9 worked days, 1 paid holiday and the Sundays 03-01 and 03-08 make 12 days, and 12 x 102,880
    // = 1,234,560. With the 500,000 of the first run the total is 1,734,560.
    EXPECT_EQ(b.pay_before_rounding(), 1'234'560);
}

TEST(DailyCompute, ThreeDayPatternAtSixAndAHalfHours) {
    const auto r =
        daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 6.5, MON_WED_FRI), Institution::SCHOOL);
    // A weekly holiday is worth 3/5 of a day here, so two of them add 6/5 and not 2. The paid days
    // are 8 + 1 + 6/5 = 10.2, and 10.2 x 83,590 = 852,618.
    EXPECT_EQ(r.holiday_factor, q("3/5"));
    EXPECT_EQ(r.daily_pay, 83'590);
    EXPECT_EQ(r.worked_days, 8);
    EXPECT_EQ(r.paid_leave_days, 1);
    EXPECT_EQ(r.weekly_holiday_weeks, 2);
    EXPECT_EQ(r.weekly_holiday_days(), q("6/5"));
    ASSERT_EQ(r.rate_periods.size(), 1u);
    EXPECT_EQ(r.rate_periods[0].weekly_holiday_days, q("6/5"));
    EXPECT_EQ(r.rate_periods[0].pay_before_rounding(), 852'618);
    // The total is cut down to a multiple of 10 won, so 852,618 becomes 852,610. This happens in
    // gross_pay only; pay_before_rounding keeps the last digit.
    EXPECT_EQ(r.gross_pay(), 852'610);
}

TEST(DailyCompute, InstitutionExtensionAndFixedWage) {
    // An office has the 2026 wage from 1 January: one run.
    const auto office = daily::compute(contract(ymd(2026, 2, 23), ymd(2026, 3, 13)), Institution::OFFICE);
    // The school contract with these same dates has two rate periods. Here all 17 paid days are at
    // 12,860.
    EXPECT_EQ(office.hourly_wage, 12'860);
    EXPECT_EQ(office.rate_periods.size(), 1u);
    EXPECT_EQ(office.gross_pay(), 1'748'960);

    // A fixed wage applies to every day: one run.
    const auto fixed = daily::compute(contract(ymd(2026, 2, 23), ymd(2026, 3, 13)), Institution::SCHOOL,
                                      {.hourly_wage_override = 10'000});
    // The override also removes the March wage step, so the school contract no longer splits. The
    // 17 paid days at 8 x 10,000 give 1,360,000.
    EXPECT_EQ(fixed.hourly_wage, 10'000);
    EXPECT_EQ(fixed.daily_pay, 80'000);
    ASSERT_EQ(fixed.rate_periods.size(), 1u);
    EXPECT_EQ(fixed.rate_periods[0].hourly_wage, 10'000);
    EXPECT_EQ(fixed.gross_pay(), 1'360'000);

    // Extended on 03-21 to 04-30: only 03-02..03-20 is daily-rate; the Sunday 03-22 is left to the
    // monthly computation.
    const auto extended = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, MON_TO_FRI, ymd(2026, 3, 21)),
                                         Institution::SCHOOL);
    // The stretch ends on 03-20, the day before the extension, so the weeks and the pay equal
    // those of a plain contract for 03-02 to 03-20. The last Sunday is refused although the worker
    // is still under contract then.
    EXPECT_EQ(extended.weeks.size(), 3u);
    EXPECT_EQ(granted(extended), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(extended.gross_pay(), 1'748'960);

    // An explicit period is computed as given, whatever the segments say.
    const auto period = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 12, 31)), Institution::SCHOOL,
                                       {.period = std::pair{ymd(2026, 3, 2), ymd(2026, 3, 20)}});
    // The same contract without an explicit period has no daily-rate stretch and yields a warning.
    // Giving the period bypasses that check, so no warning may appear here.
    EXPECT_TRUE(period.warnings.empty());
    EXPECT_EQ(period.weeks.size(), 3u);
    EXPECT_EQ(period.worked_days, 14);
    // The contract runs on past 03-22, but that Sunday lies outside the computed stretch.
    EXPECT_EQ(granted(period), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(period.gross_pay(), 1'748'960);
}

// ---------------------------------------------------------------------------
// warnings

TEST(DailyCompute, ContractWithoutDailySegment) {
    // With no stretch to compute, the warning about the missing segment is the only one. Neither
    // override is reported, not even the impossible index 99, because there are no weeks to match
    // them against. The wage, daily pay and factor are still filled in for the contract, while the
    // counts and the gross stay at zero.
    const Contract monthly_only = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const auto r = daily::compute(monthly_only, Institution::SCHOOL, {.week_overrides = {{0, true}, {99, true}}});
    EXPECT_EQ(r.warnings, std::vector<std::string>{"이 계약에는 일급제 구간이 없습니다"});
    EXPECT_TRUE(r.weeks.empty());
    EXPECT_TRUE(r.rate_periods.empty());
    EXPECT_EQ(r.hourly_wage, 12'860);
    EXPECT_EQ(r.daily_pay, 102'880);
    EXPECT_EQ(r.holiday_factor, 1);
    EXPECT_EQ(r.worked_days, 0);
    EXPECT_EQ(r.paid_leave_days, 0);
    EXPECT_EQ(r.weekly_holiday_weeks, 0);
    EXPECT_EQ(r.gross_pay(), 0);

    // A fixed wage is honoured in the empty result too: 8 x 10,000 = 80,000 for the day, with
    // nothing to pay.
    const auto fixed = daily::compute(monthly_only, Institution::SCHOOL, {.hourly_wage_override = 10'000});
    EXPECT_EQ(fixed.hourly_wage, 10'000);
    EXPECT_EQ(fixed.daily_pay, 80'000);
    EXPECT_EQ(fixed.gross_pay(), 0);
}

TEST(DailyCompute, WeekOverridesMatchedAndUnmatched) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 3, 20));
    // Override keys are zero-based week indexes, while the messages number weeks from 1: keys 3
    // and 5 are reported as weeks 4 and 6, in ascending order even though 5 is passed first. Only
    // key 2 matches one of the three weeks, so the first message counts one.
    const auto r = daily::compute(c, Institution::SCHOOL, {.week_overrides = {{5, true}, {2, true}, {3, true}}});
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              "1개 주차의 주휴를 수기로 확정했습니다",
                              "4, 6주차는 이 계약에 없습니다 (일급제 구간은 3주) — 수기 확정이 반영되지 않았습니다",
                          }));
    ASSERT_EQ(r.weeks.size(), 3u);
    // The override is stored beside the automatic verdict and does not replace it, so a caller can
    // still see that this week would not have been paid.
    EXPECT_FALSE(r.weeks[2].granted);
    EXPECT_EQ(r.weeks[2].override, std::optional<bool>(true));
    EXPECT_EQ(applied(r), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(r.weekly_holiday_weeks, 3);
    // The Sunday 03-22 after the stretch is paid on its last day.
    ASSERT_EQ(r.rate_periods.size(), 1u);
    EXPECT_EQ(r.rate_periods[0].weekly_holiday_days, 3);
    // 14 worked days, 1 paid holiday and now 3 weekly holidays make 18 days, and 18 x 102,880 =
    // 1,851,840.
    EXPECT_EQ(r.gross_pay(), 1'851'840);

    // Taking a granted week away.
    const auto off = daily::compute(c, Institution::SCHOOL, {.week_overrides = {{0, false}, {1, false}}});
    // An override of false counts as a decision by hand just like true. Both granted weeks lose
    // their holiday, which leaves the 14 worked days and the one public holiday.
    EXPECT_EQ(off.warnings, std::vector<std::string>{"2개 주차의 주휴를 수기로 확정했습니다"});
    EXPECT_EQ(granted(off), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(applied(off), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(off.weekly_holiday_weeks, 0);
    EXPECT_EQ(off.gross_pay(), 15 * 102'880);

    // Only unmatched overrides: no "fixed by hand" warning, nothing changes.
    const auto none = daily::compute(c, Institution::SCHOOL, {.week_overrides = {{3, false}}});
    EXPECT_EQ(none.warnings,
              std::vector<std::string>{
                  "4주차는 이 계약에 없습니다 (일급제 구간은 3주) — 수기 확정이 반영되지 않았습니다"});
    EXPECT_EQ(none.weekly_holiday_weeks, 2);
    EXPECT_EQ(none.gross_pay(), 1'748'960);
}

TEST(DailyCompute, OverriddenWeekBeforeTheStretchIsPaidOnItsFirstDayAtThatDaysWage) {
    // Tuesday-to-Saturday worker with the weekly holiday on Monday, hired on Wednesday 02-25:
    // the first week's holiday (Monday 02-23) lies before the stretch and is not granted.
    const WorkPattern tue_to_sat({"화", "수", "목", "금", "토"}, "월");
    const auto r = daily::compute(contract(ymd(2026, 2, 25), ymd(2026, 3, 13), 8.0, tue_to_sat), Institution::SCHOOL,
                                  {.week_overrides = {{0, true}}});
    // A holiday outside the stretch has no day of its own to be paid on, so it is moved to the
    // nearest end of the stretch, which also settles the wage. Here that is 02-25, still at
    // 12,500, and not the March rate.
    EXPECT_EQ(r.warnings, std::vector<std::string>{"1개 주차의 주휴를 수기로 확정했습니다"});
    ASSERT_EQ(r.weeks.size(), 3u);
    EXPECT_EQ(r.weeks[0].holiday, ymd(2026, 2, 23));
    EXPECT_FALSE(r.weeks[0].employed);
    EXPECT_EQ(r.weeks[0].scheduled_days, 4);
    // The last week is granted although the contract ends on Friday 03-13, before the week does.
    // Its holiday is Monday 03-09, which lies inside the stretch, and what follows the holiday
    // does not cancel it.
    EXPECT_EQ(granted(r), (std::vector<bool>{false, true, true}));
    // 03-02 (a holiday on Monday, the weekly-holiday weekday) is not a workday of this pattern.
    EXPECT_EQ(r.paid_leave_days, 0);
    EXPECT_EQ(r.worked_days, 13);
    ASSERT_EQ(r.rate_periods.size(), 2u);
    EXPECT_EQ(r.rate_periods[0].weekly_holiday_days, 1) << "attributed to 02-25, paid at 12,500";
    // Four workdays from 02-25 to 02-28 plus the forced holiday make 5 x 100,000. The second run
    // has 9 workdays and the Mondays 03-02 and 03-09, so 11 x 102,880 = 1,131,680.
    EXPECT_EQ(r.rate_periods[0].pay_before_rounding(), 500'000);
    EXPECT_EQ(r.rate_periods[1].weekly_holiday_days, 2);
    EXPECT_EQ(r.rate_periods[1].pay_before_rounding(), 1'131'680);
    EXPECT_EQ(r.gross_pay(), 1'631'680);
}

TEST(DailyCompute, AbsenceOnPaidPublicHolidaysIsIgnoredAndListed) {
    const auto r = daily::compute(contract(ymd(2026, 4, 27), ymd(2026, 5, 8)), Institution::SCHOOL,
                                  {.attendance = {
                                       {ymd(2026, 5, 5), Attendance::ABSENT},  // 어린이날
                                       {ymd(2026, 5, 1), Attendance::ABSENT},  // 근로자의 날
                                       {ymd(2026, 5, 2), Attendance::ABSENT},  // a Saturday: no owed work
                                       {ymd(2026, 6, 1), Attendance::ABSENT},  // outside the stretch
                                   }});
    // The ignored absences are listed by date although 05-05 is entered first. The Saturday entry
    // and the one outside the stretch leave no trace at all: only absences that hit a paid public
    // holiday are reported.
    EXPECT_EQ(r.warnings, std::vector<std::string>{
                              "유급공휴일의 결근 입력은 반영하지 않았습니다: 2026-05-01, 2026-05-05"});
    EXPECT_EQ(r.worked_days, 8);
    EXPECT_EQ(r.paid_leave_days, 2);
    ASSERT_EQ(r.weeks.size(), 2u);
    EXPECT_EQ(r.weeks[0].absent_days, 0);
    EXPECT_TRUE(r.weeks[0].perfect);
    EXPECT_TRUE(r.weeks[0].granted);
    EXPECT_EQ(r.weekly_holiday_weeks, 1);
    // The ten weekdays are all paid, 8 as worked and 2 as holidays, and Sunday 05-03 adds the
    // eleventh day. The Sunday of the second week, 05-10, comes after the contract.
    EXPECT_EQ(r.gross_pay(), 11 * 102'880);
}

TEST(DailyCompute, WarningsComeInTheirFixedOrder) {
    const auto r = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 3, 20)), Institution::SCHOOL,
                                  {.attendance = {{ymd(2026, 3, 2), Attendance::ABSENT}},
                                   .week_overrides = {{9, true}, {0, false}}});
    // The order is matched overrides, then unmatched overrides, then ignored absences. It does not
    // follow the input: key 9 is passed before key 0, yet the message for the matched week comes
    // first.
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              "1개 주차의 주휴를 수기로 확정했습니다",
                              "10주차는 이 계약에 없습니다 (일급제 구간은 3주) — 수기 확정이 반영되지 않았습니다",
                              "유급공휴일의 결근 입력은 반영하지 않았습니다: 2026-03-02",
                          }));
}

// ---------------------------------------------------------------------------
// week judgement edge cases

TEST(DailyCompute, SixDayContractEarnsNoWeeklyHolidaySevenDaysDo) {
    struct Case {
        Date end;
        std::vector<bool> granted;
        std::int64_t worked;
        kelvo::Won gross;
    };
    // Sunday 03-08 lies inside both stretches, so the date of the holiday alone does not settle
    // the matter. A stretch of six days earns nothing; with the seventh day the same Sunday is
    // paid, which adds a worked day and a weekly holiday: 4 paid days become 6.
    const Case cases[] = {
        {ymd(2026, 3, 8), {false}, 4, 4 * 102'880},             // Tue 03-03 .. Sun 03-08: 6 days
        {ymd(2026, 3, 9), {true, false}, 5, 6 * 102'880},       // .. Mon 03-09: 7 days
    };
    for (const auto& c : cases) {
        const auto r = daily::compute(contract(ymd(2026, 3, 3), c.end), Institution::SCHOOL);
        EXPECT_EQ(granted(r), c.granted) << iso(c.end);
        // Guards the weeks[0] accesses below, which would be undefined on an empty vector.
        ASSERT_FALSE(r.weeks.empty());
        EXPECT_EQ(r.weeks[0].employed, c.end == ymd(2026, 3, 9)) << iso(c.end);
        EXPECT_EQ(r.weeks[0].scheduled_days, 4) << iso(c.end);
        EXPECT_EQ(r.worked_days, c.worked) << iso(c.end);
        EXPECT_EQ(r.gross_pay(), c.gross) << iso(c.end);
    }
}

TEST(DailyCompute, BelowFifteenWeeklyHoursOnlyOverridesPay) {
    struct Case {
        double hours;
        bool hours_ok;
    };
    // With five days a week these are 10, 14.5 and 15 weekly hours. The limit is inclusive, so
    // exactly 15 qualifies and 14.5 does not.
    for (const Case c : {Case{2.0, false}, Case{2.9, false}, Case{3.0, true}}) {
        const auto r = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 3, 20), c.hours), Institution::SCHOOL);
        for (const auto& w : r.weeks) EXPECT_EQ(w.hours_ok, c.hours_ok) << c.hours;
        EXPECT_EQ(r.weekly_holiday_weeks, c.hours_ok ? 2 : 0) << c.hours;
    }

    const auto r = daily::compute(contract(ymd(2026, 3, 2), ymd(2026, 3, 20), 2.0), Institution::SCHOOL,
                                  {.week_overrides = {{1, true}}});
    // Forcing week 1 does not change its automatic verdict, but it is paid: 14 + 1 + 1 = 16 days
    // of 2 x 12,860 = 25,720.
    EXPECT_EQ(granted(r), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(applied(r), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(r.daily_pay, 25'720);
    EXPECT_EQ(r.weekly_holiday_weeks, 1);
    EXPECT_EQ(r.gross_pay(), 16 * 25'720);
}

TEST(DailyCompute, AbsenceAndPaidLeaveOnOrdinaryWorkdays) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 3, 20));

    // One absence costs two days of pay: 03-10 itself and the weekly holiday of its week, 03-15.
    // The paid days fall from 17 to 15. Days without an attendance entry count as worked.
    const auto absent = daily::compute(c, Institution::SCHOOL, {.attendance = {{ymd(2026, 3, 10), Attendance::ABSENT}}});
    EXPECT_TRUE(absent.warnings.empty());
    EXPECT_EQ(absent.worked_days, 13);
    EXPECT_EQ(absent.paid_leave_days, 1);
    ASSERT_EQ(absent.weeks.size(), 3u);
    EXPECT_EQ(absent.weeks[1].absent_days, 1);
    EXPECT_FALSE(absent.weeks[1].perfect);
    EXPECT_EQ(granted(absent), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(absent.gross_pay(), 15 * 102'880);

    const auto leave = daily::compute(
        c, Institution::SCHOOL,
        {.attendance = {{ymd(2026, 3, 10), Attendance::PAID_LEAVE},
                        {ymd(2026, 3, 7), Attendance::PAID_LEAVE},  // Saturday: no owed work, ignored
                        {ymd(2026, 3, 12), Attendance::NORMAL}}});
    EXPECT_TRUE(leave.warnings.empty());
    // Paid leave moves a day from worked to paid leave and leaves the week perfect, so the total
    // stays at 17 days. The Saturday entry must not add a paid day, or the gross would exceed
    // 1,748,960.
    EXPECT_EQ(leave.worked_days, 13);
    EXPECT_EQ(leave.paid_leave_days, 2);
    ASSERT_EQ(leave.weeks.size(), 3u);
    EXPECT_TRUE(leave.weeks[1].perfect);
    EXPECT_EQ(granted(leave), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(leave.gross_pay(), 1'748'960);
}

TEST(DailyCompute, StretchStartingOnSaturdayHasNoWeeklyHolidayInItsFirstWeek) {
    const auto r = daily::compute(contract(ymd(2026, 3, 7), ymd(2026, 3, 20)), Institution::SCHOOL);
    ASSERT_EQ(r.weeks.size(), 3u);
    EXPECT_EQ(r.weeks[0].start, ymd(2026, 3, 2));
    EXPECT_EQ(r.weeks[0].holiday, ymd(2026, 3, 8));
    EXPECT_TRUE(r.weeks[0].employed) << "the Sunday lies inside the stretch";
    // The week passes the employment condition but holds no day on which work was owed, so its
    // Sunday is not earned. Both this and the employed flag need checking, since only the
    // combination shows why the week is refused. Ten workdays and Sunday 03-15 make the 11 paid
    // days.
    EXPECT_EQ(r.weeks[0].scheduled_days, 0);
    EXPECT_EQ(granted(r), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(r.worked_days, 10);
    EXPECT_EQ(r.gross_pay(), 11 * 102'880);
}

TEST(DailyCompute, TwoRatePeriodsAreTruncatedOnceOnTheSum) {
    // 4.05 hours: 253,125 before March and 624,996 from March; the sum 878,121 gives 878,120
    // where truncating each run would give 878,110.
    const auto r = daily::compute(contract(ymd(2026, 2, 23), ymd(2026, 3, 13), 4.05), Institution::SCHOOL);
    ASSERT_EQ(r.rate_periods.size(), 2u);
    // Both daily amounts are whole won already, so the single truncation at the end is the only
    // rounding in play. The first run has 5 paid days and the second 12: 9 worked, 1 public
    // holiday and 2 weekly holidays.
    EXPECT_EQ(r.rate_periods[0].daily_pay, 50'625);
    EXPECT_EQ(r.rate_periods[0].pay_before_rounding(), 253'125);
    EXPECT_EQ(r.rate_periods[1].daily_pay, 52'083);
    EXPECT_EQ(r.rate_periods[1].pay_before_rounding(), 624'996);
    EXPECT_EQ(r.gross_pay(), 878'120);
}

TEST(DailyCompute, VacationPaidHolidayOnTheWeeklyHolidayWeekdayCountsBothWays) {
    // A short vacation 08-10..08-16 holds 광복절 (Saturday 08-15, vacation-paid).
    const std::vector<std::pair<Date, Date>> vacation{{ymd(2026, 8, 10), ymd(2026, 8, 16)}};
    struct Case {
        const char* weekly_holiday;
        Date vacation_week_holiday;
    };
    // With the weekly holiday on Saturday, 08-15 is both a paid-leave day and the weekly holiday;
    // with it on Sunday, 08-15 is a paid-leave day on a non-scheduled weekday.
    for (const Case c : {Case{"토", ymd(2026, 8, 15)}, Case{"일", ymd(2026, 8, 16)}}) {
        const WorkPattern pattern({"월", "화", "수", "목", "금"}, c.weekly_holiday);
        const auto r = daily::compute(contract(ymd(2026, 8, 3), ymd(2026, 8, 21), 8.0, pattern), Institution::SCHOOL,
                                      {.vacation_periods = vacation});
        ASSERT_EQ(r.weeks.size(), 3u) << c.weekly_holiday;
        EXPECT_EQ(r.weeks[1].holiday, c.vacation_week_holiday) << c.weekly_holiday;
        // The vacation takes away all workdays of this week, yet the week is granted. A week
        // emptied by a short vacation is thus treated differently from a first week that merely
        // starts on a Saturday.
        EXPECT_EQ(r.weeks[1].scheduled_days, 0) << c.weekly_holiday;
        EXPECT_TRUE(r.weeks[1].vacation_ok) << c.weekly_holiday;
        EXPECT_EQ(granted(r), (std::vector<bool>{true, true, false})) << c.weekly_holiday;
        EXPECT_EQ(r.worked_days, 9) << c.weekly_holiday;
        EXPECT_EQ(r.paid_leave_days, 2) << c.weekly_holiday << ": 08-15 in the vacation and 08-17 after it";
        // 9 worked days, 2 paid holidays and 2 weekly holidays make 13 in both cases. With the
        // weekly holiday on Saturday, 08-15 is therefore paid twice, once in each role; counting
        // distinct dates would give 12.
        EXPECT_EQ(r.gross_pay(), 13 * 102'880) << c.weekly_holiday;
    }
}

TEST(DailyCompute, VacationDaysAreNotOwedAndUnpaidHolidaysInThemAreNotPaid) {
    // Vacation 08-17..08-28 (12 days, long) inside a contract 08-03..08-28 with cleaning days 08-26, 08-27.
    const auto r = daily::compute(
        contract(ymd(2026, 8, 3), ymd(2026, 8, 28)), Institution::SCHOOL,
        {.attendance = {{ymd(2026, 8, 18), Attendance::ABSENT}},  // no owed work: ignored silently
         .vacation_periods = {{ymd(2026, 8, 17), ymd(2026, 8, 28)}},
         .cleaning_days = {ymd(2026, 8, 26), ymd(2026, 8, 27)}});
    EXPECT_TRUE(r.warnings.empty());
    // 08-03..08-14 (10 days), cleaning days 08-26 and 08-27; 08-17, a substitute holiday in the vacation, is unpaid.
    EXPECT_EQ(r.worked_days, 12);
    EXPECT_EQ(r.paid_leave_days, 0);
    ASSERT_EQ(r.weeks.size(), 4u);
    EXPECT_EQ(r.weeks[2].scheduled_days, 0);
    EXPECT_EQ(r.weeks[2].absent_days, 0);
    EXPECT_EQ(r.weeks[3].scheduled_days, 2);
    // Twelve days of vacation fail the condition that the seven-day vacation in the test above
    // passes, so this week earns nothing. Week 3 is refused in any case, since its Sunday, 08-30,
    // lies after the contract.
    EXPECT_FALSE(r.weeks[2].vacation_ok);
    EXPECT_EQ(granted(r), (std::vector<bool>{true, true, false, false}));
}

TEST(DailyCompute, CleaningDayOnAPaidHolidayIsAWorkDay) {
    // Short vacation 02-16..02-20 over 설날; the worker comes in on 설날 itself (02-17).
    const Contract c = contract(ymd(2026, 2, 9), ymd(2026, 2, 27));
    const daily::Options base{.vacation_periods = {{ymd(2026, 2, 16), ymd(2026, 2, 20)}},
                              .cleaning_days = {ymd(2026, 2, 17)}};

    const auto worked = daily::compute(c, Institution::SCHOOL, base);
    // Five days before the vacation, five after it and the cleaning day make 11. A cleaning day
    // outranks the public holiday on the same date, so 02-17 is counted once, as work, and not as
    // paid leave as well.
    EXPECT_EQ(worked.worked_days, 11);
    EXPECT_EQ(worked.paid_leave_days, 2);  // 02-16 and 02-18
    ASSERT_EQ(worked.weeks.size(), 3u);
    EXPECT_EQ(worked.weeks[1].scheduled_days, 1);
    EXPECT_EQ(granted(worked), (std::vector<bool>{true, true, false}));
    // 11 worked days, 2 paid holidays and the Sundays 02-15 and 02-22 make 15 days at 100,000. The
    // vacation days 02-19 and 02-20 are neither worked nor paid.
    EXPECT_EQ(worked.gross_pay(), 1'500'000);

    // Absent on that cleaning day: an ordinary absence, not an ignored one.
    daily::Options absent = base;
    absent.attendance = {{ymd(2026, 2, 17), Attendance::ABSENT}};
    const auto r = daily::compute(c, Institution::SCHOOL, absent);
    // On a paid holiday without cleaning an absence would be ignored with a warning. Here it
    // counts, because work was owed that day, and it costs both 02-17 and the weekly holiday of
    // 02-22: 13 days remain.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.worked_days, 10);
    EXPECT_EQ(r.paid_leave_days, 2);
    ASSERT_EQ(r.weeks.size(), 3u);
    EXPECT_EQ(r.weeks[1].absent_days, 1);
    EXPECT_EQ(granted(r), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(r.gross_pay(), 1'300'000);
}

TEST(DailyCompute, FiftyYearContractFinishes) {
    // 2 hours a day: daily rate throughout, no weekly holiday (10 weekly hours).
    const auto r = daily::compute(contract(ymd(2026, 3, 2), ymd(2076, 3, 1), 2.0), Institution::SCHOOL);
    // The stretch runs from a Monday to a Sunday and covers 18,263 days, which is exactly 2,609
    // whole weeks. No partial week disturbs the counts below.
    EXPECT_EQ(r.weeks.size(), 2609u);
    EXPECT_EQ(r.weekly_holiday_weeks, 0);
    // The public holidays on workdays: 12 of 2026 from 03-02 and 15 of 2027.
    EXPECT_EQ(r.paid_leave_days, 27);
    EXPECT_EQ(r.worked_days, 2609 * 5 - 27);
    ASSERT_EQ(r.rate_periods.size(), 1u);
    // Public holidays only move days from worked to paid, so the gross is simply all weekdays
    // times 2 x 12,860, whatever their number.
    EXPECT_EQ(r.gross_pay(), 2609 * 5 * 25'720);
}

}  // namespace

// The day judgements agree with the counts: each worked, paid-leave and applied weekly-holiday
// day is paid once, with its reason; absences, unearned weekly holidays and free days are not.
TEST(DailyCompute, DayJudgementsNameEveryDayOfTheStretch) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 3, 20));
    const auto r = daily::compute(c, Institution::SCHOOL, {.attendance = {{ymd(2026, 3, 10), Attendance::ABSENT},
                                                                          {ymd(2026, 3, 12), Attendance::PAID_LEAVE}},
                                                            .judge_days = true});
    // Judgements cover the stretch day by day, both ends included, weekends too.
    ASSERT_EQ(r.day_judgements.size(), 19u);
    // Not asked for, they are left out, and nothing else changes.
    auto without = daily::compute(c, Institution::SCHOOL, {.attendance = {{ymd(2026, 3, 10), Attendance::ABSENT},
                                                                          {ymd(2026, 3, 12), Attendance::PAID_LEAVE}}});
    EXPECT_TRUE(without.day_judgements.empty());
    // Copying the judgements over makes the two results comparable as a whole. Any other field
    // that depended on judge_days would then make the equality fail.
    without.day_judgements = r.day_judgements;
    EXPECT_EQ(without, r);
    std::map<Date, std::pair<bool, std::string>> by_day;
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < r.day_judgements.size(); ++i) {
        const auto& j = r.day_judgements[i];
        EXPECT_EQ(j.day, kelvo::add_days(ymd(2026, 3, 2), static_cast<std::int64_t>(i)));
        by_day[j.day] = {j.paid, j.reason.str()};
        paid += j.paid;
    }
    // Twelve worked days, two paid-leave days and one weekly holiday give 15 paid days. Counting
    // days this way matches the counters only because no date here is paid in two roles at once.
    EXPECT_EQ(paid, r.worked_days + r.paid_leave_days + r.weekly_holiday_weeks);
    const std::pair<bool, std::string> expected[] = {
        {true, "유급공휴일(3·1절 대체공휴일)"},  // 03-02
        {true, "소정근로일"},                  // 03-03
        {false, "비소정근로일"},               // 03-07, Saturday
        {true, "주휴일"},                      // 03-08
        {false, "결근"},                       // 03-10
        {true, "유급휴일"},                    // 03-12
        {false, "주휴 미발생"},                // 03-15: the week of the absence earns none
    };
    const Date days[] = {ymd(2026, 3, 2), ymd(2026, 3, 3), ymd(2026, 3, 7), ymd(2026, 3, 8),
                         ymd(2026, 3, 10), ymd(2026, 3, 12), ymd(2026, 3, 15)};
    // The two arrays are parallel, so an entry added to one needs its partner at the same position
    // in the other. A date that is absent from the map reads as unpaid with an empty reason and
    // fails the comparison.
    for (std::size_t i = 0; i < std::size(days); ++i) EXPECT_EQ(by_day[days[i]], expected[i]) << iso(days[i]);

    // The vacation spans the whole contract, so these reasons come from the vacation rules alone.
    // 08-17 is a substitute holiday as well as a cleaning day, and the cleaning day decides the
    // reason.
    const auto vacation = daily::compute(contract(ymd(2026, 7, 27), ymd(2026, 8, 21)), Institution::SCHOOL,
                                         {.vacation_periods = {{ymd(2026, 7, 27), ymd(2026, 8, 21)}},
                                          .cleaning_days = {ymd(2026, 8, 17)},
                                          .judge_days = true});
    std::map<Date, std::string> reasons;
    for (const auto& j : vacation.day_judgements) reasons[j.day] = j.reason.str();
    EXPECT_EQ(reasons[ymd(2026, 7, 28)], "방학기간");
    EXPECT_EQ(reasons[ymd(2026, 8, 15)], "방학 중 유급공휴일(광복절)");
    EXPECT_EQ(reasons[ymd(2026, 8, 17)], "청소일(근로일)");
}

#include "kelvo/rules/monthly.h"

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/rules/wage_system.h"
#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"
#include "tests/rules/support.h"

namespace {

using rules_test::q;
using kelvo::Date;
using kelvo::iso;
using kelvo::Rational;
using kelvo::Won;
using kelvo::ymd;
using kelvo::rules::wage_system::Contract;
using kelvo::rules::wage_system::SWITCH_NOTICE;
using kelvo::rules::workdays::WorkPattern;
namespace monthly = kelvo::rules::monthly;
using monthly::Basis;
using monthly::PartTime;

const WorkPattern MON_TO_FRI({"월", "화", "수", "목", "금"}, "일");

Contract contract(Date start, Date end, double hours = 8.0, const WorkPattern& pattern = MON_TO_FRI,
                  std::optional<Date> extension = std::nullopt) {
    return Contract(start, end, hours, pattern, extension);
}

// A full-time type-2 worker with longevity and family allowances.
const std::map<std::string, Won> AMOUNTS{
    {"기본급", 2'144'500}, {"정액급식비", 160'000}, {"근속수당", 41'000}, {"가족수당", 40'000}};

const std::vector<std::pair<Date, Date>> SUMMER{{ymd(2026, 7, 20), ymd(2026, 8, 28)}};

const monthly::LineItem& line(const monthly::MonthlyResult& r, const std::string& name) {
    for (const auto& item : r.items)
        if (item.name == name) return item;
    throw std::runtime_error("no line " + name);
}

std::vector<Won> amounts_of(const monthly::MonthlyResult& r) {
    std::vector<Won> out;
    for (const auto& item : r.items) out.push_back(item.amount);
    return out;
}

const monthly::DayJudgement& judgement(const monthly::MonthlyResult& r, Date d) {
    for (const auto& j : r.day_judgements)
        if (j.day == d) return j;
    throw std::runtime_error("no judgement for " + iso(d));
}

struct ReasonCase {
    Date day;
    bool paid;
    const char* reason;
};

void expect_reasons(const monthly::MonthlyResult& r, const std::vector<ReasonCase>& cases) {
    for (const auto& c : cases) {
        const auto& j = judgement(r, c.day);
        EXPECT_EQ(j.paid, c.paid) << iso(c.day);
        EXPECT_EQ(j.reason, c.reason) << iso(c.day);
    }
}

const std::string STATUS_CHANGE_PREFIX =
    "방학월 중 신분변동(월중 채용·퇴직) — 근속수당·가족수당은 방학 무급을 빼지 않은 근무 유급일수 ";

// ---------------------------------------------------------------------------

TEST(MonthlyToWon, TruncatesThenDropsToTen) {
    struct Case {
        const char* x;
        Won expected;
    };
    const Case cases[] = {
        {"1608375", 1'608'370}, {"999/100", 0},     {"10", 10},       {"1999/100", 10},
        {"0", 0},               {"1608379/1", 1'608'370}, {"164961/1", 164'960},
        {"55757000/26", 2'144'500},  // 2,144,500 x 26/26, unreduced
        {"12345678901234567", 12'345'678'901'234'560},
    };
    for (const auto& c : cases) EXPECT_EQ(monthly::to_won(q(c.x)), c.expected) << c.x;
}

TEST(MonthlyAllowances, TableOfRules) {
    const auto& rules = monthly::ALLOWANCES();
    ASSERT_EQ(rules.size(), 8u);
    struct Row {
        const char* name;
        Basis basis;
        PartTime part_time;
    };
    const Row rows[] = {
        {"기본급", Basis::PRORATE, PartTime::PROPORTIONAL},   {"특수업무수당", Basis::PRORATE, PartTime::PROPORTIONAL},
        {"위험수당", Basis::PRORATE, PartTime::PROPORTIONAL}, {"정액급식비", Basis::PRORATE, PartTime::FULL},
        {"근속수당", Basis::PRORATE, PartTime::PROPORTIONAL}, {"정기상여금", Basis::FULL, PartTime::PROPORTIONAL},
        {"명절휴가비", Basis::FULL, PartTime::FULL},           {"가족수당", Basis::PRORATE, PartTime::FULL},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(rules[i].name, rows[i].name);
        EXPECT_EQ(monthly::ALLOWANCE_NAMES[i], rows[i].name);
        EXPECT_EQ(rules[i].basis, rows[i].basis) << rows[i].name;
        EXPECT_EQ(rules[i].part_time, rows[i].part_time) << rows[i].name;
    }
    EXPECT_EQ(rules[1].note, "직무관련수당. 단시간 비례는 지침 미규정 — 기본급에 준해 적용");
    EXPECT_EQ(monthly::text(Basis::PRORATE), "일할계산");
    EXPECT_EQ(monthly::text(Basis::FULL), "전액지급");
    EXPECT_EQ(monthly::text(PartTime::PROPORTIONAL), "시간비례");
    EXPECT_EQ(monthly::text(PartTime::FULL), "전액");
}

TEST(MonthlyWindow, IntersectsTheMonthWithTheMonthlySegment) {
    using W = std::optional<std::pair<Date, Date>>;
    const Contract switching = contract(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, MON_TO_FRI, ymd(2026, 3, 21));
    EXPECT_EQ(monthly::monthly_window(switching, kelvo::year_month(2026, 2)), W{});
    EXPECT_EQ(monthly::monthly_window(switching, kelvo::year_month(2026, 3)), (W{{ymd(2026, 3, 21), ymd(2026, 3, 31)}}));
    EXPECT_EQ(monthly::monthly_window(switching, kelvo::year_month(2026, 4)), (W{{ymd(2026, 4, 1), ymd(2026, 4, 30)}}));
    EXPECT_EQ(monthly::monthly_window(switching, kelvo::year_month(2026, 5)), W{});
    const Contract daily_only = contract(ymd(2026, 3, 2), ymd(2026, 3, 20));
    EXPECT_EQ(monthly::monthly_window(daily_only, kelvo::year_month(2026, 3)), W{});
    const Contract whole = contract(ymd(2026, 3, 16), ymd(2026, 12, 31));
    EXPECT_EQ(monthly::monthly_window(whole, kelvo::year_month(2026, 3)), (W{{ymd(2026, 3, 16), ymd(2026, 3, 31)}}));
    EXPECT_EQ(monthly::monthly_window(whole, kelvo::year_month(2026, 12)), (W{{ymd(2026, 12, 1), ymd(2026, 12, 31)}}));
}

// ---------------------------------------------------------------------------
// reference months

TEST(MonthlyCompute, HiredInTheMiddleOfMarch) {
    const auto r = monthly::compute(contract(ymd(2026, 3, 16), ymd(2026, 12, 31)), kelvo::year_month(2026, 3), AMOUNTS);
    EXPECT_EQ(r.month, kelvo::year_month(2026, 3));
    EXPECT_EQ(r.window, (std::optional<std::pair<Date, Date>>{{ymd(2026, 3, 16), ymd(2026, 3, 31)}}));
    EXPECT_EQ(r.month_paid_days, 27);
    EXPECT_EQ(r.counted_paid_days, 14);
    EXPECT_EQ(r.calendar_paid_days, 14);
    EXPECT_EQ(r.work_paid_days, 14);
    EXPECT_FALSE(r.vacation_month);
    EXPECT_FALSE(r.counted_paid_days_overridden);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.part_time_ratio, 1);

    ASSERT_EQ(r.items.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(r.items[i].name, monthly::ALLOWANCE_NAMES[i]);
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{1'111'960, 0, 0, 82'960, 21'250, 0, 0, 20'740}));
    EXPECT_EQ(r.total(), 1'236'910);

    const auto& base = line(r, "기본급");
    EXPECT_EQ(base.base_monthly, 2'144'500);
    EXPECT_EQ(base.part_time_ratio, 1);
    EXPECT_EQ(base.applied_monthly, 2'144'500);
    EXPECT_EQ(base.basis, Basis::PRORATE);
    EXPECT_EQ(base.paid_days, std::optional<std::int64_t>(14));
    EXPECT_EQ(line(r, "특수업무수당").paid_days, std::optional<std::int64_t>(14));
    EXPECT_EQ(line(r, "정기상여금").basis, Basis::FULL);
    EXPECT_EQ(line(r, "정기상여금").paid_days, std::nullopt);
    EXPECT_EQ(line(r, "명절휴가비").paid_days, std::nullopt);

    ASSERT_EQ(r.day_judgements.size(), 31u);
    EXPECT_EQ(r.day_judgements.front().day, ymd(2026, 3, 1));
    EXPECT_EQ(r.day_judgements.back().day, ymd(2026, 3, 31));
    expect_reasons(r, {
                          {ymd(2026, 3, 1), false, "월급제 산정구간 외"},
                          {ymd(2026, 3, 15), false, "월급제 산정구간 외"},
                          {ymd(2026, 3, 16), true, "소정근로일"},
                          {ymd(2026, 3, 21), false, "비소정근로일"},
                          {ymd(2026, 3, 22), true, "주휴일"},
                      });
    EXPECT_FALSE(judgement(r, ymd(2026, 3, 15)).in_window);
    EXPECT_TRUE(judgement(r, ymd(2026, 3, 16)).in_window);
    EXPECT_TRUE(judgement(r, ymd(2026, 3, 21)).in_window);
}

TEST(MonthlyCompute, AugustVacationMonth) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const auto r = monthly::compute(c, kelvo::year_month(2026, 8), AMOUNTS, {.vacation_periods = SUMMER});
    EXPECT_TRUE(r.vacation_month);
    EXPECT_EQ(r.counted_paid_days, 2);
    EXPECT_EQ(r.calendar_paid_days, 2);
    EXPECT_EQ(r.month_paid_days, 26);
    EXPECT_EQ(r.work_paid_days, 26);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"방학기간 대체공휴일 무급: 광복절 대체공휴일"});
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{164'960, 0, 0, 12'300, 41'000, 0, 0, 40'000}));
    // Without a change of status the longevity and family allowances are paid in full.
    EXPECT_EQ(line(r, "근속수당").basis, Basis::FULL);
    EXPECT_EQ(line(r, "근속수당").paid_days, std::nullopt);
    EXPECT_EQ(line(r, "가족수당").basis, Basis::FULL);
    EXPECT_EQ(line(r, "기본급").paid_days, std::optional<std::int64_t>(2));
    EXPECT_EQ(line(r, "정액급식비").basis, Basis::PRORATE);

    std::vector<Date> paid;
    for (const auto& j : r.day_judgements)
        if (j.paid) paid.push_back(j.day);
    EXPECT_EQ(paid, (std::vector<Date>{ymd(2026, 8, 15), ymd(2026, 8, 31)}));
    expect_reasons(r, {
                          {ymd(2026, 8, 1), false, "방학기간"},
                          {ymd(2026, 8, 2), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                          {ymd(2026, 8, 3), false, "방학기간"},
                          {ymd(2026, 8, 15), true, "방학 중 유급공휴일(광복절)"},
                          {ymd(2026, 8, 16), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                          {ymd(2026, 8, 17), false, "방학 중 대체공휴일(광복절 대체공휴일)"},
                          {ymd(2026, 8, 28), false, "방학기간"},
                          {ymd(2026, 8, 29), false, "비소정근로일"},
                          {ymd(2026, 8, 30), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                          {ymd(2026, 8, 31), true, "소정근로일"},
                      });

    // Cleaning days at the end of the vacation make them and the following Sunday paid.
    const auto cleaning = monthly::compute(
        c, kelvo::year_month(2026, 8), AMOUNTS,
        {.vacation_periods = SUMMER, .cleaning_days = {ymd(2026, 8, 26), ymd(2026, 8, 27), ymd(2026, 8, 28)}});
    EXPECT_EQ(cleaning.counted_paid_days, 6);
    EXPECT_EQ(cleaning.month_paid_days, 26);
    EXPECT_EQ(cleaning.work_paid_days, 26);
    expect_reasons(cleaning, {
                                 {ymd(2026, 8, 26), true, "청소일(근로일)"},
                                 {ymd(2026, 8, 28), true, "청소일(근로일)"},
                                 {ymd(2026, 8, 30), true, "주휴일"},
                             });
    EXPECT_EQ(line(cleaning, "기본급").amount, 494'880);
    EXPECT_EQ(line(cleaning, "정액급식비").amount, 36'920);
    EXPECT_EQ(line(cleaning, "근속수당").amount, 41'000);
}

TEST(MonthlyCompute, VacationEndingBeforeTheHolidaysOfAugust) {
    // Vacation 07-20..08-14: 광복절 and its substitute fall after it and are judged as ordinary days.
    const auto r = monthly::compute(contract(ymd(2026, 3, 2), ymd(2026, 12, 31)), kelvo::year_month(2026, 8), AMOUNTS,
                                    {.vacation_periods = {{ymd(2026, 7, 20), ymd(2026, 8, 14)}}});
    EXPECT_TRUE(r.vacation_month);
    EXPECT_TRUE(r.warnings.empty()) << "the substitute holiday is not a vacation day";
    expect_reasons(r, {
                          {ymd(2026, 8, 14), false, "방학기간"},
                          {ymd(2026, 8, 15), false, "비소정근로일·공휴일(광복절)"},
                          {ymd(2026, 8, 16), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                          {ymd(2026, 8, 17), true, "유급공휴일(광복절 대체공휴일)"},
                      });
    EXPECT_EQ(r.counted_paid_days, 13);
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{1'072'250, 0, 0, 80'000, 41'000, 0, 0, 40'000}));
}

TEST(MonthlyCompute, VacationMonthWithChangeOfStatus) {
    const Contract c = contract(ymd(2026, 8, 10), ymd(2026, 12, 31));
    const auto r = monthly::compute(c, kelvo::year_month(2026, 8), AMOUNTS, {.vacation_periods = SUMMER});
    EXPECT_TRUE(r.vacation_month);
    EXPECT_EQ(r.counted_paid_days, 2);
    EXPECT_EQ(r.work_paid_days, 19);
    EXPECT_EQ(r.month_paid_days, 26);
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              "방학기간 대체공휴일 무급: 광복절 대체공휴일",
                              STATUS_CHANGE_PREFIX + "19일로 일할계산했습니다",
                          }));
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{164'960, 0, 0, 12'300, 29'960, 0, 0, 29'230}));
    EXPECT_EQ(line(r, "근속수당").basis, Basis::PRORATE);
    EXPECT_EQ(line(r, "근속수당").paid_days, std::optional<std::int64_t>(19));
    EXPECT_EQ(line(r, "가족수당").paid_days, std::optional<std::int64_t>(19));
    EXPECT_EQ(line(r, "기본급").paid_days, std::optional<std::int64_t>(2));
    expect_reasons(r, {
                          {ymd(2026, 8, 9), false, "월급제 산정구간 외"},
                          {ymd(2026, 8, 10), false, "방학기간"},
                          {ymd(2026, 8, 15), true, "방학 중 유급공휴일(광복절)"},
                      });

    // A numerator fixed by hand applies to every prorated line but these two.
    const auto fixed = monthly::compute(c, kelvo::year_month(2026, 8), AMOUNTS,
                                        {.counted_paid_days_override = 5, .vacation_periods = SUMMER});
    EXPECT_TRUE(fixed.counted_paid_days_overridden);
    EXPECT_EQ(fixed.counted_paid_days, 5);
    EXPECT_EQ(fixed.calendar_paid_days, 2);
    EXPECT_EQ(fixed.warnings.back(), STATUS_CHANGE_PREFIX +
                                         "19일로 일할계산했습니다 (수기 확정한 산정 유급일수는 나머지 항목에만 적용됩니다)");
    EXPECT_EQ(amounts_of(fixed), (std::vector<Won>{412'400, 0, 0, 30'760, 29'960, 0, 0, 29'230}));
    EXPECT_EQ(line(fixed, "기본급").paid_days, std::optional<std::int64_t>(5));
    EXPECT_EQ(line(fixed, "근속수당").paid_days, std::optional<std::int64_t>(19));
}

TEST(MonthlyCompute, CleaningDayOffThePatternCountsInBothNumerators) {
    // Monday-Wednesday-Friday worker (24 weekly hours, ratio 3/5) cleaning on Tuesday 08-25 and Wednesday 08-26.
    const WorkPattern mon_wed_fri({"월", "수", "금"}, "일");
    const auto r = monthly::compute(contract(ymd(2026, 8, 10), ymd(2026, 12, 31), 8.0, mon_wed_fri), kelvo::year_month(2026, 8),
                                    {{"기본급", 2'144'500}, {"근속수당", 41'000}, {"가족수당", 40'000}},
                                    {.vacation_periods = SUMMER, .cleaning_days = {ymd(2026, 8, 25), ymd(2026, 8, 26)}});
    EXPECT_EQ(r.part_time_ratio, q("3/5"));
    EXPECT_EQ(r.month_paid_days, 18);
    EXPECT_EQ(r.counted_paid_days, 4);  // 08-15, both cleaning days, 08-31
    EXPECT_EQ(judgement(r, ymd(2026, 8, 25)).reason, "청소일(근로일)");
    EXPECT_EQ(r.work_paid_days, 14);  // 10 workdays, 3 Sundays and the Tuesday cleaning day
    EXPECT_EQ(r.warnings.back(), STATUS_CHANGE_PREFIX + "14일로 일할계산했습니다");
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{285'930, 0, 0, 0, 19'130, 0, 0, 31'110}));
}

TEST(MonthlyCompute, StatusChangeWarningNeedsLongevityOrFamilyAllowance) {
    // Hired on 08-18: the substitute holiday 08-17 lies outside the window, so no substitute warning.
    const Contract c = contract(ymd(2026, 8, 18), ymd(2026, 12, 31));
    const auto r = monthly::compute(c, kelvo::year_month(2026, 8), AMOUNTS, {.vacation_periods = SUMMER});
    EXPECT_EQ(r.work_paid_days, 12);
    EXPECT_EQ(r.warnings, std::vector<std::string>{STATUS_CHANGE_PREFIX + "12일로 일할계산했습니다"});

    const auto base_only = monthly::compute(c, kelvo::year_month(2026, 8), {{"기본급", 2'144'500}}, {.vacation_periods = SUMMER});
    EXPECT_TRUE(base_only.warnings.empty());
    const auto family_only = monthly::compute(c, kelvo::year_month(2026, 8), {{"가족수당", 40'000}}, {.vacation_periods = SUMMER});
    EXPECT_EQ(family_only.warnings, std::vector<std::string>{STATUS_CHANGE_PREFIX + "12일로 일할계산했습니다"});
}

TEST(MonthlyCompute, ContractFromTheFirstToTheLastDayIsNoChangeOfStatus) {
    // Exactly one month, 08-01..08-31: monthly salary, and neither end cuts the month.
    const auto r = monthly::compute(contract(ymd(2026, 8, 1), ymd(2026, 8, 31)), kelvo::year_month(2026, 8), AMOUNTS,
                                    {.vacation_periods = SUMMER});
    EXPECT_TRUE(r.vacation_month);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"방학기간 대체공휴일 무급: 광복절 대체공휴일"});
    EXPECT_EQ(line(r, "근속수당").basis, Basis::FULL);
    EXPECT_EQ(line(r, "가족수당").basis, Basis::FULL);
    EXPECT_EQ(amounts_of(r), (std::vector<Won>{164'960, 0, 0, 12'300, 41'000, 0, 0, 40'000}));
}

TEST(MonthlyCompute, VacationOutsideTheWindowIsNoVacationMonth) {
    // The contract ends on 07-17, before the vacation starts on 07-20.
    const auto r = monthly::compute(contract(ymd(2026, 3, 2), ymd(2026, 7, 17)), kelvo::year_month(2026, 7), AMOUNTS,
                                    {.vacation_periods = SUMMER});
    EXPECT_FALSE(r.vacation_month);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.counted_paid_days, 15);
    EXPECT_EQ(r.month_paid_days, 27);
    EXPECT_EQ(line(r, "근속수당").basis, Basis::PRORATE);
    EXPECT_EQ(line(r, "근속수당").paid_days, std::optional<std::int64_t>(15));
    EXPECT_EQ(line(r, "근속수당").amount, 22'770);
    expect_reasons(r, {
                          {ymd(2026, 7, 17), true, "유급공휴일(제헌절)"},
                          {ymd(2026, 7, 20), false, "월급제 산정구간 외"},
                      });
}

TEST(MonthlyCompute, ShortTimeWorkerAtSixHours) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31), 6.0);
    const auto r = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS);
    EXPECT_EQ(r.part_time_ratio, q("3/4"));
    EXPECT_EQ(r.counted_paid_days, 26);
    EXPECT_EQ(r.month_paid_days, 26);
    const auto& base = line(r, "기본급");
    EXPECT_EQ(base.part_time_ratio, q("3/4"));
    EXPECT_EQ(base.applied_monthly, 1'608'375);
    EXPECT_EQ(base.amount, 1'608'370);
    EXPECT_EQ(line(r, "근속수당").amount, 30'750);
    EXPECT_EQ(line(r, "정액급식비").part_time_ratio, 1);
    EXPECT_EQ(line(r, "정액급식비").amount, 160'000);
    EXPECT_EQ(line(r, "가족수당").amount, 40'000);

    // Every line: job allowances and the regular bonus are proportional, the holiday bonus is not.
    const auto all = monthly::compute(c, kelvo::year_month(2026, 4),
                                      {{"기본급", 2'144'500},
                                       {"특수업무수당", 20'000},
                                       {"위험수당", 70'000},
                                       {"정액급식비", 160'000},
                                       {"근속수당", 41'000},
                                       {"정기상여금", 500'000},
                                       {"명절휴가비", 1'072'250},
                                       {"가족수당", 40'000}});
    EXPECT_EQ(amounts_of(all),
              (std::vector<Won>{1'608'370, 15'000, 52'500, 160'000, 30'750, 375'000, 1'072'250, 40'000}));
    EXPECT_EQ(all.total(), 3'353'870);
}

// ---------------------------------------------------------------------------
// day judgement

TEST(MonthlyDayJudgement, ReasonsOfEachKindOfDay) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const std::vector<std::pair<Date, Date>> vacations{{ymd(2026, 5, 18), ymd(2026, 5, 26)},
                                                       {ymd(2026, 7, 13), ymd(2026, 8, 28)}};
    const auto may = monthly::compute(c, kelvo::year_month(2026, 5), AMOUNTS, {.vacation_periods = vacations});
    expect_reasons(may, {
                            {ymd(2026, 5, 1), true, "유급공휴일(근로자의 날)"},
                            {ymd(2026, 5, 2), false, "비소정근로일"},
                            {ymd(2026, 5, 5), true, "유급공휴일(어린이날)"},
                            {ymd(2026, 5, 18), false, "방학기간"},
                            // A nine-day vacation keeps the weekly holiday; the Sunday is also a holiday.
                            {ymd(2026, 5, 24), true, "주휴일·부처님오신날"},
                            {ymd(2026, 5, 25), false, "방학 중 대체공휴일(부처님오신날 대체공휴일)"},
                            {ymd(2026, 5, 31), true, "주휴일"},
                        });
    EXPECT_EQ(may.counted_paid_days, 19);
    EXPECT_EQ(may.warnings, std::vector<std::string>{"방학기간 대체공휴일 무급: 부처님오신날 대체공휴일"});

    const auto june = monthly::compute(c, kelvo::year_month(2026, 6), AMOUNTS, {.vacation_periods = vacations});
    expect_reasons(june, {
                             {ymd(2026, 6, 3), true, "유급공휴일(제9회 전국동시지방선거일)"},
                             {ymd(2026, 6, 6), false, "비소정근로일·공휴일(현충일)"},
                             {ymd(2026, 6, 7), true, "주휴일"},
                         });
    EXPECT_FALSE(june.vacation_month);
    EXPECT_EQ(june.counted_paid_days, 26);

    const auto july = monthly::compute(c, kelvo::year_month(2026, 7), AMOUNTS, {.vacation_periods = vacations});
    expect_reasons(july, {
                             {ymd(2026, 7, 17), false, "방학 중 무급공휴일(제헌절)"},
                             {ymd(2026, 7, 19), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                         });
    EXPECT_EQ(july.counted_paid_days, 10);
    EXPECT_TRUE(july.warnings.empty());

    // A public holiday on the weekly-holiday weekday outside a vacation.
    const auto march = monthly::compute(contract(ymd(2026, 2, 2), ymd(2026, 12, 31)), kelvo::year_month(2026, 3), AMOUNTS);
    expect_reasons(march, {
                              {ymd(2026, 3, 1), true, "주휴일·3·1절"},
                              {ymd(2026, 3, 2), true, "유급공휴일(3·1절 대체공휴일)"},
                          });
    EXPECT_EQ(march.counted_paid_days, 27);
    EXPECT_EQ(amounts_of(march), (std::vector<Won>{2'144'500, 0, 0, 160'000, 41'000, 0, 0, 40'000}));
}

TEST(MonthlyDayJudgement, VacationPaidHolidayOnTheWeeklyHolidayWeekdayIsJudgedAsWeeklyHoliday) {
    // Weekly holiday on Saturday: 광복절 (Saturday 08-15) inside a long vacation is a weekly holiday
    // that the vacation costs, not a vacation-paid public holiday.
    const WorkPattern sat_holiday({"월", "화", "수", "목", "금"}, "토");
    const auto r = monthly::compute(contract(ymd(2026, 3, 2), ymd(2026, 12, 31), 8.0, sat_holiday), kelvo::year_month(2026, 8), AMOUNTS,
                                    {.vacation_periods = SUMMER});
    expect_reasons(r, {
                          {ymd(2026, 8, 15), false, "방학으로 소정근로일 미충족(주휴 미발생)"},
                          {ymd(2026, 8, 16), false, "방학기간"},
                          {ymd(2026, 8, 31), true, "소정근로일"},
                      });
    EXPECT_EQ(r.counted_paid_days, 1);
}

// ---------------------------------------------------------------------------
// warnings, overrides and refusals

TEST(MonthlyCompute, MonthWithoutWindow) {
    const std::map<std::string, Won> bonuses{
        {"기본급", 2'144'500}, {"정기상여금", 500'000}, {"명절휴가비", 1'072'250}};
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const auto r = monthly::compute(c, kelvo::year_month(2027, 1), bonuses);
    EXPECT_EQ(r.window, std::nullopt);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"2027-01에는 월급제로 산정할 구간이 없습니다"});
    EXPECT_EQ(r.counted_paid_days, 0);
    EXPECT_EQ(r.work_paid_days, 0);
    EXPECT_EQ(r.month_paid_days, 26);
    EXPECT_EQ(r.calendar_paid_days, 0);
    EXPECT_EQ(amounts_of(r), (std::vector<Won>(8, 0)));
    EXPECT_EQ(r.total(), 0);
    ASSERT_EQ(r.day_judgements.size(), 31u);
    for (const auto& j : r.day_judgements) {
        EXPECT_FALSE(j.paid) << iso(j.day);
        EXPECT_FALSE(j.in_window) << iso(j.day);
        EXPECT_EQ(j.reason, "월급제 산정구간 외") << iso(j.day);
    }

    // A numerator fixed by hand still prorates; lines paid in full stay 0 without a window.
    const auto fixed = monthly::compute(c, kelvo::year_month(2026, 2), bonuses, {.counted_paid_days_override = 12});
    EXPECT_EQ(fixed.warnings, std::vector<std::string>{"2026-02에는 월급제로 산정할 구간이 없습니다"});
    EXPECT_EQ(fixed.counted_paid_days, 12);
    EXPECT_EQ(fixed.month_paid_days, 24);
    EXPECT_EQ(line(fixed, "기본급").amount, 1'072'250);
    EXPECT_EQ(line(fixed, "정기상여금").amount, 0);
    EXPECT_EQ(line(fixed, "명절휴가비").amount, 0);
}

TEST(MonthlyCompute, SwitchingContract) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 4, 30), 8.0, MON_TO_FRI, ymd(2026, 3, 21));
    const std::string notice(SWITCH_NOTICE);

    const auto feb = monthly::compute(c, kelvo::year_month(2026, 2), AMOUNTS);
    EXPECT_EQ(feb.warnings, (std::vector<std::string>{"2026-02에는 월급제로 산정할 구간이 없습니다", notice}));

    const auto march = monthly::compute(c, kelvo::year_month(2026, 3), AMOUNTS);
    EXPECT_EQ(march.warnings, std::vector<std::string>{notice});
    EXPECT_EQ(march.counted_paid_days, 9);
    EXPECT_EQ(march.month_paid_days, 27);
    EXPECT_EQ(line(march, "기본급").amount, 714'830);
    const auto& before = judgement(march, ymd(2026, 3, 20));
    EXPECT_FALSE(before.in_window);
    EXPECT_FALSE(before.paid);
    EXPECT_EQ(before.reason, "월급제 산정구간 외");
    EXPECT_EQ(judgement(march, ymd(2026, 3, 22)).reason, "주휴일");

    const auto april = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS);
    EXPECT_EQ(april.warnings, std::vector<std::string>{notice});
    EXPECT_EQ(april.total(), 2'144'500 + 160'000 + 41'000 + 40'000);
}

TEST(MonthlyCompute, DenominatorOverride) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const std::map<std::string, Won> amounts{{"기본급", 2'144'500}, {"정기상여금", 500'000}, {"가족수당", 40'000}};

    const auto zero = monthly::compute(c, kelvo::year_month(2026, 8), amounts, {.month_paid_days_override = 0});
    EXPECT_EQ(zero.month_paid_days, 0);
    EXPECT_EQ(zero.counted_paid_days, 26);
    EXPECT_EQ(zero.warnings,
              std::vector<std::string>{"해당 월 유급일수가 0입니다 — 소정근로요일·주휴일을 확인하세요"});
    EXPECT_EQ(amounts_of(zero), (std::vector<Won>{0, 0, 0, 0, 0, 500'000, 0, 0}));
    for (const auto& item : zero.items) EXPECT_EQ(item.paid_days, std::nullopt) << item.name;

    const auto thirty = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS, {.month_paid_days_override = 30});
    EXPECT_EQ(thirty.month_paid_days, 30);
    EXPECT_TRUE(thirty.warnings.empty());
    EXPECT_EQ(amounts_of(thirty), (std::vector<Won>{1'858'560, 0, 0, 138'660, 35'530, 0, 0, 34'660}));
}

TEST(MonthlyCompute, NumeratorAboveDenominatorIsUsedAndFlagged) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    const auto extra = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS, {.extra_paid_holidays = 1});
    EXPECT_EQ(extra.extra_paid_holidays, 1);
    EXPECT_EQ(extra.counted_paid_days, 27);
    EXPECT_EQ(extra.calendar_paid_days, 26);
    EXPECT_EQ(extra.work_paid_days, 27);
    EXPECT_EQ(extra.warnings,
              std::vector<std::string>{
                  "산정 유급일수(27일)가 해당 월 유급일수(26일)보다 많습니다 — 추가 유급휴일·수기 확정값이 이미 분자에 든 "
                  "날을 다시 더하지 않았는지 확인하세요 (그 달 전액보다 많은 금액이 나옵니다)"});
    EXPECT_EQ(amounts_of(extra), (std::vector<Won>{2'226'980, 0, 0, 166'150, 42'570, 0, 0, 41'530}));

    const auto hand = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS, {.counted_paid_days_override = 30});
    EXPECT_TRUE(hand.counted_paid_days_overridden);
    EXPECT_EQ(hand.warnings,
              std::vector<std::string>{
                  "산정 유급일수(30일)가 해당 월 유급일수(26일)보다 많습니다 — 추가 유급휴일·수기 확정값이 이미 분자에 든 "
                  "날을 다시 더하지 않았는지 확인하세요 (그 달 전액보다 많은 금액이 나옵니다)"});

    const auto half = monthly::compute(c, kelvo::year_month(2026, 4), AMOUNTS, {.counted_paid_days_override = 13});
    EXPECT_EQ(half.counted_paid_days, 13);
    EXPECT_EQ(half.calendar_paid_days, 26);
    EXPECT_TRUE(half.warnings.empty());
    EXPECT_EQ(amounts_of(half), (std::vector<Won>{1'072'250, 0, 0, 80'000, 20'500, 0, 0, 20'000}));
    for (const auto& item : half.items)
        if (item.basis == Basis::PRORATE) {
            EXPECT_EQ(item.paid_days, std::optional<std::int64_t>(13)) << item.name;
        }
}

TEST(MonthlyCompute, UnknownAmountNamesAreRefused) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31));
    try {
        monthly::compute(c, kelvo::year_month(2026, 4), {{"기본급", 1}, {"상여", 2}, {"가급", 3}, {"Zeta", 4}});
        ADD_FAILURE() << "unknown names were accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_STREQ(e.what(), "알 수 없는 항목: Zeta, 가급, 상여");
    }
    try {
        monthly::compute(c, kelvo::year_month(2026, 4), {{"기본급 ", 1}});
        ADD_FAILURE() << "a name with a trailing blank was accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_STREQ(e.what(), "알 수 없는 항목: 기본급 ");
    }
}

TEST(MonthlyCompute, ReversedVacationIsRefusedByTheRule) {
    try {
        monthly::compute(contract(ymd(2026, 3, 2), ymd(2026, 12, 31)), kelvo::year_month(2026, 8), AMOUNTS,
                         {.vacation_periods = {{ymd(2026, 8, 28), ymd(2026, 7, 20)}}});
        ADD_FAILURE() << "a reversed vacation was accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_STREQ(e.what(), "방학 종료일이 시작일보다 빠릅니다");
    }
}

// Amounts whose products leave 64 bits take the exact path: the same whole-won truncation,
// and the same refusal of a month whose total does not fit.
TEST(MonthlyCompute, AmountsAtTheEdgeOf64BitsAreExact) {
    const Contract c = contract(ymd(2026, 3, 2), ymd(2026, 12, 31), 6.0);  // ratio 3/4
    const Won huge = std::numeric_limits<Won>::max() / 3;                    // times 3 leaves 64 bits
    const auto r = monthly::compute(c, kelvo::year_month(2026, 4), {{"기본급", huge}},
                                    {.counted_paid_days_override = 25});
    const auto& base = line(r, "기본급");
    const Rational applied = Rational(mpz_class(std::to_string(huge))) * q("3/4");
    EXPECT_EQ(base.applied_monthly, applied);
    EXPECT_EQ(base.amount, monthly::to_won(applied * 25 / 26));
    try {
        monthly::compute(c, kelvo::year_month(2026, 4),
                         {{"기본급", huge}, {"정액급식비", huge}, {"근속수당", huge}, {"가족수당", huge}});
        ADD_FAILURE() << "a total beyond 64 bits was accepted";
    } catch (const kelvo::ValidationError& e) {
        EXPECT_STREQ(e.what(), "계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    }
}

// The months of one contract prepared once give what each month computed alone gives.
TEST(MonthlyContractMonths, SameAsEachMonthAlone) {
    const Contract c = contract(ymd(2026, 3, 16), ymd(2027, 2, 10), 6.0);
    const std::vector<std::pair<Date, Date>> vacations{{ymd(2026, 7, 20), ymd(2026, 8, 28)},
                                                       {ymd(2026, 12, 31), ymd(2027, 2, 10)}};
    const std::set<Date> cleaning{ymd(2026, 8, 24), ymd(2026, 8, 25), ymd(2027, 1, 6)};
    const monthly::ContractMonths months(c, vacations, cleaning);
    monthly::Allowances row{};
    for (size_t k = 0; k < row.size(); ++k) row[k] = AMOUNTS.count(std::string(monthly::ALLOWANCE_NAMES[k]))
                                                         ? AMOUNTS.at(std::string(monthly::ALLOWANCE_NAMES[k]))
                                                         : 0;
    for (auto m = kelvo::year_month(2026, 3); m <= kelvo::year_month(2027, 2); m += std::chrono::months{1}) {
        SCOPED_TRACE(kelvo::month_text(m));
        const monthly::Options o{.extra_paid_holidays = 1, .vacation_periods = vacations, .cleaning_days = cleaning};
        EXPECT_EQ(months.compute(m, row, {.extra_paid_holidays = 1}), monthly::compute(c, m, AMOUNTS, o));
    }
}

}  // namespace

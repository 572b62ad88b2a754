// Cost of the two wage computations over realistic contracts.
#include <benchmark/benchmark.h>

#include "kelvo/rules/daily.h"
#include "kelvo/rules/monthly.h"

using namespace kelvo;
using namespace kelvo::rules;

namespace {

workdays::WorkPattern weekdays() { return workdays::WorkPattern({"월", "화", "수", "목", "금"}, "일"); }

// The last period runs to 31 December, the final day of both contracts below, so a vacation at the
// contract's edge is covered.
std::vector<std::pair<Date, Date>> vacations() {
    return {{ymd(2026, 1, 5), ymd(2026, 2, 27)}, {ymd(2026, 7, 20), ymd(2026, 8, 28)},
            {ymd(2026, 12, 28), ymd(2026, 12, 31)}};
}

// Each of these days falls inside a vacation above; 28 August is also that vacation's last day.
std::set<Date> cleaning() {
    return {ymd(2026, 2, 19), ymd(2026, 2, 20), ymd(2026, 8, 26), ymd(2026, 8, 27), ymd(2026, 8, 28)};
}

// A year-long daily-rate contract (under 15 weekly hours) with vacations and cleaning days.
void BM_DailyYear(benchmark::State& state) {
    // Five days at 2.5 hours make 12.5 a week, which keeps the contract under 15.
    wage_system::Contract contract(ymd(2026, 1, 2), ymd(2026, 12, 31), 2.5, weekdays());
    daily::Options options;
    options.vacation_periods = vacations();
    options.cleaning_days = cleaning();
    // Both dates are Tuesdays outside the vacations, so each one hits a working day of the
    // pattern.
    options.attendance = {{ymd(2026, 4, 7), daily::Attendance::ABSENT},
                          {ymd(2026, 5, 12), daily::Attendance::PAID_LEAVE}};
    options.week_overrides = {{10, true}};
    for (auto _ : state) {
        auto r = daily::compute(contract, tables::Institution::SCHOOL, options);
        benchmark::DoNotOptimize(r.gross_pay());
    }
}
BENCHMARK(BM_DailyYear)->Unit(benchmark::kMicrosecond);

// Twelve months of a monthly-salary contract with vacations and cleaning days.
void BM_MonthlyTwelveMonths(benchmark::State& state) {
    wage_system::Contract contract(ymd(2026, 1, 2), ymd(2026, 12, 31), 6.0, weekdays());
    std::map<std::string, Won> amounts{{"기본급", 2'144'500}, {"정액급식비", 160'000}, {"근속수당", 41'000},
                                       {"정기상여금", 500'000}, {"명절휴가비", 1'072'250}, {"가족수당", 40'000}};
    monthly::Options options;
    options.vacation_periods = vacations();
    options.cleaning_days = cleaning();
    for (auto _ : state) {
        Won total = 0;
        // The contract starts on 2 January, so the first month is a partial one.
        for (unsigned m = 1; m <= 12; ++m) total += monthly::compute(contract, kelvo::year_month(2026, m), amounts, options).total();
        benchmark::DoNotOptimize(total);
    }
    // The 12 must match the loop's months: the rate is months per second, while the time shown is
    // for the whole year.
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_MonthlyTwelveMonths)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "kelvo/rules/daily.h"

#include <algorithm>
#include <cmath>

#include "kelvo/rules/holidays.h"
#include "kelvo/rules/money.h"
#include "kelvo/text.h"
#include "kelvo/rules/weekly_holiday.h"

namespace kelvo::rules::daily {

using wage_system::WageSystem;

std::string_view text(Attendance a) {
    switch (a) {
        case Attendance::NORMAL: return "정상";
        case Attendance::ABSENT: return "결근";
        case Attendance::PAID_LEAVE: return "유급휴일";
    }
    return "";
}

std::string_view text(WeeklyHolidayHours h) {
    return h == WeeklyHolidayHours::DAILY ? "1일 소정근로시간" : "주 소정근로시간÷5";
}

std::optional<Attendance> attendance_from_text(std::string_view t) {
    for (Attendance a : {Attendance::NORMAL, Attendance::ABSENT, Attendance::PAID_LEAVE})
        if (text(a) == t) return a;
    return std::nullopt;
}

std::optional<WeeklyHolidayHours> weekly_holiday_hours_from_text(std::string_view t) {
    for (WeeklyHolidayHours h : {WeeklyHolidayHours::DAILY, WeeklyHolidayHours::FIFTH})
        if (text(h) == t) return h;
    return std::nullopt;
}

Won DailyResult::gross_pay() const {
    if (rate_periods.empty()) return money::floor_to_10_won(rat(daily_pay) * total_paid_days());
    Rational sum = 0;
    for (const auto& p : rate_periods) sum += p.pay_before_rounding();
    return money::floor_to_10_won(sum);
}

Date week_start(Date d) { return add_days(d, -workdays::weekday_index(d)); }

Rational holiday_factor(const Contract& contract, WeeklyHolidayHours basis) {
    if (basis == WeeklyHolidayHours::DAILY) return 1;
    if (contract.daily_hours() <= 0) return 0;
    Rational d = money::nearest_rational(contract.daily_hours());
    // Hours too small for a denominator of 10,000 round to 0: no holiday value, no division.
    if (d == 0) return 0;
    double weekly = contract.weekly_hours();
    Rational w = std::isfinite(weekly) ? money::nearest_rational(weekly)
                                       : d * contract.pattern().weekly_workdays();
    return w / 5 / d;
}

Won daily_pay_for(Won hourly_wage, double daily_hours) {
    return money::to_int64(money::floor(rat(hourly_wage) * money::nearest_rational(daily_hours)));
}

namespace {

enum class DayKind : unsigned char { NONE, WORKED, PAID_LEAVE };

Attendance attendance_on(const Options& o, Date d) {
    auto it = o.attendance.find(d);
    return it == o.attendance.end() ? Attendance::NORMAL : it->second;
}

}  // namespace

DailyResult compute(const Contract& contract, Institution institution, const Options& o) {
    auto wage_on = [&](Date d) {
        return o.hourly_wage_override ? *o.hourly_wage_override : tables::living_wage(institution, d);
    };
    const Rational factor = holiday_factor(contract, o.holiday_basis);

    // 1. The stretch.
    Date s_start, s_end;
    if (o.period) {
        std::tie(s_start, s_end) = *o.period;
    } else {
        std::vector<wage_system::Segment> hourly;
        for (const auto& seg : contract.segments())
            if (seg.system == WageSystem::HOURLY) hourly.push_back(seg);
        if (hourly.empty()) {
            Won wage = wage_on(contract.start());
            return DailyResult{wage, contract.daily_hours(), daily_pay_for(wage, contract.daily_hours()),
                               0, 0, 0, factor, {}, {"이 계약에는 일급제 구간이 없습니다"}, {}};
        }
        s_start = hourly.front().start;
        s_end = hourly.back().end;
    }

    // 2. Wage of the stretch start.
    const Won hourly_wage = wage_on(s_start);
    const Won daily_pay = daily_pay_for(hourly_wage, contract.daily_hours());

    // 3. The shared vacation rule over the whole contract.
    const weekly_holiday::WeeklyHolidayRule rule(contract.start(), contract.end(), contract.pattern(),
                                                 o.vacation_periods, o.cleaning_days);
    const auto& pattern = contract.pattern();

    // 4. A public holiday that is paid for this worker.
    auto paid_public_holiday = [&](Date d) {
        const auto* h = holidays::public_holiday(d);
        if (!h) return false;
        return rule.is_vacation(d) ? h->vacation_paid : pattern.is_workday(d);
    };

    // 5. Classify every day of the stretch.
    const std::int64_t n_days = std::max<std::int64_t>(days_from(s_start, s_end) + 1, 0);
    std::vector<DayKind> kind(static_cast<size_t>(n_days), DayKind::NONE);
    std::vector<Date> ignored_absences;
    std::int64_t worked = 0, paid_leave = 0;
    for (std::int64_t i = 0; i < n_days; ++i) {
        Date d = add_days(s_start, i);
        Attendance a = attendance_on(o, d);
        DayKind k;
        if (paid_public_holiday(d) && !rule.is_cleaning_day(d)) {
            k = DayKind::PAID_LEAVE;
            if (a == Attendance::ABSENT) ignored_absences.push_back(d);
        } else if (!rule.is_working_day(d)) {
            k = DayKind::NONE;
        } else if (a == Attendance::ABSENT) {
            k = DayKind::NONE;
        } else if (a == Attendance::PAID_LEAVE) {
            k = DayKind::PAID_LEAVE;
        } else {
            k = DayKind::WORKED;
        }
        kind[static_cast<size_t>(i)] = k;
        worked += (k == DayKind::WORKED);
        paid_leave += (k == DayKind::PAID_LEAVE);
    }

    // 6. Judge the weeks.
    const bool long_enough = days_from(contract.start(), contract.end()) + 1 >= MIN_WEEK_DAYS;
    const bool hours_ok = contract.weekly_hours() >= wage_system::MIN_WEEKLY_HOURS_FOR_MONTHLY;
    std::vector<WeekJudgement> weeks;
    std::int64_t index = 0;
    for (Date monday = week_start(s_start); monday <= s_end; monday = add_days(monday, 7), ++index) {
        Date sunday = add_days(monday, 6);
        Date holiday = add_days(monday, pattern.weekly_holiday_index());
        std::int64_t scheduled = 0, absent = 0;
        bool has_workday = false;
        for (int i = 0; i < 7; ++i) {
            Date d = add_days(monday, i);
            if (d < s_start || d > s_end) continue;
            has_workday = has_workday || pattern.is_workday(d);
            if (!rule.is_working_day(d)) continue;
            ++scheduled;
            bool counted_as_holiday = paid_public_holiday(d) && !rule.is_cleaning_day(d);
            if (attendance_on(o, d) == Attendance::ABSENT && !counted_as_holiday) ++absent;
        }
        bool employed = s_start <= holiday && holiday <= s_end && long_enough;
        bool perfect = absent == 0;
        bool vacation_ok = rule.is_paid(holiday);
        bool granted = (scheduled > 0 || has_workday) && employed && perfect && hours_ok && vacation_ok;
        std::optional<bool> override;
        if (auto it = o.week_overrides.find(index); it != o.week_overrides.end()) override = it->second;
        weeks.push_back(WeekJudgement{index, monday, sunday, holiday, scheduled, absent, employed, perfect,
                                      hours_ok, vacation_ok, granted, override});
    }

    // 7. Overrides.
    std::vector<std::string> warnings;
    const auto n_weeks = static_cast<std::int64_t>(weeks.size());
    std::int64_t matched = 0;
    std::vector<std::string> unmatched;
    for (const auto& [idx, value] : o.week_overrides) {
        if (0 <= idx && idx < n_weeks)
            ++matched;
        else
            unmatched.push_back(std::to_string(static_cast<long long>(idx) + 1));
    }
    if (matched > 0) warnings.push_back(std::to_string(matched) + "개 주차의 주휴를 수기로 확정했습니다");
    if (!unmatched.empty())
        warnings.push_back(text::join(unmatched, ", ") + "주차는 이 계약에 없습니다 (일급제 구간은 " +
                           std::to_string(n_weeks) + "주) — 수기 확정이 반영되지 않았습니다");

    // 8. Absences on paid public holidays.
    if (!ignored_absences.empty()) {
        std::vector<std::string> dates;
        for (Date d : ignored_absences) dates.push_back(iso(d));
        warnings.push_back("유급공휴일의 결근 입력은 반영하지 않았습니다: " + text::join(dates, ", "));
    }

    // 9. Applied weekly holidays, attributed to a date inside the stretch.
    std::vector<Date> attributed;
    std::int64_t applied_weeks = 0;
    for (const auto& w : weeks) {
        if (!w.applied()) continue;
        ++applied_weeks;
        attributed.push_back(w.holiday < s_start ? s_start : s_end < w.holiday ? s_end : w.holiday);
    }
    std::sort(attributed.begin(), attributed.end());

    // 10. Runs of one hourly wage.
    std::vector<DailyRatePeriod> runs;
    for (std::int64_t i = 0; i < n_days;) {
        Date run_start = add_days(s_start, i);
        Won wage = wage_on(run_start);
        std::int64_t j = i, w_days = 0, l_days = 0;
        for (; j < n_days && wage_on(add_days(s_start, j)) == wage; ++j) {
            w_days += kind[static_cast<size_t>(j)] == DayKind::WORKED;
            l_days += kind[static_cast<size_t>(j)] == DayKind::PAID_LEAVE;
        }
        Date run_end = add_days(s_start, j - 1);
        auto lo = std::lower_bound(attributed.begin(), attributed.end(), run_start);
        auto hi = std::upper_bound(attributed.begin(), attributed.end(), run_end);
        Rational holidays_in_run = rat(static_cast<std::int64_t>(hi - lo)) * factor;
        runs.push_back(DailyRatePeriod{run_start, run_end, wage, daily_pay_for(wage, contract.daily_hours()),
                                       w_days, l_days, holidays_in_run});
        i = j;
    }

    return DailyResult{hourly_wage, contract.daily_hours(), daily_pay,       worked,          paid_leave,
                       applied_weeks, factor,               std::move(weeks), std::move(warnings),
                       std::move(runs)};
}

}  // namespace kelvo::rules::daily

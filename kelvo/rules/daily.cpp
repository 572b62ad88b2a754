/*
 * Computes what a contract's daily-rate stretch pays, as day counts, week judgements and pay per
 * hourly wage. compute() finds the stretch, sorts its days into worked, paid leave or neither, and
 * then judges the weeks from those day classes. The applied weekly holidays are given dates inside
 * the stretch so that the runs of one wage can count them. Day vectors are indexed by offset from
 * the first day of the stretch, and the steps rely on that shared index. Fractions stay exact
 * until the result's methods multiply days by daily pay, and the total is rounded once at the end.
 */
#include "kelvo/rules/daily.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "kelvo/rules/holidays.h"
#include "kelvo/rules/tables.h"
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
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

std::string_view text(WeeklyHolidayHours h) {
    return h == WeeklyHolidayHours::DAILY ? "1일 소정근로시간" : "주 소정근로시간÷5";
}

// Searches by comparing with text(), so the words are spelled in one place; a new enumerator must
// also join this list to be readable. The match is exact, and unknown text gives nullopt.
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

namespace {

Exact paid_days(std::int64_t worked, std::int64_t paid_leave, const Exact& weekly_holidays) {
    return Exact(worked) + Exact(paid_leave) + weekly_holidays;
}

Exact pay(Won daily_pay, std::int64_t worked, std::int64_t paid_leave, const Exact& weekly_holidays) {
    return Exact(daily_pay) * paid_days(worked, paid_leave, weekly_holidays);
}

// How many days' pay one weekly holiday is worth. On the FIFTH basis it is weekly hours / 5 /
// daily hours: 40 and 8 give 1, while 20 and 5 give 4/5.
Exact factor_of(const Contract& contract, WeeklyHolidayHours basis) {
    if (basis == WeeklyHolidayHours::DAILY) return 1;
    if (contract.daily_hours() <= 0) return 0;
    const Exact d = Exact::nearest(contract.daily_hours());
    // Hours too small for a denominator of 10,000 round to 0: no holiday value, no division.
    if (d.sign() == 0) return 0;
    const double weekly = contract.weekly_hours();
    // Without a finite weekly figure the hours are rebuilt from the pattern: 8 hours on 5 workdays
    // make 40.
    const Exact w = std::isfinite(weekly) ? Exact::nearest(weekly) : d * Exact(contract.pattern().weekly_workdays());
    return w / 5 / d;
}

}  // namespace

Rational DailyRatePeriod::total_paid_days() const {
    return paid_days(worked_days, paid_leave_days, weekly_holiday_days).rational();
}

// The daily pay inside is already truncated to whole won; only the product with the days is left
// unrounded here.
Rational DailyRatePeriod::pay_before_rounding() const {
    return pay(daily_pay, worked_days, paid_leave_days, weekly_holiday_days).rational();
}

Rational DailyResult::weekly_holiday_days() const { return (Exact(weekly_holiday_weeks) * holiday_factor).rational(); }

Rational DailyResult::total_paid_days() const {
    return paid_days(worked_days, paid_leave_days, Exact(weekly_holiday_weeks) * holiday_factor).rational();
}

// Sums the exact pay of the runs and rounds down once. Runs of 100,004.8 and 50,006.4 make
// 150,011.2 and so 150,010; rounding each run first would give 150,000.
Won DailyResult::gross_pay() const {
    if (rate_periods.empty())
        return pay(daily_pay, worked_days, paid_leave_days, Exact(weekly_holiday_weeks) * holiday_factor).floor_to_10();
    Exact sum;
    for (const auto& p : rate_periods) sum += pay(p.daily_pay, p.worked_days, p.paid_leave_days, p.weekly_holiday_days);
    return sum.floor_to_10();
}

// Monday has index 0, so a Thursday (index 3) goes back three days and a Monday stays where it is.
Date week_start(Date d) { return add_days(d, -workdays::weekday_index(d)); }

Rational holiday_factor(const Contract& contract, WeeklyHolidayHours basis) {
    return factor_of(contract, basis).rational();
}

// The double becomes an exact fraction before multiplying, so binary noise cannot tip the
// truncation: 12,345 won at 7.5 hours is 92,587.5, which gives 92,587.
Won daily_pay_for(Won hourly_wage, double daily_hours) {
    return (Exact(hourly_wage) * Exact::nearest(daily_hours)).floor();
}

namespace {

enum class DayKind : unsigned char { NONE, WORKED, PAID_LEAVE };

// A date without an entry counts as NORMAL, so the map needs to hold only the exceptions.
Attendance attendance_on(const Options& o, Date d) {
    auto it = o.attendance.find(d);
    return it == o.attendance.end() ? Attendance::NORMAL : it->second;
}

// The hourly wage in force on a date: the override, else the living wage.
Won wage_on(const Options& o, Institution institution, Date d) {
    return o.hourly_wage_override ? *o.hourly_wage_override : tables::living_wage(institution, d);
}

// The daily-rate stretch: the given period, else the first to the last hourly segment.
std::optional<std::pair<Date, Date>> stretch_of(const Contract& contract, const Options& o) {
    // A given period is taken as it stands, without comparing it with the contract's segments.
    if (o.period) return o.period;
    std::vector<wage_system::Segment> hourly;
    for (const auto& seg : contract.segments())
        if (seg.system == WageSystem::DAILY) hourly.push_back(seg);
    if (hourly.empty()) return std::nullopt;
    return std::pair{hourly.front().start, hourly.back().end};
}

// What the steps of one computation share: the stretch, the inputs and the vacation rule
// over the whole contract.
struct Stretch {
    // Both references point at compute()'s arguments, so a Stretch must not outlive that call.
    const Contract& contract;
    const Options& o;
    Date start, end;
    weekly_holiday::WeeklyHolidayRule rule;

    Stretch(const Contract& c, const Options& options, Date s, Date e)
        : contract(c), o(options), start(s), end(e),
          rule(c.start(), c.end(), c.pattern(), options.vacation_periods, options.cleaning_days) {}

    // Both ends count: the 1st to the 31st is 30 + 1 = 31 days. The floor of 0 matters because
    // classify_days casts the result to size_t, where a negative number would become a huge one.
    std::int64_t days() const { return std::max<std::int64_t>(days_from(start, end) + 1, 0); }

    // A public holiday that is paid for this worker; `weekday` is that of day `d`.
    bool paid_public_holiday(DayNumber d, int weekday) const {
        const auto* h = holidays::public_holiday(d);
        if (!h) return false;
        // In a vacation the holiday's own flag decides. Otherwise it is paid only on a workday of
        // the pattern, so a Saturday holiday adds nothing for a Monday-to-Friday worker.
        return rule.is_vacation(d) ? h->vacation_paid : contract.pattern().is_workday_index(weekday);
    }
};

// One day of the stretch as the pay and the weekly judgement see it.
struct Day {
    DayKind kind = DayKind::NONE;
    bool pattern_workday = false;  // a workday of the weekly pattern
    bool scheduled = false;        // a working day (vacations and cleaning days applied)
    bool absence_counted = false;  // entered absent on a day that is not a paid holiday
};

// days[i] is the i-th day after the start of the stretch; judge_weeks, wage_runs and judge_days
// all index it that way.
struct DayCounts {
    std::vector<Day> days;  // one per day of the stretch
    std::vector<Date> ignored_absences;
    std::int64_t worked = 0, paid_leave = 0;
};

// Every day of the stretch: worked, paid leave (a paid public holiday counts as such) or neither.
DayCounts classify_days(const Stretch& s) {
    DayCounts c;
    const std::int64_t n_days = s.days();
    c.days.resize(static_cast<size_t>(n_days));
    const auto& pattern = s.contract.pattern();
    const bool no_attendance = s.o.attendance.empty();
    // Days are walked by number: a calendar date is made only where one is looked up.
    const DayNumber first = day_number(s.start);
    for (std::int64_t i = 0; i < n_days; ++i) {
        Day& day = c.days[static_cast<size_t>(i)];
        const DayNumber d = first + i;
        const int weekday = workdays::weekday_index(d);
        const Attendance a = no_attendance ? Attendance::NORMAL : attendance_on(s.o, add_days(s.start, i));
        const bool cleaning = s.rule.is_cleaning_day(d);
        day.pattern_workday = pattern.is_workday_index(weekday);
        day.scheduled = s.rule.is_working_day(d);
        // A cleaning day outranks the public holiday on the same date: it is then classed like an
        // ordinary day, and an absence on it counts.
        const bool counted_as_holiday = s.paid_public_holiday(d, weekday) && !cleaning;
        // Can also be true on a day that is not scheduled. judge_weeks skips such days, but
        // judge_unpaid_day still gives the absence as the reason.
        day.absence_counted = a == Attendance::ABSENT && !counted_as_holiday;
        // The order of the branches sets the priority. A paid public holiday stays paid even when
        // an absence was entered, and that entry is only kept for the notice.
        if (counted_as_holiday) {
            day.kind = DayKind::PAID_LEAVE;
            if (a == Attendance::ABSENT) c.ignored_absences.push_back(add_days(s.start, i));
        } else if (!day.scheduled || a == Attendance::ABSENT) {
            day.kind = DayKind::NONE;
        } else if (a == Attendance::PAID_LEAVE) {
            // Only a scheduled day gets here, so paid leave entered on a day off earns nothing.
            day.kind = DayKind::PAID_LEAVE;
        } else {
            day.kind = DayKind::WORKED;
        }
        c.worked += (day.kind == DayKind::WORKED);
        c.paid_leave += (day.kind == DayKind::PAID_LEAVE);
    }
    return c;
}

// The weekly-holiday judgement of every week (Monday to Sunday) the stretch touches.
std::vector<WeekJudgement> judge_weeks(const Stretch& s, const std::vector<Day>& days) {
    const auto& pattern = s.contract.pattern();
    // Measured over the whole contract rather than the stretch: a contract of 6 days gets no
    // weekly holiday by rule in any week.
    const bool long_enough = days_from(s.contract.start(), s.contract.end()) + 1 >= MIN_WEEK_DAYS;
    const bool hours_ok = s.contract.weekly_hours() >= MIN_WEEKLY_HOURS_FOR_WEEKLY_HOLIDAY;
    const auto n_days = static_cast<std::int64_t>(days.size());
    const Date first_monday = week_start(s.start);
    std::vector<WeekJudgement> weeks;
    // Counts the Mondays from first_monday to the end. Ten days from a Wednesday end 11 days after
    // that Monday, and (11 + 7) / 7 gives 2 weeks.
    weeks.reserve(static_cast<size_t>((days_from(first_monday, s.end) + 7) / 7));
    std::int64_t index = 0;
    // The index starts at 0 in the week holding the first day of the stretch, and week_overrides
    // is keyed by it.
    for (Date monday = first_monday; monday <= s.end; monday = add_days(monday, 7), ++index) {
        Date sunday = add_days(monday, 6);
        Date holiday = add_days(monday, pattern.weekly_holiday_index());
        std::int64_t scheduled = 0, absent = 0;
        bool has_workday = false;
        // For a stretch starting on a Wednesday the first offset is -2, so the loop below reads
        // indices 0 to 4, Wednesday to Sunday.
        const std::int64_t offset = days_from(s.start, monday);  // of the Monday, may be negative
        for (std::int64_t i = std::max<std::int64_t>(offset, 0); i < std::min(offset + 7, n_days); ++i) {
            const Day& day = days[static_cast<size_t>(i)];
            // Must come before the skip below: a week wholly in vacation has no scheduled day, yet
            // its pattern workdays still let it qualify if the rule pays the holiday.
            has_workday = has_workday || day.pattern_workday;
            if (!day.scheduled) continue;
            ++scheduled;
            absent += day.absence_counted;
        }
        // The holiday date itself must lie in the stretch; touching the week is not enough.
        bool employed = s.start <= holiday && holiday <= s.end && long_enough;
        bool perfect = absent == 0;
        bool vacation_ok = s.rule.is_paid(holiday);
        // The computed answer is kept beside the override instead of being replaced by it;
        // applied() lets the override win in either direction.
        bool granted = (scheduled > 0 || has_workday) && employed && perfect && hours_ok && vacation_ok;
        std::optional<bool> override;
        if (auto it = s.o.week_overrides.find(index); it != s.o.week_overrides.end()) override = it->second;
        weeks.push_back(WeekJudgement{index, monday, sunday, holiday, scheduled, absent, employed, perfect,
                                      hours_ok, vacation_ok, granted, override});
    }
    return weeks;
}

// The notices on the weeks confirmed by hand and on absences entered on paid public holidays.
std::vector<std::string> notices(const Options& o, std::int64_t n_weeks, const std::vector<Date>& ignored_absences) {
    std::vector<std::string> warnings;
    std::int64_t matched = 0;
    std::vector<std::string> unmatched;
    for (const auto& [idx, value] : o.week_overrides) {
        // Keys count from 0 but the notice counts from 1: in a stretch of 5 weeks, key 5 is
        // unmatched and is shown as week 6.
        if (0 <= idx && idx < n_weeks)
            ++matched;
        else
            unmatched.push_back(std::to_string(static_cast<long long>(idx) + 1));
    }
    if (matched > 0) warnings.push_back(std::to_string(matched) + "개 주차의 주휴를 수기로 확정했습니다");
    if (!unmatched.empty())
        warnings.push_back(text::join(unmatched, ", ") + "주차는 이 계약에 없습니다 (일급제 구간은 " +
                           std::to_string(n_weeks) + "주) — 수기 확정이 반영되지 않았습니다");
    if (!ignored_absences.empty()) {
        std::vector<std::string> dates;
        for (Date d : ignored_absences) dates.push_back(iso(d));
        warnings.push_back("유급공휴일의 결근 입력은 반영하지 않았습니다: " + text::join(dates, ", "));
    }
    return warnings;
}

// The applied weekly holidays, each attributed to a date inside the stretch, in date order.
std::vector<Date> attributed_holidays(const Stretch& s, const std::vector<WeekJudgement>& weeks) {
    std::vector<Date> attributed;
    for (const auto& w : weeks) {
        if (!w.applied()) continue;
        // Only an override can apply a week whose holiday lies outside the stretch. Clamping gives
        // it a date some run covers: with a stretch ending on Friday, the Sunday holiday is
        // counted on that Friday.
        attributed.push_back(w.holiday < s.start ? s.start : s.end < w.holiday ? s.end : w.holiday);
    }
    // wage_runs finds its holidays by binary search, which needs ascending dates.
    std::sort(attributed.begin(), attributed.end());
    return attributed;
}

// The stretch cut into runs of one hourly wage, each with its days and weekly holidays.
std::vector<DailyRatePeriod> wage_runs(const Stretch& s, Institution institution, const std::vector<Day>& days,
                                       const std::vector<Date>& attributed, const Exact& factor) {
    const std::int64_t n_days = s.days();
    // The wage is looked up where the living wage may change (the first day of a later
    // step) and held in between.
    std::vector<std::int64_t> changes;
    // With an override there are no change points, so the whole stretch becomes one run.
    if (!s.o.hourly_wage_override)
        for (const Date from : tables::living_wage_changes(institution)) {
            const std::int64_t at = days_from(s.start, from);
            // A change on or before the first day is already in the wage looked up there, and one
            // at n_days or later lies past the end.
            if (0 < at && at < n_days) changes.push_back(at);
        }
    std::vector<DailyRatePeriod> runs;
    for (std::int64_t i = 0; i < n_days;) {
        Date run_start = add_days(s.start, i);
        Won wage = wage_on(s.o, institution, run_start);
        std::int64_t j = n_days;
        // Stops at the first later change that really alters the wage, so a step with an equal
        // wage does not split the run. This needs the changes in ascending order. With 31 days and
        // a change at offset 10, the runs cover offsets 0 to 9 and 10 to 30.
        for (const std::int64_t at : changes)
            if (at > i && wage_on(s.o, institution, add_days(s.start, at)) != wage) {
                j = at;
                break;
            }
        std::int64_t w_days = 0, l_days = 0;
        for (std::int64_t k = i; k < j; ++k) {
            w_days += days[static_cast<size_t>(k)].kind == DayKind::WORKED;
            l_days += days[static_cast<size_t>(k)].kind == DayKind::PAID_LEAVE;
        }
        Date run_end = add_days(s.start, j - 1);
        // Both run ends are included, and the runs join without gaps or overlap, so each
        // attributed holiday is counted in exactly one of them. Four holidays at a factor of 4/5
        // add 16/5 days.
        auto lo = std::lower_bound(attributed.begin(), attributed.end(), run_start);
        auto hi = std::upper_bound(attributed.begin(), attributed.end(), run_end);
        const auto count = static_cast<std::int64_t>(hi - lo);
        runs.push_back(DailyRatePeriod{run_start, run_end, wage, daily_pay_for(wage, s.contract.daily_hours()),
                                       w_days, l_days, Exact(count) * factor});
        i = j;
    }
    return runs;
}

std::string named(std::string_view head, const holidays::PublicHoliday& h) {
    return std::string(head) + "(" + h.name + ")";
}

// Why a day that earns no pay of its own is unpaid (or paid, as an applied weekly holiday).
DayJudgement judge_unpaid_day(const Stretch& s, const Day& day, Date d, bool weekly_paid) {
    const auto* h = holidays::public_holiday(d);
    // The first matching reason wins, so the order matters: an applied weekly holiday hides an
    // absence entered on the same date, and an absence hides the weekly holiday that was not
    // granted.
    if (weekly_paid) return {d, true, h ? ReasonText("주휴일·" + h->name) : ReasonText("주휴일")};
    if (day.absence_counted) return {d, false, "결근"};
    if (workdays::weekday_index(d) == s.contract.pattern().weekly_holiday_index()) return {d, false, "주휴 미발생"};
    if (s.rule.is_vacation(d)) return {d, false, h ? ReasonText(named("방학 중 무급공휴일", *h)) : ReasonText("방학기간")};
    return {d, false, h ? ReasonText(named("비소정근로일·공휴일", *h)) : ReasonText("비소정근로일")};
}

// Every day of the stretch as the paid-days calendar shows it, from the day classes and the
// applied weekly holidays (each on its own date).
std::vector<DayJudgement> judge_days(const Stretch& s, const std::vector<Day>& days, const std::vector<WeekJudgement>& weeks) {
    // Uses the holiday's own date, not the clamped one, so a holiday outside the stretch marks no
    // day here.
    std::set<Date> weekly;
    for (const auto& w : weeks)
        if (w.applied()) weekly.insert(w.holiday);
    std::vector<DayJudgement> out;
    out.reserve(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Date d = add_days(s.start, static_cast<std::int64_t>(i));
        const Day& day = days[i];
        // A weekly holiday is looked up only for days that are neither worked nor paid leave; the
        // other two kinds keep their own reason.
        if (day.kind == DayKind::WORKED) {
            if (s.rule.is_cleaning_day(d)) out.push_back({d, true, "청소일(근로일)"});
            else out.push_back({d, true, "소정근로일"});
        } else if (day.kind == DayKind::PAID_LEAVE) {
            const auto* h = holidays::public_holiday(d);
            // Paid leave comes either from a public holiday or from an entry. Repeating the test
            // of classify_days tells them apart, so the two conditions must change together.
            if (h && s.paid_public_holiday(day_number(d), workdays::weekday_index(d)) && !s.rule.is_cleaning_day(d))
                out.push_back({d, true, named(s.rule.is_vacation(d) ? "방학 중 유급공휴일" : "유급공휴일", *h)});
            else
                out.push_back({d, true, "유급휴일"});
        } else {
            out.push_back(judge_unpaid_day(s, day, d, weekly.count(d) > 0));
        }
    }
    return out;
}

}  // namespace

DailyResult compute(const Contract& contract, Institution institution, const Options& o) {
    const Exact factor = factor_of(contract, o.holiday_basis);
    const auto period = stretch_of(contract, o);
    if (!period) {
        // With no stretch to date the wage by, the contract's first day is used. The counts are 0
        // and there are no rate periods, so gross_pay() comes to 0.
        Won wage = wage_on(o, institution, contract.start());
        return DailyResult{wage, contract.daily_hours(), daily_pay_for(wage, contract.daily_hours()),
                           0, 0, 0, factor, {}, {"이 계약에는 일급제 구간이 없습니다"}, {}};
    }
    // These two figures describe the first day only; after a wage change the later amounts are
    // found in the rate periods.
    const Won hourly_wage = wage_on(o, institution, period->first);
    const Won daily_pay = daily_pay_for(hourly_wage, contract.daily_hours());
    const Stretch s(contract, o, period->first, period->second);

    DayCounts days = classify_days(s);
    std::vector<WeekJudgement> weeks = judge_weeks(s, days.days);
    std::vector<std::string> warnings = notices(o, static_cast<std::int64_t>(weeks.size()), days.ignored_absences);
    const std::vector<Date> attributed = attributed_holidays(s, weeks);
    const auto applied_weeks = static_cast<std::int64_t>(attributed.size());
    std::vector<DailyRatePeriod> runs = wage_runs(s, institution, days.days, attributed, factor);
    std::vector<DayJudgement> judged = o.judge_days ? judge_days(s, days.days, weeks) : std::vector<DayJudgement>{};

    // The values are matched to DailyResult's fields by position, so a field added or moved there
    // must be followed here and in the early return above.
    return DailyResult{hourly_wage, contract.daily_hours(), daily_pay,       days.worked,     days.paid_leave,
                       applied_weeks, factor,               std::move(weeks), std::move(warnings),
                       std::move(runs), std::move(judged)};
}

}  // namespace kelvo::rules::daily

/*
 * Turns a case into its pay figures and its notices. A raw record is interpreted first, and if
 * that gives no typed case the result carries only the problems found. Otherwise the contract's
 * segments decide which calculators run: the daily one and the monthly one each need a segment of
 * their own wage system. Notices collect in one local list, in the order case, daily part, months,
 * contract checks, and reach the result at the end without repeats. Totals are not stored but
 * summed on demand from the daily and monthly parts.
 */
#include "kelvo/case/calc.h"

#include <algorithm>
#include <memory>
#include <set>

#include "kelvo/case/contract_checks.h"
#include "kelvo/rules/eligibility.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/rules/money.h"
#include "kelvo/text.h"

namespace kelvo::calc {

using rules::wage_system::WageSystem;

namespace {

// The set gives the years in ascending order, so 2027 and 2025 come out as "2025, 2027".
std::string join_years(const std::set<int>& years) {
    std::vector<std::string> parts;
    for (int y : years) parts.push_back(std::to_string(y));
    return text::join(parts, ", ");
}

// The input flag outranks the verdict: with the flag off the judgement stays a plain non-payment,
// even if the verdict is payable or has a reason. A reason is shown only when the flag is on and
// the verdict refuses.
std::string pay_month_notice(const cases::model::CaseData& c, YearMonth month, const std::string& bonus,
                             const rules::eligibility::Verdict& verdict) {
    // Any name other than the regular bonus reads the holiday flag, so a further kind of bonus
    // would need its own case here.
    const bool requested = bonus == "정기상여금" ? c.regular_bonus_eligible : c.holiday_bonus_eligible;
    std::string judgement = "자동판정: 미지급";
    if (requested && verdict.payable)
        judgement = "자동판정: 지급";
    else if (requested && !verdict.reason.empty())
        judgement = "자동판정: 미지급 (" + verdict.reason + ")";
    return month_text(month) + " " + bonus +
           " 지급월입니다 — 지급 대상 여부를 확인하세요. 현재 입력: " +
           (requested ? "대상으로 체크됨" : "대상 아님으로 입력됨") + "; " + judgement;
}

}  // namespace

Won CaseResult::total() const {
    // A missing daily part counts as 0. The sum runs in big integers and is narrowed once at the
    // end, so no intermediate step can overflow.
    mpz_class sum = big(daily ? daily->gross_pay() : 0);
    for (const auto& m : monthly_results) sum += big(m.total());
    return rules::money::to_int64(sum);
}

Won CaseResult::allowance_total(std::string_view name) const {
    // Starts at 0, which is also the answer for a name that no month lists.
    mpz_class sum;
    for (const auto& m : monthly_results)
        for (const auto& item : m.items)
            if (item.name == name) sum += big(item.amount);
    return rules::money::to_int64(sum);
}

std::optional<std::pair<Date, Date>> CaseResult::daily_stretch() const {
    std::optional<std::pair<Date, Date>> span;
    for (const auto& s : segments)
        if (s.system == WageSystem::DAILY) {
            // The first daily segment sets the start and each later one moves only the end. Daily
            // segments of days 1-10 and 20-25 give 1-25, gap included; the last segment's end
            // wins, so the segments must come in date order.
            if (!span) span.emplace(s.start, s.end);
            span->second = s.end;
        }
    return span;
}

// Works month by month, so a month shared by two segments counts once: January 10 to March 5
// followed by March 20 to April 2 gives January, February, March, April.
std::vector<YearMonth> monthly_year_months(const std::vector<rules::wage_system::Segment>& segments) {
    std::vector<YearMonth> out;
    std::set<YearMonth> seen;  // a contract may span thousands of years
    for (const auto& s : segments) {
        if (s.system != WageSystem::MONTHLY) continue;
        for (YearMonth m = year_month(s.start); m <= year_month(s.end); m += std::chrono::months{1}) {
            // Stretches in date order only ever repeat the last month; the set is for any other order.
            if (seen.empty()) {
                if (!out.empty() && m == out.back()) continue;
                if (out.empty() || m > out.back()) {
                    out.push_back(m);
                    continue;
                }
                // Reached when a month lies before the last one added. The months so far are
                // copied into the set once, and from then on the set alone decides what is new.
                seen.insert(out.begin(), out.end());
            }
            if (seen.insert(m).second) out.push_back(m);
        }
    }
    return out;
}

CaseResult run(const cases::model::CaseData& c) {
    // The case lives only for this call, so it borrows the record rather than copying it.
    cases::Interpretation i = cases::interpret(std::shared_ptr<const cases::model::CaseData>(std::shared_ptr<void>(), &c));
    // Segments, daily part and months stay empty here, so total() gives 0; callers should look at
    // the problems before the figures.
    if (!i.typed) {
        CaseResult result;
        result.problems = std::move(i.problems);
        return result;
    }
    return run(*i.typed);
}

namespace {

// What the case itself gives notice of before anything is computed: the cleaning days left
// out, the switch of the wage system, years without holiday data.
std::vector<std::string> case_notices(const cases::Case& c) {
    std::vector<std::string> warnings;
    const auto& contract = c.contract;
    const auto excluded = [&] {
        // Sorts a copy, as the case is const. The stable sort keeps two reasons for the same day
        // in the order they were entered.
        auto e = c.excluded_cleaning_days;
        std::stable_sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return e;
    }();
    if (!excluded.empty()) {
        std::vector<std::string> parts;
        for (const auto& [day, reason] : excluded) parts.push_back(iso(day) + "(" + reason + ")");
        warnings.push_back("청소일 입력에서 자동 제외: " + text::join(parts, ", "));
    }

    if (contract.switches_system()) warnings.emplace_back(rules::wage_system::SWITCH_NOTICE);

    // A set, so a contract that starts and ends in the same unsupported year names it once.
    std::set<int> unsupported;
    for (const int year : {year_of(contract.start()), year_of(contract.end())})
        if (!rules::holidays::SUPPORTED_YEARS().contains(year)) unsupported.insert(year);
    if (!unsupported.empty())
        warnings.push_back(join_years(unsupported) + "년 공휴일 자료가 없습니다 — 이 앱은 " +
                           join_years(rules::holidays::SUPPORTED_YEARS()) +
                           "년만 지원합니다. 해당 연도의 공휴일이 유급일수에 반영되지 않으니 확인하세요");
    return warnings;
}

}  // namespace

CaseResult run(const cases::Case& c, const Options& options) {
    CaseResult result;
    const auto& contract = c.contract;
    // Must be filled before has() is called, since that looks through these segments to choose the
    // calculators.
    result.segments = contract.segments();
    std::vector<std::string> warnings = case_notices(c);

    const auto& vacations = c.vacation_periods;
    const auto& cleaning = c.cleaning_days;
    auto has = [&](WageSystem s) {
        return std::any_of(result.segments.begin(), result.segments.end(), [&](const auto& g) { return g.system == s; });
    };

    const auto& overrides = c.week_overrides;
    if (has(WageSystem::DAILY)) {
        rules::daily::Options o;
        o.attendance = c.attendance;
        o.holiday_basis = c.holiday_basis;
        o.week_overrides = overrides;
        o.vacation_periods = vacations;
        o.cleaning_days = cleaning;
        o.judge_days = options.day_judgements;
        result.daily = rules::daily::compute(contract, c.institution, o);
        warnings.insert(warnings.end(), result.daily->warnings.begin(), result.daily->warnings.end());
    } else if (!overrides.empty()) {
        // Week overrides are handed only to the daily calculator, so without a daily segment they
        // change nothing and the user is told so.
        warnings.emplace_back("주휴 발생·미발생 확정 주차를 입력했지만 이 계약에는 일급제 구간이 없어 반영되지 않았습니다");
    }

    if (has(WageSystem::MONTHLY)) {
        const auto& extra = c.extra_paid_holidays;
        const auto& month_paid = c.month_paid_days;
        const auto& counted = c.counted_paid_days;
        const auto months = monthly_year_months(result.segments);
        result.monthly_results.reserve(months.size());
        // Made at the first month, after its amounts, as a month's steps go.
        std::optional<cases::MonthlyAllowances> allowances;
        // Built once and used for all months. Because it comes after the first month's amounts, an
        // error in those amounts surfaces before one from this constructor.
        std::optional<rules::monthly::ContractMonths> contract_months;
        for (const YearMonth month : months) {
            if (!allowances) allowances.emplace(c);
            const auto amounts = (*allowances)(month);
            if (!contract_months) contract_months.emplace(contract, vacations, cleaning);
            // A month without extra holidays counts as 0, but a missing override stays empty, so
            // an entered 0 remains distinct from no entry.
            const rules::monthly::MonthInputs in{
                .extra_paid_holidays = cases::model::lookup(extra, month).value_or(0),
                .month_paid_days_override = cases::model::lookup(month_paid, month),
                .counted_paid_days_override = cases::model::lookup(counted, month)};
            const auto& r = result.monthly_results.emplace_back(contract_months->compute(month, amounts, in));
            warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
            const auto regular_pay_day = rules::eligibility::regular_bonus_pay_day(month);
            const auto holiday_pay_day = rules::eligibility::holiday_bonus_pay_day(month);
            // Most of the bonus work is skipped when neither bonus has a pay day in this month.
            if (!regular_pay_day && !holiday_pay_day) continue;
            for (const auto& [bonus, verdict] : c.bonus_eligibility(month)) {
                // Eligibility covers more than one bonus, but a notice is added only for one whose
                // own pay day falls in this month.
                const auto& pay_day = bonus == "정기상여금" ? regular_pay_day : holiday_pay_day;
                if (pay_day) warnings.push_back(pay_month_notice(c.raw(), month, bonus, verdict));
            }
        }
    }

    // What to look at before signing follows everything the calculation found.
    for (auto& w : cases::contract_checks::warnings(c)) warnings.push_back(std::move(w));

    // Keeps the first occurrence and its place: A, B, A becomes A, B. Several months can raise the
    // same text.
    for (const auto& w : warnings)
        if (std::find(result.warnings.begin(), result.warnings.end(), w) == result.warnings.end())
            result.warnings.push_back(w);
    return result;
}

}  // namespace kelvo::calc

#include "kelvo/rules/monthly.h"

#include <algorithm>

#include "kelvo/rules/holidays.h"
#include "kelvo/rules/money.h"
#include "kelvo/text.h"
#include "kelvo/rules/weekly_holiday.h"

namespace kelvo::rules::monthly {

using wage_system::WageSystem;

std::string_view text(Basis b) { return b == Basis::PRORATE ? "일할계산" : "전액지급"; }
std::string_view text(PartTime p) { return p == PartTime::PROPORTIONAL ? "시간비례" : "전액"; }

const std::vector<AllowanceRule>& ALLOWANCES() {
    static const std::vector<AllowanceRule> rules{
        {"기본급", Basis::PRORATE, PartTime::PROPORTIONAL, "통상 근로자(주 40시간) 기준 월액을 입력"},
        {"특수업무수당", Basis::PRORATE, PartTime::PROPORTIONAL,
         "직무관련수당. 단시간 비례는 지침 미규정 — 기본급에 준해 적용"},
        {"위험수당", Basis::PRORATE, PartTime::PROPORTIONAL,
         "직무관련수당. 단시간 비례는 지침 미규정 — 기본급에 준해 적용"},
        {"정액급식비", Basis::PRORATE, PartTime::FULL, "2026.1.1.부터 월 160,000원. 단시간도 전액"},
        {"근속수당", Basis::PRORATE, PartTime::PROPORTIONAL, "만 1년 이상. 대체근로자 포함"},
        {"정기상여금", Basis::FULL, PartTime::PROPORTIONAL, "1·8월 지급. 해당 월이 아니면 0"},
        {"명절휴가비", Basis::FULL, PartTime::FULL, "설·추석 지급. 해당 월이 아니면 0. 단시간도 전액"},
        {"가족수당", Basis::PRORATE, PartTime::FULL, "신청·부양가족 요건 충족분. 단시간도 전액"},
    };
    return rules;
}

Won MonthlyResult::total() const {
    Won sum = 0;
    for (const auto& item : items) sum += item.amount;  // bounded when computed
    return sum;
}

Won to_won(const Rational& x) {
    mpz_class whole = money::trunc(x);
    mpz_class tens;
    mpz_fdiv_q_ui(tens.get_mpz_t(), whole.get_mpz_t(), 10);
    return money::to_int64(tens * 10);
}

std::optional<std::pair<Date, Date>> monthly_window(const Contract& contract, YearMonth month) {
    const Date first = first_day(month);
    const Date last = last_day(month);
    for (const auto& seg : contract.segments()) {
        if (seg.system != WageSystem::MONTHLY) continue;
        if (auto o = workdays::overlap(first, last, seg.start, seg.end)) return o;
    }
    return std::nullopt;
}

namespace {


DayJudgement judge_day(Date d, const std::optional<std::pair<Date, Date>>& window,
                       const weekly_holiday::WeeklyHolidayRule& rule) {
    if (!window || d < window->first || d > window->second) return {d, false, "월급제 산정구간 외", false};
    const auto& pattern = rule.pattern();
    const auto* h = holidays::public_holiday(d);
    auto named = [&](const char* prefix) { return std::string(prefix) + "(" + h->name + ")"; };
    auto weekly = [&] { return std::string("주휴일") + (h ? "·" + h->name : ""); };
    const char* no_weekly = "방학으로 소정근로일 미충족(주휴 미발생)";
    const bool weekly_day = pattern.is_weekly_holiday(d);

    if (rule.is_cleaning_day(d)) return {d, true, "청소일(근로일)"};
    if (rule.is_vacation(d)) {
        if (h && h->vacation_paid && !weekly_day) return {d, true, named("방학 중 유급공휴일")};
        if (weekly_day) return rule.is_paid(d) ? DayJudgement{d, true, weekly()} : DayJudgement{d, false, no_weekly};
        if (h && h->substitute) return {d, false, named("방학 중 대체공휴일")};
        if (h) return {d, false, named("방학 중 무급공휴일")};
        return {d, false, "방학기간"};
    }
    if (weekly_day) return rule.is_paid(d) ? DayJudgement{d, true, weekly()} : DayJudgement{d, false, no_weekly};
    if (pattern.is_workday(d)) return h ? DayJudgement{d, true, named("유급공휴일")} : DayJudgement{d, true, "소정근로일"};
    if (h) return {d, false, named("비소정근로일·공휴일")};
    return {d, false, "비소정근로일"};
}

// Refuses amounts under names that are not allowances.
void refuse_unknown_names(const std::map<std::string, Won>& amounts) {
    std::vector<std::string> unknown;
    for (const auto& [name, value] : amounts)
        if (std::find(ALLOWANCE_NAMES.begin(), ALLOWANCE_NAMES.end(), name) == ALLOWANCE_NAMES.end())
            unknown.push_back(name);
    if (!unknown.empty()) throw ValidationError("알 수 없는 항목: " + text::join(unknown, ", "));
}

// What the steps of one month share.
struct Month {
    const Contract& contract;
    const Options& o;
    YearMonth month;
    Date first, last;
    std::optional<std::pair<Date, Date>> window;  // the monthly-salary days of the month
    weekly_holiday::WeeklyHolidayRule rule;
    bool vacation_month = false;   // a vacation overlaps the window
    bool status_change = false;    // hired or leaving within the month

    Month(const Contract& c, const Options& options, YearMonth ym)
        : contract(c), o(options), month(ym), first(first_day(ym)), last(last_day(ym)), window(monthly_window(c, ym)),
          rule(c.start(), c.end(), c.pattern(), options.vacation_periods, options.cleaning_days) {
        if (window)
            for (const auto& p : rule.vacation_periods())
                vacation_month = vacation_month || workdays::overlap(p.first, p.second, window->first, window->second);
        status_change = contract.start() > first || contract.end() < last;
    }
};

// Paid days of the window without vacation deductions, for the allowances paid by work days.
std::int64_t work_paid_days(const Month& m) {
    if (!m.window) return 0;
    std::int64_t work_paid = m.o.extra_paid_holidays;
    for (Date d = m.window->first; d <= m.window->second; d = add_days(d, 1))
        work_paid += m.contract.pattern().is_paid_day(d) || m.rule.is_cleaning_day(d);
    return work_paid;
}

Won amount_of(const std::map<std::string, Won>& amounts, std::string_view name) {
    auto it = amounts.find(std::string(name));
    return it == amounts.end() ? 0 : it->second;
}

std::vector<std::string> month_warnings(const Month& m, const std::map<std::string, Won>& amounts,
                                        std::int64_t denominator, std::int64_t numerator, std::int64_t work_paid) {
    std::vector<std::string> warnings;
    if (!m.window)
        warnings.push_back(month_text(m.month) + "에는 월급제로 산정할 구간이 없습니다");
    if (m.contract.switches_system()) warnings.emplace_back(wage_system::SWITCH_NOTICE);
    if (m.vacation_month) {
        std::vector<std::string> names;
        for (Date d = m.window->first; d <= m.window->second; d = add_days(d, 1)) {
            const auto* h = holidays::public_holiday(d);
            if (h && h->substitute && m.rule.is_vacation(d)) names.push_back(h->name);
        }
        if (!names.empty()) warnings.push_back("방학기간 대체공휴일 무급: " + text::join(names, ", "));
    }
    if (denominator <= 0) warnings.emplace_back("해당 월 유급일수가 0입니다 — 소정근로요일·주휴일을 확인하세요");
    if (denominator > 0 && numerator > denominator)
        warnings.push_back("산정 유급일수(" + std::to_string(numerator) + "일)가 해당 월 유급일수(" +
                           std::to_string(denominator) +
                           "일)보다 많습니다 — 추가 유급휴일·수기 확정값이 이미 분자에 든 날을 다시 더하지 "
                           "않았는지 확인하세요 (그 달 전액보다 많은 금액이 나옵니다)");
    const bool work_days_lines = m.vacation_month && m.status_change;
    if (work_days_lines && (amount_of(amounts, "근속수당") != 0 || amount_of(amounts, "가족수당") != 0)) {
        std::string w = "방학월 중 신분변동(월중 채용·퇴직) — 근속수당·가족수당은 방학 무급을 빼지 않은 근무 유급일수 " +
                        std::to_string(work_paid) + "일로 일할계산했습니다";
        if (m.o.counted_paid_days_override) w += " (수기 확정한 산정 유급일수는 나머지 항목에만 적용됩니다)";
        warnings.push_back(std::move(w));
    }
    return warnings;
}

// One line per allowance, in the fixed order; the month's total must be representable too.
std::vector<LineItem> line_items(const Month& m, const std::map<std::string, Won>& amounts, const Rational& ratio,
                                 std::int64_t denominator, std::int64_t numerator, std::int64_t work_paid) {
    const bool work_days_lines = m.vacation_month && m.status_change;
    std::vector<LineItem> items;
    mpz_class total = 0;
    for (const auto& r : ALLOWANCES()) {
        const Won base = amount_of(amounts, r.name);
        const Rational line_ratio = r.part_time == PartTime::PROPORTIONAL ? ratio : Rational(1);
        const Rational applied = rat(base) * line_ratio;
        const bool work_line = r.name == "가족수당" || r.name == "근속수당";
        Basis basis = r.basis;
        if (m.vacation_month) {
            if (r.name == "명절휴가비" || r.name == "정기상여금") basis = Basis::FULL;
            if (work_line && !m.status_change) basis = Basis::FULL;
        }
        const std::int64_t line_numerator = (work_line && work_days_lines) ? work_paid : numerator;
        Won amount = 0;
        std::optional<std::int64_t> paid_days;
        if (basis == Basis::FULL) {
            amount = m.window ? to_won(applied) : 0;
        } else if (denominator > 0) {
            amount = to_won(applied * rat(line_numerator) / rat(denominator));
            paid_days = line_numerator;
        }
        total += big(amount);
        items.push_back(LineItem{r.name, base, line_ratio, applied, basis, amount, paid_days});
    }
    money::to_int64(total);
    return items;
}

}  // namespace

MonthlyResult compute(const Contract& contract, YearMonth month, const std::map<std::string, Won>& amounts,
                      const Options& o) {
    refuse_unknown_names(amounts);
    const Month m(contract, o, month);

    std::vector<DayJudgement> days;
    std::int64_t calendar_paid = 0;
    for (Date d = m.first; d <= m.last; d = add_days(d, 1)) {
        days.push_back(judge_day(d, m.window, m.rule));
        calendar_paid += days.back().paid;
    }

    // The month's paid days (denominator) and the paid days counted (numerator).
    const std::int64_t denominator = o.month_paid_days_override.value_or(contract.pattern().month_paid_days(month));
    std::int64_t numerator = 0;
    if (o.counted_paid_days_override)
        numerator = *o.counted_paid_days_override;
    else if (m.window)
        numerator = calendar_paid + o.extra_paid_holidays;
    const std::int64_t work_paid = work_paid_days(m);

    std::vector<std::string> warnings = month_warnings(m, amounts, denominator, numerator, work_paid);
    const Rational ratio = money::nearest_rational(contract.part_time_ratio());
    std::vector<LineItem> items = line_items(m, amounts, ratio, denominator, numerator, work_paid);

    return MonthlyResult{month,       m.window,     denominator,
                         numerator,   work_paid,    ratio,            std::move(items),
                         std::move(days), calendar_paid, o.extra_paid_holidays,
                         o.counted_paid_days_override.has_value(), m.vacation_month, std::move(warnings)};
}

}  // namespace kelvo::rules::monthly

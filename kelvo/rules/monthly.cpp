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

using holidays::PublicHoliday;
using weekly_holiday::WeeklyHolidayRule;

// The longest month; the per-day tables of a month are arrays of this size.
constexpr size_t MAX_MONTH_DAYS = 31;

std::string named(std::string_view prefix, const PublicHoliday& h) {
    std::string s;
    s.reserve(prefix.size() + h.name.size() + 2);
    s.append(prefix).append("(").append(h.name).append(")");
    return s;
}

// What judge_day reads of a day besides the rule.
struct DayFacts {
    Date day;
    DayNumber number;
    int weekday;  // Monday = 0
    const PublicHoliday* holiday;
    bool cleaning, vacation;
};

// A day of the monthly-salary window.
DayJudgement judge_day(const DayFacts& f, const WeeklyHolidayRule& rule) {
    const Date d = f.day;
    const auto* h = f.holiday;
    const auto& pattern = rule.pattern();
    const bool weekly_day = f.weekday == pattern.weekly_holiday_index();
    auto weekly = [&] {
        if (!rule.is_paid(f.number)) return DayJudgement{d, false, "방학으로 소정근로일 미충족(주휴 미발생)"};
        return DayJudgement{d, true, h ? ReasonText("주휴일·" + h->name) : ReasonText("주휴일")};
    };

    if (f.cleaning) return {d, true, "청소일(근로일)"};
    if (f.vacation) {
        if (h && h->vacation_paid && !weekly_day) return {d, true, named("방학 중 유급공휴일", *h)};
        if (weekly_day) return weekly();
        if (h && h->substitute) return {d, false, named("방학 중 대체공휴일", *h)};
        if (h) return {d, false, named("방학 중 무급공휴일", *h)};
        return {d, false, "방학기간"};
    }
    if (weekly_day) return weekly();
    if (pattern.is_workday_index(f.weekday)) return h ? DayJudgement{d, true, named("유급공휴일", *h)} : DayJudgement{d, true, "소정근로일"};
    if (h) return {d, false, named("비소정근로일·공휴일", *h)};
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

Won amount_of(const std::map<std::string, Won>& amounts, std::string_view name) {
    auto it = amounts.find(std::string(name));
    return it == amounts.end() ? 0 : it->second;
}

// What the steps of one month share.
struct Month {
    YearMonth month;
    Date first, last;
    DayNumber first_n;
    size_t days;
    std::optional<std::pair<Date, Date>> window;  // the monthly-salary days of the month
    DayNumber window_first = 0, window_last = -1;
    bool vacation_month = false;  // a vacation overlaps the window
    bool status_change = false;   // hired or leaving within the month
    bool switches_system = false;
    // By day of the month - 1: the public holiday, and whether the rule makes it a cleaning
    // day or a vacation day.
    std::array<const PublicHoliday*, MAX_MONTH_DAYS> holiday{};
    std::array<bool, MAX_MONTH_DAYS> cleaning{};
    std::array<bool, MAX_MONTH_DAYS> vacation{};

    size_t index(DayNumber n) const { return static_cast<size_t>(n - first_n); }
};

// floor(f * k / m) truncated, down to 10 won: in 64 bits where it fits, else exactly.
Won line_won(const ExactValue& value, std::int64_t k, std::int64_t m) {
    if (const auto fast = value.small())
        if (auto whole = money::trunc_quotient(*fast, k, m))
            if (auto won = money::floor_to_10(*whole)) return *won;
    const Rational exact = value.rational();
    if (k == 1 && m == 1) return to_won(exact);
    return to_won(exact * rat(k) / rat(m));
}

std::vector<std::string> month_warnings(const Month& m, const Allowances& amounts,
                                        const MonthInputs& in, std::int64_t denominator, std::int64_t numerator,
                                        std::int64_t work_paid) {
    std::vector<std::string> warnings;
    if (!m.window)
        warnings.push_back(month_text(m.month) + "에는 월급제로 산정할 구간이 없습니다");
    if (m.switches_system) warnings.emplace_back(wage_system::SWITCH_NOTICE);
    if (m.vacation_month) {
        std::vector<std::string> names;
        for (DayNumber n = m.window_first; n <= m.window_last; ++n) {
            const auto* h = m.holiday[m.index(n)];
            if (h && h->substitute && m.vacation[m.index(n)]) names.push_back(h->name);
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
    constexpr size_t LONGEVITY = 4, FAMILY = 7;
    static_assert(ALLOWANCE_NAMES[LONGEVITY] == "근속수당" && ALLOWANCE_NAMES[FAMILY] == "가족수당");
    if (work_days_lines && (amounts[LONGEVITY] != 0 || amounts[FAMILY] != 0)) {
        std::string w = "방학월 중 신분변동(월중 채용·퇴직) — 근속수당·가족수당은 방학 무급을 빼지 않은 근무 유급일수 " +
                        std::to_string(work_paid) + "일로 일할계산했습니다";
        if (in.counted_paid_days_override) w += " (수기 확정한 산정 유급일수는 나머지 항목에만 적용됩니다)";
        warnings.push_back(std::move(w));
    }
    return warnings;
}

}  // namespace

MonthlyResult compute(const Contract& contract, YearMonth month, const std::map<std::string, Won>& amounts,
                      const Options& o) {
    refuse_unknown_names(amounts);
    Allowances row{};
    for (size_t k = 0; k < ALLOWANCE_NAMES.size(); ++k) row[k] = amount_of(amounts, ALLOWANCE_NAMES[k]);
    return ContractMonths(contract, o.vacation_periods, o.cleaning_days)
        .compute(month, row, {o.extra_paid_holidays, o.month_paid_days_override, o.counted_paid_days_override});
}

ContractMonths::ContractMonths(const Contract& contract, std::vector<std::pair<Date, Date>> vacation_periods,
                               std::set<Date> cleaning_days)
    : contract_(contract),
      rule_(contract.start(), contract.end(), contract.pattern(), std::move(vacation_periods), std::move(cleaning_days)),
      segments_(contract.segments()),
      ratio_(money::nearest_rational(contract.part_time_ratio())),
      ratio_value_(ratio_),
      holidays_(holidays::holidays_between(day_number(contract.start()), day_number(contract.end()))) {}

MonthlyResult ContractMonths::compute(YearMonth month, const Allowances& amounts, const MonthInputs& in) const {
    Month m{.month = month, .first = first_day(month), .last = last_day(month)};
    m.first_n = day_number(m.first);
    m.days = static_cast<size_t>(days_from(m.first, m.last) + 1);
    for (const auto& seg : segments_) {
        if (seg.system != WageSystem::MONTHLY) continue;
        if ((m.window = workdays::overlap(m.first, m.last, seg.start, seg.end))) break;
    }
    if (m.window) {
        m.window_first = day_number(m.window->first);
        m.window_last = day_number(m.window->second);
        for (const auto& p : rule_.vacation_periods())
            m.vacation_month = m.vacation_month || workdays::overlap(p.first, p.second, m.window->first, m.window->second);
    }
    m.status_change = contract_.start() > m.first || contract_.end() < m.last;
    m.switches_system = segments_.size() > 1;
    const DayNumber last_n = m.first_n + static_cast<DayNumber>(m.days) - 1;
    auto h = std::lower_bound(holidays_.begin(), holidays_.end(), m.first_n,
                              [](const auto& e, DayNumber n) { return e.first < n; });
    for (; h != holidays_.end() && h->first <= last_n; ++h) m.holiday[m.index(h->first)] = h->second;
    for (auto c = rule_.cleaning_days().lower_bound(m.first); c != rule_.cleaning_days().end() && *c <= m.last; ++c)
        m.cleaning[m.index(day_number(*c))] = true;
    for (const auto& [from, to] : rule_.vacation_periods())
        if (const auto o = workdays::overlap(from, to, m.first, m.last))
            for (DayNumber n = day_number(o->first); n <= day_number(o->second); ++n) m.vacation[m.index(n)] = true;

    const auto& pattern = contract_.pattern();
    std::vector<DayJudgement> days;
    days.reserve(m.days);
    std::int64_t calendar_paid = 0;
    std::int64_t work_paid = m.window ? in.extra_paid_holidays : 0;  // without vacation deductions
    int weekday = workdays::weekday_index(m.first_n) - 1;
    for (size_t i = 0; i < m.days; ++i) {
        weekday = weekday == 6 ? 0 : weekday + 1;
        const DayNumber n = m.first_n + static_cast<DayNumber>(i);
        const Date d = month / std::chrono::day{static_cast<unsigned>(i + 1)};
        if (n < m.window_first || n > m.window_last) {
            days.push_back({d, false, "월급제 산정구간 외", false});
            continue;
        }
        days.push_back(judge_day({d, n, weekday, m.holiday[i], m.cleaning[i], m.vacation[i]}, rule_));
        calendar_paid += days.back().paid;
        work_paid += pattern.is_workday_index(weekday) || weekday == pattern.weekly_holiday_index() || m.cleaning[i];
    }

    // The month's paid days (denominator) and the paid days counted (numerator).
    const std::int64_t denominator = in.month_paid_days_override.value_or(pattern.month_paid_days(month));
    std::int64_t numerator = 0;
    if (in.counted_paid_days_override)
        numerator = *in.counted_paid_days_override;
    else if (m.window)
        numerator = calendar_paid + in.extra_paid_holidays;

    std::vector<std::string> warnings = month_warnings(m, amounts, in, denominator, numerator, work_paid);

    // One line per allowance, in the fixed order; the month's total must be representable too.
    const bool work_days_lines = m.vacation_month && m.status_change;
    const auto& rules = ALLOWANCES();
    std::vector<LineItem> items;
    items.reserve(rules.size());
    Allowances line_amounts{};
    for (size_t k = 0; k < rules.size(); ++k) {
        const auto& r = rules[k];
        const Won base = amounts[k];
        const bool proportional = r.part_time == PartTime::PROPORTIONAL;
        LineItem& item = items.emplace_back();
        item.name = r.name;
        item.base_monthly = base;
        item.part_time_ratio = proportional ? ratio_value_ : ExactValue(1);
        std::optional<money::Fraction64> applied;
        if (const auto line_ratio = proportional ? ratio_value_.small() : money::Fraction64{1, 1})
            applied = money::times(*line_ratio, base);
        if (applied)
            item.applied_monthly = *applied;
        else
            item.applied_monthly = Rational(rat(base) * item.part_time_ratio.rational());

        const bool work_line = r.name == "가족수당" || r.name == "근속수당";
        Basis basis = r.basis;
        if (m.vacation_month) {
            if (r.name == "명절휴가비" || r.name == "정기상여금") basis = Basis::FULL;
            if (work_line && !m.status_change) basis = Basis::FULL;
        }
        const std::int64_t line_numerator = (work_line && work_days_lines) ? work_paid : numerator;
        Won amount = 0;
        if (basis == Basis::FULL) {
            amount = m.window ? line_won(item.applied_monthly, 1, 1) : 0;
        } else if (denominator > 0) {
            amount = line_won(item.applied_monthly, line_numerator, denominator);
            item.paid_days = line_numerator;
        }
        item.basis = basis;
        item.amount = amount;
        line_amounts[k] = amount;
    }
    money::sum(line_amounts);

    return MonthlyResult{month,       m.window,     denominator,
                         numerator,   work_paid,    ratio_,           std::move(items),
                         std::move(days), calendar_paid, in.extra_paid_holidays,
                         in.counted_paid_days_override.has_value(), m.vacation_month, std::move(warnings)};
}

}  // namespace kelvo::rules::monthly

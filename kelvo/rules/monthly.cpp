/*
 * Works out the pay lines of one calendar month for the days a contract is on monthly salary. The
 * free compute turns amounts by name into an array in ALLOWANCE_NAMES order and hands it to a
 * ContractMonths, which holds what the months of a contract share. Its compute gathers the month's
 * facts, judges and tallies the days, sets the paid-day fraction and then makes one line per
 * allowance from it. Month is filled by month_facts and only read by the later steps, so the steps
 * must run in that order.
 */
#include "kelvo/rules/monthly.h"

#include <algorithm>

#include "kelvo/rules/holidays.h"
#include "kelvo/text.h"
#include "kelvo/rules/weekly_holiday.h"

namespace kelvo::rules::monthly {

using wage_system::WageSystem;

std::string_view text(Basis b) { return b == Basis::PRORATE ? "일할계산" : "전액지급"; }
std::string_view text(PartTime p) { return p == PartTime::PROPORTIONAL ? "시간비례" : "전액"; }

// Each row steers line_item: part_time decides whether the part-time ratio is applied, basis
// whether the result is prorated by days. A vacation month can override the basis there. The table
// is built on the first call and the same one is returned afterwards.
const std::vector<AllowanceRule>& ALLOWANCES() {
    static const std::vector<AllowanceRule> rules{
        {Allowance::BASE, "기본급", Basis::PRORATE, PartTime::PROPORTIONAL, "통상 근로자(주 40시간) 기준 월액을 입력"},
        {Allowance::SPECIAL_DUTY, "특수업무수당", Basis::PRORATE, PartTime::PROPORTIONAL,
         "직무관련수당. 단시간 비례는 지침 미규정 — 기본급에 준해 적용"},
        {Allowance::RISK, "위험수당", Basis::PRORATE, PartTime::PROPORTIONAL,
         "직무관련수당. 단시간 비례는 지침 미규정 — 기본급에 준해 적용"},
        {Allowance::MEAL, "정액급식비", Basis::PRORATE, PartTime::FULL, "2026.1.1.부터 월 160,000원. 단시간도 전액"},
        {Allowance::LONGEVITY, "근속수당", Basis::PRORATE, PartTime::PROPORTIONAL, "만 1년 이상. 대체근로자 포함"},
        {Allowance::REGULAR_BONUS, "정기상여금", Basis::FULL, PartTime::PROPORTIONAL, "1·8월 지급. 해당 월이 아니면 0"},
        {Allowance::HOLIDAY_BONUS, "명절휴가비", Basis::FULL, PartTime::FULL, "설·추석 지급. 해당 월이 아니면 0. 단시간도 전액"},
        {Allowance::FAMILY, "가족수당", Basis::PRORATE, PartTime::FULL, "신청·부양가족 요건 충족분. 단시간도 전액"},
    };
    return rules;
}

Won MonthlyResult::total() const {
    Won sum = 0;
    for (const auto& item : items) sum += item.amount;  // bounded when computed
    return sum;
}

Won to_won(const Rational& x) { return Exact(x).trunc_to_10(); }

std::optional<std::pair<Date, Date>> monthly_window(const Contract& contract, YearMonth month) {
    const Date first = first_day(month);
    const Date last = last_day(month);
    for (const auto& seg : contract.segments()) {
        if (seg.system != WageSystem::MONTHLY) continue;
        // Returns the overlap of the first monthly-salary segment that meets the month.
        // month_facts searches its segments the same way, so a change here belongs there too.
        if (auto o = workdays::overlap(first, last, seg.start, seg.end)) return o;
    }
    return std::nullopt;
}

namespace {

using holidays::PublicHoliday;
using weekly_holiday::WeeklyHolidayRule;

// The longest month; the per-day tables of a month are arrays of this size.
constexpr size_t MAX_MONTH_DAYS = 31;

// The result is a std::string, which ReasonText owns, so the text does not depend on the holiday
// record. The 2 in the reserve is for the parentheses.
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
    // Null on a day that is not a public holiday.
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
        // Every weekly holiday that is not a cleaning day comes through here, in a vacation or
        // not, so rule.is_paid alone decides whether it is paid.
        if (!rule.is_paid(f.number)) return DayJudgement{d, false, "방학으로 소정근로일 미충족(주휴 미발생)"};
        // Wrapping each branch in ReasonText keeps the plain text as a reference to the literal;
        // only the one with a holiday name builds a string.
        return DayJudgement{d, true, h ? ReasonText("주휴일·" + h->name) : ReasonText("주휴일")};
    };

    // Tested first: a cleaning day is paid as a day of work even when it is also a vacation day, a
    // public holiday or the weekly holiday.
    if (f.cleaning) return {d, true, "청소일(근로일)"};
    if (f.vacation) {
        // A holiday that stays paid in a vacation gives way to the weekly holiday when both fall
        // on one day. The unpaid holiday cases below come after the weekly test for the same
        // reason.
        if (h && h->vacation_paid && !weekly_day) return {d, true, named("방학 중 유급공휴일", *h)};
        if (weekly_day) return weekly();
        if (h && h->substitute) return {d, false, named("방학 중 대체공휴일", *h)};
        if (h) return {d, false, named("방학 중 무급공휴일", *h)};
        return {d, false, "방학기간"};
    }
    if (weekly_day) return weekly();
    // On a workday a public holiday changes only the reason, not the verdict; on a day that is
    // neither a workday nor the weekly holiday it stays unpaid.
    if (pattern.is_workday_index(f.weekday)) return h ? DayJudgement{d, true, named("유급공휴일", *h)} : DayJudgement{d, true, "소정근로일"};
    if (h) return {d, false, named("비소정근로일·공휴일", *h)};
    return {d, false, "비소정근로일"};
}

// Refuses amounts under names that are not allowances.
void refuse_unknown_names(const std::map<std::string, Won>& amounts) {
    // Gathers the unknown names before throwing, so that one error lists them all.
    std::vector<std::string> unknown;
    for (const auto& [name, value] : amounts)
        if (std::find(ALLOWANCE_NAMES.begin(), ALLOWANCE_NAMES.end(), name) == ALLOWANCE_NAMES.end())
            unknown.push_back(name);
    if (!unknown.empty()) throw ValidationError("알 수 없는 항목: " + text::join(unknown, ", "));
}

// A missing name counts as 0, which is why compute calls refuse_unknown_names first: a misspelt
// name would otherwise drop its amount silently.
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
    // With no window these defaults form an empty range: every day number is either below 0 or
    // above -1, so judge_days treats the whole month as outside.
    DayNumber window_first = 0, window_last = -1;
    bool vacation_month = false;  // a vacation overlaps the window
    bool status_change = false;   // hired or leaving within the month
    bool switches_system = false;
    // By day of the month - 1: the public holiday, and whether the rule makes it a cleaning
    // day or a vacation day.
    std::array<const PublicHoliday*, MAX_MONTH_DAYS> holiday{};
    std::array<bool, MAX_MONTH_DAYS> cleaning{};
    std::array<bool, MAX_MONTH_DAYS> vacation{};

    // n must lie in this month. An earlier day would wrap to a huge unsigned index, so callers
    // clip their ranges to the month first.
    size_t index(DayNumber n) const { return static_cast<size_t>(n - first_n); }
};

// Amounts are stored by position in ALLOWANCE_NAMES and read through this cast, so the enum and
// the names must keep the same order.
constexpr size_t slot(Allowance a) { return static_cast<size_t>(a); }
// Stops the build if the names at positions 4 and 7 no longer match the two allowances that
// month_warnings looks up by identity.
static_assert(ALLOWANCE_NAMES[slot(Allowance::LONGEVITY)] == "근속수당" &&
              ALLOWANCE_NAMES[slot(Allowance::FAMILY)] == "가족수당");

// The bonuses are paid in full in a vacation month.
bool is_bonus(Allowance a) { return a == Allowance::REGULAR_BONUS || a == Allowance::HOLIDAY_BONUS; }

// Longevity and family allowances follow the days of work rather than vacation pay.
bool is_work_line(Allowance a) { return a == Allowance::LONGEVITY || a == Allowance::FAMILY; }

// The month's days as the judgements read them: the window, the holidays, the rule's days.
Month month_facts(YearMonth month, const Contract& contract, const std::vector<wage_system::Segment>& segments,
                  const WeeklyHolidayRule& rule, const std::vector<std::pair<DayNumber, const PublicHoliday*>>& holidays) {
    Month m{.month = month, .first = first_day(month), .last = last_day(month)};
    m.first_n = day_number(m.first);
    // Both ends count: from the 1st to the 31st is a distance of 30, hence 31 days.
    m.days = static_cast<size_t>(days_from(m.first, m.last) + 1);
    for (const auto& seg : segments) {
        if (seg.system != WageSystem::MONTHLY) continue;
        // Assigns and tests at once: a segment that misses the month leaves the window empty and
        // the search goes on to the next.
        if ((m.window = workdays::overlap(m.first, m.last, seg.start, seg.end))) break;
    }
    if (m.window) {
        m.window_first = day_number(m.window->first);
        m.window_last = day_number(m.window->second);
        // Compared with the window, not the whole month, so a vacation that touches only days
        // outside the monthly-salary stretch does not make this a vacation month.
        for (const auto& p : rule.vacation_periods())
            m.vacation_month = m.vacation_month || workdays::overlap(p.first, p.second, m.window->first, m.window->second);
    }
    m.status_change = contract.start() > m.first || contract.end() < m.last;
    // Looks at the whole contract: the flag is set for each month of a contract with several
    // segments, not just the one where the system changes.
    m.switches_system = segments.size() > 1;
    const DayNumber last_n = m.first_n + static_cast<DayNumber>(m.days) - 1;
    // The binary search needs the holidays in ascending day order; the loop below then stops at
    // the first one past the end of the month.
    auto h = std::lower_bound(holidays.begin(), holidays.end(), m.first_n,
                              [](const auto& e, DayNumber n) { return e.first < n; });
    for (; h != holidays.end() && h->first <= last_n; ++h) m.holiday[m.index(h->first)] = h->second;
    for (auto c = rule.cleaning_days().lower_bound(m.first); c != rule.cleaning_days().end() && *c <= m.last; ++c)
        m.cleaning[m.index(day_number(*c))] = true;
    // Vacation periods may start before or end after the month, so each is cut to it before its
    // days are used as indexes into the 31-entry table.
    for (const auto& [from, to] : rule.vacation_periods())
        if (const auto o = workdays::overlap(from, to, m.first, m.last))
            for (DayNumber n = day_number(o->first); n <= day_number(o->second); ++n) m.vacation[m.index(n)] = true;
    return m;
}

struct DayTally {
    std::vector<DayJudgement> days;
    std::int64_t calendar_paid = 0;  // paid days of the window by the calendar
    std::int64_t work_paid = 0;      // the same without vacation deductions, with the extra paid holidays
};

// Every day of the month judged; the days outside the window are not paid.
DayTally judge_days(const Month& m, const WeeklyHolidayRule& rule, std::int64_t extra_paid_holidays) {
    const auto& pattern = rule.pattern();
    DayTally t;
    t.days.reserve(m.days);
    // The extra paid holidays go into work_paid here, but into the calendar count only later, in
    // proration. Adding them to calendar_paid as well would count them twice.
    t.work_paid = m.window ? extra_paid_holidays : 0;
    // Starts one day back because the loop advances before use. For a month beginning on Sunday
    // (6) this is 5, the first pass makes it 6 and the second wraps to 0.
    int weekday = workdays::weekday_index(m.first_n) - 1;
    for (size_t i = 0; i < m.days; ++i) {
        weekday = weekday == 6 ? 0 : weekday + 1;
        const DayNumber n = m.first_n + static_cast<DayNumber>(i);
        const Date d = m.month / std::chrono::day{static_cast<unsigned>(i + 1)};
        // Days outside the window still get a row, marked as not in it, so the table covers the
        // full month while the tallies skip them.
        if (n < m.window_first || n > m.window_last) {
            t.days.push_back({d, false, "월급제 산정구간 외", false});
            continue;
        }
        t.days.push_back(judge_day({d, n, weekday, m.holiday[i], m.cleaning[i], m.vacation[i]}, rule));
        t.calendar_paid += t.days.back().paid;
        // Adds 0 or 1 from the weekly pattern and the cleaning days, without asking judge_day. A
        // workday lost to a vacation thus counts here but not in calendar_paid.
        t.work_paid += pattern.is_workday_index(weekday) || weekday == pattern.weekly_holiday_index() || m.cleaning[i];
    }
    return t;
}

// The month's paid days (denominator), the paid days counted (numerator) and what the
// work lines count instead in a vacation month with a hiring or a leaving.
struct Proration {
    std::int64_t numerator = 0, denominator = 0, work_paid = 0;
    bool work_days_lines = false;
};

Proration proration(const Month& m, const workdays::WorkPattern& pattern, const MonthInputs& in,
                    std::int64_t calendar_paid, std::int64_t work_paid) {
    // The denominator is taken for the month as a whole, while the numerator covers the window.
    // Someone hired midway with 12 paid days in a month of 26 gets 12/26. An override replaces the
    // pattern's count.
    Proration p{.denominator = in.month_paid_days_override.value_or(pattern.month_paid_days(m.month)),
                .work_paid = work_paid,
                .work_days_lines = m.vacation_month && m.status_change};
    // The override is final: extra paid holidays are not added to it. With 20 calendar days and 1
    // extra the numerator is 21, but with an override of 18 it stays 18. With neither override nor
    // window it stays 0.
    if (in.counted_paid_days_override)
        p.numerator = *in.counted_paid_days_override;
    else if (m.window)
        p.numerator = calendar_paid + in.extra_paid_holidays;
    return p;
}

// One allowance's line: its applied monthly amount, paid in full or prorated by paid days,
// truncated to a whole won and then to 10 won.
LineItem line_item(const AllowanceRule& r, Won base, const Exact& ratio, const Month& m, const Proration& p) {
    LineItem item{.name = r.name,
                  .base_monthly = base,
                  .part_time_ratio = r.part_time == PartTime::PROPORTIONAL ? ratio : Exact(1),
                  .basis = r.basis};
    item.applied_monthly = Exact(base) * item.part_time_ratio;
    const bool work_line = is_work_line(r.id);
    // In a vacation month the work lines are paid in full, unless a hiring or leaving falls in the
    // month; then they stay prorated, by work_paid instead of the numerator.
    if (m.vacation_month && (is_bonus(r.id) || (work_line && !m.status_change))) item.basis = Basis::FULL;
    if (item.basis == Basis::FULL) {
        // Without a window the amount keeps its initial 0, so a bonus is not paid for a month with
        // no monthly-salary days. paid_days stays empty on lines paid in full.
        if (m.window) item.amount = item.applied_monthly.trunc_to_10();
    } else if (p.denominator > 0) {
        const std::int64_t days = work_line && p.work_days_lines ? p.work_paid : p.numerator;
        // Multiplies before dividing and truncates once at the end: 2,000,000 for 20 of 26 days is
        // 1,538,461.5…, giving 1,538,460.
        item.amount = item.applied_monthly.share_trunc_to_10(days, p.denominator);
        item.paid_days = days;
    }
    return item;
}

// MonthlyResult::total adds the lines unchecked: a month whose total leaves 64 bits is
// refused here, like any amount beyond that range.
void refuse_total_beyond_range(const std::vector<LineItem>& items) {
    Exact total;
    for (const auto& item : items) total += Exact(item.amount);
    // Called for its range check alone. The value is dropped, as total() adds the same amounts
    // again when asked.
    total.trunc();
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
        // vacation_month is set only when there is a window, so these day numbers lie within the
        // month and are valid for index.
        for (DayNumber n = m.window_first; n <= m.window_last; ++n) {
            const auto* h = m.holiday[m.index(n)];
            if (h && h->substitute && m.vacation[m.index(n)]) names.push_back(h->name);
        }
        if (!names.empty()) warnings.push_back("방학기간 대체공휴일 무급: " + text::join(names, ", "));
    }
    // In this case line_item skips the division and leaves prorated lines at 0, while lines paid
    // in full still carry their amounts.
    if (denominator <= 0) warnings.emplace_back("해당 월 유급일수가 0입니다 — 소정근로요일·주휴일을 확인하세요");
    // Warned about, not capped: 27 counted days over 26 pay 27/26 of the monthly amount.
    if (denominator > 0 && numerator > denominator)
        warnings.push_back("산정 유급일수(" + std::to_string(numerator) + "일)가 해당 월 유급일수(" +
                           std::to_string(denominator) +
                           "일)보다 많습니다 — 추가 유급휴일·수기 확정값이 이미 분자에 든 날을 다시 더하지 "
                           "않았는지 확인하세요 (그 달 전액보다 많은 금액이 나옵니다)");
    // The same condition as in proration. If the two drift apart, the warning describes a day
    // count the lines did not use.
    const bool work_days_lines = m.vacation_month && m.status_change;
    // Stays silent when both amounts are 0, since the separate day count then changes no pay.
    if (work_days_lines && (amounts[slot(Allowance::LONGEVITY)] != 0 || amounts[slot(Allowance::FAMILY)] != 0)) {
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
    // Prepares the contract anew on each call. For many months of one contract, keep a
    // ContractMonths and call its compute instead.
    return ContractMonths(contract, o.vacation_periods, o.cleaning_days)
        .compute(month, row, {o.extra_paid_holidays, o.month_paid_days_override, o.counted_paid_days_override});
}

// Members are initialised in the order the class declares them, and ratio_value_ is made from
// ratio_, so ratio_ must stay declared first. holidays_ holds pointers, so the holiday records
// must stay in place while this object is in use.
ContractMonths::ContractMonths(const Contract& contract, std::vector<std::pair<Date, Date>> vacation_periods,
                               std::set<Date> cleaning_days)
    : contract_(contract),
      rule_(contract.start(), contract.end(), contract.pattern(), std::move(vacation_periods), std::move(cleaning_days)),
      segments_(contract.segments()),
      ratio_(Exact::nearest(contract.part_time_ratio()).rational()),
      ratio_value_(ratio_),
      holidays_(holidays::holidays_between(day_number(contract.start()), day_number(contract.end()))) {}

// Changes nothing in the object, so months can be computed in any order and repeated with other
// inputs.
MonthlyResult ContractMonths::compute(YearMonth month, const Allowances& amounts, const MonthInputs& in) const {
    const Month m = month_facts(month, contract_, segments_, rule_, holidays_);
    DayTally tally = judge_days(m, rule_, in.extra_paid_holidays);
    const Proration p = proration(m, contract_.pattern(), in, tally.calendar_paid, tally.work_paid);
    std::vector<std::string> warnings = month_warnings(m, amounts, in, p.denominator, p.numerator, tally.work_paid);

    // One line per allowance, in the fixed order.
    std::vector<LineItem> items;
    items.reserve(ALLOWANCES().size());
    // The amount is found by the rule's identity, not its row number, so the table's order sets
    // only the order of the lines.
    for (const auto& rule : ALLOWANCES()) items.push_back(line_item(rule, amounts[slot(rule.id)], ratio_value_, m, p));
    refuse_total_beyond_range(items);

    // Filled by position, so this order must match the fields of MonthlyResult. Several neighbours
    // are plain 64-bit counts, and swapping two of them would still compile.
    return MonthlyResult{month,
                         m.window,
                         p.denominator,
                         p.numerator,
                         tally.work_paid,
                         ratio_,
                         std::move(items),
                         std::move(tally.days),
                         tally.calendar_paid,
                         in.extra_paid_holidays,
                         in.counted_paid_days_override.has_value(),
                         m.vacation_month,
                         std::move(warnings)};
}

}  // namespace kelvo::rules::monthly

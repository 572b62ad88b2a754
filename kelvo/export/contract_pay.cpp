/*
 * Turns a calculated case into the Korean lines that state its pay. The lines gather in one vector
 * in print order: daily rates, the sentence on the switch to a monthly salary, monthly amounts,
 * the vacation term, bonuses. Amounts are taken from the result and only grouped and formatted
 * here. The wage-system segments decide which stretches get daily fallback lines, switch sentences
 * and vacation wording, while the monthly amounts come from the list of monthly results.
 */
#include "kelvo/export/contract_pay.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "kelvo/format.h"

namespace kelvo::exports::contract {

namespace {

using format::short_number;
using format::won;
using rules::wage_system::WageSystem;

std::string dotted(Date d) {
    return std::to_string(year_of(d)) + ". " + std::to_string(month_of(d)) + ". " + std::to_string(day_of(d)) + ".";
}

// Both ends are included, and a single day prints as one date: March 2 to March 2, 2025 gives
// "2025. 3. 2.".
std::string span(Date from, Date to) {
    return from == to ? dotted(from) : dotted(from) + "부터 " + dotted(to) + "까지";
}

std::string amount(const std::string& name, const Rational& monthly) { return name + " " + won(monthly) + "원"; }

// Bonuses are paid in their pay months only; the other items every month.
bool is_bonus(const std::string& name) { return name == "정기상여금" || name == "명절휴가비"; }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string daily_line(Date from, Date to, Won hourly, const std::string& hours, Won daily) {
    return "- 일급제(" + span(from, to) + "): 시간급 " + won(hourly) + "원, 1일 " + hours + "시간, 일급 " + won(daily) + "원";
}

// Needs r.daily to be set, which pay_lines tests before the call. Rate periods win when there are
// any; otherwise each daily segment gets a line with the one overall rate.
void daily_lines(const calc::CaseResult& r, std::vector<std::string>& lines) {
    const rules::daily::DailyResult& d = *r.daily;
    const std::string hours = short_number(d.daily_hours);
    for (const auto& p : d.rate_periods) lines.push_back(daily_line(p.start, p.end, p.hourly_wage, hours, p.daily_pay));
    if (!d.rate_periods.empty()) return;
    for (const auto& s : r.segments)
        if (s.system == WageSystem::DAILY) lines.push_back(daily_line(s.start, s.end, d.hourly_wage, hours, d.daily_pay));
}

using Period = cases::model::Period;

// Inclusive at both ends: a vacation ending on the 10th overlaps a stretch that starts on the
// 10th, but not one that starts on the 11th.
bool overlap(const Period& a, Date from, Date to) { return a.first <= to && from <= a.second; }

// The vacations of the contract, when one of them falls in a monthly-salary stretch:
// a vacation month is then paid by its paid days, which the contract says.
std::optional<std::string> vacation_terms(const calc::CaseResult& r, std::vector<Period> vacations) {
    const bool monthly = std::any_of(r.segments.begin(), r.segments.end(), [&](const auto& s) {
        return s.system == WageSystem::MONTHLY &&
               std::any_of(vacations.begin(), vacations.end(), [&](const Period& v) { return overlap(v, s.start, s.end); });
    });
    // Also covers a result without segments, so front() and back() below have an element to read.
    if (!monthly) return std::nullopt;
    const Date first = r.segments.front().start, last = r.segments.back().end;
    // Vacations wholly outside the contract are dropped, but one that reaches past its end keeps
    // its full dates. Those in a daily stretch stay in the list too, once any vacation touches the
    // monthly salary.
    std::erase_if(vacations, [&](const Period& v) { return !overlap(v, first, last); });
    // Sorting must come first, since unique removes only neighbouring duplicates.
    std::sort(vacations.begin(), vacations.end());
    vacations.erase(std::unique(vacations.begin(), vacations.end()), vacations.end());
    std::vector<std::string> periods;
    for (const auto& [from, to] : vacations) periods.push_back(from == to ? dotted(from) : dotted(from) + " ~ " + dotted(to));
    return "- 방학 중 비근무: 방학기간(" + joined(periods) +
           ")에는 근무하지 않으며, 방학이 든 달의 임금은 유급일수에 따라 일할 계산하여 지급한다.";
}

void monthly_lines(const std::vector<rules::monthly::MonthlyResult>& months, const std::optional<std::string>& vacations,
                   std::vector<std::string>& lines) {
    // Months in a row with the same amounts share one line.
    struct Run {
        // The end date moves forward as further months join the run; the item texts stay those of
        // its first month.
        Date from, to;
        std::vector<std::string> items;
    };
    std::vector<Run> runs;
    std::vector<std::string> bonuses;
    for (const auto& m : months) {
        // A month with a window counts only for the window's days, so a contract's first or last
        // line need not cover a whole calendar month.
        const Date first = m.window ? m.window->first : first_day(m.month);
        const Date last = m.window ? m.window->second : last_day(m.month);
        std::vector<std::string> items;
        for (const auto& item : m.items) {
            if (item.applied_monthly.sign() <= 0) continue;
            // Bonuses stay out of the compared items so that a pay month does not split a run:
            // equal salaries in March and April with a bonus in April give one line for both
            // months and the bonus apart.
            if (is_bonus(item.name))
                bonuses.push_back(amount(item.name, item.applied_monthly.rational()) + "(" + std::to_string(year_of(m.month)) + "년 " +
                                  std::to_string(month_of(m.month)) + "월)");
            else
                items.push_back(amount(item.name, item.applied_monthly.rational()));
        }
        // Compares the formatted texts, item order included, and not the dates: the months must
        // arrive in date order without gaps for the printed span to hold.
        if (!runs.empty() && runs.back().items == items)
            runs.back().to = last;
        else
            runs.push_back({first, last, std::move(items)});
    }
    const std::string paid = vacations ? "월 지급액(방학이 없는 달 기준): " : "월 지급액: ";
    for (const auto& r : runs)
        lines.push_back("- 월급제(" + span(r.from, r.to) + ") " + paid + (r.items.empty() ? "없음" : joined(r.items)));
    if (vacations) lines.push_back(*vacations);
    if (!bonuses.empty()) lines.push_back("- 상여금: " + joined(bonuses));
}

}  // namespace

std::vector<std::string> pay_lines(const calc::CaseResult& result, const std::vector<Period>& vacations) {
    std::vector<std::string> lines;
    // A result with problems yields no lines, and none of its parts are read.
    if (!result.ok()) return lines;
    if (result.daily) daily_lines(result, lines);
    // A contract that switches says from when the monthly salary applies, between the two.
    if (result.segments.size() > 1)
        for (const auto& s : result.segments)
            if (s.system == WageSystem::MONTHLY)
                lines.push_back("- " + dotted(s.start) + "부터 계약 연장에 따라 월급제를 적용한다.");
    monthly_lines(result.monthly_results, vacation_terms(result, vacations), lines);
    return lines;
}

}  // namespace kelvo::exports::contract

/*
 * Answers what each kind of pay is worth for a date, institution, job or family, from the wage
 * standard in use. The amount lookups read current() at each call, so they throw before a standard
 * is installed and follow a later install. The named constants are references into the same
 * storage and make no such check. Products go through Exact and become whole won only at the end.
 */
#include "kelvo/rules/tables.h"

#include <algorithm>

#include "kelvo/rules/exact.h"
#include "kelvo/rules/standard.h"

namespace kelvo::rules::tables {

using standard::current;
using standard::held;

std::string_view text(Institution i) { return i == Institution::SCHOOL ? "학교" : "교육행정기관"; }
std::string_view text(PayGrade g) { return g == PayGrade::TYPE1 ? "1유형" : "2유형"; }

// Compares against text() itself, so the labels are written in one place; a label that matches
// neither gives nullopt.
std::optional<Institution> institution_from_text(std::string_view t) {
    for (Institution i : {Institution::SCHOOL, Institution::OFFICE})
        if (text(i) == t) return i;
    return std::nullopt;
}

std::optional<PayGrade> pay_grade_from_text(std::string_view t) {
    for (PayGrade g : {PayGrade::TYPE1, PayGrade::TYPE2})
        if (text(g) == t) return g;
    return std::nullopt;
}

// These bind during static initialisation, when current() would still throw, hence held(). Until
// install runs they read as empty or 0; afterwards they show the installed values without
// rebinding.
const std::set<std::string>& TYPE1_JOBS = held().type1_jobs;
const std::set<std::string>& TYPE2_JOBS = held().type2_jobs;
const std::set<std::string>& RISK_ALLOWANCE_JOBS = held().risk_allowance_jobs;
const Won& RISK_ALLOWANCE = held().risk_allowance;
const std::string& COOK_SPECIAL_DUTY_JOB = held().cook_special_duty_job;
const Won& COOK_SPECIAL_DUTY_PERCENT = held().cook_special_duty_percent;
const Won& REGULAR_BONUS_ANNUAL = held().regular_bonus_annual;
const std::vector<unsigned>& REGULAR_BONUS_MONTHS = held().regular_bonus_months;
const Won& REGULAR_BONUS_PER_PAYMENT = standard::held_derived().regular_bonus_per_payment;
const std::vector<Date>& LUNAR_HOLIDAY_DATES = held().lunar_holidays;
const Won& FAMILY_ALLOWANCE_SPOUSE = held().family_allowance_spouse;
const Won& FAMILY_ALLOWANCE_OTHER_DEPENDENT = held().family_allowance_other_dependent;

namespace {

bool school(Institution i) { return i == Institution::SCHOOL; }

}  // namespace

Date second_revision_start(Institution i) {
    const auto& steps = school(i) ? current().living_wage_hourly.school : current().living_wage_hourly.office;
    // With a single step there is no second revision, and the latest representable date stands in
    // for it, so second_revision_applies is false for any ordinary date.
    return steps.size() > 1 ? steps[1].from : Date{std::chrono::year::max() / std::chrono::December / std::chrono::last};
}

std::optional<PayGrade> pay_grade_for_job(std::string_view job) {
    const std::string j(job);
    // Type 1 is looked up first, so a job listed in both sets is graded type 1.
    if (current().type1_jobs.count(j)) return PayGrade::TYPE1;
    if (current().type2_jobs.count(j)) return PayGrade::TYPE2;
    return std::nullopt;
}

std::string pay_grade_label(std::optional<PayGrade> g) {
    return std::string(g ? text(*g) : PAY_GRADE_NONE_LABEL);
}

bool second_revision_applies(Institution i, Date d) { return d >= second_revision_start(i); }

Won living_wage(Institution i, Date d) { return current().living_wage_hourly.at(school(i), d); }

std::vector<Date> living_wage_changes(Institution i) {
    const auto& steps = school(i) ? current().living_wage_hourly.school : current().living_wage_hourly.office;
    std::vector<Date> out;
    // Starts at 1 because the first step also covers all earlier dates and so marks no change.
    for (std::size_t k = 1; k < steps.size(); ++k) out.push_back(steps[k].from);
    return out;
}

Won base_pay(PayGrade g, Institution i, Date d) {
    const auto& t = g == PayGrade::TYPE1 ? current().base_pay_type1 : current().base_pay_type2;
    return t.at(school(i), d);
}

// Meal allowance and holiday bonus change on the same day for both kinds of institution.
Won meal_allowance(Date d) { return current().meal_allowance.at(true, d); }

Won employment_insurance_rate(Date d) { return current().employment_insurance_rate.at(true, d); }

Won employment_insurance(Won gross_pay, Date d) {
    // The rate is in thousandths of a percent: gross × rate / 100,000, down to 10 won.
    return (Exact(gross_pay) * Exact(employment_insurance_rate(d)) / 100000).floor_to_10();
}

Won special_duty_allowance(std::string_view job) {
    const auto& m = current().special_duty_allowance;
    const auto it = m.find(std::string(job));
    return it == m.end() ? 0 : it->second;
}

Won cook_special_duty_allowance(Won base_monthly) {
    // Rounded down to a whole won, not to 10: 5 percent of 1,999,999 is 99,999.95 and gives
    // 99,999.
    return (Exact(base_monthly) * Exact(current().cook_special_duty_percent) / 100).floor();
}

Won longevity_allowance(std::int64_t years, Institution i, Date d) {
    if (years < 1) return 0;
    const Won step = current().longevity_step.at(school(i), d);
    const Won cap = current().longevity_cap_years.at(school(i), d);
    // Years beyond the cap add nothing: with a cap of 20, 25 years pay 20 steps. Less than one
    // year has already returned 0.
    return (Exact(step) * Exact(std::min(years, cap))).floor();
}

// Half of the annual amount by whole-number division, so an odd won is dropped.
Won holiday_bonus_per_payment(Date d) { return current().holiday_bonus_annual.at(true, d) / 2; }

std::optional<Date> lunar_holiday_in_month(Date d) {
    for (Date h : current().lunar_holidays)
        if (h.year() == d.year() && h.month() == d.month()) return h;
    return std::nullopt;
}

Won holiday_bonus_for_month(Date d) {
    // Only the year and month of d decide whether the bonus is due, but the amount is the one in
    // force on d itself.
    return lunar_holiday_in_month(d) ? holiday_bonus_per_payment(d) : 0;
}

Won family_allowance(bool spouse, std::int64_t other_dependents, std::int64_t children) {
    const auto& s = current();
    Exact total = spouse ? s.family_allowance_spouse : 0;
    total += Exact(other_dependents) * Exact(s.family_allowance_other_dependent);
    if (children >= 1) total += Exact(s.family_allowance_child[0]);
    if (children >= 2) total += Exact(s.family_allowance_child[1]);
    // The third entry is the rate for each child from the third on: four children give the first
    // entry, the second, and twice the third.
    if (children >= 3) total += (Exact(children) - 2) * Exact(s.family_allowance_child[2]);
    return total.trunc();  // a whole number: refused only where the total leaves 64 bits
}

}  // namespace kelvo::rules::tables

#include "kelvo/rules/tables.h"

#include <algorithm>
#include <limits>

#include "kelvo/rules/money.h"

namespace kelvo::rules::tables {

std::string_view text(Institution i) { return i == Institution::SCHOOL ? "학교" : "교육행정기관"; }
std::string_view text(PayGrade g) { return g == PayGrade::TYPE1 ? "1유형" : "2유형"; }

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

const std::set<std::string> TYPE1_JOBS{"영양사",   "학부모상담사",       "학부모지원전문가",
                                       "생활인권전문상담사", "특수교육종일반강사", "특수교육관련서비스지원가",
                                       "사서"};

const std::set<std::string> TYPE2_JOBS{
    "안내원",           "운전원",           "청소원",          "기숙사사감",
    "실습보조원",       "행정실무사",       "늘봄행정실무사",  "초등보육전담사",
    "통학차량실무사",   "특수교육지도사",   "급식(배식)보조원", "당직전담(경비)원",
    "시설관리(보조)원", "유치원방과후전담사", "특수교육지원센터행정실무사", "조리사",
    "조리실무사"};

const std::set<std::string> RISK_ALLOWANCE_JOBS{"조리사", "조리실무사"};

Date EFFECTIVE_2026(Institution i) {
    return i == Institution::SCHOOL ? ymd(2026, 3, 1) : ymd(2026, 1, 1);
}

YearRows BASE_PAY(PayGrade g) {
    return g == PayGrade::TYPE1 ? YearRows{2'266'000, 2'344'500} : YearRows{2'066'000, 2'144'500};
}

std::optional<PayGrade> pay_grade_for_job(std::string_view job) {
    std::string j(job);
    if (TYPE1_JOBS.count(j)) return PayGrade::TYPE1;
    if (TYPE2_JOBS.count(j)) return PayGrade::TYPE2;
    return std::nullopt;
}

std::string pay_grade_label(std::optional<PayGrade> g) {
    return std::string(g ? text(*g) : PAY_GRADE_NONE_LABEL);
}

bool applies_2026(Institution i, Date d) { return d >= EFFECTIVE_2026(i); }

Won living_wage(Institution i, Date d) { return LIVING_WAGE_HOURLY.pick(applies_2026(i, d)); }

Won base_pay(PayGrade g, Institution i, Date d) { return BASE_PAY(g).pick(applies_2026(i, d)); }

Won meal_allowance(Date d) { return MEAL_ALLOWANCE.pick(d >= MEAL_ALLOWANCE_EFFECTIVE_2026); }

Won special_duty_allowance(std::string_view job) { return job == "사서" ? 20'000 : 0; }

Won cook_special_duty_allowance(Won base_monthly) {
    // Floor division, computed exactly so that no base can overflow.
    mpz_class q;
    mpz_class p = big(base_monthly) * big(COOK_SPECIAL_DUTY_PERCENT);
    mpz_fdiv_q_ui(q.get_mpz_t(), p.get_mpz_t(), 100);
    return money::to_int64(q);
}

Won longevity_allowance(std::int64_t years, Institution i, Date d) {
    if (years < 1) return 0;
    bool y26 = applies_2026(i, d);
    return LONGEVITY_STEP.pick(y26) * std::min(years, LONGEVITY_CAP_YEARS.pick(y26));
}

Won holiday_bonus_per_payment(Date d) {
    return HOLIDAY_BONUS_ANNUAL.pick(d >= HOLIDAY_BONUS_EFFECTIVE_2026) / 2;
}

std::optional<Date> lunar_holiday_in_month(Date d) {
    for (Date h : LUNAR_HOLIDAY_DATES)
        if (h.year() == d.year() && h.month() == d.month()) return h;
    return std::nullopt;
}

Won holiday_bonus_for_month(Date d) {
    return lunar_holiday_in_month(d) ? holiday_bonus_per_payment(d) : 0;
}

Won family_allowance(bool spouse, std::int64_t other_dependents, std::int64_t children) {
    mpz_class sum = big(spouse ? FAMILY_ALLOWANCE_SPOUSE : 0);
    sum += big(other_dependents) * big(FAMILY_ALLOWANCE_OTHER_DEPENDENT);
    if (children >= 1) sum += big(FAMILY_ALLOWANCE_CHILD[0]);
    if (children >= 2) sum += big(FAMILY_ALLOWANCE_CHILD[1]);
    if (children >= 3) sum += (big(children) - 2) * big(FAMILY_ALLOWANCE_CHILD[2]);
    return money::to_int64(sum);
}

}  // namespace kelvo::rules::tables

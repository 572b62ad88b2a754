// Amount suggestion per reference day and the amounts of one month.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kelvo/case/model.h"
#include "kelvo/text.h"

namespace kelvo::cases::model {

namespace {

namespace tables = rules::tables;
using tables::Institution;

// The largest multiple of 10 not greater than the amount; below the range of amounts it is refused.
Won floor_to_ten(Won v) {
    Won q = v / 10;
    if (v % 10 != 0 && v < 0) --q;
    if (q < std::numeric_limits<Won>::min() / 10)
        throw ValidationError("계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    return q * 10;
}

void round_all_but_base(Amounts& a) {
    for (auto& [name, value] : a)
        if (name != "기본급") value = floor_to_ten(value);
}

Won current(const Amounts& a, const std::string& name) {
    auto it = a.find(name);
    return it == a.end() ? 0 : it->second;
}

bool is_payable(const BonusEligibility& e, std::string_view which) {
    for (const auto& [name, verdict] : e)
        if (name == which) return verdict.payable;
    return false;
}

bool in_regular_bonus_months(unsigned month) {
    const auto& m = tables::REGULAR_BONUS_MONTHS;
    return std::find(m.begin(), m.end(), month) != m.end();
}

}  // namespace

AmountBasis CaseData::amount_basis() const {
    AmountBasis b{.grade = selected_pay_grade()};
    try {
        b.service_start = service_start();
        b.service_end = parse_date(end);
    } catch (const ValidationError&) {
        b.service_start.reset();
        b.service_end.reset();
    }
    return b;
}

Amounts CaseData::suggested_amounts(std::optional<Date> on) const {
    std::optional<Date> day = on;
    if (!day) day = parse_month(settlement_month);
    if (!day) day = parse_date(start);
    if (!day) throw ValidationError("기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요");
    return suggested_amounts_on(*day, amount_basis());
}

Amounts CaseData::suggested_amounts_on(Date day, const AmountBasis& basis) const {
    const auto& grade = basis.grade;
    const Institution school = institution_enum();
    Amounts a = zero_amounts();
    if (grade) a["기본급"] = tables::base_pay(*grade, school, day);
    a["정액급식비"] = tables::meal_allowance(day);
    a["근속수당"] = tables::longevity_allowance(longevity_years, school, day);
    a["가족수당"] = tables::family_allowance(family_spouse, family_other_dependents, family_children);

    const auto eligibility = bonus_eligibility_of(basis.service_start, basis.service_end, year_month(day));
    if (regular_bonus_eligible && in_regular_bonus_months(month_of(day)) && is_payable(eligibility, "정기상여금"))
        a["정기상여금"] = tables::REGULAR_BONUS_PER_PAYMENT;
    if (holiday_bonus_eligible && is_payable(eligibility, "명절휴가비"))
        a["명절휴가비"] = tables::holiday_bonus_for_month(day);
    if (tables::RISK_ALLOWANCE_JOBS.count(job_type)) a["위험수당"] = tables::RISK_ALLOWANCE;

    if (job_type == tables::COOK_SPECIAL_DUTY_JOB) {
        a["특수업무수당"] = tables::cook_special_duty_allowance(a["기본급"]);
    } else if (job_type == "사서") {
        a["특수업무수당"] = tables::special_duty_allowance("사서");
        a["위험수당"] = current(amounts, "위험수당");
    } else if (job_type != "조리실무사") {
        a["특수업무수당"] = current(amounts, "특수업무수당");
        a["위험수당"] = current(amounts, "위험수당");
    }
    round_all_but_base(a);
    return a;
}

Amounts CaseData::monthly_amounts(YearMonth month) const {
    std::optional<Date> reference_day = parse_month(settlement_month);
    if (!reference_day) reference_day = parse_date(start);
    if (!reference_day) reference_day = first_day(month);
    return monthly_amounts_from(month, *reference_day, amount_basis());
}

Amounts CaseData::monthly_amounts_from(YearMonth month, Date reference_day, const AmountBasis& basis) const {
    Amounts values = zero_amounts();
    for (auto& [name, value] : values) value = current(amounts, name);
    const Date day = first_day(month);

    const Amounts reference = suggested_amounts_on(reference_day, basis);
    const Amounts now = suggested_amounts_on(day, basis);
    for (const char* name : {"기본급", "정액급식비", "근속수당", "가족수당", "정기상여금"})
        if (values[name] == current(reference, name)) values[name] = current(now, name);

    const auto eligibility = bonus_eligibility_of(basis.service_start, basis.service_end, month);
    if (!is_payable(eligibility, "정기상여금")) values["정기상여금"] = 0;
    values["명절휴가비"] = holiday_bonus_eligible && is_payable(eligibility, "명절휴가비")
                               ? tables::holiday_bonus_for_month(day)
                               : 0;
    if (tables::RISK_ALLOWANCE_JOBS.count(job_type)) values["위험수당"] = tables::RISK_ALLOWANCE;

    if (job_type == tables::COOK_SPECIAL_DUTY_JOB) {
        Won base = values["기본급"];
        if (base <= 0 && basis.grade) {
            base = tables::base_pay(*basis.grade, institution_enum(), day);
            values["기본급"] = base;
        }
        values["특수업무수당"] = tables::cook_special_duty_allowance(base);
    } else if (job_type == "사서") {
        values["특수업무수당"] = tables::special_duty_allowance("사서");
    }
    round_all_but_base(values);
    return values;
}

}  // namespace kelvo::cases::model

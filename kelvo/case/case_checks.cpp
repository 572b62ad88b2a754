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
    // Integer division cuts toward zero, so a negative amount with a remainder needs one more step
    // down: -15 gives -1, then -2, and the result is -20.
    Won q = v / 10;
    if (v % 10 != 0 && v < 0) --q;
    // Only the negative side needs this check. Stepping down can push q below what fits once
    // multiplied by 10, while a positive q times 10 never exceeds v.
    if (q < std::numeric_limits<Won>::min() / 10)
        throw ValidationError("계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    return q * 10;
}

namespace eligibility = rules::eligibility;
using rules::monthly::Allowances;

// Places in the fixed allowance order.
enum Slot : size_t { BASE, SPECIAL_DUTY, RISK, MEAL, LONGEVITY, REGULAR_BONUS, HOLIDAY_BONUS, FAMILY };
// Ties the slot numbers to the name table for these four places, so a reordering that moves one of
// them stops the build instead of paying an amount under another name.
static_assert(rules::monthly::ALLOWANCE_NAMES[SPECIAL_DUTY] == "특수업무수당" &&
              rules::monthly::ALLOWANCE_NAMES[MEAL] == "정액급식비" &&
              rules::monthly::ALLOWANCE_NAMES[REGULAR_BONUS] == "정기상여금" &&
              rules::monthly::ALLOWANCE_NAMES[FAMILY] == "가족수당");

// The base keeps its exact won; 12,345 in any other slot becomes 12,340.
void round_all_but_base(Allowances& a) {
    for (size_t slot = 0; slot < a.size(); ++slot)
        if (slot != BASE) a[slot] = floor_to_ten(a[slot]);
}

// In the order of zero_amounts().
Amounts amounts_of(const Allowances& a) {
    Amounts out;
    for (size_t k = 0; k < a.size(); ++k) out[std::string(rules::monthly::ALLOWANCE_NAMES[k])] = a[k];
    return out;
}

Won current(const Amounts& a, const std::string& name) {
    auto it = a.find(name);
    return it == a.end() ? 0 : it->second;
}

bool in_regular_bonus_months(unsigned month) {
    const auto& m = tables::REGULAR_BONUS_MONTHS;
    return std::find(m.begin(), m.end(), month) != m.end();
}

}  // namespace

AmountBasis CaseData::amount_basis() const {
    // Read outside the try block, so an error in the pay grade reaches the caller, while
    // unreadable service dates do not.
    AmountBasis b{.grade = selected_pay_grade()};
    try {
        b.service_start = service_start();
        b.service_end = parse_date(end);
    } catch (const ValidationError&) {
        // The start may already be set when the end fails to parse. Both are cleared so that the
        // bonus rules never see half a service period.
        b.service_start.reset();
        b.service_end.reset();
    }
    return b;
}

Amounts CaseData::suggested_amounts(std::optional<Date> on) const {
    // A later source is read only when the earlier one gave nothing, so a malformed start date
    // does no harm once a day or a settlement month is known.
    std::optional<Date> day = on;
    if (!day) day = parse_month(settlement_month);
    if (!day) day = parse_date(start);
    if (!day) throw ValidationError("기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요");
    return suggested_amounts_on(*day, amount_basis());
}

Amounts CaseData::suggested_amounts_on(Date day, const AmountBasis& basis) const {
    return amounts_of(suggested_allowances_on(day, basis));
}

rules::monthly::Allowances CaseData::suggested_allowances_on(Date day, const AmountBasis& basis) const {
    const auto& grade = basis.grade;
    const Institution school = institution_enum();
    // All slots start at 0, so without a pay grade the base stays 0.
    Allowances a{};
    if (grade) a[BASE] = tables::base_pay(*grade, school, day);
    a[MEAL] = tables::meal_allowance(day);
    a[LONGEVITY] = tables::longevity_allowance(longevity_years, school, day);
    a[FAMILY] = tables::family_allowance(family_spouse, family_other_dependents, family_children);

    const YearMonth month = year_month(day);
    if (regular_bonus_eligible && in_regular_bonus_months(month_of(day)) &&
        eligibility::regular_bonus_payable(basis.service_start, basis.service_end, month))
        a[REGULAR_BONUS] = tables::REGULAR_BONUS_PER_PAYMENT;
    if (holiday_bonus_eligible && eligibility::holiday_bonus_payable(basis.service_start, basis.service_end, month))
        a[HOLIDAY_BONUS] = tables::holiday_bonus_for_month(day);
    // Has to come before the job branches, because two of them replace this slot with the typed
    // amount.
    if (tables::RISK_ALLOWANCE_JOBS.count(job_type)) a[RISK] = tables::RISK_ALLOWANCE;

    if (job_type == tables::COOK_SPECIAL_DUTY_JOB) {
        // Computed from the base set above, so the base must be filled first.
        a[SPECIAL_DUTY] = tables::cook_special_duty_allowance(a[BASE]);
    } else if (job_type == "사서") {
        a[SPECIAL_DUTY] = tables::special_duty_allowance("사서");
        a[RISK] = current(amounts, "위험수당");
    } else if (job_type != "조리실무사") {
        // These jobs take both amounts as typed. The one job excluded by the condition keeps 0 for
        // special duty and whatever the risk table gave.
        a[SPECIAL_DUTY] = current(amounts, "특수업무수당");
        a[RISK] = current(amounts, "위험수당");
    }
    round_all_but_base(a);
    return a;
}

Amounts CaseData::monthly_amounts(YearMonth month) const {
    std::optional<Date> reference_day = parse_month(settlement_month);
    if (!reference_day) reference_day = parse_date(start);
    // Falls back to the month itself instead of refusing. Reference and current suggestions are
    // then the same, so the comparison in monthly_allowances() changes nothing.
    if (!reference_day) reference_day = first_day(month);
    return monthly_amounts_from(month, *reference_day, amount_basis());
}

Amounts CaseData::monthly_amounts_from(YearMonth month, Date reference_day, const AmountBasis& basis) const {
    const Allowances reference = suggested_allowances_on(reference_day, basis);
    return amounts_of(monthly_allowances(month, typed_allowances(), reference, basis));
}

rules::monthly::Allowances CaseData::typed_allowances() const {
    Allowances a{};
    for (size_t k = 0; k < a.size(); ++k) a[k] = current(amounts, std::string(rules::monthly::ALLOWANCE_NAMES[k]));
    return a;
}

rules::monthly::Allowances CaseData::monthly_allowances(YearMonth month, const Allowances& typed,
                                                        const Allowances& reference, const AmountBasis& basis) const {
    // Starts from what was typed and then decides slot by slot whether the month's own tables take
    // over.
    Allowances values = typed;
    const Date day = first_day(month);

    const Allowances now = suggested_allowances_on(day, basis);
    // A typed amount equal to the reference suggestion counts as untouched and follows the tables
    // of this month; a different one was set by hand and stays. If the reference meal is 100 and
    // this month's is 110, a typed 100 becomes 110 but a typed 90 stays 90.
    for (size_t slot : {BASE, MEAL, LONGEVITY, FAMILY, REGULAR_BONUS})
        if (values[slot] == reference[slot]) values[slot] = now[slot];

    // Runs after the swap so that a bonus typed by hand is also dropped in a month where it is not
    // payable.
    if (!eligibility::regular_bonus_payable(basis.service_start, basis.service_end, month)) values[REGULAR_BONUS] = 0;
    // The typed holiday bonus is never used: the amount comes from the month's table or is 0.
    values[HOLIDAY_BONUS] =
        holiday_bonus_eligible && eligibility::holiday_bonus_payable(basis.service_start, basis.service_end, month)
            ? tables::holiday_bonus_for_month(day)
            : 0;
    if (tables::RISK_ALLOWANCE_JOBS.count(job_type)) values[RISK] = tables::RISK_ALLOWANCE;

    if (job_type == tables::COOK_SPECIAL_DUTY_JOB) {
        // The special duty allowance depends on the base, so a base of 0 or less is first filled
        // from the table when a grade is known. The filled value is stored too, keeping the two
        // slots consistent.
        Won base = values[BASE];
        if (base <= 0 && basis.grade) {
            base = tables::base_pay(*basis.grade, institution_enum(), day);
            values[BASE] = base;
        }
        values[SPECIAL_DUTY] = tables::cook_special_duty_allowance(base);
    } else if (job_type == "사서") {
        values[SPECIAL_DUTY] = tables::special_duty_allowance("사서");
    }
    round_all_but_base(values);
    return values;
}

}  // namespace kelvo::cases::model

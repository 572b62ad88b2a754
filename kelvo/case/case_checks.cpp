// Amount suggestion per reference day, the amounts of one month, and the input checks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "kelvo/case/choices.h"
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

Amounts CaseData::suggested_amounts(std::optional<Date> on) const {
    std::optional<Date> day = on;
    if (!day) day = parse_month(settlement_month);
    if (!day) day = parse_date(start);
    if (!day) throw ValidationError("기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요");

    const auto grade = selected_pay_grade();
    const Institution school = institution_enum();
    Amounts a = zero_amounts();
    if (grade) a["기본급"] = tables::base_pay(*grade, school, *day);
    a["정액급식비"] = tables::meal_allowance(*day);
    a["근속수당"] = tables::longevity_allowance(longevity_years, school, *day);
    a["가족수당"] = tables::family_allowance(family_spouse, family_other_dependents, family_children);

    const auto eligibility = bonus_eligibility(year_of(*day), month_of(*day));
    if (regular_bonus_eligible && in_regular_bonus_months(month_of(*day)) && is_payable(eligibility, "정기상여금"))
        a["정기상여금"] = tables::REGULAR_BONUS_PER_PAYMENT;
    if (holiday_bonus_eligible && is_payable(eligibility, "명절휴가비"))
        a["명절휴가비"] = tables::holiday_bonus_for_month(*day);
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

Amounts CaseData::monthly_amounts(int year, unsigned month) const {
    Amounts values = zero_amounts();
    for (auto& [name, value] : values) value = current(amounts, name);
    const Date day = ymd(year, month, 1);

    std::optional<Date> reference_day = parse_month(settlement_month);
    if (!reference_day) reference_day = parse_date(start);
    if (!reference_day) reference_day = day;
    const Amounts reference = suggested_amounts(reference_day);
    const Amounts now = suggested_amounts(day);
    for (const char* name : {"기본급", "정액급식비", "근속수당", "가족수당", "정기상여금"})
        if (values[name] == current(reference, name)) values[name] = current(now, name);

    const auto eligibility = bonus_eligibility(year, month);
    if (!is_payable(eligibility, "정기상여금")) values["정기상여금"] = 0;
    values["명절휴가비"] = holiday_bonus_eligible && is_payable(eligibility, "명절휴가비")
                               ? tables::holiday_bonus_for_month(day)
                               : 0;
    if (tables::RISK_ALLOWANCE_JOBS.count(job_type)) values["위험수당"] = tables::RISK_ALLOWANCE;

    if (job_type == tables::COOK_SPECIAL_DUTY_JOB) {
        Won base = values["기본급"];
        if (base <= 0)
            if (auto grade = selected_pay_grade()) {
                base = tables::base_pay(*grade, institution_enum(), day);
                values["기본급"] = base;
            }
        values["특수업무수당"] = tables::cook_special_duty_allowance(base);
    } else if (job_type == "사서") {
        values["특수업무수당"] = tables::special_duty_allowance("사서");
    }
    round_all_but_base(values);
    return values;
}

std::vector<std::string> CaseData::problems() const {
    std::vector<std::string> out;
    // A check that fails by throwing contributes its message.
    auto check = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const ValidationError& e) {
            out.emplace_back(e.what());
        }
    };

    if (text::trim(name).empty()) out.emplace_back("성명을 입력하세요");
    if (job_type == "기타") out.emplace_back("직종이 '기타'입니다 — 사업부서 기준을 별도로 확인하세요");
    check([&] { pattern(); });
    if (!std::isfinite(daily_hours) || daily_hours <= 0)
        out.emplace_back("1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다");
    check([&] { holiday_basis(); });
    for (const auto& [allowance, value] : amounts)
        if (value < 0) out.push_back(allowance + " 기준월액은 0 이상이어야 합니다");
    if (longevity_years < 0) out.emplace_back("근속연수은 0 이상이어야 합니다");
    if (family_children < 0) out.emplace_back("자녀 수은 0 이상이어야 합니다");
    if (family_other_dependents < 0) out.emplace_back("기타 부양가족 수은 0 이상이어야 합니다");
    check([&] {
        attendance();
        week_overrides();
        monthly_extra_paid_holidays();
        monthly_paid_days_changes();
        monthly_counted_paid_days_changes();
        size_t n = 0;
        for (const auto& row : school_calendar) {
            ++n;
            const std::string label = "학교 일정 " + std::to_string(n) + "행";
            if (!row.is_object()) throw ValidationError(label + "의 형식이 올바르지 않습니다");
            auto k = row.find("kind");
            if (k == row.end() || !k->is_string() || !choices::contains(choices::CALENDAR_KINDS, k->get<std::string>()))
                throw ValidationError(label + ": 구분은 방학기간 또는 청소일이어야 합니다");
        }
        calendar_periods("방학기간");
        calendar_periods("청소일");
    });
    check([&] { contract(); });
    if (is_substitute()) {
        if (text::trim(original_worker).empty()) out.emplace_back("원근로자 성명을 입력하세요");
        if (text::trim(leave_kind).empty()) out.emplace_back("복무 및 휴직 종류를 입력하세요");
    }
    const std::pair<const std::string*, const char*> dated[] = {{&birth, "생년월일"},
                                                                {&first_hired, "최초채용일"},
                                                                {&signed_on, "계약체결일"},
                                                                {&leave_start, "복무 시작일"},
                                                                {&leave_end, "복무 종료일"}};
    for (const auto& entry : dated) check([&] { labeled_date(*entry.first, entry.second); });
    check([&] {
        try {
            parse_month(settlement_month);
        } catch (const ValidationError& e) {
            throw ValidationError(std::string("금액을 불러올 연월: ") + e.what());
        }
    });
    if (!choices::contains(choices::PAY_GRADE_CHOICES, pay_grade_selection))
        out.emplace_back("기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다");
    // Plausibility: a two-digit year or a far end would be paid at a wrong rate, or take
    // time and memory in proportion to the typed period.
    auto implausible_year = [](const std::string& text) {
        try {
            const auto d = parse_date(text);
            return d && (year_of(*d) < 1900 || year_of(*d) > 2100);
        } catch (const ValidationError&) {
            return false;
        }
    };
    if (implausible_year(start) || implausible_year(end))
        out.emplace_back("계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요");
    if (std::isfinite(daily_hours) && daily_hours > 24) out.emplace_back("1일 소정근로시간은 24시간 이하로 입력하세요");
    return out;
}

}  // namespace kelvo::cases::model

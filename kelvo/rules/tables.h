// Amounts of the 2025 and 2026 wage payment standards. A revision of the standard
// changes this file and its .cpp only.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kelvo/types.h"

namespace kelvo::rules::tables {

enum class Institution { SCHOOL, OFFICE };
enum class PayGrade { TYPE1, TYPE2 };

std::string_view text(Institution i);
std::string_view text(PayGrade g);
std::optional<Institution> institution_from_text(std::string_view t);
std::optional<PayGrade> pay_grade_from_text(std::string_view t);

extern const std::set<std::string> TYPE1_JOBS;
extern const std::set<std::string> TYPE2_JOBS;
inline constexpr std::string_view PAY_GRADE_NONE_LABEL = "별도기준 직종";

// One amount of the 2025 standard and its 2026 revision.
struct YearRows {
    Won r2025;
    Won r2026;
    constexpr Won pick(bool use_2026) const { return use_2026 ? r2026 : r2025; }
};

Date EFFECTIVE_2026(Institution i);
inline constexpr Date MEAL_ALLOWANCE_EFFECTIVE_2026 = ymd(2026, 1, 1);
inline constexpr Date HOLIDAY_BONUS_EFFECTIVE_2026 = ymd(2026, 1, 1);

inline constexpr YearRows LIVING_WAGE_HOURLY{12'500, 12'860};
YearRows BASE_PAY(PayGrade g);
inline constexpr YearRows MEAL_ALLOWANCE{150'000, 160'000};
inline constexpr YearRows LONGEVITY_STEP{40'000, 41'000};
inline constexpr YearRows LONGEVITY_CAP_YEARS{23, 24};
inline constexpr YearRows HOLIDAY_BONUS_ANNUAL{1'850'000, 2'144'500};

extern const std::set<std::string> RISK_ALLOWANCE_JOBS;
inline constexpr Won RISK_ALLOWANCE = 70'000;
inline constexpr std::string_view COOK_SPECIAL_DUTY_JOB = "조리사";
inline constexpr Won COOK_SPECIAL_DUTY_PERCENT = 5;
inline constexpr Won REGULAR_BONUS_ANNUAL = 1'000'000;
inline constexpr std::array<unsigned, 2> REGULAR_BONUS_MONTHS{1, 8};
inline constexpr Won REGULAR_BONUS_PER_PAYMENT = REGULAR_BONUS_ANNUAL / REGULAR_BONUS_MONTHS.size();
// 설날 and 추석 of each year of the table.
inline constexpr std::array<Date, 6> LUNAR_HOLIDAY_DATES{ymd(2025, 1, 29), ymd(2025, 10, 6),
                                                         ymd(2026, 2, 17), ymd(2026, 9, 25),
                                                         ymd(2027, 2, 7),  ymd(2027, 9, 15)};
inline constexpr Won FAMILY_ALLOWANCE_SPOUSE = 40'000;
inline constexpr Won FAMILY_ALLOWANCE_OTHER_DEPENDENT = 20'000;
// First, second, and third and every further child.
inline constexpr std::array<Won, 3> FAMILY_ALLOWANCE_CHILD{50'000, 80'000, 120'000};

std::optional<PayGrade> pay_grade_for_job(std::string_view job);
std::string pay_grade_label(std::optional<PayGrade> g);
bool applies_2026(Institution i, Date d);
Won living_wage(Institution i, Date d);
Won base_pay(PayGrade g, Institution i, Date d);
Won meal_allowance(Date d);
Won special_duty_allowance(std::string_view job);
Won cook_special_duty_allowance(Won base_monthly);
Won longevity_allowance(std::int64_t years, Institution i, Date d);
Won holiday_bonus_per_payment(Date d);
std::optional<Date> lunar_holiday_in_month(Date d);
Won holiday_bonus_for_month(Date d);
Won family_allowance(bool spouse = false, std::int64_t other_dependents = 0, std::int64_t children = 0);

}  // namespace kelvo::rules::tables

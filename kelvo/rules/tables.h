// Lookups in the pay tables of the wage standard. The amounts themselves are data (the
// standards files, read at start into kelvo/rules/standard); a revision changes no code.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/types.h"

namespace kelvo::rules::tables {

enum class Institution { SCHOOL, OFFICE };
enum class PayGrade { TYPE1, TYPE2 };

std::string_view text(Institution i);
std::string_view text(PayGrade g);
std::optional<Institution> institution_from_text(std::string_view t);
std::optional<PayGrade> pay_grade_from_text(std::string_view t);

// Views of the standard in use (empty until it is loaded).
extern const std::set<std::string>& TYPE1_JOBS;
extern const std::set<std::string>& TYPE2_JOBS;
inline constexpr std::string_view PAY_GRADE_NONE_LABEL = "별도기준 직종";

extern const std::set<std::string>& RISK_ALLOWANCE_JOBS;
extern const Won& RISK_ALLOWANCE;
extern const std::string& COOK_SPECIAL_DUTY_JOB;
extern const Won& COOK_SPECIAL_DUTY_PERCENT;
extern const Won& REGULAR_BONUS_ANNUAL;
extern const std::vector<unsigned>& REGULAR_BONUS_MONTHS;
// REGULAR_BONUS_ANNUAL divided by the number of bonus months, whole-number division.
extern const Won& REGULAR_BONUS_PER_PAYMENT;
// 설날 and 추석 of each year of the table, ascending.
extern const std::vector<Date>& LUNAR_HOLIDAY_DATES;
extern const Won& FAMILY_ALLOWANCE_SPOUSE;
extern const Won& FAMILY_ALLOWANCE_OTHER_DEPENDENT;

// The first day of the revision after the first one (2026-03-01 for schools, 2026-01-01
// for offices with the shipped files): the first change of the hourly living wage.
Date second_revision_start(Institution i);

std::optional<PayGrade> pay_grade_for_job(std::string_view job);
std::string pay_grade_label(std::optional<PayGrade> g);
bool second_revision_applies(Institution i, Date d);
Won living_wage(Institution i, Date d);
// The first days of the living wage's steps after its first, ascending: between two of
// them the living wage does not change.
std::vector<Date> living_wage_changes(Institution i);
Won base_pay(PayGrade g, Institution i, Date d);
Won meal_allowance(Date d);
// The employment-insurance rate in force on `d`, in thousandths of a percent (0.9 % is 900).
Won employment_insurance_rate(Date d);
// Employment insurance deducted from a daily-rate gross pay: the rate in force on `d`,
// rounded down to 10 won.
Won employment_insurance(Won gross_pay, Date d);
Won special_duty_allowance(std::string_view job);
Won cook_special_duty_allowance(Won base_monthly);
Won longevity_allowance(std::int64_t years, Institution i, Date d);
Won holiday_bonus_per_payment(Date d);
std::optional<Date> lunar_holiday_in_month(Date d);
Won holiday_bonus_for_month(Date d);
Won family_allowance(bool spouse = false, std::int64_t other_dependents = 0, std::int64_t children = 0);

}  // namespace kelvo::rules::tables

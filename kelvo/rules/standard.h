// The wage standard in memory: amounts with the dates from which they apply, job sets,
// public holidays and lunar-holiday dates. Filled once at start from the standards files
// (kelvo/case/standards_file); the rules read it and never do I/O themselves.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelvo/rules/holidays.h"
#include "kelvo/types.h"

namespace kelvo::rules::standard {

// One amount that changes on given dates, kept apart for schools and offices because a
// revision may take effect on different days for the two.
struct Dated {
    struct Step {
        Date from;  // the first day the value applies; the first step applies to every earlier date too
        Won value = 0;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> school;  // ascending by `from`
    std::vector<Step> office;

    Won at(bool school_side, Date d) const;
    bool operator==(const Dated&) const = default;
};

struct Standard {
    Dated living_wage_hourly;
    Dated base_pay_type1;
    Dated base_pay_type2;
    Dated meal_allowance;
    Dated longevity_step;
    Dated longevity_cap_years;
    Dated holiday_bonus_annual;
    // The employment-insurance rate deducted from daily-rate pay, in thousandths of a percent
    // (0.9 % is 900) so that it stays exact; the same steps for schools and offices.
    Dated employment_insurance_rate;

    std::set<std::string> type1_jobs;
    std::set<std::string> type2_jobs;

    std::set<std::string> risk_allowance_jobs;
    Won risk_allowance = 0;
    std::map<std::string, Won> special_duty_allowance;
    std::string cook_special_duty_job;
    Won cook_special_duty_percent = 0;
    Won regular_bonus_annual = 0;
    std::vector<unsigned> regular_bonus_months;
    Won family_allowance_spouse = 0;
    Won family_allowance_other_dependent = 0;
    std::array<Won, 3> family_allowance_child{};

    std::vector<holidays::PublicHoliday> holidays;  // ascending by date, each date once
    std::vector<Date> lunar_holidays;  // 설날 and 추석 of each year, ascending

    // The education office whose standard this is, as the documents name it.
    std::string education_office;

    bool operator==(const Standard&) const = default;
};

// Replaces the standard in use. Called once at start, before any calculation (tests may
// call it again with a changed standard).
void install(Standard s);
bool installed();
// The standard in use; throws std::logic_error when none has been installed, so that
// nothing is ever computed from an empty table.
const Standard& current();

// Values derived from the standard in use, rebuilt by `install`.
struct Derived {
    Won regular_bonus_per_payment = 0;
    std::set<int> holiday_years;
    std::unordered_map<std::int64_t, const holidays::PublicHoliday*> holiday_by_day;  // by day number
};
const Derived& derived();

// The storage itself, unchecked: the tables' named constants refer to it from before start.
const Standard& held();
const Derived& held_derived();

}  // namespace kelvo::rules::standard

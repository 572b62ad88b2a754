/*
 * Checks the pay tables against literal amounts: job names to pay grades, the day each institution
 * moves to new figures, and the wages, allowances, insurance and bonuses that follow. Most tests
 * walk a local array of cases and stream the inputs into the failure message, so a mismatch names
 * its row. Dates are chosen in pairs around a change, the last day of the old figures and the
 * first day of the new. The tests read whatever standard is installed, and the employment
 * insurance test replaces it for a while, so it must put the shipped one back before it ends.
 */
#include "kelvo/rules/tables.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kelvo/rules/standard.h"
#include "tests/rules/support.h"

namespace {

using rules_test::show;
using kelvo::Date;
using kelvo::iso;
using kelvo::Won;
using kelvo::ymd;
using namespace kelvo::rules::tables;

constexpr Institution SCHOOL = Institution::SCHOOL;
constexpr Institution OFFICE = Institution::OFFICE;

// Overloads the date version brought in by the using-declaration above, so both kinds of optional
// print "none" when empty. The argument's type picks the overload, so a bare std::nullopt would be
// ambiguous.
std::string show(std::optional<PayGrade> g) { return g ? std::string(text(*g)) : "none"; }

TEST(TablesEnumerations, CarryTheirKoreanTexts) {
    EXPECT_EQ(text(SCHOOL), "학교");
    EXPECT_EQ(text(OFFICE), "교육행정기관");
    EXPECT_EQ(text(PayGrade::TYPE1), "1유형");
    EXPECT_EQ(text(PayGrade::TYPE2), "2유형");
    EXPECT_EQ(institution_from_text("학교"), SCHOOL);
    EXPECT_EQ(institution_from_text("교육행정기관"), OFFICE);
    // An unknown text gives an empty optional instead of falling back to one of the two
    // institutions.
    EXPECT_EQ(institution_from_text("교육청"), std::nullopt);
    EXPECT_EQ(pay_grade_from_text("1유형"), PayGrade::TYPE1);
    EXPECT_EQ(pay_grade_from_text("2유형"), PayGrade::TYPE2);
    EXPECT_EQ(pay_grade_from_text("3유형"), std::nullopt);
}

TEST(PayGradeForJob, MatchesEveryListedJobByExactText) {
    const char* type1[] = {"영양사", "학부모상담사", "학부모지원전문가", "생활인권전문상담사",
                           "특수교육종일반강사", "특수교육관련서비스지원가", "사서"};
    const char* type2[] = {"안내원", "운전원", "청소원", "기숙사사감", "실습보조원", "행정실무사",
                           "늘봄행정실무사", "초등보육전담사", "통학차량실무사", "특수교육지도사",
                           "급식(배식)보조원", "당직전담(경비)원", "시설관리(보조)원",
                           "유치원방과후전담사", "특수교육지원센터행정실무사", "조리사",
                           "조리실무사"};
    // The sizes and the membership checks below work together: seven distinct names all found in a
    // set of seven leave no room for an unlisted job. A job added to either set needs its name and
    // the count changed here.
    EXPECT_EQ(TYPE1_JOBS.size(), 7u);
    EXPECT_EQ(TYPE2_JOBS.size(), 17u);
    for (const char* job : type1) {
        EXPECT_EQ(show(pay_grade_for_job(job)), "1유형") << job;
        EXPECT_EQ(TYPE1_JOBS.count(job), 1u) << job;
    }
    for (const char* job : type2) {
        EXPECT_EQ(show(pay_grade_for_job(job)), "2유형") << job;
        EXPECT_EQ(TYPE2_JOBS.count(job), 1u) << job;
    }
    // Near misses show that the lookup neither trims nor normalises: a space before or after "사서",
    // "급식(배식)보조원" without its parentheses, and "조리실무원", which differs from "조리실무사" in its last
    // syllable. These and the empty name have no grade, and the label turns that into the
    // separate-standard text.
    for (const char* other : {"조리실무원", "사서 ", " 사서", "급식배식보조원", "교무실무사", "",
                              "스포츠강사"}) {
        EXPECT_EQ(show(pay_grade_for_job(other)), "none") << other;
        EXPECT_EQ(pay_grade_label(pay_grade_for_job(other)), "별도기준 직종") << other;
    }
}

TEST(PayGradeLabel, NamesTheGradeOrTheSeparateStandard) {
    EXPECT_EQ(pay_grade_label(PayGrade::TYPE1), "1유형");
    EXPECT_EQ(pay_grade_label(PayGrade::TYPE2), "2유형");
    EXPECT_EQ(pay_grade_label(std::nullopt), "별도기준 직종");
    EXPECT_EQ(PAY_GRADE_NONE_LABEL, "별도기준 직종");
}

TEST(EffectiveDates, SchoolsSwitchInMarchOfficesInJanuary) {
    EXPECT_EQ(iso(second_revision_start(SCHOOL)), "2026-03-01");
    EXPECT_EQ(iso(second_revision_start(OFFICE)), "2026-01-01");
    struct Case {
        Institution inst;
        Date day;
        bool expected;
    };
    // Besides the two boundary pairs, dates years away show that the switch is a single threshold
    // that stays on once passed.
    const Case cases[] = {
        {SCHOOL, ymd(2026, 2, 28), false}, {SCHOOL, ymd(2026, 3, 1), true},
        {SCHOOL, ymd(2024, 6, 1), false},  {SCHOOL, ymd(2030, 1, 1), true},
        {OFFICE, ymd(2025, 12, 31), false}, {OFFICE, ymd(2026, 1, 1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(second_revision_applies(c.inst, c.day), c.expected) << text(c.inst) << " " << iso(c.day);
}

TEST(LivingWageAndBasePay, PickTheRowOfTheInstitutionsEffectiveDate) {
    struct Case {
        Institution inst;
        Date day;
        Won living_wage, base_type1, base_type2;
    };
    // On 1 January 2026 the two institutions differ: an office is already on 12,860 while a school
    // keeps 12,500 until 1 March. Changing one institution's start date must leave the other's
    // rows alone.
    const Case cases[] = {
        {SCHOOL, ymd(2026, 2, 28), 12'500, 2'266'000, 2'066'000},
        {SCHOOL, ymd(2026, 3, 1), 12'860, 2'344'500, 2'144'500},
        {SCHOOL, ymd(2026, 1, 1), 12'500, 2'266'000, 2'066'000},
        {OFFICE, ymd(2025, 12, 31), 12'500, 2'266'000, 2'066'000},
        {OFFICE, ymd(2026, 1, 1), 12'860, 2'344'500, 2'144'500},
        {SCHOOL, ymd(2020, 5, 1), 12'500, 2'266'000, 2'066'000},  // before 2025: 2025 row
        {SCHOOL, ymd(2031, 5, 1), 12'860, 2'344'500, 2'144'500},  // after 2026: 2026 row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(living_wage(c.inst, c.day), c.living_wage) << text(c.inst) << " " << iso(c.day);
        EXPECT_EQ(base_pay(PayGrade::TYPE1, c.inst, c.day), c.base_type1)
            << text(c.inst) << " " << iso(c.day);
        EXPECT_EQ(base_pay(PayGrade::TYPE2, c.inst, c.day), c.base_type2)
            << text(c.inst) << " " << iso(c.day);
    }
}

// The function takes no institution, so in January and February 2026 a school combines the new
// meal amount with the 2025 base pay.
TEST(MealAllowance, ChangesOnNewYear2026ForEveryInstitution) {
    EXPECT_EQ(meal_allowance(ymd(2025, 12, 31)), 150'000);
    EXPECT_EQ(meal_allowance(ymd(2026, 1, 1)), 160'000);
    EXPECT_EQ(meal_allowance(ymd(2026, 2, 28)), 160'000);  // before the school base-pay change
    EXPECT_EQ(meal_allowance(ymd(2024, 1, 1)), 150'000);
}

// The rate in force on the day, of the gross pay, down to 10 won; exact for every 64-bit pay,
// whose product with the rate does not fit in 64 bits. A later rate applies from its date.
TEST(EmploymentInsurance, RateOfTheDayTruncatedToTens) {
    constexpr Won MAX = std::numeric_limits<Won>::max(), MIN = std::numeric_limits<Won>::min();
    // A copy by value, so installing the revised standard cannot change what is restored at the
    // end.
    const kelvo::rules::standard::Standard shipped = kelvo::rules::standard::current();
    kelvo::rules::standard::Standard revised = shipped;
    // The insurance function is given no institution, so both sides receive the same later rates.
    for (auto* side : {&revised.employment_insurance_rate.school, &revised.employment_insurance_rate.office}) {
        side->push_back({ymd(2027, 1, 1), 1'150});   // 1.15 %
        side->push_back({ymd(2028, 1, 1), 99'999});  // 99.999 %, the most a standard file may give
    }
    kelvo::rules::standard::install(revised);
    struct Case {
        Date day;
        Won gross, insurance;
    };
    // Rates count thousandths of a percent, so 900 is 0.9 %. For 1,234,560 that gives 11,111.04,
    // cut to 11,110; for 1,110 it gives 9.99, cut to 0. Negative pay rounds towards minus
    // infinity, not towards zero: MIN gives about -83,010,348,331,692,982.3, which becomes
    // -83,010,348,331,692,990.
    const Case cases[] = {
        {ymd(2026, 3, 2), 1'234'560, 11'110}, {ymd(2026, 3, 2), 1'110, 0},
        {ymd(2026, 3, 2), 1'111'120, 10'000}, {ymd(2026, 3, 2), 0, 0},
        {ymd(2020, 1, 1), 1'000'000'000'000'000'000, 9'000'000'000'000'000},
        {ymd(2026, 12, 31), MAX, 83'010'348'331'692'980}, {ymd(2026, 12, 31), MIN, -83'010'348'331'692'990},
        {ymd(2027, 1, 1), 1'234'560, 14'190}, {ymd(2027, 6, 1), 999'999, 11'490},
        {ymd(2028, 1, 1), MAX, 9'223'279'803'134'407'250}, {ymd(2028, 1, 1), MIN, -9'223'279'803'134'407'270},
    };
    for (const auto& c : cases) EXPECT_EQ(employment_insurance(c.gross, c.day), c.insurance) << iso(c.day) << " " << c.gross;
    EXPECT_EQ(employment_insurance_rate(ymd(2026, 12, 31)), 900);
    EXPECT_EQ(employment_insurance_rate(ymd(2027, 1, 1)), 1'150);
    // EXPECT_EQ records a mismatch and carries on, so this restore is still reached after a failed
    // row; an ASSERT above it would return early and leave the 2027 and 2028 rates installed for
    // later tests.
    kelvo::rules::standard::install(shipped);
}

TEST(JobAllowances, SpecialDutyRiskAndCook) {
    EXPECT_EQ(special_duty_allowance("사서"), 20'000);
    EXPECT_EQ(special_duty_allowance("영양사"), 0);
    // The cook gets nothing from this fixed-amount lookup because that job's allowance is worked
    // out from base pay by cook_special_duty_allowance.
    EXPECT_EQ(special_duty_allowance("조리사"), 0);
    EXPECT_EQ(special_duty_allowance(""), 0);
    EXPECT_EQ(RISK_ALLOWANCE_JOBS, (std::set<std::string>{"조리사", "조리실무사"}));
    EXPECT_EQ(RISK_ALLOWANCE, 70'000);
    EXPECT_EQ(COOK_SPECIAL_DUTY_JOB, "조리사");

    struct Case {
        Won base, expected;
    };
    // The allowance is 5 % of base pay with the fraction dropped: 2,144,500 gives 107,225, 19
    // gives 0.95 and so 0, and 39 gives 1.95 and so 1.
    const Case cook[] = {
        {2'144'500, 107'225}, {2'066'000, 103'300}, {2'344'500, 117'225},
        {2'144'519, 107'225},  // 107,225.95 is rounded down to the won
        {19, 0},                {39, 1}, {0, 0},
    };
    for (const auto& c : cook) EXPECT_EQ(cook_special_duty_allowance(c.base), c.expected) << c.base;
}

TEST(LongevityAllowance, StepTimesCappedYears) {
    struct Case {
        std::int64_t years;
        Institution inst;
        Date day;
        Won expected;
    };
    // The date picks both the yearly step and the cap: 40,000 up to 23 years on the 2025 figures,
    // 41,000 up to 24 years on the 2026 ones. So 24 years at a school pay 23 × 40,000 = 920,000 in
    // February 2026 and 24 × 41,000 = 984,000 from March. Zero or negative years pay nothing.
    const Case cases[] = {
        {0, SCHOOL, ymd(2026, 3, 1), 0},
        {-1, SCHOOL, ymd(2026, 3, 1), 0},
        {1, SCHOOL, ymd(2026, 3, 1), 41'000},
        {3, SCHOOL, ymd(2026, 3, 1), 123'000},
        {24, SCHOOL, ymd(2026, 3, 1), 984'000},
        {25, SCHOOL, ymd(2026, 3, 1), 984'000},
        {30, SCHOOL, ymd(2026, 3, 1), 984'000},
        {3, SCHOOL, ymd(2026, 2, 15), 120'000},   // school in February 2026: 2025 figures
        {23, SCHOOL, ymd(2026, 2, 15), 920'000},
        {24, SCHOOL, ymd(2026, 2, 15), 920'000},  // 2025 cap of 23 years
        {30, SCHOOL, ymd(2025, 6, 1), 920'000},
        {3, OFFICE, ymd(2026, 1, 1), 123'000},
        {3, OFFICE, ymd(2025, 12, 31), 120'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(longevity_allowance(c.years, c.inst, c.day), c.expected)
            << c.years << " years, " << text(c.inst) << " " << iso(c.day);
}

TEST(Bonuses, RegularBonusConstants) {
    EXPECT_EQ(REGULAR_BONUS_ANNUAL, 1'000'000);
    EXPECT_EQ(REGULAR_BONUS_MONTHS, (std::vector<unsigned>{1, 8}));
    EXPECT_EQ(REGULAR_BONUS_PER_PAYMENT, 500'000);
}

// The amount changes on 1 January for everyone, as no institution is passed; 1,072,250 is half of
// 2,144,500.
TEST(Bonuses, HolidayBonusPerPaymentIsHalfTheAnnualAmount) {
    EXPECT_EQ(holiday_bonus_per_payment(ymd(2025, 12, 31)), 925'000);
    EXPECT_EQ(holiday_bonus_per_payment(ymd(2026, 1, 1)), 1'072'250);
    EXPECT_EQ(holiday_bonus_per_payment(ymd(2026, 2, 17)), 1'072'250);  // same for schools
    EXPECT_EQ(holiday_bonus_per_payment(ymd(2025, 1, 29)), 925'000);
}

TEST(Bonuses, LunarHolidayAndHolidayBonusOfTheMonth) {
    struct Case {
        Date day;
        const char* lunar_holiday;
        Won bonus;
    };
    // Only the year and month of the day matter: 28 February 2026 still finds the holiday on the
    // 17th, and 1 February finds it in advance. A month without a listed holiday pays 0, so the
    // bonus follows the lunar date from year to year, as with October in 2025 and September in
    // 2026.
    const Case cases[] = {
        {ymd(2026, 2, 1), "2026-02-17", 1'072'250},
        {ymd(2026, 2, 28), "2026-02-17", 1'072'250},
        {ymd(2026, 9, 1), "2026-09-25", 1'072'250},
        {ymd(2026, 9, 30), "2026-09-25", 1'072'250},
        {ymd(2026, 10, 1), "none", 0},  // 추석 2026 is in September
        {ymd(2026, 1, 29), "none", 0},  // 설날 2025 was on 29 January, not 2026
        {ymd(2025, 1, 15), "2025-01-29", 925'000},
        {ymd(2025, 10, 31), "2025-10-06", 925'000},
        {ymd(2025, 2, 1), "none", 0},
        {ymd(2025, 9, 15), "none", 0},
        {ymd(2027, 2, 1), "2027-02-07", 1'072'250},  // 2026 amounts go on applying
        {ymd(2027, 9, 30), "2027-09-15", 1'072'250},
        {ymd(2027, 1, 31), "none", 0},
        {ymd(2028, 2, 1), "none", 0},  // outside the table
        {ymd(2024, 2, 10), "none", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(lunar_holiday_in_month(c.day)), c.lunar_holiday) << iso(c.day);
        EXPECT_EQ(holiday_bonus_for_month(c.day), c.bonus) << iso(c.day);
    }
    // A year without listed holidays pays nothing in any month, rather than reusing another year's
    // dates.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(holiday_bonus_for_month(ymd(2028, static_cast<unsigned>(m), 1)), 0) << m;
}

TEST(FamilyAllowance, SumsSpouseDependentsAndChildrenInBirthOrder) {
    struct Case {
        bool spouse;
        std::int64_t others, children;
        Won expected;
    };
    // Children add 50,000 for the first, 80,000 for the second and 120,000 for the third and the
    // fourth, so four make 370,000. A spouse adds 40,000 and each other dependent 20,000: the last
    // row is 40,000 + 2 × 20,000 + 250,000 = 330,000.
    const Case cases[] = {
        {false, 0, 0, 0},
        {true, 0, 0, 40'000},
        {false, 1, 0, 20'000},
        {false, 3, 0, 60'000},
        {false, 0, 1, 50'000},
        {false, 0, 2, 130'000},
        {false, 0, 3, 250'000},
        {true, 0, 2, 170'000},
        {false, 0, 4, 370'000},
        {true, 2, 3, 330'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(family_allowance(c.spouse, c.others, c.children), c.expected)
            << c.spouse << "/" << c.others << "/" << c.children;
    // Omitted arguments count as no spouse, no other dependents and no children.
    EXPECT_EQ(family_allowance(), 0);
    EXPECT_EQ(family_allowance(true), 40'000);
}

}  // namespace

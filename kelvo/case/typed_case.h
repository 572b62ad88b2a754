// The case as the calculation and the documents use it: every text read and checked once.
// `interpret` is the only way to make one; the raw record stays what the screens and the
// case file hold.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelvo/case/model.h"
#include "kelvo/rules/daily.h"
#include "kelvo/rules/tables.h"
#include "kelvo/rules/wage_system.h"

namespace kelvo::cases {

enum class CalendarKind { VACATION, CLEANING };

// One row of the school calendar; a row typed without an end lasts one day.
struct CalendarRow {
    CalendarKind kind;
    Date start;
    Date end;
    bool operator==(const CalendarRow&) const = default;
};

struct Case {
    // The texts as typed, for the documents that print them (names, places, times, the
    // dates in the previews); nothing below is read from them again. Shared, never changed.
    std::shared_ptr<const model::CaseData> record;
    const model::CaseData& raw() const { return *record; }

    rules::wage_system::Contract contract;
    std::optional<Date> birth;
    std::optional<Date> first_hired;
    std::optional<Date> signed_on;
    std::optional<Date> leave_start;
    std::optional<Date> leave_end;
    std::optional<YearMonth> settlement_month;
    bool substitute = false;
    bool off_in_vacations = false;
    rules::daily::WeeklyHolidayHours holiday_basis = rules::daily::WeeklyHolidayHours::FIFTH;
    std::optional<rules::tables::PayGrade> pay_grade;
    rules::tables::Institution institution = rules::tables::Institution::SCHOOL;

    std::map<Date, rules::daily::Attendance> attendance;
    std::map<std::int64_t, bool> week_overrides;  // zero-based week index to granted
    model::MonthMap extra_paid_holidays;
    model::MonthMap month_paid_days;
    model::MonthMap counted_paid_days;

    std::vector<CalendarRow> calendar;
    // Derived from the calendar; empty unless the worker is off in vacations.
    std::vector<model::Period> vacation_periods;
    std::set<Date> cleaning_days;
    std::vector<std::pair<Date, std::string>> excluded_cleaning_days;  // in row order

    Date start() const { return contract.start(); }
    Date end() const { return contract.end(); }
    // The earlier of the contract start and the first hire.
    Date service_start() const { return first_hired && *first_hired < start() ? *first_hired : start(); }
    model::BonusEligibility bonus_eligibility(YearMonth month) const;
    // The allowances of one month: the typed amounts, moved to the month's tables.
    model::Amounts monthly_amounts(YearMonth month) const;
};

// The allowances of a case month by month; what every month starts from is read once.
// The case must outlive it.
class MonthlyAllowances {
public:
    explicit MonthlyAllowances(const Case& c);
    rules::monthly::Allowances operator()(YearMonth month) const;

private:
    const Case& case_;
    model::AmountBasis basis_;
    rules::monthly::Allowances typed_;
    rules::monthly::Allowances reference_;
};

// Either the typed case or the input problems, in the order the checks find them.
struct Interpretation {
    std::optional<Case> typed;
    std::vector<std::string> problems;  // empty exactly when `typed` holds the case
};

Interpretation interpret(const model::CaseData& c);
// The same for a record the case shares instead of copying; a record held by a pointer
// without an owner must outlive the case.
Interpretation interpret(std::shared_ptr<const model::CaseData> record);

// The typed case; a ValidationError with the first problem when there is one.
Case typed(const model::CaseData& c);

}  // namespace kelvo::cases

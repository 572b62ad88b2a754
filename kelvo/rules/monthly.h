// One calendar month of the monthly-salary stretch: proration by paid days.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/rules/exact.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/rules/reason_text.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/rules/weekly_holiday.h"
#include "kelvo/types.h"

namespace kelvo::rules::monthly {

using wage_system::Contract;

enum class Basis { PRORATE, FULL };
enum class PartTime { PROPORTIONAL, FULL };

std::string_view text(Basis b);
std::string_view text(PartTime p);

// The allowances by identity, in the fixed order of ALLOWANCE_NAMES (that of Allowances).
enum class Allowance : unsigned char { BASE, SPECIAL_DUTY, RISK, MEAL, LONGEVITY, REGULAR_BONUS, HOLIDAY_BONUS, FAMILY };

struct AllowanceRule {
    Allowance id;
    std::string name;
    Basis basis;
    PartTime part_time;
    std::string note;
    bool operator==(const AllowanceRule&) const = default;
};

const std::vector<AllowanceRule>& ALLOWANCES();
inline constexpr std::array<std::string_view, 8> ALLOWANCE_NAMES{
    "기본급", "특수업무수당", "위험수당", "정액급식비", "근속수당", "정기상여금", "명절휴가비", "가족수당"};
// One month's base amounts in the order of ALLOWANCE_NAMES.
using Allowances = std::array<Won, ALLOWANCE_NAMES.size()>;

struct LineItem {
    std::string name;
    Won base_monthly;
    Exact part_time_ratio;
    Exact applied_monthly;
    Basis basis;
    Won amount;
    std::optional<std::int64_t> paid_days;
    bool operator==(const LineItem&) const = default;
};

struct DayJudgement {
    Date day;
    bool paid;
    ReasonText reason;
    bool in_window = true;
    bool operator==(const DayJudgement&) const = default;
};

struct MonthlyResult {
    YearMonth month;
    std::optional<std::pair<Date, Date>> window;
    std::int64_t month_paid_days;
    std::int64_t counted_paid_days;
    std::int64_t work_paid_days;
    Rational part_time_ratio;
    std::vector<LineItem> items;
    std::vector<DayJudgement> day_judgements;
    std::int64_t calendar_paid_days = 0;
    std::int64_t extra_paid_holidays = 0;
    bool counted_paid_days_overridden = false;
    bool vacation_month = false;
    std::vector<std::string> warnings;

    Won total() const;
    bool operator==(const MonthlyResult&) const = default;
};

struct Options {
    std::int64_t extra_paid_holidays = 0;
    std::optional<std::int64_t> month_paid_days_override;
    std::optional<std::int64_t> counted_paid_days_override;
    std::vector<std::pair<Date, Date>> vacation_periods;
    std::set<Date> cleaning_days;
};

// What is typed for one month.
struct MonthInputs {
    std::int64_t extra_paid_holidays = 0;
    std::optional<std::int64_t> month_paid_days_override;
    std::optional<std::int64_t> counted_paid_days_override;
};

// Truncated to a whole number, then down to a multiple of 10.
Won to_won(const Rational& x);
std::optional<std::pair<Date, Date>> monthly_window(const Contract& contract, YearMonth month);
MonthlyResult compute(const Contract& contract, YearMonth month,
                      const std::map<std::string, Won>& amounts, const Options& options = {});

// The months of one contract: what does not change from month to month (the vacation rule,
// the stretches, the part-time ratio, the holidays of the contract) is prepared once.
// The contract must outlive it.
class ContractMonths {
public:
    ContractMonths(const Contract& contract, std::vector<std::pair<Date, Date>> vacation_periods = {},
                   std::set<Date> cleaning_days = {});

    MonthlyResult compute(YearMonth month, const Allowances& amounts, const MonthInputs& inputs = {}) const;

private:
    const Contract& contract_;
    weekly_holiday::WeeklyHolidayRule rule_;
    std::vector<wage_system::Segment> segments_;
    Rational ratio_;
    Exact ratio_value_;
    std::vector<std::pair<DayNumber, const holidays::PublicHoliday*>> holidays_;  // of the contract, ascending
};

}  // namespace kelvo::rules::monthly

// The case record: every input for one worker, its file, and its interpretation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelvo/rules/daily.h"
#include "kelvo/rules/eligibility.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/rules/tables.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/rules/workdays.h"
#include "kelvo/types.h"

namespace kelvo::cases::model {

// Raw values as the screens and the case file hold them.
using Json = nlohmann::ordered_json;
// Allowance name to whole won, in insertion order (the fixed allowance order).
class Amounts {
public:
    using value_type = std::pair<std::string, Won>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    Won& operator[](const std::string& key) {
        auto it = find(key);
        if (it != items_.end()) return it->second;
        items_.emplace_back(key, 0);
        return items_.back().second;
    }
    iterator find(std::string_view key) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == key) return it;
        return items_.end();
    }
    const_iterator find(std::string_view key) const {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == key) return it;
        return items_.end();
    }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool operator==(const Amounts&) const = default;

private:
    std::vector<value_type> items_;
};
// A month to a whole number, in the order typed.
using MonthMap = std::vector<std::pair<YearMonth, std::int64_t>>;
using Period = std::pair<Date, Date>;
// "정기상여금" then "명절휴가비".
using BonusEligibility = std::vector<std::pair<std::string, rules::eligibility::Verdict>>;

std::optional<Date> parse_date(std::string_view text);
std::optional<Date> labeled_date(std::string_view text, std::string_view label);
std::optional<Date> parse_month(std::string_view text);
std::optional<std::int64_t> lookup(const MonthMap& map, YearMonth month);

enum class Kind { TEXT, REAL, INTEGER, BOOLEAN };

// Converts one raw value to a field's kind; `name` only appears in messages.
Json coerce(std::string_view name, Kind kind, const Json& raw);

Amounts zero_amounts();

// The two bonuses' verdicts for a month, for a service that may lack its start or end.
BonusEligibility bonus_eligibility_of(std::optional<Date> service_start, std::optional<Date> service_end,
                                      YearMonth month);

// The cleaning rows' days that can be workdays (weekdays, no public holiday), cut to the
// contract when it is known; and the days left out, with why, cut the same way.
std::set<Date> cleaning_days_of(const std::vector<Period>& rows, std::optional<Period> contract);
std::vector<std::pair<Date, std::string>> excluded_cleaning_days_of(const std::vector<Period>& rows,
                                                                    std::optional<Period> contract);

// What the amount suggestion reads besides the record's own numbers and names.
struct AmountBasis {
    std::optional<rules::tables::PayGrade> grade;
    std::optional<Date> service_start;
    std::optional<Date> service_end;
};

struct CaseData {
    std::string name;
    std::string gender = "여";
    std::string birth;
    std::string address;
    std::string phone_mobile;
    std::string first_hired;
    std::string job_type = "행정실무사";
    std::string contract_type = "기간제근로자(대체)";
    std::string start;
    std::string end;
    std::string workplace;
    std::string duties = "해당 직종 사업부서 및 운영부서의 장이 분장하는 업무";
    std::string work_form = "상시근무자";
    double daily_hours = 8.0;
    std::string workdays = "월화수목금";
    std::string weekly_holiday = "일";
    std::string begin_time = "08:30";
    std::string end_time = "17:30";
    std::string break_time = "12:00 ~ 13:00";
    std::string bank;
    std::string account;
    std::string extension_start;
    std::string original_worker;
    std::string leave_kind = "육아휴직";
    std::string leave_start;
    std::string leave_end;
    std::string signed_on;
    std::string employer_kind = "학교장";
    std::string employer_org;
    std::string employer_name;
    std::string institution = "학교";
    std::string weekly_holiday_basis = "주 소정근로시간÷5";
    std::string pay_grade_selection = "직종 기준 자동";
    Amounts amounts = zero_amounts();
    std::string settlement_month;
    std::string absent_dates;
    std::string paid_leave_dates;
    std::string weekly_holiday_granted;
    std::string weekly_holiday_denied;
    std::string weekly_holiday_reason;
    std::string extra_paid_holidays_by_month;
    std::string month_paid_days_overrides;
    std::string counted_paid_days_overrides;
    std::vector<Json> school_calendar;  // rows: objects with text `kind`, `start`, `end`
    std::int64_t longevity_years = 0;
    bool family_spouse = false;
    std::int64_t family_children = 0;
    std::int64_t family_other_dependents = 0;
    bool regular_bonus_eligible = true;
    bool holiday_bonus_eligible = false;

    bool operator==(const CaseData&) const = default;

    // ---- derived values
    bool is_substitute() const { return contract_type == "기간제근로자(대체)"; }
    std::int64_t weekly_workdays() const;
    double weekly_hours() const { return daily_hours * static_cast<double>(weekly_workdays()); }
    rules::workdays::WorkPattern pattern() const;
    rules::wage_system::Contract contract() const;

    // ---- case file
    static CaseData from_form(const Json& raw);
    static CaseData from_dict(const Json& raw);
    // The case-file map: `_app_version`, then every field in declaration order.
    Json to_dict() const;
    std::string to_json() const;
    void save(const std::filesystem::path& path) const;
    static CaseData load(const std::filesystem::path& path);

    // ---- interpretation of the free-text inputs
    std::optional<Date> service_start() const;
    BonusEligibility bonus_eligibility(YearMonth month) const;
    rules::tables::Institution institution_enum() const { return rules::tables::Institution::SCHOOL; }
    rules::daily::WeeklyHolidayHours holiday_basis() const;
    std::optional<rules::tables::PayGrade> selected_pay_grade() const;
    static MonthMap month_int_map(std::string_view text, std::string_view label);
    MonthMap monthly_extra_paid_holidays() const;
    MonthMap monthly_paid_days_changes() const;
    MonthMap monthly_counted_paid_days_changes() const;
    static std::vector<Date> date_list(std::string_view text, std::string_view label);
    static std::vector<std::int64_t> week_list(std::string_view text, std::string_view label);
    std::map<Date, rules::daily::Attendance> attendance() const;
    std::map<std::int64_t, bool> week_overrides() const;
    std::vector<Period> calendar_periods(std::string_view kind) const;
    std::vector<Period> vacation_periods() const;
    std::set<Date> cleaning_days() const;
    std::vector<std::pair<Date, std::string>> excluded_cleaning_days() const;

    // ---- amounts and checks
    Amounts suggested_amounts(std::optional<Date> on = std::nullopt) const;
    Amounts monthly_amounts(YearMonth month) const;
    // The same with the dates and the grade already read (the typed case passes its own).
    AmountBasis amount_basis() const;
    Amounts suggested_amounts_on(Date day, const AmountBasis& basis) const;
    Amounts monthly_amounts_from(YearMonth month, Date reference_day, const AmountBasis& basis) const;
    // The same in the fixed allowance order, for many months: what every month starts from
    // (the typed amounts and the suggestion on the reference day) is passed in.
    rules::monthly::Allowances typed_allowances() const;
    rules::monthly::Allowances suggested_allowances_on(Date day, const AmountBasis& basis) const;
    rules::monthly::Allowances monthly_allowances(YearMonth month, const rules::monthly::Allowances& typed,
                                                  const rules::monthly::Allowances& reference,
                                                  const AmountBasis& basis) const;
    // The input problems, as `interpret` (typed_case.h) finds them.
    std::vector<std::string> problems() const;
};

// Reads a case-file text: UTF-8 (a leading byte-order mark is skipped), JSON.
// Integers beyond 64 bits are kept apart so that conversions can refuse them.
Json parse_case_json(std::string_view text);

}  // namespace kelvo::cases::model

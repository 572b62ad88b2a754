/*
 * Turns a month into a reference date for each bonus, then tests that date against the employment
 * period and the months of service. The worded verdicts and the plain booleans both get their
 * answer from ground(), so a change to the conditions belongs there and reaches both; judge() only
 * adds the text.
 */
#include "kelvo/rules/eligibility.h"

#include <algorithm>

#include "kelvo/rules/tables.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::rules::eligibility {

std::optional<Date> regular_bonus_pay_day(YearMonth month) {
    const auto& months = tables::REGULAR_BONUS_MONTHS;
    if (std::find(months.begin(), months.end(), month_of(month)) == months.end()) return std::nullopt;
    // 2025-03, if it is a listed month, gives 2025-03-17.
    return month / std::chrono::day{PAY_DAY_OF_MONTH};
}

std::optional<Date> holiday_bonus_pay_day(YearMonth month) { return tables::lunar_holiday_in_month(first_day(month)); }

// Reaching the date from month_period_end is enough; the reference need not lie beyond it.
bool has_continuous_service(Date service_start, Date reference, std::int64_t months) {
    return reference >= workdays::month_period_end(service_start, months);
}

namespace {

enum class Ground { PAYABLE, NOT_PAY_MONTH, NOT_EMPLOYED, SERVICE_TOO_SHORT };

// The first failing test decides the reason, and the order also guards the dereferences: each
// optional is checked before it is read.
Ground ground(std::optional<Date> reference, std::int64_t months, std::optional<Date> start, std::optional<Date> end) {
    if (!reference) return Ground::NOT_PAY_MONTH;
    // With either date unknown, employment and service go untested and the pay month alone
    // decides.
    if (!start || !end) return Ground::PAYABLE;
    // Both ends are inclusive: someone whose last day is the reference date still counts as
    // employed.
    if (*reference < *start || *reference > *end) return Ground::NOT_EMPLOYED;
    if (!has_continuous_service(*start, *reference, months)) return Ground::SERVICE_TOO_SHORT;
    return Ground::PAYABLE;
}

Verdict judge(const std::string& label, std::optional<Date> reference, std::int64_t months,
              std::optional<Date> start, std::optional<Date> end) {
    switch (ground(reference, months, start, end)) {
        case Ground::PAYABLE:
            return {true, ""};
        case Ground::NOT_PAY_MONTH:
            return {false, label + " 지급월이 아닙니다"};
        case Ground::NOT_EMPLOYED:
            return {false, label + " 기준일(" + iso(*reference) + ")에 재직 중이 아닙니다"};
        case Ground::SERVICE_TOO_SHORT:
            break;
    }
    // Reference and start both hold values here, because ground() reports short service only after
    // checking them.
    return {false, label + " 기준일(" + iso(*reference) + ") 기준 계속근로 " + std::to_string(months) +
                       "개월 미만 (기산일 " + iso(*start) + ")"};
}

}  // namespace

Verdict regular_bonus(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month) {
    return judge("정기상여금", regular_bonus_pay_day(month), REGULAR_BONUS_SERVICE_MONTHS,
                 service_start, service_end);
}

Verdict holiday_bonus(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month) {
    return judge("명절휴가비", holiday_bonus_pay_day(month), HOLIDAY_BONUS_SERVICE_MONTHS,
                 service_start, service_end);
}

bool regular_bonus_payable(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month) {
    return ground(regular_bonus_pay_day(month), REGULAR_BONUS_SERVICE_MONTHS, service_start, service_end) ==
           Ground::PAYABLE;
}

bool holiday_bonus_payable(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month) {
    return ground(holiday_bonus_pay_day(month), HOLIDAY_BONUS_SERVICE_MONTHS, service_start, service_end) ==
           Ground::PAYABLE;
}

}  // namespace kelvo::rules::eligibility

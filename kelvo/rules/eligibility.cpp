#include "kelvo/rules/eligibility.h"

#include <algorithm>

#include "kelvo/rules/tables.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::rules::eligibility {

std::optional<Date> regular_bonus_pay_day(YearMonth month) {
    const auto& months = tables::REGULAR_BONUS_MONTHS;
    if (std::find(months.begin(), months.end(), month_of(month)) == months.end()) return std::nullopt;
    return month / std::chrono::day{PAY_DAY_OF_MONTH};
}

std::optional<Date> holiday_bonus_pay_day(YearMonth month) { return tables::lunar_holiday_in_month(first_day(month)); }

bool has_continuous_service(Date service_start, Date reference, std::int64_t months) {
    return reference >= workdays::month_period_end(service_start, months);
}

namespace {

Verdict judge(const std::string& label, std::optional<Date> reference, std::int64_t months,
              std::optional<Date> start, std::optional<Date> end) {
    if (!reference) return {false, label + " 지급월이 아닙니다"};
    if (!start || !end) return {true, ""};
    std::string ref = iso(*reference);
    if (*reference < *start || *reference > *end)
        return {false, label + " 기준일(" + ref + ")에 재직 중이 아닙니다"};
    if (!has_continuous_service(*start, *reference, months))
        return {false, label + " 기준일(" + ref + ") 기준 계속근로 " + std::to_string(months) +
                           "개월 미만 (기산일 " + iso(*start) + ")"};
    return {true, ""};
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

}  // namespace kelvo::rules::eligibility

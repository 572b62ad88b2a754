// Whether the worker qualifies for the regular bonus and the holiday bonus in a month.
#pragma once

#include <optional>
#include <string>

#include "kelvo/types.h"

namespace kelvo::rules::eligibility {

inline constexpr unsigned PAY_DAY_OF_MONTH = 17;
inline constexpr std::int64_t REGULAR_BONUS_SERVICE_MONTHS = 3;
inline constexpr std::int64_t HOLIDAY_BONUS_SERVICE_MONTHS = 1;

struct Verdict {
    bool payable;
    std::string reason;  // empty when payable
    bool operator==(const Verdict&) const = default;
};

std::optional<Date> regular_bonus_pay_day(YearMonth month);
std::optional<Date> holiday_bonus_pay_day(YearMonth month);
bool has_continuous_service(Date service_start, Date reference, std::int64_t months);
Verdict regular_bonus(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month);
Verdict holiday_bonus(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month);
// Whether those verdicts are payable, without writing their reasons.
bool regular_bonus_payable(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month);
bool holiday_bonus_payable(std::optional<Date> service_start, std::optional<Date> service_end, YearMonth month);

}  // namespace kelvo::rules::eligibility

/*
 * Decides whether a contract is paid by the day or by the month, and splits an extended contract
 * where the answer changes. judge asks for enough weekly hours and a full month; segments applies
 * it to the original term and then to the whole term, and system_on looks a day up in the result.
 * Segments are worked out anew on each call.
 */
#include "kelvo/rules/wage_system.h"

namespace kelvo::rules::wage_system {

std::string_view text(WageSystem s) { return s == WageSystem::DAILY ? "일급제" : "월급제"; }

std::optional<WageSystem> wage_system_from_text(std::string_view t) {
    if (t == text(WageSystem::DAILY)) return WageSystem::DAILY;
    if (t == text(WageSystem::MONTHLY)) return WageSystem::MONTHLY;
    return std::nullopt;
}

// A start on 15 January needs an end on 14 February or later.
bool is_at_least_one_month(Date start, Date end) { return end >= workdays::month_period_end(start, 1); }

WageSystem judge(Date start, Date end, double weekly_hours) {
    if (weekly_hours < MIN_WEEKLY_HOURS_FOR_MONTHLY) return WageSystem::DAILY;
    if (!is_at_least_one_month(start, end)) return WageSystem::DAILY;
    return WageSystem::MONTHLY;
}

Contract::Contract(Date start, Date end, double daily_hours, WorkPattern pattern,
                   std::optional<Date> extension_start)
    : start_(start), end_(end), daily_hours_(daily_hours), pattern_(std::move(pattern)),
      extension_start_(extension_start) {
    if (end_ < start_) throw ValidationError("계약종료일이 계약시작일보다 빠릅니다");
    // Starting after the first day leaves the original term at least one day long.
    if (extension_start_ && !(start_ < *extension_start_ && *extension_start_ <= end_))
        throw ValidationError("연장 적용일은 계약시작일 다음 날부터 계약종료일 사이여야 합니다");
}

bool Contract::is_short_time() const {
    double w = weekly_hours();
    return w >= 15 && w < 40;
}

double Contract::part_time_ratio() const { return is_short_time() ? weekly_hours() / 40 : 1.0; }

std::vector<Segment> Contract::segments() const {
    double w = weekly_hours();
    if (!extension_start_) return {Segment{judge(start_, end_, w), start_, end_}};
    Date first_end = add_days(*extension_start_, -1);
    WageSystem first = judge(start_, first_end, w);
    // Judged from the original start, so a short contract can become monthly through its
    // extension; the reverse cannot happen.
    WageSystem second = judge(start_, end_, w);
    if (first == second) return {Segment{first, start_, end_}};
    return {Segment{first, start_, first_end}, Segment{second, *extension_start_, end_}};
}

std::optional<WageSystem> Contract::system_on(Date day) const {
    for (const auto& s : segments())
        if (s.start <= day && day <= s.end) return s.system;
    return std::nullopt;
}

}  // namespace kelvo::rules::wage_system

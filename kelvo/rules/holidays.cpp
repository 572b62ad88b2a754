#include "kelvo/rules/holidays.h"

#include <unordered_map>

namespace kelvo::rules::holidays {

namespace {

PublicHoliday row(Date d, const char* name, bool substitute = false, bool vacation_paid = false,
                  bool lunar_break = false) {
    return PublicHoliday{d, name, substitute, vacation_paid, lunar_break};
}

constexpr bool S = true;   // substitute
constexpr bool V = true;   // vacation_paid
constexpr bool L = true;   // lunar_break
constexpr bool _ = false;

}  // namespace

const std::vector<PublicHoliday>& HOLIDAY_ROWS() {
    static const std::vector<PublicHoliday> rows{
        row(ymd(2025, 1, 1), "1월 1일", _, V),
        row(ymd(2025, 1, 27), "임시공휴일"),
        row(ymd(2025, 1, 28), "설날 전날", _, V, L),
        row(ymd(2025, 1, 29), "설날", _, V, L),
        row(ymd(2025, 1, 30), "설날 다음날", _, V, L),
        row(ymd(2025, 3, 1), "3·1절"),
        row(ymd(2025, 3, 3), "3·1절 대체공휴일", S),
        row(ymd(2025, 5, 1), "근로자의 날"),
        row(ymd(2025, 5, 5), "어린이날·부처님오신날"),
        row(ymd(2025, 5, 6), "대체공휴일", S),
        row(ymd(2025, 6, 3), "제21대 대통령선거일"),
        row(ymd(2025, 6, 6), "현충일"),
        row(ymd(2025, 8, 15), "광복절", _, V),
        row(ymd(2025, 10, 3), "개천절"),
        row(ymd(2025, 10, 5), "추석 전날", _, _, L),
        row(ymd(2025, 10, 6), "추석", _, _, L),
        row(ymd(2025, 10, 7), "추석 다음날", _, _, L),
        row(ymd(2025, 10, 8), "추석 대체공휴일", S),
        row(ymd(2025, 10, 9), "한글날"),
        row(ymd(2025, 12, 25), "기독탄신일"),
        row(ymd(2026, 1, 1), "1월 1일", _, V),
        row(ymd(2026, 2, 16), "설날 전날", _, V, L),
        row(ymd(2026, 2, 17), "설날", _, V, L),
        row(ymd(2026, 2, 18), "설날 다음날", _, V, L),
        row(ymd(2026, 3, 1), "3·1절"),
        row(ymd(2026, 3, 2), "3·1절 대체공휴일", S),
        row(ymd(2026, 5, 1), "근로자의 날"),
        row(ymd(2026, 5, 5), "어린이날"),
        row(ymd(2026, 5, 24), "부처님오신날"),
        row(ymd(2026, 5, 25), "부처님오신날 대체공휴일", S),
        row(ymd(2026, 6, 3), "제9회 전국동시지방선거일"),
        row(ymd(2026, 6, 6), "현충일"),
        row(ymd(2026, 7, 17), "제헌절"),
        row(ymd(2026, 8, 15), "광복절", _, V),
        row(ymd(2026, 8, 17), "광복절 대체공휴일", S),
        row(ymd(2026, 9, 24), "추석 전날", _, _, L),
        row(ymd(2026, 9, 25), "추석", _, _, L),
        row(ymd(2026, 9, 26), "추석 다음날", _, _, L),
        row(ymd(2026, 10, 3), "개천절"),
        row(ymd(2026, 10, 5), "개천절 대체공휴일", S),
        row(ymd(2026, 10, 9), "한글날"),
        row(ymd(2026, 12, 25), "기독탄신일"),
        row(ymd(2027, 1, 1), "1월 1일", _, V),
        row(ymd(2027, 2, 6), "설날 전날", _, V, L),
        row(ymd(2027, 2, 7), "설날", _, V, L),
        row(ymd(2027, 2, 8), "설날 다음날", _, V, L),
        row(ymd(2027, 2, 9), "설날 대체공휴일", S),
        row(ymd(2027, 3, 1), "3·1절"),
        row(ymd(2027, 5, 1), "노동절"),
        row(ymd(2027, 5, 3), "노동절 대체공휴일", S),
        row(ymd(2027, 5, 5), "어린이날"),
        row(ymd(2027, 5, 13), "부처님오신날"),
        row(ymd(2027, 6, 6), "현충일"),
        row(ymd(2027, 7, 17), "제헌절"),
        row(ymd(2027, 7, 19), "제헌절 대체공휴일", S),
        row(ymd(2027, 8, 15), "광복절", _, V),
        row(ymd(2027, 8, 16), "광복절 대체공휴일", S),
        row(ymd(2027, 9, 14), "추석 전날", _, _, L),
        row(ymd(2027, 9, 15), "추석", _, _, L),
        row(ymd(2027, 9, 16), "추석 다음날", _, _, L),
        row(ymd(2027, 10, 3), "개천절"),
        row(ymd(2027, 10, 4), "개천절 대체공휴일", S),
        row(ymd(2027, 10, 9), "한글날"),
        row(ymd(2027, 10, 11), "한글날 대체공휴일", S),
        row(ymd(2027, 12, 25), "기독탄신일"),
        row(ymd(2027, 12, 27), "기독탄신일 대체공휴일", S),
    };
    return rows;
}

const std::set<int>& SUPPORTED_YEARS() {
    static const std::set<int> years = [] {
        std::set<int> y;
        for (const auto& h : HOLIDAY_ROWS()) y.insert(year_of(h.day));
        return y;
    }();
    return years;
}

namespace {

const std::unordered_map<std::int64_t, const PublicHoliday*>& by_day() {
    static const auto map = [] {
        std::unordered_map<std::int64_t, const PublicHoliday*> m;
        for (const auto& h : HOLIDAY_ROWS()) m.emplace(to_days(h.day).time_since_epoch().count(), &h);
        return m;
    }();
    return map;
}

}  // namespace

const PublicHoliday* public_holiday(Date d) {
    const auto& m = by_day();
    auto it = m.find(to_days(d).time_since_epoch().count());
    return it == m.end() ? nullptr : it->second;
}

bool is_vacation_paid_holiday(Date d) {
    const PublicHoliday* h = public_holiday(d);
    return h && h->vacation_paid;
}

}  // namespace kelvo::rules::holidays

#include "kelvo/rules/holidays.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kelvo/rules/workdays.h"

namespace {

using kelvo::add_days;
using kelvo::Date;
using kelvo::iso;
using kelvo::ymd;
using namespace kelvo::rules::holidays;

struct Row {
    Date day;
    const char* weekday;
    const char* name;
    bool substitute, vacation_paid, lunar_break;
};

constexpr bool Y = true;
constexpr bool N = false;

// The official table with each row's weekday as printed beside it.
const Row ROWS[] = {
    {ymd(2025, 1, 1), "수", "1월 1일", N, Y, N},
    {ymd(2025, 1, 27), "월", "임시공휴일", N, N, N},
    {ymd(2025, 1, 28), "화", "설날 전날", N, Y, Y},
    {ymd(2025, 1, 29), "수", "설날", N, Y, Y},
    {ymd(2025, 1, 30), "목", "설날 다음날", N, Y, Y},
    {ymd(2025, 3, 1), "토", "3\u00b71절", N, N, N},
    {ymd(2025, 3, 3), "월", "3\u00b71절 대체공휴일", Y, N, N},
    {ymd(2025, 5, 1), "목", "근로자의 날", N, N, N},
    {ymd(2025, 5, 5), "월", "어린이날\u00b7부처님오신날", N, N, N},
    {ymd(2025, 5, 6), "화", "대체공휴일", Y, N, N},
    {ymd(2025, 6, 3), "화", "제21대 대통령선거일", N, N, N},
    {ymd(2025, 6, 6), "금", "현충일", N, N, N},
    {ymd(2025, 8, 15), "금", "광복절", N, Y, N},
    {ymd(2025, 10, 3), "금", "개천절", N, N, N},
    {ymd(2025, 10, 5), "일", "추석 전날", N, N, Y},
    {ymd(2025, 10, 6), "월", "추석", N, N, Y},
    {ymd(2025, 10, 7), "화", "추석 다음날", N, N, Y},
    {ymd(2025, 10, 8), "수", "추석 대체공휴일", Y, N, N},
    {ymd(2025, 10, 9), "목", "한글날", N, N, N},
    {ymd(2025, 12, 25), "목", "기독탄신일", N, N, N},
    {ymd(2026, 1, 1), "목", "1월 1일", N, Y, N},
    {ymd(2026, 2, 16), "월", "설날 전날", N, Y, Y},
    {ymd(2026, 2, 17), "화", "설날", N, Y, Y},
    {ymd(2026, 2, 18), "수", "설날 다음날", N, Y, Y},
    {ymd(2026, 3, 1), "일", "3\u00b71절", N, N, N},
    {ymd(2026, 3, 2), "월", "3\u00b71절 대체공휴일", Y, N, N},
    {ymd(2026, 5, 1), "금", "근로자의 날", N, N, N},
    {ymd(2026, 5, 5), "화", "어린이날", N, N, N},
    {ymd(2026, 5, 24), "일", "부처님오신날", N, N, N},
    {ymd(2026, 5, 25), "월", "부처님오신날 대체공휴일", Y, N, N},
    {ymd(2026, 6, 3), "수", "제9회 전국동시지방선거일", N, N, N},
    {ymd(2026, 6, 6), "토", "현충일", N, N, N},
    {ymd(2026, 7, 17), "금", "제헌절", N, N, N},
    {ymd(2026, 8, 15), "토", "광복절", N, Y, N},
    {ymd(2026, 8, 17), "월", "광복절 대체공휴일", Y, N, N},
    {ymd(2026, 9, 24), "목", "추석 전날", N, N, Y},
    {ymd(2026, 9, 25), "금", "추석", N, N, Y},
    {ymd(2026, 9, 26), "토", "추석 다음날", N, N, Y},
    {ymd(2026, 10, 3), "토", "개천절", N, N, N},
    {ymd(2026, 10, 5), "월", "개천절 대체공휴일", Y, N, N},
    {ymd(2026, 10, 9), "금", "한글날", N, N, N},
    {ymd(2026, 12, 25), "금", "기독탄신일", N, N, N},
    {ymd(2027, 1, 1), "금", "1월 1일", N, Y, N},
    {ymd(2027, 2, 6), "토", "설날 전날", N, Y, Y},
    {ymd(2027, 2, 7), "일", "설날", N, Y, Y},
    {ymd(2027, 2, 8), "월", "설날 다음날", N, Y, Y},
    {ymd(2027, 2, 9), "화", "설날 대체공휴일", Y, N, N},
    {ymd(2027, 3, 1), "월", "3\u00b71절", N, N, N},
    {ymd(2027, 5, 1), "토", "노동절", N, N, N},
    {ymd(2027, 5, 3), "월", "노동절 대체공휴일", Y, N, N},
    {ymd(2027, 5, 5), "수", "어린이날", N, N, N},
    {ymd(2027, 5, 13), "목", "부처님오신날", N, N, N},
    {ymd(2027, 6, 6), "일", "현충일", N, N, N},
    {ymd(2027, 7, 17), "토", "제헌절", N, N, N},
    {ymd(2027, 7, 19), "월", "제헌절 대체공휴일", Y, N, N},
    {ymd(2027, 8, 15), "일", "광복절", N, Y, N},
    {ymd(2027, 8, 16), "월", "광복절 대체공휴일", Y, N, N},
    {ymd(2027, 9, 14), "화", "추석 전날", N, N, Y},
    {ymd(2027, 9, 15), "수", "추석", N, N, Y},
    {ymd(2027, 9, 16), "목", "추석 다음날", N, N, Y},
    {ymd(2027, 10, 3), "일", "개천절", N, N, N},
    {ymd(2027, 10, 4), "월", "개천절 대체공휴일", Y, N, N},
    {ymd(2027, 10, 9), "토", "한글날", N, N, N},
    {ymd(2027, 10, 11), "월", "한글날 대체공휴일", Y, N, N},
    {ymd(2027, 12, 25), "토", "기독탄신일", N, N, N},
    {ymd(2027, 12, 27), "월", "기독탄신일 대체공휴일", Y, N, N},
};

std::string describe(const PublicHoliday& h) {
    return iso(h.day) + " " + h.name + " substitute=" + (h.substitute ? "yes" : "no") +
           " vacation_paid=" + (h.vacation_paid ? "yes" : "no") +
           " lunar_break=" + (h.lunar_break ? "yes" : "no");
}

PublicHoliday expected_of(const Row& r) {
    return PublicHoliday{r.day, r.name, r.substitute, r.vacation_paid, r.lunar_break};
}

TEST(HolidayTable, WeekdayOfEveryRowMatchesTheCalendar) {
    for (const auto& r : ROWS)
        EXPECT_EQ(kelvo::rules::workdays::weekday_ko(r.day), r.weekday) << iso(r.day);
}

TEST(HolidayTable, HoldsTheRowsOfEachYearInOrderWithTheirNamesAndFlags) {
    const auto& rows = HOLIDAY_ROWS();
    ASSERT_EQ(rows.size(), std::size(ROWS));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(describe(rows[i]), describe(expected_of(ROWS[i]))) << "row " << i + 1;
}

TEST(HolidayTable, NamesUseTheMiddleDot) {
    const PublicHoliday* h = public_holiday(ymd(2026, 3, 1));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->name, "3\xC2\xB7" "1절");
    const PublicHoliday* both = public_holiday(ymd(2025, 5, 5));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->name, "어린이날\xC2\xB7부처님오신날");
}

TEST(HolidayTable, SupportedYearsAre2025To2027) {
    EXPECT_EQ(SUPPORTED_YEARS(), (std::set<int>{2025, 2026, 2027}));
}

// Every day from 2024 to 2028 is looked up: the listed dates give their row, no other date
// (ordinary weekends and every day of the unsupported years included) gives anything.
TEST(PublicHolidayLookup, FindsExactlyTheListedDates) {
    std::map<Date, const Row*> listed;
    for (const auto& r : ROWS) listed[r.day] = &r;
    for (Date d = ymd(2024, 1, 1); d <= ymd(2028, 12, 31); d = add_days(d, 1)) {
        const auto it = listed.find(d);
        const PublicHoliday* h = public_holiday(d);
        if (it == listed.end()) {
            EXPECT_EQ(h, nullptr) << iso(d) << " is not a public holiday";
            EXPECT_FALSE(is_vacation_paid_holiday(d)) << iso(d);
        } else {
            ASSERT_NE(h, nullptr) << iso(d);
            EXPECT_EQ(*h, expected_of(*it->second)) << describe(*h);
            EXPECT_EQ(is_vacation_paid_holiday(d), it->second->vacation_paid) << iso(d);
        }
    }
}

// The dates agree with an independent calendar (npm @hyunbinseo/holidays-kr, installed by the
// set-up as test data), except 1 May 2025, which the office's table keeps as a paid holiday.
TEST(HolidayTable, DatesAgreeWithAnIndependentCalendar) {
    namespace fs = std::filesystem;
    const fs::path folder = KELVO_HOLIDAY_REFERENCE;
    if (!fs::exists(folder / "node_modules" / "@hyunbinseo" / "holidays-kr" / "package.json") ||
        std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "@hyunbinseo/holidays-kr or node not installed (scripts/install-deps)";
    const fs::path script = fs::path(KELVO_SOURCE_DIR) / "tests" / "rules" / "holidays_reference.mjs";
    const std::string command = "node '" + script.string() + "' '" + folder.string() + "' 2025 2026 2027";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> theirs;
    char line[64];
    while (std::fgets(line, sizeof line, pipe)) theirs.insert(std::string(line, 10));
    ASSERT_EQ(::pclose(pipe), 0) << command;

    std::set<std::string> ours;
    for (const auto& h : HOLIDAY_ROWS()) ours.insert(iso(h.day));
    EXPECT_EQ(ours.erase("2025-05-01"), 1u);
    EXPECT_EQ(ours, theirs);
}

}  // namespace

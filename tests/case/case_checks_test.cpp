// Amount suggestion, the amounts of each month, and the input checks of a case.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/types.h"

namespace {

using kelvo::Date;
using kelvo::ValidationError;
using kelvo::ymd;
namespace model = kelvo::cases::model;
using model::CaseData;
using model::Json;

// "기본급=… 특수업무수당=… …" in map order, or "error: " and the message.
std::string show(const std::function<model::Amounts()>& f) {
    // The loop walks the temporary map that f returns, which range-for keeps alive until the loop
    // ends. Only ValidationError becomes text, so another exception type escapes and fails the
    // test instead of passing as an expected message.
    try {
        std::string out;
        for (const auto& [name, value] : f()) out += (out.empty() ? "" : " ") + name + "=" + std::to_string(value);
        return out;
    } catch (const ValidationError& e) {
        return std::string("error: ") + e.what();
    }
}

// The eight amounts in their fixed order.
std::string amounts(long base, long special, long risk, long meal, long longevity, long regular, long holiday,
                    long family) {
    // Spells out the text that show builds from a map, so the names, their order and the single
    // spaces must match it exactly. The order belongs to the Amounts type: plain string order
    // would put 가족수당 first.
    return "기본급=" + std::to_string(base) + " 특수업무수당=" + std::to_string(special) + " 위험수당=" +
           std::to_string(risk) + " 정액급식비=" + std::to_string(meal) + " 근속수당=" + std::to_string(longevity) +
           " 정기상여금=" + std::to_string(regular) + " 명절휴가비=" + std::to_string(holiday) + " 가족수당=" +
           std::to_string(family);
}

// Sets only the contract dates and leaves every other field at its default, so a test shows just
// the fields its result depends on.
CaseData starting(const char* start, const char* end = "2026-12-31") {
    CaseData c;
    c.start = start;
    c.end = end;
    return c;
}

// One row of the proposal table. set changes a case whose end date is already filled in, on is
// handed to suggested_amounts as the reference day, and nullopt leaves that day to be found from
// the case itself.
struct SuggestionCase {
    const char* what;
    std::function<void(CaseData&)> set;
    std::optional<Date> on;
    std::string expected;
};

// The rates depend on one reference day: the given day comes first, then the settlement month,
// then the contract start, and with none of them the call fails. Base pay is 2066000 in the rows
// before March 2026 and 2144500 from then on. A cook's special-duty amount is 5% of base pay
// rounded down to ten: 2144500 gives 107225, so 107220.
TEST(CaseSuggestedAmounts, ProposesTheStandardMonthlyAmounts) {
    const SuggestionCase cases[] = {
        {"default from 2026-03-02", [](CaseData& c) { c.start = "2026-03-02"; }, std::nullopt,
         amounts(2144500, 0, 0, 160000, 0, 0, 0, 0)},
        {"2025 base pay before March 2026", [](CaseData& c) { c.start = "2026-02-02"; }, std::nullopt,
         amounts(2066000, 0, 0, 160000, 0, 0, 0, 0)},
        {"cook", [](CaseData& c) { c.start = "2026-03-02"; c.job_type = "조리사"; }, std::nullopt,
         amounts(2144500, 107220, 70000, 160000, 0, 0, 0, 0)},
        {"cook on the 2025 base pay", [](CaseData& c) { c.start = "2026-02-02"; c.job_type = "조리사"; }, std::nullopt,
         amounts(2066000, 103300, 70000, 160000, 0, 0, 0, 0)},
        {"cook's assistant drops a typed special-duty amount",
         [](CaseData& c) {
             c.start = "2026-03-02";
             c.job_type = "조리실무사";
             // Both typed values lose here: the special-duty amount becomes 0 and the risk amount
             // becomes the job's 70000. monthly_amounts treats a typed special-duty amount for
             // this job differently and keeps it.
             c.amounts["특수업무수당"] = 55555;
             c.amounts["위험수당"] = 1;
         },
         std::nullopt, amounts(2144500, 0, 70000, 160000, 0, 0, 0, 0)},
        {"librarian keeps the typed risk amount, rounded down",
         [](CaseData& c) {
             c.start = "2026-03-02";
             c.job_type = "사서";
             // The job's fixed 20000 replaces the typed 99999, while the risk amount has no fixed
             // value for this job and is carried over as 12340.
             c.amounts["특수업무수당"] = 99999;
             c.amounts["위험수당"] = 12345;
         },
         std::nullopt, amounts(2344500, 20000, 12340, 160000, 0, 0, 0, 0)},
        {"job under a separate standard carries typed amounts over",
         [](CaseData& c) {
             c.start = "2026-03-02";
             c.job_type = "영상기사";
             // Typed base pay is not carried over with the other two: the proposal is 0 because
             // this job has no standard base pay here. The allowances are kept, rounded down to
             // tens.
             c.amounts["기본급"] = 3000000;
             c.amounts["특수업무수당"] = 33333;
             c.amounts["위험수당"] = 44444;
         },
         std::nullopt, amounts(0, 33330, 44440, 160000, 0, 0, 0, 0)},
        {"a chosen grade applies to any job",
         [](CaseData& c) {
             c.start = "2026-03-02";
             c.job_type = "영상기사";
             // Without a chosen grade this job is proposed a base pay of 0. Choosing one gives
             // 2344500, the same figure the librarian gets from the job alone.
             c.pay_grade_selection = "1유형";
         },
         std::nullopt, amounts(2344500, 0, 0, 160000, 0, 0, 0, 0)},
        {"negative typed amounts round away from zero",
         [](CaseData& c) {
             c.start = "2026-03-02";
             // Rounding goes down to the next lower multiple of ten, not towards zero, so -15
             // becomes -20. Plain integer division would give -10.
             c.amounts["위험수당"] = -15;
         },
         std::nullopt, amounts(2144500, 0, -20, 160000, 0, 0, 0, 0)},
        {"family and service",
         [](CaseData& c) {
             c.start = "2026-03-02";
             c.family_spouse = true;
             c.family_children = 2;
             c.family_other_dependents = 1;
             c.longevity_years = 3;
         },
         std::nullopt, amounts(2144500, 0, 0, 160000, 123000, 0, 0, 190000)},
        {"service on 2025 rates",
         [](CaseData& c) {
             // The service allowance follows the reference day just as base pay does: three years
             // give 120000 in February 2026 and 123000 in March.
             c.start = "2026-02-02";
             c.longevity_years = 3;
         },
         std::nullopt, amounts(2066000, 0, 0, 160000, 120000, 0, 0, 0)},
        {"regular bonus in January", [](CaseData& c) { c.start = "2025-09-01"; }, ymd(2026, 1, 5),
         amounts(2066000, 0, 0, 160000, 0, 500000, 0, 0)},
        {"regular bonus in August", [](CaseData& c) { c.start = "2025-09-01"; }, ymd(2026, 8, 1),
         amounts(2144500, 0, 0, 160000, 0, 500000, 0, 0)},
        {"regular bonus not requested",
         [](CaseData& c) {
             // The flag has to be switched off explicitly, since the two rows above get 500000
             // without setting it. Everything else equals the August row, so the flag alone
             // removes the bonus.
             c.start = "2025-09-01";
             c.regular_bonus_eligible = false;
         },
         ymd(2026, 8, 1), amounts(2144500, 0, 0, 160000, 0, 0, 0, 0)},
        {"regular bonus without three months of service", [](CaseData& c) { c.start = "2026-06-01"; }, ymd(2026, 8, 1),
         amounts(2144500, 0, 0, 160000, 0, 0, 0, 0)},
        {"holiday bonus in the month of 설날",
         [](CaseData& c) {
             c.start = "2025-09-01";
             // The settlement month outranks the start date, so the proposal is for February 2026
             // although the contract began in September 2025. The bonus is 1072250, half of
             // 2144500, even though the base pay proposed for that month is still 2066000.
             c.settlement_month = "2026-02";
             c.holiday_bonus_eligible = true;
         },
         std::nullopt, amounts(2066000, 0, 0, 160000, 0, 0, 1072250, 0)},
        {"holiday bonus of 2025",
         [](CaseData& c) {
             c.start = "2025-09-01";
             // The holiday bonus is off unless requested, unlike the regular bonus. October 2025
             // also has its own meal amount, 150000, against 160000 in the 2026 rows.
             c.holiday_bonus_eligible = true;
         },
         ymd(2025, 10, 1), amounts(2066000, 0, 0, 150000, 0, 0, 925000, 0)},
        {"holiday bonus without a month of service",
         [](CaseData& c) {
             // February 2026 is a holiday month and the bonus is requested, but a start on the
             // 10th leaves less than a month of service, so the result is 0.
             c.start = "2026-02-10";
             c.settlement_month = "2026-02";
             c.holiday_bonus_eligible = true;
         },
         std::nullopt, amounts(2066000, 0, 0, 160000, 0, 0, 0, 0)},
        {"holiday bonus not requested",
         [](CaseData& c) {
             c.start = "2025-09-01";
             c.settlement_month = "2026-02";
         },
         std::nullopt, amounts(2066000, 0, 0, 160000, 0, 0, 0, 0)},
        {"settlement month before start",
         [](CaseData& c) {
             // The unreadable start raises no error because the settlement month already supplies
             // the reference day and the start is not needed for these amounts.
             c.start = "x";
             c.settlement_month = "2026-02";
         },
         std::nullopt, amounts(2066000, 0, 0, 160000, 0, 0, 0, 0)},
        {"given day before everything",
         [](CaseData& c) {
             // With a day passed in, neither unreadable text stops the proposal.
             c.start = "x";
             c.settlement_month = "x";
         },
         ymd(2026, 3, 1), amounts(2144500, 0, 0, 160000, 0, 0, 0, 0)},
        {"nothing to go by", [](CaseData&) {}, std::nullopt,
         "error: 기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요"},
        {"malformed settlement month",
         [](CaseData& c) {
             // A malformed settlement month is an error in its own right. It does not fall back to
             // the start date, which is malformed too: the message names the month.
             c.start = "x";
             c.settlement_month = "2026-13";
         },
         std::nullopt, "error: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {"malformed start", [](CaseData& c) { c.start = "2026-02-30"; }, std::nullopt,
         "error: 달력에 없는 날짜입니다: '2026-02-30'"},
    };
    // Each row starts from a fresh case, so nothing set by one row reaches the next.
    for (const auto& k : cases) {
        CaseData c;
        c.end = "2026-12-31";
        k.set(c);
        EXPECT_EQ(show([&] { return c.suggested_amounts(k.on); }), k.expected) << k.what;
    }
}

// monthly_amounts tells proposed amounts from typed ones by value: a stored amount equal to the
// proposal for the reference day is worked out again for the month asked for, and a different one
// is kept. No separate mark is needed on the stored amounts, but the reference day must stay the
// one the proposal was made for.
TEST(CaseMonthlyAmounts, ProposedAmountsFollowTheMonthTypedAmountsStay) {
    CaseData c = starting("2026-02-02");
    c.longevity_years = 3;
    c.amounts = c.suggested_amounts();
    EXPECT_EQ(c.amounts["기본급"], 2066000);
    EXPECT_EQ(show([&] { return c.monthly_amounts(kelvo::year_month(2026, 2)); }), amounts(2066000, 0, 0, 160000, 120000, 0, 0, 0));
    EXPECT_EQ(show([&] { return c.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(2144500, 0, 0, 160000, 123000, 0, 0, 0));

    // These three values differ from the February proposals of 2066000, 120000 and 0, so they
    // count as typed and hold in every month checked, across the March change of rates. The family
    // amount is still rounded down, from 12345 to 12340.
    c.amounts["기본급"] = 2100000;
    c.amounts["근속수당"] = 100000;
    c.amounts["가족수당"] = 12345;
    for (unsigned month : {2u, 3u, 7u})
        EXPECT_EQ(show([&] { return c.monthly_amounts(kelvo::year_month(2026, month)); }), amounts(2100000, 0, 0, 160000, 100000, 0, 0, 12340))
            << month;

    // The settlement month is the reference day when it is given.
    CaseData settled = starting("2026-03-02");
    // The stored base pay is February's 2066000, and it moves to 2144500 in March only because it
    // is compared with the February proposal. Compared with the proposal for the March start it
    // would look typed and stay at 2066000.
    settled.settlement_month = "2026-02";
    settled.amounts = settled.suggested_amounts();
    EXPECT_EQ(settled.monthly_amounts(kelvo::year_month(2026, 3))["기본급"], 2144500);

    // Base pay is never rounded; a negative amount rounds away from zero.
    CaseData odd = starting("2026-03-02");
    // Only two amounts are set here, so the meal amount comes out as 0: monthly_amounts does not
    // fill in the standard 160000 as suggested_amounts does.
    odd.amounts["기본급"] = 2100005;
    odd.amounts["위험수당"] = -15;
    EXPECT_EQ(show([&] { return odd.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(2100005, 0, -20, 0, 0, 0, 0, 0));

    // Rounding down below the range of amounts is refused, never wrapped to a positive amount.
    odd.amounts["위험수당"] = std::numeric_limits<std::int64_t>::min() + 7;
    EXPECT_EQ(show([&] { return odd.monthly_amounts(kelvo::year_month(2026, 3)); }), "error: 계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
    EXPECT_EQ(show([&] { return odd.suggested_amounts(); }), "error: 계산한 금액이 너무 큽니다 — 입력한 시간과 금액을 확인하세요");
}

// The stored amount alone does not decide the regular bonus. The month must be a bonus month and
// service must be long enough, whether the amount was proposed or typed.
TEST(CaseMonthlyAmounts, RegularBonusOnlyInEligibleBonusMonths) {
    CaseData c = starting("2025-09-01");
    c.amounts = c.suggested_amounts();  // proposed for September 2025: no regular bonus
    EXPECT_EQ(c.amounts["정기상여금"], 0);
    // The stored 0 equals the September proposal, so it counts as proposed and becomes 500000 in
    // January and August instead of being kept as a typed zero.
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 1))["정기상여금"], 500000);
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 8))["정기상여금"], 500000);
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 3))["정기상여금"], 0);

    c.amounts["정기상여금"] = 300000;  // typed by hand
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 8))["정기상여금"], 300000);
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 3))["정기상여금"], 0);

    CaseData late = starting("2026-06-01");
    // A typed amount does not get round the service condition: from 1 June to August is less than
    // three months, so 500000 is not paid.
    late.amounts["정기상여금"] = 500000;
    EXPECT_EQ(late.monthly_amounts(kelvo::year_month(2026, 8))["정기상여금"], 0);

    CaseData unrequested = starting("2025-09-01");
    // The proposal is made after the flag is cleared, and its 0 must stay 0 even in August, a
    // bonus month with enough service.
    unrequested.regular_bonus_eligible = false;
    unrequested.amounts = unrequested.suggested_amounts();
    EXPECT_EQ(unrequested.monthly_amounts(kelvo::year_month(2026, 8))["정기상여금"], 0);
}

TEST(CaseMonthlyAmounts, HolidayBonusIsRecomputedForTheLunarHolidayMonths) {
    CaseData c = starting("2025-09-01");
    c.holiday_bonus_eligible = true;
    // A typed value unlike any expected result, so the test would show it if the stored amount
    // were used. The bonus depends only on the month, the flag and the service.
    c.amounts["명절휴가비"] = 999999;
    // The paying months move with the lunar calendar: October in 2025 but September in 2026. The
    // unpaid months beside them catch a fixed calendar month or an error of one month.
    const std::pair<std::pair<int, unsigned>, long> months[] = {
        {{2025, 10}, 925000}, {{2026, 1}, 0}, {{2026, 2}, 1072250}, {{2026, 3}, 0}, {{2026, 9}, 1072250}, {{2026, 10}, 0},
    };
    for (const auto& [ym, expected] : months)
        EXPECT_EQ(c.monthly_amounts(kelvo::year_month(ym.first, ym.second))["명절휴가비"], expected) << ym.first << "-" << ym.second;

    c.holiday_bonus_eligible = false;
    EXPECT_EQ(c.monthly_amounts(kelvo::year_month(2026, 2))["명절휴가비"], 0);

    // The same contract gets nothing in February, when it is under a month old, and the full
    // 1072250 in September. The bonus is not reduced for a later start.
    CaseData late = starting("2026-02-10");
    late.holiday_bonus_eligible = true;
    EXPECT_EQ(late.monthly_amounts(kelvo::year_month(2026, 2))["명절휴가비"], 0);
    EXPECT_EQ(late.monthly_amounts(kelvo::year_month(2026, 9))["명절휴가비"], 1072250);
}

TEST(CaseMonthlyAmounts, JobRulesOfEachMonth) {
    // No base pay is set, yet a cook gets the standard one for each month, and the 5% allowance
    // follows it. The other jobs below get 0 for base pay in the same situation.
    CaseData cook = starting("2026-02-02");
    cook.job_type = "조리사";
    EXPECT_EQ(show([&] { return cook.monthly_amounts(kelvo::year_month(2026, 2)); }), amounts(2066000, 103300, 70000, 0, 0, 0, 0, 0));
    EXPECT_EQ(show([&] { return cook.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(2144500, 107220, 70000, 0, 0, 0, 0, 0));
    // The allowance is taken from the typed base pay, not the standard one: 5% of 2000000 is
    // 100000.
    cook.amounts["기본급"] = 2000000;
    EXPECT_EQ(show([&] { return cook.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(2000000, 100000, 70000, 0, 0, 0, 0, 0));

    CaseData assistant = starting("2026-03-02");
    assistant.job_type = "조리실무사";
    // The typed amount is kept here, rounded to 12340, whereas suggested_amounts resets it to 0
    // for this job. The risk amount of 70000 comes from the job without being typed.
    assistant.amounts["특수업무수당"] = 12345;
    EXPECT_EQ(show([&] { return assistant.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(0, 12340, 70000, 0, 0, 0, 0, 0));

    CaseData librarian = starting("2026-03-02");
    librarian.job_type = "사서";
    // The fixed 20000 wins over a typed amount below it just as it does over one above it.
    librarian.amounts["특수업무수당"] = 5;
    librarian.amounts["위험수당"] = 12345;
    EXPECT_EQ(show([&] { return librarian.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(0, 20000, 12340, 0, 0, 0, 0, 0));

    CaseData other = starting("2026-03-02");
    other.job_type = "영상기사";
    other.amounts["특수업무수당"] = 33333;
    EXPECT_EQ(show([&] { return other.monthly_amounts(kelvo::year_month(2026, 3)); }), amounts(0, 33330, 0, 0, 0, 0, 0, 0));
}

// ---------------------------------------------------------------- checks

CaseData valid_case() {
    CaseData c;
    c.name = "홍길동";
    c.start = "2026-03-02";
    c.end = "2026-08-31";
    c.original_worker = "김원래";
    return c;
}

// Builds a calendar row without checking it, so tests can pass unknown kinds and bad dates. An
// empty end is accepted for a single cleaning day.
Json row(const char* kind, const char* start, const char* end) {
    return Json{{"kind", kind}, {"start", start}, {"end", end}};
}

using Messages = std::vector<std::string>;

TEST(CaseProblems, NewCaseHasExactlyThreeProblems) {
    EXPECT_EQ(CaseData{}.problems(),
              (Messages{"성명을 입력하세요", "계약시작일을 입력하세요", "원근로자 성명을 입력하세요"}));
    EXPECT_EQ(valid_case().problems(), Messages{});
}

// Each row compares the whole list, so an extra, missing, repeated or reordered message fails.
// Some checks report every fault, others stop at their first. The calendar goes in passes: all
// kinds first, then vacation dates, then cleaning days, which is why a fault in row 2 can be
// reported ahead of one in row 1.
TEST(CaseProblems, EveryCheckReportsItsMessage) {
    const std::string overlap = "주휴일과 소정근로요일이 겹칩니다";
    struct Case {
        const char* what;
        std::function<void(CaseData&)> set;
        Messages expected;
    };
    // NaN compares false with every number, so a plain test for zero or less would let it through.
    // It and infinity must get the same message as zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"blank name", [](CaseData& c) { c.name = " \t"; }, {"성명을 입력하세요"}},
        {"other job", [](CaseData& c) { c.job_type = "기타"; }, {"직종이 '기타'입니다 — 사업부서 기준을 별도로 확인하세요"}},
        {"pattern, listed by the pattern and the contract", [](CaseData& c) { c.weekly_holiday = "금"; }, {overlap, overlap}},
        {"no workdays", [](CaseData& c) { c.workdays = ""; },
         {"소정근로요일을 하나 이상 올바르게 입력하세요", "소정근로요일을 하나 이상 올바르게 입력하세요"}},
        {"two-letter holiday", [](CaseData& c) { c.weekly_holiday = "토일"; },
         {"주휴일은 한 글자여야 합니다: '토일'", "주휴일은 한 글자여야 합니다: '토일'"}},
        {"unknown weekday", [](CaseData& c) { c.workdays = "월,화"; }, {"알 수 없는 요일: ,", "알 수 없는 요일: ,"}},
        {"pattern and missing start",
         [](CaseData& c) {
             c.weekly_holiday = "금";
             // The contract check stops at the missing start before it reaches the weekday
             // pattern, so the overlap is listed once here and not twice.
             c.start = "";
         },
         {overlap, "계약시작일을 입력하세요"}},
        {"pattern and malformed end",
         [](CaseData& c) {
             c.weekly_holiday = "금";
             c.end = "x";
         },
         {overlap, "계약종료일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"}},
        {"zero hours", [](CaseData& c) { c.daily_hours = 0; }, {"1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다"}},
        {"negative hours", [](CaseData& c) { c.daily_hours = -1; }, {"1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다"}},
        {"NaN hours", [nan](CaseData& c) { c.daily_hours = nan; }, {"1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다"}},
        {"infinite hours", [inf](CaseData& c) { c.daily_hours = inf; }, {"1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다"}},
        {"basis", [](CaseData& c) { c.weekly_holiday_basis = "x"; }, {"주휴시간 산정 기준을 다시 선택하세요"}},
        {"negative amounts in map order",
         [](CaseData& c) {
             c.amounts["위험수당"] = -1;
             c.amounts["기본급"] = -5;
             // Zero is allowed, so this amount adds no message. The other two are set in the
             // reverse of the order they are reported in.
             c.amounts["가족수당"] = 0;
         },
         {"기본급 기준월액은 0 이상이어야 합니다", "위험수당 기준월액은 0 이상이어야 합니다"}},
        {"negative counts",
         [](CaseData& c) {
             // The counts are set in reverse to show that the messages follow the order of the
             // checks: service years, children, other dependents.
             c.family_other_dependents = -1;
             c.family_children = -2;
             c.longevity_years = -1;
         },
         {"근속연수은 0 이상이어야 합니다", "자녀 수은 0 이상이어야 합니다", "기타 부양가족 수은 0 이상이어야 합니다"}},
        {"service years", [](CaseData& c) { c.longevity_years = -1; }, {"근속연수은 0 이상이어야 합니다"}},
        {"absence date, first of its group",
         [](CaseData& c) {
             // Three faults but one message: this group stops at its first failure, so the week
             // number 0 and the calendar row that is not a map go unreported until the date is
             // corrected.
             c.absent_dates = "x";
             c.weekly_holiday_granted = "0";
             c.school_calendar = {Json(5)};
         },
         {"결근일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"}},
        {"attendance conflict",
         [](CaseData& c) {
             // The two fields write the same day differently. The conflict is found on the parsed
             // dates, and the message uses the 2026-03-05 form.
             c.absent_dates = "2026-03-05";
             c.paid_leave_dates = "2026.3.5";
         },
         {"2026-03-05: 결근일과 유급휴가일에 동시에 입력되었습니다"}},
        {"same week both ways",
         [](CaseData& c) {
             c.weekly_holiday_granted = "2";
             c.weekly_holiday_denied = "2";
         },
         {"주휴 발생·미발생에 같은 주차가 있습니다: 2"}},
        {"denied week zero", [](CaseData& c) { c.weekly_holiday_denied = "0"; },
         {"주휴 미발생 확정 주차: 주차 번호는 1 이상이어야 합니다"}},
        {"extra holidays", [](CaseData& c) { c.extra_paid_holidays_by_month = "=1"; }, {"월별 추가 유급휴일: 연·월을 입력하세요"}},
        {"month paid days", [](CaseData& c) { c.month_paid_days_overrides = "2026-05"; },
         {"월별 유급일수: '2026-05' — '2026-03=27' 형식으로 입력하세요"}},
        {"counted paid days", [](CaseData& c) { c.counted_paid_days_overrides = "2026-05=x"; },
         {"월별 산정 유급일수: 'x'은 정수가 아닙니다"}},
        {"month inside a month text", [](CaseData& c) { c.extra_paid_holidays_by_month = "2026-13=1"; },
         {"월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"}},
        {"calendar row not a map", [](CaseData& c) { c.school_calendar = {row("청소일", "2026-01-05", ""), Json("x")}; },
         {"학교 일정 2행의 형식이 올바르지 않습니다"}},
        {"calendar kind before calendar dates",
         [](CaseData& c) { c.school_calendar = {row("방학기간", "2026-02-27", "2026-01-05"), row("개학", "2026-03-02", "")}; },
         {"학교 일정 2행: 구분은 방학기간 또는 청소일이어야 합니다"}},
        {"calendar kind", [](CaseData& c) { c.school_calendar = {row("개학", "2026-03-02", "")}; },
         {"학교 일정 1행: 구분은 방학기간 또는 청소일이어야 합니다"}},
        {"calendar kind missing", [](CaseData& c) { c.school_calendar = {Json{{"start", "2026-03-02"}}}; },
         {"학교 일정 1행: 구분은 방학기간 또는 청소일이어야 합니다"}},
        {"calendar dates for a full-year worker",
         [](CaseData& c) { c.school_calendar = {row("청소일", "2026-01-05", ""), row("방학기간", "2026-02-27", "2026-01-05")}; },
         {"학교 일정 2행: 종료일이 시작일보다 빠릅니다"}},
        {"vacations are checked before cleaning days",
         [](CaseData& c) { c.school_calendar = {row("청소일", "", ""), row("방학기간", "x", "")}; },
         {"학교 일정 2행: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"}},
        {"cleaning day without start", [](CaseData& c) { c.school_calendar = {row("청소일", "", "2026-01-05")}; },
         {"학교 일정 1행: 시작일을 입력하세요"}},
        {"end before start", [](CaseData& c) { c.end = "2026-02-01"; }, {"계약종료일이 계약시작일보다 빠릅니다"}},
        {"missing end", [](CaseData& c) { c.end = ""; }, {"계약종료일을 입력하세요"}},
        {"start not in the calendar", [](CaseData& c) { c.start = "2026/13/01"; },
         {"계약시작일: 달력에 없는 날짜입니다: '2026/13/01'"}},
        {"malformed extension", [](CaseData& c) { c.extension_start = "x"; },
         {"날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"}},
        {"extension outside the contract", [](CaseData& c) { c.extension_start = "2026-09-01"; },
         {"연장 적용일은 계약시작일 다음 날부터 계약종료일 사이여야 합니다"}},
        {"replaced worker", [](CaseData& c) { c.original_worker = " "; }, {"원근로자 성명을 입력하세요"}},
        {"leave kind", [](CaseData& c) { c.leave_kind = "\t"; }, {"복무 및 휴직 종류를 입력하세요"}},
        {"no replaced worker without a substitute contract",
         [](CaseData& c) {
             // The replaced worker and the leave kind are required only for a substitute contract,
             // so both may be empty under this type.
             c.contract_type = "기간제근로자";
             c.original_worker = "";
             c.leave_kind = "";
         },
         {}},
        {"dates of the person and the leave",
         [](CaseData& c) {
             // Unlike the absence group, these five dates are checked one by one and each bad one
             // is reported, in a fixed order that is the reverse of the one used here.
             c.leave_end = "e";
             c.leave_start = "d";
             c.signed_on = "2026-02-30";
             c.first_hired = "b";
             c.birth = "a";
         },
         {"생년월일: 날짜 형식이 올바르지 않습니다: 'a' (예: 2026-03-02)",
          "최초채용일: 날짜 형식이 올바르지 않습니다: 'b' (예: 2026-03-02)", "계약체결일: 달력에 없는 날짜입니다: '2026-02-30'",
          "복무 시작일: 날짜 형식이 올바르지 않습니다: 'd' (예: 2026-03-02)",
          "복무 종료일: 날짜 형식이 올바르지 않습니다: 'e' (예: 2026-03-02)"}},
        {"settlement month", [](CaseData& c) { c.settlement_month = "2026-13"; },
         {"금액을 불러올 연월: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"}},
        {"pay grade", [](CaseData& c) { c.pay_grade_selection = "3유형"; },
         {"기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다"}},
        {"two-digit years", [](CaseData& c) { c.start = "26-03-02"; c.end = "26-03-20"; },
         {"계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요"}},
        {"far end", [](CaseData& c) { c.end = "9999-12-31"; }, {"계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요"}},
        {"more than a day's hours", [](CaseData& c) { c.daily_hours = 24.5; }, {"1일 소정근로시간은 24시간 이하로 입력하세요"}},
        {"implausible values come last, the period first",
         [](CaseData& c) {
             // The grade message comes first although the grade is set last, because limits on
             // plausible values are checked after the ordinary rules. The start is one day before
             // the earliest allowed.
             c.daily_hours = 25;
             c.start = "1899-12-31";
             c.pay_grade_selection = "3유형";
         },
         {"기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다", "계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요",
          "1일 소정근로시간은 24시간 이하로 입력하세요"}},
        {"the bounds themselves",
         [](CaseData& c) {
             // Both ends of the period and the 24 hours are inclusive.
             c.daily_hours = 24;
             c.start = "1900-01-01";
             c.end = "2100-12-31";
         },
         {}},
        {"accepted values",
         [](CaseData& c) {
             // A full date is accepted where a month is asked for. The cleaning day inside the
             // vacation and an extension start between the contract dates are valid too.
             c.settlement_month = "2026-03-01";
             c.pay_grade_selection = "2유형";
             c.weekly_holiday_basis = "1일 소정근로시간";
             c.work_form = "방학 중 비근무자";
             c.school_calendar = {row("방학기간", "2026-07-20", "2026-08-20"), row("청소일", "2026-08-03", "")};
             c.absent_dates = "2026-03-05";
             c.extension_start = "2026-06-01";
         },
         {}},
    };
    for (const auto& k : cases) {
        CaseData c = valid_case();
        k.set(c);
        EXPECT_EQ(c.problems(), k.expected) << k.what;
    }
}

// A monthly amount beyond 100,000,000 is a slip of the keyboard; the holiday bonus's stored
// amount is never paid, so it is not looked at. These come after every other check.
TEST(CaseProblems, MonthlyAmountsUpToOneHundredMillion) {
    // One won over the limit is refused and exactly 100,000,000 passes. Base pay is set last but
    // reported first, as messages follow the order of the amounts.
    CaseData c = valid_case();
    c.amounts["가족수당"] = 100'000'001;
    c.amounts["명절휴가비"] = 999'999'999'999;
    c.amounts["정액급식비"] = 100'000'000;
    c.amounts["기본급"] = 99'999'999'999'999;
    EXPECT_EQ(c.problems(), (std::vector<std::string>{"기본급 기준월액은 1억 원 이하로 입력하세요",
                                                      "가족수당 기준월액은 1억 원 이하로 입력하세요"}));

    // Starts again from a valid case so the earlier amounts do not add messages. The amount is set
    // first yet reported after the period and the hours.
    c = valid_case();
    c.amounts["위험수당"] = 200'000'000;
    c.daily_hours = 25;
    c.start = "1899-12-31";
    EXPECT_EQ(c.problems(), (std::vector<std::string>{"계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요",
                                                      "1일 소정근로시간은 24시간 이하로 입력하세요",
                                                      "위험수당 기준월액은 1억 원 이하로 입력하세요"}));
}

// Breaks nearly every group at once to fix the order between groups, so moving a check changes
// this list. The dates are valid on purpose: the contract check then gets as far as the pattern
// and repeats the overlap after the calendar message.
TEST(CaseProblems, AllChecksRunInTheirFixedOrder) {
    CaseData c;
    c.job_type = "기타";
    c.weekly_holiday = "금";
    c.start = "2026-03-02";
    c.end = "2026-08-31";
    c.daily_hours = 0;
    c.weekly_holiday_basis = "";
    // A negative stored holiday bonus is still reported, although the upper limit skips this
    // amount.
    c.amounts["명절휴가비"] = -1;
    c.family_children = -1;
    // The row has both an unknown kind and no start date. Only the kind is reported, since kinds
    // are checked before dates.
    c.school_calendar = {row("개학", "", "")};
    c.leave_kind = "";
    c.birth = "1990-02-30";
    c.settlement_month = "x";
    c.pay_grade_selection = "";
    EXPECT_EQ(c.problems(), (Messages{
                                "성명을 입력하세요",
                                "직종이 '기타'입니다 — 사업부서 기준을 별도로 확인하세요",
                                "주휴일과 소정근로요일이 겹칩니다",
                                "1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다",
                                "주휴시간 산정 기준을 다시 선택하세요",
                                "명절휴가비 기준월액은 0 이상이어야 합니다",
                                "자녀 수은 0 이상이어야 합니다",
                                "학교 일정 1행: 구분은 방학기간 또는 청소일이어야 합니다",
                                "주휴일과 소정근로요일이 겹칩니다",
                                "원근로자 성명을 입력하세요",
                                "복무 및 휴직 종류를 입력하세요",
                                "생년월일: 달력에 없는 날짜입니다: '1990-02-30'",
                                "금액을 불러올 연월: 월 형식이 올바르지 않습니다: 'x' (예: 2026-03)",
                                "기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다",
                            }));
}

}  // namespace

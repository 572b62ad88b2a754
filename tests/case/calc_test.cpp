/*
 * Drives the calculation of a whole case through `run` and compares the problems, wage-system
 * stretches, pay and warnings it returns; at the end `monthly_year_months` is checked on its own.
 * Most tests take a case from `clean_case`, change the few fields they are about, and so can trace
 * any difference to those fields. Small helpers reduce a result to its months, its monthly total
 * or the warnings of one kind. Tests that look into the pay first assert `ok()`, because a case
 * with input problems comes back with no stretches and no pay.
 */
#include "kelvo/case/calc.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/types.h"

namespace {

using kelvo::Date;
using kelvo::iso;
using kelvo::Won;
using kelvo::ymd;
using kelvo::cases::model::CaseData;
using kelvo::cases::model::Json;
using kelvo::calc::CaseResult;
using kelvo::calc::run;
using kelvo::rules::wage_system::Segment;
using kelvo::rules::wage_system::SWITCH_NOTICE;
using kelvo::rules::wage_system::WageSystem;

using YearMonth = std::pair<int, unsigned>;

// Compared as a whole string, so a change of wording in the calculation must be repeated here.
const std::string OVERRIDES_WITHOUT_DAILY =
    "주휴 발생·미발생 확정 주차를 입력했지만 이 계약에는 일급제 구간이 없어 반영되지 않았습니다";

// `years` is the finished list, such as "2024, 2028": several years share one notice.
std::string unsupported_years_notice(const std::string& years) {
    return years + "년 공휴일 자료가 없습니다 — 이 앱은 2025, 2026, 2027년만 지원합니다. "
                   "해당 연도의 공휴일이 유급일수에 반영되지 않으니 확인하세요";
}

// A fixed-term (not substitute) case that passes every input check: 8 hours, 월화수목금, 주휴 일;
// its contract complete and signed on the first day, so that only the calculation has notices.
CaseData clean_case(const std::string& start, const std::string& end) {
    CaseData c;
    c.name = "홍길동";
    c.contract_type = "기간제근로자";
    c.start = start;
    c.end = end;
    c.signed_on = start;
    c.birth = "1990-05-14";
    c.address = "세종특별자치시 한누리대로 10";
    c.workplace = c.employer_org = "한솔초등학교";
    c.bank = "농협은행";
    c.account = "302-0000-1111-22";
    c.employer_name = "김교장";
    // The two amounts make a whole month's pay of 2,304,500, the figure that returns in the tests
    // below.
    c.amounts["기본급"] = 2144500;
    c.amounts["정액급식비"] = 160000;
    return c;
}

// Keeps the order and any repetition of the months, so a comparison also shows a misplaced or
// doubled month.
std::vector<YearMonth> months_of(const CaseResult& r) {
    std::vector<YearMonth> out;
    for (const auto& m : r.monthly_results) out.emplace_back(kelvo::year_of(m.month), kelvo::month_of(m.month));
    return out;
}

// Adds up the months independently of `CaseResult::total`, which the tests compare with it.
Won monthly_sum(const CaseResult& r) {
    Won sum = 0;
    for (const auto& m : r.monthly_results) sum += m.total();
    return sum;
}

// Counts exact matches of the whole text, unlike `containing`, which looks for a part of it.
long occurrences(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

// Keeps the order of the warnings, so tests can check one kind of notice while others stand
// between them.
std::vector<std::string> containing(const std::vector<std::string>& texts, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) out.push_back(t);
    return out;
}

// ---------------------------------------------------------------------------
// input problems

TEST(CalcRun, ProblemsComeBackAloneInOrderAndTotalIsZero) {
    // An empty case. Its third problem, the replaced worker's name, does not arise for
    // `clean_case`, which leaves that name out but sets another contract type.
    const CaseResult r = run(CaseData{});
    EXPECT_EQ(r.problems,
              (std::vector<std::string>{"성명을 입력하세요", "계약시작일을 입력하세요", "원근로자 성명을 입력하세요"}));
    EXPECT_TRUE(r.segments.empty());
    EXPECT_FALSE(r.daily.has_value());
    EXPECT_TRUE(r.monthly_results.empty());
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(r.ok());
    // The total must cope with a result that has neither a daily part nor months.
    EXPECT_EQ(r.total(), 0);
}

TEST(CalcRun, RepeatedProblemsAreNotMerged) {
    CaseData c = clean_case("2026-03-02", "2026-06-30");
    c.weekly_holiday = "금";  // overlaps the workdays: reported by the pattern check and the contract check
    const CaseResult r = run(c);
    // The result must hand on the case's own list unchanged, repetitions included.
    EXPECT_EQ(r.problems, c.problems());
    EXPECT_EQ(occurrences(r.problems, "주휴일과 소정근로요일이 겹칩니다"), 2);
    // Comparing with a result that holds nothing but the problems also covers the fields not
    // checked one by one.
    EXPECT_EQ(r, CaseResult{.problems = c.problems()});
}

// ---------------------------------------------------------------------------
// wage-system stretches

TEST(CalcRun, ContractShorterThanAMonthIsDailyOnly) {
    const CaseResult r = run(clean_case("2026-03-02", "2026-03-20"));
    // The streamed text is evaluated only when the assertion fails, so `front()` is not called on
    // the empty list of a good case.
    ASSERT_TRUE(r.ok()) << r.problems.front();
    EXPECT_EQ(r.segments, (std::vector<Segment>{{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 3, 20)}}));
    ASSERT_TRUE(r.daily.has_value());
    // 17 days at 102,880: the 15 weekdays, with the public holiday on 2 March among them, and the
    // Sundays 8 and 15 March. The third week's Sunday, the 22nd, lies after the contract's end.
    EXPECT_EQ(r.daily->gross_pay(), 1748960);
    EXPECT_TRUE(r.monthly_results.empty());
    EXPECT_EQ(r.total(), r.daily->gross_pay());
    EXPECT_TRUE(r.warnings.empty());
}

TEST(CalcRun, MonthlyContractComputesEveryCalendarMonthInOrder) {
    const CaseResult r = run(clean_case("2026-03-02", "2026-06-30"));
    ASSERT_TRUE(r.ok()) << r.problems.front();
    EXPECT_EQ(r.segments, (std::vector<Segment>{{WageSystem::MONTHLY, ymd(2026, 3, 2), ymd(2026, 6, 30)}}));
    EXPECT_FALSE(r.daily.has_value());
    EXPECT_EQ(months_of(r), (std::vector<YearMonth>{{2026, 3}, {2026, 4}, {2026, 5}, {2026, 6}}));
    // March lacks only Sunday the 1st; April to June are whole months.
    EXPECT_EQ(r.monthly_results[0].total(), 2065070 + 154070);
    // 2,144,500 + 160,000 in full. March above matches 26 of 27 paid days, its 31 days less four
    // Saturdays and then less the 1st: 2,144,500 × 26 / 27 = 2,065,074, to ten won 2,065,070.
    EXPECT_EQ(r.monthly_results[1].total(), 2304500);
    EXPECT_EQ(r.total(), monthly_sum(r));
    // No bonus month between March and June.
    EXPECT_TRUE(r.warnings.empty());
}

TEST(CalcRun, ExtensionSwitchesFromDailyToMonthlyWithOneNotice) {
    CaseData c = clean_case("2026-03-02", "2026-05-31");
    // The first two weeks alone are shorter than a month and are paid by the day; from this date
    // on the monthly salary applies. The daily stretch ends the day before, so no day belongs to
    // both.
    c.extension_start = "2026-03-16";
    const CaseResult r = run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    EXPECT_EQ(r.segments, (std::vector<Segment>{{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 3, 15)},
                                                {WageSystem::MONTHLY, ymd(2026, 3, 16), ymd(2026, 5, 31)}}));

    ASSERT_TRUE(r.daily.has_value());
    ASSERT_EQ(r.daily->weeks.size(), 2u);
    // The second week's holiday falls on the last daily day and is still paid there, not in the
    // monthly part.
    EXPECT_EQ(r.daily->weeks.back().holiday, ymd(2026, 3, 15));
    EXPECT_EQ(r.daily->gross_pay(), 1234560);  // 9 worked, 1 public holiday, 2 weekly holidays at 102,880

    EXPECT_EQ(months_of(r), (std::vector<YearMonth>{{2026, 3}, {2026, 4}, {2026, 5}}));
    // March is split between the two systems, and its monthly window must begin at the extension,
    // not at the contract's start.
    EXPECT_EQ(r.monthly_results[0].window, std::make_pair(ymd(2026, 3, 16), ymd(2026, 3, 31)));
    // The window's 16 days less two Saturdays are 14 of March's 27 paid days: 2,144,500 × 14 / 27
    // gives 1,111,960 and 160,000 × 14 / 27 gives 82,960.
    EXPECT_EQ(r.monthly_results[0].total(), 1111960 + 82960);

    // Every monthly month repeats the notice; the result lists it once, first.
    for (const auto& m : r.monthly_results) EXPECT_EQ(occurrences(m.warnings, std::string(SWITCH_NOTICE)), 1);
    // Fatal, because `front()` on an empty list is undefined.
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.front(), SWITCH_NOTICE);
    EXPECT_EQ(occurrences(r.warnings, std::string(SWITCH_NOTICE)), 1);

    EXPECT_EQ(r.total(), r.daily->gross_pay() + monthly_sum(r));
    // The same sum in plain numbers, 7,038,480 in all, so an error common to `total` and
    // `monthly_sum` cannot hide.
    EXPECT_EQ(r.total(), 1234560 + 1194920 + 2304500 + 2304500);
}

// ---------------------------------------------------------------------------
// notices

TEST(CalcRun, NamesContractYearsOutsideTheHolidayTable) {
    struct Case {
        const char* start;
        const char* end;
        const char* named;  // empty: no notice
    };
    // The years looked at are those of the start and the end. The second case has both outside the
    // table and expects one notice naming both, in ascending order.
    const Case cases[] = {
        {"2028-01-03", "2028-03-31", "2028"},
        {"2024-12-02", "2028-01-28", "2024, 2028"},
        {"2023-12-01", "2025-01-31", "2023"},  // 2024 lies strictly between and is not examined
        {"2025-11-03", "2026-02-27", ""},
        {"2026-12-01", "2027-12-31", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " ~ " + k.end);
        const CaseResult r = run(clean_case(k.start, k.end));
        ASSERT_TRUE(r.ok()) << r.problems.front();
        // Long contracts also bring bonus notices, so the list is filtered before it is compared.
        const auto notices = containing(r.warnings, "공휴일 자료가 없습니다");
        if (*k.named == '\0') {
            EXPECT_TRUE(notices.empty());
        } else {
            EXPECT_EQ(notices, (std::vector<std::string>{unsupported_years_notice(k.named)}));
        }
    }
}

TEST(CalcRun, WeekOverridesWithoutDailyStretchAreReported) {
    // March to June holds no bonus month, so the list below must consist of the one notice,
    // although both kinds of override are given.
    CaseData monthly_only = clean_case("2026-03-02", "2026-06-30");
    monthly_only.weekly_holiday_granted = "1";
    monthly_only.weekly_holiday_denied = "3";
    const CaseResult m = run(monthly_only);
    ASSERT_TRUE(m.ok()) << m.problems.front();
    EXPECT_EQ(m.warnings, (std::vector<std::string>{OVERRIDES_WITHOUT_DAILY}));

    // With a daily stretch the overrides are used instead.
    CaseData daily = clean_case("2026-03-02", "2026-03-20");
    daily.weekly_holiday_granted = "3";
    const CaseResult d = run(daily);
    ASSERT_TRUE(d.ok()) << d.problems.front();
    EXPECT_EQ(occurrences(d.warnings, OVERRIDES_WITHOUT_DAILY), 0);
    ASSERT_TRUE(d.daily.has_value());
    // Without the override this contract has two weekly holidays, as the 17 paid days above show;
    // granting week 3 makes three.
    EXPECT_EQ(d.daily->weekly_holiday_weeks, 3);
}

TEST(CalcRun, PayMonthNoticeStatesTheInputAndTheVerdict) {
    // The part shared by both bonuses' notices; the expected texts put month and bonus before it,
    // the input and the verdict after it.
    const std::string tail = " 지급월입니다 — 지급 대상 여부를 확인하세요. 현재 입력: ";
    struct Case {
        const char* start;
        const char* end;
        const char* first_hired;
        bool regular;
        bool holiday;
        std::vector<std::string> notices;
    };
    // Several cases sit on a boundary. Service from 18 May completes three months on 17 August,
    // the reference day itself, and is paid; from 1 June it is too short. Service from 27 August
    // would complete a month on 26 September, one day after the reference day of the 25th. The
    // notice also comes when the start lies after the reference day, as long as the month belongs
    // to the contract.
    const Case cases[] = {
        {"2026-03-02", "2026-12-31", "", true, true,
         {"2026-08 정기상여금" + tail + "대상으로 체크됨; 자동판정: 지급",
          "2026-09 명절휴가비" + tail + "대상으로 체크됨; 자동판정: 지급"}},
        // Not requested: no verdict is given, whatever the eligibility.
        {"2026-03-02", "2026-12-31", "", false, false,
         {"2026-08 정기상여금" + tail + "대상 아님으로 입력됨; 자동판정: 미지급",
          "2026-09 명절휴가비" + tail + "대상 아님으로 입력됨; 자동판정: 미지급"}},
        {"2026-06-01", "2026-12-31", "", true, false,
         {"2026-08 정기상여금" + tail +
              "대상으로 체크됨; 자동판정: 미지급 (정기상여금 기준일(2026-08-17) 기준 계속근로 3개월 미만 (기산일 2026-06-01))",
          "2026-09 명절휴가비" + tail + "대상 아님으로 입력됨; 자동판정: 미지급"}},
        {"2026-08-27", "2026-12-31", "", true, true,
         {"2026-08 정기상여금" + tail + "대상으로 체크됨; 자동판정: 미지급 (정기상여금 기준일(2026-08-17)에 재직 중이 아닙니다)",
          "2026-09 명절휴가비" + tail +
              "대상으로 체크됨; 자동판정: 미지급 (명절휴가비 기준일(2026-09-25) 기준 계속근로 1개월 미만 (기산일 2026-08-27))"}},
        // Earlier hiring counts as continuous service.
        {"2026-06-01", "2026-12-31", "2026-05-18", true, false,
         {"2026-08 정기상여금" + tail + "대상으로 체크됨; 자동판정: 지급",
          "2026-09 명절휴가비" + tail + "대상 아님으로 입력됨; 자동판정: 미지급"}},
        // January 2025 is a pay month of both bonuses: the regular bonus comes first.
        {"2024-12-02", "2025-03-31", "", true, true,
         {"2025-01 정기상여금" + tail +
              "대상으로 체크됨; 자동판정: 미지급 (정기상여금 기준일(2025-01-17) 기준 계속근로 3개월 미만 (기산일 2024-12-02))",
          "2025-01 명절휴가비" + tail + "대상으로 체크됨; 자동판정: 지급"}},
        {"2026-03-02", "2026-06-30", "", true, true, {}},
        // Years outside the lunar-holiday table have no 명절휴가비 pay month.
        {"2028-01-03", "2028-03-31", "", true, true,
         {"2028-01 정기상여금" + tail +
          "대상으로 체크됨; 자동판정: 미지급 (정기상여금 기준일(2028-01-17) 기준 계속근로 3개월 미만 (기산일 2028-01-03))"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " ~ " + k.end);
        CaseData c = clean_case(k.start, k.end);
        // An empty string leaves the contract's start as the beginning of service; an earlier date
        // moves it back.
        c.first_hired = k.first_hired;
        c.regular_bonus_eligible = k.regular;
        c.holiday_bonus_eligible = k.holiday;
        const CaseResult r = run(c);
        ASSERT_TRUE(r.ok()) << r.problems.front();
        // Compares the whole filtered list, so an extra notice, a missing one or a changed order
        // fails, and an empty list means that no pay month may be reported.
        EXPECT_EQ(containing(r.warnings, " 지급월입니다"), k.notices);
    }
}

TEST(CalcRun, PayMonthNoticeFollowsItsMonthsOwnWarnings) {
    // A summer vacation puts the substitute-holiday warning of August before August's notice.
    CaseData c = clean_case("2026-03-02", "2026-09-30");
    // With this work form the vacation days entered below matter for pay.
    c.work_form = "방학 중 비근무자";
    // 15 August 2026 is a Saturday, so its substitute holiday is Monday the 17th, inside this
    // vacation, and August gets a warning of its own.
    c.school_calendar = {Json{{"kind", "방학기간"}, {"start", "2026-07-20"}, {"end", "2026-08-28"}}};
    const CaseResult r = run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    const std::string tail = " 지급월입니다 — 지급 대상 여부를 확인하세요. 현재 입력: ";
    // Neither bonus flag is set in this test, so the texts also fix the defaults: the regular
    // bonus counts as requested, the holiday bonus does not.
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              "방학기간 대체공휴일 무급: 광복절 대체공휴일",
                              "2026-08 정기상여금" + tail + "대상으로 체크됨; 자동판정: 지급",
                              "2026-09 명절휴가비" + tail + "대상 아님으로 입력됨; 자동판정: 미지급",
                          }));
}

TEST(CalcRun, MonthMapsApplyOnlyToTheirOwnMonthInsideTheMonthlyStretch) {
    const CaseData plain = clean_case("2026-03-02", "2026-06-30");
    // The result without any month maps; both halves of the test are measured against it.
    const CaseResult base = run(plain);
    ASSERT_TRUE(base.ok()) << base.problems.front();

    CaseData outside = plain;
    outside.extra_paid_holidays_by_month = "2027-01=1";
    outside.month_paid_days_overrides = "2027-01=1";
    outside.counted_paid_days_overrides = "2026-02=5, 2027-01=1";
    // Entries for months outside the stretch change nothing at all: equality covers the warnings
    // too, so they are not even reported.
    EXPECT_EQ(run(outside), base);

    CaseData inside = plain;
    inside.extra_paid_holidays_by_month = "2026-04=1";
    inside.month_paid_days_overrides = "2026-05=30";
    inside.counted_paid_days_overrides = "2026-06=13";
    const CaseResult r = run(inside);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    // Fatal, because the lines below index four months.
    ASSERT_EQ(r.monthly_results.size(), 4u);
    EXPECT_EQ(r.monthly_results[0], base.monthly_results[0]);
    EXPECT_EQ(r.monthly_results[1].extra_paid_holidays, 1);
    // April has 26 paid days, its 30 days less four Saturdays; the extra holiday makes 27.
    EXPECT_EQ(r.monthly_results[1].counted_paid_days, 27);
    EXPECT_EQ(r.monthly_results[2].month_paid_days, 30);
    // April's entry must not carry over into May.
    EXPECT_EQ(r.monthly_results[2].extra_paid_holidays, 0);
    // The flag tells an entered count from a computed one that happens to be equal.
    EXPECT_TRUE(r.monthly_results[3].counted_paid_days_overridden);
    EXPECT_EQ(r.monthly_results[3].counted_paid_days, 13);
    EXPECT_EQ(r.monthly_results[3].items[0].amount, 1072250);  // 2,144,500 × 13 / 26
}

TEST(CalcRun, NoticesComeInStepOrderWithExcludedCleaningDaysSorted) {
    // The contract runs into 2028, beyond the holiday table, and the extension makes it switch
    // systems, so three different notices meet in one result.
    CaseData c = clean_case("2026-03-02", "2028-01-28");
    c.extension_start = "2026-03-16";
    c.work_form = "방학 중 비근무자";
    // Rows typed out of date order; every excluded day is listed by date.
    c.school_calendar = {
        Json{{"kind", "청소일"}, {"start", "2026-10-02"}, {"end", "2026-10-04"}},
        Json{{"kind", "청소일"}, {"start", "2026-01-01"}, {"end", "2026-01-04"}},
        Json{{"kind", "청소일"}, {"start", "2026-01-03"}, {"end", "2026-01-03"}},  // already listed
    };
    const CaseResult r = run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    // At least three: the long contract may add further notices, and these must come after the
    // ones checked by position.
    ASSERT_GE(r.warnings.size(), 3u);
    // The Fridays 2 January and 2 October are workdays and are not listed. 3 October has two
    // reasons, joined in one entry, and 3 January appears once though two rows contain it. The
    // January days are reported although the contract starts in March.
    EXPECT_EQ(r.warnings[0],
              "청소일 입력에서 자동 제외: 2026-01-01(1월 1일), 2026-01-03(주말), 2026-01-04(주말), "
              "2026-10-03(주말·개천절), 2026-10-04(주말)");
    EXPECT_EQ(r.warnings[1], SWITCH_NOTICE);
    EXPECT_EQ(r.warnings[2], unsupported_years_notice("2028"));
    // Covers the remaining notices as well: no text may appear twice in the result.
    for (const auto& w : r.warnings) EXPECT_EQ(occurrences(r.warnings, w), 1) << w;
}

TEST(CalcRun, DailyPartReceivesTheCasesAttendanceAndBasis) {
    CaseData c = clean_case("2026-03-02", "2026-03-20");
    c.workdays = "월수금";
    c.daily_hours = 6.5;
    const CaseResult fifth = run(c);
    ASSERT_TRUE(fifth.ok()) << fifth.problems.front();
    ASSERT_TRUE(fifth.daily.has_value());
    // Nine days at 83,590, the public holiday on 2 March among them, and two weekly holidays at
    // three fifths of that, 50,150 each, because three of five days are worked: 752,310 + 100,300.
    EXPECT_EQ(fifth.daily->gross_pay(), 852610);

    // On this basis a weekly holiday is worth a full day's hours whatever the number of workdays,
    // hence the factor of 1 below.
    c.weekly_holiday_basis = "1일 소정근로시간";
    c.absent_dates = "2026-03-11";
    c.paid_leave_dates = "2026-03-16";
    const CaseResult r = run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    ASSERT_TRUE(r.daily.has_value());
    EXPECT_EQ(r.daily->holiday_factor, 1);
    EXPECT_EQ(r.daily->worked_days, 6);       // 8 scheduled days less one absence and one paid leave
    EXPECT_EQ(r.daily->paid_leave_days, 2);   // 2026-03-02 and the paid leave
    EXPECT_EQ(r.daily->weekly_holiday_weeks, 1);  // the absence costs the second week's holiday
    // Six worked days, two paid leave days and one weekly holiday, each at the full daily amount
    // of 83,590.
    EXPECT_EQ(r.total(), 83590 * 9);
}

TEST(CalcRun, NoExclusionNoticeWhenEveryCleaningDayIsAWorkday) {
    CaseData c = clean_case("2026-03-02", "2026-06-30");
    c.work_form = "방학 중 비근무자";
    // Monday to Friday with no public holiday among them, so nothing is left out and there is
    // nothing to report.
    c.school_calendar = {Json{{"kind", "청소일"}, {"start", "2026-04-06"}, {"end", "2026-04-10"}}};
    const CaseResult r = run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    EXPECT_TRUE(containing(r.warnings, "청소일 입력에서 자동 제외").empty());
}

// ---------------------------------------------------------------------------
// months of the monthly-salary stretches

TEST(CalcMonthlyYearMonths, ListsEveryMonthOfMonthlyStretchesOnce) {
    struct Case {
        const char* what;
        // Given directly, without a case, so that arrangements can be tried that a contract need
        // not produce, such as stretches out of date order.
        std::vector<Segment> segments;
        std::vector<YearMonth> months;
    };
    // Months come in the order in which they are first met, not sorted: in the out-of-order case
    // December 2026 follows March 2027, and the second stretch's January and February are dropped
    // as already listed. A month shared with a daily stretch still counts, as January 2026 does
    // from the 21st.
    const Case cases[] = {
        {"across a year end",
         {{WageSystem::MONTHLY, ymd(2026, 11, 15), ymd(2027, 2, 10)}},
         {{2026, 11}, {2026, 12}, {2027, 1}, {2027, 2}}},
        {"one day", {{WageSystem::MONTHLY, ymd(2026, 12, 31), ymd(2026, 12, 31)}}, {{2026, 12}}},
        {"daily stretch skipped",
         {{WageSystem::DAILY, ymd(2025, 12, 8), ymd(2026, 1, 20)},
          {WageSystem::MONTHLY, ymd(2026, 1, 21), ymd(2026, 2, 28)}},
         {{2026, 1}, {2026, 2}}},
        {"repeated months removed",
         {{WageSystem::MONTHLY, ymd(2026, 11, 2), ymd(2027, 1, 10)},
          {WageSystem::MONTHLY, ymd(2027, 1, 20), ymd(2027, 3, 5)}},
         {{2026, 11}, {2026, 12}, {2027, 1}, {2027, 2}, {2027, 3}}},
        {"over two year ends",
         {{WageSystem::MONTHLY, ymd(2025, 12, 1), ymd(2027, 1, 1)}},
         {{2025, 12}, {2026, 1}, {2026, 2}, {2026, 3}, {2026, 4}, {2026, 5}, {2026, 6}, {2026, 7}, {2026, 8},
          {2026, 9}, {2026, 10}, {2026, 11}, {2026, 12}, {2027, 1}}},
        {"stretches out of date order",
         {{WageSystem::MONTHLY, ymd(2027, 1, 20), ymd(2027, 3, 5)},
          {WageSystem::MONTHLY, ymd(2026, 12, 2), ymd(2027, 2, 10)}},
         {{2027, 1}, {2027, 2}, {2027, 3}, {2026, 12}}},
        {"daily only", {{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 3, 20)}}, {}},
        {"none", {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<YearMonth> months;
        // Turned into plain pairs of year and month, which can be written directly in the table
        // and compared as a list.
        for (const auto m : kelvo::calc::monthly_year_months(k.segments)) months.emplace_back(kelvo::year_of(m), kelvo::month_of(m));
        EXPECT_EQ(months, k.months);
    }
}

}  // namespace

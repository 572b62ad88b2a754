/*
 * Checks the text that `render_result` makes of a case and its result, down to single spaces. Two
 * kinds of input are used: results built by hand, which reach table rows and totals that a real
 * case would rarely give, and results of `calc::run`, which tie the printed figures to a real
 * calculation. The builders at the top fill in a plausible result, a test changes the fields it is
 * about, and the rendered text is split into lines and searched from a heading. The hand-built
 * figures need not agree with one another, because the renderer is expected to print most of them
 * as they stand. No state is shared between the tests.
 */
#include "kelvo/case/report.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/rules/daily.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/rules/wage_system.h"
#include "kelvo/types.h"

namespace {

using kelvo::Date;
using kelvo::Rational;
using kelvo::Won;
using kelvo::ymd;
using kelvo::cases::model::CaseData;
using kelvo::calc::CaseResult;
using kelvo::rules::wage_system::Segment;
using kelvo::rules::wage_system::WageSystem;
namespace report = kelvo::cases::report;
namespace daily = kelvo::rules::daily;
namespace monthly = kelvo::rules::monthly;

// Writes a run of spaces as a count, so the column widths in the expected lines can be added up by
// eye.
std::string sp(std::size_t n) { return std::string(n, ' '); }

// 74 box-drawing characters.
std::string rule() {
    std::string s;
    // The character takes several bytes in UTF-8, so it is appended as a string; the fill
    // constructor of `std::string` repeats a single char and could not do this.
    for (int i = 0; i < 74; ++i) s += "─";
    return s;
}

// Splits at newlines and keeps the empty piece after a final one: "a\nb\n" gives "a", "b" and "".
// An empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    // `getline` reports no line after the last newline, so the empty one is added here. Without it
    // a report with a stray newline at its end would look the same as one without.
    if (!text.empty() && text.back() == '\n') out.emplace_back();
    return out;
}

// The lines that follow the first line equal to `heading`, up to the next empty line.
std::vector<std::string> block_after(const std::vector<std::string>& lines, const std::string& heading) {
    auto it = std::find(lines.begin(), lines.end(), heading);
    std::vector<std::string> out;
    // A missing heading comes back as a marker line, so the comparison in the test fails with the
    // heading's name in its output instead of an unexplained empty list.
    if (it == lines.end()) return {"<" + heading + " missing>"};
    // The empty line that ends the block is not part of the result, and a block that runs to the
    // end of the report is accepted too.
    for (++it; it != lines.end() && !it->empty(); ++it) out.push_back(*it);
    return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool has_line_starting(const std::vector<std::string>& lines, const std::string& prefix) {
    // `rfind` with position 0 tries the start of the line and nothing further on, so this is a
    // prefix test.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The default dates run from a Monday to a Friday, 19 days with both ends counted. Fields not set
// here keep the defaults of `CaseData`; the whole-layout test relies on those for the job, the 40
// hours and the 월화수목금 week.
CaseData named_case(const std::string& start = "2026-03-02", const std::string& end = "2026-03-20") {
    CaseData c;
    c.name = "김하늘";
    c.contract_type = "기간제근로자";
    c.start = start;
    c.end = end;
    return c;
}

// Builds one row of the weekly table. The week is the seven days that end on the holiday:
// 2026-03-08 gives a start of 2026-03-02. `perfect` follows from the absences, while the 15-hour
// and vacation checks are fixed as passed, so those two columns print O in the expected rows.
// `granted` is passed separately from `override` and has to be given the final verdict by the
// caller.
daily::WeekJudgement week(std::int64_t index, Date holiday, std::int64_t scheduled, std::int64_t absent,
                          bool employed, bool granted, std::optional<bool> override = std::nullopt) {
    const Date monday = kelvo::add_days(holiday, -6);
    return {.index = index,
            .start = monday,
            .end = holiday,
            .holiday = holiday,
            .scheduled_days = scheduled,
            .absent_days = absent,
            .employed = employed,
            .perfect = absent == 0,
            .hours_ok = true,
            .vacation_ok = true,
            .granted = granted,
            .override = override};
}

// The figures are fixed and independent of `weeks`, which feeds the weekly table. They amount to
// 14 + 1 + 2 × 1 = 17 paid days at 102,880 won (12,860 × 8), or 1,748,960 won, the total that the
// daily-only test expects even though it passes a single week.
daily::DailyResult daily_result(std::vector<daily::WeekJudgement> weeks) {
    daily::DailyResult d{.hourly_wage = 12860,
                         .daily_hours = 8.0,
                         .daily_pay = 102880,
                         .worked_days = 14,
                         .paid_leave_days = 1,
                         .weekly_holiday_weeks = 2,
                         .holiday_factor = Rational(1),
                         .weeks = std::move(weeks)};
    // One period covers the whole span and repeats the day counts above, so the figures by period
    // and the overall figures agree. A test that changes one of them has to change the other.
    d.rate_periods = {{.start = ymd(2026, 3, 2),
                       .end = ymd(2026, 3, 20),
                       .hourly_wage = 12860,
                       .daily_pay = 102880,
                       .worked_days = 14,
                       .paid_leave_days = 1,
                       .weekly_holiday_days = Rational(2)}};
    return d;
}

// Takes a day of March 2026, so `d` has to lie between 1 and 31. `in_window` defaults to true;
// false marks a day outside the monthly span.
monthly::DayJudgement day(unsigned d, bool paid, const std::string& reason, bool in_window = true) {
    return {.day = ymd(2026, 3, d), .paid = paid, .reason = reason, .in_window = in_window};
}

// The applied amount is given on its own and not derived from the base and the ratio, so a test
// can pass a fraction. `paid_days` is empty for an item that is paid in full.
monthly::LineItem item(const std::string& name, Won base, Rational applied, monthly::Basis basis, Won amount,
                       std::optional<std::int64_t> paid_days) {
    return {.name = name,
            .base_monthly = base,
            .part_time_ratio = Rational(1),
            .applied_monthly = applied,
            .basis = basis,
            .amount = amount,
            .paid_days = paid_days};
}

// The window and the counts of 27 and 14 are fixed and do not follow from `days`. Tests can
// therefore pass a single judged day, or forty, and still expect the same header lines.
monthly::MonthlyResult month_result(std::vector<monthly::DayJudgement> days, std::vector<monthly::LineItem> items = {}) {
    monthly::MonthlyResult m{.month = kelvo::year_month(2026, 3),
                             .window = std::make_pair(ymd(2026, 3, 16), ymd(2026, 3, 31)),
                             .month_paid_days = 27,
                             .counted_paid_days = 14,
                             .work_paid_days = 14,
                             .part_time_ratio = Rational(1),
                             .items = std::move(items),
                             .day_judgements = std::move(days)};
    m.calendar_paid_days = 14;
    return m;
}

// The segment has the same dates as the window in `month_result`. `daily` is left unset, so the
// report goes from the segments straight to the month block.
CaseResult monthly_only(monthly::MonthlyResult m) {
    CaseResult r;
    r.segments = {{WageSystem::MONTHLY, ymd(2026, 3, 16), ymd(2026, 3, 31)}};
    r.monthly_results = {std::move(m)};
    return r;
}

// ---------------------------------------------------------------------------
// report with problems

TEST(PresenterReport, ProblemsOnlyReport) {
    CaseResult r;
    r.problems = {"성명을 입력하세요", "계약시작일을 입력하세요"};
    // The text ends without a newline after the last problem.
    EXPECT_EQ(report::render_result(CaseData{}, r), "■ 확인 필요\n   · 성명을 입력하세요\n   · 계약시작일을 입력하세요");

    // Nothing but the problems, even when the result carries other values.
    r.warnings = {"무시되는 안내"};
    // Three lines are the heading and the two problems. The name from `named_case`, the warning
    // and the segment would each add lines if they were printed.
    r.segments = {{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 3, 20)}};
    EXPECT_EQ(lines_of(report::render_result(named_case(), r)).size(), 3u);
}

// ---------------------------------------------------------------------------
// heading and daily-rate block

TEST(PresenterReport, HeadingKeepsTheDatesAsTyped) {
    // The two dates use different separators on purpose. The contract line has to repeat them as
    // entered, while the segment line shows the same days in ISO form, taken from the parsed
    // dates.
    CaseData c = named_case("2026.3.2", "2026/3/20");
    c.job_type = "조리실무사";
    // Three workdays of 6.5 hours give the 19.5 weekly hours in the heading.
    c.daily_hours = 6.5;
    c.workdays = "월수금";
    const CaseResult r = kelvo::calc::run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    const auto lines = lines_of(report::render_result(c, r));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "■ 김하늘  (조리실무사 / 기간제근로자)");
    EXPECT_EQ(lines[1], "   계약기간  2026.3.2 ~ 2026/3/20   주 19.5시간 (월수금, 주휴 일)");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "■ 임금체계");
    EXPECT_EQ(lines[4], "   일급제   2026-03-02 ~ 2026-03-20   (19일)");
    EXPECT_EQ(lines[5], "");
}

TEST(PresenterReport, DailyBlockWithOneRatePeriodUsesShortNumbers) {
    // 월수금 at 6.5 hours: factor 3/5, two weekly holidays worth 6/5 day.
    CaseData c = named_case();
    // Nine contract days fall on 월수금, counted as 8 worked days and 1 paid holiday. Two Sundays, 8
    // and 15 March, add 2 × 0.6 = 1.2 days; 22 March lies after the end. The sum is 10.2 days ×
    // 83,590 = 852,618 won, cut down to 852,610.
    c.daily_hours = 6.5;
    c.workdays = "월수금";
    const CaseResult r = kelvo::calc::run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    const auto lines = lines_of(report::render_result(c, r));
    const auto at = std::find(lines.begin(), lines.end(), "■ 일급제 (시급제)");
    ASSERT_NE(at, lines.end());
    // Ten lines take in the heading, the rule, the seven figures and the empty line that closes
    // the block.
    const std::vector<std::string> block(at, at + 10);
    const std::string rule_line = rule();
    EXPECT_EQ(block, (std::vector<std::string>{
                         "■ 일급제 (시급제)",
                         rule_line,
                         "   시간급          12,860 원",
                         "   1일 보수액      83,590 원  = 12,860 × 6.5시간",
                         "   근로일          8 일",
                         "   유급휴일        1 일",
                         "   주휴            1.2 일  (2주 × 계수 0.6)",
                         "   유급일수 합계   10.2 일",
                         "   지급액          852,610 원",
                         "",
                     }));
    // The list by rate period belongs to results with several periods; here the hourly wage has a
    // line of its own instead.
    EXPECT_FALSE(has_line(lines, "   [단가별 산정 — 각 유급일에 적용되는 시간급]"));
}

TEST(PresenterReport, DailyBlockWithSeveralRatePeriodsListsEachPeriod) {
    // The contract crosses 1 March, when the hourly wage goes from 12,500 to 12,860 won. Five
    // weekdays in February are paid at the old rate. The other 12 days are ten weekdays in March
    // and the Sundays 1 and 8 March, so the first weekly holiday already gets the new rate:
    // 500,000 + 1,234,560 = 1,734,560 won.
    const CaseData c = named_case("2026-02-23", "2026-03-13");
    const CaseResult r = kelvo::calc::run(c);
    ASSERT_TRUE(r.ok()) << r.problems.front();
    const auto lines = lines_of(report::render_result(c, r));
    const auto at = std::find(lines.begin(), lines.end(), "   [단가별 산정 — 각 유급일에 적용되는 시간급]");
    ASSERT_NE(at, lines.end());
    // Two lines up, because the rule stands between the heading and this list. Nothing else may
    // come in between.
    EXPECT_EQ(*(at - 2), "■ 일급제 (시급제)");
    const std::vector<std::string> block(at, at + 9);
    EXPECT_EQ(block, (std::vector<std::string>{
                         "   [단가별 산정 — 각 유급일에 적용되는 시간급]",
                         "   2026-02-23 ~ 2026-02-28: 시간급 12,500원 × 8시간 = 일급 100,000원 × 5일",
                         "   2026-03-01 ~ 2026-03-13: 시간급 12,860원 × 8시간 = 일급 102,880원 × 12일",
                         "   ※ 구간별 금액을 합산한 뒤 10원 단위로 절사합니다.",
                         "   근로일          14 일",
                         "   유급휴일        1 일",
                         "   주휴            2 일  (2주 × 계수 1)",
                         "   유급일수 합계   17 일",
                         "   지급액          1,734,560 원",
                     }));
    // With several rates a single hourly wage or daily pay would be misleading, so both lines have
    // to be gone.
    EXPECT_FALSE(has_line_starting(lines, "   시간급          "));
    EXPECT_FALSE(has_line_starting(lines, "   1일 보수액      "));
}

TEST(PresenterReport, WeeklyTableLines) {
    CaseResult r;
    r.segments = {{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 5, 15)}};
    // The indexes start at 0 and are printed from 1; 0, 9 and 99 become 1, 10 and 100 and so test
    // one, two and three digits in the column. The last row has two-digit day counts for the same
    // reason. The weeks may lie outside the contract and the segment, since the table prints the
    // rows it is given.
    r.daily = daily_result({
        week(0, ymd(2026, 3, 8), 5, 0, true, true),
        week(1, ymd(2026, 3, 15), 5, 0, true, true, false),  // automatic grant denied by hand
        week(9, ymd(2026, 5, 10), 4, 1, true, false, true),  // absence, granted by hand
        week(99, ymd(2028, 1, 30), 12, 10, false, false),
    });
    const auto lines = lines_of(report::render_result(named_case(), r));
    // The 수기확정 mark depends on `override` being set, whichever way it decides. The last row is
    // refused without one and so carries no mark.
    EXPECT_EQ(block_after(lines, "   [주차별 주휴 판정]"),
              (std::vector<std::string>{
                  "     주차  주휴일         소정  결근  근로관계  개근  15h  방학  판정",
                  "       1   2026-03-08      5     0       O     O    O     O     ○",
                  "       2   2026-03-15      5     0       O     O    O     O     × (수기확정)",
                  "      10   2026-05-10      4     1       O     X    O     O     ○ (수기확정)",
                  "     100   2028-01-30" + sp(5) + "12" + sp(4) + "10" + sp(7) + "X" + sp(5) + "X" + sp(4) + "O" + sp(5) + "O" + sp(5) + "×",
              }));
}

TEST(PresenterReport, DailyOnlyReportEndsWithTotalOrWarnings) {
    CaseResult r;
    r.segments = {{WageSystem::DAILY, ymd(2026, 3, 2), ymd(2026, 3, 20)}};
    r.daily = daily_result({week(0, ymd(2026, 3, 8), 5, 0, true, true)});
    const std::string text = report::render_result(named_case(), r);
    const std::string rule_line = rule();
    // The ending starts at the verdict of the last week, so it also fixes the single empty line
    // before the rule and the absence of a newline after the total.
    const std::string ending = "     ○\n\n" + rule_line + "\n   지급액 합계   1,748,960 원";
    // Without this check a shorter text would make the unsigned subtraction below wrap, and
    // `substr` would throw instead of giving a readable failure.
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(text.find("■ 월급제"), std::string::npos);

    r.warnings = {"첫째 안내", "둘째 안내"};
    const std::string warned = report::render_result(named_case(), r);
    // Warnings are added behind the report without changing what comes before them. The total ends
    // without a newline, so two are needed to leave one empty line.
    EXPECT_EQ(warned, text + "\n\n■ 유의사항\n   · 첫째 안내\n   · 둘째 안내");
}

// ---------------------------------------------------------------------------
// monthly block

TEST(PresenterReport, MonthlyHeaderLinesAndSignedExtraHolidays) {
    // One judged day is enough, as the header takes its counts from the fields. The same object is
    // changed step by step below; `monthly_only` takes a copy, so the earlier reports are not
    // affected.
    monthly::MonthlyResult m = month_result({day(16, true, "소정근로일")});
    const auto plain = lines_of(report::render_result(named_case(), monthly_only(m)));
    const std::string rule_line = rule();
    const auto at = std::find(plain.begin(), plain.end(), "■ 월급제  (2026-03)");
    ASSERT_NE(at, plain.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 8), (std::vector<std::string>{
                                                        "■ 월급제  (2026-03)",
                                                        rule_line,
                                                        "   산정 구간       2026-03-16 ~ 2026-03-31",
                                                        "   해당 월 유급일수 27 일   산정 유급일수 14 일",
                                                        "   달력 자동판정     14 일   날짜 미지정 추가 +0 일",
                                                        "",
                                                        "   [날짜별 유·무급 판정]",
                                                        "     유급 · 소정근로일              16일",
                                                    }));

    // The counted days stay at 14 although 14 + 2 would be 16: the report prints the stored values
    // and does not add them up again.
    m.extra_paid_holidays = 2;
    m.vacation_month = true;
    m.counted_paid_days_overridden = true;
    const auto marked = lines_of(report::render_result(named_case(), monthly_only(m)));
    const auto at2 = std::find(marked.begin(), marked.end(), "■ 월급제  (2026-03)");
    ASSERT_NE(at2, marked.end());
    // Starting two lines further skips the heading and the rule. The vacation note has to come
    // before the window and the note on the manual value after the counts.
    EXPECT_EQ(std::vector<std::string>(at2 + 2, at2 + 7),
              (std::vector<std::string>{
                  "   방학기간 포함 월 — 기본급·직무관련수당·정액급식비 일할계산",
                  "   산정 구간       2026-03-16 ~ 2026-03-31",
                  "   해당 월 유급일수 27 일   산정 유급일수 14 일",
                  "   달력 자동판정     14 일   날짜 미지정 추가 +2 일",
                  "   ※ 산정 유급일수는 담당자 수기 확정값입니다.",
              }));

    // Zero and positive numbers carry a plus sign, so -1 must not turn into "+-1".
    m.extra_paid_holidays = -1;
    // Without a window its line is left out altogether, not printed with empty dates.
    m.window.reset();
    m.month = kelvo::year_month(2026, 11);
    const auto negative = lines_of(report::render_result(named_case(), monthly_only(m)));
    EXPECT_TRUE(has_line(negative, "■ 월급제  (2026-11)"));
    EXPECT_TRUE(has_line(negative, "   달력 자동판정     14 일   날짜 미지정 추가 -1 일"));
    EXPECT_FALSE(has_line_starting(negative, "   산정 구간"));
}

TEST(PresenterReport, DayGroupsKeepFirstDayOrderAndSplitEveryTwelveDays) {
    std::vector<monthly::DayJudgement> days;
    // These two days are outside the window and are labelled 제외, not 무급, although they are unpaid
    // as well.
    for (unsigned d = 1; d <= 2; ++d) days.push_back(day(d, false, "월급제 산정구간 외", false));
    days.push_back(day(3, false, "비소정근로일"));
    // 25 days make lines of 12, 12 and 1. The later lines are indented by 36 columns, which is
    // where the first day starts when Hangul counts as two columns: 5 + 17 + 14 for this label.
    for (unsigned d = 4; d <= 28; ++d) days.push_back(day(d, true, "소정근로일"));  // 25 days
    // Day 29 joins the group that day 3 opened, even though paid days lie between them. Groups are
    // ordered by their first day and not by runs of equal days.
    days.push_back(day(29, false, "비소정근로일"));
    days.push_back(day(30, false, "월급제 산정구간 외", true));  // same reason inside the window: its own group
    // This label is wider than the 36 columns. It is not cut; a single space separates it from the
    // day.
    days.push_back(day(31, true, "유급공휴일(부처님오신날 대체공휴일)"));

    const auto lines = lines_of(report::render_result(named_case(), monthly_only(month_result(days))));
    EXPECT_EQ(block_after(lines, "   [날짜별 유·무급 판정]"),
              (std::vector<std::string>{
                  "     제외 · 월급제 산정구간 외" + sp(6) + "1일, 2일",
                  "     무급 · 비소정근로일" + sp(12) + "3일, 29일",
                  "     유급 · 소정근로일" + sp(14) + "4일, 5일, 6일, 7일, 8일, 9일, 10일, 11일, 12일, 13일, 14일, 15일",
                  sp(36) + "16일, 17일, 18일, 19일, 20일, 21일, 22일, 23일, 24일, 25일, 26일, 27일",
                  sp(36) + "28일",
                  "     무급 · 월급제 산정구간 외" + sp(6) + "30일",
                  "     유급 · 유급공휴일(부처님오신날 대체공휴일) 31일",
              }));
}

TEST(PresenterReport, DayGroupExampleOfTwentyFourDays) {
    std::vector<monthly::DayJudgement> days;
    // Days 3 to 26 are exactly 24, so two full lines have to come out with no empty third one.
    for (unsigned d = 3; d <= 26; ++d) days.push_back(day(d, true, "소정근로일"));
    const auto lines = lines_of(report::render_result(named_case(), monthly_only(month_result(days))));
    EXPECT_EQ(block_after(lines, "   [날짜별 유·무급 판정]"),
              (std::vector<std::string>{
                  "     유급 · 소정근로일              3일, 4일, 5일, 6일, 7일, 8일, 9일, 10일, 11일, 12일, 13일, 14일",
                  sp(36) + "15일, 16일, 17일, 18일, 19일, 20일, 21일, 22일, 23일, 24일, 25일, 26일",
              }));
}

// More judgements than a month has days (as a month never has) still group and list in order.
TEST(PresenterReport, DayGroupsOfManyJudgements) {
    std::vector<monthly::DayJudgement> days;
    // Even steps are paid and odd ones unpaid, 20 each. The remainder by 31 keeps the day within
    // March: step 30 is day 31 and step 32 is day 2. The expected "31일, 2일" shows that days stay
    // in the order given and are not sorted.
    for (unsigned i = 0; i < 40; ++i)
        days.push_back(i % 2 == 0 ? day(i % 31 + 1, true, "소정근로일") : day(i % 31 + 1, false, "비소정근로일"));
    const auto lines = lines_of(report::render_result(named_case(), monthly_only(month_result(days))));
    EXPECT_EQ(block_after(lines, "   [날짜별 유·무급 판정]"),
              (std::vector<std::string>{
                  "     유급 · 소정근로일" + sp(14) + "1일, 3일, 5일, 7일, 9일, 11일, 13일, 15일, 17일, 19일, 21일, 23일",
                  sp(36) + "25일, 27일, 29일, 31일, 2일, 4일, 6일, 8일",
                  "     무급 · 비소정근로일" + sp(12) + "2일, 4일, 6일, 8일, 10일, 12일, 14일, 16일, 18일, 20일, 22일, 24일",
                  sp(36) + "26일, 28일, 30일, 1일, 3일, 5일, 7일, 9일",
              }));
}

// A total beyond 64 bits is refused as the calculation refuses it, not wrapped around.
TEST(PresenterReport, TotalBeyondSixtyFourBitsIsRefused) {
    // This is 2 to the power of 62. One such amount fits and is printed in full; two of them make
    // 2 to the power of 63, one more than the largest `Won`.
    const Won huge = std::numeric_limits<Won>::max() / 2 + 1;
    auto m = month_result({day(16, true, "소정근로일")},
                          {item("기본급", 100, Rational(100), monthly::Basis::FULL, huge, std::nullopt)});
    CaseResult r = monthly_only(m);
    // The same month twice brings the overall total over the limit while each month alone stays
    // within it.
    r.monthly_results.push_back(m);
    EXPECT_THROW(report::render_result(named_case(), r), kelvo::ValidationError);
    r.monthly_results.pop_back();
    EXPECT_TRUE(has_line(lines_of(report::render_result(named_case(), r)), "   지급액 합계   4,611,686,018,427,387,904 원"));
}

TEST(PresenterReport, MonthlyTableColumns) {
    // The rows cover the cases of the table. 210003/4 is 52,500.75 and is shown as 52,500, with
    // the fraction dropped. 14 paid days match the month's count and are not mentioned, whereas 19
    // differ and are printed next to 일할계산. The amounts are not recalculated; their sum is
    // 1,700,910.
    monthly::MonthlyResult m = month_result(
        {day(16, true, "소정근로일")},
        {
            item("기본급", 2144500, Rational(2144500), monthly::Basis::PRORATE, 1143730, 14),
            item("위험수당", 70001, Rational(210003, 4), monthly::Basis::PRORATE, 27220, 14),  // 52,500.75
            item("근속수당", 41000, Rational(41000), monthly::Basis::PRORATE, 29960, 19),
            item("정기상여금", 500000, Rational(500000), monthly::Basis::FULL, 500000, std::nullopt),
        });
    const auto lines = lines_of(report::render_result(named_case(), monthly_only(m)));
    const auto at = std::find(lines.begin(), lines.end(), "   [날짜별 유·무급 판정]");
    ASSERT_NE(at, lines.end());
    // Three lines after the heading skip the one judged day and the empty line. The six lines
    // compared are the column titles, four items and the sum.
    EXPECT_EQ(std::vector<std::string>(at + 3, at + 9),
              (std::vector<std::string>{
                  "   항목                 기준월액     적용월액  방식             지급액",
                  "   기본급              2,144,500    2,144,500  일할계산      1,143,730",
                  "   위험수당" + sp(15) + "70,001" + sp(7) + "52,500" + "  일할계산" + sp(9) + "27,220",
                  "   근속수당" + sp(15) + "41,000" + sp(7) + "41,000" + "  일할계산 19일" + sp(7) + "29,960",
                  "   정기상여금" + sp(12) + "500,000" + sp(6) + "500,000" + "  전액지급" + sp(8) + "500,000",
                  "   합계" + sp(12) + sp(13 + 13 + 2 + 10) + "    1,700,910",
              }));
}

TEST(PresenterReport, WholeMonthlyReportLayout) {
    // Without a daily result the rule line of the total follows the month block's empty line.
    monthly::MonthlyResult m = month_result({day(16, true, "소정근로일")},
                                            {item("기본급", 100, Rational(100), monthly::Basis::FULL, 100, std::nullopt)});
    // The contract line uses the dates of the case, 2 to 20 March, and the segment line those of
    // the result, 16 to 31 March. They differ here, so a mix-up of the two sources would show.
    const std::string text = report::render_result(named_case(), monthly_only(m));
    const std::string rule_line = rule();
    const std::string expected =
        "■ 김하늘  (행정실무사 / 기간제근로자)\n"
        "   계약기간  2026-03-02 ~ 2026-03-20   주 40시간 (월화수목금, 주휴 일)\n"
        "\n"
        "■ 임금체계\n"
        "   월급제   2026-03-16 ~ 2026-03-31   (16일)\n"
        "\n"
        "■ 월급제  (2026-03)\n" +
        rule_line +
        "\n"
        "   산정 구간       2026-03-16 ~ 2026-03-31\n"
        "   해당 월 유급일수 27 일   산정 유급일수 14 일\n"
        "   달력 자동판정     14 일   날짜 미지정 추가 +0 일\n"
        "\n"
        "   [날짜별 유·무급 판정]\n"
        "     유급 · 소정근로일              16일\n"
        "\n"
        "   항목                 기준월액     적용월액  방식             지급액\n"
        "   기본급" + sp(20) + "100" + sp(10) + "100" + "  전액지급" + sp(12) + "100\n" +
        "   합계" + sp(12 + 38 + 10) + "100\n"
        "\n" +
        rule_line + "\n   지급액 합계   100 원";
    // The whole text is compared, so a change to a heading, a space or an empty line in the month
    // report has to be made here too.
    EXPECT_EQ(text, expected);
}

}  // namespace

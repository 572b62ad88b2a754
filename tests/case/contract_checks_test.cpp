// What the contract shows before it is signed: hours, working times, blanks and dates.
#include "kelvo/case/contract_checks.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/calc.h"
#include "kelvo/case/model.h"
#include "kelvo/case/typed_case.h"

namespace {

using kelvo::cases::model::CaseData;
using Strings = std::vector<std::string>;

// A fixed-term contract that can be signed as it stands: 8 hours on 월화수목금, 08:30 ~ 17:30
// with an hour's break, every blank of the contract filled, signed before the start.
CaseData signable() {
    // Hours, workdays and working times are not set here, so they come from the initial values of
    // CaseData. They sit right at the limits: 08:30 to 17:30 less one hour is 8 hours, and five
    // such days make 40. Changing those initial values would shift the starting point of the
    // tables below.
    CaseData c;
    c.name = "홍길동";
    c.contract_type = "기간제근로자";
    c.start = "2026-03-02";
    c.end = "2026-06-30";
    c.birth = "1990-05-14";
    c.address = "세종특별자치시 한누리대로 10";
    c.workplace = "한솔초등학교";
    c.bank = "농협은행";
    c.account = "302-0000-1111-22";
    c.signed_on = "2026-02-25";
    c.employer_org = "한솔초등학교";
    c.employer_name = "김교장";
    return c;
}

Strings warnings_of(const CaseData& c) {
    const auto i = kelvo::cases::interpret(c);
    // The checks need the typed form of the case. If the raw texts cannot be interpreted, the
    // first problem is returned as the only entry, so a badly written row shows up as a readable
    // mismatch and the empty result is not dereferenced.
    if (!i.typed) return {"problem: " + i.problems.front()};
    return kelvo::cases::contract_checks::warnings(*i.typed);
}

// A row states only how it differs from the signable contract, and the complete list of warnings
// that this difference must cause.
struct Row {
    const char* what;
    std::function<void(CaseData&)> change;
    Strings expected;
};

void check(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a fresh contract, so changes do not carry over and rows can be
        // moved or removed freely.
        CaseData c = signable();
        row.change(c);
        // The whole list is compared, so an additional warning or a different order fails as well
        // as a missing one.
        EXPECT_EQ(warnings_of(c), row.expected);
    }
}

// Hours alone: the working times are left empty so that only the limits speak.
void hours(CaseData& c, double daily, const char* workdays = "월화수목금") {
    c.daily_hours = daily;
    c.workdays = workdays;
    // With the usual times left in, 10 daily hours would also be reported as differing from the 8
    // hours between 08:30 and 17:30.
    c.begin_time = c.end_time = c.break_time = "";
}

// These endings are joined directly to a figure, hence the leading dash here and the leading unit
// for minutes in BREAK_LAW: "휴게 시간 59" + BREAK_LAW reads as one sentence.
const std::string OVER_DAY = " — 법정근로시간(1일 8시간)을 넘습니다 (근로기준법 제50조)";
const std::string OVER_WEEK = " — 법정근로시간(주 40시간)을 넘습니다 (근로기준법 제50조)";
const std::string BREAK_LAW = "분 — 근로시간이 4시간이면 30분, 8시간이면 1시간 이상이어야 합니다 (근로기준법 제54조)";

// The working day typed as begin, end and break.
std::function<void(CaseData&)> day(const char* begin, const char* end, const char* pause, double daily = 8) {
    // The capture copies the pointers, not the characters, and the function runs only later, in
    // check. The arguments must therefore outlive the row, as string literals do.
    return [=](CaseData& c) {
        c.begin_time = begin;
        c.end_time = end;
        c.break_time = pause;
        c.daily_hours = daily;
    };
}

}  // namespace

// The other tables build on this contract, so if this test fails, look here first: their rows
// would carry the same unexpected warning.
TEST(ContractChecks, ASignableContractHasNothingToShow) { EXPECT_EQ(warnings_of(signable()), Strings{}); }

// The limits themselves are allowed, and day and week are judged separately. 6.75 hours on six
// days make 40.5, over the week only; 10 hours on four days make 40, over the day only; 8.01 on
// five days make 40.05, over both.
TEST(ContractChecks, HoursBeyondTheLegalDayAndWeek) {
    check({
        {"8 hours on five days", [](CaseData& c) { hours(c, 8); }, {}},
        {"8.0000001 reads as 8", [](CaseData& c) { hours(c, 8.0000001); }, {}},
        {"8.01 hours", [](CaseData& c) { hours(c, 8.01); },
         {"1일 소정근로시간 8.01시간" + OVER_DAY, "주 소정근로시간 40.05시간" + OVER_WEEK}},
        {"40.5 weekly on six days", [](CaseData& c) { hours(c, 6.75, "월화수목금토"); },
         {"주 소정근로시간 40.5시간" + OVER_WEEK}},
        {"40 weekly on four days", [](CaseData& c) { hours(c, 10, "월화수목"); }, {"1일 소정근로시간 10시간" + OVER_DAY}},
        {"10 hours on five days", [](CaseData& c) { hours(c, 10); },
         {"1일 소정근로시간 10시간" + OVER_DAY, "주 소정근로시간 50시간" + OVER_WEEK}},
    });
}

// An unreadable time or break yields just its own message, with no follow-up about hours or the
// legal break. 24:00 is accepted as an end: 15:00 to 24:00 is 9 hours, less a one-hour break 8. A
// full-width digit does not count as a digit.
TEST(ContractChecks, TimesThatDoNotRead) {
    // Begin and end share this wording, so their rows put the field's name in front, while the
    // break text already has its own. Both stop after the opening parenthesis, and the row adds
    // the quoted input and closes it.
    const std::string as_time = "시각은 '09:00'처럼 입력하세요 (";
    const std::string as_break = "휴게 시간: '12:00 ~ 13:00'처럼 입력하세요 (";
    check({
        {"H:MM and a break without spaces", day("9:00", "18:00", "12:00~13:00"), {}},
        {"24:00 ends the day", day("15:00", "24:00", "19:00 ~ 20:00"), {}},
        {"minutes need two digits", day("7:5", "17:30", "12:00 ~ 13:00"), {"시업 시각: " + as_time + "'7:5')"}},
        {"no hour 24 but 24:00, no minute 60", day("08:60", "24:01", "12:00 ~ 13:00"),
         {"시업 시각: " + as_time + "'08:60')", "종업 시각: " + as_time + "'24:01')"}},
        {"trimmed, then quoted", day(" ８:30 ", "17:30", "12:00 ~ 13:00"), {"시업 시각: " + as_time + "'８:30')"}},
        {"empty times are not checked", day("", "", ""), {}},
        {"a reversed break", day("08:30", "17:30", "13:00 ~ 12:00"), {as_break + "'13:00 ~ 12:00')"}},
        {"a break that is not a span", day("08:30", "17:30", "점심 1시간"), {as_break + "'점심 1시간')"}},
        {"two tildes", day("08:30", "17:30", "12:00 ~ 12:30 ~ 13:00"), {as_break + "'12:00 ~ 12:30 ~ 13:00')"}},
    });
}

// Worked time is end minus begin minus the part of the break that lies inside the day. For 09:00
// to 18:00 with a break of 17:30 ~ 18:30, that is 540 - 30 = 510 minutes, or 8.5 hours. The
// comparison with the daily hours and the legal break are independent: 08:30 to 17:29 less 59
// minutes is exactly 480, so only the break is reported.
TEST(ContractChecks, TheWorkingDayAgainstTheHoursAndTheLegalBreak) {
    check({
        {"end before begin", day("17:30", "08:30", "12:00 ~ 13:00"), {"종업 시각(08:30)이 시업 시각(17:30)보다 늦어야 합니다"}},
        {"end at begin", day("09:00", "09:00", "없음"), {"종업 시각(09:00)이 시업 시각(09:00)보다 늦어야 합니다"}},
        {"one minute more, as typed but trimmed", day(" 08:30", "17:31 ", "12:00 ~ 13:00"),
         {"근무시간 08:30 ~ 17:31에서 휴게 60분을 빼면 8.01667시간으로, 1일 소정근로시간 8시간과 다릅니다"}},
        {"a break outside the day counts nothing", day("08:30", "17:30", "18:00 ~ 19:00"),
         {"근무시간 08:30 ~ 17:30에서 휴게 0분을 빼면 9시간으로, 1일 소정근로시간 8시간과 다릅니다", "휴게 시간 0" + BREAK_LAW}},
        {"only the part of the break inside the day", day("09:00", "18:00", "17:30 ~ 18:30"),
         {"근무시간 09:00 ~ 18:00에서 휴게 30분을 빼면 8.5시간으로, 1일 소정근로시간 8시간과 다릅니다", "휴게 시간 30" + BREAK_LAW}},
        {"8 hours with 59 minutes", day("08:30", "17:29", "12:00 ~ 12:59"), {"휴게 시간 59" + BREAK_LAW}},
        {"4 hours with 29 minutes", day("09:00", "13:29", "12:00 ~ 12:29", 4), {"휴게 시간 29" + BREAK_LAW}},
        {"4 hours with 30 minutes", day("09:00", "13:30", "12:00 ~ 12:30", 4), {}},
        {"4 hours without a break", day("09:00", "13:00", "없음", 4), {"휴게 시간 0" + BREAK_LAW}},
        {"under 4 hours needs none", day("09:00", "12:59", "", 239.0 / 60), {}},
        // 7.525 hours are 451.5 minutes: 452 by rounding half up.
        {"half a minute rounds up", day("09:00", "17:32", "12:00 ~ 13:00", 7.525), {}},
        {"below the rounded minute", day("09:00", "17:31", "12:00 ~ 13:00", 7.525),
         {"근무시간 09:00 ~ 17:31에서 휴게 60분을 빼면 7.51667시간으로, 1일 소정근로시간 7.525시간과 다릅니다"}},
        {"a time that does not read stops the day's check", day("08:30", "17:3O", "없음"),
         {"종업 시각: 시각은 '09:00'처럼 입력하세요 ('17:3O')"}},
    });
}

// The blanks are gathered into a single warning, in a fixed order that does not depend on how they
// were cleared. An empty signing date is reported only here and adds no warning about dates.
TEST(ContractChecks, BlanksOfTheContractInTheirOrder) {
    check({
        {"every one",
         [](CaseData& c) {
             c.employer_name = c.employer_org = c.signed_on = c.account = c.bank = c.workplace = c.address = c.birth = "";
         },
         {"근로계약서에 비어 있는 항목: 생년월일, 현주소, 근무장소(학교명), 은행명, 계좌번호, 계약체결일, 사용자 기관명, "
          "사용자 성명"}},
        {"white space is blank", [](CaseData& c) { c.account = " \t"; c.employer_name = "\u3000"; },
         {"근로계약서에 비어 있는 항목: 계좌번호, 사용자 성명"}},
    });
}

// The signing date is measured against the start of the extension if there is one, otherwise
// against the start of the contract. Signing on 2026-03-16 is thus accepted for an extension from
// that day, although the contract began on 2026-03-02. Signing on the day itself is not late.
TEST(ContractChecks, DatesOfSigningAndOfTheReplacedWorkersLeave) {
    const std::string before_work = "보다 늦습니다 — 근로계약은 일을 시작하기 전에 체결합니다";
    // Sets the contract type along with the leave, because the leave dates are compared only for a
    // substitute contract; the last row below sets the same kind of dates without it and expects
    // nothing.
    const auto substitute = [](const char* leave_start, const char* leave_end) {
        return [=](CaseData& c) {
            c.contract_type = "기간제근로자(대체)";
            c.original_worker = "이서연";
            c.leave_start = leave_start;
            c.leave_end = leave_end;
        };
    };
    // Leave with the same first and last day as the contract covers it. Moving each end inwards by
    // one day, to 2026-03-03 and 2026-06-29, gives one warning per end.
    check({
        {"signed on the first day", [](CaseData& c) { c.signed_on = "2026-03-02"; }, {}},
        {"signed a day late", [](CaseData& c) { c.signed_on = "2026.3.3"; },
         {"계약체결일(2026-03-03)이 계약시작일(2026-03-02)" + before_work}},
        {"an extension signed before it applies",
         [](CaseData& c) {
             c.extension_start = "2026-03-16";
             c.signed_on = "2026-03-16";
         },
         {}},
        {"an extension signed after it applies",
         [](CaseData& c) {
             c.extension_start = "2026-03-16";
             c.signed_on = "2026-03-17";
         },
         {"계약체결일(2026-03-17)이 연장 적용일(2026-03-16)" + before_work}},
        {"leave covering the contract", substitute("2026-03-02", "2026-06-30"), {}},
        {"leave without dates", substitute("", ""), {}},
        {"leave starting late and ending early", substitute("2026-03-03", "2026-06-29"),
         {"계약시작일(2026-03-02)이 원근로자의 복무 시작일(2026-03-03)보다 앞섭니다 — 대체 사유가 생기기 전의 기간을 확인하세요",
          "계약종료일(2026-06-30)이 원근로자의 복무 종료일(2026-06-29) 뒤입니다 — 대체 사유가 끝난 뒤의 기간을 확인하세요"}},
        {"no replaced worker without a substitute contract",
         [](CaseData& c) {
             c.leave_start = "2026-03-03";
             c.leave_end = "2026-06-29";
         },
         {}},
    });
}

// After everything the calculation found, in the fixed order, whatever else is found.
TEST(ContractChecks, FollowTheResultsOtherWarningsInOrder) {
    // Each change below is there to cause a known warning, and 9 hours cause two: 9 is over 8, and
    // 9 × 5 = 45 is over 40. Since 25:00 does not read, the working times are not compared with
    // those 9 hours.
    CaseData c = signable();
    c.end = "2026-08-31";  // the regular bonus's pay month adds its notice
    c.daily_hours = 9;
    c.end_time = "25:00";
    c.bank = "";
    c.signed_on = "2026-03-05";
    const auto result = kelvo::calc::run(c);
    ASSERT_TRUE(result.ok());
    const Strings expected{"1일 소정근로시간 9시간" + OVER_DAY, "주 소정근로시간 45시간" + OVER_WEEK,
                           "종업 시각: 시각은 '09:00'처럼 입력하세요 ('25:00')", "근로계약서에 비어 있는 항목: 은행명",
                           "계약체결일(2026-03-05)이 계약시작일(2026-03-02)보다 늦습니다 — 근로계약은 일을 시작하기 전에 "
                           "체결합니다"};
    // Strictly greater, and an ASSERT, because the lines below count back from the end. With fewer
    // warnings the iterator would fall before the beginning, and with an equal number the unsigned
    // index of last_before would wrap around.
    ASSERT_GT(result.warnings.size(), expected.size());
    EXPECT_EQ(Strings(result.warnings.end() - expected.size(), result.warnings.end()), expected);
    // The entry right before the expected tail must be the bonus notice, which shows that the
    // contract's warnings come after those of the calculation with nothing in between. Only the
    // start of the notice is compared.
    const std::string& last_before = result.warnings[result.warnings.size() - expected.size() - 1];
    EXPECT_EQ(last_before.rfind("2026-08 정기상여금 지급월입니다", 0), 0u) << last_before;
}

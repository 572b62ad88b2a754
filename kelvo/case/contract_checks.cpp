/*
 * Compares a contract with the legal working hours, its typed working times, the blank fields of
 * its paper form and its related dates, and returns a message for each point that needs attention.
 * Findings are collected in one shared list instead of being thrown, so one problem does not hide
 * the next. warnings() converts the daily hours to an exact number once and passes it to the
 * checks on hours and times. Clock texts are first turned into minutes since midnight, and the
 * working day is examined only when its start, end and break can all be read.
 */
#include "kelvo/case/contract_checks.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "kelvo/format.h"
#include "kelvo/rules/exact.h"
#include "kelvo/text.h"

namespace kelvo::cases::contract_checks {

namespace {

constexpr int DAY_MINUTES = 24 * 60;

// Minutes since midnight of "H:MM" or "HH:MM" in ASCII digits (hour 0-23, minutes 00-59),
// or of "24:00", the end of a day.
std::optional<int> minutes_of(std::string_view t) {
    // The colon is expected third from the end, which allows one or two hour digits and demands
    // two minute digits. "9:30" gives 9 × 60 + 30 = 570.
    if (t.size() < 4 || t.size() > 5 || t[t.size() - 3] != ':') return std::nullopt;
    int hour = 0, minute = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (i == t.size() - 3) continue;
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        int& part = i < t.size() - 3 ? hour : minute;
        part = part * 10 + (t[i] - '0');
    }
    // Must come before the range test, which would refuse hour 24.
    if (hour == 24 && minute == 0) return DAY_MINUTES;
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

// A break as typed: none ("" or "없음"), a span "A ~ B" with A not after B, or unreadable.
struct BreakText {
    // The default state means unreadable, so break_of() returns {} for every text it cannot
    // accept. No break is readable with an empty span.
    bool readable = false;
    std::optional<std::pair<int, int>> span;
};

BreakText break_of(const std::string& t) {
    if (t.empty() || t == "없음") return {true, std::nullopt};
    const size_t tilde = t.find('~');
    if (tilde == std::string::npos || t.find('~', tilde + 1) != std::string::npos) return {};
    const auto from = minutes_of(text::trim(t.substr(0, tilde)));
    const auto to = minutes_of(text::trim(t.substr(tilde + 1)));
    // A break that runs past midnight, such as "23:30 ~ 00:30", has its start after its end and
    // counts as unreadable.
    if (!from || !to || *from > *to) return {};
    return {true, std::pair{*from, *to}};
}

using rules::Exact;

// Hours as the report writes them: six significant digits, no trailing zeros.
std::string hours_text(const Exact& hours) { return format::short_number(hours.rational()); }

// The comparison is exact and strict, so a value equal to the limit raises no warning.
bool above(const Exact& value, std::int64_t limit) { return (value - Exact(limit)).sign() > 0; }

void legal_hours(const Case& c, const Exact& hours, std::vector<std::string>& out) {
    // The two limits are tested separately: 7 hours on 6 days is 42 a week and breaks only the
    // weekly one, while 8.5 hours on 5 days breaks both.
    const Exact weekly = hours * Exact(c.contract.pattern().weekly_workdays());
    if (above(hours, 8))
        out.push_back("1일 소정근로시간 " + hours_text(hours) + "시간 — 법정근로시간(1일 8시간)을 넘습니다 (근로기준법 제50조)");
    if (above(weekly, 40))
        out.push_back("주 소정근로시간 " + hours_text(weekly) + "시간 — 법정근로시간(주 40시간)을 넘습니다 (근로기준법 제50조)");
}

// The day from begin to end with its break set against the daily hours and the legal breaks.
void working_day(const Exact& hours, const std::string& begin_text, const std::string& end_text, int begin,
                 int end, const BreakText& pause, std::vector<std::string>& out) {
    // The figures below need a positive span, so the check stops here. A shift that crosses
    // midnight also ends up here.
    if (end <= begin) {
        out.push_back("종업 시각(" + end_text + ")이 시업 시각(" + begin_text + ")보다 늦어야 합니다");
        return;
    }
    int m = 0;
    // Only the part of the break inside the working day counts. With work from 09:00 to 12:30 and
    // a break from 12:00 to 13:00, this gives 750 - 720 = 30 minutes; a break wholly outside gives
    // 0.
    if (pause.span) m = std::max(0, std::min(pause.span->second, end) - std::max(pause.span->first, begin));
    const int worked = end - begin - m;
    // Hours × 60 rounded half up.
    static const Exact half = Exact::ratio(1, 2);
    // Both sides are whole minutes, so hours that are not an exact number of minutes still match:
    // 7.33 hours is 439.8 minutes and compares as 440.
    if ((hours * Exact(60) + half).floor() != worked) {
        out.push_back("근무시간 " + begin_text + " ~ " + end_text + "에서 휴게 " + std::to_string(m) + "분을 빼면 " +
                      hours_text(Exact::ratio(worked, 60)) + "시간으로, 1일 소정근로시간 " + hours_text(hours) +
                      "시간과 다릅니다");
    }
    // The thresholds apply to the time left after the break. From 09:00 to 17:30 with 30 minutes
    // off, 480 minutes remain, so a full hour of break is required.
    if ((worked >= 480 && m < 60) || (worked >= 240 && m < 30))
        out.push_back("휴게 시간 " + std::to_string(m) +
                      "분 — 근로시간이 4시간이면 30분, 8시간이면 1시간 이상이어야 합니다 (근로기준법 제54조)");
}

void working_times(const Case& c, const Exact& hours, std::vector<std::string>& out) {
    const auto& r = c.raw();
    const std::string begin_text = text::trim(r.begin_time), end_text = text::trim(r.end_time),
                      break_text = text::trim(r.break_time);
    const auto begin = minutes_of(begin_text), end = minutes_of(end_text);
    const BreakText pause = break_of(break_text);
    // A blank time is not reported; it only keeps the working day from being checked. Unreadable
    // texts each get their own message.
    if (!begin_text.empty() && !begin)
        out.push_back("시업 시각: 시각은 '09:00'처럼 입력하세요 (" + text::quoted(begin_text) + ")");
    if (!end_text.empty() && !end)
        out.push_back("종업 시각: 시각은 '09:00'처럼 입력하세요 (" + text::quoted(end_text) + ")");
    if (!pause.readable)
        out.push_back("휴게 시간: '12:00 ~ 13:00'처럼 입력하세요 (" + text::quoted(break_text) + ")");
    if (begin && end && pause.readable) working_day(hours, begin_text, end_text, *begin, *end, pause, out);
}

void blanks(const model::CaseData& r, std::vector<std::string>& out) {
    // The fields are held by pointer, so nothing is copied and the labels appear in this order.
    // All blank fields share a single warning.
    const std::pair<const std::string*, const char*> fields[] = {
        {&r.birth, "생년월일"},          {&r.address, "현주소"},   {&r.workplace, "근무장소(학교명)"},
        {&r.bank, "은행명"},             {&r.account, "계좌번호"}, {&r.signed_on, "계약체결일"},
        {&r.employer_org, "사용자 기관명"}, {&r.employer_name, "사용자 성명"}};
    std::vector<std::string> empty;
    for (const auto& [value, label] : fields)
        if (text::is_blank(*value)) empty.emplace_back(label);
    if (!empty.empty()) out.push_back("근로계약서에 비어 있는 항목: " + text::join(empty, ", "));
}

void dates(const Case& c, std::vector<std::string>& out) {
    const auto extension = c.contract.extension_start();
    // When the contract has an extension date, signing is measured against that date instead of
    // the contract start. Signing on the day itself raises no warning.
    if (c.signed_on && *c.signed_on > (extension ? *extension : c.start()))
        out.push_back("계약체결일(" + iso(*c.signed_on) + ")이 " + (extension ? "연장 적용일(" : "계약시작일(") +
                      iso(extension ? *extension : c.start()) +
                      ")보다 늦습니다 — 근로계약은 일을 시작하기 전에 체결합니다");
    // The remaining checks concern the leave of the replaced worker and apply only to substitutes.
    // A leave date that is missing skips its own check.
    if (!c.substitute) return;
    if (c.leave_start && *c.leave_start > c.start())
        out.push_back("계약시작일(" + iso(c.start()) + ")이 원근로자의 복무 시작일(" + iso(*c.leave_start) +
                      ")보다 앞섭니다 — 대체 사유가 생기기 전의 기간을 확인하세요");
    if (c.leave_end && *c.leave_end < c.end())
        out.push_back("계약종료일(" + iso(c.end()) + ")이 원근로자의 복무 종료일(" + iso(*c.leave_end) +
                      ") 뒤입니다 — 대체 사유가 끝난 뒤의 기간을 확인하세요");
}

}  // namespace

std::vector<std::string> warnings(const Case& c) {
    std::vector<std::string> out;
    // The hours as the pay arithmetic reads them, so 8.0000001 counts as 8.
    const Exact hours = Exact::nearest(c.contract.daily_hours());
    // The order of these calls is the order of the messages in the result.
    legal_hours(c, hours, out);
    working_times(c, hours, out);
    blanks(c.raw(), out);
    dates(c, out);
    return out;
}

}  // namespace kelvo::cases::contract_checks

// Turning the record's free-text inputs into the typed inputs of the wage rules.
#include <algorithm>

#include "kelvo/case/model.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/text.h"

namespace kelvo::cases::model {

namespace {

using rules::daily::Attendance;

// Pieces of a list text: semicolons count as commas; blanks and line breaks do not separate.
std::vector<std::string> pieces(std::string_view input, bool line_feed_separates) {
    // The loop runs one step past the last character, so the final piece is stored without needing
    // a separator after it. Pieces are trimmed and empty ones dropped: "a,; b," gives "a" and "b".
    // Callers rely on this and expect text in each piece they get.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        const bool end = i == input.size();
        if (!end && input[i] != ',' && input[i] != ';' && !(line_feed_separates && input[i] == '\n')) continue;
        std::string t = text::trim(input.substr(start, i - start));
        if (!t.empty()) out.push_back(std::move(t));
        start = i + 1;
    }
    return out;
}

// A whole-number text; values beyond 64 bits stay at its bounds and leave errno at ERANGE.
std::int64_t whole_value(const std::string& s) {
    // A successful strtoll leaves errno as it was, so an old ERANGE would make a good number look
    // too large. Callers must test errno before making another call that may set it.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

// The number is the row's position counted from 1, so a message points at the row as the user sees
// it.
std::string row_label(size_t n) { return "학교 일정 " + std::to_string(n) + "행"; }

// A missing key and a value that is not text both come back empty, so calendar_periods() treats
// them like a date left blank.
std::string row_text(const Json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::int64_t CaseData::weekly_workdays() const {
    return rules::workdays::count_workdays(workdays);
}

rules::workdays::WorkPattern CaseData::pattern() const {
    return rules::workdays::WorkPattern(rules::workdays::workday_bits(workdays), weekly_holiday);
}

rules::wage_system::Contract CaseData::contract() const {
    // labeled_date() throws on unreadable text but returns nothing for a blank one, so the missing
    // dates need their own checks below before they are dereferenced.
    auto s = labeled_date(start, "계약시작일");
    auto e = labeled_date(end, "계약종료일");
    if (!s) throw ValidationError("계약시작일을 입력하세요");
    if (!e) throw ValidationError("계약종료일을 입력하세요");
    auto p = pattern();
    // The extension date is optional: a blank text is passed on as no value.
    auto x = parse_date(extension_start);
    return rules::wage_system::Contract(*s, *e, daily_hours, std::move(p), x);
}

std::vector<Date> CaseData::date_list(std::string_view input, std::string_view label) {
    // Dates keep the order in which they were typed and repeats are dropped silently. A line break
    // does not separate here, so two dates on two lines without a comma form one piece, which
    // parse_date() refuses.
    std::vector<Date> out;
    for (const auto& piece : pieces(input, false)) {
        // The dereference holds because pieces() yields no blank piece, and parse_date() returns
        // nothing only for blank text; otherwise it gives a date or throws.
        Date d = *labeled_date(piece, label);
        if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    return out;
}

std::vector<std::int64_t> CaseData::week_list(std::string_view input, std::string_view label) {
    // Returns the week numbers as typed, counted from 1, in input order and without repeats.
    // week_overrides() turns them into indexes from 0.
    std::vector<std::int64_t> out;
    for (const auto& piece : pieces(input, false)) {
        if (!text::is_whole_number(piece)) throw ValidationError(std::string(label) + ": 주차는 숫자로 입력하세요 (" + text::quoted(piece) + ")");
        std::int64_t n = whole_value(piece);
        // A value held at the lower 64-bit bound is also below 1 and stops here, so only the upper
        // bound is left for the ERANGE test that follows.
        if (n < 1) throw ValidationError(std::string(label) + ": 주차 번호는 1 이상이어야 합니다");
        // A number beyond 64 bits is refused like any other unreadable number, never rounded.
        if (n == INT64_MAX && errno == ERANGE)
            throw ValidationError(std::string(label) + ": 주차는 숫자로 입력하세요 (" + text::quoted(piece) + ")");
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

MonthMap CaseData::month_int_map(std::string_view input, std::string_view label) {
    MonthMap out;
    // Line breaks separate entries here, unlike in the date and week lists. Commas do too, so a
    // value cannot carry thousands separators: "2026-03=1,000" splits into "2026-03=1" and "000",
    // and the second piece fails for lack of a sign.
    for (const auto& piece : pieces(input, true)) {
        // '=' is looked for first and ':' only when there is none. "2026-03=27" is cut into the
        // month "2026-03" and the value "27".
        size_t cut = piece.find('=');
        if (cut == std::string::npos) cut = piece.find(':');
        if (cut == std::string::npos)
            throw ValidationError(std::string(label) + ": " + text::quoted(piece) + " — '2026-03=27' 형식으로 입력하세요");
        std::string month_part = text::trim(piece.substr(0, cut));
        std::string value_part = text::trim(piece.substr(cut + 1));
        if (month_part.empty()) throw ValidationError(std::string(label) + ": 연·월을 입력하세요");
        // The empty month was refused just above, so parse_month() either returns a date or
        // throws, and the dereference is valid.
        Date m = *parse_month(month_part);
        if (!text::is_whole_number(value_part)) throw ValidationError(std::string(label) + ": " + text::quoted(value_part) + "은 정수가 아닙니다");
        // Cleared for the ERANGE test below, since strtoll sets errno only on failure.
        errno = 0;
        long long v = std::strtoll(value_part.c_str(), nullptr, 10);
        if (v < 0) throw ValidationError(std::string(label) + ": 값은 0 이상이어야 합니다");
        if (errno == ERANGE) throw ValidationError(std::string(label) + ": " + text::quoted(value_part) + "은 정수가 아닙니다");
        const YearMonth key = year_month(m);
        // Months are compared after parsing, so "2026-03=20, 2026.3=21" counts as a duplicate
        // although the texts differ. Refusing it keeps one value per month for lookup(), which
        // returns the first match.
        if (lookup(out, key)) throw ValidationError(std::string(label) + ": " + month_text(key) + "이 중복되었습니다");
        out.emplace_back(key, static_cast<std::int64_t>(v));
    }
    return out;
}

MonthMap CaseData::monthly_extra_paid_holidays() const {
    return month_int_map(extra_paid_holidays_by_month, "월별 추가 유급휴일");
}
MonthMap CaseData::monthly_paid_days_changes() const {
    return month_int_map(month_paid_days_overrides, "월별 유급일수");
}
MonthMap CaseData::monthly_counted_paid_days_changes() const {
    return month_int_map(counted_paid_days_overrides, "월별 산정 유급일수");
}

std::map<Date, Attendance> CaseData::attendance() const {
    // A date missing from the map has neither an absence nor a paid leave entered.
    std::map<Date, Attendance> out;
    for (Date d : date_list(absent_dates, "결근일")) out[d] = Attendance::ABSENT;
    for (Date d : date_list(paid_leave_dates, "유급휴가일")) {
        // Repeats within one list were already dropped by date_list(), so a date found here can
        // only come from the absence list.
        if (out.count(d)) throw ValidationError(iso(d) + ": 결근일과 유급휴가일에 동시에 입력되었습니다");
        out[d] = Attendance::PAID_LEAVE;
    }
    return out;
}

std::map<std::int64_t, bool> CaseData::week_overrides() const {
    // Both lists are read in full before they are compared, so a malformed number is reported
    // ahead of a conflict between them.
    auto granted = week_list(weekly_holiday_granted, "주휴 발생 확정 주차");
    auto denied = week_list(weekly_holiday_denied, "주휴 미발생 확정 주차");
    std::vector<std::int64_t> both;
    for (auto n : granted)
        if (std::find(denied.begin(), denied.end(), n) != denied.end()) both.push_back(n);
    if (!both.empty()) {
        // The lists keep the typing order, so the conflicting weeks are sorted to make the message
        // read in week order.
        std::sort(both.begin(), both.end());
        std::string list;
        for (size_t i = 0; i < both.size(); ++i) list += (i ? ", " : "") + std::to_string(both[i]);
        throw ValidationError("주휴 발생·미발생에 같은 주차가 있습니다: " + list);
    }
    std::map<std::int64_t, bool> out;
    // Typed weeks count from 1 and the keys from 0: week 3 is stored under key 2. week_list()
    // refuses numbers below 1, so no key is negative.
    for (auto n : granted) out[n - 1] = true;
    for (auto n : denied) out[n - 1] = false;
    return out;
}

std::vector<Period> CaseData::calendar_periods(std::string_view kind) const {
    std::vector<Period> out;
    size_t n = 0;
    for (const auto& row : school_calendar) {
        // The count goes up before any row is skipped, so the label gives the row's position in
        // the whole calendar and not among the rows of this kind.
        ++n;
        if (!row.is_object()) continue;
        auto k = row.find("kind");
        if (k == row.end() || !k->is_string() || k->get<std::string>() != kind) continue;
        const std::string label = row_label(n);
        auto s = labeled_date(row_text(row, "start"), label);
        auto e = labeled_date(row_text(row, "end"), label);
        if (!s) throw ValidationError(label + ": 시작일을 입력하세요");
        // A blank end date makes a period of one day. Both ends of a period are inclusive.
        Date last = e.value_or(*s);
        if (last < *s) throw ValidationError(label + ": 종료일이 시작일보다 빠릅니다");
        out.emplace_back(*s, last);
    }
    return out;
}

std::vector<Period> CaseData::vacation_periods() const {
    // The work form is tested before the calendar is read, so for other workers a faulty vacation
    // row raises no error here.
    if (work_form != "방학 중 비근무자") return {};
    return calendar_periods("방학기간");
}

namespace {

// The typed cleaning periods cut to the days that can matter, so that the work follows the
// contract and not what was typed ("0001-01-01 ~ 9999-12-31"). Without a readable contract
// nothing is cut. `lead` keeps days before the start: a run of cleaning days before the
// contract can still carry a weekly holiday of its first week into the opening of school, and
// a year holds workdays enough to break any such run.
constexpr int CLEANING_LEAD_DAYS = 366;

// Periods wholly outside the window disappear. For a contract from 2026-03-02 to 2027-02-28 and a
// lead of 366 days, the window opens on 2025-03-01, and a row typed as "0001-01-01 ~ 9999-12-31"
// shrinks to 2025-03-01 ~ 2027-02-28.
std::vector<Period> clipped(const std::vector<Period>& periods, std::optional<Period> contract, int lead) {
    if (!contract) return periods;
    const Date lo = add_days(contract->first, -lead);
    std::vector<Period> out;
    for (const auto& [a, b] : periods) {
        const Date from = std::max(a, lo), to = std::min(b, contract->second);
        if (from <= to) out.emplace_back(from, to);
    }
    return out;
}

// The contract's dates as typed, when both are readable.
std::optional<Period> readable_contract_dates(const CaseData& c) {
    // Blank and unreadable dates both end as no value. Errors are swallowed because the dates only
    // serve here to limit the work; contract() is where they are reported.
    try {
        const auto first = parse_date(c.start);
        const auto last = parse_date(c.end);
        if (first && last) return Period{*first, *last};
    } catch (const ValidationError&) {
    }
    return std::nullopt;
}

}  // namespace

std::set<Date> cleaning_days_of(const std::vector<Period>& rows, std::optional<Period> contract) {
    // The set merges overlapping rows, so a day covered twice is held once. Weekday indexes 5 and
    // 6 are the weekend.
    std::set<Date> out;
    for (const auto& [first, last] : clipped(rows, contract, CLEANING_LEAD_DAYS))
        for (Date d = first; d <= last; d = add_days(d, 1))
            if (rules::workdays::weekday_index(d) < 5 && !rules::holidays::public_holiday(d)) out.insert(d);
    return out;
}

// Cut like the cleaning days, so that together they still cover the (cut) rows exactly.
std::vector<std::pair<Date, std::string>> excluded_cleaning_days_of(const std::vector<Period>& rows,
                                                                    std::optional<Period> contract) {
    std::vector<std::pair<Date, std::string>> out;
    // Overlapping rows can reach the same day twice; this keeps it to one entry in the result.
    std::set<Date> seen;
    for (const auto& [first, last] : clipped(rows, contract, CLEANING_LEAD_DAYS))
        for (Date d = first; d <= last; d = add_days(d, 1)) {
            std::vector<std::string> reasons;
            if (rules::workdays::weekday_index(d) >= 5) reasons.emplace_back("주말");
            if (const auto* h = rules::holidays::public_holiday(d)) reasons.push_back(h->name);
            // The order of the two tests matters: only days that have a reason enter the set. The
            // weekend test and the holiday test mirror cleaning_days_of(), so a change to one must
            // be made in the other.
            if (reasons.empty() || !seen.insert(d).second) continue;
            std::string joined;
            // A weekend day that is also a public holiday lists both reasons, joined by a middle
            // dot with the weekend first.
            for (size_t i = 0; i < reasons.size(); ++i) joined += (i ? "·" : "") + reasons[i];
            out.emplace_back(d, std::move(joined));
        }
    return out;
}

std::set<Date> CaseData::cleaning_days() const {
    if (work_form != "방학 중 비근무자") return {};
    return cleaning_days_of(calendar_periods("청소일"), readable_contract_dates(*this));
}

std::vector<std::pair<Date, std::string>> CaseData::excluded_cleaning_days() const {
    if (work_form != "방학 중 비근무자") return {};
    return excluded_cleaning_days_of(calendar_periods("청소일"), readable_contract_dates(*this));
}

std::optional<Date> CaseData::service_start() const {
    // The earlier of the two dates wins. With a start of 2026-03-02, a first hiring on 2024-03-01
    // gives 2024-03-01, while one on 2026-04-01 is ignored. If the start is blank, the first
    // hiring date is returned, which may itself be missing.
    auto s = parse_date(start);
    auto f = parse_date(first_hired);
    if (!s) return f;
    if (f && *f < *s) return f;
    return s;
}

BonusEligibility bonus_eligibility_of(std::optional<Date> s, std::optional<Date> e, YearMonth month) {
    return {{"정기상여금", rules::eligibility::regular_bonus(s, e, month)},
            {"명절휴가비", rules::eligibility::holiday_bonus(s, e, month)}};
}

BonusEligibility CaseData::bonus_eligibility(YearMonth month) const {
    const AmountBasis b = amount_basis();
    return bonus_eligibility_of(b.service_start, b.service_end, month);
}

rules::daily::WeeklyHolidayHours CaseData::holiday_basis() const {
    auto b = rules::daily::weekly_holiday_hours_from_text(weekly_holiday_basis);
    if (!b) throw ValidationError("주휴시간 산정 기준을 다시 선택하세요");
    return *b;
}

std::optional<rules::tables::PayGrade> CaseData::selected_pay_grade() const {
    // Only these two texts override the job type. Anything else, the automatic choice included,
    // falls through to the grade of the job.
    if (pay_grade_selection == "1유형") return rules::tables::PayGrade::TYPE1;
    if (pay_grade_selection == "2유형") return rules::tables::PayGrade::TYPE2;
    return rules::tables::pay_grade_for_job(job_type);
}

}  // namespace kelvo::cases::model

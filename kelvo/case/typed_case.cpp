// Reading the record once: the input checks in their fixed order, and the typed case made
// from what they read.
#include "kelvo/case/typed_case.h"

#include <cmath>

#include "kelvo/case/choices.h"
#include "kelvo/text.h"

namespace kelvo::cases {

using model::CaseData;
using model::Period;

namespace {

// A date text read once: the date (none for an empty text) or the reader's message.
struct DateText {
    std::optional<Date> date;
    std::string fault;
};

DateText read_date(std::string_view text) {
    try {
        return {model::parse_date(text), {}};
    } catch (const ValidationError& e) {
        return {std::nullopt, e.what()};
    }
}

// A monthly amount beyond this is a typing slip, and would run the report's columns together.
constexpr Won MAX_MONTHLY_AMOUNT = 100'000'000;

bool implausible_year(const DateText& d) { return d.date && (year_of(*d.date) < 1900 || year_of(*d.date) > 2100); }

// Everything the checks read, kept for the typed case.
struct Reading {
    std::optional<rules::workdays::WorkPattern> pattern;
    std::optional<rules::daily::WeeklyHolidayHours> holiday_basis;
    std::map<Date, rules::daily::Attendance> attendance;
    std::map<std::int64_t, bool> week_overrides;
    model::MonthMap extra, month_paid, counted;
    std::vector<Period> vacation_rows, cleaning_rows;
    std::optional<rules::wage_system::Contract> contract;
    std::optional<Date> birth, first_hired, signed_on, leave_start, leave_end;
    std::optional<YearMonth> settlement_month;
};

// The school calendar rows: each an object whose kind is one of the two; then both kinds' dates.
void read_calendar(const CaseData& c, Reading& r) {
    size_t n = 0;
    for (const auto& row : c.school_calendar) {
        ++n;
        const std::string label = "학교 일정 " + std::to_string(n) + "행";
        if (!row.is_object()) throw ValidationError(label + "의 형식이 올바르지 않습니다");
        auto k = row.find("kind");
        if (k == row.end() || !k->is_string() || !choices::contains(choices::CALENDAR_KINDS, k->get<std::string>()))
            throw ValidationError(label + ": 구분은 방학기간 또는 청소일이어야 합니다");
    }
    r.vacation_rows = c.calendar_periods("방학기간");
    r.cleaning_rows = c.calendar_periods("청소일");
}

// A typed date, its label in messages and where it goes. Named members, not a tuple taken
// apart: a lambda captures them below, which clang 14 refuses for structured bindings.
struct DatedField {
    const std::string* typed;
    const char* label;
    std::optional<Date>* target;
};

// Runs the checks in their fixed order; each failing check adds its message.
std::vector<std::string> read(const CaseData& c, Reading& r) {
    std::vector<std::string> out;
    auto check = [&](auto&& f) {
        try {
            f();
        } catch (const ValidationError& e) {
            out.emplace_back(e.what());
        }
    };

    if (text::is_blank(c.name)) out.emplace_back("성명을 입력하세요");
    if (c.job_type == "기타") out.emplace_back("직종이 '기타'입니다 — 사업부서 기준을 별도로 확인하세요");
    std::string pattern_fault;
    try {
        r.pattern = c.pattern();
    } catch (const ValidationError& e) {
        pattern_fault = e.what();
        out.push_back(pattern_fault);
    }
    if (!std::isfinite(c.daily_hours) || c.daily_hours <= 0)
        out.emplace_back("1일 소정근로시간은 0보다 큰 유한한 숫자여야 합니다");
    check([&] { r.holiday_basis = c.holiday_basis(); });
    for (const auto& [allowance, value] : c.amounts)
        if (value < 0) out.push_back(allowance + " 기준월액은 0 이상이어야 합니다");
    if (c.longevity_years < 0) out.emplace_back("근속연수은 0 이상이어야 합니다");
    if (c.family_children < 0) out.emplace_back("자녀 수은 0 이상이어야 합니다");
    if (c.family_other_dependents < 0) out.emplace_back("기타 부양가족 수은 0 이상이어야 합니다");
    check([&] {
        r.attendance = c.attendance();
        r.week_overrides = c.week_overrides();
        r.extra = c.monthly_extra_paid_holidays();
        r.month_paid = c.monthly_paid_days_changes();
        r.counted = c.monthly_counted_paid_days_changes();
        read_calendar(c, r);
    });

    const DateText start = read_date(c.start), end = read_date(c.end);
    check([&] {
        if (!start.fault.empty()) throw ValidationError("계약시작일: " + start.fault);
        if (!end.fault.empty()) throw ValidationError("계약종료일: " + end.fault);
        if (!start.date) throw ValidationError("계약시작일을 입력하세요");
        if (!end.date) throw ValidationError("계약종료일을 입력하세요");
        if (!r.pattern) throw ValidationError(pattern_fault);
        const auto extension = model::parse_date(c.extension_start);
        r.contract.emplace(*start.date, *end.date, c.daily_hours, *r.pattern, extension);
    });
    if (c.is_substitute()) {
        if (text::is_blank(c.original_worker)) out.emplace_back("원근로자 성명을 입력하세요");
        if (text::is_blank(c.leave_kind)) out.emplace_back("복무 및 휴직 종류를 입력하세요");
    }
    const DatedField dated[] = {{&c.birth, "생년월일", &r.birth},
                                {&c.first_hired, "최초채용일", &r.first_hired},
                                {&c.signed_on, "계약체결일", &r.signed_on},
                                {&c.leave_start, "복무 시작일", &r.leave_start},
                                {&c.leave_end, "복무 종료일", &r.leave_end}};
    for (const DatedField& f : dated) check([&] { *f.target = model::labeled_date(*f.typed, f.label); });
    check([&] {
        try {
            if (const auto first = model::parse_month(c.settlement_month)) r.settlement_month = year_month(*first);
        } catch (const ValidationError& e) {
            throw ValidationError(std::string("금액을 불러올 연월: ") + e.what());
        }
    });
    if (!choices::contains(choices::PAY_GRADE_CHOICES, c.pay_grade_selection))
        out.emplace_back("기본급 유형은 직종 기준 자동, 1유형 또는 2유형이어야 합니다");
    // Plausibility: a two-digit year or a far end would be paid at a wrong rate, or take
    // time and memory in proportion to the typed period.
    if (implausible_year(start) || implausible_year(end))
        out.emplace_back("계약기간은 1900년부터 2100년 사이의 날짜로 입력하세요");
    if (std::isfinite(c.daily_hours) && c.daily_hours > 24) out.emplace_back("1일 소정근로시간은 24시간 이하로 입력하세요");
    // The holiday bonus is recomputed every month, so its stored amount is never paid.
    for (const auto name : rules::monthly::ALLOWANCE_NAMES) {
        const auto it = c.amounts.find(name);
        if (name != "명절휴가비" && it != c.amounts.end() && it->second > MAX_MONTHLY_AMOUNT)
            out.push_back(std::string(name) + " 기준월액은 1억 원 이하로 입력하세요");
    }
    return out;
}

// The calendar rows in the order typed, from the rows of each kind in that order.
std::vector<CalendarRow> calendar_rows(const CaseData& c, const Reading& r) {
    std::vector<CalendarRow> rows;
    size_t vacation = 0, cleaning = 0;
    for (const auto& row : c.school_calendar) {
        const bool is_vacation = row["kind"].get_ref<const std::string&>() == "방학기간";
        const Period& p = is_vacation ? r.vacation_rows[vacation++] : r.cleaning_rows[cleaning++];
        rows.push_back({is_vacation ? CalendarKind::VACATION : CalendarKind::CLEANING, p.first, p.second});
    }
    return rows;
}

}  // namespace

Interpretation interpret(const CaseData& c) { return interpret(std::make_shared<const CaseData>(c)); }

Interpretation interpret(std::shared_ptr<const CaseData> record) {
    const CaseData& c = *record;
    Reading r;
    Interpretation result;
    result.problems = read(c, r);
    if (!result.problems.empty()) return result;

    // Filled in place: a whole case is large, and moving it would touch every text (the one
    // move here is of a case holding only its record and contract).
    Case& t = result.typed.emplace(Case{std::move(record), std::move(*r.contract)});
    t.birth = r.birth;
    t.first_hired = r.first_hired;
    t.signed_on = r.signed_on;
    t.leave_start = r.leave_start;
    t.leave_end = r.leave_end;
    t.settlement_month = r.settlement_month;
    t.substitute = c.is_substitute();
    t.off_in_vacations = c.work_form == "방학 중 비근무자";
    t.holiday_basis = *r.holiday_basis;
    t.pay_grade = c.selected_pay_grade();
    t.institution = c.institution_enum();
    t.attendance = std::move(r.attendance);
    t.week_overrides = std::move(r.week_overrides);
    t.extra_paid_holidays = std::move(r.extra);
    t.month_paid_days = std::move(r.month_paid);
    t.counted_paid_days = std::move(r.counted);
    t.calendar = calendar_rows(c, r);
    if (t.off_in_vacations) {
        const Period contract{t.start(), t.end()};
        t.vacation_periods = std::move(r.vacation_rows);
        t.cleaning_days = model::cleaning_days_of(r.cleaning_rows, contract);
        t.excluded_cleaning_days = model::excluded_cleaning_days_of(r.cleaning_rows, contract);
    }
    return result;
}

Case typed(const CaseData& c) {
    Interpretation i = interpret(c);
    if (!i.typed) throw ValidationError(i.problems.front());
    return std::move(*i.typed);
}

model::BonusEligibility Case::bonus_eligibility(YearMonth month) const {
    return model::bonus_eligibility_of(service_start(), end(), month);
}

model::Amounts Case::monthly_amounts(YearMonth month) const {
    return raw().monthly_amounts_from(month, settlement_month ? first_day(*settlement_month) : start(),
                                    {.grade = pay_grade, .service_start = service_start(), .service_end = end()});
}

MonthlyAllowances::MonthlyAllowances(const Case& c)
    : case_(c),
      basis_{.grade = c.pay_grade, .service_start = c.service_start(), .service_end = c.end()},
      typed_(c.raw().typed_allowances()),
      reference_(c.raw().suggested_allowances_on(c.settlement_month ? first_day(*c.settlement_month) : c.start(), basis_)) {}

rules::monthly::Allowances MonthlyAllowances::operator()(YearMonth month) const {
    return case_.raw().monthly_allowances(month, typed_, reference_, basis_);
}

}  // namespace kelvo::cases

namespace kelvo::cases::model {

std::vector<std::string> CaseData::problems() const { return interpret(*this).problems; }

}  // namespace kelvo::cases::model

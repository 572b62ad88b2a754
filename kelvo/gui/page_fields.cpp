/*
 * Holds the input pages as data: one function per page returns its rows, put together by small
 * builders named after the row kinds. rows() builds all pages once and hands out references to
 * them, and all_fields() flattens them into one list that points into those same rows. The order
 * of the rows is the order on the screen, and a section row opens the card for those after it. The
 * wage page is partly computed, with one amount row for each rule in the allowance table.
 */
#include "kelvo/gui/page_fields.h"

#include <array>
#include <iterator>

#include "kelvo/case/choices.h"
#include "kelvo/rules/monthly.h"

namespace kelvo::gui::fields {

namespace {

// Copies the views, not the characters they refer to, so the choice arrays must have static
// storage and outlive the rows.
template <size_t N>
std::vector<std::string_view> list(const std::array<std::string_view, N>& values) {
    return {values.begin(), values.end()};
}

// The builders fill Row by position, so they depend on the order of its members. Title and note
// texts go into `label`, the third member, and leave the key empty.
Row section(std::string title = {}) { return {RowKind::section, {}, std::move(title)}; }
Row text(std::string key, std::string label, std::string note = {}, int width = 28) {
    return {RowKind::text, std::move(key), std::move(label), std::move(note), width};
}
Row date(std::string key, std::string label, std::string note = {}, int width = 28) {
    return {RowKind::date, std::move(key), std::move(label), std::move(note), width};
}
// The default width of 48 is above WIDE_WIDTH (40), so a list of dates spans both columns, while a
// single date at 28 stays in one.
Row dates(std::string key, std::string label, std::string note = {}, int width = 48) {
    return {RowKind::dates, std::move(key), std::move(label), std::move(note), width};
}
Row money(std::string key, std::string label, std::string note = {}, int width = 16) {
    return {RowKind::money, std::move(key), std::move(label), std::move(note), width};
}
Row number(std::string key, std::string label, std::string note = {}, int width = 14) {
    return {RowKind::number, std::move(key), std::move(label), std::move(note), width};
}
// The array size is deduced, so a choice list can grow without a change here.
template <size_t N>
Row choice(std::string key, std::string label, const std::array<std::string_view, N>& values, std::string note = {},
           int width = 26) {
    return {RowKind::choice, std::move(key), std::move(label), std::move(note), width, list(values)};
}
Row check(std::string key, std::string label, std::string note = {}) {
    return {RowKind::check, std::move(key), std::move(label), std::move(note)};
}
Row note(std::string text) { return {RowKind::note, {}, std::move(text)}; }
// The key names a command and not a case-file member, so is_field() is false for this row and
// all_fields() skips it. The same holds for custom rows.
Row button(std::string_view command, std::string label) { return {RowKind::button, std::string(command), std::move(label)}; }
Row custom(std::string_view name) { return {RowKind::custom, std::string(name), {}}; }

namespace c = cases::choices;

// The holiday bonus follows the standard in its month, whatever is typed (the field stays for
// the case file's sake). Across the card, right under the field's row, so that it never wraps short.
const std::string HOLIDAY_BONUS_NOTE =
    "명절휴가비: 명절이 든 달에는 임금 기준의 금액이 적용되며, 위에 입력한 금액은 쓰이지 않습니다.";

// The keys here and on the other pages are the member names in the case file. Changing one cuts
// the field off from cases already saved, whereas labels and hints can be reworded freely.
std::vector<Row> worker() {
    return {section("인적사항"),
            text("name", "성명"),
            choice("gender", "성별", c::GENDERS),
            date("birth", "생년월일", "예: 1990-05-14"),
            text("address", "현주소", {}, 52),
            text("phone_mobile", "휴대폰"),
            section("채용"),
            date("first_hired", "최초채용일", "예: 2026-03-02"),
            choice("job_type", "직종", c::JOB_TYPES),
            choice("contract_type", "계약형태", c::CONTRACT_TYPES, "근로계약서에 그대로 표기됩니다")};
}

// The hints only tell the user which form is expected, such as 2026-03-02 or hours as a bare
// number; nothing in this table checks what is typed.
std::vector<Row> contract() {
    return {section("계약기간"),
            date("start", "계약시작일", "예: 2026-03-02"),
            date("end", "계약종료일", "예: 2026-04-30"),
            date("extension_start", "연장 적용일", "계약을 연장했다면 새 계약이 시작되는 날. 없으면 비워 둡니다"),
            section("근무"),
            text("workplace", "근무장소(학교명)"),
            text("duties", "근무내용", {}, 52),
            choice("work_form", "근로형태", c::WORK_FORMS),
            number("daily_hours", "1일 소정근로시간", "숫자만 (예: 8)"),
            text("workdays", "소정근로요일", "근무 요일만 이어서 (예: 월화수목금)"),
            choice("weekly_holiday", "주휴일", c::WEEKDAYS, "한 글자"),
            text("begin_time", "시업 시각"),
            text("end_time", "종업 시각"),
            text("break_time", "휴게 시간"),
            section("지급 계좌 · 계약 체결"),
            text("bank", "은행명"),
            text("account", "계좌번호"),
            date("signed_on", "계약체결일", "예: 2026-02-25"),
            choice("employer_kind", "사용자 구분", c::EMPLOYER_KINDS),
            text("employer_org", "사용자 기관명"),
            text("employer_name", "사용자 성명")};
}

// The condition on the contract type is only a note to the user. The rows are the same for every
// contract type, so the page can be filled in regardless.
std::vector<Row> substitute() {
    return {section("원근로자 정보"),
            note("계약형태가 '기간제근로자(대체)'인 경우에만 채웁니다."),
            text("original_worker", "원근로자 성명"),
            choice("leave_kind", "복무 및 휴직 종류", c::LEAVE_KINDS),
            date("leave_start", "복무 시작일", "예: 2026-03-02"),
            date("leave_end", "복무 종료일", "예: 2026-04-30")};
}

// The two custom rows mark where the page puts its own calendar widgets, and each sits right after
// the note that explains it. The lists typed here are plain text: dates and week numbers separated
// by commas, and monthly values as month=value pairs such as 2026-03=27.
std::vector<Row> attendance() {
    return {section("방학기간·청소일"),
            note("방학 중 비근무자의 방학기간을 행으로 추가하세요. 청소일은 방학 중에도 근로일로 인정하며 주휴 판정에도 "
                 "자동 반영합니다.\n2025·2026 공식 공휴일을 자동 적용하며, 방학 중 대체공휴일은 무급입니다."),
            custom(CALENDAR_ENTRY),
            note("청소일 1일은 종료일을 생략할 수 있습니다. 토·일요일과 공휴일·대체공휴일은 자동으로 제외됩니다."),
            custom(CALENDAR_TABLE),
            section("일급제 근태"),
            dates("absent_dates", "결근일", "쉼표 구분: 2026-03-05, 2026-03-12", 48),
            dates("paid_leave_dates", "유급휴가일", "쉼표 구분. 결근일과 중복 입력 불가", 48),
            section("일급제 주휴 판정 변경"),
            note("주차는 계약 시작일이 속한 주부터 1주차이며 월이 바뀌어도 이어집니다. 자동판정과 다르게 확정할 때만 "
                 "입력하세요."),
            button(WEEK_NUMBERS, "주차 번호 확인"),
            text("weekly_holiday_granted", "발생 확정 주차 번호", "예: 1, 3"),
            text("weekly_holiday_denied", "미발생 확정 주차 번호", "예: 2"),
            text("weekly_holiday_reason", "확정 사유", "감사·인수인계용 기록", 52),
            section("월급제 월별 유급일수 변경"),
            text("extra_paid_holidays_by_month", "월별 추가 유급휴일", "예: 2026-05=1, 2026-10=1", 48),
            text("month_paid_days_overrides", "월별 유급일수", "자동값을 바꿀 월만 입력: 2026-03=27, 2026-04=26", 48),
            text("counted_paid_days_overrides", "월별 산정 유급일수", "자동값을 바꿀 월만 입력: 2026-03=15", 48)};
}

// The fixed rows come first, then the amounts in the order of the allowance table, then the
// closing note. A new allowance in that table gets its field here without a change to this
// function.
std::vector<Row> wage() {
    std::vector<Row> r{
        section("적용 기준"),
        note("이 앱은 학교 소속 대체근로자 전용이며 모든 임금 기준은 학교 적용시기를 사용합니다."),
        choice("weekly_holiday_basis", "유급주휴시간 기준", c::WEEKLY_HOLIDAY_BASIS, "일급제 주휴 계산 방식"),
        text("settlement_month", "금액을 불러올 연월",
             "기준액 자동 채움에 사용할 연월(예: 2026-03). 비워 두면 계약 시작월을 사용합니다."),
        choice("pay_grade_selection", "기본급 유형", c::PAY_GRADE_CHOICES,
               "기본은 임금지급기준의 직종 유형. 필요한 경우 1·2유형을 직접 선택합니다."),
        section("기준 월액 자동 채움 자료"),
        number("longevity_years", "인정 근속연수", "만 연수. 대체근로자 경력산정 결과를 입력"),
        check("family_spouse", "배우자 수당 대상"),
        number("family_children", "수당 대상 자녀 수"),
        number("family_other_dependents", "기타 부양가족 수"),
        check("regular_bonus_eligible", "정기상여금 대상", "1·8월 17일 기준, 3개월 이상 계속근로 중인 재직자"),
        check("holiday_bonus_eligible", "명절휴가비 지급 대상", "설·추석 당일 기준, 1개월 이상 계속근로 중인 재직자"),
        button(AUTOFILL, "기준 월액 자동 채움"),
        section("월급제 기준월액   (주 40시간 통상 근로자 기준으로 입력)")};
    // Each amount with its rule from the allowance table, so the page says how it is paid;
    // under 명절휴가비, that the standard's amount is the one paid.
    for (const auto& rule : rules::monthly::ALLOWANCES()) {
        // The allowance name is both the label and part of the key, so renaming an allowance in
        // the table also changes the case-file member its amount is kept under.
        r.push_back(money(std::string(AMOUNT_PREFIX) + rule.name, rule.name, rule.note, 16));
        // The rule is recognised by its id, so the note stays under the right field even if the
        // name or the order of the table changes.
        if (rule.id == rules::monthly::Allowance::HOLIDAY_BONUS) r.push_back(note(HOLIDAY_BONUS_NOTE));
    }
    r.push_back(note("단시간(주 40시간 미만)이면 항목별 규정에 따라 자동으로 비례 적용됩니다.\n월급제 기간의 모든 월이 각각 "
                     "Excel 시트로 출력됩니다."));
    return r;
}

}  // namespace

// The pages are built on the first call and kept for the rest of the program, so the reference
// stays valid. That first call must not come from the initialisation of a static object in another
// source file, because the wage page copies HOLIDAY_BONUS_NOTE, which may not be constructed yet.
const std::vector<Row>& rows(Step step) {
    // The entries stand in the order of Step, which is used as the index: Step::wage is 4 and
    // picks the fifth. A new step needs its entry at the same position and a higher STEP_COUNT.
    // The last, empty entry is the result page.
    static const std::array<std::vector<Row>, STEP_COUNT> pages{worker(), contract(), substitute(), attendance(), wage(),
                                                                {}};
    return pages[static_cast<size_t>(step)];
}

// Also built once. Each Field points into the vectors kept by rows(), which are never changed
// after they are built, so the pointers stay good. Sections, notes, buttons and custom rows are
// left out, and the result page adds nothing.
const std::vector<Field>& all_fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> out;
        for (int s = 0; s < STEP_COUNT; ++s)
            for (const Row& r : rows(static_cast<Step>(s)))
                if (r.is_field()) out.push_back({static_cast<Step>(s), &r});
        return out;
    }();
    return fields;
}

}  // namespace kelvo::gui::fields

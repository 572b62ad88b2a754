// The case record's conversions (screen values, stored maps) and its file on disk.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/types.h"
#include "kelvo/paths.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
using kelvo_test::platform_lines;
using kelvo::utf8_path;
using kelvo::path_text;
using kelvo::ValidationError;
namespace model = kelvo::cases::model;
using model::CaseData;
using model::Json;

// Runs f and turns its outcome into text, so that a table can compare messages with EXPECT_EQ.
// Just ValidationError is caught. An exception of another type passes through and fails the test,
// so a refusal of the wrong type cannot look like a match.
std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ValidationError& e) {
        return e.what();
    }
    // This marker stands for a normal return. A case that expected a refusal then shows it as the
    // actual value, and a test can also ask for it to prove that an input is accepted.
    return "(no error)";
}

// Parses with Json directly and goes straight to from_dict, so the byte-level checks that
// CaseData::load makes on a file take no part in tests using this helper.
CaseData from_text(const std::string& json) { return CaseData::from_dict(Json::parse(json)); }

// Writes the amounts in the order the container yields them, which makes a comparison check names,
// values and order at once. Every entry is followed by a space, so expected texts must end with
// one too.
std::string amounts_text(const model::Amounts& a) {
    std::string out;
    for (const auto& [name, value] : a) out += name + "=" + std::to_string(value) + " ";
    return out;
}

// Compact dump of the rows. Comparing texts rather than Json values makes the order of members
// within a row count as well.
std::string rows_text(const CaseData& c) { return Json(c.school_calendar).dump(); }

// ---------------------------------------------------------------- file layout

// The file of a new record, written out from the field table member by member.
std::string expected_new_case_file() {
    // The amounts object is built first because it sits inside the record: its entries are
    // indented by four spaces and its closing brace by two.
    std::string amounts = "{\n";
    // The comma goes before each entry except the first, so the last one ends without a comma, as
    // JSON requires.
    bool first = true;
    for (auto name : kelvo::rules::monthly::ALLOWANCE_NAMES) {
        amounts += (first ? "" : ",\n") + std::string("    \"") + std::string(name) + "\": 0";
        first = false;
    }
    // No comma here. The loop over the members adds it, since other members follow the amounts.
    amounts += "\n  }";
    // The order of this list is the order in the file. The comparison is byte for byte, so a field
    // added to the record, moved in it or given another default needs the same change here.
    const std::vector<std::pair<std::string, std::string>> members = {
        {"_app_version", "\"2026.10.12.1\""},
        {"name", "\"\""},
        {"gender", "\"여\""},
        {"birth", "\"\""},
        {"address", "\"\""},
        {"phone_mobile", "\"\""},
        {"first_hired", "\"\""},
        {"job_type", "\"행정실무사\""},
        {"contract_type", "\"기간제근로자(대체)\""},
        {"start", "\"\""},
        {"end", "\"\""},
        {"workplace", "\"\""},
        {"duties", "\"해당 직종 사업부서 및 운영부서의 장이 분장하는 업무\""},
        {"work_form", "\"상시근무자\""},
        {"daily_hours", "8.0"},
        {"workdays", "\"월화수목금\""},
        {"weekly_holiday", "\"일\""},
        {"begin_time", "\"08:30\""},
        {"end_time", "\"17:30\""},
        {"break_time", "\"12:00 ~ 13:00\""},
        {"bank", "\"\""},
        {"account", "\"\""},
        {"extension_start", "\"\""},
        {"original_worker", "\"\""},
        {"leave_kind", "\"육아휴직\""},
        {"leave_start", "\"\""},
        {"leave_end", "\"\""},
        {"signed_on", "\"\""},
        {"employer_kind", "\"학교장\""},
        {"employer_org", "\"\""},
        {"employer_name", "\"\""},
        {"institution", "\"학교\""},
        {"weekly_holiday_basis", "\"주 소정근로시간÷5\""},
        {"pay_grade_selection", "\"직종 기준 자동\""},
        {"amounts", amounts},
        {"settlement_month", "\"\""},
        {"absent_dates", "\"\""},
        {"paid_leave_dates", "\"\""},
        {"weekly_holiday_granted", "\"\""},
        {"weekly_holiday_denied", "\"\""},
        {"weekly_holiday_reason", "\"\""},
        {"extra_paid_holidays_by_month", "\"\""},
        {"month_paid_days_overrides", "\"\""},
        {"counted_paid_days_overrides", "\"\""},
        {"school_calendar", "[]"},
        {"longevity_years", "0"},
        {"family_spouse", "false"},
        {"family_children", "0"},
        {"family_other_dependents", "0"},
        {"regular_bonus_eligible", "true"},
        {"holiday_bonus_eligible", "false"},
    };
    // The version line plus 50 fields. EXPECT is needed here instead of ASSERT, because a fatal
    // assertion returns without a value and does not compile in a function that returns a string.
    EXPECT_EQ(members.size(), 51u);
    std::string out = "{\n";
    for (size_t i = 0; i < members.size(); ++i)
        out += "  \"" + members[i].first + "\": " + members[i].second + (i + 1 < members.size() ? ",\n" : "\n");
    // The text is put together with plain \n and converted as a whole at the end. Nothing follows
    // the closing brace, not even a line break.
    return platform_lines(out + "}");
}

// Pins names, order, defaults, indentation and number forms of the saved record in one comparison.
// Any change to the layout of saved files shows up here first.
TEST(CaseFileText, NewRecordIsWrittenByteForByte) {
    EXPECT_EQ(CaseData{}.to_json(), expected_new_case_file());
}

// Looks for fragments of the written text instead of comparing the whole, so each check stays tied
// to one rule of the writer.
TEST(CaseFileText, NestedValuesEscapesAndRealNumbers) {
    // The form gives amounts with thousands separators and just two of the eight names. The checks
    // below show them as plain integers, with the other names filled in as 0.
    CaseData c = CaseData::from_form(Json::parse(R"({
        "daily_hours": "7.5",
        "amounts": {"기본급": "2,144,500", "가족수당": "40,000"},
        "school_calendar": [{"kind": "청소일", "start": "2026-01-05", "end": ""}]
    })"));
    // The name is set directly because from_form would trim it. The blank after \x01 and \x7f also
    // ends the escape, since a hex escape in C++ takes every hex digit that follows.
    c.name = "따옴표\"와 \\ 탭\t 줄\n 제어\x01 지움\x7f 끝";
    const std::string text = c.to_json();
    EXPECT_NE(text.find(platform_lines("  \"name\": \"따옴표\\\"와 \\\\ 탭\\t 줄\\n 제어\\u0001 지움\x7f 끝\",\n")), std::string::npos)
        << text;
    EXPECT_NE(text.find(platform_lines("  \"daily_hours\": 7.5,\n")), std::string::npos);
    // The second name follows with 0 although the form did not mention it, so the writer puts out
    // the full list in its fixed order.
    EXPECT_NE(text.find(platform_lines("  \"amounts\": {\n    \"기본급\": 2144500,\n    \"특수업무수당\": 0,\n")), std::string::npos);
    // The last amount has no comma, and the closing brace returns to the indentation of the
    // record's own members.
    EXPECT_NE(text.find(platform_lines("    \"가족수당\": 40000\n  },\n")), std::string::npos);
    // A filled list is spread over lines, one level deeper for each nesting, whereas the empty
    // list of a new record stays on one line as [].
    EXPECT_NE(text.find(platform_lines("  \"school_calendar\": [\n    {\n      \"kind\": \"청소일\",\n      \"start\": \"2026-01-05\",\n"
                                       "      \"end\": \"\"\n    }\n  ],\n")),
              std::string::npos)
        << text;
    // No line break is added after the closing brace.
    EXPECT_EQ(text.back(), '}');

    // The shortest form that reads back as the same number, always with a fraction or exponent.
    const std::pair<double, const char*> reals[] = {
        {8.0, "8.0"}, {100.0, "100.0"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"}, {6.25, "6.25"}, {0.0, "0.0"},
    };
    // For example, 0.1 + 0.2 needs 17 digits to read back as the same double, while 8.0 must keep
    // its fraction although the value is whole.
    for (const auto& [value, written] : reals) {
        CaseData r;
        r.daily_hours = value;
        // The comma and line break belong to the searched text. Without them a longer number that
        // merely begins with the expected digits would pass.
        EXPECT_NE(r.to_json().find(platform_lines(std::string("\"daily_hours\": ") + written + ",\n")), std::string::npos) << written;
    }
}

// ---------------------------------------------------------------- from_dict

TEST(CaseFromDict, EveryRefusalCarriesItsMessage) {
    // The table also fixes the order of the stages: scalar members, amounts, calendar, then the
    // format of the settlement month. A settlement_month of 5 fails in the first stage as no text,
    // but "x" passes there and is refused last, after a bad calendar. Amounts are checked in their
    // fixed order of names, and calendar rows are numbered from 1 in messages.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "저장파일의 최상위 형식은 객체여야 합니다"},
        {R"("x")", "저장파일의 최상위 형식은 객체여야 합니다"},
        {R"(null)", "저장파일의 최상위 형식은 객체여야 합니다"},
        {R"({"name": 12})", "name: 문자열이어야 합니다"},
        {R"({"gender": true})", "gender: 문자열이어야 합니다"},
        {R"({"start": ["2026-03-02"]})", "start: 문자열이어야 합니다"},
        {R"({"settlement_month": {}})", "settlement_month: 문자열이어야 합니다"},
        {R"({"institution": 1})", "institution: 문자열이어야 합니다"},
        {R"({"daily_hours": "inf"})", "daily_hours: 유한한 숫자를 입력하세요"},
        {R"({"daily_hours": "8시간"})", "daily_hours: 숫자를 입력하세요 ('8시간')"},
        {R"({"longevity_years": "3.0"})", "longevity_years: 정수를 입력하세요 ('3.0')"},
        {R"({"family_children": "둘"})", "family_children: 정수를 입력하세요 ('둘')"},
        {R"({"family_spouse": ""})", "family_spouse: 참/거짓 값이 올바르지 않습니다"},
        {R"({"family_spouse": 2})", "family_spouse: 참/거짓 값이 올바르지 않습니다"},
        {R"({"regular_bonus_eligible": "yes"})", "regular_bonus_eligible: 참/거짓 값이 올바르지 않습니다"},
        {R"({"amounts": null})", "기준월액의 저장 형식이 올바르지 않습니다"},
        {R"({"amounts": []})", "기준월액의 저장 형식이 올바르지 않습니다"},
        {R"({"amounts": 5})", "기준월액의 저장 형식이 올바르지 않습니다"},
        {R"({"amounts": {"기본급": "2,144,500원"}})", "기본급: 정수를 입력하세요 ('2,144,500원')"},
        {R"({"amounts": {"가족수당": "x", "기본급": "y"}})", "기본급: 정수를 입력하세요 ('y')"},
        {R"({"school_calendar": {}})", "학교 일정은 목록이어야 합니다"},
        {R"({"school_calendar": "x"})", "학교 일정은 목록이어야 합니다"},
        {R"({"school_calendar": null})", "학교 일정은 목록이어야 합니다"},
        {R"({"school_calendar": ["x"]})", "학교 일정 1행의 저장 형식이 올바르지 않습니다"},
        {R"({"school_calendar": [{"kind": "청소일", "start": 20260105}]})", "학교 일정 1행의 저장 형식이 올바르지 않습니다"},
        {R"({"school_calendar": [{"kind": "방학기간", "start": "2026-01-05", "end": "2026-02-27"}, {"kind": null}]})",
         "학교 일정 2행의 저장 형식이 올바르지 않습니다"},
        {R"({"school_calendar": [{}, {"end": false}]})", "학교 일정 2행의 저장 형식이 올바르지 않습니다"},
        {R"({"settlement_month": "2026-13"})", "월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {R"({"settlement_month": "2026-03-02"})", "월 형식이 올바르지 않습니다: '2026-03-02' (예: 2026-03)"},
        // Conversions run in declaration order, whatever the order of the members in the file.
        {R"({"daily_hours": "x", "name": 5})", "name: 문자열이어야 합니다"},
        {R"({"holiday_bonus_eligible": "x", "daily_hours": "y"})", "daily_hours: 숫자를 입력하세요 ('y')"},
        {R"({"amounts": null, "holiday_bonus_eligible": "x"})", "holiday_bonus_eligible: 참/거짓 값이 올바르지 않습니다"},
        {R"({"settlement_month": 5, "amounts": null})", "settlement_month: 문자열이어야 합니다"},
        {R"({"school_calendar": 5, "amounts": null})", "기준월액의 저장 형식이 올바르지 않습니다"},
        {R"({"settlement_month": "x", "school_calendar": 5})", "학교 일정은 목록이어야 합니다"},
        {R"({"settlement_month": "x", "extra_paid_holidays": 2})", "월 형식이 올바르지 않습니다: 'x' (예: 2026-03)"},
    };
    // Each text holds valid JSON, so the parser does not stop it and the message comes from
    // from_dict. The left side is a std::string, so this compares characters and not pointers.
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(message_of([&] { CaseData::from_dict(Json::parse(json)); }), expected) << json;

    // An older member that is no whole number ends the load; its wording is free.
    EXPECT_THROW(from_text(R"({"settlement_month": "2026-03", "extra_paid_holidays": "많음"})"), ValidationError);
    // A settlement month is needed in these texts. Without one the older members are dropped
    // unread and nothing would be refused.
    EXPECT_THROW(from_text(R"({"settlement_month": "2026-03", "counted_paid_days_override": [1]})"), ValidationError);
}

// Covers what a stored member may look like and still be accepted: numbers as text, blanks around
// a value, null, and several spellings of true and false.
TEST(CaseFromDict, ScalarMembersAreConvertedToTheirKinds) {
    EXPECT_EQ(from_text(R"({"daily_hours": 8})").daily_hours, 8.0);
    // The comma is a thousands separator and is simply removed, so "7,5" becomes 75 and not seven
    // and a half.
    EXPECT_EQ(from_text(R"({"daily_hours": "7,5"})").daily_hours, 75.0);
    EXPECT_EQ(from_text(R"({"daily_hours": " 6.5 "})").daily_hours, 6.5);
    // An empty text counts as zero for a number, unlike a text such as "8시간", which is refused.
    EXPECT_EQ(from_text(R"({"daily_hours": ""})").daily_hours, 0.0);
    EXPECT_EQ(from_text(R"({"name": null})").name, "");
    EXPECT_EQ(from_text(R"({"name": "  가나다 "})").name, "가나다");
    EXPECT_EQ(from_text(R"({"gender": null})").gender, "");  // null is the empty text, not the default
    // Blanks and line breaks are cut at both ends only. The line break between the two dates is
    // part of the user's text and stays.
    EXPECT_EQ(from_text(R"({"absent_dates": " 2026-03-05,\n2026-03-06 \n"})").absent_dates, "2026-03-05,\n2026-03-06");
    // Letter case does not matter for the words, but "yes" and the number 2 are refused in the
    // table above.
    EXPECT_TRUE(from_text(R"({"family_spouse": "TRUE"})").family_spouse);
    EXPECT_TRUE(from_text(R"({"family_spouse": 1})").family_spouse);
    // The default of this field is true, so a false here proves that the stored value was read.
    EXPECT_FALSE(from_text(R"({"regular_bonus_eligible": "0"})").regular_bonus_eligible);
    EXPECT_FALSE(from_text(R"({"regular_bonus_eligible": false})").regular_bonus_eligible);
    EXPECT_EQ(from_text(R"({"longevity_years": ""})").longevity_years, 0);
    EXPECT_EQ(from_text(R"({"longevity_years": "1,000"})").longevity_years, 1000);
    // The conversion sets no lower limit; a negative count is taken as it stands.
    EXPECT_EQ(from_text(R"({"family_children": -2})").family_children, -2);
}

// The amounts are built from the fixed list of names, not copied from the file. Unknown names
// vanish, missing ones become 0, and the order in the file has no influence.
TEST(CaseFromDict, AmountsAreRebuiltWithExactlyTheEightNames) {
    EXPECT_EQ(amounts_text(from_text(R"({"amounts": {"기본급": "2,144,500", "기타수당": 5}})").amounts),
              "기본급=2144500 특수업무수당=0 위험수당=0 정액급식비=0 근속수당=0 정기상여금=0 명절휴가비=0 가족수당=0 ");
    // The file names the last amount first, yet the result is in the fixed order. The negative
    // amount is kept.
    EXPECT_EQ(amounts_text(from_text(R"({"amounts": {"가족수당": 40000, "위험수당": "70,000", "기본급": -1}})").amounts),
              "기본급=-1 특수업무수당=0 위험수당=70000 정액급식비=0 근속수당=0 정기상여금=0 명절휴가비=0 가족수당=40000 ");
    // An empty object and a missing member both give eight zeros, whereas null is refused in the
    // table above.
    EXPECT_EQ(from_text(R"({"amounts": {}})").amounts, model::zero_amounts());
    EXPECT_EQ(from_text(R"({})").amounts, model::zero_amounts());
}

// Rows from a file are checked for the kinds of their values but not cleaned. from_form is
// stricter with its rows: it trims texts and drops members it does not know.
TEST(CaseFromDict, CalendarRowsAreKeptExactlyAsRead) {
    // The rows hold a date with blanks around it, an unknown member, an empty row and a row
    // without dates. Each must survive unchanged.
    const char* rows = R"([{"end": " 2026-01-09 ", "kind": "청소일", "memo": "교무실", "start": "2026-01-05"}, {}, {"kind": "개학"}])";
    CaseData c = from_text(std::string(R"({"school_calendar": )") + rows + "}");
    EXPECT_EQ(rows_text(c), Json::parse(rows).dump());
    // The written file must show the row's own member order too, including the blanks inside the
    // date text.
    EXPECT_NE(c.to_json().find(platform_lines("      \"end\": \" 2026-01-09 \",\n      \"kind\": \"청소일\",\n      \"memo\": \"교무실\",\n")),
              std::string::npos);
    EXPECT_TRUE(from_text("{}").school_calendar.empty());
}

// Older files held one number for the settlement month. It becomes a "month=value" entry in the
// matching text field, under rules that differ between extra holidays and the two day counts.
TEST(CaseFromDict, OlderSingleMonthMembersMoveToTheMonthTexts) {
    CaseData c = from_text(R"({"settlement_month": "2026-03", "extra_paid_holidays": 0,
                               "month_paid_days_override": 0, "counted_paid_days_override": "15"})");
    // Zero extra holidays say the same as no entry, so nothing is written.
    EXPECT_EQ(c.extra_paid_holidays_by_month, "");
    // Zero paid days is a real statement about the month and must be carried over, unlike the zero
    // above.
    EXPECT_EQ(c.month_paid_days_overrides, "2026-03=0");
    EXPECT_EQ(c.counted_paid_days_overrides, "2026-03=15");

    // A new member that already holds text wins; a blank one is filled.
    c = from_text(R"({"settlement_month": "2026.3", "extra_paid_holidays": 2, "extra_paid_holidays_by_month": "2026-04=1",
                      "month_paid_days_override": 27, "month_paid_days_overrides": "  ",
                      "counted_paid_days_override": 2.9})");
    // The older value 2 is ignored because the month text already has content, even though that
    // content concerns April and not the settlement month.
    EXPECT_EQ(c.extra_paid_holidays_by_month, "2026-04=1");
    // The text held only blanks and counts as empty. The key comes from the normalised month:
    // "2026.3" turns into 2026-03 before it is used.
    EXPECT_EQ(c.month_paid_days_overrides, "2026-03=27");
    // This is more lenient than the integer fields, which refuse even 3.0.
    EXPECT_EQ(c.counted_paid_days_overrides, "2026-03=2");  // a fraction is cut toward zero

    // Absent, null and empty old values do not count; a text 0 is not carried for extra holidays.
    c = from_text(R"({"settlement_month": "2026-03-01", "extra_paid_holidays": "0",
                      "month_paid_days_override": null, "counted_paid_days_override": " "})");
    EXPECT_EQ(c.extra_paid_holidays_by_month, "");
    EXPECT_EQ(c.month_paid_days_overrides, "");
    EXPECT_EQ(c.counted_paid_days_overrides, "");

    // A text other than "0" is converted and carried over, here "3" for October.
    c = from_text(R"({"settlement_month": "2026-10", "extra_paid_holidays": "3"})");
    EXPECT_EQ(c.extra_paid_holidays_by_month, "2026-10=3");

    // Without a settlement month nothing is migrated and the old members are gone.
    c = from_text(R"({"extra_paid_holidays": 2, "month_paid_days_override": 20, "counted_paid_days_override": "15"})");
    // Comparing with a whole new record shows that the three month texts stayed empty and that
    // nothing else was touched.
    EXPECT_EQ(c, CaseData{});
    // "many" would end the load if it were converted. No refusal means the value was not looked
    // at.
    c = from_text(R"({"settlement_month": "", "extra_paid_holidays": "many"})");
    EXPECT_EQ(c, CaseData{});
}

// These steps replace valid stored values with the form the record works with, instead of refusing
// them.
TEST(CaseFromDict, NormalisesInstitutionSettlementMonthAndMembership) {
    EXPECT_EQ(from_text(R"({"institution": "교육행정기관"})").institution, "학교");
    // Null first becomes the empty text, as with other text members, and the institution is then
    // set to 학교.
    EXPECT_EQ(from_text(R"({"institution": null})").institution, "학교");

    // A full date is accepted when it names the first of the month. The refusal table has
    // 2026-03-02 as the counterexample.
    const std::pair<const char*, const char*> months[] = {
        {"2026-03-01", "2026-03"}, {"2026.3", "2026-03"}, {" 2026/12 ", "2026-12"}, {"", ""}, {"  ", ""},
    };
    for (const auto& [stored, expected] : months)
        EXPECT_EQ(from_text(std::string(R"({"settlement_month": ")") + stored + "\"}").settlement_month, expected)
            << stored;

    // Unknown members and the version are dropped; missing members take their defaults.
    CaseData c = from_text(R"({"_app_version": "1.0", "foo": {"x": [1, 2]}, "name": "가", "bar": null})");
    // Starting from a new record and changing one field makes the comparison cover the defaults of
    // all other fields.
    CaseData expected;
    expected.name = "가";
    EXPECT_EQ(c, expected);
    EXPECT_EQ(from_text("{}"), CaseData{});
}

// ---------------------------------------------------------------- from_form

TEST(CaseFromForm, ScreenValuesBecomeARecord) {
    // The input mixes clean values with what a screen may deliver: padded texts, a number where a
    // date text belongs, unknown names and rows that are no objects. from_dict refuses such rows,
    // but from_form skips them.
    CaseData c = CaseData::from_form(Json::parse(R"({
        "name": " 홍길동 ", "daily_hours": "7.5", "longevity_years": "3", "family_spouse": true,
        "family_children": "", "institution": "교육행정기관", "settlement_month": "2026.3",
        "not_a_field": "무시", "_app_version": "0",
        "amounts": {"기본급": "2,144,500", "정액급식비": " 160,000 ", "기타수당": "x"},
        "school_calendar": [
            {"kind": "청소일", "start": 20260105},
            "x", 5, null, [],
            {"kind": " 방학기간 ", "start": " 2026-01-05 ", "end": "2026-02-27", "memo": "비고"}
        ]
    })"));
    EXPECT_EQ(c.name, "홍길동");
    EXPECT_EQ(c.daily_hours, 7.5);
    EXPECT_EQ(c.longevity_years, 3);
    EXPECT_TRUE(c.family_spouse);
    EXPECT_EQ(c.family_children, 0);
    EXPECT_EQ(c.institution, "학교");
    EXPECT_EQ(c.settlement_month, "2026-03");
    // The unknown name 기타수당 holds "x", which no integer conversion accepts. The build succeeds
    // because the value is dropped before conversion.
    EXPECT_EQ(amounts_text(c.amounts),
              "기본급=2144500 특수업무수당=0 위험수당=0 정액급식비=160000 근속수당=0 정기상여금=0 명절휴가비=0 가족수당=0 ");
    // Of seven entries two remain. Each is reduced to kind, start and end: the number 20260105
    // turns into text, the missing end becomes empty, blanks are trimmed and the memo is gone.
    EXPECT_EQ(rows_text(c), R"([{"kind":"청소일","start":"20260105","end":""},)"
                            R"({"kind":"방학기간","start":"2026-01-05","end":"2026-02-27"}])");
    EXPECT_EQ(c.gender, "여");  // untouched fields keep their defaults

    // An object without members is a valid form and gives the same record as the default
    // constructor.
    CaseData empty = CaseData::from_form(Json::object());
    EXPECT_EQ(empty, CaseData{});
}

// The stages run in the same order as in from_dict, so with two bad values the message depends on
// the fields and not on their position in the input. In the second case daily_hours is reported
// although longevity_years comes first.
TEST(CaseFromForm, FirstFailingConversionEndsTheBuild) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"daily_hours": "8시간"})", "daily_hours: 숫자를 입력하세요 ('8시간')"},
        {R"({"longevity_years": "y", "daily_hours": "x"})", "daily_hours: 숫자를 입력하세요 ('x')"},
        {R"({"amounts": {"기본급": "x"}, "holiday_bonus_eligible": "maybe"})",
         "holiday_bonus_eligible: 참/거짓 값이 올바르지 않습니다"},
        {R"({"amounts": {"명절휴가비": "x", "위험수당": "7만"}})", "위험수당: 정수를 입력하세요 ('7만')"},
        {R"({"settlement_month": "2026-13"})", "월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {R"({"settlement_month": "2026-13", "amounts": {"기본급": "x"}})", "기본급: 정수를 입력하세요 ('x')"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(message_of([&] { CaseData::from_form(Json::parse(json)); }), expected) << json;
}

// ---------------------------------------------------------------- disk

class CaseFileDisk : public ::testing::Test {
protected:
    // The test's own folder. names() lists its whole content, so tests must put nothing here that
    // they do not expect to find again.
    fs::path dir;

    // Runs before each test and leaves an empty folder behind, whatever an earlier run may have
    // left under the same name.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps tests apart, and the process id keeps parallel runs of the same test
        // apart.
        dir = fs::path(::testing::TempDir()) /
              ("kelvo_case_file_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // A process id can come back after a run that ended early. Removing a folder that does not
        // exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code these calls report failure without throwing, so a problem in clearing
        // up does not hide the result of the test.
        std::error_code ec;
        // The read-only test takes away write permission. It is given back here in case that test
        // ended before doing so, since the folder could not be emptied otherwise.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Binary mode keeps line breaks and odd bytes exactly as given. The stream closes at the end
    // of the function, so the bytes are on disk before a test reads them.
    static void write_bytes(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string. Tests that compare with known content
    // therefore also notice a missing file.
    static std::string read_bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Lists the folder without descending into subfolders. Hidden files are included, so a
    // temporary file left by save would appear.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(path_text(e.path().filename()));
        return out;
    }
    // Takes the full way of a real file: bytes to disk, then CaseData::load with its checks of
    // encoding and syntax before the conversions.
    CaseData load_text(const std::string& bytes) {
        const fs::path p = dir / "case.json";
        write_bytes(p, bytes);
        return CaseData::load(p);
    }
    // The message of a refused load, or the marker "(no error)" when the bytes were accepted.
    std::string load_failure(const std::string& bytes) {
        return message_of([&] { load_text(bytes); });
    }
};

// Saving over an existing file must replace it completely and leave one single entry in the
// folder.
TEST_F(CaseFileDisk, SaveWritesTheCaseFileAndReplacesAnOldOne) {
    const fs::path target = dir / utf8_path("홍길동.json");
    write_bytes(target, "old content");
    CaseData c;
    c.name = "홍길동";
    c.save(target);
    // The file holds exactly what to_json returns, with nothing added before or after.
    EXPECT_EQ(read_bytes(target), c.to_json());
    EXPECT_EQ(names(), std::set<std::string>{"홍길동.json"});
}

// The form fills many fields with values that are not defaults, so a field lost on the way through
// the file shows as a difference.
TEST_F(CaseFileDisk, RecordsComeBackEqualAfterSaveAndLoad) {
    const fs::path target = dir / "case.json";
    CaseData built = CaseData::from_form(Json::parse(R"({
        "name": "김하나", "gender": "남", "start": "2026-03-02", "end": "2026-08-31", "daily_hours": "6.25",
        "workdays": "월수금", "job_type": "조리사", "work_form": "방학 중 비근무자", "settlement_month": "2026-03",
        "absent_dates": "2026-03-05; 2026-03-12", "extra_paid_holidays_by_month": "2026-05=1\n2026-10:1",
        "weekly_holiday_reason": "따옴표 \" 와 역슬래시 \\ 포함", "longevity_years": "4", "family_children": "2",
        "family_spouse": "true", "holiday_bonus_eligible": true, "regular_bonus_eligible": "0",
        "amounts": {"기본급": "2,144,500", "위험수당": "70000"},
        "school_calendar": [{"kind": "방학기간", "start": "2026-07-20", "end": "2026-08-20"},
                            {"kind": "청소일", "start": "2026-07-22"}]
    })"));
    built.save(target);
    CaseData loaded = CaseData::load(target);
    EXPECT_EQ(loaded, built);
    // Saves the record that came from disk. A second trip must not change anything either.
    loaded.save(target);
    EXPECT_EQ(CaseData::load(target), built);

    // These values need many digits or an exponent. The comparison is exact, without tolerance,
    // because the written form must give back the same double.
    for (double hours : {0.1 + 0.2, 1.0 / 3, 7.123456789012345, 1e-7, 123456789.5}) {
        CaseData r;
        r.daily_hours = hours;
        r.save(target);
        EXPECT_EQ(CaseData::load(target).daily_hours, hours) << hours;
    }
    CaseData extremes;
    // Both ends of the 64-bit range must pass as integers. Passing through a double would round
    // INT64_MAX.
    extremes.longevity_years = INT64_MAX;
    extremes.family_children = INT64_MIN;
    extremes.amounts["기본급"] = INT64_MAX;
    extremes.save(target);
    EXPECT_EQ(CaseData::load(target), extremes);
}

// A record filled field by field has not gone through the conversions, so it may hold values that
// load would not produce. What counts here is the state after loading, not which side does the
// cleaning.
TEST_F(CaseFileDisk, DirectlyMadeRecordsComeBackNormalised) {
    const fs::path target = dir / "case.json";
    CaseData c;
    c.name = "  홍길동\t";
    c.start = " 2026-03-02 ";
    c.settlement_month = "2026-03-01";
    c.institution = "교육행정기관";
    c.save(target);
    // Copying c and changing four fields states that everything else must come back untouched.
    CaseData expected = c;
    expected.name = "홍길동";
    expected.start = "2026-03-02";
    expected.settlement_month = "2026-03";
    expected.institution = "학교";
    EXPECT_EQ(CaseData::load(target), expected);
}

// Loading does not remember members the record has no place for, so the next save removes them
// from the file.
TEST_F(CaseFileDisk, UnknownMembersAreGoneAfterTheNextSave) {
    const fs::path target = dir / "case.json";
    write_bytes(target, R"({"name": "가", "foo": 1, "old_thing": {"a": [1]}})");
    CaseData c = CaseData::load(target);
    EXPECT_EQ(c.name, "가");
    c.save(target);
    const std::string text = read_bytes(target);
    EXPECT_EQ(text.find("foo"), std::string::npos);
    EXPECT_EQ(text.find("old_thing"), std::string::npos);
    // rfind with position 0 tests whether the text starts with the fragment. The version comes
    // first although the file that was loaded had none.
    EXPECT_EQ(text.rfind(platform_lines("{\n  \"_app_version\": \"2026.10.12.1\",\n  \"name\": \"가\",\n"), 0), 0u);
}

// The extra members of a calendar row are kept, in contrast to unknown members of the record
// itself.
TEST_F(CaseFileDisk, CalendarRowsFromAFileRoundTripWithTheirOwnMembers) {
    const fs::path target = dir / "case.json";
    // The number has 30 digits and fits neither a 64-bit integer nor, without rounding, a double.
    write_bytes(target, R"({"school_calendar": [{"start": "2026-01-05", "kind": "청소일", "seq": 123456789012345678901234567890, "n": 7}]})");
    CaseData first = CaseData::load(target);
    first.save(target);
    const std::string text = read_bytes(target);
    // All digits must be there after saving. A detour through a double would leave about 17 of
    // them.
    EXPECT_NE(text.find(platform_lines("      \"seq\": 123456789012345678901234567890,\n")), std::string::npos)
        << text.substr(text.find("  \"school_calendar\""), 300);
    // Loading the saved file again must give the same rows, in the same member order.
    EXPECT_EQ(rows_text(CaseData::load(target)), rows_text(first));
}

// Huge numbers pass through the reader and writer under internal marks; texts that look like
// such marks must still come back as the same texts.
TEST_F(CaseFileDisk, TextsThatLookLikeInternalNumberMarksStayTexts) {
    const fs::path target = dir / "case.json";
    // The first round has just the look-alike texts. The second adds real huge numbers, so that
    // genuine marks and look-alikes meet in the same file and must still be told apart.
    for (const char* seq : {"", R"(, "seq": 123456789012345678901234567890, "x": 1e400)"}) {
        write_bytes(target, std::string(R"({"name": "\u0001kelvo-digits:123", "address": "\u0001kelvo-big:5",)") +
                                R"( "phone_mobile": "\u0001kelvo-inf:-1", "school_calendar": [{"kind": "청소일",)" +
                                R"( "note": "\u0001kelvo-digits-0:7", "\u0001kelvo-big-1:2": "\u0001kelvo-big-1:2")" + seq +
                                "}]}");
        const CaseData first = CaseData::load(target);
        // The k after \x01 is no hex digit, so the escape ends there and the text begins with the
        // single byte 1.
        EXPECT_EQ(first.name, "\x01kelvo-digits:123");
        EXPECT_EQ(first.address, "\x01kelvo-big:5");
        EXPECT_EQ(first.phone_mobile, "\x01kelvo-inf:-1");
        first.save(target);
        const CaseData again = CaseData::load(target);
        EXPECT_EQ(again.name, first.name);
        EXPECT_EQ(rows_text(again), rows_text(first));
        // The file itself must hold the original text with its escape, not an altered form that
        // just this reader would understand.
        EXPECT_NE(read_bytes(target).find(R"("note": "\u0001kelvo-digits-0:7")"), std::string::npos);
    }
}

// A folder with content stands where the file should go, so the last step of the save fails and
// everything before it has to be undone.
TEST_F(CaseFileDisk, FailedSaveOverADirectoryLeavesNoTemporaryFile) {
    const fs::path target = dir / "case.json";
    fs::create_directory(target);
    // The file inside keeps the folder from being empty and shows afterwards that its content was
    // left alone.
    write_bytes(target / "inside.txt", "keep");
    // std::filesystem::filesystem_error is derived from std::system_error, so either type
    // satisfies this check.
    EXPECT_THROW(CaseData{}.save(target), std::system_error);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(read_bytes(target / "inside.txt"), "keep");
    EXPECT_EQ(names(), std::set<std::string>{"case.json"});
}

TEST_F(CaseFileDisk, FailedSaveKeepsTheOldFileByteForByte) {
    // The name leaves no room for the temporary file's longer name in the same folder.
    const fs::path target = dir / (std::string(240, 'a') + ".json");
    // The old content is deliberately not in the form save writes: it is on one line and ends with
    // a Windows line break. Any rewriting would change the bytes.
    const std::string old = "{\"name\": \"이전 내용\"}\r\n";
    write_bytes(target, old);
    CaseData c;
    c.name = "새 내용";
    EXPECT_THROW(c.save(target), std::system_error);
    EXPECT_EQ(read_bytes(target), old);
    // The name has 245 bytes, which fits the usual limit of 255. The old file must be the single
    // entry left after the failure.
    EXPECT_EQ(names(), std::set<std::string>{path_text(target.filename())});
}

TEST_F(CaseFileDisk, FailedSaveInAReadOnlyFolder) {
    // With root rights the save would succeed and the expectation below would fail for a reason
    // unrelated to the code.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const fs::path target = dir / "case.json";
    const std::string old = "{\"name\": \"이전\"}";
    write_bytes(target, old);
    // Reading and entering stay allowed, but no entry can be created or renamed. The old file
    // itself remains writable, so a save that wrote straight into it would not throw and would
    // fail this test.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(CaseData{}.save(target), std::system_error);
    // The permissions are restored before the checks, and EXPECT_THROW does not end the test, so
    // this line is reached even when the save unexpectedly succeeds.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(read_bytes(target), old);
    EXPECT_EQ(names(), std::set<std::string>{"case.json"});
}

// Folder and file names outside ASCII must reach the file system unchanged. The u8 literals are
// taken as UTF-8 whatever encoding the platform uses for narrow strings.
TEST_F(CaseFileDisk, KoreanFolderAndFileNamesRoundTrip) {
    const fs::path folder = dir / fs::path(u8"학교 행정실") / fs::path(u8"2026학년도");
    fs::create_directories(folder);
    const fs::path target = folder / fs::path(u8"김하늘_대체근로.json");
    CaseData c;
    c.name = "김하늘";
    c.save(target);
    EXPECT_EQ(CaseData::load(target), c);
    EXPECT_TRUE(fs::exists(folder / fs::path(u8"김하늘_대체근로.json")));
    // Counts the entries of the folder: one file, with no second one under a differently encoded
    // or temporary name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// save does not create missing folders. The empty listing shows that it made neither the folder
// nor a file beside it.
TEST_F(CaseFileDisk, FailedSaveIntoAMissingFolderCreatesNothing) {
    EXPECT_THROW(CaseData{}.save(dir / "없는 폴더" / "case.json"), std::system_error);
    EXPECT_TRUE(names().empty());
}

TEST_F(CaseFileDisk, LoadAcceptsByteOrderMarkAndWindowsLineBreaks) {
    EXPECT_EQ(load_text("\xEF\xBB\xBF{\"name\": \"가\"}").name, "가");
    std::string crlf;
    CaseData c;
    c.name = "홍길동";
    c.absent_dates = "2026-03-05";
    for (char ch : c.to_json()) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    EXPECT_EQ(load_text(crlf), c);
}

TEST_F(CaseFileDisk, LoadRefusesFilesThatAreNoCaseFile) {
    // The embedded NUL cases pass an explicit length, because a string built from a bare literal
    // would end at the NUL. The brackets by the hundred thousand test that deep nesting is refused
    // without exhausting the stack.
    const std::string not_read[] = {
        "{\"name\": \"\xff\"}",           // not UTF-8
        "{\"name\": \"\xed\xa0\x80\"}",   // an encoded surrogate
        "{\"name\": \"\xc0\xaf\"}",       // an overlong form
        "{\"name\": \"\xea\xb0\"}",       // cut short
        "",
        "{",
        "{\"name\": }",
        "{} x",
        "{'name': 'x'}",
        std::string(100000, '['),
        std::string(100000, '[') + std::string(100000, ']'),
        std::string(50000, '{') ,
        std::string("{}\0", 3),                       // the JSON reader stops at a NUL byte
        std::string("{\"name\": \"a\0b\"}", 15),
        std::string("1e400\0", 6),
    };
    for (const auto& bytes : not_read) {
        // Names the failing entry in the output, cut to 20 bytes because some entries are 100,000
        // bytes or longer.
        SCOPED_TRACE(bytes.substr(0, 20));
        // Each case must end in the program's own exception type. An exception of the JSON library
        // passing through would fail here.
        EXPECT_THROW(load_text(bytes), ValidationError);
    }
    // These are valid JSON, so they get past the reader and are refused by from_dict with its
    // message about the top level.
    for (const char* top : {"[]", "\"x\"", "3", "null", "[{\"name\": \"가\"}]"})
        EXPECT_EQ(load_failure(top), "저장파일의 최상위 형식은 객체여야 합니다") << top;

    // Deeply nested but well-formed content of an unknown member: a clear outcome, no crash.
    const std::string deep = "{\"foo\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Both a normal load and a ValidationError are accepted. Another exception or a crash while
    // reading or destroying the nested value fails the test.
    try {
        load_text(deep);
    } catch (const ValidationError&) {
    }
}

// Integers beyond the range must reach the field's conversion and be refused by name. Wrapping
// around or rounding to a limit would store a wrong number silently.
TEST_F(CaseFileDisk, LoadRefusesIntegersBeyond64BitsWithTheConversionMessage) {
    // The limits are met exactly: 9223372036854775808 is INT64_MAX + 1, -9223372036854775809 is
    // INT64_MIN - 1, and 18446744073709551616 is 2 to the power 64, the first value beyond an
    // unsigned 64-bit integer.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"longevity_years": 123456789012345678901234567890})", "longevity_years: 정수를 입력하세요 ("},
        {R"({"family_children": 9223372036854775808})", "family_children: 정수를 입력하세요 ("},
        {R"({"family_other_dependents": -9223372036854775809})", "family_other_dependents: 정수를 입력하세요 ("},
        {R"({"family_children": 18446744073709551616})", "family_children: 정수를 입력하세요 ("},
        {R"({"amounts": {"기본급": 123456789012345678901234567890}})", "기본급: 정수를 입력하세요 ("},
        {R"({"longevity_years": 3.0})", "longevity_years: 정수를 입력하세요 ("},
    };
    for (const auto& [json, prefix] : refused) {
        const std::string got = load_failure(json);
        // Just the beginning is compared, which leaves open how the number is quoted in the
        // message.
        EXPECT_EQ(got.rfind(prefix, 0), 0u) << json << " -> " << got;
        EXPECT_EQ(got.back(), ')') << got;
    }
    // Fields of other kinds refuse the huge number with their usual message, so no internal form
    // of it is taken for a text or a truth value.
    EXPECT_EQ(load_failure(R"({"name": 123456789012345678901234567890})"), "name: 문자열이어야 합니다");
    EXPECT_EQ(load_failure(R"({"family_spouse": 100000000000000000000000000001})"),
              "family_spouse: 참/거짓 값이 올바르지 않습니다");

    // The two limits themselves are still accepted, one step inside the values refused above.
    EXPECT_EQ(load_text(R"({"longevity_years": 9223372036854775807})").longevity_years, INT64_MAX);
    EXPECT_EQ(load_text(R"({"family_children": -9223372036854775808})").family_children, INT64_MIN);
    // A real field takes the same number as the nearest double.
    EXPECT_EQ(load_text(R"({"daily_hours": 123456789012345678901234567890})").daily_hours, 1.2345678901234568e29);
    // A huge number in an unknown member is no reason to refuse the file.
    EXPECT_EQ(load_text(R"({"name": "가", "bar": 123456789012345678901234567890})").name, "가");
}

// A number too large for a double is still a JSON number: the field's conversion refuses it.
TEST_F(CaseFileDisk, LoadTreatsNumbersBeyondDoubleRangeAsInfinite) {
    EXPECT_EQ(load_failure(R"({"daily_hours": 1E400})"), "daily_hours: 유한한 숫자를 입력하세요");
    EXPECT_EQ(load_failure(R"({"daily_hours": -1e400})"), "daily_hours: 유한한 숫자를 입력하세요");
    // The start of the message is enough here, as with the integers beyond 64 bits.
    const std::string got = load_failure(R"({"longevity_years": 1E400})");
    EXPECT_EQ(got.rfind("longevity_years: 정수를 입력하세요 (", 0), 0u) << got;
    // In a member the record does not know, it is dropped with the member.
    EXPECT_EQ(load_failure(R"({"name": "가", "foo": 1E400})"), "(no error)");
}

}  // namespace

// Date and month texts, and the conversion of raw values to the kinds of the case fields.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/types.h"

namespace {

using kelvo::Date;
using kelvo::iso;
using kelvo::ValidationError;
using kelvo::ymd;
namespace model = kelvo::cases::model;
using model::Json;
using model::Kind;

// "absent", the date, or "error: " and the message: one comparable text per outcome.
std::string outcome(const std::function<std::optional<Date>()>& f) {
    // Only ValidationError becomes text here. An exception of an unrelated type leaves the
    // function and fails the test, so a row expecting an error cannot pass on the wrong kind of
    // failure.
    try {
        auto d = f();
        // Blank input gives an empty optional, not an error, so it needs a text of its own. A
        // present date is compared as zero-padded text: "2026.3.2" has to come back as
        // "2026-03-02".
        return d ? iso(*d) : "absent";
    } catch (const ValidationError& e) {
        return std::string("error: ") + e.what();
    }
}

// The caller passes the text with its quotes already on, because the quote character depends on
// the content: 2026'03'02 holds apostrophes, so it is expected between double quotes, the others
// between single ones.
std::string format_error(const std::string& quoted) {
    return "error: 날짜 형식이 올바르지 않습니다: " + quoted + " (예: 2026-03-02)";
}
// Expected when the text splits into three whole numbers that name no date, such as 2026-02-30. It
// carries no example of the format, unlike the message for texts that do not split that way.
std::string calendar_error(const std::string& quoted) { return "error: 달력에 없는 날짜입니다: " + quoted; }
// Unlike dates, months have one message for both kinds of fault: "x" cannot be read and "2026-13"
// names no month, yet both expect this text.
std::string month_error(const std::string& quoted) {
    return "error: 월 형식이 올바르지 않습니다: " + quoted + " (예: 2026-03)";
}

// Both members are strings, so a row with its two values swapped still compiles. The order is
// input first, expected outcome second.
struct TextCase {
    std::string input;
    std::string expected;
};

// The rows separate two stages. A text must first give three whole numbers, otherwise it is a
// format error: "2026-03" has two parts, and "2026--03-02" has an empty one because neighbouring
// separators are not merged. Only then is the calendar asked: 2024-02-29 passes as a leap day,
// 2025-02-29 does not. Years 0 and 10000 fail at this second stage, while 9999 is accepted.
TEST(CaseDateText, ParseDateAcceptsEverySeparatorAndReportsBadTexts) {
    const TextCase cases[] = {
        {"", "absent"},
        {"   \t ", "absent"},
        {"2026-03-02", "2026-03-02"},
        {"2026.3.2", "2026-03-02"},
        {"2026/03/02", "2026-03-02"},
        {"2026. 3. 2.", "2026-03-02"},
        {"2026-3-2-", "2026-03-02"},
        {"  2026-03-02\n", "2026-03-02"},
        {"2026 - 03 - 02", "2026-03-02"},
        {"-2026-03-02", "2026-03-02"},  // hyphens at the ends are dropped before splitting
        {"2026-+3-02", "2026-03-02"},
        {"26-03-02", "0026-03-02"},  // short years are taken as written
        {"2024-02-29", "2024-02-29"},
        {"9999-12-31", "9999-12-31"},
        {"20260302", format_error("'20260302'")},
        {"2026-03", format_error("'2026-03'")},
        {"2026-03-02-01", format_error("'2026-03-02-01'")},
        {"2026--03-02", format_error("'2026--03-02'")},
        {"2026-03-0x", format_error("'2026-03-0x'")},
        {"2026-03-2.5", format_error("'2026-03-2.5'")},
        {"x", format_error("'x'")},
        {"-", format_error("'-'")},
        {"  2026-03 ", format_error("'2026-03'")},  // the message shows the trimmed text
        {"2026'03'02", format_error("\"2026'03'02\"")},
        {"2026-02-30", calendar_error("'2026-02-30'")},
        {"2025-02-29", calendar_error("'2025-02-29'")},
        {"2026-13-01", calendar_error("'2026-13-01'")},
        {"2026-00-10", calendar_error("'2026-00-10'")},
        {"2026-03-00", calendar_error("'2026-03-00'")},
        {"2026-04-31", calendar_error("'2026-04-31'")},
        {"0-01-01", calendar_error("'0-01-01'")},
        {"0000-01-01", calendar_error("'0000-01-01'")},
        {"10000-01-01", calendar_error("'10000-01-01'")},
        {"2026--3-02", format_error("'2026--3-02'")},
        {"2026-03--2", format_error("'2026-03--2'")},
        {"2026-03-4294967298", calendar_error("'2026-03-4294967298'")},  // no wrap to day 2
        {"99999999999999999999-03-02", calendar_error("'99999999999999999999-03-02'")},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row. The
    // streamed input tells which row it was, since they share a single source line.
    for (const auto& c : cases)
        EXPECT_EQ(outcome([&] { return model::parse_date(c.input); }), c.expected) << c.input;
}

// The label stands between the "error: " added by outcome and the message itself, so the expected
// texts are written out here instead of being built with the helpers above. Blank input and good
// dates come back without a label.
TEST(CaseDateText, LabeledDatePrefixesBothMessagesWithTheLabel) {
    const TextCase cases[] = {
        {"", "absent"},
        {"2026. 3. 2.", "2026-03-02"},
        {"x", "error: 계약시작일: 날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
        {"2026-02-30", "error: 계약시작일: 달력에 없는 날짜입니다: '2026-02-30'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome([&] { return model::labeled_date(c.input, "계약시작일"); }), c.expected) << c.input;
}

// The month part is read leniently, so "3", "03" and " 3" all mean March. A third part is accepted
// only when it is exactly the text "01": "1", "001" and " 01" are refused although they have the
// same value, and so is a real day such as "02".
TEST(CaseDateText, ParseMonthGivesTheFirstDayAndOneMessageForEveryFault) {
    const TextCase cases[] = {
        {"", "absent"},
        {" ", "absent"},
        {"2026-03", "2026-03-01"},
        {"2026.3", "2026-03-01"},
        {"2026/03", "2026-03-01"},
        {"2026. 3.", "2026-03-01"},
        {"2026 - 3", "2026-03-01"},
        {"2026-03-01", "2026-03-01"},  // the older stored form
        {"2026.03.01", "2026-03-01"},
        {" 2026-12 ", "2026-12-01"},
        {"2026-03-02", month_error("'2026-03-02'")},
        {"2026-03-1", month_error("'2026-03-1'")},
        {"2026-03-001", month_error("'2026-03-001'")},
        {"2026-03- 01", month_error("'2026-03- 01'")},
        {"2026-13", month_error("'2026-13'")},
        {"2026-00", month_error("'2026-00'")},
        {"2026", month_error("'2026'")},
        {"2026-03-01-01", month_error("'2026-03-01-01'")},
        {"2026-3월", month_error("'2026-3월'")},
        {"x", month_error("'x'")},
        {"2026-4294967299", month_error("'2026-4294967299'")},  // no wrap to March
    };
    // parse_month returns a full date, so the expected text of an accepted month carries day 01:
    // "2026/03" is compared as "2026-03-01".
    for (const auto& c : cases)
        EXPECT_EQ(outcome([&] { return model::parse_month(c.input); }), c.expected) << c.input;
}

// The converted value as JSON, or "error: " and the message.
std::string converted(std::string_view name, Kind kind, const Json& raw) {
    try {
        // Dumping to JSON keeps the type of the result visible: a real 8 is "8.0", an integer 8 is
        // "8" and a text 8 would be in quotes. A conversion to the wrong kind therefore fails even
        // if the value is equal.
        return model::coerce(name, kind, raw).dump();
    } catch (const ValidationError& e) {
        return std::string("error: ") + e.what();
    }
}

// The raw value is held as JSON and not as a string, so that 1, 1.0, "1" and true can be separate
// inputs with different outcomes.
struct CoerceCase {
    Json raw;
    std::string expected;
};

// Words are matched after trimming and without regard to case, so " False\n" is false. Numbers
// must be stored as integers: 1 passes, signed or unsigned, but 1.0 is refused. Blank text is an
// error here, whereas the two number kinds read it as zero.
TEST(CaseCoerce, BooleanAcceptsBooleansAndTheFourWords) {
    // This message does not quote the refused value, so one string serves for each bad row.
    const std::string bad = "error: family_spouse: 참/거짓 값이 올바르지 않습니다";
    const CoerceCase cases[] = {
        {true, "true"},
        {false, "false"},
        {1, "true"},
        {0, "false"},
        {Json(std::uint64_t{1}), "true"},
        {"1", "true"},
        {"0", "false"},
        {"true", "true"},
        {"TRUE", "true"},
        {" False\n", "false"},
        {"  1 ", "true"},
        {"", bad},
        {" ", bad},
        {2, bad},
        {-1, bad},
        {"2", bad},
        {"yes", bad},
        {"참", bad},
        {1.0, bad},
        {0.0, bad},
        {nullptr, bad},
        {Json::array(), bad},
        {Json::object(), bad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted("family_spouse", Kind::BOOLEAN, c.raw), c.expected) << c.raw.dump();
}

// Commas are dropped wherever they stand, before the number is read. "7,5" therefore becomes 75
// and not 7.5, and "," is left empty and reads as 0.0 like blank text.
TEST(CaseCoerce, RealReadsDecimalNotationWithCommasAsThousandsSeparators) {
    // These texts have a message of their own because they are numbers in form but have no finite
    // value: 1e400 lies beyond the largest double, about 1.8e308. JSON has no notation for
    // infinity or NaN either.
    const std::string infinite = "error: daily_hours: 유한한 숫자를 입력하세요";
    const CoerceCase cases[] = {
        {"8", "8.0"},
        {8, "8.0"},
        {7.5, "7.5"},
        {" 7.5 ", "7.5"},
        {"7,5", "75.0"},
        {"1,000", "1000.0"},
        {"", "0.0"},
        {"  ", "0.0"},
        {",", "0.0"},
        {"-2.5", "-2.5"},
        {"+4", "4.0"},
        {"1e3", "1000.0"},
        {"2.5E-1", "0.25"},
        {"8시간", "error: daily_hours: 숫자를 입력하세요 ('8시간')"},
        {"x", "error: daily_hours: 숫자를 입력하세요 ('x')"},
        {"1.2.3", "error: daily_hours: 숫자를 입력하세요 ('1.2.3')"},
        {"1e", "error: daily_hours: 숫자를 입력하세요 ('1e')"},
        {"0x10", "error: daily_hours: 숫자를 입력하세요 ('0x10')"},
        {" 8 시간 ", "error: daily_hours: 숫자를 입력하세요 (' 8 시간 ')"},  // the raw value as given
        {"inf", infinite},
        {"-inf", infinite},
        {"Infinity", infinite},
        {"nan", infinite},
        {"NaN", infinite},
        {"1e400", infinite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted("daily_hours", Kind::REAL, c.raw), c.expected) << c.raw.dump();

    // Values that are not texts are not numbers either: the message names the field.
    for (const Json& raw : {Json(nullptr), Json(true), Json::array(), Json::object()}) {
        const std::string got = converted("daily_hours", Kind::REAL, raw);
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with
        // this prefix". The shown value after the parenthesis is left open.
        EXPECT_EQ(got.rfind("error: daily_hours: 숫자를 입력하세요 (", 0), 0u) << raw.dump() << " -> " << got;
    }
}

// The accepted range is exactly that of a signed 64-bit integer: 9223372036854775807 passes and
// the next number is refused. 18446744073709551617 is 2^64 + 1, which would turn into 1 if it
// wrapped. Commas are dropped, but a space between digits, as in "1 000", is not.
TEST(CaseCoerce, IntegerTakesOnlySignAndDigitsAndNeverWraps) {
    const CoerceCase cases[] = {
        {"2,144,500", "2144500"},
        {"", "0"},
        {" ", "0"},
        {"-5", "-5"},
        {"+5", "5"},
        {" 12 ", "12"},
        {"007", "7"},
        {12, "12"},
        {-3, "-3"},
        {Json(std::uint64_t{42}), "42"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {Json(std::int64_t{INT64_MIN}), "-9223372036854775808"},
        {"3.0", "error: longevity_years: 정수를 입력하세요 ('3.0')"},
        {"1e3", "error: longevity_years: 정수를 입력하세요 ('1e3')"},
        {"3년", "error: longevity_years: 정수를 입력하세요 ('3년')"},
        {"-", "error: longevity_years: 정수를 입력하세요 ('-')"},
        {"1 000", "error: longevity_years: 정수를 입력하세요 ('1 000')"},
        {"9223372036854775808", "error: longevity_years: 정수를 입력하세요 ('9223372036854775808')"},
        {"18446744073709551617", "error: longevity_years: 정수를 입력하세요 ('18446744073709551617')"},
        {"-9223372036854775809", "error: longevity_years: 정수를 입력하세요 ('-9223372036854775809')"},
        {"123456789012345678901234567890",
         "error: longevity_years: 정수를 입력하세요 ('123456789012345678901234567890')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted("longevity_years", Kind::INTEGER, c.raw), c.expected) << c.raw.dump();

    // Non-text values that are not whole numbers: how they are shown is free, the refusal is not.
    for (const Json& raw : {Json(3.0), Json(2.5), Json(nullptr), Json(true), Json::array(), Json::object(),
                            Json(std::uint64_t{9223372036854775808ull}), Json(UINT64_MAX)}) {
        // 3.0 is refused for being stored as a floating value, even though it is whole. The
        // unsigned values are refused for their size, not their type: 42 stored unsigned passes in
        // the table above, while 9223372036854775808 is one more than the signed maximum.
        const std::string got = converted("longevity_years", Kind::INTEGER, raw);
        EXPECT_EQ(got.rfind("error: longevity_years: 정수를 입력하세요 (", 0), 0u) << raw.dump() << " -> " << got;
    }
    // An allowance is named by its allowance name.
    EXPECT_EQ(converted("기본급", Kind::INTEGER, "2,144,500원"), "error: 기본급: 정수를 입력하세요 ('2,144,500원')");
}

// Trimming takes the ideographic space U+3000 and the no-break space U+00A0 from the ends, but the
// space inside a name stays. Null becomes empty text instead of an error, and the number 12
// becomes the text "12".
TEST(CaseCoerce, TextTrimsUnicodeSpaceAndKeepsCommas) {
    const CoerceCase cases[] = {
        {nullptr, "\"\""},
        {"", "\"\""},
        {"  가나다 \n", "\"가나다\""},
        {"\t\u3000홍 길동\u00A0\r\n", "\"홍 길동\""},
        {"1,000", "\"1,000\""},
        {"a, b,", "\"a, b,\""},
        {12, "\"12\""},
    };
    for (const auto& c : cases) EXPECT_EQ(converted("name", Kind::TEXT, c.raw), c.expected) << c.raw.dump();
}

}  // namespace

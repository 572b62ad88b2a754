/*
 * Pins the exact text in which amounts, numbers, months and dates appear, and the display-cell
 * counts behind aligned columns. Expected strings are written out in full, so a change of
 * rounding, grouping or padding shows as a plain text difference. The width tests settle how many
 * cells a text takes, first on samples and then against ICU for the whole code space; the padding
 * tests build on the same counts. The tests share no state and can run in any order.
 */
#include "kelvo/format.h"

#include <cstddef>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "kelvo/text.h"

namespace {

using kelvo::Rational;
using kelvo::Won;
namespace format = kelvo::format;
using format::Align;

// Keeps the number of expected blanks readable in the padding tests.
std::string sp(std::size_t n) { return std::string(n, ' '); }

TEST(FormatWon, TruncatesTowardZeroAndGroupsDigits) {
    EXPECT_EQ(format::won(Won{2144500}), "2,144,500");
    EXPECT_EQ(format::won(Won{0}), "0");
    EXPECT_EQ(format::won(Won{1234567}), "1,234,567");
    EXPECT_EQ(format::won(Won{999}), "999");
    EXPECT_EQ(format::won(Won{1000}), "1,000");
    EXPECT_EQ(format::won(Won{-1234567}), "-1,234,567");
    EXPECT_EQ(format::won(Won{-100}), "-100");
    // The lowest value has no positive counterpart in 64 bits, so formatting it by negating first
    // would overflow.
    EXPECT_EQ(format::won(std::numeric_limits<Won>::min()), "-9,223,372,036,854,775,808");

    // Toward zero, not down: rounding down would give -1,235. A fraction that truncates to zero
    // also loses its sign.
    EXPECT_EQ(format::won(-1234.5), "-1,234");
    EXPECT_EQ(format::won(1234.99), "1,234");
    EXPECT_EQ(format::won(-0.5), "0");

    EXPECT_EQ(format::won(Rational(3216751, 2)), "1,608,375");  // 1,608,375.5
    EXPECT_EQ(format::won(Rational(-2469, 2)), "-1,234");
    EXPECT_EQ(format::won(Rational(-1, 3)), "0");
    // Beyond 64 bits, so the digits cannot pass through Won on the way.
    EXPECT_EQ(format::won(Rational("123456789012345678901234567")), "123,456,789,012,345,678,901,234,567");
}

TEST(FormatWidth, WideAndFullwidthTakeTwoCellsEverythingElseOne) {
    struct Case {
        const char* text;
        std::size_t cells;
    };
    // For example, 유급 takes 4 cells, the dot with its two blanks 3 and 소정근로일 10, which makes 17.
    const Case cases[] = {
        {"", 0},
        {"abc 123", 7},
        {"유급 · 소정근로일", 17},
        {"■·○×※─", 6},  // ambiguous width: one cell each
        {"항목", 4},
        {"ＡＢ", 4},  // fullwidth forms
        {"15일, 16일", 10},
    };
    for (const auto& k : cases) EXPECT_EQ(format::width(k.text), k.cells) << k.text;
    EXPECT_EQ(format::width("\xff\xe0\x80가"), 5u);  // ill-formed bytes count as U+FFFD, one cell each
    // Broken Hangul sequences: cut short, a non-trail byte, a surrogate after a syllable.
    EXPECT_EQ(format::width("가\xea\xb0"), 3u);
    // The broken lead byte takes one cell and the A after it keeps its own.
    EXPECT_EQ(format::width("\xea\x41"), 2u);
    // The syllable takes 2 cells and the three bytes of the encoded surrogate one each: 5.
    EXPECT_EQ(format::width("\xea\xb0\x80\xed\xa0\x80"), 5u);
}

// Every code point against ICU's East Asian Width property.
TEST(FormatWidth, AgreesWithEastAsianWidthForEveryCodePoint) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto ea = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
        // ASSERT stops at the first mismatch; a wrong range could otherwise print thousands.
        ASSERT_EQ(format::width(kelvo::text::encode(c)), (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2u : 1u)
            << std::hex << static_cast<unsigned>(c);
    }
}

TEST(FormatPad, PadsByDisplayCellsAndNeverCuts) {
    EXPECT_EQ(format::pad("항목", 16), "항목" + sp(12));
    EXPECT_EQ(format::pad("기준월액", 13, Align::RIGHT), sp(5) + "기준월액");
    EXPECT_EQ(format::pad("2,144,500", 13, Align::RIGHT), sp(4) + "2,144,500");
    EXPECT_EQ(format::pad("", 3), sp(3));
    EXPECT_EQ(format::pad("■ ×", 5), "■ ×" + sp(2));
    EXPECT_EQ(format::pad("일할계산", 8), "일할계산");
    // 13 cells in a column of 10: the text comes back whole.
    EXPECT_EQ(format::pad("일할계산 15일", 10), "일할계산 15일");
    EXPECT_EQ(format::pad("일할계산 15일", 10, Align::RIGHT), "일할계산 15일");
}

TEST(FormatShortNumber, SixSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {40.0, "40"},   {22.5, "22.5"},     {0.6, "0.6"},       {1.0 / 3.0, "0.333333"}, {2.0 / 3.0, "0.666667"},
        {0.0, "0"},     {0.0001, "0.0001"}, {1e-5, "1e-05"},    {999999.0, "999999"},    {1e6, "1e+06"},
        {10.2, "10.2"}, {19.5, "19.5"},     {1234567.0, "1.23457e+06"}, {-0.0, "-0"},        {-40.0, "-40"},
        {-22.5, "-22.5"}, {999999.5, "1e+06"},
    };
    for (const auto& k : cases) EXPECT_EQ(format::short_number(k.value), k.text) << k.value;

    EXPECT_EQ(format::short_number(Rational(1, 3)), "0.333333");
    EXPECT_EQ(format::short_number(Rational(51, 5)), "10.2");
    // The value is 2.399995, midway between 2.39999 and 2.4 at six digits, so the last bit of the
    // double decides.
    EXPECT_EQ(format::short_number(Rational(479999, 200000)), "2.4");  // the nearest double, not a truncated one
    EXPECT_EQ(format::short_number(Rational(17)), "17");
    EXPECT_EQ(format::short_number(Rational(3, 5)), "0.6");
    EXPECT_EQ(format::short_number(Rational("9007199254740993/3")), "3.0024e+15");  // beyond a double's integers
}

// One label for a month everywhere: the case file, the messages, the sheets and the report.
TEST(MonthText, FourDigitYearAndTwoDigitMonth) {
    EXPECT_EQ(kelvo::month_text(kelvo::year_month(2026, 3)), "2026-03");
    EXPECT_EQ(kelvo::month_text(kelvo::year_month(2026, 12)), "2026-12");
    EXPECT_EQ(kelvo::month_text(kelvo::year_month(999, 8)), "0999-08");
    EXPECT_EQ(kelvo::month_text(kelvo::year_month(kelvo::ymd(2027, 1, 31))), "2027-01");
    EXPECT_EQ(kelvo::month_text(kelvo::year_month(10000, 1)), "10000-01");
}

TEST(IsoDate, FourDigitYearTwoDigitMonthAndDay) {
    EXPECT_EQ(kelvo::iso(kelvo::ymd(2026, 3, 2)), "2026-03-02");
    EXPECT_EQ(kelvo::iso(kelvo::ymd(999, 12, 31)), "0999-12-31");
    EXPECT_EQ(kelvo::iso(kelvo::ymd(0, 1, 1)), "0000-01-01");
    EXPECT_EQ(kelvo::iso(kelvo::ymd(10000, 1, 1)), "10000-01-01");
    // The sign counts toward the four places of the year.
    EXPECT_EQ(kelvo::iso(kelvo::ymd(-1, 1, 1)), "-001-01-01");
}

}  // namespace

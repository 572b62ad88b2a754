#include "kelvo/text.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace {

using kelvo::text::decode;
using kelvo::text::encode;
std::string quote(std::string_view s) { return kelvo::text::quoted(s); }
using kelvo::text::trim;

struct Case {
    std::string input;
    std::string expected;
};

// The hexadecimal digits of \x, \u and \U escapes may be written in either case;
// everything else, the escape letter and the digit count included, must match.
std::string lower_hex_escapes(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != '\\') continue;
        const char kind = out[i + 1];
        size_t width = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
        for (size_t k = i + 2; k < i + 2 + width && k < out.size(); ++k)
            out[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[k])));
        i += 1 + width;  // also skips the second backslash of an escaped backslash
    }
    return out;
}

TEST(TextTrim, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t\n\v\f\r", ""},
        {"  a b  ", "a b"},
        {"\t\n\v\f\r x \r\n", "x"},
        {"\u3000가 나\u3000", "가 나"},          // ideographic space; inner blank kept
        {"\u00a0x\u00a0", "x"},                  // no-break space
        {"\u0085x\u1680", "x"},                  // next line, ogham space mark
        {"\u2000\u200a\u202f\u205fx", "x"},      // en quad, hair space, narrow nbsp, math space
        {"\u2028x\u2029", "x"},                  // line and paragraph separators
        {"\u200bx\u200b", "\u200bx\u200b"},      // zero width space is not white space
        {"\ufeffx", "\ufeffx"},                  // byte order mark is not white space
        {"\x1cx\x1f", "\x1cx\x1f"},              // information separators are not white space
        {"월화수목금", "월화수목금"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.input), c.expected) << "input: " << c.input;
    // Ill-formed bytes are repaired as decoding does; white space beside them still goes.
    EXPECT_EQ(trim(" \xff가\xe0\x80 "), "\ufffd가\ufffd\ufffd");
}

// Every code point against ICU's White_Space property, alone and inside a word.
TEST(TextTrim, AgreesWithUnicodeWhiteSpaceForEveryCodePoint) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string one = encode(c);
        const bool space = u_isUWhiteSpace(static_cast<UChar32>(c));
        ASSERT_EQ(trim(one), space ? "" : one) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(kelvo::text::is_blank(one), space) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(trim("a" + one + "b"), "a" + one + "b") << std::hex << static_cast<unsigned>(c);
    }
}

TEST(TextQuoted, PrintableTextStandsBetweenSingleQuotes) {
    const Case cases[] = {
        {"2026-13-01", "'2026-13-01'"},
        {"", "''"},
        {" ", "' '"},
        {"토일", "'토일'"},
        {"가나 다", "'가나 다'"},
        {"say \"hi\"", "'say \"hi\"'"},          // double quotes need no escape inside single quotes
        {"caf\u00e9 e\u0301", "'caf\u00e9 e\u0301'"},  // accented and combining letters
        {"\U0001F600", "'\U0001F600'"},          // emoji is printable
    };
    for (const auto& c : cases) EXPECT_EQ(quote(c.input), c.expected) << "input: " << c.input;
}

TEST(TextQuoted, ChoosesDoubleQuotesOnlyForASingleQuoteWithoutDoubleQuote) {
    const Case cases[] = {
        {"it's", "\"it's\""},
        {"'", "\"'\""},
        {"a'b\"c", "'a\\'b\"c'"},                // both quotes: single quotes, inner one escaped
        {"'\"", "'\\'\"'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote(c.input), c.expected) << "input: " << c.input;
}

TEST(TextQuoted, EscapesBackslashAndLineBreaks) {
    const Case cases[] = {
        {"a\\b", "'a\\\\b'"},
        {"'\\", "\"'\\\\\""},                    // double-quoted form escapes the backslash too
        {"\n\r\t", "'\\n\\r\\t'"},
        {"월\n화", "'월\\n화'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote(c.input), c.expected) << "input: " << c.input;
}

TEST(TextQuoted, EscapesNonPrintableCharactersByCodePoint) {
    const Case cases[] = {
        {"\x07", "'\\x07'"},                     // bell
        {"a\x1b", "'a\\x1b'"},                   // escape
        {"\x7f", "'\\x7f'"},                     // delete
        {"\u0085", "'\\x85'"},                   // C1 control
        {"\u200b", "'\\u200b'"},                 // zero width space: invisible format character
        {"x\u200dy", "'x\\u200dy'"},             // zero width joiner
        {"\ue000", "'\\ue000'"},                 // private use
        {"\U000E0001", "'\\U000e0001'"},         // language tag: format character beyond U+FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(lower_hex_escapes(quote(c.input)), c.expected) << "input: " << c.expected;
    EXPECT_EQ(quote(std::string("토\0일", 7)), "'토\\x00일'");  // NUL inside the text
}

TEST(TextCodec, DecodesAndEncodesUtf8) {
    EXPECT_EQ(decode("a가\U0001F600"), U"a가\U0001F600");
    EXPECT_EQ(encode(U"a가\U0001F600"), "a가\U0001F600");
    EXPECT_EQ(encode(U'\u00b7'), "\xC2\xB7");
    EXPECT_EQ(decode("a\xff"
                     "b"),
              U"a\uFFFDb");
    EXPECT_EQ(decode(""), U"");
}

}  // namespace

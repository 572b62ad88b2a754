// The character properties the program reads from ICU, over every code point, reduced to one
// digest. The Windows program ships ICU's common library with the stub data library, so these
// properties must come from what is compiled into the common library: the same digest on Linux
// and under Wine shows that trimming, display width, quoting and case folding agree everywhere.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <string>

#include "kelvo/format.h"
#include "kelvo/text.h"

namespace {

struct Digest {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void add(const std::string& s) {
        add(s.size());
        for (unsigned char c : s) add(c);
    }
};

// Full case folding, as the window compares font family names.
std::u16string fold(char32_t c) {
    UChar in[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(in, n, static_cast<UChar32>(c));
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t m = u_strFoldCase(out, 8, in, n, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return u"!";
    return std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(m));
}

}  // namespace

TEST(UnicodeProperties, SameForEveryCodePointOnEveryPlatform) {
    Digest d;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string s = kelvo::text::encode(c);
        d.add(kelvo::text::trim(s).empty() ? 1 : 0);
        d.add(kelvo::format::width(s));
        d.add(kelvo::text::quoted(s));
        for (char16_t u : fold(c)) d.add(u);
    }
    // ICU 72 (Unicode 15.0). A newer ICU may change the digest: look at what changed, then
    // take the new value.
    EXPECT_EQ(d.h, 0x5c6a725c5225c68eull) << std::hex << d.h;
}

// A few values the digest holds, so that a difference says where to look.
TEST(UnicodeProperties, KnownValues) {
    EXPECT_EQ(kelvo::text::trim("\u3000가\u00a0"), "가");  // ideographic and no-break spaces
    EXPECT_EQ(kelvo::format::width("가ａA"), 5u);         // wide, fullwidth, narrow
    EXPECT_EQ(fold(U'ß'), u"ss");
    EXPECT_EQ(fold(U'Ａ'), u"ａ");
    EXPECT_EQ(fold(U'\U00010400'), u"\U00010428");
    EXPECT_EQ(kelvo::text::quoted("\u200b"), "'\\u200b'");
}

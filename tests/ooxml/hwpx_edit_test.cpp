// Text replacement, prefix lookup, date forms and section parsing of HWPX forms.
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "kelvo/ooxml/errors.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/types.h"
#include "tests/export/hwpx_test_support.h"

namespace {

using namespace kelvo_test;
using kelvo::ooxml::InvalidContentError;

// Gives the first paragraph in document order. The node belongs to "doc", so the document must
// outlive every use of the pointer.
xmlNodePtr first_paragraph(const xml::Document& doc) { return xml::first_descendant(doc.root(), hc::HP, "p"); }

TEST(HwpxSetText, ReplacesAllTextInTheFirstSpanAndKeepsRuns) {
    // Each paragraph gets the same value, so the cases differ only in where the old text sits.
    // "expected" is serialized XML, hence the escaped "&amp;" and "&lt;".
    struct Case {
        const char* what;
        const char* paragraph;
        const char* expected;
    };
    const Case cases[] = {
        {"split over runs of different shapes; the layout cache goes",
         R"(<hp:p><hp:run charPrIDRef="1"><hp:t>근무</hp:t></hp:run><hp:run charPrIDRef="2"><hp:t>장소 :</hp:t></hp:run>)"
         R"(<hp:linesegarray><hp:lineseg textpos="0"/></hp:linesegarray></hp:p>)",
         R"(<hp:p><hp:run charPrIDRef="1"><hp:t>A &amp; &lt;B&gt;</hp:t></hp:run><hp:run charPrIDRef="2"><hp:t/></hp:run></hp:p>)"},
        {"tab and line break inside a span",
         R"(<hp:p><hp:run charPrIDRef="0"><hp:t>가<hp:tab width="4000" leader="0" type="1"/>나<hp:lineBreak/>다</hp:t></hp:run></hp:p>)",
         R"(<hp:p><hp:run charPrIDRef="0"><hp:t>A &amp; &lt;B&gt;</hp:t></hp:run></hp:p>)"},
        {"empty paragraph: a run without a span gets one",
         R"(<hp:p><hp:run charPrIDRef="3"/><hp:run charPrIDRef="4"/></hp:p>)",
         R"(<hp:p><hp:run charPrIDRef="3"><hp:t>A &amp; &lt;B&gt;</hp:t></hp:run><hp:run charPrIDRef="4"/></hp:p>)"},
        {"an object in a later run stays",
         R"(<hp:p><hp:run charPrIDRef="0"><hp:t>x</hp:t></hp:run><hp:run charPrIDRef="0"><hp:ctrl/><hp:t>y</hp:t></hp:run></hp:p>)",
         R"(<hp:p><hp:run charPrIDRef="0"><hp:t>A &amp; &lt;B&gt;</hp:t></hp:run><hp:run charPrIDRef="0"><hp:ctrl/><hp:t/></hp:run></hp:p>)"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, as set_text changes the tree in place.
        const xml::Document doc = hc::parse_section(section(c.paragraph));
        xmlNodePtr p = first_paragraph(doc);
        hc::set_text(p, "A & <B>\x01");  // a control character XML cannot hold is dropped
        // The markup shows what plain text would hide: later spans stay as empty elements, and the
        // runs keep their charPrIDRef, so the form's character shapes survive. The text check
        // below then proves that the value reads back unescaped and without the control character.
        EXPECT_EQ(markup(p), c.expected) << c.what;
        EXPECT_EQ(hc::text(p), "A & <B>") << c.what;
    }
}

TEST(HwpxSetText, ParagraphWithoutRunFails) {
    const xml::Document doc = hc::parse_section(section("<hp:p/>"));
    // Two calls, one for the wording and one for the exception type; the first fails without
    // adding a run, so the second meets the same paragraph.
    EXPECT_EQ(message_of([&] { hc::set_text(first_paragraph(doc), "x"); }),
              "HWPX 문단에 텍스트 런이 없어 값을 넣을 수 없습니다");
    EXPECT_THROW(hc::set_text(first_paragraph(doc), "x"), InvalidContentError);
}

// A table-hosting paragraph, an indented paragraph, a plain one.
constexpr const char* PREFIX_FIXTURE =
    R"(<hp:p><hp:run><hp:tbl><hp:tr>)"
    R"(<hp:tc><hp:subList><hp:p><hp:run><hp:t>성명</hp:t></hp:run></hp:p></hp:subList></hp:tc>)"
    R"(<hp:tc><hp:subList><hp:p><hp:run><hp:t>홍길동</hp:t></hp:run></hp:p></hp:subList></hp:tc>)"
    R"(</hp:tr></hp:tbl><hp:t/></hp:run></hp:p>)"
    R"(<hp:p><hp:run><hp:t>　　◦ 근무장소 : 00학교 </hp:t></hp:run></hp:p>)"
    R"(<hp:p><hp:run><hp:t>날짜</hp:t></hp:run></hp:p>)";

// Lists the top-level paragraphs in document order. A paragraph that hosts a table reports its
// cells' text too, joined without a separator.
std::vector<std::string> top_texts(const xml::Document& doc) {
    std::vector<std::string> out;
    for (xmlNodePtr p : hc::top_level_paragraphs(doc.root())) out.push_back(hc::text(p));
    return out;
}

TEST(HwpxReplacePrefix, MatchesTopLevelParagraphsOnTheirTrimmedText) {
    const xml::Document doc = hc::parse_section(section(PREFIX_FIXTURE));
    // Of the fixture's five paragraphs three are listed: the two in the cells show up only inside
    // their host's "성명홍길동". The trailing blank after "00학교" is gone because text() trims.
    ASSERT_EQ(top_texts(doc), (std::vector<std::string>{"성명홍길동", "◦ 근무장소 : 00학교", "날짜"}));

    // Ideographic-space indent and trailing blank are trimmed before matching.
    hc::replace_prefix(doc.root(), "◦ 근무장소 :", "◦ 근무장소: 한빛초");
    // A prefix can match the text an earlier replacement wrote.
    hc::replace_prefix(doc.root(), "날짜", "2026. 3. 2.");
    // By now "날짜" has become "2026. 3. 2.", so the date is found only by its new beginning.
    hc::replace_prefix(doc.root(), "2026.", "2026. 3. 3.");
    EXPECT_EQ(top_texts(doc), (std::vector<std::string>{"성명홍길동", "◦ 근무장소: 한빛초", "2026. 3. 3."}));

    // The hosting paragraph matches on its table's text; every span of the table is emptied
    // but the first, which takes the value.
    hc::replace_prefix(doc.root(), "성명홍", "X");
    const auto cells = xml::descendants(doc.root(), hc::HP, "tc");
    // Must stop the test when it fails, as the next lines index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(hc::text(cells[0]), "X");
    EXPECT_EQ(hc::text(cells[1]), "");
}

TEST(HwpxReplacePrefix, CellParagraphsNeverMatch) {
    const xml::Document doc = hc::parse_section(section(PREFIX_FIXTURE));
    // "홍길동" is the whole text of the second cell but stands in the middle of its host's text, so
    // neither the cell paragraph nor the host may match.
    EXPECT_EQ(message_of([&] { hc::replace_prefix(doc.root(), "홍길동", "x"); }),
              "HWPX 원본에서 문단을 찾지 못했습니다: 홍길동");
    EXPECT_THROW(hc::replace_prefix(doc.root(), "홍길동", "x"), InvalidContentError);
    // A failed lookup must leave the document as it was.
    EXPECT_EQ(top_texts(doc)[0], "성명홍길동");
}

TEST(HwpxTextStartsWith, AgreesWithTheTrimmedTextForEveryPrefix) {
    // Text split over runs and spans, indented with ASCII and Unicode white space, with
    // white space inside and at the end; an empty paragraph and one of white space only.
    const xml::Document doc = hc::parse_section(section(
        "<hp:p><hp:run><hp:t> \t\u3000</hp:t></hp:run><hp:run><hp:t>\u00A0사 용</hp:t><hp:t> 자 :</hp:t></hp:run>"
        "<hp:run><hp:t>  값  </hp:t></hp:run></hp:p>"
        "<hp:p><hp:run><hp:t>20</hp:t><hp:t>26. 3. 2.</hp:t></hp:run></hp:p>"
        "<hp:p><hp:run><hp:t/></hp:run></hp:p>"
        "<hp:p><hp:run><hp:t> \u3000 </hp:t></hp:run></hp:p>"));
    // Chosen around the edges of the trimmed text: the empty prefix; "2026.", which crosses from
    // the span "20" into the next; "사 용 자 :  값 ", which fails because the blanks at the end are
    // trimmed although the raw text has them; and prefixes one character too long.
    const std::string prefixes[] = {"", " ", "사", "사 용 자", "사 용 자 :", "사 용 자 :  값", "사 용 자 :  값 ",
                                    "사 용 자 :  값  ", "사 용 자 :  값  x", "사 용 X", "\u3000사", "2", "20", "2026.",
                                    "2026. 3. 2.", "2026. 3. 2. ", "2026. 3. 2.!", "값"};
    // Checks every paragraph against every prefix, 4 x 18 pairs. The expected answer is not
    // written out but taken from building the whole trimmed text first, so the direct comparison
    // may never differ from it, even for paragraphs that trim to nothing.
    for (xmlNodePtr p : xml::descendants(doc.root(), hc::HP, "p"))
        for (const std::string& prefix : prefixes)
            EXPECT_EQ(hc::text_starts_with(p, prefix), hc::starts_with(hc::text(p), prefix))
                << "'" << hc::text(p) << "' / '" << prefix << "'";
}

// Months and days carry no leading zero in either form, and the Korean one keeps two blanks
// between its parts for one-digit and two-digit numbers alike. A missing date gives an empty text,
// so the field is left blank.
TEST(HwpxDate, DottedAndKoreanUnitForms) {
    const struct {
        std::optional<kelvo::Date> in;
        const char* dotted;
        const char* hangul;
    } cases[] = {
        {kelvo::ymd(2026, 3, 2), "2026. 3. 2.", "2026년  3월  2일"},
        {kelvo::ymd(2026, 12, 31), "2026. 12. 31.", "2026년  12월  31일"},
        {kelvo::ymd(2026, 1, 5), "2026. 1. 5.", "2026년  1월  5일"},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hc::date_ko(c.in), c.dotted) << c.dotted;
        EXPECT_EQ(hc::date_ko_hangul(c.in), c.hangul) << c.dotted;
    }
}

TEST(HwpxSection, KeepsBlankTextAndWritesTheDeclaration) {
    const std::string in =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<hs:sec xmlns:hs="http://www.hancom.co.kr/hwpml/2011/section" xmlns:hp="http://www.hancom.co.kr/hwpml/2011/paragraph">)"
        "\n  <hp:p><hp:run><hp:t> </hp:t><hp:t>근로계약서 &amp; 서약서</hp:t></hp:run></hp:p>\n</hs:sec>";
    // Parsed and written back without an edit. A parser that dropped white-space nodes would lose
    // the span holding one blank, and with it a space of the text, as well as the line breaks
    // between elements.
    const std::string out = hc::dump_section(hc::parse_section(in));
    // Only the edges differ from the input: the declaration gains standalone="yes" and the text
    // ends with a newline. The namespace declarations and "&amp;" come back unchanged.
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              R"(<hs:sec xmlns:hs="http://www.hancom.co.kr/hwpml/2011/section" xmlns:hp="http://www.hancom.co.kr/hwpml/2011/paragraph">)"
              "\n  <hp:p><hp:run><hp:t> </hp:t><hp:t>근로계약서 &amp; 서약서</hp:t></hp:run></hp:p>\n</hs:sec>\n");
}

TEST(HwpxSection, RefusesMalformedXmlAndEntityTricksQuickly) {
    // Each entity repeats the one before ten times: "a" is 10 characters, "b" 100, and so on up to
    // "h" with 100,000,000, from less than a kilobyte of input.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
        R"(<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">)"
        R"(<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>)"
        R"(<s xmlns:hp="http://www.hancom.co.kr/hwpml/2011/paragraph"><hp:p><hp:run><hp:t>&h;</hp:t></hp:run></hp:p></s>)";
    // Reading this entity would put the contents of a local file into the paragraph's text.
    const std::string external =
        R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
        R"(<s xmlns:hp="http://www.hancom.co.kr/hwpml/2011/paragraph"><hp:p><hp:run><hp:t>&x;</hp:t></hp:run></hp:p></s>)";
    // The first three are not well-formed: unclosed elements, no content at all, and a UTF-16 byte
    // order mark before single-byte text. The last two are refused for the DOCTYPE itself,
    // whatever its entities hold.
    const struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<hs:sec><hp:p>", "HWPX 본문(Contents/section0.xml)의 XML 형식이 올바르지 않습니다 (1행)"},
        {"", "HWPX 본문(Contents/section0.xml)의 XML 형식이 올바르지 않습니다 (1행)"},
        {"\xFF\xFE<a/>", "HWPX 본문(Contents/section0.xml)의 XML 형식이 올바르지 않습니다 (1행)"},
        {laughs, "HWPX 본문(Contents/section0.xml)에 문서형 선언(DOCTYPE)이 있어 읽지 않습니다"},
        {external, "HWPX 본문(Contents/section0.xml)에 문서형 선언(DOCTYPE)이 있어 읽지 않습니다"},
    };
    for (const auto& c : cases) {
        // The time limit is part of the check: the right message after a long expansion would
        // still fail. A steady clock is not moved by changes to the system time.
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(message_of([&] { hc::parse_section(c.xml); }), c.message);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    }
}

}  // namespace

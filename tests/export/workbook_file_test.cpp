// The edits made to the parts libxlsxwriter writes, checked against the regular expressions
// that state them.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/export/workbook_file.h"

namespace {

namespace wf = kelvo::exports::workbook::detail;

// Splits the element at the first `>` after `<calcPr`, drops three attributes from the middle and
// appends the wanted ones, keeping the `/>` or `>` ending. The input must contain the element, so
// the missing case is tested without this helper.
std::string calc_reference(const std::string& xml) {
    const std::size_t start = xml.find("<calcPr"), close = xml.find('>', start);
    const bool empty = xml[close - 1] == '/';
    std::string attributes = xml.substr(start + 7, close - (empty ? 1 : 0) - (start + 7));
    // The leading whitespace and the equals sign after the name make this match whole attribute
    // names: `xcalcMode` and `calcModeX` stay, and so does a value without a closing quote.
    static const std::regex ours(R"(\s+(fullCalcOnLoad|forceFullCalc|calcMode)\s*=\s*("[^"]*"|'[^']*'))");
    attributes = std::regex_replace(attributes, ours, "");
    while (!attributes.empty() && (attributes.back() == ' ' || attributes.back() == '\t' || attributes.back() == '\n'))
        attributes.pop_back();
    return xml.substr(0, start) + "<calcPr" + attributes + R"( calcMode="auto" fullCalcOnLoad="1" forceFullCalc="1")" +
           (empty ? "/>" : ">") + xml.substr(close + 1);
}

std::string charset_reference(const std::string& xml) {
    // The lookahead leaves a font alone when a charset already follows it, which keeps a second
    // one from being added. An empty or non-numeric family does not match.
    static const std::regex korean_font(R"((<name val="돋움"/><family val="\d+"/>)(?!<charset))");
    return std::regex_replace(xml, korean_font, R"($1<charset val="129"/>)");
}

TEST(WorkbookParts, CalcPropertiesReplaceOnlyTheirOwnAttributes) {
    for (const std::string xml : {
             R"(<workbook><calcPr calcId="124519" fullCalcOnLoad="1"/></workbook>)",
             R"(<calcPr calcId="1"/>)",
             R"(<calcPr/>)",
             R"(<calcPr  calcMode = 'manual'	forceFullCalc="0"
 fullCalcOnLoad ="1" calcId="9" iterate="1"></calcPr>)",
             R"(<calcPr xcalcMode="1" calcModeX="2" calcMode="3"/>)",
             R"(<calcPr calcMode="unclosed/>)",
             R"(<calcPr calcMode=unquoted calcId="2"/>)",
             R"(<calcPr calcId="1" calcMode="a" calcMode='b' />)",
         })
        EXPECT_EQ(wf::with_calc_properties(xml), calc_reference(xml)) << xml;
    // Without the element there is nothing to edit, and the function must throw instead of
    // returning the text unchanged.
    EXPECT_THROW(wf::with_calc_properties("<workbook/>"), std::runtime_error);
}

TEST(WorkbookParts, HangulCharsetFollowsEveryKoreanFontOnce) {
    const std::string font = R"(<name val="돋움"/><family val=")";
    // The inputs mix complete fonts with broken ones: a missing family number, a letter for a
    // number, a tag without its slash and a font cut off at the end of the text.
    for (const std::string& xml : std::vector<std::string>{
             R"(<fonts><font><sz val="11"/>)" + font + R"(2"/></font></fonts>)",
             font + R"(2"/>)" + font + R"(3"/><charset val="129"/>)" + font + R"(12"/>)",
             font + R"("/>)" + font + R"(x"/>)" + font + R"(2")" + font + "7\"/>",
             std::string(R"(<name val="굴림"/><family val="2"/>)"),
             font + "2\"/>" + font,
             std::string(),
         })
        EXPECT_EQ(wf::with_hangul_charset(xml), charset_reference(xml)) << xml;
}

}  // namespace

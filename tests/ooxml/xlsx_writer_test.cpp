// The from-scratch workbook writer: the parts it writes for cases the calculation workbook
// meets only with unusual input (texts with control characters or edge spaces, cells
// written twice, long sheets) and the numbering of formats, fonts, fills and borders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/ooxml/xlsx_writer.h"
#include "kelvo/ooxml/zip_package.h"

namespace {

using namespace kelvo::ooxml::xlsx_writer;
namespace zip_package = kelvo::ooxml::zip_package;

// Unpacks the finished archive again on each call. A missing part comes back as a marker text
// instead of a failure, so a failed check prints something readable and a test can also assert
// that a part was left out. The data is copied into the result because e points into pkg, which
// ends with this function.
std::string part(const std::string& archive, const std::string& name) {
    const zip_package::Package pkg = zip_package::from_bytes(archive, "test");
    const zip_package::Entry* e = pkg.find(name);
    return e ? e->data : "(missing " + name + ")";
}

// Searches the serialised XML as plain text, so the expected pieces below pin attribute order,
// quoting and spacing exactly as the writer emits them.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(BookWriter, SharedStringsEscapeAndCountEveryWrite) {
    BookWriter book;
    SheetWriter& sheet = book.add_sheet("시트");
    const Style s{};
    sheet.text(0, 0, "a & <b>", s);
    sheet.text(0, 1, " lead", s);
    sheet.text(0, 2, "bell\x07\r\nend", s);
    // The explicit length 7 keeps the NUL inside the string; without it the literal would already
    // end at "cut" and the writer's own handling of NUL would go untested.
    sheet.text(0, 3, std::string("cut\0off", 7), s);
    sheet.text(1, 0, "a & <b>", s);  // the same text: one entry
    sheet.text(1, 0, "again", s);    // replaces the cell; both writes count
    sheet.text(1, 1, "", s);         // an empty text is a blank cell
    const std::string archive = book.archive(0);

    const std::string sst = part(archive, "xl/sharedStrings.xml");
    // Six writes carry text, the replaced one included and the empty one not. Five texts differ:
    // "a & <b>", " lead", "bell...", "cut" and "again".
    EXPECT_TRUE(has(sst, R"(count="6" uniqueCount="5">)")) << sst;
    EXPECT_TRUE(has(sst, "<si><t>a &amp; &lt;b&gt;</t></si>"));
    EXPECT_TRUE(has(sst, R"(<si><t xml:space="preserve"> lead</t></si>)"));
    EXPECT_TRUE(has(sst, "<si><t>bell_x0007__x000D_\nend</t></si>"));
    EXPECT_TRUE(has(sst, "<si><t>cut</t></si>"));
    const std::string xml = part(archive, "xl/worksheets/sheet1.xml");
    // Indexes into the shared strings start at 0 in order of first use, so "again", the fifth
    // text, is 4. The blank B2 keeps its style but has neither type nor value.
    EXPECT_TRUE(has(xml, R"(<c r="A2" s="1" t="s"><v>4</v></c><c r="B2" s="1"/>)")) << xml;
    EXPECT_TRUE(has(part(archive, "docProps/core.xml"), "1970-01-01T00:00:00Z"));

    // The limit is 32,767 characters for a cell. The refused write must leave the sheet usable:
    // the next line fills the same cell with a text of exactly the limit.
    EXPECT_THROW(sheet.text(2, 0, std::string(32'768, 'x'), s), std::runtime_error);
    EXPECT_NO_THROW(sheet.text(2, 0, std::string(32'767, 'x'), s));
}

// Spans are worked out for blocks of sixteen rows, not row by row. Rows 1 and 16 share a block
// whose cells reach from column C to F, so both say 3:6 though each holds one cell. Row 18 falls
// in the next block and gets its own 2:2.
TEST(BookWriter, RowsSpanTheirBlockOfSixteen) {
    BookWriter book;
    SheetWriter& sheet = book.add_sheet("시트");
    const Style s{};
    sheet.number(0, 2, 1, s);
    sheet.number(15, 5, 2.5, s);
    sheet.height(16, 20);  // no cells: no spans
    sheet.number(17, 1, 1e16, s);
    const std::string xml = part(book.archive(0), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(has(xml, R"(<dimension ref="B1:F18"/>)")) << xml;
    EXPECT_TRUE(has(xml, R"(<row r="1" spans="3:6"><c r="C1" s="1"><v>1</v></c></row>)")) << xml;
    EXPECT_TRUE(has(xml, R"(<row r="16" spans="3:6"><c r="F16" s="1"><v>2.5</v></c></row>)"));
    EXPECT_TRUE(has(xml, R"(<row r="17" ht="20" customHeight="1"/>)"));
    EXPECT_TRUE(has(xml, R"(<row r="18" spans="2:2"><c r="B18" s="1"><v>1E+16</v></c></row>)"));
}

TEST(BookWriter, FormatsAreNumberedByFirstUseAcrossSheets) {
    BookWriter book;
    // Of the four border lines only the second is DOUBLE, and the styles check below finds it on
    // the bottom edge: the order of this list matters.
    const Style red{.size = 9, .color = 0xC00000}, boxed{.border = {Line::THIN, Line::DOUBLE, Line::THIN, Line::THIN}},
        filled{.fill = 0xE2F0D9, .halign = HAlign::CENTER, .wrap = true, .money = true};
    SheetWriter& first = book.add_sheet("첫째");
    SheetWriter& second = book.add_sheet("둘째");
    second.blank(0, 0, filled);  // written first, but on the second sheet
    // Row 4 is written before row 2, yet boxed gets format 1 and red gets 2: numbering walks
    // sheets in book order and rows from the top, whatever the order of the calls. The merge
    // further down reuses red and adds no format.
    first.blank(3, 0, red);
    first.blank(1, 0, boxed);
    first.merge(4, 0, 4, 1, "x", red);
    first.print_area(4, 1);
    second.print_area(2, 3);
    const std::string archive = book.archive(0);

    EXPECT_TRUE(has(part(archive, "xl/worksheets/sheet1.xml"), R"(<c r="A2" s="1"/>)"));
    EXPECT_TRUE(has(part(archive, "xl/worksheets/sheet1.xml"), R"(<c r="A4" s="2"/>)"));
    EXPECT_TRUE(has(part(archive, "xl/worksheets/sheet2.xml"), R"(<c r="A1" s="3"/>)"));
    const std::string styles = part(archive, "xl/styles.xml");
    EXPECT_TRUE(has(styles, R"(<fonts count="3">)")) << styles;  // boxed and filled share the default size
    EXPECT_TRUE(has(styles, R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1"/>)"));
    EXPECT_TRUE(has(styles, R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"));
    // The first fill a style asks for is number 2, because spreadsheets reserve fills 0 and 1.
    EXPECT_TRUE(has(styles, R"(<xf numFmtId="3" fontId="1" fillId="2" borderId="0" xfId="0" applyNumberFormat="1" )"
                            R"(applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="center" wrapText="1"/></xf>)"));
    EXPECT_TRUE(has(styles, R"(<font><sz val="9"/><color rgb="FFC00000"/><name val="돋움"/><family val="2"/><charset val="129"/></font>)"));
    EXPECT_TRUE(has(styles, R"(<top style="thin"><color rgb="FF000000"/></top><bottom style="double">)"));

    // Print areas go in the order of their sheets' names.
    const std::string workbook = part(archive, "xl/workbook.xml");
    // Areas start at A1 and end at the zero-based last row and column given: (2, 3) becomes $D$3.
    // '둘째' sorts before '첫째', so sheet 1 is listed ahead of sheet 0.
    EXPECT_TRUE(has(workbook, R"(<definedName name="_xlnm.Print_Area" localSheetId="1">'둘째'!$A$1:$D$3</definedName>)"
                              R"(<definedName name="_xlnm.Print_Area" localSheetId="0">'첫째'!$A$1:$B$5</definedName>)"))
        << workbook;
    EXPECT_TRUE(has(part(archive, "docProps/app.xml"), "<vt:lpstr>'둘째'!Print_Area</vt:lpstr><vt:lpstr>'첫째'!Print_Area</vt:lpstr>"));
}

TEST(BookWriter, SheetNamesFollowTheSpreadsheetRules) {
    BookWriter book;
    book.add_sheet("합계");
    book.add_sheet(std::string(31, 'a'));
    book.add_sheet("Summary");
    book.add_sheet("it's");
    // An apostrophe is refused only at either end, as "it's" above shows, and names that differ
    // only in case count as duplicates: "SUMMARY" collides with "Summary".
    for (const std::string& bad : std::vector<std::string>{"", std::string(32, 'b'), "a/b", "a\\b", "a?", "a*", "[a]", "a:b", "'a", "a'",
                                  "합계", "SUMMARY"})
        EXPECT_THROW(book.add_sheet(bad), std::runtime_error) << bad;
    // These letters take 93 bytes in UTF-8, so the limit of 31 has to count characters.
    EXPECT_NO_THROW(book.add_sheet("가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다"));  // 31 letters
}

TEST(BookWriter, LongTextsAreRefusedOrCutByPolicy) {
    // One character over the limit. The cut must drop the whole last letter, three bytes, and not
    // split it.
    const std::string letters = std::string(32'766, 'x') + "가나";  // 32,768 characters
    EXPECT_THROW(fit_cell(letters, LongText::REFUSE), std::runtime_error);
    EXPECT_EQ(fit_cell(letters, LongText::CUT), std::string(32'766, 'x') + "가");
    EXPECT_EQ(fit_cell("가나", LongText::REFUSE), "가나");
}

// A streamed sheet: rows in order with texts in their cells, kept deflated, the pane frozen
// under the header and a filter over the rows.
TEST(BookWriter, StreamedRowsFrozenHeaderAndFilter) {
    BookWriter book;
    SheetWriter& sheet = book.add_sheet("요약", {.stream_rows = true, .grid_lines = true, .print_fit = PrintFit::DEFAULT,
                                                .long_text = LongText::CUT});
    const Style bold{.bold = true}, money{.money = true};
    sheet.widths({40, 12});
    sheet.freeze(1, 0);
    sheet.text(0, 0, "파일", bold);
    sheet.text(0, 1, "합계", bold);
    for (int r = 1; r <= 3000; ++r) {
        sheet.text(r, 0, " 앞 & " + std::to_string(r), Style{});
        sheet.number(r, 1, r * 1000, money);
    }
    // This sheet was added with LongText::CUT, so the text is shortened to 32,767 characters where
    // the first test's sheet throws.
    sheet.text(3001, 0, std::string(40'000, 'y'), Style{});
    EXPECT_THROW(sheet.number(5, 0, 1, money), std::runtime_error);  // rows go forward only
    sheet.autofilter(0, 0, 3001, 1);
    const std::string archive = book.archive(0);

    const std::string xml = part(archive, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(has(xml, R"(<dimension ref="A1:B3002"/><sheetViews><sheetView tabSelected="1" workbookViewId="0">)"
                         R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
                         R"(<selection pane="bottomLeft"/></sheetView></sheetViews>)"))
        << xml.substr(0, 600);
    EXPECT_TRUE(has(xml, R"(<row r="1" spans="1:2"><c r="A1" s="1" t="inlineStr"><is><t>파일</t></is></c>)"));
    EXPECT_TRUE(has(xml, R"(<row r="3000" spans="1:2"><c r="A3000" s="2" t="inlineStr"><is><t xml:space="preserve"> 앞 &amp; 2999</t></is></c>)"
                         R"(<c r="B3000" s="3"><v>2999000</v></c></row>)"));
    EXPECT_TRUE(has(xml, "<t>" + std::string(32'767, 'y') + "</t>"));
    // The filter must directly follow the rows: the worksheet schema fixes the order of these
    // elements.
    EXPECT_TRUE(has(xml, R"(</sheetData><autoFilter ref="A1:B3002"/><pageMargins )"));
    EXPECT_FALSE(has(xml, "pageSetup"));
    EXPECT_EQ(part(archive, "xl/sharedStrings.xml"), "(missing xl/sharedStrings.xml)");
    EXPECT_TRUE(has(part(archive, "xl/workbook.xml"),
                    R"(<definedNames><definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">'요약'!$A$1:$B$3002</definedName></definedNames>)"));
    // Bold, plain and money take formats 1 to 3, and format 0 precedes them, which makes four.
    EXPECT_TRUE(has(part(archive, "xl/styles.xml"), R"(<cellXfs count="4">)"));
}

}  // namespace

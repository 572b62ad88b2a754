// Cell names, which the template-based sheets (counting from 1) and the from-scratch
// workbook writer (counting from 0) both spell with one helper: the letters carry over
// after "Z" as digits would, but with no zero.
#include <string>

#include <gtest/gtest.h>

#include "kelvo/ooxml/xlsx_edit.h"
#include "kelvo/ooxml/xlsx_writer.h"
#include "kelvo/ooxml/zip_package.h"

namespace {

namespace ooxml = kelvo::ooxml;
using namespace ooxml::xlsx_writer;

TEST(CellName, LettersCarryOverAfterZ) {
    using ooxml::xlsx_edit::cell_name;
    EXPECT_EQ(cell_name(1, 1), "A1");
    EXPECT_EQ(cell_name(9, 26), "Z9");
    EXPECT_EQ(cell_name(10, 27), "AA10");
    EXPECT_EQ(cell_name(1, 52), "AZ1");
    EXPECT_EQ(cell_name(1, 53), "BA1");
    EXPECT_EQ(cell_name(1, 702), "ZZ1");
    EXPECT_EQ(cell_name(1, 703), "AAA1");
    EXPECT_EQ(cell_name(1'048'576, 16'384), "XFD1048576");

    BookWriter book;
    SheetWriter& sheet = book.add_sheet("시트");
    sheet.number(0, 25, 1, Style{});
    sheet.number(1, 26, 2, Style{});
    sheet.print_area(2, 16'383);
    const ooxml::zip_package::Package pkg = ooxml::zip_package::from_bytes(book.archive(0), "test");
    const std::string xml = pkg.find("xl/worksheets/sheet1.xml")->data;
    EXPECT_NE(xml.find(R"(<dimension ref="Z1:AA2"/>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="Z1" s="1"><v>1</v></c>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<c r="AA2" s="1"><v>2</v></c>)"), std::string::npos);
    const std::string workbook = pkg.find("xl/workbook.xml")->data;
    EXPECT_NE(workbook.find("'시트'!$A$1:$XFD$3</definedName>"), std::string::npos) << workbook;
}

}  // namespace

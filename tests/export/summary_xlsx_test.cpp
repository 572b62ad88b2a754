// The summary workbook, read back with openpyxl (tests/export/xlsx_dump.py), a reader that
// shares nothing with our writer.
#include "kelvo/export/summary_xlsx.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kelvo/ooxml/zip_package.h"
#include "tests/export/xlsx_test_support.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
namespace br = kelvo::cases::batch_report;
namespace sx = kelvo::exports::summary_xlsx;
using Json = nlohmann::json;

// Writes summary workbooks through a row callback and reads them back in different ways. The first
// test has openpyxl dump the cells, fonts and page setup as JSON, and is skipped where that reader
// cannot run. The long summary is checked by opening the package and searching the sheet's XML, so
// it needs no Python. The failure test compares plain bytes, because its target must still hold
// the old text. The tests share a folder path built from the process id, which SetUp makes and
// TearDown removes.
class SummaryXlsxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelvo_summary_xlsx_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(SummaryXlsxTest, HeaderRowsNumbersAndTheKoreanFace) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    if (!kelvo_test::have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const fs::path target = dir_ / "요약.xlsx";
    // The three rows differ on purpose: a complete one, one with problems and no total, and one
    // with an error whose file name looks like a formula.
    sx::write(target, [](const sx::AddRow& add) {
        add(br::Row{.file = "a.json", .name = "김하늘", .job = "행정실무사", .period = "2026-03-02 ~ 2026-03-20", .total = 1748960});
        add(br::Row{.file = "b.json", .job = "행정실무사", .period = " ~ ", .problem_count = 3, .first_problem = "성명을 입력하세요"});
        add(br::Row{.file = "=c.json", .error = "저장파일을 읽을 수 없습니다 (없음)"});
    });
    const Json book = kelvo_test::dump_workbook(target);
    ASSERT_EQ(book["sheets"].size(), 1u);
    const Json& sheet = book["sheets"][0];
    EXPECT_EQ(sheet["name"], "요약");
    Json values = Json::object(), formats = Json::object();
    for (const auto& [address, cell] : sheet["cells"].items()) {
        values[address] = cell["value"];
        // Collects just the cells with a number format of their own, so the comparison below also
        // proves that the rest, such as the count in F2, stay General.
        if (cell["format"] != "General") formats[address] = cell["format"];
        EXPECT_EQ(cell["font"]["name"], "돋움") << address;
        EXPECT_EQ(cell["font"]["charset"], 129) << address;
        // Rows 1 and 5, the header and the total, are bold. The length test keeps an address such
        // as A10 from passing as row 1.
        EXPECT_EQ(cell["font"]["bold"], address.size() == 2 && (address[1] == '1' || address[1] == '5')) << address;
        // Wrapping is expected for the file names in A2 to A4 and nowhere else.
        EXPECT_EQ(cell["align"]["wrap"], address[0] == 'A' && address != "A1" && address != "A5") << address;
    }
    // The objects must match key for key, so an absent address is a check too: E3 has no total, F4
    // has no count beside its error, and E5 sums the single total there is.
    EXPECT_EQ(values, Json::parse(R"j({
        "A1": "파일", "B1": "성명", "C1": "직종", "D1": "계약기간", "E1": "지급액 합계",
        "F1": "확인 필요 수", "G1": "첫 확인 사항", "H1": "오류",
        "A2": "a.json", "B2": "김하늘", "C2": "행정실무사", "D2": "2026-03-02 ~ 2026-03-20", "E2": 1748960, "F2": 0,
        "A3": "b.json", "C3": "행정실무사", "D3": " ~ ", "F3": 3, "G3": "성명을 입력하세요",
        "A4": "=c.json", "H4": "저장파일을 읽을 수 없습니다 (없음)",
        "A5": "합계", "E5": 1748960})j"));
    EXPECT_EQ(sheet["cells"]["A4"]["type"], "s");  // a text, never a formula
    EXPECT_EQ(formats, Json::parse(R"({"E2": "#,##0", "E5": "#,##0"})"));
    // Printed landscape on A4, one page wide and as many down as the rows need.
    EXPECT_EQ(sheet["paper"], 9);
    EXPECT_EQ(sheet["orientation"], "landscape");
    EXPECT_EQ(sheet["fit"], Json::parse("[1, 0]"));
    EXPECT_EQ(sheet["fit_to_page"], true);
}

// A summary long enough that its rows are deflated in many pieces before they are zipped.
TEST_F(SummaryXlsxTest, ManyRowsKeepEveryRow) {
    const fs::path target = dir_ / "요약.xlsx";
    sx::write(target, [](const sx::AddRow& add) {
        for (int i = 0; i < 400; ++i)
            add(br::Row{.file = std::to_string(i) + ".json", .name = "김하늘", .job = "행정실무사",
                        .period = "2026-03-02 ~ 2026-03-20", .total = 1748960 + i});
    });
    // Reading the package inflates the sheet again, so damage between the deflated pieces would
    // show up here.
    const auto pkg = kelvo::ooxml::zip_package::read(target);
    const auto* sheet = pkg.find("xl/worksheets/sheet1.xml");
    // Fatal, because the pointer is followed below.
    ASSERT_NE(sheet, nullptr);
    std::size_t rows = 0;
    // The space after the tag name keeps longer names that begin with "row" out of the count, and
    // at + 1 moves the search past the hit just counted.
    for (std::size_t at = sheet->data.find("<row "); at != std::string::npos; at = sheet->data.find("<row ", at + 1)) ++rows;
    EXPECT_EQ(rows, 402u);  // the header, the cases and their total
    // The last case, i = 399, has the total 1748960 + 399 = 1749359, so the end of the data
    // arrived intact.
    EXPECT_NE(sheet->data.find("<v>1749359</v>"), std::string::npos);
    EXPECT_NE(sheet->data.find("<v>699663800</v>"), std::string::npos);  // 400 × 1,748,960 + 0 + … + 399
}

TEST_F(SummaryXlsxTest, FailureKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path target = dir_ / "요약.xlsx";
    std::ofstream(target) << "old";
    EXPECT_THROW(sx::write(target,
                           [](const sx::AddRow& add) {
                               // One row goes in before the throw, so the write is stopped after
                               // it has received data.
                               add(br::Row{.file = "a.json"});
                               throw std::runtime_error("stopped");
                           }),
                 std::runtime_error);
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "old");
    // The old workbook is the one entry left in the folder, so the stopped write removed whatever
    // it had begun.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace

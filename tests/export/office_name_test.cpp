// The documents name the education office of the standard in use: a user's standard file
// naming another office renames every place where the forms name theirs.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"
#include "kelvo/case/model.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/standards_file.h"
#include "kelvo/case/standards_folders.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/rules/standard.h"
#include "tests/export/hwpx_test_support.h"

namespace {

using namespace kelvo_test;
using kelvo::cases::model::CaseData;
namespace hr = kelvo::exports::hr_pack;
namespace package = kelvo::ooxml::zip_package;

// Installs a standard read from the shipped files plus one user file that names a made-up office,
// writes the pack of documents for an example case, and searches their text for that office and
// for the name it displaces. The install has to come before write_pack, which is handed no
// standard and works from the installed one. texts_of turns a written package into a list of
// texts, and containing narrows that list to the entries a check is about. TearDown reinstalls the
// shipped folder, since the installed standard outlives the test body.
const fs::path SHIPPED_STANDARDS = fs::path(KELVO_SOURCE_DIR) / "standards";

// The shipped standard with one user file after it, installed for one test.
class OtherOffice : public ::testing::Test {
protected:
    void install_with_user_file(const std::string& bytes) {
        const fs::path user = scratch_dir("office-standard") / "office.json";
        kelvo::write_file_atomically(user, bytes);
        auto files = kelvo::cases::standards_folders::json_files(SHIPPED_STANDARDS);
        // Taken before the push, so the count is also the index of the user file: with two shipped
        // files at 0 and 1, first_user is 2.
        const std::size_t first_user = files.size();
        files.push_back(user);
        kelvo::rules::standard::install(kelvo::cases::standards_file::read(files, first_user).standard);
    }
    void TearDown() override { kelvo::cases::standard_in_use::install_folder(SHIPPED_STANDARDS); }
};

// Every paragraph text of the section, tables' cells included, and the preview.
std::vector<std::string> texts_of(const fs::path& hwpx) {
    const package::Package pkg = package::read(hwpx);
    const xml::Document doc = hc::parse_section(pkg.find("Contents/section0.xml")->data);
    std::vector<std::string> out;
    // A paragraph that holds a table is left out, but the paragraphs in its cells are descendants
    // of the root too and get entries of their own.
    for (xmlNodePtr p : xml::descendants(doc.root(), hc::HP, "p"))
        if (!xml::first_descendant(p, hc::HP, "tbl")) out.push_back(hc::text(p));
    // The preview is a single entry, so a match in it brings back the whole preview text, not one
    // line.
    out.push_back(pkg.find("Preview/PrvText.txt")->data);
    return out;
}

std::vector<std::string> containing(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.find(part) != std::string::npos; });
    return out;
}

TEST_F(OtherOffice, EveryDocumentNamesTheOfficeOfTheStandardInUse) {
    install_with_user_file(R"({"title": "교육청 이름만", "education_office": "한가람도교육청"})");
    CaseData c = CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "daily-substitute-3weeks.json");
    // What the case says is printed as typed, whichever office it names.
    c.duties = "솔내도교육청 지침에 따른 행정 업무";
    const fs::path folder = scratch_dir("office-pack");
    const std::vector<fs::path> written = hr::write_pack(kelvo::cases::typed(c), folder);
    // Fatal on a mismatch, because the checks below index into the list.
    ASSERT_EQ(written.size(), 6u);

    const std::vector<std::string> contract = texts_of(written[0]);
    // Comparing whole lists fixes the order and the number of hits as well: a sixth entry with the
    // name, the preview included, would fail.
    EXPECT_EQ(containing(contract, "한가람도교육청"),
              (std::vector<std::string>{
                  "◦ 임금은 「한가람도교육청 교육공무직원 임금 지급 기준」에 따라 기본급과 각종 수당으로 구성하며, "
                  "소정근로시간과 근무일수에 따라 지급한다.",
                  "◦ 연차유급휴가, 병가, 특별휴가 등은 「근로기준법」과 「한가람도교육청 교육공무직원 취업규칙」에서 "
                  "정하는 바에 따른다.",
                  "◦ 이 계약에서 정하지 아니한 사항은 「근로기준법」, 「기간제 및 단시간근로자 보호 등에 관한 법률」과 "
                  "「한가람도교육청 교육공무직원 취업규칙」에 따른다.",
                  "4. 한가람도교육청의 명예와 신용을 손상하거나 업무 관련 자료를 유출하지 않는다.",
                  "6. 「한가람도교육청 교육공무직원 취업규칙」에 명시된 의무사항을 준수한다.",
              }));
    // The typed duties must be the one entry that still has the other name.
    EXPECT_EQ(containing(contract, "솔내도"), std::vector<std::string>{"◦ 근무내용: 솔내도교육청 지침에 따른 행정 업무"});

    const std::vector<std::string> disqual = texts_of(written[2]);
    const std::vector<std::string> statement = containing(disqual, "한가람도교육청");
    ASSERT_EQ(statement.size(), 1u);
    EXPECT_TRUE(statement[0].starts_with("본인은 수원한빛초등학교 행정실무사(으)로 근로계약을 체결함에 있어 「한가람도교육청 "
                                         "교육공무직원 취업규칙」에서 정한"))
        << statement[0];
    // Starts at 1 because the contract, at 0, rightly keeps that name in its duties.
    for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(containing(texts_of(written[i]), "솔내도").empty()) << written[i];
}

}  // namespace

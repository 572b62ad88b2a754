// The HR document pack: the four forms filled from a case and read back from the files,
// the template checks, and the pack written into one folder.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"
#include "kelvo/case/model.h"
#include "kelvo/data_dir.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/contract_detail.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/hr_pack_detail.h"
#include "kelvo/export/worklog.h"
#include "tests/export/hwpx_test_support.h"

namespace {

using namespace kelvo_test;
using kelvo::cases::model::CaseData;
using kelvo::cases::typed;
namespace hr = kelvo::exports::hr_pack;
namespace zip_package = kelvo::ooxml::zip_package;

using Writer = fs::path (*)(const kelvo::cases::Case&, const fs::path&, const std::optional<fs::path>&);

CaseData example() { return CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "daily-substitute-3weeks.json"); }

// Builds the path from char8_t text, which a path reads as UTF-8. The template names then survive
// on a platform whose plain char encoding is another one.
fs::path shipped(std::string_view name) {
    return kelvo::templates_dir() / fs::path(std::u8string(name.begin(), name.end()));
}

// `lines` also holds the paragraphs inside table cells, since these forms keep much of their text
// there. A paragraph that hosts a table is left out, and the paragraphs of its cells are listed
// instead.
struct Form {
    std::vector<std::string> lines;  // text of every paragraph that hosts no table, in document order
    std::vector<std::vector<std::string>> first_table;
    std::vector<std::vector<std::vector<std::string>>> tables;  // every table: rows of cell texts
    std::string preview;

    bool has(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Looks for a part anywhere in a line, where has() wants the whole line. The tests use it to
    // show that placeholders such as ○○ are gone.
    bool mentions(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
    }
    // The first line beginning with `prefix`, or the empty text.
    std::string starting(std::string_view prefix) const {
        for (const auto& l : lines)
            if (l.starts_with(prefix)) return l;
        // An empty result makes a missing line show up as an ordinary mismatch in the comparison.
        return "";
    }
};

Form read_back(const fs::path& file) {
    const zip_package::Package pkg = zip_package::read(file);
    const xml::Document doc = hc::parse_section(pkg.find("Contents/section0.xml")->data);
    Form f;
    // Goes through the paragraphs in document order, so the last entry is the last paragraph of
    // the form. Tests depend on that when they look at lines.back() for the recipient.
    for (xmlNodePtr p : xml::descendants(doc.root(), hc::HP, "p"))
        if (!xml::first_descendant(p, hc::HP, "tbl")) f.lines.push_back(hc::text(p));
    for (xmlNodePtr tbl : xml::descendants(doc.root(), hc::HP, "tbl")) {
        f.tables.emplace_back();
        for (xmlNodePtr tr : xml::children(tbl, hc::HP, "tr")) {
            f.tables.back().emplace_back();
            for (xmlNodePtr tc : xml::children(tr, hc::HP, "tc")) f.tables.back().back().push_back(hc::text(tc));
        }
    }
    if (!f.tables.empty()) f.first_table = f.tables.front();
    f.preview = pkg.find("Preview/PrvText.txt")->data;
    return f;
}

TEST(HrForms, CrimeConsentNamesTheWorkerAndTheInstitution) {
    const fs::path out = scratch_dir("hr-crime") / "동의서.hwpx";
    EXPECT_EQ(hr::write_crime(typed(example()), out), out);
    const Form f = read_back(out);
    // Eight rows are required because the checks below index up to row 7.
    ASSERT_EQ(f.first_table.size(), 8u);
    EXPECT_EQ(f.first_table[0], (std::vector<std::string>{"조회 요청 기관", "기 관 명  수원한빛초등학교"}));
    EXPECT_EQ(f.first_table[2],
              std::vector<std::string>{"기관 유형   ■ 학교   □ 유치원   □ 그 밖의 아동ㆍ청소년 관련기관(          )"});
    EXPECT_EQ(f.first_table[3], (std::vector<std::string>{"취업자등", "성  명  김하늘"}));
    EXPECT_EQ(f.first_table[4], std::vector<std::string>{"주민등록번호                    -"});  // left for the hand
    EXPECT_EQ(f.first_table[5], std::vector<std::string>{"연락처(휴대전화 등)  010-1234-5678"});
    EXPECT_EQ(f.starting("본인은 "),
              "본인은 수원한빛초등학교의 취업자등으로서 「아동ㆍ청소년의 성보호에 관한 법률」 제56조 및 「아동복지법」 "
              "제29조의3에 따라 해당 기관의 장이 관계 기관에 본인의 성범죄 경력 및 아동학대관련범죄 전력의 조회를 요청하는 "
              "것에 동의합니다.");
    EXPECT_TRUE(f.has("2026년  2월  27일"));
    // The signer's row: the name, and beside it the place to sign.
    EXPECT_EQ(f.first_table[7], (std::vector<std::string>{"동의자  김하늘", "(서명 또는 인)"}));
    // The template has ○○기관 where the institution goes, so a remaining ○○ means that a place was
    // not filled.
    EXPECT_FALSE(f.mentions("○○"));
    EXPECT_EQ(f.preview, "성범죄 경력 조회 동의서\n성명: 김하늘\n기관: 수원한빛초등학교\n");
}

// The template goes on after the confirmation with an annex that starts at 【붙임 3】. The recipient
// must be the last line, which shows that the cut reached the end.
TEST(HrForms, DisqualificationConfirmationDropsTheReferencePage) {
    const fs::path out = scratch_dir("hr-disqual") / "확인서.hwpx";
    EXPECT_EQ(hr::write_disqual(typed(example()), out), out);
    const Form f = read_back(out);
    EXPECT_EQ(f.starting("본인은 "),
              "본인은 수원한빛초등학교 행정실무사(으)로 근로계약을 체결함에 있어 「솔내도교육청 교육공무직원 취업규칙」에서 "
              "정한 다음 각 호의 결격사유에 해당하지 아니함을 확인합니다.");
    EXPECT_TRUE(f.has("2026년  2월  27일"));
    EXPECT_TRUE(f.has("채용예정자: 김하늘  (서명)"));
    EXPECT_EQ(f.lines.back(), "수원한빛초등학교 학교장 귀하");
    for (const char* gone : {"【붙임 3】", "특수운영직군", "OO", "○○"}) EXPECT_FALSE(f.mentions(gone)) << gone;
    EXPECT_EQ(f.preview, "결격사유 부존재 확인서\n성명: 김하늘\n직종: 행정실무사\n");
}

TEST(HrForms, ChecklistGetsDateAndSignatureAndLeavesTheTicks) {
    const fs::path out = scratch_dir("hr-checklist") / "체크리스트.hwpx";
    EXPECT_EQ(hr::write_checklist(typed(example()), out), out);
    const Form f = read_back(out);
    const auto n = f.lines.size();
    // The subtraction n - 4 is unsigned and would wrap round for a shorter list, so the size is
    // checked first and a failure stops the test.
    ASSERT_GE(n, 4u);
    EXPECT_EQ(f.lines[n - 4], "2026년  2월  27일");
    EXPECT_EQ(f.lines[n - 3], "지 원 자  김하늘  (서명)");
    EXPECT_EQ(f.lines[n - 1], "수원한빛초등학교 학교장 귀하");
    EXPECT_TRUE(f.has("채용기관: 수원한빛초등학교"));
    EXPECT_FALSE(f.mentions("OO"));
    // Five questions keep two empty boxes; a ticked one would lower the count.
    EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), "□ 해당    □ 비해당"), 5);
    EXPECT_EQ(f.preview, "취업제한 체크리스트\n성명: 김하늘\n");
}

// The institution is filled in at the start of the introduction and in the recipient line, which
// must end the form. The placeholder OO must be gone from both.
TEST(HrForms, PrivacyConsentNamesTheInstitutionTwice) {
    const fs::path out = scratch_dir("hr-privacy") / "개인정보.hwpx";
    EXPECT_EQ(hr::write_privacy(typed(example()), out), out);
    const Form f = read_back(out);
    EXPECT_EQ(f.starting("수원한빛초등학교"),
              "수원한빛초등학교는 교육공무직원의 채용을 위하여 「개인정보 보호법」 제15조와 제24조에 따라 아래와 같이 "
              "개인정보를 수집·이용하고자 합니다. 내용을 자세히 읽으신 후 동의 여부를 결정하여 주십시오.");
    EXPECT_TRUE(f.has("2026년  2월  27일"));
    EXPECT_TRUE(f.has("성명: 김하늘  (서명 또는 인)"));
    EXPECT_EQ(f.lines.back(), "수원한빛초등학교 학교장 귀하");
    EXPECT_FALSE(f.mentions("OO"));
    // Each box has a cell of its own beside its question, so it never wraps away from its words.
    ASSERT_EQ(f.tables.size(), 2u);
    const std::vector<std::vector<std::string>> answers = {
        {"위와 같이 개인정보를 수집·이용하는 데 동의하십니까?", "□ 동의함", "□ 동의하지 않음"},
        {"위와 같이 고유식별정보(주민등록번호)를 처리하는 데 동의하십니까?", "□ 동의함", "□ 동의하지 않음"},
    };
    EXPECT_EQ(f.tables[1], answers);
    EXPECT_EQ(f.preview, "개인정보 수집·이용 동의서\n성명: 김하늘\n기관: 수원한빛초등학교\n");
}

// With no employer organisation the workplace takes its place, without the blanks typed around it.
// The recipient is the institution, a blank and the employer kind, so "  한빛초등학교 " and 교육지원청교육장
// give "한빛초등학교 교육지원청교육장 귀하".
TEST(HrForms, InstitutionFallsBackToTheWorkplaceTrimmed) {
    CaseData c = example();
    c.employer_org = "";
    c.workplace = "  한빛초등학교 ";
    c.employer_kind = "교육지원청교육장";
    const fs::path dir = scratch_dir("hr-workplace");
    const Form privacy = read_back(hr::write_privacy(typed(c), dir / "p.hwpx"));
    EXPECT_EQ(privacy.lines.back(), "한빛초등학교 교육지원청교육장 귀하");
    EXPECT_NE(privacy.starting("한빛초등학교는 교육공무직원의"), "");
    EXPECT_EQ(privacy.preview, "개인정보 수집·이용 동의서\n성명: 김하늘\n기관: 한빛초등학교\n");
    const Form crime = read_back(hr::write_crime(typed(c), dir / "c.hwpx"));
    EXPECT_TRUE(crime.starting("본인은 ").starts_with("본인은 한빛초등학교의 취업자등으로서 「")) << crime.starting("본인은 ");
    EXPECT_EQ(read_back(hr::write_disqual(typed(c), dir / "d.hwpx")).lines.back(), "한빛초등학교 교육지원청교육장 귀하");
    // Without an institution the recipient line is trimmed at its start.
    c.workplace = "";
    EXPECT_EQ(read_back(hr::write_privacy(typed(c), dir / "p.hwpx")).lines.back(), "교육지원청교육장 귀하");
}

// Edits the workplace and the institution kind and leaves the employer organisation of the example
// in place. An empty workplace still gives an empty name cell, so this cell does not fall back on
// the employer.
TEST(HrForms, CrimeConsentNamesTheWorkplaceAndTicksTheInstitutionKind) {
    const std::string untouched = "기관 유형   □ 학교   □ 유치원   □ 그 밖의 아동ㆍ청소년 관련기관(          )";
    struct Case {
        std::string workplace, institution, name_cell, kind_cell;
    };
    // 학교 has a box of its own, which is ticked. 교육행정기관 has none, so the last box is ticked and the
    // kind is written between its brackets. Without a kind the line stays as it is in the
    // template.
    const Case cases[] = {
        {" 한빛초등학교 ", "학교", "기 관 명  한빛초등학교", "기관 유형   ■ 학교   □ 유치원   □ 그 밖의 아동ㆍ청소년 관련기관(          )"},
        {"솔내도교육청", "교육행정기관", "기 관 명  솔내도교육청",
         "기관 유형   □ 학교   □ 유치원   ■ 그 밖의 아동ㆍ청소년 관련기관(교육행정기관)"},
        // Nothing known: the form keeps its blanks for the hand.
        {"", "", "기 관 명", untouched},
    };
    const fs::path out = scratch_dir("hr-crime-org") / "동의서.hwpx";
    for (const auto& k : cases) {
        CaseData c = example();
        c.workplace = k.workplace;
        c.institution = k.institution;
        const Form f = read_back(hr::write_crime(typed(c), out));
        ASSERT_EQ(f.first_table.size(), 8u);
        EXPECT_EQ(f.first_table[0].at(1), k.name_cell) << k.institution;
        EXPECT_EQ(f.first_table[2].at(0), k.kind_cell) << k.institution;
    }
}

// The message is checked for each case, and no file may exist afterwards, so the writer has to
// notice the gap before it writes.
TEST(HrForms, MissingSigningDateOrNameFailsBeforeWriting) {
    struct Case {
        Writer write;
        std::function<void(CaseData&)> edit;
        std::string message;
    };
    const auto no_date = [](CaseData& c) { c.signed_on = ""; };
    // A name made of a blank and the wide blank U+3000 counts as no name at all, and the message
    // asks for one.
    const Case cases[] = {
        {&hr::write_crime, no_date, "계약체결일이 없어 동의서 날짜를 넣을 수 없습니다"},
        {&hr::write_disqual, no_date, "계약체결일이 없어 확인서 날짜를 넣을 수 없습니다"},
        {&hr::write_checklist, no_date, "계약체결일이 없어 체크리스트 날짜를 넣을 수 없습니다"},
        {&hr::write_privacy, no_date, "계약체결일이 없어 개인정보 동의서 날짜를 넣을 수 없습니다"},
        {&hr::write_checklist, [](CaseData& c) { c.name = " \u3000"; }, "성명을 입력하세요"},
    };
    const fs::path out = scratch_dir("hr-missing") / "out.hwpx";
    for (const auto& k : cases) {
        CaseData c = example();
        k.edit(c);
        // The third argument is written out because a call through a function pointer cannot use
        // default arguments.
        EXPECT_EQ(message_of([&] { k.write(typed(c), out, std::nullopt); }), k.message);
        EXPECT_FALSE(fs::exists(out)) << k.message;
    }
}

// ---- lookups and templates ---------------------------------------------------------

std::string cell_xml(std::string_view text) {
    // A small cell that holds one text. The text goes in without escaping, so it must not contain
    // characters with a meaning in XML.
    return R"(<hp:tc><hp:subList><hp:p><hp:run><hp:t>)" + std::string(text) + "</hp:t></hp:run></hp:p></hp:subList></hp:tc>";
}

TEST(HrLookups, FindCellsByPositionAndParagraphsInsideCells) {
    // Row 1 has one cell: the first cell of row 0 spans both rows.
    const xml::Document doc = hc::parse_section(section(
        "<hp:p><hp:run><hp:t>머리말</hp:t></hp:run></hp:p><hp:p><hp:run><hp:tbl><hp:tr>" + cell_xml("취업자등") +
        cell_xml("성  명") + "</hp:tr><hp:tr>" + cell_xml("연락처") + "</hp:tr></hp:tbl></hp:run></hp:p>"));
    xmlNodePtr table = hr::detail::first_table(doc.root());
    EXPECT_EQ(hc::text(hr::detail::cell(table, 0, 1)), "성  명");
    EXPECT_EQ(hc::text(hr::detail::cell(table, 1, 0)), "연락처");
    // The column counts the cells present in the row, not the columns of the grid. Row 1 has one
    // cell, so column 1 is refused even though a spanning cell from row 0 would push 연락처 into that
    // column.
    EXPECT_EQ(message_of([&] { hr::detail::cell(table, 1, 1); }), "HWPX 원본에서 칸 (1,1)을 찾지 못했습니다");
    EXPECT_EQ(message_of([&] { hr::detail::cell(table, 2, 0); }), "HWPX 원본에서 칸 (2,0)을 찾지 못했습니다");
    EXPECT_EQ(hc::text(hr::detail::para_starting(doc.root(), "연락")), "연락처");
    // The search stays below the node it is given. The paragraph 머리말 stands before the table, so a
    // search that starts at the table must fail.
    EXPECT_EQ(message_of([&] { hr::detail::para_starting(table, "머리말"); }), "HWPX 원본에서 문단을 찾지 못했습니다: 머리말");

    const xml::Document plain = hc::parse_section(section("<hp:p><hp:run><hp:t>표 없음</hp:t></hp:run></hp:p>"));
    EXPECT_EQ(message_of([&] { hr::detail::first_table(plain.root()); }), "HWPX 원본에서 표를 찾지 못했습니다");
}

// The shipped template `name` with its section changed by `edit`, as a new file in `dir`.
fs::path edited_template(const fs::path& dir, std::string_view name, const std::function<void(xmlNodePtr)>& edit) {
    // Works on the parsed tree, where the contract tests replace raw text, as the edits here
    // address whole paragraphs and rows. The changed section goes back into the package, and the
    // other entries stay as shipped.
    zip_package::Package pkg = zip_package::read(shipped(name));
    std::string& bytes = pkg.find("Contents/section0.xml")->data;
    xml::Document doc = hc::parse_section(bytes);
    edit(doc.root());
    bytes = hc::dump_section(doc);
    // The copy keeps the shipped name, so a second edit of the same form in the same folder
    // replaces the first.
    const fs::path p = dir / fs::path(std::u8string(name.begin(), name.end()));
    zip_package::write(p, pkg);
    return p;
}

// para_starting throws when nothing fits, so an edit whose prefix is no longer in the template
// fails loudly and cannot pass as a change.
xmlNodePtr paragraph(xmlNodePtr root, std::string_view prefix) { return hr::detail::para_starting(root, prefix); }

std::function<void(xmlNodePtr)> retext(std::string prefix, std::string value) {
    return [=](xmlNodePtr root) { hc::set_text(paragraph(root, prefix), value); };
}

// Adds a copy of the paragraph beginning with `prefix` right after it, with `value` as text.
std::function<void(xmlNodePtr)> add_after(std::string prefix, std::string value) {
    return [=](xmlNodePtr root) {
        xmlNodePtr p = paragraph(root, prefix);
        // The value 1 asks libxml2 for a copy with its children and attributes. Once linked in
        // after `p`, the copy belongs to the document and is freed with it.
        xmlNodePtr copy = xmlAddNextSibling(p, xmlDocCopyNode(p, p->doc, 1));
        hc::set_text(copy, value);
    };
}

TEST(HrTemplates, TemplatesLackingAPartFailWithTheirMessages) {
    const fs::path dir = scratch_dir("hr-broken");
    struct Case {
        const char* what;
        Writer write;
        std::string_view template_name;
        std::function<void(xmlNodePtr)> edit;
        std::string message;
    };
    // The list of rows is taken before the first removal, so the loop does not walk a tree that it
    // is changing. Rows 0 to 4 stay, and the writer stops at cell (5,0).
    const auto five_rows = [](xmlNodePtr root) {
        const auto rows = xml::children(hr::detail::first_table(root), hc::HP, "tr");
        for (size_t i = 5; i < rows.size(); ++i) xml::remove(rows[i]);
    };
    const auto no_table = [](xmlNodePtr root) { xml::remove(hr::detail::first_table(root)); };
    // Several edits keep the old beginning and change the rest, as with "본인은 ○○기관의 종사자로서": the
    // writer must not accept such a line by its beginning alone. The checklist's date and
    // signature lines must occur exactly once, so a second one fails just as none does. The line
    // with 37 blanks has 1 + 37 + 2 = 40 characters and still counts as a date.
    const Case cases[] = {
        {"consent table with five rows", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, five_rows,
         "HWPX 원본에서 칸 (5,0)을 찾지 못했습니다"},
        {"consent without a table", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, no_table, "HWPX 원본에서 표를 찾지 못했습니다"},
        {"name cell", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, retext("성  명", "이  름"),
         "HWPX 원본에서 성명 칸을 찾지 못했습니다"},
        {"registration number cell", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, retext("주민등록번호", "생년월일"),
         "HWPX 원본에서 주민등록번호 칸을 찾지 못했습니다"},
        {"contact cell", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, retext("연락처", "전화번호"),
         "HWPX 원본에서 연락처 칸을 찾지 못했습니다"},
        {"consent sentence", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, retext("본인은 ○○기관", "본인은 ○○기관의 종사자로서"),
         "HWPX 원본에서 취업자 동의 문장을 찾지 못했습니다"},
        {"consent signer", &hr::write_crime, hr::CRIME_TEMPLATE_NAME, retext("동의자", "서명자"),
         "HWPX 원본에서 문단을 찾지 못했습니다: 동의자"},
        {"annex marker", &hr::write_disqual, hr::DISQUAL_TEMPLATE_NAME, retext("【붙임 3】", "[붙임 3] 특수운영직군"),
         "HWPX 원본의 특수운영직군 시작 위치를 찾지 못했습니다"},
        {"statement", &hr::write_disqual, hr::DISQUAL_TEMPLATE_NAME,
         retext("본인은 솔내도OO교육지원청", "본인은 솔내도OO교육지원청에 채용됨에 있어"),
         "HWPX 원본에서 결격확인 본문을 찾지 못했습니다"},
        {"confirmation signer", &hr::write_disqual, hr::DISQUAL_TEMPLATE_NAME, retext("채용예정자:", "채용예정자 :"),
         "HWPX 원본에서 문단을 찾지 못했습니다: 채용예정자:"},
        {"two short checklist dates", &hr::write_checklist, hr::CHECKLIST_TEMPLATE_NAME, add_after("년", "년 월 일"),
         "HWPX 원본에서 체크리스트 날짜 문단을 찾지 못했습니다"},
        {"a second date line of exactly 40 characters", &hr::write_checklist, hr::CHECKLIST_TEMPLATE_NAME,
         add_after("년", "년" + std::string(37, ' ') + "월일"), "HWPX 원본에서 체크리스트 날짜 문단을 찾지 못했습니다"},
        {"no checklist date", &hr::write_checklist, hr::CHECKLIST_TEMPLATE_NAME, retext("년", "20  .  .  ."),
         "HWPX 원본에서 체크리스트 날짜 문단을 찾지 못했습니다"},
        {"two signature lines", &hr::write_checklist, hr::CHECKLIST_TEMPLATE_NAME, add_after("지 원 자", "지 원 자 (서명)"),
         "HWPX 원본에서 체크리스트 서명 문단을 찾지 못했습니다"},
        {"no signature line", &hr::write_checklist, hr::CHECKLIST_TEMPLATE_NAME, retext("지 원 자", "지 원 자  (인)"),
         "HWPX 원본에서 체크리스트 서명 문단을 찾지 못했습니다"},
        {"privacy introduction", &hr::write_privacy, hr::PRIVACY_TEMPLATE_NAME, retext("OO초등학교는", "OO초등학교는 채용을 위하여"),
         "HWPX 원본에서 개인정보 동의 도입 문장을 찾지 못했습니다"},
        {"two privacy dates", &hr::write_privacy, hr::PRIVACY_TEMPLATE_NAME, add_after("20", "2026년 3월 2일 개정"),
         "HWPX 원본에서 개인정보 동의서 날짜 문단을 찾지 못했습니다"},
        {"privacy recipient", &hr::write_privacy, hr::PRIVACY_TEMPLATE_NAME, retext("OO초등학교장", "학교장 귀하"),
         "HWPX 원본에서 문단을 찾지 못했습니다: OO초등학교장"},
    };
    const fs::path out = dir / "out" / "서식.hwpx";
    for (const auto& k : cases) {
        const fs::path tmpl = edited_template(dir, k.template_name, k.edit);
        EXPECT_EQ(message_of([&] { k.write(typed(example()), out, tmpl); }), k.message) << k.what;
        EXPECT_FALSE(fs::exists(out)) << k.what;
    }
    const fs::path missing = dir / "없는 서식.hwpx";
    EXPECT_EQ(message_of([&] { hr::write_crime(typed(example()), out, missing); }), "HWPX 원본을 찾을 수 없습니다: " + missing.string());
    EXPECT_THROW(hr::write_privacy(typed(example()), out, missing), kelvo::exports::MissingFileError);
}

// Forms without the lines that only add what the case knows are filled as before.
TEST(HrTemplates, FormsWithoutTheAddedLinesStillFill) {
    const fs::path dir = scratch_dir("hr-optional");
    const auto drop = [](std::vector<std::string> prefixes) {
        return [=](xmlNodePtr root) {
            for (const auto& prefix : prefixes) xml::remove(paragraph(root, prefix));
        };
    };
    // With other beginnings the two lines are not recognised. The writer leaves them as they are
    // and raises no error, in contrast to the name or contact cell.
    const fs::path crime = edited_template(dir, hr::CRIME_TEMPLATE_NAME, [](xmlNodePtr root) {
        hc::set_text(paragraph(root, "기 관 명"), "소속");
        hc::set_text(paragraph(root, "기관 유형"), "유형");
    });
    const Form c = read_back(hr::write_crime(typed(example()), dir / "c.hwpx", crime));
    EXPECT_EQ(c.first_table[0].at(1), "소속");
    EXPECT_EQ(c.first_table[2].at(0), "유형");
    const Form k = read_back(hr::write_checklist(
        typed(example()), dir / "k.hwpx", edited_template(dir, hr::CHECKLIST_TEMPLATE_NAME, drop({"채용기관:", "OO초등학교장 귀하"}))));
    // The recipient was the last line, so after its removal the blank paragraph before it ends the
    // form.
    EXPECT_EQ(k.lines.back(), "");
    // Two lines of the checklist name the institution, and both were dropped.
    EXPECT_FALSE(k.mentions("수원한빛초등학교"));
}

// The counterpart of the 40-character case above: one more blank makes 1 + 38 + 2 = 41, and the
// line is left alone as ordinary text, so the real date line is still the single match.
TEST(HrTemplates, ALongLineBeginningWithTheYearIsNoChecklistDate) {
    const fs::path dir = scratch_dir("hr-long-date");
    const std::string long_line = "년" + std::string(38, ' ') + "월일";  // 41 characters
    const fs::path tmpl = edited_template(dir, hr::CHECKLIST_TEMPLATE_NAME, add_after("년", long_line));
    const Form f = read_back(hr::write_checklist(typed(example()), dir / "out.hwpx", tmpl));
    EXPECT_TRUE(f.has("2026년  2월  27일"));
    EXPECT_TRUE(f.has(long_line));
}

// ---- the pack ----------------------------------------------------------------------

const std::vector<std::string> PACK_SUFFIXES = {
    "_근로계약서_서약서.hwpx",          "_범죄전력조회동의서.hwpx",        "_결격사유부존재확인서.hwpx",
    "_취업제한체크리스트.hwpx",         "_개인정보수집이용동의서.hwpx",    "_근무상황부.xlsx",
};

// Builds the names of the first `count` documents in pack order and sorts them for comparison with
// a folder listing. A count of 0 gives an empty list; 6 is the most that PACK_SUFFIXES allows.
std::vector<std::string> sorted_names(const std::string& prefix, size_t count) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) out.push_back(prefix + PACK_SUFFIXES[i]);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(HrPack, AFailureLeavesNoDocument) {
    const fs::path dir = scratch_dir("hr-pack-stop");
    struct Case {
        const char* what;
        std::function<void(CaseData&)> edit;
        std::string message;
        std::string prefix;
        // Number of documents expected in the folder, taken in pack order. While it is 0, `prefix`
        // has no effect.
        size_t written;
    };
    // The contract can be written without a signing date, and it comes first in the pack. The
    // message is that of the second document, so an empty folder shows that the contract before it
    // was not left behind.
    const Case cases[] = {
        {"no signing date", [](CaseData& c) { c.signed_on = ""; }, "계약체결일이 없어 동의서 날짜를 넣을 수 없습니다", "김하늘", 0},
        {"no name", [](CaseData& c) { c.name = ""; }, "성명을 입력하세요", "대체근로자", 0},
    };
    for (const auto& k : cases) {
        CaseData c = example();
        k.edit(c);
        const fs::path folder = dir / k.what / "인사서류";
        EXPECT_EQ(message_of([&] { hr::write_pack(c, folder); }), k.message) << k.what;
        EXPECT_EQ(file_names(folder), sorted_names(k.prefix, k.written)) << k.what;
    }
}

// The name is checked before folders are made, so 새 폴더, the parent of the target, may not exist
// afterwards. Used as it is, the slash would split the name into a folder and a file.
TEST(HrPack, ANameThatCannotBeAFileNameCreatesNothing) {
    CaseData c = example();
    c.name = "홍/길동";
    const fs::path folder = scratch_dir("hr-pack-name") / "새 폴더" / "인사서류";
    EXPECT_EQ(message_of([&] { hr::write_pack(c, folder); }), "성명에 파일명으로 사용할 수 없는 문자가 있습니다");
    EXPECT_FALSE(fs::exists(folder.parent_path()));
}

// Works on copies of the five document templates, so taking one away for a case does not touch the
// shipped ones.
TEST(HrPack, EveryTemplateComesFromTheGivenFolder) {
    const fs::path dir = scratch_dir("hr-pack-templates");
    const fs::path templates = dir / "templates";
    fs::create_directories(templates);
    const std::string_view names[] = {kelvo::exports::contract::TEMPLATE_NAME, hr::CRIME_TEMPLATE_NAME, hr::DISQUAL_TEMPLATE_NAME,
                                      hr::CHECKLIST_TEMPLATE_NAME, hr::PRIVACY_TEMPLATE_NAME};
    for (std::string_view n : names) fs::copy_file(shipped(n), templates / fs::path(std::u8string(n.begin(), n.end())));
    const auto in_folder = [&](std::string_view n) { return templates / fs::path(std::u8string(n.begin(), n.end())); };

    struct Case {
        std::string_view missing;
        std::string message;
        size_t before;  // documents of the pack before the one whose template is missing
    };
    const Case cases[] = {
        {kelvo::exports::contract::TEMPLATE_NAME, "HWPX 원본을 찾을 수 없습니다: ", 0},
        {hr::CHECKLIST_TEMPLATE_NAME, "HWPX 원본을 찾을 수 없습니다: ", 3},
        // The folder holds no work-status log form: the log writer is asked for the folder's.
        {kelvo::exports::worklog::TEMPLATE_NAME, "근무상황부 양식을 찾을 수 없습니다: ", 5},
    };
    for (const auto& k : cases) {
        const fs::path aside = dir / "aside";
        // False for the log form, which was not copied; then there is nothing to move aside or to
        // put back.
        const bool present = fs::exists(in_folder(k.missing));
        if (present) fs::rename(in_folder(k.missing), aside);
        const fs::path folder = dir / ("out-" + std::to_string(k.before));
        // The path in the message lies in the given folder, which shows that the writer did not
        // turn to the shipped template.
        EXPECT_EQ(message_of([&] { hr::write_pack(example(), folder, templates); }), k.message + in_folder(k.missing).string());
        EXPECT_EQ(file_names(folder), sorted_names("김하늘", 0));  // not even the documents before it
        // Put back, so that the next case misses one template and not two.
        if (present) fs::rename(aside, in_folder(k.missing));
    }
}

TEST(HrPack, WritesSixDocumentsAndReplacesThemOnTheNextRun) {
    const fs::path folder = scratch_dir("hr-pack-six") / kelvo::utf8_path("인사서류");
    const std::vector<fs::path> first = hr::write_pack(example(), folder);
    ASSERT_EQ(first.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(first[i], folder / kelvo::utf8_path("김하늘" + PACK_SUFFIXES[i]));
    EXPECT_EQ(file_names(folder), sorted_names("김하늘", 6));

    // Gives the files a known text first, so one that the second run fails to replace is
    // recognised by it.
    for (const auto& p : first) kelvo::write_file_atomically(p, "old");
    CaseData c = example();
    c.signed_on = "2026-03-02";
    EXPECT_EQ(hr::write_pack(c, folder), first);
    EXPECT_EQ(file_names(folder), sorted_names("김하늘", 6));
    for (const auto& p : first) EXPECT_NE(kelvo::read_file(p), "old") << p;
    // Entry 3 is the checklist. Its new date shows that the second run used the changed case.
    EXPECT_TRUE(read_back(first[3]).has("2026년  3월  2일"));
}

// ---- layout that a test can state -----------------------------------------------------

long num(xmlNodePtr node, const char* name) { return std::stol(xml::attribute(node, name)); }
xmlNodePtr first(xmlNodePtr node, std::string_view local) { return xml::first_descendant(node, hc::HP, local); }

// Every table's cells tile its grid once, each grid row's cells add up to the table's
// width, and the tables of a one-page form fit the page's body together.
void expect_sound_layout(const fs::path& file, bool one_page) {
    const zip_package::Package pkg = zip_package::read(file);
    size_t sections = 0;
    for (const auto& e : pkg.entries) sections += e.name.starts_with("Contents/section");
    EXPECT_EQ(sections, 1u) << file;
    const xml::Document doc = hc::parse_section(pkg.find("Contents/section0.xml")->data);
    xmlNodePtr page = first(doc.root(), "pagePr");
    xmlNodePtr margin = first(page, "margin");
    // The body is the page height without the margins and the header and footer strips. Text
    // outside the tables is not counted in tables_height, so the later check can reveal a form
    // that is too long but does not prove that one fits.
    const long body = num(page, "height") - num(margin, "top") - num(margin, "bottom") - num(margin, "header") -
                      num(margin, "footer");
    long tables_height = 0;
    for (xmlNodePtr tbl : xml::descendants(doc.root(), hc::HP, "tbl")) {
        const std::string id = xml::attribute(tbl, "id");
        const long rows = num(tbl, "rowCnt"), cols = num(tbl, "colCnt"), width = num(first(tbl, "sz"), "width");
        tables_height += num(first(tbl, "sz"), "height");
        const auto trs = xml::children(tbl, hc::HP, "tr");
        // The rows present must agree with rowCnt, which sizes the arrays below. A mismatch ends
        // this function but not the test that called it, so the remaining files are still
        // examined.
        ASSERT_EQ(static_cast<long>(trs.size()), rows) << file << " table " << id;
        // The grid is stored row by row: with 5 columns, row 1 and column 2 is entry 1 * 5 + 2 =
        // 7.
        std::vector<int> covered(static_cast<size_t>(rows * cols), 0);
        std::vector<long> row_width(static_cast<size_t>(rows), 0);
        for (size_t r = 0; r < trs.size(); ++r) {
            for (xmlNodePtr tc : xml::children(trs[r], hc::HP, "tc")) {
                xmlNodePtr addr = first(tc, "cellAddr"), span = first(tc, "cellSpan");
                const long c0 = num(addr, "colAddr"), r0 = num(addr, "rowAddr");
                EXPECT_EQ(r0, static_cast<long>(r)) << file << " table " << id << ": " << hc::text(tc);
                // A cell spanning two rows adds its width to both and covers places in both. The
                // bounds y < rows and x < cols keep too large a span from counting past the end of
                // the grid.
                for (long y = r0; y < r0 + num(span, "rowSpan") && y < rows; ++y) {
                    row_width[static_cast<size_t>(y)] += num(first(tc, "cellSz"), "width");
                    for (long x = c0; x < c0 + num(span, "colSpan") && x < cols; ++x) ++covered[static_cast<size_t>(y * cols + x)];
                }
            }
        }
        // 0 would be a hole in the grid and 2 an overlap of two cells.
        EXPECT_EQ(covered, std::vector<int>(covered.size(), 1)) << file << " table " << id;
        EXPECT_EQ(row_width, std::vector<long>(row_width.size(), width)) << file << " table " << id;
    }
    if (one_page) {
        EXPECT_LT(tables_height, body) << file;
    }
}

TEST(HrLayout, EveryDocumentIsOneSectionWithSoundTables) {
    const fs::path folder = scratch_dir("hr-layout") / "인사서류";
    const std::vector<fs::path> written = hr::write_pack(example(), folder);
    ASSERT_EQ(written.size(), 6u);
    // Entry 5 is the work-status log, an xlsx file without such a section, so the loop stops
    // before it. Entry 0 is the contract, which may run over more than one page.
    for (size_t i = 0; i < 5; ++i) expect_sound_layout(written[i], i > 0);
}

// ---- the independent reader ------------------------------------------------------------

// kordoc, installed by the set-up when npm is available, must find each written
// form well-formed and read the filled texts (it collapses runs of blanks).
TEST(HrReader, IndependentReaderValidatesAndReadsEveryForm) {
    const fs::path reader = KELVO_HWPX_READER;
    if (!fs::exists(reader / "node_modules" / "kordoc" / "package.json") || std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "kordoc or node not installed (scripts/install-deps)";
    const fs::path dir = scratch_dir("hr-reader");
    const fs::path script = fs::path(KELVO_SOURCE_DIR) / "tests" / "export" / "hwpx_reader.mjs";
    struct Case {
        Writer write;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {&hr::write_crime,
         {"<td colspan=\"2\">성 명 김하늘</td>", "<td colspan=\"2\">연락처(휴대전화 등) 010-1234-5678</td>", "본인은 수원한빛초등학교의 취업자등으로서",
          "2026년 2월 27일", "<td colspan=\"2\">동의자 김하늘</td><td>(서명 또는 인)</td>",
          // The reader takes the first row for a heading and drops the blanks of its cells.
          "기관명수원한빛초등학교", "기관 유형 ■ 학교 □ 유치원"},
         {"○○"}},
        {&hr::write_disqual,
         {"본인은 수원한빛초등학교 행정실무사(으)로 근로계약을 체결함에 있어", "2026년 2월 27일", "채용예정자: 김하늘 (서명)",
          "수원한빛초등학교 학교장 귀하"},
         {"붙임", "특수운영직군", "OO"}},
        {&hr::write_checklist,
         {"채용기관: 수원한빛초등학교", "2026년 2월 27일", "김하늘 (서명)", "□ 해당 □ 비해당", "수원한빛초등학교 학교장 귀하"},
         {"OO"}},
        {&hr::write_privacy,
         {"수원한빛초등학교는 교육공무직원의 채용을 위하여", "2026년 2월 27일", "성명: 김하늘 (서명 또는 인)",
          "수원한빛초등학교 학교장 귀하", "□ 동의하지 않음"},
         {"OO"}},
    };
    for (const auto& k : cases) {
        const fs::path out = k.write(typed(example()), dir / "form.hwpx", std::nullopt);
        const std::string cmd = "node \"" + script.string() + "\" \"" + reader.string() + "\" \"" + out.string() + "\" >\"" +
                                (dir / "text.md").string() + "\" 2>&1";
        // A script that fails stops the whole test, and the forms after it are not tried; the text
        // checks below let the loop go on.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << kelvo::read_file(dir / "text.md");
        const std::string text = kelvo::read_file(dir / "text.md");
        EXPECT_EQ(text.substr(0, 6), "valid\n") << text;
        for (const auto& line : k.present) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        for (const auto& gone : k.absent) EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
    }
}

}  // namespace

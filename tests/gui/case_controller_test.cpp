// The window's commands without a window: the controller is driven with page values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kelvo/gui/case_controller.h"
#include "kelvo/case/standards_file.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/gui/page_fields.h"
#include "kelvo/paths.h"
#include "kelvo/version.h"

using namespace kelvo::gui;
using kelvo::cases::model::CaseData;
namespace fs = std::filesystem;

namespace {

// Each test gets a new controller and a folder of its own. JSON page values take the place of the
// widgets, and the returned Outcome tells what the window would show.
class ControllerTest : public ::testing::Test {
protected:
    // Carries the held case, its path, the saved values and the live result from one call to the
    // next, so the order of commands within a test matters.
    CaseController ctl;
    fs::path dir;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("kelvo_ctl_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Sets the baseline that title and discard_question compare the pages with: an untouched
        // new case counts as saved.
        ctl.mark_saved(page_values(ctl.held()));
    }
    void TearDown() override { fs::remove_all(dir); }

    static fs::path example(const char* name) { return fs::path(KELVO_SOURCE_DIR) / "examples" / name; }
    // The pages of the example case.
    Json opened(const char* name) {
        const Outcome o = ctl.open(example(name));
        EXPECT_TRUE(o.done);
        return *o.pages;
    }
};

}  // namespace

// Checks both directions: each field on the pages belongs to the case, and each member of the case
// has a field. A member added to CaseData fails here until it gets a field or joins the exceptions
// below.
TEST(PageTable, EveryCaseMemberOnThePagesAndEachOnce) {
    const Json dict = CaseData().to_dict();
    std::set<std::string> keys;
    for (const auto& f : fields::all_fields()) {
        // insert reports false in `second` for a key already seen, which is how a field placed
        // twice is found.
        EXPECT_TRUE(keys.insert(f.row->key).second) << f.row->key;
        // rfind from position 0 is a starts-with test. Allowance fields carry the prefix and live
        // inside `amounts`, so they are not looked up among the top-level members.
        if (f.row->key.rfind(fields::AMOUNT_PREFIX, 0) != 0) {
            ASSERT_TRUE(dict.contains(f.row->key)) << f.row->key;
            // A check box for each true/false member and for no other.
            EXPECT_EQ(dict[f.row->key].is_boolean(), f.row->kind == fields::RowKind::check) << f.row->key;
        }
    }
    // Every member but the file's own and the ones with their own widgets is a field.
    for (const auto& [key, value] : dict.items())
        if (key != "_app_version" && key != "amounts" && key != "school_calendar" && key != "institution") {
            EXPECT_TRUE(keys.count(key)) << key;
        }
}

TEST(PageValues, TextsForFieldsTruthForCheckBoxesAndEveryAllowance) {
    CaseData c;
    c.amounts["기본급"] = 2144500;
    // The end date is a number on purpose, as a case file may hold one: the pages must get it as
    // text, digits unchanged.
    c.school_calendar.push_back(Json{{"kind", "청소일"}, {"start", "2026-07-21"}, {"end", 20260721}});
    const Json v = page_values(c);
    EXPECT_EQ(v["daily_hours"], "8.0");
    EXPECT_EQ(v["longevity_years"], "0");
    EXPECT_EQ(v["regular_bonus_eligible"], true);
    EXPECT_EQ(v["amounts"]["기본급"], "2144500");
    // An allowance that was never set still appears, as "0".
    EXPECT_EQ(v["amounts"]["위험수당"], "0");
    EXPECT_EQ(v["school_calendar"], Json::parse(R"([{"kind":"청소일","start":"2026-07-21","end":"20260721"}])"));
    // The pages hold text, so the number cannot come back from them; the original gets the text
    // form before the two cases are compared.
    c.school_calendar[0]["end"] = "20260721";
    // The pages' values make the same case again.
    EXPECT_EQ(CaseData::from_form(v), c);
}

TEST_F(ControllerTest, AFieldThatDoesNotConvertIsNamedByItsLabel) {
    struct Case {
        const char* key;  // a member, or an allowance under `amounts`
        const char* typed;
        const char* message;
    };
    // Whole-number fields refuse "3.0" although its value is whole, and a month is checked for
    // range as well as for form.
    const Case cases[] = {
        {"daily_hours", "8시간", "1일 소정근로시간: 숫자를 입력하세요 ('8시간')"},
        {"longevity_years", "3.0", "인정 근속연수: 정수를 입력하세요 ('3.0')"},
        {"settlement_month", "2026-13", "금액을 불러올 연월: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {"위험수당", "1만", "위험수당: 정수를 입력하세요 ('1만')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Json raw = page_values(CaseData());
        // page_values lists the allowances even at zero, so looking the key up there tells an
        // allowance from a member.
        const bool is_amount = raw["amounts"].contains(c.key);
        (is_amount ? raw["amounts"][c.key] : raw[c.key]) = c.typed;
        const Outcome o = ctl.save(raw, dir / "d.json");
        EXPECT_FALSE(o.done);
        // Allowances get a prefix in the field name: 위험수당 is reported as amount_위험수당.
        EXPECT_EQ(o.fault_field, is_amount ? "amount_" + std::string(c.key) : std::string(c.key));
        ASSERT_EQ(o.messages.size(), 1u);
        EXPECT_EQ(o.messages[0], (Message{Severity::error, "저장 실패", c.message}));
        EXPECT_FALSE(o.status);
        // Conversion comes before writing, so a refused save leaves no file and the controller has
        // no path yet.
        EXPECT_FALSE(fs::exists(dir / "d.json"));
        EXPECT_FALSE(ctl.path());
    }
}

TEST_F(ControllerTest, EveryStatusCarriesItsSeverity) {
    // A file name with the words of a failure is still a success.
    fs::copy_file(example("daily-substitute-3weeks.json"), dir / "오류 실패.json");
    // The commands run while this table is built, from top to bottom, each on the state the one
    // before left. The second calculate, for instance, works on the case opened just above it, so
    // moving a row changes the results.
    const struct {
        Outcome outcome;
        Status status;
    } cases[] = {
        {ctl.calculate(page_values(CaseData())), {"확인 필요 3건 — 산정 결과 탭을 보세요.", Severity::warning}},
        {ctl.new_case(), {"새 서식을 시작했습니다.", Severity::plain}},
        {ctl.open(dir / "오류 실패.json"), {"불러왔습니다: 오류 실패.json", Severity::ok}},
        {ctl.calculate(page_values(ctl.held())), {"산정 완료 — 지급액 합계 1,748,960원", Severity::ok}},
        {ctl.autofill(page_values(ctl.held())),
         {"2유형 · 직종·근속·가족·기준 월에 따라 월 기준액을 채웠습니다.", Severity::ok}},
        {ctl.save(page_values(ctl.held()), dir / "저장본.json"), {"저장했습니다: 저장본.json", Severity::ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.text);
        EXPECT_TRUE(c.outcome.done);
        EXPECT_EQ(c.outcome.status, c.status);
    }
    // The last command in the table was the save, so the title shows its file name.
    EXPECT_EQ(ctl.title(), "로아빈  v" + std::string(kelvo::APP_VERSION) + " — 저장본.json");
}

TEST_F(ControllerTest, CalculatingShowsTheReportAndKeepsTheCase) {
    const Outcome o = ctl.calculate(page_values(CaseData()));
    EXPECT_TRUE(o.show_report);
    EXPECT_EQ(o.report, "■ 확인 필요\n   · 성명을 입력하세요\n   · 계약시작일을 입력하세요\n   · 원근로자 성명을 입력하세요");
    // Missing input goes into the report; a message box is kept for values that do not convert.
    EXPECT_TRUE(o.messages.empty());

    Json raw = opened("daily-substitute-3weeks.json");
    raw["name"] = "새이름";
    EXPECT_TRUE(ctl.calculate(raw).done);
    // Calculating takes the values of the pages over into the held case, without saving it.
    EXPECT_EQ(ctl.held().name, "새이름");
    // The values of the pages that do not convert: the collect step explains, nothing is held.
    raw["family_children"] = "x";
    const Outcome bad = ctl.calculate(raw);
    EXPECT_EQ(bad.fault_field, "family_children");
    EXPECT_EQ(bad.messages, (std::vector<Message>{{Severity::error, "입력 오류", "수당 대상 자녀 수: 정수를 입력하세요 ('x')"}}));
    // With no report in the outcome, there is nothing to replace the one on show.
    EXPECT_FALSE(bad.report);
    EXPECT_EQ(ctl.proposed_case_file(raw), "새이름.json");  // the held case names the file
}

TEST_F(ControllerTest, OpenSaveAndTheQuestionBeforeDiscarding) {
    Json raw = page_values(CaseData());
    EXPECT_FALSE(ctl.discard_question(raw));
    raw["name"] = "가나";
    // There is no file yet, so the question speaks of the input in general; once the case is saved
    // it names the file, as b.json below.
    EXPECT_EQ(ctl.discard_question(raw),
              (Question{"변경 내용 저장", "입력한 내용을 저장할까요?\n저장하지 않으면 입력한 내용이 사라집니다.", "저장"}));
    EXPECT_EQ(ctl.proposed_case_file(raw), "가나.json");

    const Outcome saved = ctl.save(raw, dir / "b.json");
    EXPECT_TRUE(saved.done);
    // A successful save moves the baseline to the values just written, so the same pages no longer
    // raise the question.
    EXPECT_FALSE(ctl.discard_question(raw));
    EXPECT_EQ(CaseData::load(dir / "b.json").name, "가나");
    raw["name"] = "다라";
    EXPECT_EQ(ctl.discard_question(raw)->text, "b.json의 변경 내용을 저장할까요?\n저장하지 않으면 변경 내용이 사라집니다.");

    // Valid JSON but an array, so it gets past the parser and fails on the rule that the top level
    // is an object.
    std::ofstream(dir / "bad.json") << "[1, 2]";
    const Outcome failed = ctl.open(dir / "bad.json");
    EXPECT_FALSE(failed.done);
    EXPECT_FALSE(failed.pages);
    EXPECT_EQ(failed.messages[0].text, kelvo::path_text(dir / "bad.json") + ": 저장파일의 최상위 형식은 객체여야 합니다");
    // A failed open changes nothing: the case saved before remains the current file.
    EXPECT_EQ(ctl.path(), dir / "b.json");

    const Outcome opened = ctl.open(example("daily-substitute-3weeks.json"));
    EXPECT_TRUE(opened.mark_saved);
    // Set but empty, unlike the unset report of a failed calculation: a report of the previous
    // case must not stay on show.
    EXPECT_EQ(opened.report, "");
    EXPECT_FALSE(opened.show_report);
    EXPECT_EQ(CaseData::from_form(*opened.pages), CaseData::load(example("daily-substitute-3weeks.json")));
}

TEST_F(ControllerTest, TitleMarksUnsavedInput) {
    const std::string program = "로아빈  v" + std::string(kelvo::APP_VERSION);
    Json fresh = page_values(ctl.held());
    Json typed = fresh;
    typed["name"] = "김하늘";
    // Without a file and without changes the title is the program name alone.
    EXPECT_EQ(ctl.title(fresh), program);  // an untouched new case
    EXPECT_EQ(ctl.title(typed), program + " — *새 사례");
    ASSERT_TRUE(ctl.save(typed, dir / "김하늘.json").done);
    EXPECT_EQ(ctl.title(typed), program + " — 김하늘.json");
    Json changed = typed;
    changed["amounts"]["기본급"] = "2144500";
    // The asterisk comes from comparing values with the saved ones, not from counting edits, so
    // typing the old value back removes it.
    EXPECT_EQ(ctl.title(changed), program + " — *김하늘.json");
    // Back to what was saved: no mark.
    EXPECT_EQ(ctl.title(typed), program + " — 김하늘.json");
    ASSERT_TRUE(ctl.open(dir / "김하늘.json").done);
    EXPECT_EQ(ctl.title(page_values(ctl.held())), program + " — 김하늘.json");
}

TEST_F(ControllerTest, NewCaseStartsWithTheSchoolsEmployerFields) {
    Json saved = opened("daily-substitute-3weeks.json");
    saved["employer_org"] = "한빛초등학교";
    saved["workplace"] = "한빛초등학교";
    const Outcome o = ctl.new_case(employer_fields(saved));
    EXPECT_EQ(employer_fields(*o.pages), employer_fields(saved));
    EXPECT_EQ((*o.pages)["name"], "");
    EXPECT_TRUE(o.mark_saved);  // an untouched new case, even with the school's fields
    // Guards the comparison above, which two empty objects would also pass.
    EXPECT_EQ(employer_fields(*o.pages).size(), EMPLOYER_KEYS.size());
}

TEST_F(ControllerTest, CalendarRowsAreChecked) {
    // The start is brought into ISO form, and an empty end means a single day.
    EXPECT_EQ(ctl.calendar_row("청소일", "2026.7.21", "").calendar_row,
              (std::array<std::string, 3>{"청소일", "2026-07-21", "2026-07-21"}));
    // The start is checked before the end: with both empty the message asks for the start. An end
    // before the start is refused.
    const std::array<std::array<const char*, 3>, 3> bad{{{"", "x", "날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)"},
                                                         {"", "", "시작일을 입력하세요"},
                                                         {"2026-07-22", "2026-07-21", "종료일이 시작일보다 빠릅니다"}}};
    for (const auto& [start, end, message] : bad) {
        const Outcome o = ctl.calendar_row("방학기간", start, end);
        EXPECT_FALSE(o.calendar_row);
        EXPECT_EQ(o.messages, (std::vector<Message>{{Severity::error, "학교 일정 입력 오류", message}}));
    }
}

TEST_F(ControllerTest, WeekNumbersOrWhyThereAreNone) {
    Json raw = opened("daily-substitute-3weeks.json");
    Outcome o = ctl.week_numbers(raw);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].title, "일급제 주차 번호");
    // Position 0 again makes this a starts-with check, so the later weeks are left open. The first
    // week runs from Monday 2 March to Sunday 8 March.
    EXPECT_EQ(o.messages[0].text.rfind("발생·미발생 확정값에는 아래 번호를 입력하세요.\n\n1주차: 2026-03-02 ~ 2026-03-08", 0), 0u);
    // Moving the end to December leaves the contract without a daily-rate part. That is an answer,
    // not an error, hence the plain severity.
    raw["end"] = "2026-12-31";
    o = ctl.week_numbers(raw);
    EXPECT_EQ(o.messages, (std::vector<Message>{{Severity::plain, "주차 번호 확인",
                                                 "이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다."}}));
}

TEST_F(ControllerTest, DocumentsAreRefusedForProblemsAndWrittenInTwoSteps) {
    const Outcome refused = ctl.begin_workbook(page_values(CaseData()));
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.proposal);
    EXPECT_TRUE(refused.show_report);
    EXPECT_EQ(refused.messages, (std::vector<Message>{{Severity::warning, "확인 필요",
                                                       "입력에 확인할 점이 있어 내보내지 않았습니다.\n산정 결과 탭을 보세요."}}));
    EXPECT_EQ(ctl.begin_hr_pack(page_values(CaseData())).messages[0].text, "입력 내용을 먼저 확인하세요.");
    // A refused begin leaves nothing prepared, so the write step has no case to work on and must
    // not create a file.
    EXPECT_FALSE(ctl.write_workbook(dir / "x.xlsx").done);  // nothing begun, nothing written
    EXPECT_TRUE(fs::is_empty(dir));

    Json raw = opened("daily-substitute-3weeks.json");
    // Begin checks the pages and proposes a file name; write then gets just the path, so it works
    // on the case that begin took over.
    const Outcome begun = ctl.begin_workbook(raw);
    EXPECT_EQ(begun.proposal, "김하늘_인건비산정.xlsx");
    const Outcome written = ctl.write_workbook(dir / "out.xlsx");
    EXPECT_EQ(written.status, (Status{"내보냈습니다: out.xlsx", Severity::ok}));
    EXPECT_EQ(written.messages, (std::vector<Message>{{Severity::ok, "완료",
                                                       "저장했습니다.\n\n" + kelvo::path_text(dir / "out.xlsx")}}));

    raw["name"] = "김/하늘";
    // Begin accepts the slash in the name. It is refused once a folder is chosen, when the file
    // names of the pack are checked.
    ASSERT_TRUE(ctl.begin_hr_pack(raw).done);
    EXPECT_EQ(ctl.check_hr_pack_folder(dir / "pack").messages,
              (std::vector<Message>{{Severity::error, "HWPX 내보내기 실패", "성명에 파일명으로 사용할 수 없는 문자가 있습니다"}}));

    raw["name"] = "김하늘";
    fs::create_directories(dir / "pack");
    // One of the six documents already exists, so the question must list that one and no other.
    std::ofstream(dir / "pack" / kelvo::utf8_path("김하늘_근무상황부.xlsx")) << "hand-edited";
    ASSERT_TRUE(ctl.begin_hr_pack(raw).done);
    const Outcome checked = ctl.check_hr_pack_folder(dir / "pack");
    // ASSERT, because the question is dereferenced next.
    ASSERT_TRUE(checked.question);
    EXPECT_EQ(checked.question->text,
              "선택한 폴더에 같은 이름의 인사서류가 있습니다.\n\n김하늘_근무상황부.xlsx\n\n"
              "덮어쓰면 이 파일의 지금 내용(직접 고친 내용 포함)이 사라집니다. 덮어쓸까요?");
    EXPECT_EQ(checked.question->accept, "덮어쓰기");
    // Stands for the user having accepted the question.
    const Outcome pack = ctl.write_hr_pack(dir / "pack");
    EXPECT_EQ(pack.status, (Status{"인사서류 6개를 내보냈습니다", Severity::ok}));
    EXPECT_EQ(pack.messages[0].text.rfind("저장했습니다.\n\n김하늘_근로계약서_서약서.hwpx\n", 0), 0u);
    // The old content was 11 bytes, so a size above 100 shows that it was replaced.
    EXPECT_GT(fs::file_size(dir / "pack" / kelvo::utf8_path("김하늘_근무상황부.xlsx")), 100u);
}

// The result step follows the pages: it computes, lists the problems, or names the field that
// does not convert, and always describes the values of its last refresh.
TEST_F(ControllerTest, LiveResultHasThreeStatesAndIsNeverStale) {
    Json raw = opened("daily-substitute-3weeks.json");
    Outcome o = ctl.refresh(raw);
    ASSERT_TRUE(o.live);
    EXPECT_EQ(o.live->state, LiveResult::State::computed);
    EXPECT_EQ(o.live->headline, "산정 완료 — 지급액 합계 1,748,960원");
    // The total is the last row of the summary.
    EXPECT_EQ(o.live->summary.rows.back().amount, 1'748'960);
    EXPECT_NE(o.live->report.find("지급액 합계   1,748,960 원"), std::string::npos);
    EXPECT_EQ(o.live->heading.name, "김하늘");

    // The issue's case: 8 hours become 6, and the result follows at once.
    raw["daily_hours"] = "6";
    o = ctl.refresh(raw);
    // Six of eight hours: 1,748,960 × 6 / 8 = 1,311,720.
    EXPECT_EQ(o.live->headline, "산정 완료 — 지급액 합계 1,311,720원");
    EXPECT_NE(o.live->report.find("1,311,720 원"), std::string::npos);
    // The old amount must be gone from the report, not merely joined by the new one.
    EXPECT_EQ(o.live->report.find("1,748,960"), std::string::npos);

    raw["name"] = "";
    o = ctl.refresh(raw);
    EXPECT_EQ(o.live->state, LiveResult::State::problems);
    EXPECT_EQ(o.live->problems, (std::vector<std::string>{"성명을 입력하세요"}));
    EXPECT_EQ(o.live->headline, "■ 확인 필요\n   · 성명을 입력하세요");
    // With problems, the headline and the report are the same list.
    EXPECT_EQ(o.live->report, o.live->headline);
    // Rows and calendars of the last good result are emptied, so no amount stands next to the
    // problems.
    EXPECT_TRUE(o.live->summary.rows.empty());
    EXPECT_TRUE(o.live->calendars.empty());

    // The name is still empty here, yet the state is unconverted: a value that does not convert is
    // reported ahead of missing input.
    raw["daily_hours"] = "6시간";
    o = ctl.refresh(raw);
    EXPECT_EQ(o.live->state, LiveResult::State::unconverted);
    EXPECT_EQ(o.live->fault_field, "daily_hours");
    EXPECT_EQ(o.live->headline, "1일 소정근로시간: 숫자를 입력하세요 ('6시간')");
    EXPECT_EQ(o.live->report, "");
    EXPECT_TRUE(o.live->summary.rows.empty());
    EXPECT_TRUE(o.messages.empty()) << "no box while typing";
    EXPECT_FALSE(o.fault_field) << "no jump to the field while typing";

    raw["daily_hours"] = "8";
    raw["name"] = "김하늘";
    // Once both fields are mended the first result returns, with nothing left over from the
    // faults.
    EXPECT_EQ(ctl.refresh(raw).live->headline, "산정 완료 — 지급액 합계 1,748,960원");
    // live() gives the result of the last refresh without computing from new pages.
    EXPECT_EQ(ctl.live().state, LiveResult::State::computed);
}

// A command's message stays on the status line through the refresh it leads to; an edit
// replaces it with what calculating shows.
TEST_F(ControllerTest, StatusLineKeepsTheCommandsMessageUntilAnEdit) {
    Outcome o = ctl.new_case();
    Outcome refreshed = ctl.refresh(*o.pages);
    EXPECT_FALSE(refreshed.status) << "an untouched new case shows its problems on the result step only";
    EXPECT_EQ(refreshed.live->problems.size(), 3u);

    o = ctl.open(example("daily-substitute-3weeks.json"));
    Json raw = *o.pages;
    // No status means the line is left as it is, so the message of opening the file stays.
    EXPECT_FALSE(ctl.refresh(raw).status);
    EXPECT_EQ(ctl.autofill(raw).status->severity, Severity::ok);

    // The edits add up, as `raw` is kept between rows: the name is missing while the hours are 6,
    // and still missing when the hours become "x", where the conversion message wins.
    const struct {
        const char* key;
        const char* typed;
        Status status;
    } edits[] = {
        {"daily_hours", "6", {"산정 완료 — 지급액 합계 1,311,720원", Severity::ok}},
        {"name", "", {"확인 필요 1건 — 산정 결과 탭을 보세요.", Severity::warning}},
        {"daily_hours", "x", {"1일 소정근로시간: 숫자를 입력하세요 ('x')", Severity::error}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.key);
        raw[e.key] = e.typed;
        // Marks the next refresh as following an edit. That refresh uses the mark up, which is why
        // the one after it returns no status.
        ctl.edited();
        EXPECT_EQ(ctl.refresh(raw).status, e.status);
        EXPECT_FALSE(ctl.refresh(raw).status) << "a second refresh without an edit leaves the line alone";
    }
}

// The summary: a row for the daily part, one per month, and the total of the report.
TEST(ResultView, SummaryAndCalendarsOfAContractThatSwitchesSystem) {
    const CaseData raw = CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "extension-switch.json");
    const kelvo::cases::Case c = kelvo::cases::typed(raw);
    // The day judgements are asked for because make_calendars below describes single days; the
    // summary does without them.
    const auto result = kelvo::calc::run(c, {.day_judgements = true});
    const Summary s = make_summary(result);
    ASSERT_GE(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].label, "일급제");
    EXPECT_EQ(s.rows[0].period, "2026-03-02 ~ 2026-03-15");
    EXPECT_EQ(s.rows[0].paid_days, "12일");
    EXPECT_EQ(s.rows[0].amount, 1'234'560);
    EXPECT_EQ(s.rows[1].label, "2026-03");
    EXPECT_EQ(s.rows[1].period, "03-16 ~ 03-31");  // the label gives the year and month
    EXPECT_EQ(s.rows[1].paid_days, "14 / 27일");
    EXPECT_EQ(s.rows[1].amount, 1'194'920);
    EXPECT_TRUE(s.rows.back().total);
    kelvo::Won sum = 0;
    // Stops before the last row, which is the total itself. Writing k + 1 < size avoids
    // subtracting from an unsigned size.
    for (std::size_t k = 0; k + 1 < s.rows.size(); ++k) sum += s.rows[k].amount;
    EXPECT_EQ(s.rows.back().amount, sum);
    // The total is checked twice, against the rows shown and against the calculation, so a dropped
    // row cannot hide.
    EXPECT_EQ(s.rows.back().amount, result.total());
    EXPECT_EQ(s.allowances.front(), "기본급");
    for (std::size_t k = 0; k < s.allowances.size(); ++k) {
        kelvo::Won column = 0;
        // A row may have no figure for an allowance; it then counts as zero in the column.
        for (std::size_t r = 0; r + 1 < s.rows.size(); ++r) column += s.rows[r].paid[k].value_or(0);
        EXPECT_EQ(s.rows.back().paid[k], column) << s.allowances[k];
        EXPECT_EQ(s.rows.back().paid[k], result.allowance_total(s.allowances[k])) << s.allowances[k];
    }
    // The rows do not depend on the calendar's day judgements.
    const Summary plain = make_summary(kelvo::calc::run(c));
    ASSERT_EQ(plain.rows.size(), s.rows.size());
    EXPECT_EQ(plain.rows[0].period, s.rows[0].period);
    EXPECT_EQ(plain.rows[0].amount, s.rows[0].amount);

    const auto months = make_calendars(c, result);
    ASSERT_EQ(months.size(), 3u);
    const auto& march = months[0].days;
    // The days are indexed from 0, so march[7] is 8 March. ASSERT protects the fixed indexes that
    // follow.
    ASSERT_EQ(march.size(), 31u);
    EXPECT_EQ(march[0].state, DayState::outside);  // 03-01, before the contract
    EXPECT_EQ(march[1].reason, "유급공휴일(3·1절 대체공휴일)");
    EXPECT_EQ(march[1].holiday, "3·1절 대체공휴일");
    // 2 March belongs to the daily part; 16 March, below, is the first day of the monthly one.
    EXPECT_FALSE(march[1].monthly);
    EXPECT_EQ(march[7].reason, "주휴일");  // 03-08, the daily part's weekly holiday
    EXPECT_TRUE(march[7].weekly_holiday);
    EXPECT_TRUE(march[15].monthly);  // 03-16, the monthly part begins
    EXPECT_EQ(march[15].reason, "소정근로일");
}

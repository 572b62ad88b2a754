/*
 * Drives a real MainWindow through its command handlers and checks the pages, the status line, the
 * files written and the messages shown. The fixture replaces the window's dialogs with a scripted
 * fake, so a test queues its answers first, then calls the command, then reads what the fake
 * recorded. File answers, save choices and confirmations sit in separate queues that are used up
 * front to back, so an answer left over from one command goes to the next one of its kind. Message
 * boxes land in the fixture's list, questions in the fake's own. Files are written to a folder of
 * the test, which is removed afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#if defined(KELVO_QTEST)
#include <QTest>
#endif

#include "kelvo/atomic_file.h"

#include "kelvo/gui/main_window.h"

using namespace kelvo::gui::window;
namespace fs = std::filesystem;

namespace {

// Holds a message box or a question. The error flag is set for error boxes alone; information,
// warnings and questions are all recorded with false, so tests tell those apart by title and text.
struct Shown {
    QString title, message;
    bool error;
};

// Answers the window's dialogs from a script and records the message boxes.
class FakeDialogs : public Dialogs {
public:
    std::deque<QString> answers;  // an empty answer cancels the dialog
    // Not owned: it points at the fixture's list, which is declared before the window there and
    // therefore outlives the window and this object.
    std::vector<Shown>* shown;
    explicit FakeDialogs(std::vector<Shown>* s) : shown(s) {}
    // Serves all three file dialogs. An exhausted script cancels just like an empty answer and
    // does not fail the test, so a test that must prove no dialog appeared has to look at
    // proposals or at the answers left.
    std::optional<QString> next() {
        if (answers.empty()) return std::nullopt;
        QString a = answers.front();
        answers.pop_front();
        if (a.isEmpty()) return std::nullopt;
        return a;
    }
    std::optional<QString> open_file(QWidget*, const QString&, const QString&) override { return next(); }
    std::optional<QString> save_file(QWidget*, const QString&, const QString&, const QString&,
                                     const QString& proposed) override {
        // Recorded before the answer is taken, so a cancelled save dialog counts as a proposal
        // too.
        proposals.push_back(proposed);
        return next();
    }
    std::optional<QString> choose_folder(QWidget*, const QString&) override { return next(); }
    void error(QWidget*, const QString& t, const QString& m) override { shown->push_back({t, m, true}); }
    void info(QWidget*, const QString& t, const QString& m) override { shown->push_back({t, m, false}); }
    void warning(QWidget*, const QString& t, const QString& m) override { shown->push_back({t, m, false}); }
    // Questions are answered from their own scripts; an unexpected one fails the test.
    SaveChoice ask_save(QWidget*, const QString& t, const QString& m) override {
        questions.push_back({t, m, false});
        // The question is already recorded at this point. With no scripted choice the test fails
        // but the command still needs a return value, and cancel makes it stop instead of saving
        // or dropping the pages.
        if (save_choices.empty()) {
            ADD_FAILURE() << "unexpected question: " << m.toStdString();
            return SaveChoice::cancel;
        }
        SaveChoice c = save_choices.front();
        save_choices.pop_front();
        return c;
    }
    bool confirm(QWidget*, const QString& t, const QString& m, const QString& accept) override {
        questions.push_back({t, m, false});
        accept_texts.push_back(accept);
        // As with the save question, an unscripted confirmation fails the test and answers no, so
        // nothing gets overwritten on the way out.
        if (confirmations.empty()) {
            ADD_FAILURE() << "unexpected question: " << m.toStdString();
            return false;
        }
        bool c = confirmations.front();
        confirmations.pop_front();
        return c;
    }
    std::vector<QString> proposals;
    std::deque<SaveChoice> save_choices;
    std::deque<bool> confirmations;
    // Kept apart from shown, so that shown.size() counts message boxes only and a question does
    // not shift the indexes the tests use.
    std::vector<Shown> questions;
    std::vector<QString> accept_texts;
};

// Gives each test a fresh window, a fresh script and an empty record, since GoogleTest builds a
// new fixture object per test.
class AppTest : public ::testing::Test {
protected:
    std::vector<Shown> shown;
    // Borrowed pointer for scripting: the window receives the owning pointer in SetUp, so this one
    // is valid only as long as the window keeps those dialogs.
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<MainWindow> app;
    fs::path dir;

    void SetUp() override {
        app = std::make_unique<MainWindow>();
        auto d = std::make_unique<FakeDialogs>(&shown);
        dialogs = d.get();
        app->set_dialogs(std::move(d));
        // The process id and the test's name keep the folder distinct when several test processes
        // run at once. Tests that expect an empty folder rely on this.
        dir = fs::path(::testing::TempDir()) / ("kelvo_gui_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Looks up a page field by its key. Amounts are not reached this way but through amount(),
    // which takes the allowance's name on the wage page.
    kelvo::gui::widgets::VarPtr var(const std::string& key) { return app->field(key); }
    kelvo::gui::widgets::VarPtr amount(const std::string& name) { return app->pages().wage->amount(name); }
    QString example(const char* name) { return from_path(fs::path(KELVO_SOURCE_DIR) / "examples" / name); }
};

}  // namespace

TEST_F(AppTest, StartsWithTheDefaultCaseOnThePages) {
    EXPECT_EQ(app->windowTitle(), QString::fromUtf8("로아빈  v2026.10.12.1"));
    EXPECT_EQ(app->status(), QString::fromUtf8("입력 후 [산정하기]를 누르세요."));
    EXPECT_EQ(var("daily_hours")->text(), QString("8.0"));
    EXPECT_EQ(var("job_type")->text(), QString::fromUtf8("행정실무사"));
    EXPECT_EQ(var("longevity_years")->text(), QString("0"));
    EXPECT_TRUE(var("regular_bonus_eligible")->checked());
    EXPECT_EQ(amount("기본급")->text(), QString("0"));
    // Collecting untouched pages must give back exactly a default CaseData; a field whose shown
    // default differed from the model's would break this.
    EXPECT_EQ(app->collect(), kelvo::cases::model::CaseData());
}

TEST_F(AppTest, StepButtonsShowTheirPageAndHeading) {
    app->nav_buttons()[3]->click();
    EXPECT_EQ(app->steps()->currentIndex(), 3);
    EXPECT_EQ(app->page_title()->text(), QString::fromUtf8("근태·확정값"));
    EXPECT_EQ(app->page_caption()->text(), QString::fromUtf8("방학기간·결근·주휴 확정"));
    // The current property marks the active step's button, so it has to be set on the new button
    // and cleared on the one left.
    EXPECT_TRUE(app->nav_buttons()[3]->property("current").toBool());
    EXPECT_FALSE(app->nav_buttons()[0]->property("current").toBool());
}

TEST_F(AppTest, CalculatingANewCaseListsItsThreeProblems) {
    // A default case lacks the worker's name, the start date and the original worker's name. These
    // are problems of the case and not unreadable input, so they are listed on the result step and
    // no message box is involved.
    app->on_calculate();
    EXPECT_EQ(app->status(), QString::fromUtf8("확인 필요 3건 — 산정 결과 탭을 보세요."));
    EXPECT_EQ(app->steps()->currentWidget(), app->pages().result);
    EXPECT_EQ(app->pages().result->text()->toPlainText(),
              QString::fromUtf8("■ 확인 필요\n   · 성명을 입력하세요\n   · 계약시작일을 입력하세요\n   · 원근로자 성명을 입력하세요"));
    EXPECT_EQ(app->status_severity(), kelvo::gui::Severity::warning);
}

TEST_F(AppTest, OpenCalculateSaveRoundTrip) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    EXPECT_EQ(app->status(), QString::fromUtf8("불러왔습니다: daily-substitute-3weeks.json"));
    EXPECT_EQ(app->windowTitle(), QString::fromUtf8("로아빈  v2026.10.12.1 — daily-substitute-3weeks.json"));
    app->on_calculate();
    EXPECT_EQ(app->status(), QString::fromUtf8("산정 완료 — 지급액 합계 1,748,960원"));

    const fs::path target = dir / "저장본.json";
    dialogs->answers.push_back(from_path(target));
    app->on_save_as();
    ASSERT_EQ(dialogs->proposals.size(), 1u);
    EXPECT_EQ(dialogs->proposals[0], QString::fromUtf8("김하늘.json"));
    EXPECT_EQ(app->status(), QString::fromUtf8("저장했습니다: 저장본.json"));
    // Both files are read in binary, so the comparison is byte for byte and a change in line
    // endings or key order would show.
    std::ifstream saved(target, std::ios::binary), original(to_path(example("daily-substitute-3weeks.json")),
                                                           std::ios::binary);
    std::string a((std::istreambuf_iterator<char>(saved)), {}), b((std::istreambuf_iterator<char>(original)), {});
    EXPECT_EQ(a, b);  // the pages carry the whole case

    var("name")->set_text(QString::fromUtf8("김하늘2"));
    app->on_save();  // associated file: no dialog
    EXPECT_EQ(dialogs->proposals.size(), 1u);
    EXPECT_EQ(kelvo::cases::model::CaseData::load(target).name, "김하늘2");
}

TEST_F(AppTest, FailedSaveAndOpenChangeNothing) {
    var("daily_hours")->set_text("8시간");
    dialogs->answers.push_back(from_path(dir / "x.json"));
    // The dialog is shown before the pages are converted, so x.json is used up here even though
    // the save fails. If it stayed queued, the open further down would receive it instead of
    // bad.json.
    app->on_save_as();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("저장 실패"));
    EXPECT_EQ(shown[0].message, QString::fromUtf8("1일 소정근로시간: 숫자를 입력하세요 ('8시간')"));
    EXPECT_FALSE(fs::exists(dir / "x.json"));
    // A failed save must not associate the file, or the next plain save would write to a path the
    // user never saved to successfully.
    EXPECT_FALSE(app->controller().path().has_value());

    std::ofstream(dir / "bad.json") << "[1, 2]";
    const QString before = app->windowTitle();
    // The unreadable hours count as a change, so opening asks first. Discard only permits the
    // command to go on; the pages are replaced once the new file has loaded, which the last check
    // of this test depends on.
    dialogs->save_choices.push_back(SaveChoice::discard);
    dialogs->answers.push_back(from_path(dir / "bad.json"));
    app->on_open();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QString::fromUtf8("열기 실패"));
    EXPECT_EQ(shown[1].message, from_path(dir / "bad.json") + QString::fromUtf8(": 저장파일의 최상위 형식은 객체여야 합니다"));
    EXPECT_EQ(app->windowTitle(), before);
    EXPECT_EQ(var("daily_hours")->text(), QString::fromUtf8("8시간"));  // the pages keep what was typed
}

TEST_F(AppTest, AutofillFillsTheAmountsOrExplainsWhyNot) {
    app->on_autofill_amounts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("자동 채움 실패"));
    EXPECT_EQ(shown[0].message, QString::fromUtf8("기준 월액 자동 채움을 위해 계약시작일 또는 기준 월을 입력하세요"));
    // The amount is still its default, so a failed fill leaves the page as it was.
    EXPECT_EQ(amount("기본급")->text(), QString("0"));

    // The start date alone is enough here: the reference month may stay empty, because the month
    // is then taken from the start.
    var("start")->set_text("2026-03-02");
    app->on_autofill_amounts();
    EXPECT_EQ(amount("기본급")->text(), QString("2144500"));
    EXPECT_EQ(amount("정액급식비")->text(), QString("160000"));
    EXPECT_EQ(app->status(), QString::fromUtf8("2유형 · 직종·근속·가족·기준 월에 따라 월 기준액을 채웠습니다."));
}

TEST_F(AppTest, WeekNumbersNameTheDatesOfEachWeek) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    app->on_show_week_numbers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("일급제 주차 번호"));
    EXPECT_TRUE(shown[0].message.startsWith(QString::fromUtf8(
        "발생·미발생 확정값에는 아래 번호를 입력하세요.\n\n1주차: 2026-03-02 ~ 2026-03-08  (주휴일 2026-03-08)")));

    // Changing the end is enough to move the contract from daily to monthly pay, and the command
    // works from what is typed now, not from the opened file.
    var("end")->set_text("2026-12-31");  // now wholly monthly
    app->on_show_week_numbers();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QString::fromUtf8("주차 번호 확인"));
    EXPECT_EQ(shown[1].message, QString::fromUtf8("이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다."));
}

TEST_F(AppTest, CalendarRowsAreCheckedAddedAndDeleted) {
    app->pages().attendance->calendar_kind()->set_value(QString::fromUtf8("청소일"));
    // The loose spelling is accepted and stored as 2026-07-21. With the end left empty the row
    // covers one day, so both date columns hold the same value.
    app->pages().attendance->calendar_start()->setText("2026.7.21");
    app->on_add_calendar_row();
    ASSERT_EQ(app->pages().attendance->calendar_table()->rowCount(), 1);
    EXPECT_EQ(app->pages().attendance->calendar_table()->item(0, 0)->text(), QString::fromUtf8("청소일"));
    EXPECT_EQ(app->pages().attendance->calendar_table()->item(0, 1)->text(), QString("2026-07-21"));
    EXPECT_EQ(app->pages().attendance->calendar_table()->item(0, 2)->text(), QString("2026-07-21"));
    EXPECT_TRUE(app->pages().attendance->calendar_start()->text().isEmpty());

    // The first pair has two faults, a missing start and an unreadable end, and the message names
    // the end: the format of both dates is checked before the start is required.
    const std::pair<const char*, const char*> bad[] = {
        {"", "x"}, {"", ""}, {"2026-07-22", "2026-07-21"}};
    const char* messages[] = {"날짜 형식이 올바르지 않습니다: 'x' (예: 2026-03-02)", "시작일을 입력하세요",
                              "종료일이 시작일보다 빠릅니다"};
    for (size_t i = 0; i < 3; ++i) {
        app->pages().attendance->calendar_start()->setText(bad[i].first);
        app->pages().attendance->calendar_end()->setText(bad[i].second);
        app->on_add_calendar_row();
        ASSERT_EQ(shown.size(), i + 1);
        EXPECT_EQ(shown[i].title, QString::fromUtf8("학교 일정 입력 오류"));
        EXPECT_EQ(shown[i].message, QString::fromUtf8(messages[i]));
    }
    EXPECT_EQ(app->pages().attendance->calendar_table()->rowCount(), 1);

    // The last bad pair put 2026-07-21 in this box. Left there, it would lie before the August
    // starts below and the rows would be refused.
    app->pages().attendance->calendar_end()->clear();
    for (const char* d : {"2026-08-01", "2026-08-02", "2026-08-03"}) {
        app->pages().attendance->calendar_start()->setText(d);
        app->on_add_calendar_row();
    }
    // Rows 0 to 3 hold 07-21, 08-01, 08-02 and 08-03. The selection has a gap on purpose: removing
    // row 0 moves old row 2 to position 1, so deletion that ignored the shift would take the wrong
    // rows. Only 08-01 may remain.
    for (int r : {0, 2, 3})
        app->pages().attendance->calendar_table()->selectionModel()->select(app->pages().attendance->calendar_table()->model()->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    app->pages().attendance->delete_selected_rows();
    ASSERT_EQ(app->pages().attendance->calendar_table()->rowCount(), 1);
    EXPECT_EQ(app->pages().attendance->calendar_table()->item(0, 1)->text(), QString("2026-08-01"));
    auto c = app->collect();
    ASSERT_EQ(c.school_calendar.size(), 1u);
    EXPECT_EQ(c.school_calendar[0]["start"], "2026-08-01");
}

TEST_F(AppTest, AValueOutsideAChoiceListSurvivesLoadAndCollect) {
    kelvo::cases::model::CaseData c;
    // This job type is not among the offered choices. A saved case may still contain such a value,
    // and passing through the pages must not replace it with a listed one.
    c.job_type = "옛 직종";
    app->load(c);
    EXPECT_EQ(var("job_type")->text(), QString::fromUtf8("옛 직종"));
    EXPECT_EQ(app->collect().job_type, "옛 직종");
}

TEST_F(AppTest, NewShowsTheNewCasesResultAndForgetsTheFile) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    app->on_calculate();
    // The opened case is unchanged and calculating does not alter it, so no save question may
    // come; the empty save_choices script would fail the test if it did.
    app->on_new();
    // The result step describes the new, empty case at once; the status keeps the command's.
    EXPECT_TRUE(app->pages().result->text()->toPlainText().startsWith(QString::fromUtf8("■ 확인 필요")));
    EXPECT_FALSE(app->controller().path().has_value());
    EXPECT_EQ(app->windowTitle(), APP_TITLE());
    EXPECT_EQ(app->status(), QString::fromUtf8("새 서식을 시작했습니다."));
    EXPECT_EQ(var("name")->text(), QString());
}

TEST_F(AppTest, ExportsRefuseACaseWithProblemsAndShowTheReport) {
    app->on_export_xlsx();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("확인 필요"));
    EXPECT_EQ(shown[0].message, QString::fromUtf8("입력에 확인할 점이 있어 내보내지 않았습니다.\n산정 결과 탭을 보세요."));
    EXPECT_EQ(app->steps()->currentWidget(), app->pages().result);
    EXPECT_TRUE(app->pages().result->text()->toPlainText().startsWith(QString::fromUtf8("■ 확인 필요")));
    EXPECT_TRUE(dialogs->proposals.empty());  // no file was asked for

    app->on_export_hwpx();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].message, QString::fromUtf8("입력 내용을 먼저 확인하세요."));
    // Neither refused export left anything behind, not even a partly written file.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(AppTest, ExportsWriteTheirFilesAndReport) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();

    dialogs->answers.push_back(from_path(dir / "out.xlsx"));
    app->on_export_xlsx();
    ASSERT_EQ(dialogs->proposals.back(), QString::fromUtf8("김하늘_인건비산정.xlsx"));
    EXPECT_TRUE(fs::exists(dir / "out.xlsx"));
    EXPECT_EQ(app->status(), QString::fromUtf8("내보냈습니다: out.xlsx"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("완료"));

    // Taken before the name is changed, to show that cancelling the folder dialog leaves the
    // controller's held case as it was, although the page already reads differently.
    const auto held = app->controller().held();
    var("name")->set_text(QString::fromUtf8("바뀐이름"));
    dialogs->answers.push_back(QString());  // the folder dialog is cancelled
    app->on_export_hwpx();
    EXPECT_EQ(app->controller().held(), held);
    EXPECT_EQ(shown.size(), 1u);

    // The name becomes part of each file name, so a slash would be read as a folder separator. The
    // export is refused before the chosen folder is even created.
    var("name")->set_text(QString::fromUtf8("김/하늘"));
    dialogs->answers.push_back(from_path(dir / "pack"));
    app->on_export_hwpx();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QString::fromUtf8("HWPX 내보내기 실패"));
    EXPECT_EQ(shown[1].message, QString::fromUtf8("성명에 파일명으로 사용할 수 없는 문자가 있습니다"));
    EXPECT_FALSE(fs::exists(dir / "pack"));

    var("name")->set_text(QString::fromUtf8("김하늘"));
    dialogs->answers.push_back(from_path(dir / "pack"));
    app->on_export_hwpx();
    const char* const pack[] = {"김하늘_근로계약서_서약서.hwpx", "김하늘_범죄전력조회동의서.hwpx",
                                "김하늘_결격사유부존재확인서.hwpx", "김하늘_취업제한체크리스트.hwpx",
                                "김하늘_개인정보수집이용동의서.hwpx", "김하늘_근무상황부.xlsx"};
    // The text ends in one line break and each name adds another in front, which gives a blank
    // line after the heading and then one document per line in pack order.
    QString listed = QString::fromUtf8("저장했습니다.\n");
    for (const char* name : pack) {
        EXPECT_TRUE(fs::exists(dir / "pack" / to_path(QString::fromUtf8(name)))) << name;
        listed += '\n' + QString::fromUtf8(name);
    }
    EXPECT_EQ(app->status(), QString::fromUtf8("인사서류 6개를 내보냈습니다"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].title, QString::fromUtf8("완료"));
    EXPECT_EQ(shown[2].message, listed);
}

TEST_F(AppTest, WeekNumbersStartWithTheWeekOfTheContractStart) {
    kelvo::cases::model::CaseData c;
    c.name = "가";
    c.original_worker = "나";
    // A Wednesday. Week 1 still starts on Monday 2 March, because weeks are whole calendar weeks
    // and not seven-day spans counted from the contract's start.
    c.start = "2026-03-04";
    c.end = "2026-06-30";
    c.daily_hours = 2;
    app->load(c);
    app->on_show_week_numbers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message.split('\n').value(2), QString::fromUtf8("1주차: 2026-03-02 ~ 2026-03-08  (주휴일 2026-03-08)"));
}

TEST_F(AppTest, SaveAsWithUnreadableHoursProposesTheHeldName) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    var("name")->set_text(QString::fromUtf8("새이름"));
    // Unreadable hours keep the pages from being collected, so the new name cannot be used and the
    // proposal falls back to the name in the case last held.
    var("daily_hours")->set_text("x");
    dialogs->answers.push_back(QString());  // cancelled
    app->on_save_as();
    ASSERT_EQ(dialogs->proposals.size(), 1u);
    EXPECT_EQ(dialogs->proposals[0], QString::fromUtf8("김하늘.json"));
}

TEST_F(AppTest, UntouchedPagesAreDiscardedWithoutAQuestion) {
    app->on_new();  // a fresh case
    var("name")->set_text(QString::fromUtf8("가"));
    // Whether the pages changed is decided by comparing their content, not by a flag set on
    // typing, so restoring the old value leaves nothing to save.
    var("name")->set_text(QString());  // typed and taken back
    dialogs->answers.push_back(QString());  // the open dialog is cancelled
    app->on_open();
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    const fs::path target = dir / "a.json";
    dialogs->answers.push_back(from_path(target));
    app->on_save_as();
    app->on_calculate();  // shows the report, changes no page
    EXPECT_TRUE(app->close());
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(AppTest, ChangedPagesAskToBeSavedFirst) {
    const QString title = QString::fromUtf8("변경 내용 저장");
    // New case: cancel keeps the pages; 저장 whose dialog is cancelled does not go on either.
    var("name")->set_text(QString::fromUtf8("가나"));
    // The new command takes cancel and stops; the open command takes save and reaches the save
    // dialog. Both must leave the name on the page.
    dialogs->save_choices = {SaveChoice::cancel, SaveChoice::save};
    app->on_new();
    dialogs->answers.push_back(QString());  // the save dialog of 저장 is cancelled
    app->on_open();
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[0].title, title);
    EXPECT_EQ(dialogs->questions[0].message,
              QString::fromUtf8("입력한 내용을 저장할까요?\n저장하지 않으면 입력한 내용이 사라집니다."));
    EXPECT_EQ(dialogs->proposals, std::vector<QString>{QString::fromUtf8("가나.json")});
    EXPECT_TRUE(dialogs->answers.empty());  // no open dialog was shown
    EXPECT_EQ(var("name")->text(), QString::fromUtf8("가나"));
    // This script serves the close: cancelling its question makes close() return false and the
    // window stays.
    dialogs->save_choices = {SaveChoice::cancel};
    EXPECT_FALSE(app->close());

    // 저장 writes the file and goes on; 저장 안 함 goes on without writing.
    const fs::path target = dir / "b.json";
    dialogs->save_choices = {SaveChoice::save};
    dialogs->answers.push_back(from_path(target));
    app->on_new();
    EXPECT_EQ(kelvo::cases::model::CaseData::load(target).name, "가나");
    EXPECT_EQ(var("name")->text(), QString());
    EXPECT_EQ(app->status(), QString::fromUtf8("새 서식을 시작했습니다."));

    dialogs->answers.push_back(from_path(target));
    app->on_open();
    var("name")->set_text(QString::fromUtf8("다라"));
    dialogs->save_choices = {SaveChoice::discard};
    app->on_new();
    // Once a file is associated, the question names it; the earlier question, for a case without a
    // file, used the general wording.
    EXPECT_EQ(dialogs->questions.back().message,
              QString::fromUtf8("b.json의 변경 내용을 저장할까요?\n저장하지 않으면 변경 내용이 사라집니다."));
    EXPECT_EQ(kelvo::cases::model::CaseData::load(target).name, "가나");
    EXPECT_EQ(var("name")->text(), QString());
}

TEST_F(AppTest, ClosingWithChangesSavesToTheOpenFileOrStaysOpen) {
    const fs::path target = dir / "c.json";
    dialogs->answers.push_back(from_path(target));
    // Saving the untouched case associates c.json and writes an empty name, which is the content
    // the failed save below must leave in place.
    app->on_save_as();
    var("name")->set_text(QString::fromUtf8("마바"));
    var("daily_hours")->set_text("x");
    dialogs->save_choices = {SaveChoice::save};
    EXPECT_FALSE(app->close());  // the save fails: the window stays, with what was typed
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QString::fromUtf8("저장 실패"));
    EXPECT_EQ(kelvo::cases::model::CaseData::load(target).name, "");

    var("daily_hours")->set_text("6");
    dialogs->save_choices = {SaveChoice::save};
    EXPECT_TRUE(app->close());
    EXPECT_EQ(kelvo::cases::model::CaseData::load(target).name, "마바");
    EXPECT_EQ(dialogs->proposals.size(), 1u);  // the open file is saved without a dialog
}

TEST_F(AppTest, AFieldThatDoesNotConvertIsNamedShownAndFocused) {
    struct Case {
        const char* key;  // a page field, or an allowance name
        const char* typed;
        kelvo::gui::fields::Step page;
        const char* message;
    };
    const Case cases[] = {
        {"daily_hours", "8시간", kelvo::gui::fields::Step::contract, "1일 소정근로시간: 숫자를 입력하세요 ('8시간')"},
        {"longevity_years", "3.0", kelvo::gui::fields::Step::wage, "인정 근속연수: 정수를 입력하세요 ('3.0')"},
        {"settlement_month", "2026-13", kelvo::gui::fields::Step::wage,
         "금액을 불러올 연월: 월 형식이 올바르지 않습니다: '2026-13' (예: 2026-03)"},
        {"위험수당", "1만", kelvo::gui::fields::Step::wage, "위험수당: 정수를 입력하세요 ('1만')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Assigned and not appended, because the first round starts with untouched pages and uses
        // no choice. Later rounds start with the previous round's bad value and do need it.
        dialogs->save_choices = {SaveChoice::discard};
        app->on_new();
        // The key of an allowance finds no page field, and the lookup then goes to the amounts on
        // the wage page.
        auto field = var(c.key) ? var(c.key) : amount(c.key);
        field->set_text(QString::fromUtf8(c.typed));
        // Starts from the first step, so that a fault on another page has to bring its page
        // forward.
        app->steps()->setCurrentIndex(0);
        shown.clear();
        dialogs->answers.push_back(from_path(dir / "d.json"));
        app->on_save_as();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QString::fromUtf8("저장 실패"));
        EXPECT_EQ(shown[0].message, QString::fromUtf8(c.message));
        EXPECT_EQ(app->steps()->currentIndex(), static_cast<int>(c.page));
        // QWidget::focusWidget() reports the child that would get the focus once the window is
        // active, so this works although the window is not shown.
        EXPECT_EQ(app->focusWidget(), field->widget());
        EXPECT_FALSE(fs::exists(dir / "d.json"));
    }
    // Every command that collects the pages explains the same way; of two faults the one
    // the case reports is named (the fields before the amounts).
    var("family_children")->set_text("x");
    // The last round left 1만 in an amount, so two values are unreadable at this point.
    app->on_calculate();
    EXPECT_EQ(shown.back().title, QString::fromUtf8("입력 오류"));
    EXPECT_EQ(shown.back().message, QString::fromUtf8("수당 대상 자녀 수: 정수를 입력하세요 ('x')"));
    EXPECT_EQ(app->focusWidget(), var("family_children")->widget());
}

TEST_F(AppTest, TheHrExportAsksBeforeReplacingDocuments) {
    dialogs->answers.push_back(example("daily-substitute-3weeks.json"));
    app->on_open();
    const fs::path pack = dir / "pack";
    // One of the six documents exists, and another person's file lies next to it. The question
    // must list the first and not mention the second.
    const fs::path kept = pack / to_path(QString::fromUtf8("김하늘_범죄전력조회동의서.hwpx"));
    fs::create_directories(pack);
    std::ofstream(kept) << "hand-edited";
    std::ofstream(pack / to_path(QString::fromUtf8("다른사람_근무상황부.xlsx"))) << "other";

    dialogs->answers.push_back(from_path(pack));
    dialogs->confirmations = {false};
    app->on_export_hwpx();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].title, QString::fromUtf8("덮어쓰기 확인"));
    EXPECT_EQ(dialogs->questions[0].message,
              QString::fromUtf8("선택한 폴더에 같은 이름의 인사서류가 있습니다.\n\n김하늘_범죄전력조회동의서.hwpx\n\n"
                                "덮어쓰면 이 파일의 지금 내용(직접 고친 내용 포함)이 사라집니다. 덮어쓸까요?"));
    EXPECT_EQ(dialogs->accept_texts[0], QString::fromUtf8("덮어쓰기"));
    EXPECT_EQ(std::distance(fs::directory_iterator(pack), fs::directory_iterator()), 2);  // nothing written
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(app->status(), QString::fromUtf8("불러왔습니다: daily-substitute-3weeks.json"));

    dialogs->answers.push_back(from_path(pack));
    dialogs->confirmations = {true};
    app->on_export_hwpx();
    EXPECT_EQ(app->status(), QString::fromUtf8("인사서류 6개를 내보냈습니다"));
    // The placeholder text is 11 bytes long, so a size above 100 shows that the document was
    // really replaced.
    EXPECT_GT(fs::file_size(kept), 100u);

    // All six exist now: all six are listed, in pack order.
    dialogs->answers.push_back(from_path(pack));
    dialogs->confirmations = {false};
    app->on_export_hwpx();
    ASSERT_EQ(dialogs->questions.size(), 3u);
    const QStringList lines = dialogs->questions[2].message.split('\n');
    // Heading, blank line, six names, blank line and closing question make ten lines, so the names
    // are at indexes 2 to 7.
    ASSERT_EQ(lines.size(), 10);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(fs::exists(pack / to_path(lines[i + 2]))) << lines[i + 2].toStdString();
    EXPECT_EQ(lines[2], QString::fromUtf8("김하늘_근로계약서_서약서.hwpx"));
    EXPECT_EQ(lines[7], QString::fromUtf8("김하늘_근무상황부.xlsx"));
}

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

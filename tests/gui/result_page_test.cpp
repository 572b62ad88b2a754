// The result step as the user sees it: live after edits, the summary and calendars agreeing
// with the report, and the result as a PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include "kelvo/gui/main_window.h"

using namespace kelvo::gui::window;
using kelvo::gui::DayState;
using kelvo::gui::LiveResult;
namespace fs = std::filesystem;

namespace {

// Plays the user for the window's dialogs, so no test waits for a click: the file pickers return
// what the test put in "file", messages are collected instead of shown, and ask_save answers
// "discard", so opening the next example over an edited case goes on without a question.
class Answers : public Dialogs {
public:
    std::vector<std::pair<QString, QString>> boxes;  // title, message
    // Answers both open_file and save_file, so a test sets it just before the action that asks;
    // nullopt means no file was picked.
    std::optional<QString> file;
    // The last default name passed to save_file, kept apart from the name the test then picks.
    QString proposed;
    std::optional<QString> open_file(QWidget*, const QString&, const QString&) override { return file; }
    std::optional<QString> save_file(QWidget*, const QString&, const QString&, const QString&, const QString& p) override {
        proposed = p;
        return file;
    }
    void error(QWidget*, const QString& t, const QString& m) override { boxes.emplace_back(t, m); }
    void info(QWidget*, const QString& t, const QString& m) override { boxes.emplace_back(t, m); }
    void warning(QWidget*, const QString& t, const QString& m) override { boxes.emplace_back(t, m); }
    SaveChoice ask_save(QWidget*, const QString&, const QString&) override { return SaveChoice::discard; }
};

class ResultPageTest : public ::testing::Test {
protected:
    std::unique_ptr<MainWindow> app = std::make_unique<MainWindow>();
    // Not owned: the window holds the dialogs after SetUp, so this pointer is good only while
    // "app" keeps them.
    Answers* answers = nullptr;
    fs::path dir;

    void SetUp() override {
        auto d = std::make_unique<Answers>();
        // The raw pointer has to be taken before the move, which leaves "d" null.
        answers = d.get();
        app->set_dialogs(std::move(d));
        // Process id and test name keep the folders of tests running at the same time apart; the
        // PDF test also counts the files in it.
        dir = fs::path(::testing::TempDir()) / ("kelvo_result_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void open(const char* name) {
        // The reset two lines below keeps a later dialog from answering with the example's own
        // path; a test that saves after open() must set "file" again.
        answers->file = from_path(fs::path(KELVO_SOURCE_DIR) / "examples" / name);
        app->on_open();
        answers->file.reset();
    }
    // Types into a field as a user does: the text replaces the selection through key presses.
    void type(const std::string& key, const QString& text) {
        // The key must name a field whose widget is a QLineEdit; for any other widget the cast
        // gives null and the next line fails.
        auto* edit = qobject_cast<QLineEdit*>(app->field(key)->widget());
        edit->selectAll();
        for (QChar ch : text) {
            // QLineEdit inserts the event's text, so the key code can be 0. The first character
            // replaces the selection and the rest follow at the cursor: "6" typed over "8" leaves
            // "6" with the cursor at 1. An empty text sends nothing and leaves the old value in
            // place.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
    // Keeps the event loop turning while time passes; a plain sleep would hold back the timer that
    // starts the recalculation.
    static void wait(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const ResultPage& page() const { return *app->pages().result; }
};

// The figures after "달력 자동판정" in the report, month by month.
std::vector<int> calendar_paid_days_in_report(const std::string& report) {
    std::vector<int> out;
    // The figures stand in padded columns, hence " +" before the number.
    const std::regex re("달력 자동판정 +([0-9]+) 일");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

std::string report_total(const std::string& report) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(report, m, std::regex("지급액 합계 +([0-9,]+) 원")));
    // The figure keeps its commas, so it compares as text with the table cell. Without a match the
    // group is empty and the expectation above has already failed the test.
    return m[1];
}

}  // namespace

TEST_F(ResultPageTest, SummaryTotalAndCalendarDaysAgreeWithTheReport) {
    for (const char* example : {"daily-substitute-3weeks.json", "school-year-vacations.json", "extension-switch.json",
                                "part-time-cook-across-march.json"}) {
        SCOPED_TRACE(example);
        open(example);
        const LiveResult& live = app->controller().live();
        ASSERT_EQ(live.state, LiveResult::State::computed);
        const std::string report = us(page().text()->toPlainText());
        EXPECT_EQ(report, live.report);
        // The bold total row of the table shows the report's total.
        auto* table = page().summary();
        const int last = table->rowCount() - 1;
        EXPECT_EQ(table->item(last, 0)->text(), QString::fromUtf8("합계"));
        EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QString::fromUtf8("지급액"));
        EXPECT_TRUE(table->item(last, 3)->font().bold());
        EXPECT_EQ(us(table->item(last, 3)->text()), report_total(report));

        // Each month of the monthly part: the calendar's paid days are the report's.
        const auto in_report = calendar_paid_days_in_report(report);
        std::vector<int> in_calendar;
        for (std::size_t k = 0; k < live.calendars.size(); ++k) {
            // Picking a month redraws the one calendar grid, so the cells below must be read after
            // this and before the next pick.
            page().month_choice()->setCurrentIndex(static_cast<int>(k));
            const auto& days = live.calendars[k].days;
            // Counts the empty cells before the 1st. If the month starts in column 3, the offset
            // is 3 and the 10th (i = 9) is cell 12: row 1, column 5. This relies on the 1st
            // standing in row 0.
            const int offset = page().calendar()->item(0, 0) ? 0 : [&] {
                int c = 0;
                while (!page().calendar()->item(0, c)) ++c;
                return c;
            }();
            int paid = 0;
            bool monthly = false;
            for (std::size_t i = 0; i < days.size(); ++i) {
                const int cell = offset + static_cast<int>(i);
                const auto* item = page().calendar()->item(cell / 7, cell % 7);
                ASSERT_TRUE(item);
                EXPECT_EQ(item->background().color(), day_color(days[i].state));
                EXPECT_TRUE(item->text().startsWith(QString::number(i + 1)));
                monthly = monthly || days[i].monthly;
                // Counts by the colour read back from the cell, not by the state alone, so the sum
                // is what the user sees. Days outside the monthly part may be paid too, but are
                // not in the report's monthly figure.
                paid += days[i].monthly && item->background().color() == day_color(DayState::paid);
            }
            // The lists are compared one to one, so a month without monthly days must not add a 0
            // the report has no line for.
            if (monthly) in_calendar.push_back(paid);
        }
        EXPECT_EQ(in_calendar, in_report);
    }
}

TEST_F(ResultPageTest, EditsRecalculateAfterThePauseWithoutMovingTheCursor) {
    open("daily-substitute-3weeks.json");
    EXPECT_EQ(app->status(), QString::fromUtf8("불러왔습니다: daily-substitute-3weeks.json")) << "kept after the refresh";
    EXPECT_EQ(page().state_line()->text(), QString::fromUtf8("산정 완료 — 지급액 합계 1,748,960원"));

    // Six hours in place of eight: 1,748,960 x 6 / 8 = 1,311,720, the total expected after the
    // click.
    type("daily_hours", "6");
    auto* edit = qobject_cast<QLineEdit*>(app->field("daily_hours")->widget());
    EXPECT_TRUE(app->recalc_pending());
    // Showing the result step never shows the result of values no longer typed.
    app->nav_buttons()[5]->click();
    EXPECT_FALSE(app->recalc_pending());
    EXPECT_EQ(page().state_line()->text(), QString::fromUtf8("산정 완료 — 지급액 합계 1,311,720원"));
    EXPECT_EQ(app->status(), page().state_line()->text());
    // One typed character leaves the cursor at 1 with nothing selected; a refresh that wrote the
    // value back into the field would disturb one or the other.
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_FALSE(edit->hasSelectedText());

    // A value that does not convert: the field is marked, nothing is asked, no result shows.
    app->nav_buttons()[1]->click();
    type("daily_hours", "x");
    // Here the pause has to run out by itself, since no click forces the recalculation; the 200 ms
    // are slack for the timer.
    wait(RECALC_PAUSE_MS + 200);
    EXPECT_EQ(app->status(), QString::fromUtf8("1일 소정근로시간: 숫자를 입력하세요 ('x')"));
    EXPECT_EQ(app->status_severity(), kelvo::gui::Severity::error);
    EXPECT_TRUE(edit->property("fault").toBool());
    EXPECT_EQ(edit->toolTip(), app->status());
    EXPECT_TRUE(page().text()->toPlainText().isEmpty());
    EXPECT_TRUE(answers->boxes.empty());
    EXPECT_EQ(app->steps()->currentIndex(), 1);

    // A good value must take away the mark and bring back the first total; settle() gets there
    // without waiting out the pause.
    type("daily_hours", "8");
    app->settle();
    EXPECT_FALSE(edit->property("fault").toBool());
    EXPECT_EQ(app->status(), QString::fromUtf8("산정 완료 — 지급액 합계 1,748,960원"));
}

TEST_F(ResultPageTest, PdfOfTheResultOrWhyNot) {
    answers->file = from_path(dir / "x.pdf");
    app->on_save_pdf();  // the new case does not compute
    // The refusal must come as exactly one box although a file name was ready, and must leave no
    // file behind.
    ASSERT_EQ(answers->boxes.size(), 1u);
    EXPECT_EQ(answers->boxes[0].first, QString::fromUtf8("PDF로 저장"));
    EXPECT_TRUE(answers->boxes[0].second.contains(QString::fromUtf8("성명을 입력하세요")));
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));

    open("daily-substitute-3weeks.json");
    answers->file = from_path(dir / "결과.pdf");
    app->on_save_pdf();
    EXPECT_EQ(answers->proposed, QString::fromUtf8("김하늘_산정결과.pdf"));
    EXPECT_EQ(app->status(), QString::fromUtf8("PDF로 저장했습니다: 결과.pdf"));
    std::ifstream in(dir / "결과.pdf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // rfind with position 0 matches only at the very start, where a PDF has its signature.
    EXPECT_EQ(bytes.str().rfind("%PDF", 0), 0u);
    // Has to be counted before the text file below is written into the same folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
    // An independent reader finds the worker and the total in the text.
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        // Reached only where pdftotext can be run; elsewhere the checks above have to do. The
        // quotes keep the shell from splitting the paths.
        const fs::path txt = dir / "t.txt";
        ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + (dir / "결과.pdf").string() + "' '" + txt.string() + "'").c_str()), 0);
        std::ifstream t(txt);
        std::stringstream text;
        text << t.rdbuf();
        EXPECT_NE(text.str().find("김하늘"), std::string::npos);
        EXPECT_NE(text.str().find("1,748,960"), std::string::npos);
        // The page numbers at the foot ("1 / 2"; the reader may drop the spaces).
        EXPECT_TRUE(std::regex_search(text.str(), std::regex("\\b1 ?/ ?[0-9]+\\s")));
    }
}

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "kelvo/gui/date_field.h"
#include "kelvo/gui/money_field.h"
#include "kelvo/gui/widgets.h"

using namespace kelvo::gui::widgets;

namespace {

// (row, column, column span) of a field's input in its card grid.
std::tuple<int, int, int> cell_of(const Form& f, const VarPtr& v) {
    auto* grid = static_cast<QGridLayout*>(f.card()->layout());
    int index = grid->indexOf(v->widget());
    int row, col, rs, cs;
    grid->getItemPosition(index, &row, &col, &rs, &cs);
    return {row, col, cs};
}

}  // namespace

TEST(FormLayout, NarrowFieldsPairUpAndWideFieldsTakeARow) {
    Form f(nullptr);
    f.section("카드");
    auto a = f.entry("a", "A");
    auto b = f.entry("b", "B");
    auto c = f.entry("c", "C");
    EXPECT_EQ(cell_of(f, a), std::make_tuple(1, 1, 1));
    EXPECT_EQ(cell_of(f, b), std::make_tuple(1, 4, 1));
    EXPECT_EQ(cell_of(f, c), std::make_tuple(3, 1, 1));
    auto wide = f.entry("w", "W", {}, 40);  // the waiting field keeps its row to itself
    EXPECT_EQ(cell_of(f, wide), std::make_tuple(5, 1, 4));
    auto narrow = f.entry("n", "N", {}, 39);
    EXPECT_EQ(cell_of(f, narrow), std::make_tuple(7, 1, 1));
    auto box = f.checkbox("k", "K");  // a check box joins on the right
    EXPECT_EQ(cell_of(f, box), std::make_tuple(7, 4, 1));
    ASSERT_EQ(f.vars.size(), 6u);
    EXPECT_EQ(f.vars[3].first, "w");
}

TEST(FormLayout, FirstFieldWithoutSectionLandsInAnUntitledCardAndButtonsStartANewRow) {
    Form f(nullptr);
    auto a = f.entry("a", "A");
    EXPECT_EQ(cell_of(f, a), std::make_tuple(0, 1, 1));
    f.button("B", [] {});
    EXPECT_EQ(f.row(), 4);  // the left field stays alone; the button took rows 2-3
    EXPECT_EQ(f.col(), 0);
}

// A choice box with long entries and a note under the left field must not make the left and
// right inputs differ, nor the form wider than its canvas.
TEST(FormLayout, InputColumnsShareTheWidthAndTheFormFitsItsCanvas) {
    Form f(nullptr);
    f.section("카드");
    auto left = f.entry("a", "A", "설명이 붙은 왼쪽 칸의 안내 문구가 길게 이어집니다");
    auto right = f.combo("b", "B", {"아주 긴 이름의 선택지가 여기에 있고 더 길게 이어지는 항목", "나"});
    f.resize(700, 400);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(left->widget()->width(), right->widget()->width());
    EXPECT_GT(left->widget()->width(), 100);
    EXPECT_LE(f.card()->mapTo(&f, QPoint(f.card()->width(), 0)).x(), f.canvas()->viewport()->width());
}

TEST(FormLayout, NoteWrapWidthsFollowTheCard) {
    EXPECT_EQ(note_wrap_width(800, true), 600);
    EXPECT_EQ(note_wrap_width(800, false), 207);
    EXPECT_EQ(note_row_wrap_width(800), 760);
    EXPECT_EQ(note_wrap_width(400, true), 200);
    EXPECT_EQ(note_wrap_width(400, false), 160);
    EXPECT_EQ(note_row_wrap_width(400), 360);
}

TEST(FormLayout, OneWheelNotchIsOneUnit) {
    EXPECT_EQ(wheel_units(120), -1);
    EXPECT_EQ(wheel_units(-240), 2);
    EXPECT_EQ(wheel_units(60), 0);
    EXPECT_EQ(wheel_units(-60), 0);
}

TEST(FormChoiceBox, ShowsAValueOutsideItsListUntilAnotherIsPicked) {
    Form f(nullptr);
    auto v = f.combo("job", "직종", {"가", "나"});
    v->set_text("옛 직종");
    EXPECT_EQ(v->text(), QString("옛 직종"));
    auto* box = static_cast<ChoiceBox*>(v->widget());
    EXPECT_EQ(box->count(), 3);
    v->set_text("나");
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(v->text(), QString("나"));
}

TEST(OneLineField, LineBreaksAndTabsBecomeOneSpace) {
    const struct {
        const char* in;
        int cursor;
        const char* out;
        int moved;
    } cases[] = {
        {"김하늘", 3, "김하늘", 3},
        {"김\n하늘", 4, "김 하늘", 4},
        {"a\r\n\r\nb", 6, "a b", 3},      // one run, one space
        {"a \t b  c", 6, "a b  c", 4},     // the run around a tab collapses, plain spaces stay
        {"a\n\nb", 2, "a b", 2},           // a cursor inside the run lands after the space
        {"a\nb\nc", 1, "a b c", 1},        // a cursor before a run stays
        {"x\u2028y\u0085z\vw", 7, "x y z w", 7},
        {"\n성명\n", 4, " 성명 ", 4},
    };
    for (const auto& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(one_line(QString::fromUtf8(c.in), &cursor), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(cursor, c.moved) << c.in;
    }
}

TEST(OneLineField, EntriesApplyItToPastedInsertedAndSetText) {
    Form f(nullptr);
    auto v = f.entry("name", "성명");
    auto* edit = static_cast<QLineEdit*>(v->widget());
    QGuiApplication::clipboard()->setText(QString::fromUtf8("김\n하늘\n"));
    edit->paste();
    EXPECT_EQ(edit->text(), QString::fromUtf8("김 하늘 "));
    EXPECT_EQ(edit->cursorPosition(), 5);
    edit->insert(QString::fromUtf8("\t님"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("김 하늘 님"));
    v->set_text(QString::fromUtf8("가\r\n나"));
    EXPECT_EQ(v->text(), QString::fromUtf8("가 나"));
}

TEST(MoneyField, GroupsDigitsKeepsTheCursorAmongThemAndGivesPlainDigits) {
    const struct {
        const char* in;
        int cursor;
        const char* out;
        int moved;
    } cases[] = {
        {"2144500", 7, "2,144,500", 9},
        {"2,1445,00", 6, "2,144,500", 7},   // a digit typed inside: the cursor stays after it
        {"214,500", 0, "214,500", 0},
        {"1000", 1, "1,000", 1},
        {"999", 3, "999", 3},
        {"", 0, "", 0},
        {"214만", 4, "214만", 4},            // not a number: left as typed for the field's message
        {"-1000", 5, "-1000", 5},
    };
    for (const auto& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(group_thousands(QString::fromUtf8(c.in), &cursor), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(cursor, c.moved) << c.in;
    }
    Form f(nullptr);
    auto v = f.money("amount_기본급", "기본급");
    auto* edit = static_cast<QLineEdit*>(v->widget());
    v->set_text("2144500");
    EXPECT_EQ(edit->text(), QString("2,144,500"));
    EXPECT_EQ(v->text(), QString("2144500"));
    edit->setText(QString::fromUtf8("2,144,500원"));
    EXPECT_EQ(v->text(), QString::fromUtf8("2,144,500원"));  // the case model names what is wrong
}

TEST(DateField, PickedDaysReplaceOrJoinTheList) {
    const QDate day(2026, 3, 12);
    EXPECT_EQ(picked_text("2026-01-01", day, DatePick::replace), QString("2026-03-12"));
    EXPECT_EQ(picked_text("", day, DatePick::append), QString("2026-03-12"));
    EXPECT_EQ(picked_text("2026-03-05,2026-03-06 ", day, DatePick::append), QString("2026-03-05, 2026-03-06, 2026-03-12"));
    EXPECT_EQ(picked_text("2026-03-12, 2026-03-05", day, DatePick::append), QString("2026-03-12, 2026-03-05"));
    EXPECT_EQ(shown_day("2026-03-05, 2026-04-01"), QDate(2026, 4, 1));
    EXPECT_EQ(shown_day("3월 5일"), QDate::currentDate());
}

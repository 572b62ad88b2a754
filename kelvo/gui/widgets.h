// The form builder: pages written as a short list of calls (cards and fields in two columns).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>

#include <functional>

namespace kelvo::gui::widgets {

inline constexpr int CARD_GAP = 16;
inline constexpr int CARD_PAD_X = 20;
inline constexpr int COL_GAP = 26;
inline constexpr int LABEL_MIN = 152;
inline constexpr int ROW_GAP = 14;
inline constexpr int WIDE_HINT = 40;
inline constexpr int NOTE_MIN_WRAP = 160;
inline constexpr const char* BG = "#F7F5F0";
inline constexpr const char* SURFACE = "#FFFFFF";
inline constexpr const char* BORDER = "#DDDCD6";

// Wrap width of a field's note under a card `card_width` pixels wide.
int note_wrap_width(int card_width, bool wide);
// Wrap width of a note row across the whole card.
int note_row_wrap_width(int card_width);
// Scroll units of one wheel event: one per standard notch, toward the end for a negative delta.
int wheel_units(int delta);
// `text` kept on one line: every run of white space that holds a line break or a tab becomes
// one space; `cursor`, a position in `text`, is moved along (nullptr: none).
QString one_line(const QString& text, int* cursor = nullptr);
// Makes `edit` apply `one_line` to every text that enters it: typed, pasted, dropped or set.
void keep_one_line(QLineEdit* edit);

// A read-only choice box that still shows a value outside its list (from an older file)
// until the user picks another.
class ChoiceBox : public QComboBox {
public:
    ChoiceBox(const QStringList& values, QWidget* parent = nullptr);
    void set_value(const QString& value);
    QString value() const { return currentText(); }

protected:
    void wheelEvent(QWheelEvent* e) override;  // the form scrolls instead

private:
    int foreign_index_ = -1;
};

// The value holder of one input: a text, or a true/false value for a check box.
class Var {
public:
    explicit Var(QLineEdit* e, bool money = false) : entry_(e), money_(money) {}
    explicit Var(ChoiceBox* c) : choice_(c) {}
    explicit Var(QCheckBox* b) : check_(b) {}

    bool is_bool() const { return check_ != nullptr; }
    QString text() const;
    void set_text(const QString& t);
    bool checked() const { return check_ && check_->isChecked(); }
    void set_checked(bool v) {
        if (check_) check_->setChecked(v);
    }
    QWidget* widget() const;

    QString label;  // the field's label on screen

private:
    QLineEdit* entry_ = nullptr;
    bool money_ = false;  // shown grouped, given as plain digits
    ChoiceBox* choice_ = nullptr;
    QCheckBox* check_ = nullptr;
};

using VarPtr = std::shared_ptr<Var>;

class Form : public QFrame {
public:
    explicit Form(QWidget* master);

    void section(const QString& title = {});
    VarPtr entry(const std::string& key, const QString& label, const QString& note = {}, int width = 28);
    VarPtr combo(const std::string& key, const QString& label, const QStringList& values, const QString& note = {},
                 int width = 26);
    VarPtr number(const std::string& key, const QString& label, const QString& note = {}, int width = 14);
    VarPtr money(const std::string& key, const QString& label, const QString& note = {}, int width = 16);
    // A date field with its calendar button; `list`: a list of dates the calendar adds to.
    VarPtr date(const std::string& key, const QString& label, const QString& note, int width, bool list);
    VarPtr checkbox(const std::string& key, const QString& label, const QString& note = {});
    QPushButton* button(const QString& label, std::function<void()> command);
    void note_row(const QString& text);
    QFrame* custom_row(std::pair<int, int> pady = {0, 10});

    // Key to value holder, in the order the fields were added.
    std::vector<std::pair<std::string, VarPtr>> vars;

    QScrollArea* canvas() const { return canvas_; }
    QFrame* card() const { return card_; }
    int row() const { return row_; }
    int col() const { return col_; }

private:
    QScrollArea* canvas_;
    QFrame* body_;
    QFrame* card_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int card_row_ = 0;
    int row_ = 0;
    int col_ = 0;

    void ensure_card();
    void newline();
    void place(const QString& label, QWidget* widget, const QString& note, bool wide, bool stretch = true);
    void follow_width(QFrame* card, class QLabel* note, bool wide);
    VarPtr add(const std::string& key, VarPtr var, const QString& label);
};

}  // namespace kelvo::gui::widgets

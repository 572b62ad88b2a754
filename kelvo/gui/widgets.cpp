/*
 * Builds a scrolling page of cards whose fields run in two columns, and wraps each input in a
 * value holder that is read and written by key. A page calls the Form methods in screen order: a
 * section starts a card, and a field method makes its widget, has it placed in the grid and
 * registers its holder. They all share the current card and the position in it, so the order of
 * calls is the layout. Notes follow the card's width through resize filters, and one filter on the
 * scroll area handles the wheel.
 */
#include "kelvo/gui/widgets.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QValidator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "kelvo/gui/date_field.h"
#include "kelvo/gui/money_field.h"

namespace kelvo::gui::widgets {

namespace {

// Calls `f` with the new width whenever `target` is resized.
class ResizeWatcher : public QObject {
public:
    // As a child of `target` the watcher is deleted with it, so callers create it and keep no
    // pointer.
    ResizeWatcher(QWidget* target, std::function<void(int)> f) : QObject(target), f_(std::move(f)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) f_(static_cast<QResizeEvent*>(e)->size().width());
        // False passes the event on, as `target` still has to handle its own resize.
        return false;
    }

private:
    std::function<void(int)> f_;
};

// One wheel notch scrolls the form one unit, wherever inside it the wheel turns.
class WheelRouter : public QObject {
public:
    // The filter sits on the viewport because wheel events that the inputs ignore climb their
    // parents up to it.
    explicit WheelRouter(QScrollArea* area) : QObject(area), area_(area) { area->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return false;
        int units = wheel_units(static_cast<QWheelEvent*>(e)->angleDelta().y());
        auto* bar = area_->verticalScrollBar();
        // With the form's step of 48, one notch toward the user (-120) is one unit and moves the
        // page down 48 pixels; setValue clamps at both ends.
        bar->setValue(bar->value() + units * bar->singleStep());
        // The event stops here, or the scroll area would scroll a second time by its own rule.
        return true;
    }

private:
    QScrollArea* area_;
};

// Line breaks of every kind, and the tab: what a one-line field must not hold.
bool breaks_line(QChar c) {
    // one_line looks for these only inside runs of QChar::isSpace, so a character added here must
    // count as white space there too.
    switch (c.unicode()) {
        case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case 0x85: case 0x2028: case 0x2029:
            return true;
        default:
            return false;
    }
}

// A validator that never refuses, only rewrites: QLineEdit runs it on every change.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        // Text without a break is not rewritten, so ordinary typing keeps its double spaces and
        // its cursor.
        if (std::any_of(input.cbegin(), input.cend(), breaks_line)) input = one_line(input, &pos);
        return Acceptable;
    }
};

QLabel* note_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("note");
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

// Takes off both side pads and the label column; a half-width field also loses the second label
// and the column gap before the rest is halved. A card of 800 leaves 800 - 40 - 152 = 608, so a
// wide note wraps at 600 and a narrow one at (608 - 152 - 26) / 2 - 8 = 207. A narrow card falls
// back to NOTE_MIN_WRAP.
int note_wrap_width(int card_width, bool wide) {
    int free = card_width - 2 * CARD_PAD_X - LABEL_MIN;
    const int half = free - LABEL_MIN - COL_GAP;
    // Plain division rounds toward zero; this rounds down for a negative half too, so -71 gives
    // -36.
    const int floor_half = half >= 0 ? half / 2 : -((-half + 1) / 2);
    const int wrap = wide ? free - 8 : floor_half - 8;
    return std::max(NOTE_MIN_WRAP, wrap);
}

// No label column comes off, since the row spans the whole grid: 800 gives 760, and 200 or less
// gives 160.
int note_row_wrap_width(int card_width) { return std::max(NOTE_MIN_WRAP, card_width - 2 * CARD_PAD_X); }

// Qt counts 120 per notch, positive away from the user, while scroll bar values grow downward: 120
// gives -1 and -240 gives 2.
int wheel_units(int delta) { return -delta / 120; }

// Works through the text by runs of white space. In "ab", space, line break, space, "cd" with the
// cursor at 5 (before "c"), the run covers 2 to 5 and shrinks to one space, so the cursor moves
// back by 5 - 2 - 1 = 2 and still stands before "c" at 3.
QString one_line(const QString& text, int* cursor) {
    QString out;
    out.reserve(text.size());
    int moved = cursor ? *cursor : 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        bool collapse = false;
        while (end < text.size() && text[end].isSpace()) collapse = breaks_line(text[end++]) || collapse;
        // A run of spaces alone is kept as it is, whatever its length.
        if (!collapse) {
            out += text.mid(i, end - i);
        } else {
            // A cursor inside or after the run moves back by what the run lost.
            if (cursor && *cursor > i) moved -= static_cast<int>(std::min(end, qsizetype(*cursor)) - i) - 1;
            out += u' ';
        }
        i = end;
    }
    // The cursor is written back only now because the loop compares it with positions in the
    // original text.
    if (cursor) *cursor = moved;
    return out;
}

// The edit is made the validator's parent because setValidator does not take ownership.
void keep_one_line(QLineEdit* edit) { edit->setValidator(new OneLineValidator(edit)); }

ChoiceBox::ChoiceBox(const QStringList& values, QWidget* parent) : QComboBox(parent) {
    addItems(values);
    setEditable(false);
    // StrongFocus leaves out focus by wheel, so scrolling over a box does not make it the active
    // input.
    setFocusPolicy(Qt::StrongFocus);
    // Once the user picks a listed value, the value from outside the list goes away.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // `activated` comes from the user's choice and not from setCurrentIndex, so set_value does
        // not trigger this. Picking the foreign value itself again keeps it.
        if (foreign_index_ >= 0 && index != foreign_index_) {
            // The text is taken before the removal and looked up again after it, since removing an
            // item can change the current index.
            QString picked = itemText(index);
            removeItem(foreign_index_);
            foreign_index_ = -1;
            setCurrentIndex(findText(picked));
        }
    });
}

// Keeps at most one foreign value, and keeps it last so that the listed indexes do not shift. With
// A and B listed, setting X puts it at index 2, setting Y then replaces it at 2, and setting A
// removes Y and selects index 0.
void ChoiceBox::set_value(const QString& value) {
    if (foreign_index_ >= 0) {
        removeItem(foreign_index_);
        foreign_index_ = -1;
    }
    int i = findText(value);
    if (i < 0) {
        addItem(value);
        foreign_index_ = count() - 1;
        i = foreign_index_;
    }
    setCurrentIndex(i);
}

// An ignored event passes to the parent widgets until WheelRouter takes it at the viewport;
// handled here, it would change the value while the user scrolls.
void ChoiceBox::wheelEvent(QWheelEvent* e) { e->ignore(); }

// A check box has no text: it gives an empty string, and set_text leaves it alone. Its state goes
// through checked and set_checked.
QString Var::text() const {
    if (entry_) return money_ ? plain_amount(entry_->text()) : entry_->text();
    if (choice_) return choice_->value();
    return {};
}

void Var::set_text(const QString& t) {
    if (entry_) {
        entry_->setText(t);
        // setText leaves the cursor at the end; moving it back shows the start of a text longer
        // than the field.
        entry_->setCursorPosition(0);
    }
    if (choice_) choice_->set_value(t);
}

QWidget* Var::widget() const {
    if (entry_) return entry_;
    if (choice_) return choice_;
    return check_;
}

Form::Form(QWidget* master) : QFrame(master) {
    setObjectName("formSurface");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    canvas_ = new QScrollArea(this);
    canvas_->setObjectName("formCanvas");
    canvas_->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, which is why the horizontal bar can stay off.
    canvas_->setWidgetResizable(true);
    canvas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport's width the same when the content outgrows it,
    // so notes do not rewrap at that point.
    canvas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    canvas_->verticalScrollBar()->setSingleStep(48);
    body_ = new QFrame;
    body_->setObjectName("formSurface");
    auto* body_layout = new QGridLayout(body_);
    body_layout->setContentsMargins(0, 0, 12, 8);
    body_layout->setSpacing(0);
    body_layout->setColumnStretch(0, 1);
    canvas_->setWidget(body_);
    outer->addWidget(canvas_);
    new WheelRouter(canvas_);
}

// Points card_, grid_, row_ and col_ at a new card below the last one, so the fields that follow
// land in it. Nothing can be added to an earlier card after that.
void Form::section(const QString& title) {
    auto* body_layout = static_cast<QGridLayout*>(body_->layout());
    // Rows stay at the top; a last stretching row takes the remaining height.
    body_layout->setRowStretch(card_row_, 0);
    auto* shell = new QFrame(body_);
    shell->setObjectName("cardShell");
    auto* shell_layout = new QVBoxLayout(shell);
    // Leaves one pixel of the shell visible around the card.
    shell_layout->setContentsMargins(1, 1, 1, 1);
    card_ = new QFrame(shell);
    card_->setObjectName("card");
    shell_layout->addWidget(card_);
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, CARD_GAP);
    holder->addWidget(shell);
    body_layout->addLayout(holder, card_row_, 0);
    ++card_row_;
    body_layout->setRowStretch(card_row_, 1);

    grid_ = new QGridLayout(card_);
    grid_->setContentsMargins(CARD_PAD_X, 16, CARD_PAD_X, 18);
    grid_->setHorizontalSpacing(0);
    grid_->setVerticalSpacing(0);
    // Five columns: label, input, gap, label, input. Only the two input columns stretch, and
    // equally.
    grid_->setColumnMinimumWidth(0, LABEL_MIN);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnMinimumWidth(2, COL_GAP);
    grid_->setColumnMinimumWidth(3, LABEL_MIN);
    grid_->setColumnStretch(4, 1);
    row_ = 0;
    col_ = 0;
    if (!title.isEmpty()) {
        auto* t = new QLabel(title, card_);
        t->setObjectName("sectionTitle");
        t->setContentsMargins(0, 0, 0, 14);
        grid_->addWidget(t, 0, 0, 1, 5, Qt::AlignLeft);
        // The title fills grid row 0, so fields start at row 1; without a title they start at 0.
        row_ = 1;
    }
}

// Field methods call this before they create a widget with card_ as its parent; on a page with no
// section yet, that parent would be null.
void Form::ensure_card() {
    if (!card_) section();
}

// Closes a row that holds one narrow field. A row not yet begun is left alone, so repeated calls
// make no empty rows.
void Form::newline() {
    if (col_ == 1) {
        row_ += 2;
        col_ = 0;
    }
}

// Each field takes two grid rows: the input, then its note or the gap. From row 1, a narrow field
// goes to columns 0 and 1, the next narrow one to 3 and 4 of the same row, and row_ becomes 3. A
// wide field after the first one would instead start at row 3 and leave the right half of row 1
// empty.
void Form::place(const QString& label, QWidget* widget, const QString& note, bool wide, bool stretch) {
    ensure_card();
    if (wide) newline();
    const int base = col_ == 0 ? 0 : 3;
    const int row = row_;
    auto* l = new QLabel(label, card_);
    l->setObjectName("fieldLabel");
    l->setContentsMargins(0, 0, 12, 0);
    grid_->addWidget(l, row, base, Qt::AlignLeft | Qt::AlignVCenter);
    // Four columns reach from the first input to the last, across the second label and the gap.
    const int span = wide ? 4 : 1;
    if (stretch) {
        // The input columns share the free width equally: an input's own preferred width (a
        // choice box's longest entry) must neither widen its column nor the form.
        widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
        grid_->addWidget(widget, row, base + 1, 1, span);
    } else {
        grid_->addWidget(widget, row, base + 1, 1, span, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // This is a minimum: a note makes the row taller, for the neighbouring field as well.
    grid_->setRowMinimumHeight(row + 1, ROW_GAP);
    if (!note.isEmpty()) {
        // The note wraps at the cell's width, at most at its wrap width. It sits in a holder that
        // fills the cell, so that neither its text width nor its wrap width sizes the column.
        auto* holder = new QWidget(card_);
        holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* holder_layout = new QHBoxLayout(holder);
        holder_layout->setContentsMargins(0, 0, 0, 0);
        // Left, but not top: a layout aligned vertically gives the note its size hint's height,
        // which is a line short where the hint's width is wider than the cell. The text keeps
        // to the top of a taller row by its own alignment.
        holder_layout->setAlignment(Qt::AlignLeft);
        auto* n = note_label(note, holder);
        n->setContentsMargins(0, 4, 0, 6);
        n->setSizePolicy(QSizePolicy::Expanding, n->sizePolicy().verticalPolicy());
        holder_layout->addWidget(n);
        grid_->addWidget(holder, row + 1, base + 1, 1, span);
        follow_width(card_, n, wide);
    }
    if (wide || col_ == 1) {
        row_ += 2;
        col_ = 0;
    } else {
        col_ = 1;
    }
}

// Watches the card because note_wrap_width starts from the card's width. `note` has to be inside
// that card, so that the captured pointer is not used after the note is gone.
void Form::follow_width(QFrame* card, QLabel* note, bool wide) {
    new ResizeWatcher(card, [note, wide](int w) { note->setMaximumWidth(note_wrap_width(w, wide)); });
}

// A key used again replaces the holder in its old place, so vars has one entry per key and the
// order stays.
VarPtr Form::add(const std::string& key, VarPtr var, const QString& label) {
    var->label = label;
    for (auto& [k, v] : vars)
        if (k == key) {
            v = var;
            return var;
        }
    vars.emplace_back(key, var);
    return var;
}

// `width` is not a size in pixels or characters: it only decides between half a row and, from
// WIDE_HINT (40) up, a full one.
VarPtr Form::entry(const std::string& key, const QString& label, const QString& note, int width) {
    ensure_card();
    auto* e = new QLineEdit(card_);
    keep_one_line(e);
    place(label, e, note, width >= WIDE_HINT);
    return add(key, std::make_shared<Var>(e), label);
}

VarPtr Form::combo(const std::string& key, const QString& label, const QStringList& values, const QString& note,
                   int width) {
    ensure_card();
    auto* c = new ChoiceBox(values, card_);
    place(label, c, note, width >= WIDE_HINT);
    return add(key, std::make_shared<Var>(c), label);
}

// Differs from entry only in its default width; 14 and 28 are both below WIDE_HINT, so both take
// half a row.
VarPtr Form::number(const std::string& key, const QString& label, const QString& note, int width) {
    return entry(key, label, note, width);
}

VarPtr Form::money(const std::string& key, const QString& label, const QString& note, int width) {
    ensure_card();
    auto* e = new QLineEdit(card_);
    keep_grouped(e);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(label, e, note, width >= WIDE_HINT);
    // The flag makes Var::text pass the shown amount through plain_amount.
    return add(key, std::make_shared<Var>(e, true), label);
}

// The holder puts the edit and its button into one grid cell, with the edit taking the spare
// width. The Var wraps only the edit, so Var::widget gives the edit and not the holder.
VarPtr Form::date(const std::string& key, const QString& label, const QString& note, int width, bool list) {
    ensure_card();
    auto* holder = new QWidget(card_);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto* e = new QLineEdit(holder);
    keep_one_line(e);
    h->addWidget(e, 1);
    h->addWidget(date_button(e, list ? DatePick::append : DatePick::replace, holder));
    place(label, holder, note, width >= WIDE_HINT);
    return add(key, std::make_shared<Var>(e), label);
}

VarPtr Form::checkbox(const std::string& key, const QString& label, const QString& note) {
    ensure_card();
    auto* b = new QCheckBox(card_);
    // Not stretched, so the box keeps its own size at the left of the cell.
    place(label, b, note, false, false);
    return add(key, std::make_shared<Var>(b), label);
}

// `command` must hold a callable, as calling an empty std::function throws. The button is the
// connection's context, so the connection ends with it.
QPushButton* Form::button(const QString& label, std::function<void()> command) {
    ensure_card();
    newline();
    auto* b = new QPushButton(label, card_);
    b->setObjectName("secondary");
    QObject::connect(b, &QPushButton::clicked, b, [command = std::move(command)] { command(); });
    auto* wrap = new QFrame(card_);
    wrap->setObjectName("card");
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(0, 2, 0, 2);
    l->addWidget(b, 0, Qt::AlignLeft);
    // Starts at column 1 to line up with the inputs, not the labels.
    grid_->addWidget(wrap, row_, 1, 1, 4, Qt::AlignLeft);
    row_ += 2;
    return b;
}

void Form::note_row(const QString& text) {
    ensure_card();
    newline();
    auto* n = note_label(text, card_);
    n->setContentsMargins(0, 0, 0, 12);
    grid_->addWidget(n, row_, 0, 1, 5);
    new ResizeWatcher(card_, [n](int w) { n->setMaximumWidth(note_row_wrap_width(w)); });
    row_ += 2;
}

// Returns an empty frame with no layout, for the caller to fill; `pady` is the space above and
// below it.
QFrame* Form::custom_row(std::pair<int, int> pady) {
    ensure_card();
    newline();
    auto* wrap = new QFrame(card_);
    wrap->setObjectName("card");
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(0, pady.first, 0, pady.second);
    auto* frame = new QFrame(wrap);
    frame->setObjectName("card");
    l->addWidget(frame);
    grid_->addWidget(wrap, row_, 0, 1, 5);
    row_ += 2;
    return frame;
}

}  // namespace kelvo::gui::widgets

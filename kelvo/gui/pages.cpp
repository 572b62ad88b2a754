// The six pages of the window: five input forms and the result page.
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

#include "kelvo/case/choices.h"
#include "kelvo/gui/main_window.h"
#include "kelvo/rules/monthly.h"

namespace kelvo::gui::window {

namespace {

// Makes combo box entries from a fixed choice array, in the array's order. The size is passed
// along because a string_view need not end in a zero byte.
template <size_t N>
QStringList list(const std::array<std::string_view, N>& values) {
    QStringList out;
    for (auto v : values) out << QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    return out;
}

// The Korean literals are decoded as UTF-8 here, so the text does not depend on the system's code
// page setting.
QString u(const char* s) { return QString::fromUtf8(s); }

// The vacation and cleaning-day entry: kind, start, end and the button that adds the row.
void calendar_entry_row(MainWindow& w, widgets::Form* f) {
    // The row is the Qt parent of the widgets below and deletes them; the window's pointers to
    // them do not own anything.
    QFrame* row = f->custom_row({0, 10});
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // The layout adds no gaps of its own. The visible ones are explicit: 4 pixels between a label
    // and its field, 12 between one pair and the next.
    h->setSpacing(0);
    auto label = [&](const char* text) {
        auto* l = new QLabel(u(text), row);
        h->addWidget(l);
        h->addSpacing(4);
    };
    label("구분");
    // These inputs are kept in window members instead of being added to the form under a key, so
    // code elsewhere reaches them through the window.
    w.calendar_kind = new widgets::ChoiceBox(list(cases::choices::CALENDAR_KINDS), row);
    w.calendar_kind->setMinimumContentsLength(10);
    h->addWidget(w.calendar_kind);
    h->addSpacing(12);
    label("시작일");
    w.calendar_start = new QLineEdit(row);
    widgets::keep_one_line(w.calendar_start);
    // About 13 characters: a date with room to spare.
    w.calendar_start->setFixedWidth(w.calendar_start->fontMetrics().horizontalAdvance(QString(13, '0')) + 22);
    h->addWidget(w.calendar_start);
    h->addSpacing(12);
    label("종료일");
    w.calendar_end = new QLineEdit(row);
    widgets::keep_one_line(w.calendar_end);
    // Reads the width just fixed on the start field, so this has to come after that call.
    w.calendar_end->setFixedWidth(w.calendar_start->width());
    h->addWidget(w.calendar_end);
    h->addSpacing(12);
    auto* add = new QPushButton(u("행 추가"), row);
    add->setObjectName("secondary");
    // The window is the connection's context object: when it is destroyed the connection goes too,
    // and the lambda cannot run with a dangling reference.
    QObject::connect(add, &QPushButton::clicked, &w, [&w] { w._add_calendar_row(); });
    h->addWidget(add);
    // Takes the spare width, which keeps the fields and the button together at the left.
    h->addStretch(1);
}

// The rows entered so far, with the button that deletes the selected ones.
void calendar_table_row(MainWindow& w, widgets::Form* f) {
    QFrame* row = f->custom_row({0, 4});
    auto* g = new QGridLayout(row);
    g->setContentsMargins(0, 0, 0, 0);
    // The table's column gets all extra width; the button's column keeps its natural size.
    g->setColumnStretch(0, 1);
    // Starts without rows. The column order is kind, start, end, as in the entry row above it, and
    // code that fills or reads cells has to follow it.
    w.calendar_tree = new QTableWidget(0, 3, row);
    w.calendar_tree->setHorizontalHeaderLabels({u("구분"), u("시작일"), u("종료일")});
    w.calendar_tree->verticalHeader()->setVisible(false);
    // The height calculation further down counts rows of this same 32 pixels; change both
    // together.
    w.calendar_tree->verticalHeader()->setDefaultSectionSize(32);
    w.calendar_tree->setColumnWidth(0, 120);
    w.calendar_tree->setColumnWidth(1, 150);
    w.calendar_tree->setColumnWidth(2, 150);
    w.calendar_tree->horizontalHeader()->setStretchLastSection(false);
    // A click marks the whole row, and Ctrl or Shift marks several, which suits a button that
    // works on selected rows.
    w.calendar_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    w.calendar_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be typed into. To correct a row the user deletes it and adds it again.
    w.calendar_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w.calendar_tree->setShowGrid(false);
    w.calendar_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.calendar_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the header, five rows and 2 extra pixels: with a header of 30 that is 30 + 160 + 2
    // = 192. Both scroll bars are off, so later rows are reached with the wheel or the keys.
    w.calendar_tree->setFixedHeight(w.calendar_tree->horizontalHeader()->sizeHint().height() + 5 * 32 + 2);
    g->addWidget(w.calendar_tree, 0, 0);
    auto* del = new QPushButton(u("선택 행 삭제"), row);
    del->setObjectName("secondary");
    QObject::connect(del, &QPushButton::clicked, &w, [&w] { w._delete_calendar_rows(); });
    // Column 1 stays empty and serves as the 10 pixel gap between table and button.
    g->setColumnMinimumWidth(1, 10);
    g->addWidget(del, 0, 2, Qt::AlignTop);
}

}  // namespace

// Fields are given as key, label and hint. Where only the fourth argument matters, as for the
// address, an empty hint is passed to reach it.
widgets::Form* MainWindow::_tab_worker() {
    auto* f = new widgets::Form(this);
    f->section(u("인적사항"));
    f->entry("name", u("성명"));
    f->combo("gender", u("성별"), list(cases::choices::GENDERS));
    f->entry("birth", u("생년월일"), u("예: 1990-05-14"));
    f->entry("address", u("현주소"), {}, 52);
    f->entry("phone_mobile", u("휴대폰"));
    f->section(u("채용"));
    f->entry("first_hired", u("최초채용일"), u("예: 2026-03-02"));
    f->combo("job_type", u("직종"), list(cases::choices::JOB_TYPES));
    f->combo("contract_type", u("계약형태"), list(cases::choices::CONTRACT_TYPES), u("근로계약서에 그대로 표기됩니다"));
    return f;
}

// The hints carry the expected format: dates as year-month-day, workdays as weekday letters run
// together, so 월화수목금 stands for Monday to Friday. Nothing is checked while the page is built.
widgets::Form* MainWindow::_tab_contract() {
    auto* f = new widgets::Form(this);
    f->section(u("계약기간"));
    f->entry("start", u("계약시작일"), u("예: 2026-03-02"));
    f->entry("end", u("계약종료일"), u("예: 2026-04-30"));
    // May stay blank: it is filled only when the contract was extended, with the day the new
    // contract begins.
    f->entry("extension_start", u("연장 적용일"), u("계약을 연장했다면 새 계약이 시작되는 날. 없으면 비워 둡니다"));
    f->section(u("근무"));
    f->entry("workplace", u("근무장소(학교명)"));
    f->entry("duties", u("근무내용"), {}, 52);
    f->combo("work_form", u("근로형태"), list(cases::choices::WORK_FORMS));
    f->number("daily_hours", u("1일 소정근로시간"), u("숫자만 (예: 8)"));
    f->entry("workdays", u("소정근로요일"), u("근무 요일만 이어서 (예: 월화수목금)"));
    f->combo("weekly_holiday", u("주휴일"), list(cases::choices::WEEKDAYS), u("한 글자"));
    f->entry("begin_time", u("시업 시각"));
    f->entry("end_time", u("종업 시각"));
    f->entry("break_time", u("휴게 시간"));
    f->section(u("지급 계좌 · 계약 체결"));
    f->entry("bank", u("은행명"));
    f->entry("account", u("계좌번호"));
    f->entry("signed_on", u("계약체결일"), u("예: 2026-02-25"));
    f->combo("employer_kind", u("사용자 구분"), list(cases::choices::EMPLOYER_KINDS));
    f->entry("employer_org", u("사용자 기관명"));
    f->entry("employer_name", u("사용자 성명"));
    return f;
}

// The page is built whatever the contract type is. Only the note tells the user to fill it for
// 기간제근로자(대체); nothing here hides or disables the fields for other types.
widgets::Form* MainWindow::_tab_substitute() {
    auto* f = new widgets::Form(this);
    f->section(u("원근로자 정보"));
    f->note_row(u("계약형태가 '기간제근로자(대체)'인 경우에만 채웁니다."));
    f->entry("original_worker", u("원근로자 성명"));
    f->combo("leave_kind", u("복무 및 휴직 종류"), list(cases::choices::LEAVE_KINDS));
    f->entry("leave_start", u("복무 시작일"), u("예: 2026-03-02"));
    f->entry("leave_end", u("복무 종료일"), u("예: 2026-04-30"));
    return f;
}

widgets::Form* MainWindow::_tab_attendance() {
    auto* f = new widgets::Form(this);
    f->section(u("방학기간·청소일"));
    f->note_row(u("방학 중 비근무자의 방학기간을 행으로 추가하세요. 청소일은 방학 중에도 근로일로 인정하며 주휴 판정에도 "
                  "자동 반영합니다.\n2025·2026 공식 공휴일을 자동 적용하며, 방학 중 대체공휴일은 무급입니다."));
    // This helper and calendar_table_row assign the window's calendar pointers, so handlers that
    // use them need this page to be built first.
    calendar_entry_row(*this, f);
    f->note_row(u("청소일 1일은 종료일을 생략할 수 있습니다. 토·일요일과 공휴일·대체공휴일은 자동으로 제외됩니다."));
    calendar_table_row(*this, f);
    f->section(u("일급제 근태"));
    // Absences and paid leave are comma-separated date lists, and the hint below rules out the
    // same date in both.
    f->entry("absent_dates", u("결근일"), u("쉼표 구분: 2026-03-05, 2026-03-12"), 48);
    f->entry("paid_leave_dates", u("유급휴가일"), u("쉼표 구분. 결근일과 중복 입력 불가"), 48);
    f->section(u("일급제 주휴 판정 변경"));
    f->note_row(u("주차는 계약 시작일이 속한 주부터 1주차이며 월이 바뀌어도 이어집니다. 자동판정과 다르게 확정할 때만 "
                  "입력하세요."));
    week_numbers_button = f->button(u("주차 번호 확인"), [this] { on_show_week_numbers(); });
    // Weeks are numbered from the one holding the contract's start and run on across months. With
    // 1, 3 here and 2 in the next field, weeks 1 and 3 are confirmed as granted and week 2 as
    // denied.
    f->entry("weekly_holiday_granted", u("발생 확정 주차 번호"), u("예: 1, 3"));
    f->entry("weekly_holiday_denied", u("미발생 확정 주차 번호"), u("예: 2"));
    f->entry("weekly_holiday_reason", u("확정 사유"), u("감사·인수인계용 기록"), 52);
    f->section(u("월급제 월별 유급일수 변경"));
    // Month=count pairs. This field adds days to a month, while the next two replace the automatic
    // value: 2026-03=27 sets March and leaves unnamed months as calculated.
    f->entry("extra_paid_holidays_by_month", u("월별 추가 유급휴일"), u("예: 2026-05=1, 2026-10=1"), 48);
    f->entry("month_paid_days_overrides", u("월별 유급일수"), u("자동값을 바꿀 월만 입력: 2026-03=27, 2026-04=26"), 48);
    f->entry("counted_paid_days_overrides", u("월별 산정 유급일수"), u("자동값을 바꿀 월만 입력: 2026-03=15"), 48);
    return f;
}

widgets::Form* MainWindow::_tab_wage() {
    auto* f = new widgets::Form(this);
    f->section(u("적용 기준"));
    f->note_row(u("이 앱은 학교 소속 대체근로자 전용이며 모든 임금 기준은 학교 적용시기를 사용합니다."));
    f->combo("weekly_holiday_basis", u("유급주휴시간 기준"), list(cases::choices::WEEKLY_HOLIDAY_BASIS), u("일급제 주휴 계산 방식"));
    // A blank month is allowed and means the month in which the contract starts.
    f->entry("settlement_month", u("금액을 불러올 연월"),
             u("기준액 자동 채움에 사용할 연월(예: 2026-03). 비워 두면 계약 시작월을 사용합니다."));
    f->combo("pay_grade_selection", u("기본급 유형"), list(cases::choices::PAY_GRADE_CHOICES),
             u("기본은 임금지급기준의 직종 유형. 필요한 경우 1·2유형을 직접 선택합니다."));
    f->section(u("기준 월액 자동 채움 자료"));
    f->number("longevity_years", u("인정 근속연수"), u("만 연수. 대체근로자 경력산정 결과를 입력"));
    f->checkbox("family_spouse", u("배우자 수당 대상"));
    f->number("family_children", u("수당 대상 자녀 수"));
    f->number("family_other_dependents", u("기타 부양가족 수"));
    f->checkbox("regular_bonus_eligible", u("정기상여금 대상"), u("1·8월 17일 기준, 3개월 이상 계속근로 중인 재직자"));
    f->checkbox("holiday_bonus_eligible", u("명절휴가비 지급 대상"), u("설·추석 당일 기준, 1개월 이상 계속근로 중인 재직자"));
    // The button's pointer is kept in the window, and the click goes through the window's
    // on_autofill_amounts.
    autofill_button = f->button(u("기준 월액 자동 채움"), [this] { on_autofill_amounts(); });
    f->section(u("월급제 기준월액   (주 40시간 통상 근로자 기준으로 입력)"));
    // One field per allowance name, so a name added to the rules' list appears here without
    // further work.
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        const std::string n(name);
        // The form knows the field by the prefixed key and the map by the bare name: an allowance
        // X is amount_X in the form and X in _amount_vars. The std::string copy is needed because
        // a string_view cannot be joined to the prefix with +.
        _amount_vars[n] = f->number("amount_" + n, qs(n), {}, 16);
    }
    f->note_row(u("단시간(주 40시간 미만)이면 항목별 규정에 따라 자동으로 비례 적용됩니다.\n월급제 기간의 모든 월이 각각 "
                  "Excel 시트로 출력됩니다."));
    return f;
}

QWidget* MainWindow::_tab_result() {
    auto* page = new QFrame(this);
    page->setObjectName("workArea");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* card = new QFrame(page);
    card->setObjectName("cardShell");
    auto* g = new QGridLayout(card);
    g->setContentsMargins(1, 1, 1, 1);
    g->setSpacing(0);
    result_text = new QPlainTextEdit(card);
    result_text->setObjectName("result");
    // The report is laid out for a fixed-width font with double-width Hangul; use one when the
    // system has it, else the application's family.
    for (const char* family : {"D2Coding", "Noto Sans Mono CJK KR", "돋움체", "DotumChe", "굴림체", "GulimChe"})
        if (QFontDatabase::hasFamily(u(family))) {
            // The first installed family wins, so the list is in order of preference. The quotes
            // are needed for names with spaces. When none is installed, no style is set.
            result_text->setStyleSheet(QString("font-family: \"%1\";").arg(u(family)));
            break;
        }
    // Wrapping would break the report's columns; long lines scroll sideways instead.
    result_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    result_text->setReadOnly(true);
    result_text->setFrameShape(QFrame::NoFrame);
    // The built-in bars are hidden but still work out range, page step and position, which the
    // linked bars below copy.
    result_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    result_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->addWidget(result_text, 0, 0);
    auto* vbar = new QScrollBar(Qt::Vertical, card);
    auto* hbar = new QScrollBar(Qt::Horizontal, card);
    // The text area's own bars drive the visible ones placed with their margins.
    auto link = [](QScrollBar* own, QScrollBar* shown) {
        QObject::connect(own, &QScrollBar::rangeChanged, shown, [own, shown](int min, int max) {
            // The range has to arrive before a new value. With an old maximum of 100 and a new
            // position of 250, the shown bar would stop at 100 and pull the text back there.
            shown->setRange(min, max);
            // The text area sets its page step after the range: take it once that is done.
            QMetaObject::invokeMethod(shown, [own, shown] { shown->setPageStep(own->pageStep()); },
                                      Qt::QueuedConnection);
        });
        // The two connections do not loop, because setValue signals only a real change: dragging
        // the shown bar to 40 moves the text's bar to 40, whose signal then finds the shown bar
        // already there.
        QObject::connect(own, &QScrollBar::valueChanged, shown, &QScrollBar::setValue);
        QObject::connect(shown, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    };
    link(result_text->verticalScrollBar(), vbar);
    link(result_text->horizontalScrollBar(), hbar);
    auto* vwrap = new QVBoxLayout;
    // The grid has no spacing, so these margins are what sets the bar off from the text and the
    // card's edge.
    vwrap->setContentsMargins(0, 6, 6, 6);
    vwrap->addWidget(vbar);
    g->addLayout(vwrap, 0, 1);
    auto* hwrap = new QHBoxLayout;
    hwrap->setContentsMargins(6, 0, 6, 6);
    hwrap->addWidget(hbar);
    g->addLayout(hwrap, 1, 0);
    // The text area takes all spare room; the bars keep their own thickness, and the corner
    // between them stays empty.
    g->setRowStretch(0, 1);
    g->setColumnStretch(0, 1);
    outer->addWidget(card);
    return page;
}

}  // namespace kelvo::gui::window

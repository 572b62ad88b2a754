// The window's menu bar, as Windows programs have it: 파일, 산정, 내보내기, 도움말, with Alt
// mnemonics and the usual shortcuts.
#include "kelvo/gui/main_window.h"

#include <QKeySequence>

#include "kelvo/paths.h"

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A menu entry that runs `f`.
template <class F>
QAction* item(QMenu* menu, const char* text, F f, const QList<QKeySequence>& keys = {}) {
    auto* a = menu->addAction(u(text));
    // An empty list leaves the entry without a shortcut.
    a->setShortcuts(keys);
    // The lambda drops the checked flag that triggered carries, so `f` needs no parameter. With
    // the menu as context, the connection ends when the menu is destroyed.
    QObject::connect(a, &QAction::triggered, menu, [f] { f(); });
    return a;
}

}  // namespace

// Must run after build_live(), which creates pdf_action_ and, where printing is built in,
// print_action_; the first is used here without a test.
void MainWindow::build_menu_bar() {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName("menuBar");
    QMenu* file = menu_bar_->addMenu(u("파일(&F)"));
    item(file, "새로 만들기(&N)", [this] { on_new(); }, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    item(file, "열기…(&O)", [this] { on_open(); }, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    recent_menu_ = file->addMenu(u("최근 파일(&R)"));
    // The list is filled again each time the menu opens, so it also shows files that another
    // window has added since.
    QObject::connect(recent_menu_, &QMenu::aboutToShow, this, [this] { fill_recent_menu(); });
    fill_recent_menu();
    file->addSeparator();
    item(file, "저장(&S)", [this] { on_save(); }, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    item(file, "다른 이름으로 저장…(&A)", [this] { on_save_as(); }, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    // The action exists only in builds with KELVO_CAN_PRINT; elsewhere the pointer has to be null
    // and the entry is left out.
    if (print_action_) {
        print_action_->setText(u("인쇄…(&P)"));
        print_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        file->addAction(print_action_);
    }
    // This is the same action object the result page was given, not a copy, so the text set here,
    // mnemonic included, replaces the one from build_live().
    pdf_action_->setText(u("PDF로 저장…(&D)"));
    file->addAction(pdf_action_);
    file->addSeparator();
    // Closes this window through its close event, as its title bar button does; other open windows
    // stay.
    item(file, "끝내기(&X)", [this] { close(); }, {QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* calc = menu_bar_->addMenu(u("산정(&C)"));
    item(calc, "산정하기(&C)", [this] { on_calculate(); }, {QKeySequence(Qt::Key_F5)});

    QMenu* out = menu_bar_->addMenu(u("내보내기(&E)"));
    item(out, "인건비 Excel…(&X)", [this] { on_export_xlsx(); });
    item(out, "인사서류 HWPX…(&H)", [this] { on_export_hwpx(); });
    out->addSeparator();
    item(out, "저장한 폴더 열기(&F)", [this] { on_open_output_folder(); });

    QMenu* help = menu_bar_->addMenu(u("도움말(&H)"));
    item(help, "사용 설명서(&M)", [this] { on_help(); }, {QKeySequence(Qt::Key_F1)});
    item(help, "지급 기준 파일 보기(&S)", [this] { on_show_standards(); });
    help->addSeparator();
    item(help, "프로그램 정보(&A)", [this] { on_about(); });
}

// Numbered entries, newest first, each with its full path as a tip; then the entry that empties
// the list (file names are people's names).
void MainWindow::fill_recent_menu() {
    recent_menu_->clear();
    // Reads the stored list before building the entries, since this window's copy may be out of
    // date.
    controller_.recent() = RecentFiles(user_settings::recent());
    const auto& files = controller_.recent().entries();
    int n = 0;
    for (const auto& f : files) {
        ++n;
        // The number doubles as the mnemonic: the first file becomes "&1  name.json" and opens
        // with the key 1. The visible text has only the file name, so two files of the same name
        // are told apart by the tip.
        auto* a = recent_menu_->addAction(QString("&%1  %2").arg(n).arg(from_path(f.filename())));
        a->setToolTip(from_path(f));
        a->setStatusTip(from_path(f));
        // The path is captured by value, because the list the loop runs over is replaced on the
        // next fill.
        QObject::connect(a, &QAction::triggered, this, [this, f] { on_open_recent(f); });
    }
    if (files.empty()) recent_menu_->addAction(u("(없음)"))->setEnabled(false);
    // QMenu does not show the tooltips of its actions unless told to.
    recent_menu_->setToolTipsVisible(true);
    recent_menu_->addSeparator();
    auto* clear = recent_menu_->addAction(u("최근 파일 목록 지우기(&C)"));
    clear->setEnabled(!files.empty());
    QObject::connect(clear, &QAction::triggered, this, [this] { on_clear_recent(); });
}

}  // namespace kelvo::gui::window

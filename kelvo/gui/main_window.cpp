/*
 * Builds the main window, keeps its navigation and heading in step with the page shown, and runs
 * the program from start to exit. The constructor's steps depend on each other: the font feeds the
 * theme, the picture feeds the navigation, and the finished shell carries the menu bar. Navigation
 * and pages share one index, that of STEPS, and sync_nav() carries each change of the page stack
 * to the buttons and the heading. run() prepares Qt and the wage standards before it creates the
 * window, then loads the first case and enters the event loop.
 */
#include "kelvo/gui/main_window.h"

#include "kelvo/data_dir.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::gui::window {

namespace {

// Without a screen, or with one that reports no usable value, 96 is taken, the resolution at which
// the scaled sizes keep their base values.
double screen_dpi() {
    if (auto* screen = QGuiApplication::primaryScreen()) {
        double dpi = screen->logicalDotsPerInch();
        if (dpi > 0) return dpi;
    }
    return 96;
}

// Keeps the top left pixel of each factor × factor block, without blending. The size is rounded up
// so that a partial last block still counts: 100 pixels at factor 3 give 34, the last read from x
// = 99, inside the source. A factor of 1 or less returns the image as it is.
QImage reduce(const QImage& img, int factor) {
    if (factor <= 1) return img;
    QImage out((img.width() + factor - 1) / factor, (img.height() + factor - 1) / factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, img.pixel(x * factor, y * factor));
    return out;
}

}  // namespace

MainWindow::MainWindow() : dialogs_(std::make_unique<Dialogs>()) {
    setObjectName("root");
    setWindowTitle(APP_TITLE());
    setAttribute(Qt::WA_StyledBackground, true);
    // Before apply_theme(), which takes the family name chosen here.
    register_font();
    style_files_ = apply_theme(font_family_, screen_dpi());
    // Before build_shell(), since the navigation shows the picture loaded here.
    set_icon();
    build_shell();
    build_live();
    build_menu_bar();
    // Only possible now: the layout is created in build_shell().
    layout()->setMenuBar(menu_bar_);
    build_desktop();
    apply_minimum_size();
    load(controller_.held());
    // After load(), so that the values just put on the pages count as saved and an untouched
    // window has nothing to ask about.
    mark_pages_saved();
}

// Covers a window destroyed without an accepted close; closeEvent() empties both ids once it has
// removed the fonts.
MainWindow::~MainWindow() {
    if (registered_font_) QFontDatabase::removeApplicationFont(*registered_font_);
    if (registered_report_font_) QFontDatabase::removeApplicationFont(*registered_report_font_);
}

// Only builds the path. Callers check that the file exists or that the picture could be read.
QString MainWindow::asset(const QString& name) const { return from_path(data_dir() / "assets" / to_path(name)); }

void MainWindow::register_font() {
    const QString file = asset("PretendardVariable.ttf");
    if (QFileInfo::exists(file)) {
        // Qt answers -1 when it cannot load the font; the id then stays empty and nothing is
        // removed later.
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) registered_font_ = id;
    }
    // Asked after the registration, so the shipped font is among the families. An installed
    // Pretendard serves if the file is missing, and FONT_FALLBACK if neither is there.
    font_family_ = pick_pretendard(QFontDatabase::families()).value_or(QString::fromUtf8(FONT_FALLBACK));
    // The report's fixed-width Korean font, so that its columns line up on every PC.
    const QString mono = asset("KelvoMono.ttf");
    if (QFileInfo::exists(mono)) {
        int id = QFontDatabase::addApplicationFont(mono);
        if (id >= 0) registered_report_font_ = id;
    }
}

void MainWindow::set_icon() {
    QIcon icon;
    const QString ico = asset("app-icon.ico");
    if (QFileInfo::exists(ico)) icon = QIcon(ico);
    QImage robot(asset("brand-robot.png"));
    if (!robot.isNull()) {
        robot_image_ = robot;
        // Adds a second picture scaled for the screen: a robot 512 wide is reduced by 8 to 64
        // pixels at 96 dpi, and by 5 to 103 at 144 dpi, where the target is 96.
        icon.addPixmap(QPixmap::fromImage(reduce(robot, reduction_factor(robot.width(), photo_icon_target(screen_dpi())))));
    }
    // With neither file readable the icon is null and the present one is left alone.
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
    }
}

void MainWindow::build_shell() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_nav());
    auto* work = new QFrame(this);
    work->setObjectName("workArea");
    auto* w = new QVBoxLayout(work);
    w->setContentsMargins(24, 20, 24, 16);
    w->setSpacing(0);
    w->addWidget(build_heading());
    auto* notice = new QLabel(QString::fromUtf8(PRIVACY_NOTICE), work);
    notice->setObjectName("privacy");
    notice->setWordWrap(true);
    notice->setMinimumWidth(240 + 24);
    w->addSpacing(12);
    w->addWidget(notice);
    w->addSpacing(14);
    w->addWidget(build_toolbar());
    w->addSpacing(16);
    // The only stretching row, so the pages take all spare height.
    w->addWidget(build_pages(), 1);
    w->addSpacing(12);
    w->addWidget(build_status());
    layout->addWidget(work, 1);
    // Connected after build_nav(), build_heading() and build_pages(), whose widgets sync_nav()
    // uses. The stack chose its first page while the pages were being added, before this
    // connection, so the next line queues one first sync.
    QObject::connect(steps_, &QStackedWidget::currentChanged, this, [this](int) { sync_nav(); });
    QTimer::singleShot(0, this, [this] { sync_nav(); });
}

QWidget* MainWindow::build_nav() {
    auto* nav = new QFrame(this);
    nav->setObjectName("nav");
    nav->setFixedWidth(NAV_WIDTH);
    nav->setAttribute(Qt::WA_StyledBackground, true);
    auto* v = new QVBoxLayout(nav);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* brand = new QVBoxLayout;
    brand->setContentsMargins(18, 22, 18, 0);
    brand->setSpacing(0);
    if (!robot_image_.isNull()) {
        auto* img = new QLabel(nav);
        // A target of 44 reduces a picture 512 wide by 11, to 47 pixels.
        img->setPixmap(QPixmap::fromImage(reduce(robot_image_, reduction_factor(robot_image_.width(), 44))));
        brand->addWidget(img, 0, Qt::AlignLeft);
        brand->addSpacing(10);
    }
    auto* name = new QLabel(QString::fromUtf8(BRAND_NAME), nav);
    name->setObjectName("brandName");
    name->setWordWrap(true);
    // The fixed navigation width less the brand's margins of 18 on each side; longer names wrap.
    name->setMaximumWidth(NAV_WIDTH - 36);
    brand->addWidget(name);
    brand->addSpacing(4);
    auto* caption = new QLabel(QString::fromUtf8(BRAND_CAPTION), nav);
    caption->setObjectName("brandCaption");
    brand->addWidget(caption);
    v->addLayout(brand);
    v->addSpacing(26);
    auto* steps = new QLabel(QString::fromUtf8("입력 단계"), nav);
    steps->setObjectName("navCaption");
    steps->setContentsMargins(18, 0, 18, 0);
    v->addWidget(steps);
    v->addSpacing(8);
    // Button k opens page k of the stack, so the order of STEPS must match the order in which
    // build_pages() adds the pages.
    for (size_t k = 0; k < STEPS.size(); ++k) {
        auto* b = new QPushButton(QString::number(k + 1) + "   " + QString::fromUtf8(STEPS[k].label), nav);
        b->setObjectName("step");
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QPushButton::clicked, this, [this, k] { steps_->setCurrentIndex(static_cast<int>(k)); });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 1, 10, 1);
        row->addWidget(b);
        v->addLayout(row);
        nav_buttons_.push_back(b);
    }
    v->addStretch(1);
    auto* version = new QLabel("v" + QString::fromUtf8(APP_VERSION.data(), APP_VERSION.size()), nav);
    version->setObjectName("version");
    // Read once, when the navigation is built; run() must have loaded the standards by then.
    version->setToolTip(qs("임금 기준 파일\n" + cases::standards_file::describe(cases::standard_in_use::in_use())));
    version->setContentsMargins(18, 0, 18, 18);
    v->addWidget(version);
    return nav;
}

// The title and caption stay empty until sync_nav() fills them from STEPS.
QWidget* MainWindow::build_heading() {
    auto* row = new QFrame(this);
    row->setObjectName("workArea");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    page_title_ = new QLabel(row);
    page_title_->setObjectName("pageTitle");
    page_caption_ = new QLabel(row);
    page_caption_->setObjectName("pageCaption");
    page_caption_->setContentsMargins(0, 9, 0, 0);
    h->addWidget(page_title_, 0, Qt::AlignTop);
    h->addWidget(page_caption_, 0, Qt::AlignTop);
    h->addStretch(1);
    return row;
}

// Its size hint decides the window's least width in apply_minimum_size(), so a longer label or
// another button widens the window.
QWidget* MainWindow::build_toolbar() {
    toolbar_ = new QFrame(this);
    toolbar_->setObjectName("workArea");
    auto* h = new QHBoxLayout(toolbar_);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // Each button names its shortcut in its tip, as the menu does.
    auto tip = [](QPushButton* b, const char* text, const char* keys) {
        // Empty keys give the bare text. The shortcut is only named here, not bound: "Ctrl+N" is
        // shown in the system's own spelling.
        b->setToolTip(*keys ? QString::fromUtf8(text) + " (" + QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText) + ")"
                            : QString::fromUtf8(text));
    };
    // Takes any member function without arguments; a result, such as the bool of on_save(), is
    // dropped. Buttons are recorded in the order they are added, which toolbar_buttons() promises.
    auto add = [&](const char* text, auto command, const char* keys, const char* tip_text) {
        auto* b = new QPushButton(QString::fromUtf8(text), toolbar_);
        b->setObjectName("secondary");
        tip(b, tip_text, keys);
        QObject::connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
        h->addWidget(b);
        h->addSpacing(5);
        toolbar_buttons_.push_back(b);
    };
    add("새로 만들기", &MainWindow::on_new, "Ctrl+N", "새로 만들기");
    add("열기", &MainWindow::on_open, "Ctrl+O", "열기");
    add("저장", &MainWindow::on_save, "Ctrl+S", "저장");
    add("다른 이름으로", &MainWindow::on_save_as, "Ctrl+Shift+S", "다른 이름으로 저장");
    h->addSpacing(6);
    auto* sep = new QFrame(toolbar_);
    sep->setObjectName("separator");
    sep->setFixedWidth(1);
    h->addWidget(sep);
    h->addSpacing(11);
    add("인건비 Excel", &MainWindow::on_export_xlsx, "", "인건비 Excel로 내보내기");
    add("인사서류 HWPX", &MainWindow::on_export_hwpx, "", "인사서류 HWPX로 내보내기");
    h->addStretch(1);
    // Built apart from add() for its own style name and its place behind the stretch, at the right
    // edge; it is recorded last.
    auto* calc = new QPushButton(QString::fromUtf8("산정하기"), toolbar_);
    calc->setObjectName("primary");
    tip(calc, "산정하기", "F5");
    toolbar_buttons_.push_back(calc);
    QObject::connect(calc, &QPushButton::clicked, this, [this] { on_calculate(); });
    h->addWidget(calc);
    return toolbar_;
}

QWidget* MainWindow::build_status() {
    status_label_ = new QLabel(this);
    status_label_->setObjectName("status");
    // Needs status_label_, so the label must be assigned first.
    set_status({INITIAL_STATUS, Severity::plain});
    return status_label_;
}

// The order of the list below is the step index used by the navigation. The attendance and wage
// pages report their buttons by name through `command`, so they need not know the window.
QWidget* MainWindow::build_pages() {
    steps_ = new QStackedWidget(this);
    auto command = [this](std::string_view name) { run_page_command(name); };
    pages_.worker = new WorkerPage(this);
    pages_.contract = new ContractPage(this);
    pages_.substitute = new SubstitutePage(this);
    pages_.attendance = new AttendancePage(this, command);
    pages_.wage = new WagePage(this, command);
    pages_.result = new ResultPage(this);
    for (QWidget* page : std::initializer_list<QWidget*>{pages_.worker, pages_.contract, pages_.substitute,
                                                         pages_.attendance, pages_.wage, pages_.result})
        steps_->addWidget(page);
    return steps_;
}

void MainWindow::apply_minimum_size() {
    // Lets waiting events run first, so that the toolbar's size hint is read after them.
    QCoreApplication::processEvents();
    QSize screen(1920, 1080);
    if (auto* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();  // the whole screen, taskbar included
    const auto sizes = window_sizes(screen.width(), screen.height(), toolbar_->sizeHint().width());
    setMinimumSize(sizes.min_width, sizes.min_height);
    resize(sizes.width, sizes.height);
}

void MainWindow::sync_nav() {
    const int k = steps_->currentIndex();
    for (size_t i = 0; i < nav_buttons_.size(); ++i) {
        auto* b = nav_buttons_[i];
        // Style sheet rules that depend on a property are not evaluated again when it changes;
        // without unpolish and polish the old button would keep its highlight.
        b->setProperty("current", static_cast<int>(i) == k);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    // An empty stack has index -1, which would read outside STEPS.
    if (k >= 0 && k < static_cast<int>(STEPS.size())) {
        page_title_->setText(QString::fromUtf8(STEPS[static_cast<size_t>(k)].label));
        page_caption_->setText(QString::fromUtf8(STEPS[static_cast<size_t>(k)].caption));
    }
}

void MainWindow::set_status(const Status& status) {
    status_severity_ = status.severity;
    status_label_->setText(qs(status.text));
    status_label_->setStyleSheet(QString("color: %1;").arg(status_color(status.severity)));
}

// A name that matches none of the four does nothing.
void MainWindow::run_page_command(std::string_view command) {
    if (command == fields::WEEK_NUMBERS) on_show_week_numbers();
    if (command == fields::AUTOFILL) on_autofill_amounts();
    if (command == AttendancePage::ADD_CALENDAR_ROW) on_add_calendar_row();
    if (command == AttendancePage::DELETE_CALENDAR_ROWS) on_delete_calendar_rows();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // Asked before anything is torn down: a cancelled question or failed save leaves the window,
    // its fonts and its recovery data as they were.
    if (!may_discard_changes()) {
        e->ignore();
        return;
    }
    mark_pages_saved();  // discarded: a second close request (as when the program quits) asks nothing
    recovery_->discard();  // saved or deliberately discarded: nothing to recover
    // help_ is a QPointer and turns null by itself if the guide's window has been destroyed.
    if (help_) help_->close();
    if (registered_font_) {
        QFontDatabase::removeApplicationFont(*registered_font_);
        // Emptied so that the destructor, or a second close, does not remove the same id again.
        registered_font_.reset();
    }
    if (registered_report_font_) {
        QFontDatabase::removeApplicationFont(*registered_report_font_);
        registered_report_font_.reset();
    }
    e->accept();
}

int run(int argc, char** argv) {
    // Must come before QApplication, which fixes the process's DPI handling when it is created.
    enable_windows_dpi_awareness();
    QApplication app(argc, argv);
    // Qt's own texts (the print and file dialogs, context menus) in Korean: from Qt's folder,
    // else from beside the program, where the Windows program ships them.
    // Dates, sizes and day names in Qt's dialogs as a Korean user reads them.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // The application does not own an installed translator, so it lives here until exec() has
    // returned.
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Korean), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qt_texts.load(QLocale(QLocale::Korean), "qtbase", "_", QCoreApplication::applicationDirPath() + "/translations"))
        app.installTranslator(&qt_texts);
    // Must precede the window, whose navigation describes the standards in use. A fault ends the
    // program with exit code 2 before the event loop starts.
    if (const std::string& fault = cases::standard_in_use::load_at_start(); !fault.empty()) {
        Dialogs().error(nullptr, "임금 기준 파일 오류", qs(fault + "\n\n계산할 수 없어 프로그램을 닫습니다."));
        return 2;
    }
    MainWindow window;
    window.show();
    // A case file given on the command line (as the system's "open with" does) opens at once.
    if (const QStringList args = QCoreApplication::arguments(); args.size() > 1) window.open_path(args.at(1));
    else window.start_new_case();
    // Comes after the first case is on the pages; loading that case later would overwrite any
    // input restored here.
    window.offer_recovery();
    return app.exec();
}

}  // namespace kelvo::gui::window

// The main window: construction, theme, navigation panel, heading, toolbar and status line.
#include "kelvo/gui/main_window.h"

#include "kelvo/data_dir.h"
#include "kelvo/case/standards_file.h"
#include "kelvo/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::gui::window {

namespace {

// Draws the application's own check-box indicator from three images.
class CheckStyle : public QProxyStyle {
public:
    CheckStyle(QStyle* base, int size)
        : QProxyStyle(base),
          size_(size),
          unchecked_(check_image(size, QColor(color::SURFACE), QColor(color::CONTROL_BORDER), std::nullopt)),
          checked_(check_image(size, QColor(color::SAGE), QColor(color::SAGE), QColor(color::SURFACE))),
          disabled_(check_image(size, QColor(color::TABLE_HEADER), QColor(color::BORDER), std::nullopt)) {}

    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_IndicatorWidth || m == PM_IndicatorHeight) return size_;
        return QProxyStyle::pixelMetric(m, o, w);
    }
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (e == PE_IndicatorCheckBox) {
            const QImage& img = !(o->state & State_Enabled) ? disabled_ : (o->state & State_On) ? checked_ : unchecked_;
            p->drawImage(QPoint(o->rect.x(), o->rect.y() + (o->rect.height() - size_) / 2), img);
            return;
        }
        QProxyStyle::drawPrimitive(e, o, p, w);
    }

private:
    int size_;
    QImage unchecked_, checked_, disabled_;
};

// A small downward triangle for the choice boxes, drawn once into a file the style sheet names.
QString arrow_file(const QString& folder) {
    QImage img(20, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(color::INK));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(20, 0), QPointF(10, 12)}));
    p.end();
    const QString file = QDir(folder).filePath("arrow.png");
    img.save(file, "PNG");
    return file;
}

QString style_sheet(const QString& family, const QString& arrow) {
    using namespace color;
    QString s = QStringLiteral(R"(
* { color: %INK%; font-family: "%FAMILY%"; font-size: 11pt; }
QWidget#root, QFrame#workArea { background: %BG%; }
QFrame#card, QFrame#plain, QLabel { background: %SURFACE%; }
QFrame#cardShell { background: %SURFACE%; border: 1px solid %BORDER%; }
QFrame#formSurface, QScrollArea#formCanvas, QStackedWidget { background: %BG%; }
QLabel#fieldLabel { color: %CHARCOAL%; }
QLabel#note { color: %MUTED%; font-size: 9pt; }
QLabel#sectionTitle { font-size: 13pt; font-weight: bold; }
QPushButton { padding: 9px 14px; }
QPushButton#secondary { background: %SURFACE%; color: %INK%; border: 1px solid %CONTROL_BORDER%; padding: 9px 12px; }
QPushButton#secondary:hover { background: %TABLE_HEADER%; border-color: %SAGE%; }
QPushButton#secondary:focus { border-color: %SAGE%; }
QPushButton#secondary:pressed { background: %SAGE_TINT%; }
QPushButton#primary { background: %SAGE%; color: %SURFACE%; border: 1px solid %SAGE%; padding: 11px 18px; font-weight: bold; }
QPushButton#primary:hover, QPushButton#primary:pressed { background: %SAGE_HOVER%; }
QPushButton#primary:disabled { color: %NAV_MUTED%; }
QLineEdit { background: %SURFACE%; color: %INK%; border: 1px solid %CONTROL_BORDER%; padding: 9px 10px; }
QLineEdit:focus { border-color: %SAGE%; }
QComboBox { background: %SURFACE%; color: %INK%; border: 1px solid %CONTROL_BORDER%; padding: 8px 10px;
            selection-background-color: %SURFACE%; selection-color: %INK%; }
QComboBox:focus { border-color: %SAGE%; }
QComboBox::drop-down { border: none; width: 26px; }
QComboBox::down-arrow { image: url("%ARROW%"); width: 10px; height: 6px; }
QComboBox QAbstractItemView { background: %SURFACE%; color: %INK%; selection-background-color: %SAGE_TINT%; selection-color: %INK%; }
QCheckBox { background: %SURFACE%; padding: 4px 0px; }
QFrame#separator { background: %BORDER%; }
QScrollBar:vertical { background: %BG%; width: 10px; border: none; margin: 0px; }
QScrollBar:horizontal { background: %BG%; height: 10px; border: none; margin: 0px; }
QScrollBar::handle:vertical { background: %SCROLL%; min-height: 28px; }
QScrollBar::handle:horizontal { background: %SCROLL%; min-width: 28px; }
QScrollBar::handle:hover { background: %SCROLL_HOVER%; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: %BG%; }
QTableWidget { background: %SURFACE%; color: %INK%; border: 1px solid %BORDER%; gridline-color: %BORDER%;
               selection-background-color: %SAGE_TINT%; selection-color: %INK%; }
QHeaderView::section { background: %TABLE_HEADER%; color: %CHARCOAL%; border: 1px solid %BORDER%; padding: 8px;
                       font-size: 9pt; font-weight: bold; }
QHeaderView::section:hover { background: %SAGE_TINT%; }
QFrame#nav, QFrame#nav QLabel { background: %INK%; }
QLabel#brandName { color: %SURFACE%; font-size: 12pt; font-weight: bold; }
QLabel#brandCaption, QLabel#navCaption, QLabel#version { color: %NAV_MUTED%; font-size: 9pt; }
QLabel#navCaption { font-weight: bold; }
QPushButton#step { background: %INK%; color: %NAV_TEXT%; border: none; text-align: left; padding: 10px 14px; font-weight: normal; }
QPushButton#step:hover { background: %NAV_HOVER%; color: %SURFACE%; }
QPushButton#step[current="true"] { background: %SAGE%; color: %SURFACE%; font-weight: bold; }
QPushButton#step[current="true"]:hover { background: %SAGE%; }
QLabel#pageTitle { background: %BG%; font-size: 18pt; font-weight: bold; }
QLabel#pageCaption { background: %BG%; color: %MUTED%; }
QLabel#privacy { color: %SAGE%; background: %SAGE_TINT%; border: 1px solid %TEAL_BORDER%; padding: 9px 12px; font-weight: bold; }
QLabel#status { background: %SURFACE%; border: 1px solid %BORDER%; padding: 9px 14px; }
QPlainTextEdit#result { background: %SURFACE%; color: %INK%; border: none; padding: 18px 20px; }
)");
    const std::pair<const char*, const char*> names[] = {
        {"%BG%", BG},           {"%SURFACE%", SURFACE},   {"%CHARCOAL%", CHARCOAL},         {"%INK%", INK},
        {"%SAGE_HOVER%", SAGE_HOVER}, {"%SAGE_TINT%", SAGE_TINT}, {"%SAGE%", SAGE},        {"%BORDER%", BORDER},
        {"%CONTROL_BORDER%", CONTROL_BORDER}, {"%TABLE_HEADER%", TABLE_HEADER}, {"%TEAL_BORDER%", TEAL_BORDER},
        {"%MUTED%", MUTED},     {"%NAV_TEXT%", NAV_TEXT}, {"%NAV_MUTED%", NAV_MUTED},        {"%NAV_HOVER%", NAV_HOVER},
        {"%SCROLL_HOVER%", SCROLL_HOVER}, {"%SCROLL%", SCROLL}};
    for (const auto& [k, v] : names) s.replace(k, v);
    s.replace("%FAMILY%", family);
    s.replace("%ARROW%", arrow);
    return s;
}

double screen_dpi() {
    if (auto* screen = QGuiApplication::primaryScreen()) {
        double dpi = screen->logicalDotsPerInch();
        if (dpi > 0) return dpi;
    }
    return 96;
}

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
    _register_font();
    _configure_style();
    _set_icon();
    _build_shell();
    _apply_minimum_size();
    _load_into_widgets(case_);
    _mark_pages_saved();
}

MainWindow::~MainWindow() {
    if (registered_font_) QFontDatabase::removeApplicationFont(*registered_font_);
}

QString MainWindow::_asset(const QString& name) const { return from_path(data_dir() / "assets" / to_path(name)); }

void MainWindow::_register_font() {
    const QString file = _asset("PretendardVariable.ttf");
    if (QFileInfo::exists(file)) {
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) registered_font_ = id;
    }
    font_family = pick_pretendard(QFontDatabase::families()).value_or(QString::fromUtf8(FONT_FALLBACK));
}

void MainWindow::_configure_style() {
    QStyle* base = QStyleFactory::create("Fusion");
    if (base) QApplication::setStyle(new CheckStyle(base, indicator_size(screen_dpi())));
    QApplication::setFont(QFont(font_family, 11));
    style_files_ = std::make_unique<QTemporaryDir>();
    qApp->setStyleSheet(style_sheet(font_family, style_files_->isValid() ? arrow_file(style_files_->path()) : QString()));
}

void MainWindow::_set_icon() {
    QIcon icon;
    const QString ico = _asset("app-icon.ico");
    if (QFileInfo::exists(ico)) icon = QIcon(ico);
    QImage robot(_asset("brand-robot.png"));
    if (!robot.isNull()) {
        robot_image_ = robot;
        icon.addPixmap(QPixmap::fromImage(reduce(robot, reduction_factor(robot.width(), photo_icon_target(screen_dpi())))));
    }
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
    }
}

void MainWindow::_build_shell() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_build_nav());
    auto* work = new QFrame(this);
    work->setObjectName("workArea");
    auto* w = new QVBoxLayout(work);
    w->setContentsMargins(24, 20, 24, 16);
    w->setSpacing(0);
    w->addWidget(_build_heading());
    auto* notice = new QLabel(QString::fromUtf8(PRIVACY_NOTICE), work);
    notice->setObjectName("privacy");
    notice->setWordWrap(true);
    notice->setMinimumWidth(240 + 24);
    w->addSpacing(12);
    w->addWidget(notice);
    w->addSpacing(14);
    w->addWidget(_build_toolbar());
    w->addSpacing(16);
    w->addWidget(_build_tabs(), 1);
    w->addSpacing(12);
    w->addWidget(_build_status());
    layout->addWidget(work, 1);
    QObject::connect(nb, &QStackedWidget::currentChanged, this, [this](int) { _sync_nav(); });
    QTimer::singleShot(0, this, [this] { _sync_nav(); });
}

QWidget* MainWindow::_build_nav() {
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
        img->setPixmap(QPixmap::fromImage(reduce(robot_image_, reduction_factor(robot_image_.width(), 44))));
        brand->addWidget(img, 0, Qt::AlignLeft);
        brand->addSpacing(10);
    }
    auto* name = new QLabel(QString::fromUtf8(BRAND_NAME), nav);
    name->setObjectName("brandName");
    name->setWordWrap(true);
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
    for (size_t k = 0; k < STEPS.size(); ++k) {
        auto* b = new QPushButton(QString::number(k + 1) + "   " + QString::fromUtf8(STEPS[k].label), nav);
        b->setObjectName("step");
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QPushButton::clicked, this, [this, k] { nb->setCurrentIndex(static_cast<int>(k)); });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 1, 10, 1);
        row->addWidget(b);
        v->addLayout(row);
        _nav_buttons.push_back(b);
    }
    v->addStretch(1);
    auto* version = new QLabel("v" + QString::fromUtf8(APP_VERSION.data(), APP_VERSION.size()), nav);
    version->setObjectName("version");
    version->setToolTip(qs("임금 기준 파일\n" + cases::standards_file::describe(cases::standards_file::in_use())));
    version->setContentsMargins(18, 0, 18, 18);
    v->addWidget(version);
    return nav;
}

QWidget* MainWindow::_build_heading() {
    auto* row = new QFrame(this);
    row->setObjectName("workArea");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    page_title = new QLabel(row);
    page_title->setObjectName("pageTitle");
    page_caption = new QLabel(row);
    page_caption->setObjectName("pageCaption");
    page_caption->setContentsMargins(0, 9, 0, 0);
    h->addWidget(page_title, 0, Qt::AlignTop);
    h->addWidget(page_caption, 0, Qt::AlignTop);
    h->addStretch(1);
    return row;
}

QWidget* MainWindow::_build_toolbar() {
    toolbar = new QFrame(this);
    toolbar->setObjectName("workArea");
    auto* h = new QHBoxLayout(toolbar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto add = [&](const char* text, auto command) {
        auto* b = new QPushButton(QString::fromUtf8(text), toolbar);
        b->setObjectName("secondary");
        QObject::connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
        h->addWidget(b);
        h->addSpacing(5);
        toolbar_buttons[b->text()] = b;
    };
    add("새로 만들기", &MainWindow::on_new);
    add("열기", &MainWindow::on_open);
    add("저장", &MainWindow::on_save);
    add("다른 이름으로", &MainWindow::on_save_as);
    h->addSpacing(6);
    auto* sep = new QFrame(toolbar);
    sep->setObjectName("separator");
    sep->setFixedWidth(1);
    h->addWidget(sep);
    h->addSpacing(11);
    add("인건비 Excel", &MainWindow::on_export_xlsx);
    add("인사서류 HWPX", &MainWindow::on_export_hwpx);
    h->addStretch(1);
    auto* calc = new QPushButton(QString::fromUtf8("산정하기"), toolbar);
    calc->setObjectName("primary");
    QObject::connect(calc, &QPushButton::clicked, this, [this] { on_calculate(); });
    h->addWidget(calc);
    toolbar_buttons[calc->text()] = calc;
    return toolbar;
}

QWidget* MainWindow::_build_status() {
    status_label = new QLabel(this);
    status_label->setObjectName("status");
    set_status(QString::fromUtf8(INITIAL_STATUS));
    return status_label;
}

QWidget* MainWindow::_build_tabs() {
    nb = new QStackedWidget(this);
    tab_worker = _tab_worker();
    tab_contract = _tab_contract();
    tab_substitute = _tab_substitute();
    tab_attendance = _tab_attendance();
    tab_wage = _tab_wage();
    tab_result = _tab_result();
    for (QWidget* page : std::initializer_list<QWidget*>{tab_worker, tab_contract, tab_substitute, tab_attendance,
                                                         tab_wage, tab_result})
        nb->addWidget(page);
    return nb;
}

void MainWindow::_apply_minimum_size() {
    QCoreApplication::processEvents();
    QSize screen(1920, 1080);
    if (auto* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();  // the whole screen, taskbar included
    const auto sizes = window_sizes(screen.width(), screen.height(), toolbar->sizeHint().width());
    setMinimumSize(sizes.min_width, sizes.min_height);
    resize(sizes.width, sizes.height);
}

void MainWindow::_sync_nav() {
    const int k = nb->currentIndex();
    for (size_t i = 0; i < _nav_buttons.size(); ++i) {
        auto* b = _nav_buttons[i];
        b->setProperty("current", static_cast<int>(i) == k);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    if (k >= 0 && k < static_cast<int>(STEPS.size())) {
        page_title->setText(QString::fromUtf8(STEPS[static_cast<size_t>(k)].label));
        page_caption->setText(QString::fromUtf8(STEPS[static_cast<size_t>(k)].caption));
    }
}

void MainWindow::set_status(const QString& text) {
    status_label->setText(text);
    status_label->setStyleSheet(QString("color: %1;").arg(status_color(text)));
}

void MainWindow::_show(const QString& text) {
    result_text->setReadOnly(false);
    result_text->setPlainText(text);
    result_text->setReadOnly(true);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!_may_discard_changes()) {
        e->ignore();
        return;
    }
    _mark_pages_saved();  // discarded: a second close request (as when the program quits) asks nothing
    if (registered_font_) {
        QFontDatabase::removeApplicationFont(*registered_font_);
        registered_font_.reset();
    }
    e->accept();
}

int run(int argc, char** argv) {
    enable_windows_dpi_awareness();
    QApplication app(argc, argv);
    if (const std::string& fault = cases::standards_file::load_at_start(); !fault.empty()) {
        Dialogs().error(nullptr, "임금 기준 파일 오류", qs(fault + "\n\n계산할 수 없어 프로그램을 닫습니다."));
        return 2;
    }
    MainWindow window;
    window.show();
    return app.exec();
}

}  // namespace kelvo::gui::window

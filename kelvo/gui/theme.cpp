/*
 * Gives the application its look. apply_theme installs a Fusion-based style that paints its own
 * check boxes, then the font, then the style sheet. The sheet is a text resource whose %NAME%
 * placeholders are replaced by the colours, the font family and the path of an arrow image. That
 * image is drawn into a temporary folder first, since the sheet refers to it by path. status_color
 * picks from the same colours for a severity.
 */
#include "kelvo/gui/theme.h"

#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "kelvo/gui/helpers.h"

// The resource of a static library is registered by name, outside any namespace.
static void register_style_resource() { Q_INIT_RESOURCE(style); }

namespace kelvo::gui::window {

namespace {

// Draws the application's own check-box indicator from three images.
class CheckStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of base. The three images are made once here at the given size,
    // so painting later only has to copy one of them.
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
            // The enabled state is tested first, so a disabled box gets disabled_ whether it is
            // checked or not.
            const QImage& img = !(o->state & State_Enabled) ? disabled_ : (o->state & State_On) ? checked_ : unchecked_;
            // Drawn at the left edge and centred in height: an 18-pixel image in a 24-pixel
            // rectangle starts 3 pixels down.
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
    // The painter has to be finished with the image before it is saved.
    p.end();
    const QString file = QDir(folder).filePath("arrow.png");
    img.save(file, "PNG");
    return file;
}

}  // namespace

QString status_color(Severity severity) {
    switch (severity) {
        case Severity::error: return color::RED;
        case Severity::warning: return color::AMBER;
        case Severity::ok: return color::SAGE;
        case Severity::plain: break;
    }
    return color::INK;
}

QString style_sheet(const QString& family, const QString& arrow) {
    // Has to come before the file is opened: a resource linked in from a static library may not be
    // found until it is registered.
    register_style_resource();
    QFile file(QStringLiteral(":/kelvo/style.qss"));
    // If the resource cannot be opened, the text stays empty and the replacements below have
    // nothing to act on.
    QString s = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    using namespace color;
    // Longer names first where one name begins another (SAGE_HOVER before SAGE).
    const std::pair<const char*, const char*> names[] = {
        {"%BG%", BG},           {"%SURFACE%", SURFACE},   {"%CHARCOAL%", CHARCOAL},         {"%INK%", INK},
        {"%SAGE_HOVER%", SAGE_HOVER}, {"%SAGE_TINT%", SAGE_TINT}, {"%SAGE%", SAGE},        {"%BORDER%", BORDER},
        {"%CONTROL_BORDER%", CONTROL_BORDER}, {"%TABLE_HEADER%", TABLE_HEADER}, {"%TEAL_BORDER%", TEAL_BORDER},
        {"%MUTED%", MUTED},     {"%NAV_TEXT%", NAV_TEXT}, {"%NAV_MUTED%", NAV_MUTED},        {"%NAV_HOVER%", NAV_HOVER},
        {"%SCROLL_HOVER%", SCROLL_HOVER}, {"%SCROLL%", SCROLL}, {"%RED%", RED}};
    for (const auto& [k, v] : names) s.replace(k, v);
    s.replace("%FAMILY%", family);
    s.replace("%ARROW%", arrow);
    return s;
}

std::unique_ptr<QTemporaryDir> apply_theme(const QString& family, double dpi) {
    QStyle* base = QStyleFactory::create("Fusion");
    // setStyle takes ownership of the new style. If Fusion cannot be created, the current style
    // stays and the font and sheet are still applied.
    if (base) QApplication::setStyle(new CheckStyle(base, indicator_size(dpi)));
    QApplication::setFont(QFont(family, 11));
    auto files = std::make_unique<QTemporaryDir>();
    // Without a usable temporary folder the arrow path is empty. The folder is deleted together
    // with its QTemporaryDir, which is why the object is handed to the caller.
    qApp->setStyleSheet(style_sheet(family, files->isValid() ? arrow_file(files->path()) : QString()));
    return files;
}

}  // namespace kelvo::gui::window

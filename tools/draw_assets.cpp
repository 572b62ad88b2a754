// Draws our brand robot (assets/brand-robot.png) and the window icon (assets/app-icon.ico)
// in the palette's colours. Run it when the mark changes:
//   build/kelvo_draw_assets assets/brand-robot.png assets/app-icon.ico
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
// Shapes are laid out on a 128-unit square and painted back to front, so a later shape covers an
// earlier one and the order of calls matters.
QImage robot(int s) {
    QImage img(s, s, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales design units to pixels in floating point, keeping fractions: at s = 64, f(7) is 3.5.
    auto f = [&](double v) { return v * s / 128.0; };
    QColor sage("#2F6F6A"), tint("#E5EFEC"), white("#FFFFFF"), amber("#C9922E");
    p.setPen(Qt::NoPen);
    p.setBrush(sage);
    p.drawRoundedRect(QRectF(f(8), f(8), f(112), f(112)), f(26), f(26));
    p.setBrush(amber);
    p.drawEllipse(QPointF(f(64), f(22)), f(7), f(7));
    p.setBrush(tint);
    // Starts at 26, inside the circle that reaches down to 29, and ends at 38 where the white
    // shape begins, leaving no gap.
    p.drawRect(QRectF(f(61), f(26), f(6), f(12)));
    p.setBrush(white);
    p.drawRoundedRect(QRectF(f(24), f(38), f(80), f(60)), f(16), f(16));
    p.setBrush(sage);
    p.drawEllipse(QPointF(f(48), f(64)), f(9), f(9));
    p.drawEllipse(QPointF(f(80), f(64)), f(9), f(9));
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(f(46), f(82), f(36), f(6)), f(3), f(3));
    p.setBrush(white);
    p.drawRoundedRect(QRectF(f(14), f(56), f(8), f(20)), f(4), f(4));
    p.drawRoundedRect(QRectF(f(106), f(56), f(8), f(20)), f(4), f(4));
    // Ends painting while the image is still in place, before it is returned.
    p.end();
    return img;
}
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    robot(176).save(argv[1], "PNG");
    // Drawn anew at 64 pixels rather than shrunk from the larger picture, so edges are smoothed
    // for this size.
    robot(64).save(argv[2], "ICO");
    return 0;
}

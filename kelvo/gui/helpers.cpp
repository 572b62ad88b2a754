// Pure helpers of the window (sizes, check mark, status colour, font choice), the
// dialog seam, path conversions and the Windows DPI call.
#include <cmath>

#include <QFileDialog>
#include <QMessageBox>

#include "kelvo/gui/main_window.h"
#include "kelvo/text.h"
#include "kelvo/paths.h"
#include "kelvo/version.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace kelvo::gui::window {

QString APP_TITLE() { return QString("로아빈  v") + QString::fromUtf8(APP_VERSION.data(), APP_VERSION.size()); }

int rnd(double v) { return static_cast<int>(std::nearbyint(v)); }  // default rounding: halves to even

std::optional<QString> pick_pretendard(const QStringList& families) {
    std::optional<QString> best;
    for (const auto& f : families) {
        if (f.startsWith('@')) continue;
        // Unicode case folding, not just lower-casing.
        std::u16string folded(f.size() * 3 + 1, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                                  reinterpret_cast<const UChar*>(f.utf16()), static_cast<int32_t>(f.size()),
                                  U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status)) continue;
        folded.resize(static_cast<size_t>(n));
        if (folded.rfind(u"pretendard", 0) != 0) continue;
        if (!best || f.size() < best->size()) best = f;
    }
    return best;
}

std::set<std::pair<int, int>> check_mark(int size) {
    const int x0 = rnd(0.26 * size), y0 = rnd(0.5 * size);
    const int x1 = rnd(0.44 * size), y1 = rnd(0.68 * size);
    const int x2 = rnd(0.76 * size), y2 = rnd(0.32 * size);
    std::set<std::pair<int, int>> stroke;
    for (int i = 0; i <= x1 - x0; ++i) stroke.insert({x0 + i, y0 + i});
    const int s = std::max(1, x2 - x1);
    for (int i = 0; i <= s; ++i) stroke.insert({x1 + i, y1 - rnd(static_cast<double>(i) * (y1 - y2) / s)});
    std::set<std::pair<int, int>> out;
    for (auto [x, y] : stroke) {
        out.insert({x, y});
        out.insert({x, y + 1});
        out.insert({x + 1, y});
    }
    return out;
}

QImage check_image(int size, const QColor& fill, const QColor& border, std::optional<QColor> mark) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(fill);
    for (int i = 0; i < size; ++i) {
        img.setPixelColor(i, 0, border);
        img.setPixelColor(i, size - 1, border);
        img.setPixelColor(0, i, border);
        img.setPixelColor(size - 1, i, border);
    }
    if (mark)
        for (auto [x, y] : check_mark(size))
            if (0 <= x && x < size && 0 <= y && y < size) img.setPixelColor(x, y, *mark);
    return img;
}

int indicator_size(double dpi) { return std::max(18, rnd(18 * dpi / 96)); }
int photo_icon_target(double dpi) { return std::max(32, rnd(64 * dpi / 96)); }
int reduction_factor(int image_width, int target) { return std::max(1, target > 0 ? image_width / target : 1); }

QString status_color(const QString& text) {
    auto any = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (text.contains(QString::fromUtf8(w))) return true;
        return false;
    };
    if (any({"실패", "오류"})) return color::RED;
    if (any({"확인 필요", "주의"})) return color::AMBER;
    if (any({"완료", "저장", "불러왔", "내보냈", "채웠"})) return color::SAGE;
    return color::INK;
}

WindowSizes window_sizes(int screen_width, int screen_height, int toolbar_width) {
    const int needed = NAV_WIDTH + 48 + toolbar_width + 12;
    const int width = std::max(1000, std::min(needed, screen_width - 80));
    const int height = std::min(720, screen_height - 120);
    return {width, height, width + 40, std::max(height, std::min(860, screen_height - 90))};
}

std::optional<QString> Dialogs::open_file(QWidget* parent, const QString& title, const QString& filter) {
    QString f = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

std::optional<QString> Dialogs::save_file(QWidget* parent, const QString& title, const QString& filter,
                                          const QString& default_suffix, const QString& proposed) {
    QFileDialog d(parent, title, QString(), filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(default_suffix.startsWith('.') ? default_suffix.mid(1) : default_suffix);
    d.selectFile(proposed);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> Dialogs::choose_folder(QWidget* parent, const QString& title) {
    QString f = QFileDialog::getExistingDirectory(parent, title);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

namespace {

// Qt ships its buttons' texts in English: every box names its buttons itself.
void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox box(icon, title, message, QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(QString::fromUtf8("확인"), QMessageBox::AcceptRole));
    box.exec();
}

}  // namespace

void Dialogs::error(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Critical, title, message);
}

void Dialogs::info(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Information, title, message);
}

void Dialogs::warning(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Warning, title, message);
}

SaveChoice Dialogs::ask_save(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QString::fromUtf8("저장"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QString::fromUtf8("저장 안 함"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::save;
    if (box.clickedButton() == discard) return SaveChoice::discard;
    return SaveChoice::cancel;
}

bool Dialogs::confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);  // replacing files is never the default
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

// Qt's dialogs give '/' on every system; messages on Windows show the '\\' users know.
std::filesystem::path to_path(const QString& s) {
    std::filesystem::path p = utf8_path(us(s));
    p.make_preferred();
    return p;
}

QString from_path(const std::filesystem::path& p) { return qs(path_text(p)); }

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string us(const QString& s) {
    QByteArray u = s.toUtf8();
    return std::string(u.constData(), static_cast<size_t>(u.size()));
}

}  // namespace kelvo::gui::window

/*
 * Turns screen sizes and resolutions into pixel counts, draws the tick of a check box point by
 * point, picks the interface font from a list of family names, and converts between Qt strings and
 * UTF-8 texts and paths. No state is kept between calls. Scaled sizes and tick corners are rounded
 * by rnd(), and both path conversions go through qs() or us().
 */
#include "kelvo/gui/helpers.h"

#include <cmath>

#include "kelvo/text.h"
#include "kelvo/paths.h"
#include "kelvo/gui/case_controller.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace kelvo::gui::window {

QString APP_TITLE() { return qs(window_title(std::nullopt)); }

int rnd(double v) { return static_cast<int>(std::nearbyint(v)); }  // default rounding: halves to even

// The shortest family whose folded name starts with "pretendard" wins, so "Pretendard" beats
// "Pretendard Variable"; on equal length the earlier one stays. Names starting with '@' are the
// vertical-writing variants Windows lists.
std::optional<QString> pick_pretendard(const QStringList& families) {
    std::optional<QString> best;
    for (const auto& f : families) {
        if (f.startsWith('@')) continue;
        // Unicode case folding, not just lower-casing.
        std::u16string folded(f.size() * 3 + 1, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        // Full folding can turn one unit into up to three, hence the roomy buffer; n is the length
        // really used.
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

// At size 18 the corners are (5, 9), (8, 12) and (14, 6). Each stroke point is thickened to the
// right and downwards, which can leave the square at tiny sizes, so check_image() clips.
std::set<std::pair<int, int>> check_mark(int size) {
    const int x0 = rnd(0.26 * size), y0 = rnd(0.5 * size);
    const int x1 = rnd(0.44 * size), y1 = rnd(0.68 * size);
    const int x2 = rnd(0.76 * size), y2 = rnd(0.32 * size);
    std::set<std::pair<int, int>> stroke;
    for (int i = 0; i <= x1 - x0; ++i) stroke.insert({x0 + i, y0 + i});
    // At least 1, because the slope below divides by it.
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
// Whole division rounds down: 512 wide for a target of 44 gives 11. A target of zero or less means
// no reduction.
int reduction_factor(int image_width, int target) { return std::max(1, target > 0 ? image_width / target : 1); }

// A 1366×768 screen with a toolbar 760 wide gives a minimum of 1058×648 and a start size of
// 1098×678. The width stays at least 1000 even on a narrower screen.
WindowSizes window_sizes(int screen_width, int screen_height, int toolbar_width) {
    const int needed = NAV_WIDTH + 48 + toolbar_width + 12;
    const int width = std::max(1000, std::min(needed, screen_width - 80));
    const int height = std::min(720, screen_height - 120);
    return {width, height, width + 40, std::max(height, std::min(860, screen_height - 90))};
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

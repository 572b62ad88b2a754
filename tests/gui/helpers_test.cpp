/*
 * Compares the window's helper functions with fixed numbers and text: font choice, pixel sizes,
 * the check mark, severity colours, the style sheet and the window's size. The tests share no
 * state and need no open window, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "kelvo/gui/main_window.h"

using namespace kelvo::gui::window;

TEST(GuiFontChoice, PrefersTheShortestPretendardName) {
    EXPECT_EQ(pick_pretendard({"@Pretendard Variable", "Pretendard Variable", "Pretendard Variable Thin"}),
              QString("Pretendard Variable"));
    EXPECT_EQ(pick_pretendard({"Pretendard Variable", "PRETENDARD"}), QString("PRETENDARD"));
    // Of two names of the same length the first in list order wins.
    EXPECT_EQ(pick_pretendard({"pretendardA", "PretendardB"}), QString("pretendardA"));
    // The font's name must begin with the family name: a leading @ or another word in front rules
    // it out, and with no match the result is nullopt.
    EXPECT_EQ(pick_pretendard({"Noto Sans CJK KR", "@Pretendard", "My Pretendard"}), std::nullopt);
}

TEST(GuiSizes, IndicatorAndPhotoIconFollowTheScreenDensity) {
    // Both sizes scale from 96 dpi and have a floor: 120 dpi gives 18 * 120 / 96 = 22.5, expected
    // as 22, while 30 dpi stops at 18 and 32 instead of shrinking to about 5 and 20.
    const std::tuple<double, int, int> cases[] = {
        {72, 18, 48}, {96, 18, 64}, {120, 22, 80}, {144, 27, 96}, {192, 36, 128}, {30, 18, 32}};
    for (auto [dpi, indicator, photo] : cases) {
        EXPECT_EQ(indicator_size(dpi), indicator) << dpi;
        EXPECT_EQ(photo_icon_target(dpi), photo) << dpi;
    }
    EXPECT_EQ(reduction_factor(200, 44), 4);
    EXPECT_EQ(reduction_factor(40, 44), 1);
}

TEST(GuiCheckMark, Size18IsTheThickenedV) {
    auto points = check_mark(18);
    const std::pair<int, int> strokes[] = {{5, 9},  {6, 10}, {7, 11}, {8, 12}, {9, 11},
                                           {10, 10}, {11, 9}, {12, 8}, {13, 7}, {14, 6}};
    for (auto p : strokes) {
        EXPECT_TRUE(points.count(p));
        EXPECT_TRUE(points.count({p.first, p.second + 1}));
        EXPECT_TRUE(points.count({p.first + 1, p.second}));
    }
    // Ten stroke points, each with a copy below and one to the right, make 30, but six coincide:
    // (11, 10) is both below (11, 9) and right of (10, 10).
    EXPECT_EQ(points.size(), 24u);
    for (auto [x, y] : points) {
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 18);
        EXPECT_GE(y, 0);
        EXPECT_LT(y, 18);
    }
    QImage img = check_image(18, Qt::white, Qt::gray, QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::gray));
    EXPECT_EQ(img.pixelColor(5, 9), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::white));
}

TEST(GuiStatusColour, EachSeverityHasItsColour) {
    using kelvo::gui::Severity;
    const std::pair<Severity, const char*> cases[] = {
        {Severity::error, color::RED},
        {Severity::warning, color::AMBER},
        {Severity::ok, color::SAGE},
        {Severity::plain, color::INK},
    };
    for (auto [severity, colour] : cases) EXPECT_EQ(status_color(severity), QString(colour));
}

TEST(GuiStyleSheet, EveryNameIsReplaced) {
    const QString sheet = style_sheet("Pretendard", "/tmp/arrow.png");
    EXPECT_TRUE(sheet.startsWith("* { color: #1D2A3A; font-family: \"Pretendard\"; font-size: 11pt; }\n"));
    EXPECT_TRUE(sheet.contains("QPushButton#primary:hover, QPushButton#primary:pressed { background: #285F5B; }"));
    EXPECT_TRUE(sheet.contains("image: url(\"/tmp/arrow.png\")"));
    EXPECT_FALSE(sheet.contains('%'));
}

TEST(GuiWindowSize, FollowsTheToolbarAndTheScreen) {
    auto big = window_sizes(1920, 1080, 700);
    EXPECT_EQ(big.min_width, 1000);
    EXPECT_EQ(big.min_height, 720);
    EXPECT_EQ(big.width, 1040);
    EXPECT_EQ(big.height, 860);
    auto small = window_sizes(1366, 768, 700);
    EXPECT_EQ(small.min_width, 1000);
    // A low screen limits both heights: 768 - 120 = 648 and 768 - 90 = 678, where 1080 leaves room
    // for 720 and 860.
    EXPECT_EQ(small.min_height, 648);
    EXPECT_EQ(small.width, 1040);
    EXPECT_EQ(small.height, 678);
}

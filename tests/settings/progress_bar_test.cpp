/*
 * Tests TALProgressBar in two layers: free arithmetic helpers and the painted widget. The first
 * group calls PositionNumber, FilledLength, BlockFilledLength, GradientColour and GradientLine
 * with tables of cases covering rounding ties, empty ranges and bad indices. The PaintedBar
 * fixture sets up a 102 x 12 two-colour bar with distinct border and background colours and no
 * text, and tests read pixels from its offscreen Canvas image. Later tests check the main window's
 * bar setup helpers and use QImage cache keys to tell which images are redrawn.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <stdexcept>

#include "settings/al_progress_bar.h"
#include "settings/main_window_controls.h"

namespace morvelia {
namespace {

// --- Arithmetic -------------------------------------------------------------

TEST(ProgressBarNumbers, PercentageRoundsToNearestWithTiesToEven) {
    // The fields are 64-bit to match the values PositionNumber takes.
    struct Case {
        std::int64_t position, max, shown;
    };
    // With percentages on, 726 of 1000 is 72.6, giving 73. 725 is 72.5, which ties to the even 72,
    // and 735 is 73.5, giving 74. 5 gives 0.5, which becomes 0, and 15 gives 1.5, which becomes 2.
    // A maximum of 0 shows 0 instead of dividing by zero.
    const Case cases[] = {
        {726, 1000, 73}, {725, 1000, 72}, {735, 1000, 74}, {5, 1000, 0},  {15, 1000, 2},
        {0, 1000, 0},    {1000, 1000, 100}, {1, 3, 33},    {2, 3, 67},    {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.max);
        EXPECT_EQ(PositionNumber(c.position, c.max, true), c.shown);
        // With percentages off, the raw position comes back unchanged.
        EXPECT_EQ(PositionNumber(c.position, c.max, false), c.position);
    }
}

TEST(ProgressBarNumbers, FilledLength) {
    struct Case {
        const char* what;
        std::int64_t position, min, max;
        int inner, filled;
    };
    // The length is inner x (position − min) / (max − min), rounded half to even. 30 in 20..40 is
    // halfway, so 50 of 100. A position below the range gives 0, one above it gives the full inner
    // length, and an empty range gives 0.
    const Case cases[] = {
        {"half", 50, 0, 100, 271, 136},          // 135.5 -> 136
        {"tie down to even", 15, 0, 100, 270, 40},  // 40.5 -> 40
        {"tie up to even", 5, 0, 100, 270, 14},     // 13.5 -> 14
        {"full", 100, 0, 100, 271, 271},
        {"at the minimum", 0, 0, 100, 271, 0},
        {"below the minimum", -5, 0, 100, 271, 0},
        {"offset range", 30, 20, 40, 100, 50},
        {"empty range", 7, 7, 7, 100, 0},
        {"range narrowed below the position", 50, 0, 10, 100, 100},
        {"no inner length", 50, 0, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FilledLength(c.position, c.min, c.max, c.inner), c.filled);
    }
}

TEST(ProgressBarNumbers, WholeBlocks) {
    struct Case {
        int filled, block, inner, expected;
    };
    // The length is rounded to whole blocks with halves going up, so 0.5 block becomes 1 and 1.5
    // becomes 2. The result is capped at the inner length: 2.5 blocks of 4 would be 12 px, which
    // exceeds 10, so 10 is returned. A block size of 0 leaves the length as given.
    const Case cases[] = {
        {9, 6, 271, 12},    // 1.5 blocks -> 2
        {8, 6, 271, 6},     // 1.33 -> 1
        {3, 6, 271, 6},     // 0.5 -> 1 (half up)
        {2, 6, 271, 0},     //
        {0, 6, 271, 0},     //
        {271, 6, 271, 270},  // 45.17 -> 45
        {10, 4, 10, 10},    // 2.5 -> 3 blocks would pass the end
        {5, 0, 10, 5},      // no block size: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filled << " in blocks of " << c.block);
        EXPECT_EQ(BlockFilledLength(c.filled, c.block, c.inner), c.expected);
    }
}

TEST(ProgressBarNumbers, GradientLinesInterpolateOnIntegers) {
    const PaletteColour black{0, 0, 0};
    const PaletteColour grey{100, 150, 200};
    struct Case {
        int index, lines;
        PaletteColour from, to, expected;
    };
    const Case cases[] = {
        {1, 5, black, grey, black},
        {5, 5, black, grey, grey},
        {3, 5, black, grey, {50, 75, 100}},
        {2, 4, black, grey, {33, 50, 66}},   // quotients truncate
        {2, 4, grey, black, {67, 100, 134}},  // and so do falling ones
        {1, 1, grey, black, grey},           // a single line is the start colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.lines);
        EXPECT_EQ(GradientColour(c.index, c.lines, c.from, c.to), c.expected);
    }
}

TEST(ProgressBarNumbers, GradientRejectsLinesOutsideTheBar) {
    for (int index : {0, 6, -1}) {
        try {
            // The index must lie in 1..lines; anything else throws out_of_range with a message
            // naming the upper bound.
            GradientColour(index, 5, {}, {});
            ADD_FAILURE() << "index " << index << " accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ColorIndex can't be less than 1 or greater than 5");
        }
    }
}

TEST(ProgressBarNumbers, ThreeColourGradientMeetsInTheMiddle) {
    const PaletteColour c1{0, 0, 0}, c2{90, 90, 90}, c3{255, 255, 255};
    // The 11 lines split into a first half of 5 (c1 to c2) and a second half of 6 (c2 to c3), so
    // c2 appears at both index 4 and index 5.
    const auto line = GradientLine(TBarColorStyle::cs3Colors, 11, c1, c2, c3);
    ASSERT_EQ(line.size(), 11u);
    EXPECT_EQ(line[0], c1);
    EXPECT_EQ(line[4], c2);   // end of the first half (5 lines)
    EXPECT_EQ(line[5], c2);   // start of the second half (6 lines)
    EXPECT_EQ(line[10], c3);
    const auto two = GradientLine(TBarColorStyle::cs2Colors, 11, c1, c2, c3);
    EXPECT_EQ(two[0], c1);
    EXPECT_EQ(two[10], c2);
    // The one-colour style repeats c1 on every line, and zero lines give an empty vector whatever
    // the style.
    EXPECT_EQ(GradientLine(TBarColorStyle::cs1Color, 3, c1, c2, c3), std::vector<PaletteColour>(3, c1));
    EXPECT_TRUE(GradientLine(TBarColorStyle::cs3Colors, 0, c1, c2, c3).empty());
}

// --- Painted bar --------------------------------------------------------------

const QColor kBack(10, 20, 30);
const QColor kEdge1(1, 2, 3);
const QColor kEdge2(250, 240, 230);

// Alpha is masked off so that comparisons look only at RGB.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffffu; }
QRgb Rgb(const QColor& c) { return c.rgb() & 0xffffffu; }
QRgb Rgb(PaletteColour c) { return c.Rgb() & 0xffffffu; }

class PaintedBar : public testing::Test {
protected:
    void SetUp() override {
        // A 1 px border leaves an inner area of 100 x 10, so with the default range each position
        // step fills one pixel.
        bar.resize(102, 12);
        bar.SetBarColorStyle(TBarColorStyle::cs2Colors);
        bar.SetBarColor1(QColor(255, 0, 0));
        bar.SetBarColor2(QColor(0, 0, 255));
        bar.SetBackgroundColor(kBack);
        bar.SetBorderColor1(kEdge1);
        bar.SetBorderColor2(kEdge2);
        bar.SetShowPosText(false);
    }
    TALProgressBar bar;
};

TEST_F(PaintedBar, FillsFromTheStartSideInEveryDirection) {
    struct Case {
        TProgressDirection direction;
        QSize size;
        QPoint startInner;  // first inner pixel on the side the bar grows from
        QPoint lastFilled;  // last filled pixel at position 50 of 100
        QPoint firstEmpty;  // the next one along
        int lines;          // gradient length
        int startLine;      // gradient line (1-based) at startInner
    };
    const Case cases[] = {
        {TProgressDirection::pdLeftToRight, {102, 12}, {1, 6}, {50, 6}, {51, 6}, 102, 2},
        {TProgressDirection::pdRightToLeft, {102, 12}, {100, 6}, {51, 6}, {50, 6}, 102, 2},
        {TProgressDirection::pdBottomToTop, {12, 102}, {6, 100}, {6, 51}, {6, 50}, 102, 2},
        {TProgressDirection::pdTopToBottom, {12, 102}, {6, 1}, {6, 50}, {6, 51}, 102, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        bar.resize(c.size);
        bar.SetDirection(c.direction);
        bar.SetPosition(50);
        const QImage& img = bar.Canvas();
        ASSERT_EQ(img.size(), c.size);
        const PaletteColour red{255, 0, 0}, blue{0, 0, 255};
        EXPECT_EQ(Px(img, c.startInner.x(), c.startInner.y()), Rgb(GradientColour(c.startLine, c.lines, red, blue)));
        EXPECT_EQ(Px(img, c.lastFilled.x(), c.lastFilled.y()), Rgb(GradientColour(51, c.lines, red, blue)));
        EXPECT_EQ(Px(img, c.firstEmpty.x(), c.firstEmpty.y()), Rgb(kBack));
        // Resetting to 0 makes the next case's SetPosition(50) a real change; setting the same
        // position again is ignored.
        bar.SetPosition(0);
    }
}

TEST_F(PaintedBar, BorderTakesItsTwoColours) {
    bar.SetPosition(30);
    const QImage& img = bar.Canvas();
    // Top and left edges take border colour 1 and bottom and right edges take colour 2. The corner
    // (0, 0) goes to colour 1, and (40, 11) and (101, 11) go to colour 2.
    EXPECT_EQ(Px(img, 0, 0), Rgb(kEdge1));
    EXPECT_EQ(Px(img, 40, 0), Rgb(kEdge1));
    EXPECT_EQ(Px(img, 0, 6), Rgb(kEdge1));
    EXPECT_EQ(Px(img, 40, 11), Rgb(kEdge2));
    EXPECT_EQ(Px(img, 101, 6), Rgb(kEdge2));
    EXPECT_EQ(Px(img, 101, 11), Rgb(kEdge2));
    bar.SetShowBorder(false);
    // Without the border the gradient reaches the edge.
    EXPECT_EQ(Px(bar.Canvas(), 0, 0), 0xff0000u);
}

TEST_F(PaintedBar, ShowsOnlyBackgroundWhenEmptyOrRangeless) {
    struct Case {
        const char* what;
        int min, max, position;
    };
    const Case cases[] = {{"position at the minimum", 0, 100, 0}, {"minimum equals maximum", 40, 40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TALProgressBar b;
        b.resize(60, 10);
        b.SetBackgroundColor(kBack);
        b.SetShowPosText(false);
        b.SetMax(c.max);
        b.SetMin(c.min);
        b.SetPosition(c.position);
        const QImage& img = b.Canvas();
        // Only the inner area is scanned; the 1 px border is left out.
        for (int x = 1; x < 59; ++x)
            for (int y = 1; y < 9; ++y) ASSERT_EQ(Px(img, x, y), Rgb(kBack)) << x << "," << y;
    }
}

TEST_F(PaintedBar, BlocksAreWholeAndOutlinedInTheBackgroundColour) {
    // Height 8 minus the border gives an inner thickness of 6, and each block is as long as that
    // thickness.
    bar.resize(102, 8);  // inner thickness 6: blocks of 6
    bar.SetBarColorStyle(TBarColorStyle::cs1Color);
    bar.SetBarColor1(QColor(0, 200, 0));
    bar.SetShowBlocks(true);
    bar.SetPosition(50);  // 50 px -> 8.33 blocks -> 8 blocks = 48 px
    const QImage& img = bar.Canvas();
    // Blocks start at x 1 and are 6 px apart; the pixel at the end of each block and the block's
    // top row are drawn in the background colour, with one-colour bar colour 1 inside.
    EXPECT_EQ(Px(img, 1 + 3, 3), 0x00c800u) << "inside block 1";
    EXPECT_EQ(Px(img, 1 + 6, 3), Rgb(kBack)) << "outline between blocks 1 and 2";
    EXPECT_EQ(Px(img, 1 + 6 + 3, 1), Rgb(kBack)) << "top outline of block 2";
    EXPECT_EQ(Px(img, 1 + 45, 3), 0x00c800u) << "inside block 8";
    // After 8 whole blocks, 48 px, everything up to where position 50 would reach stays
    // background.
    EXPECT_EQ(Px(img, 1 + 48, 3), Rgb(kBack)) << "past the last whole block";
    EXPECT_EQ(Px(img, 1 + 49, 3), Rgb(kBack));
}

TEST_F(PaintedBar, TilesTheBarBitmapFromTheTopLeft) {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, qRgb(1, 1, 1));
    tile.setPixel(1, 0, qRgb(2, 2, 2));
    tile.setPixel(0, 1, qRgb(3, 3, 3));
    tile.setPixel(1, 1, qRgb(4, 4, 4));
    // The tile replaces the gradient as the fill, and position 100 fills the whole inner area.
    bar.SetBarBitmap(tile);
    bar.SetPosition(100);
    const QImage& img = bar.Canvas();
    // The tile is anchored at the bar's own (0, 0), border included. So inner (1, 1) reads tile
    // (1, 1) = 4, (2, 1) reads (0, 1) = 3, (2, 2) reads (0, 0) = 1, and (51, 6) reads (1, 0) = 2.
    EXPECT_EQ(Px(img, 1, 1), 0x040404u);
    EXPECT_EQ(Px(img, 2, 1), 0x030303u);
    EXPECT_EQ(Px(img, 2, 2), 0x010101u);
    EXPECT_EQ(Px(img, 51, 6), 0x020202u);
}

// Exact RGB match anywhere in the image, scanning row by row.
bool HasInk(const QImage& img, QRgb ink) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Px(img, x, y) == ink) return true;
    return false;
}

TEST_F(PaintedBar, WritesThePositionInTheMiddle) {
    bar.resize(120, 20);
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(12);
    // With antialiasing off, text pixels are exactly the text colour, which HasInk needs for an
    // exact match.
    f.setStyleStrategy(QFont::NoAntialias);
    bar.setFont(f);
    bar.SetTextColor(QColor(255, 0, 255));
    bar.SetPosition(40);
    // The fixture turned text off, so the text colour must not appear yet.
    EXPECT_FALSE(HasInk(bar.Canvas(), 0xff00ffu));
    bar.SetShowPosText(true);
    const QImage& img = bar.Canvas();
    ASSERT_TRUE(HasInk(img, 0xff00ffu));
    // Centred: ink on both sides of the middle, none near the ends.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Px(img, x, y) == 0xff00ffu) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The midpoint of the ink must lie within 2 px of x 60, the centre of the 120 px bar.
    EXPECT_NEAR((left + right) / 2.0, 60.0, 2.0);
    // Ink starting past x 40 shows the text is centred and not drawn from the start of the bar.
    EXPECT_GT(left, 40);
}

TEST_F(PaintedBar, ScreenShowsTheOffscreenPicture) {
    bar.SetPosition(64);
    bar.show();
    // grab renders through the widget's own painting, so equality shows the screen draws the
    // Canvas image unchanged.
    const QImage onScreen = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, bar.Canvas().convertToFormat(QImage::Format_RGB32));
}

TEST(ProgressBarText, MainWindowBarsReadTheirNumbers) {
    TALProgressBar level, master;
    ConfigureLevelBar(level);
    ConfigureMasterBar(master);
    struct Case {
        TALProgressBar* bar;
        int position;
        const char* text;
    };
    // The master bar shows a percentage followed by two spaces and "%", using the same tie-to-even
    // rule (725 gives 72). The level bar shows the raw number.
    const Case cases[] = {
        {&master, 726, "73  %"}, {&master, 725, "72  %"}, {&master, 1000, "100  %"}, {&master, 0, "0  %"},
        {&level, 4321, "4321"},  {&level, 0, "0"},
    };
    for (const auto& c : cases) {
        c.bar->SetPosition(c.position);
        EXPECT_EQ(PositionText(c.bar->Look()), QString::fromUtf8(c.text));
    }
    // The sizes and the gauge's maximum of 100 come from the configure helpers alone.
    EXPECT_EQ(level.size(), QSize(273, 8));
    TALProgressBar gauge;
    ConfigureGauge(gauge);
    EXPECT_EQ(gauge.size(), QSize(269, 12));
    EXPECT_EQ(gauge.Max(), 100);
    EXPECT_FALSE(gauge.ShowPosText());
}

TEST_F(PaintedBar, PositionOutsideTheRangeOrUnchangedIsIgnored) {
    bar.SetMin(10);
    bar.SetMax(60);
    bar.SetPosition(30);
    // A QImage's cache key changes whenever the image is modified or replaced, so an unchanged key
    // means no redraw happened.
    const qint64 before = bar.Canvas().cacheKey();
    // 9 and 61 fall outside 10..60, 30 is the current position, and −1 is negative. Each must
    // leave both the position and the canvas untouched.
    for (int wrong : {9, 61, 30, -1}) {
        bar.SetPosition(wrong);
        EXPECT_EQ(bar.Position(), 30) << wrong;
        EXPECT_EQ(bar.Canvas().cacheKey(), before) << wrong;
    }
}

TEST_F(PaintedBar, PositionChangesReuseTheBarImageAndOtherChangesRebuildIt) {
    bar.SetPosition(20);
    // BarImage is the full-length pre-rendered fill, and Canvas is what gets shown.
    const qint64 barKey = bar.BarImage().cacheKey();
    const qint64 canvasKey = bar.Canvas().cacheKey();
    bar.SetPosition(21);
    EXPECT_EQ(bar.BarImage().cacheKey(), barKey);
    EXPECT_NE(bar.Canvas().cacheKey(), canvasKey);
    bar.SetBarColor2(QColor(0, 255, 0));
    EXPECT_NE(bar.BarImage().cacheKey(), barKey);
    // x 101 is the far end of the full-width bar image, where a two-colour gradient reaches colour
    // 2 at full strength.
    EXPECT_EQ(Px(bar.BarImage(), 101, 5), 0x00ff00u);
}

}  // namespace
}  // namespace morvelia

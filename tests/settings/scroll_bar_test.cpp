/*
 * Tests the scroll bar in two layers. FatScrollBarModel holds range, position, part geometry and
 * mouse state with no widget, and TFatScrollBar paints it and drives its timer. Model tests call
 * setters, PartRect, ArrowTriangle, HitTest and mouse methods directly, counting onChange and
 * onRepaint callbacks. They advance auto-repeat by calling RepeatTick by hand instead of waiting
 * on a timer. Widget tests apply ConfigurePanelScrollBar, read pixels from the offscreen Canvas,
 * send synthetic mouse events with QTest, and count the OnChange signal with QSignalSpy.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "settings/fat_scroll_bar.h"
#include "settings/main_window_controls.h"
#include "settings/palette.h"

namespace morvelia {
namespace {

// The panel scroll bar's shape: vertical 17 x 225 with 18 px arrows and
// thumb, so the thumb travels 225 - 36 - 18 = 171 px.
FatScrollBarModel PanelModel(int max = 10, int large = 3) {
    // The minimum stays at its default of 0 and the small change at 1, as the fixture comment
    // below relies on.
    FatScrollBarModel m;
    m.SetKind(TScrollBarKind::sbVertical);
    m.SetSize(17, 225);
    m.SetMax(max);
    m.SetLargeChange(large);
    return m;
}

// --- Property rules ------------------------------------------------------------

TEST(FatScrollBarProperties, GuardsAndClamps) {
    enum Prop { Min, Max, Position, Small, Large, Arrow, Stretch, Scroller, Interval };
    struct Case {
        const char* what;
        Prop prop;
        int value;
        bool taken;
        int stored;
    };
    // Every case starts from range 2..10, position 4, small change 1 and large change 3. A refused
    // value returns false and leaves the stored value alone. Arrow width (at least 2), stretch
    // (1..100) and scroller width (at least 2) accept anything but clamp it. The interval is taken
    // only within 1..9999. A large change of 1, equal to the small change, is accepted, while a
    // small change equal to the large change is refused.
    const Case cases[] = {
        {"negative minimum", Min, -1, false, 2},
        {"minimum above maximum", Min, 11, false, 2},
        {"minimum up to maximum", Min, 10, true, 10},
        {"negative maximum", Max, -1, false, 10},
        {"maximum below minimum", Max, 1, false, 10},
        {"maximum down to minimum", Max, 2, true, 2},
        {"position below minimum", Position, 1, false, 4},
        {"position above maximum", Position, 11, false, 4},
        {"same position", Position, 4, false, 4},
        {"position in range", Position, 7, true, 7},
        {"zero large change", Large, 0, false, 3},
        {"large change below small change", Large, 1, true, 1},
        {"zero small change", Small, 0, false, 1},
        {"small change equal to large change", Small, 3, false, 1},
        {"small change below large change", Small, 2, true, 2},
        {"arrow width 1", Arrow, 1, true, 2},
        {"arrow width -5", Arrow, -5, true, 2},
        {"arrow width 30", Arrow, 30, true, 30},
        {"stretch 0", Stretch, 0, true, 1},
        {"stretch 150", Stretch, 150, true, 100},
        {"stretch 50", Stretch, 50, true, 50},
        {"scroller width 0", Scroller, 0, true, 2},
        {"interval 0", Interval, 0, false, 50},
        {"interval 10000", Interval, 10000, false, 50},
        {"interval 9999", Interval, 9999, true, 9999},
        {"interval 1", Interval, 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatScrollBarModel m = PanelModel();  // 0..10, small change 1, large change 3
        ASSERT_TRUE(m.SetMin(2));
        ASSERT_TRUE(m.SetPosition(4));
        int changes = 0;
        // The callback is attached after setup, so only the case's own setter is counted.
        m.onChange = [&] { ++changes; };
        bool taken = false;
        int stored = 0;
        switch (c.prop) {
            // The comma operator runs the setter first and then reads the stored value.
            case Min: taken = m.SetMin(c.value), stored = m.Min(); break;
            case Max: taken = m.SetMax(c.value), stored = m.Max(); break;
            case Position: taken = m.SetPosition(c.value), stored = m.Position(); break;
            case Small: taken = m.SetSmallChange(c.value), stored = m.SmallChange(); break;
            case Large: taken = m.SetLargeChange(c.value), stored = m.LargeChange(); break;
            case Arrow: taken = m.SetArrowWidth(c.value), stored = m.ArrowWidth(); break;
            case Stretch: taken = m.SetArrowStretch(c.value), stored = m.ArrowStretch(); break;
            case Scroller: taken = m.SetScrollerWidth(c.value), stored = m.ScrollerWidth(); break;
            case Interval: taken = m.SetScrollInterval(c.value), stored = m.ScrollInterval(); break;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(stored, c.stored);
        // Only a position that really moves is announced; a range that
        // closes in on the position takes it along (and announces that).
        const bool moved = m.Position() != 4;
        // Moving the minimum up to 10 or the maximum down to 2 drags the position off 4, and each
        // is expected to raise exactly one change.
        EXPECT_EQ(changes, moved ? 1 : 0);
    }
}

TEST(FatScrollBarProperties, RangeNarrowedBelowThePositionTakesItAlong) {
    FatScrollBarModel m = PanelModel();
    m.SetPosition(8);
    // A maximum of 3, below the position of 8, pulls the position down to 3. Raising the minimum
    // to 3, equal to the position, then leaves it there.
    ASSERT_TRUE(m.SetMax(3));
    EXPECT_EQ(m.Position(), 3);
    ASSERT_TRUE(m.SetMin(3));
    EXPECT_EQ(m.Position(), 3);
}

// --- Geometry --------------------------------------------------------------------

TEST(FatScrollBarGeometry, PartsFollowThePosition) {
    struct Case {
        const char* what;
        TScrollBarKind kind;
        QSize size;
        int max, position;
        // Parts are indexed as arrow before, arrow after, track before, track after, thumb. Each
        // rect is left, top, right, bottom, with the arrows 18 px long.
        std::vector<ScrollRect> parts;  // 0..4
    };
    const auto V = TScrollBarKind::sbVertical;
    const auto H = TScrollBarKind::sbHorizontal;
    // At position 10 the thumb has travelled all 171 px, to 189..207, leaving the lower track
    // empty. On a 30 px bar each arrow gets 15 px and everything else collapses to 15. On a 45 px
    // bar the 9 px between the arrows holds an 8 px thumb and a 1 px track.
    const Case cases[] = {
        {"top", V, {17, 225}, 10, 0, {{0, 0, 17, 18}, {0, 207, 17, 225}, {0, 18, 17, 18}, {0, 36, 17, 207}, {0, 18, 17, 36}}},
        // 171 * 5 / 10 = 85.5 -> 86
        {"middle, tie to even", V, {17, 225}, 10, 5, {{0, 0, 17, 18}, {0, 207, 17, 225}, {0, 18, 17, 104}, {0, 122, 17, 207}, {0, 104, 17, 122}}},
        {"bottom", V, {17, 225}, 10, 10, {{0, 0, 17, 18}, {0, 207, 17, 225}, {0, 18, 17, 189}, {0, 207, 17, 207}, {0, 189, 17, 207}}},
        {"horizontal", H, {225, 17}, 10, 5, {{0, 0, 18, 17}, {207, 0, 225, 17}, {18, 0, 104, 17}, {122, 0, 207, 17}, {104, 0, 122, 17}}},
        {"maximum 0", V, {17, 225}, 0, 0, {{0, 0, 17, 18}, {0, 207, 17, 225}, {0, 18, 17, 18}, {0, 36, 17, 207}, {0, 18, 17, 36}}},
        // Arrows at most half the bar, thumb at most the rest less one pixel.
        {"short bar", V, {17, 30}, 1, 1, {{0, 0, 17, 15}, {0, 15, 17, 30}, {0, 15, 17, 15}, {0, 15, 17, 15}, {0, 15, 17, 15}}},
        {"thumb squeezed", V, {17, 45}, 1, 0, {{0, 0, 17, 18}, {0, 27, 17, 45}, {0, 18, 17, 18}, {0, 26, 17, 27}, {0, 18, 17, 26}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatScrollBarModel m;
        m.SetKind(c.kind);
        m.SetSize(c.size.width(), c.size.height());
        m.SetMax(c.max);
        m.SetPosition(c.position);
        // PartCount is 5, one per entry in parts.
        for (int part = 0; part < PartCount; ++part) {
            const ScrollRect r = m.PartRect(part);
            const ScrollRect& e = c.parts[static_cast<std::size_t>(part)];
            EXPECT_EQ(r, e) << "part " << part << ": got " << r.left << "," << r.top << "-" << r.right << ","
                            << r.bottom;
        }
    }
}

TEST(FatScrollBarGeometry, ArrowTriangles) {
    struct Case {
        const char* what;
        TScrollBarKind kind;
        QSize size;
        int stretch;
        // Each triangle is the tip followed by the two base corners.
        ScrollTriangle first, second;
    };
    const auto V = TScrollBarKind::sbVertical;
    // The after arrow mirrors the before one inside the last arrow. On the panel bar the tip is at
    // 225 − 6 = 219 and the base at 225 − 12 = 213. In the ties case that arrow starts at 100 − 18
    // = 82.
    const Case cases[] = {
        // 17 * 50% = 8.5 -> 8; 18 * 35% = 6.3 -> 6; 17 * 35% = 5.95 -> 6; 18 * 65% = 11.7 -> 12.
        {"panel bar", V, {17, 225}, 35, {{8, 6}, {6, 12}, {11, 12}}, {{8, 219}, {6, 213}, {11, 213}}},
        {"horizontal", TScrollBarKind::sbHorizontal, {225, 17}, 35, {{6, 8}, {12, 6}, {12, 11}},
         {{219, 8}, {213, 6}, {213, 11}}},
        // 10 * 25% = 2.5 -> 2; 10 * 75% = 7.5 -> 8; 18 * 25% = 4.5 -> 4; 18 * 75% = 13.5 -> 14.
        {"ties to even", V, {10, 100}, 25, {{5, 4}, {2, 14}, {8, 14}}, {{5, 82 + 14}, {2, 82 + 4}, {8, 82 + 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatScrollBarModel m;
        m.SetKind(c.kind);
        m.SetSize(c.size.width(), c.size.height());
        m.SetArrowStretch(c.stretch);
        EXPECT_EQ(m.ArrowTriangle(PartArrowBefore), c.first);
        EXPECT_EQ(m.ArrowTriangle(PartArrowAfter), c.second);
    }
}

TEST(FatScrollBarGeometry, HitTest) {
    FatScrollBarModel m = PanelModel();
    m.SetPosition(5);  // thumb 104..122
    // The cases sit on part boundaries: y 17 is the last arrow pixel, 104 and 121 are the thumb's
    // first and last rows, and 207 starts the lower arrow. Points at x 17, at y 225 or at x −1 are
    // off the bar and hit nothing.
    const std::pair<ScrollPoint, int> cases[] = {
        {{8, 0}, PartArrowBefore}, {{16, 17}, PartArrowBefore}, {{8, 18}, PartTrackBefore},
        {{8, 103}, PartTrackBefore}, {{8, 104}, PartThumb},     {{8, 121}, PartThumb},
        {{8, 122}, PartTrackAfter}, {{8, 206}, PartTrackAfter}, {{8, 207}, PartArrowAfter},
        {{8, 224}, PartArrowAfter}, {{17, 50}, PartNone},       {{8, 225}, PartNone},
        {{-1, 50}, PartNone},
    };
    for (const auto& [p, part] : cases) EXPECT_EQ(m.HitTest(p), part) << p.x << "," << p.y;
}

// --- Mouse ----------------------------------------------------------------------

TEST(FatScrollBarMouse, AutoRepeatPagesUntilTheThumbPassesUnderTheMouse) {
    struct Case {
        const char* what;
        int max, large, start;
        ScrollPoint press;
        std::vector<int> positionsPerTick;  // position after each tick while repeating
    };
    // Each tick pages by the large change toward the press. Once the thumb has passed the press
    // point, or the track on that side is empty, the next tick stops without moving. That is why a
    // final position like 6 is still recorded as a repeat step.
    const Case cases[] = {
        // thumb after 3: 69..87, after 6: 121..139 -> y 100 is then above it.
        {"lower track, thumb passes", 10, 3, 0, {8, 100}, {3, 6}},
        // below the thumb all the way: stops when the lower track is gone.
        {"lower track to the end", 10, 3, 0, {8, 200}, {3, 6, 9, 10}},
        {"upper track", 10, 3, 10, {8, 30}, {7, 4, 1, 0}},
        // the main window's bar: range 0..1 paged by 13
        {"panel bar", 1, 13, 0, {8, 120}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatScrollBarModel m = PanelModel(c.max, c.large);
        m.SetPosition(c.start);
        int changes = 0;
        m.onChange = [&] { ++changes; };
        m.MousePress(c.press);
        EXPECT_TRUE(m.Repeating());
        EXPECT_EQ(m.Position(), c.start) << "the first step waits one interval";
        EXPECT_EQ(m.State(m.PressedPart()), TPartState::Down);
        std::vector<int> seen;
        // Capped at 40 ticks so a repeat that never stops fails the test instead of hanging it.
        for (int tick = 0; tick < 40 && m.Repeating(); ++tick) {
            m.RepeatTick();
            if (m.Repeating()) seen.push_back(m.Position());
        }
        EXPECT_FALSE(m.Repeating()) << "paging never stopped";
        EXPECT_EQ(seen, c.positionsPerTick);
        EXPECT_EQ(m.PressedPart(), PartNone);
        // After stopping, the part under the mouse is hot, the rest cold.
        const int under = m.HitTest(c.press);
        for (int part = 0; part < PartCount; ++part)
            EXPECT_EQ(m.State(part), part == under ? TPartState::Hot : TPartState::Cold) << part;
        int moves = 0;
        // Counts ticks that actually moved the position, so a tick clamped at an end must not fire
        // onChange.
        for (std::size_t i = 0; i < seen.size(); ++i) moves += seen[i] != (i == 0 ? c.start : seen[i - 1]);
        EXPECT_EQ(changes, moves);
    }
}

TEST(FatScrollBarMouse, ArrowsStepBySmallChangeWhileHeld) {
    struct Case {
        const char* what;
        int start;
        ScrollPoint press;
        std::vector<int> positionsPerTick;
    };
    // The range is 0..3 with small change 1. At either end a held arrow stays repeating but no
    // longer moves.
    const Case cases[] = {
        {"down arrow", 0, {8, 210}, {1, 2, 3, 3, 3}},
        {"up arrow", 2, {8, 5}, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatScrollBarModel m = PanelModel(3, 2);
        m.SetPosition(c.start);
        m.MousePress(c.press);
        std::vector<int> seen;
        for (std::size_t tick = 0; tick < c.positionsPerTick.size(); ++tick) {
            m.RepeatTick();
            seen.push_back(m.Position());
        }
        EXPECT_EQ(seen, c.positionsPerTick);
        EXPECT_TRUE(m.Repeating()) << "an arrow held at an end keeps repeating until released";
        m.MouseRelease(c.press);
        EXPECT_FALSE(m.Repeating());
    }
}

TEST(FatScrollBarMouse, MovingOutOfThePressedPartStopsAtTheNextTick) {
    FatScrollBarModel m = PanelModel();
    m.MousePress({8, 200});
    m.RepeatTick();
    ASSERT_EQ(m.Position(), 3);
    // Leaving the pressed part does not stop repeating at once; the next tick notices and stops
    // without paging.
    m.MouseMove({40, 200});  // off the bar, button still held
    m.RepeatTick();
    EXPECT_FALSE(m.Repeating());
    EXPECT_EQ(m.Position(), 3);
    m.MouseRelease({40, 200});
    // Releasing off the bar leaves no part hot or down.
    for (int part = 0; part < PartCount; ++part) EXPECT_EQ(m.State(part), TPartState::Cold);
}

TEST(FatScrollBarMouse, DraggingTheThumb) {
    FatScrollBarModel m = PanelModel();  // 0..10, thumb 18..36
    int changes = 0;
    m.onChange = [&] { ++changes; };
    // The 9 px grab offset is kept throughout the drag, so the thumb's top follows y − 9.
    m.MousePress({8, 27});  // 9 px into the thumb
    ASSERT_TRUE(m.Dragging());
    EXPECT_FALSE(m.Repeating());
    struct Step {
        int y, position;
    };
    const Step steps[] = {
        {27 + 85, 5},   // 10 * (112 - 18 - 9) / 171 = 4.97 -> 5
        {27 + 8, 0},    // 0.47 -> 0
        {27 + 9, 1},    // 0.53 -> 1
        {400, 1},       // past the end: ignored, the thumb stays
        {-50, 1},       // before the start: ignored
        {27 + 171, 10}, // exactly the end
    };
    for (const auto& s : steps) {
        m.MouseMove({8, s.y});
        EXPECT_EQ(m.Position(), s.position) << "y " << s.y;
    }
    // The position goes 0, 5, 0, 1, 10; ignored moves and the repeated 1 fire nothing, leaving
    // four changes.
    EXPECT_EQ(changes, 4);
    m.MouseRelease({8, 198});
    EXPECT_FALSE(m.Dragging());
    // At position 10 the thumb spans 189..207, so the release point y 198 is over it and it turns
    // hot.
    EXPECT_EQ(m.State(PartThumb), TPartState::Hot);
}

TEST(FatScrollBarMouse, HoverLeaveAndRelease) {
    FatScrollBarModel m = PanelModel();
    int repaints = 0;
    m.onRepaint = [&] { ++repaints; };
    m.MouseMove({8, 5});
    EXPECT_EQ(m.State(PartArrowBefore), TPartState::Hot);
    const int afterFirst = repaints;
    // The hot part has not changed, so no repaint is asked for.
    m.MouseMove({9, 6});  // same part: nothing to repaint
    EXPECT_EQ(repaints, afterFirst);
    m.MouseMove({8, 100});
    EXPECT_EQ(m.State(PartArrowBefore), TPartState::Cold);
    EXPECT_EQ(m.State(PartTrackAfter), TPartState::Hot);
    // Leaving the bar clears every hot state.
    m.MouseLeave();
    for (int part = 0; part < PartCount; ++part) EXPECT_EQ(m.State(part), TPartState::Cold);
    m.MousePress({8, 215});
    EXPECT_EQ(m.State(PartArrowAfter), TPartState::Down);
    m.MouseRelease({8, 215});
    // Releasing over the pressed arrow turns it hot, not cold, and ends the repeat.
    EXPECT_EQ(m.State(PartArrowAfter), TPartState::Hot);
    EXPECT_FALSE(m.Repeating());
}

// --- Widget ------------------------------------------------------------------------

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffffu; }
// Alpha is masked off, as in Px, so palette colours compare on RGB alone.
QRgb Rgb(PaletteColour c) { return c.Rgb() & 0xffffffu; }

TEST(FatScrollBarWidget, PanelBarLooksAsTheMainWindowWantsIt) {
    TFatScrollBar bar;
    ConfigurePanelScrollBar(bar);
    bar.show();
    const QImage cold = bar.Canvas();
    ASSERT_EQ(cold.size(), QSize(17, 225));
    struct Case {
        const char* what;
        QPoint at;
        QRgb colour;
    };
    // Cold-state colours. The thumb's border is drawn in the same colour as its face, and the
    // arrows are outlined in the button shadow colour.
    const Case cases[] = {
        {"track", {8, 100}, 0xffffffu},
        {"arrow button face", {2, 2}, Rgb(palette::MenuFace)},
        {"arrow button border", {0, 0}, Rgb(palette::MediumGrey)},
        {"arrow outline tip", {8, 6}, Rgb(palette::ButtonShadow)},
        {"inside the outlined arrow", {8, 10}, Rgb(palette::MenuFace)},
        {"thumb face", {8, 27}, Rgb(palette::ButtonFace)},
        {"thumb border", {0, 18}, Rgb(palette::ButtonFace)},
        {"lower arrow tip", {8, 219}, Rgb(palette::ButtonShadow)},
    };
    for (const auto& c : cases) EXPECT_EQ(Px(cold, c.at.x(), c.at.y()), c.colour) << c.what;

    EXPECT_EQ(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), cold) << "the screen shows the picture";

    // Hovering the thumb turns its border cream. Moving to the arrow then makes the thumb cold and
    // draws the arrow's border and outline white.
    QTest::mouseMove(&bar, QPoint(8, 27));
    EXPECT_EQ(Px(bar.Canvas(), 0, 18), Rgb(palette::Cream)) << "hot thumb border";
    QTest::mouseMove(&bar, QPoint(8, 5));
    EXPECT_EQ(Px(bar.Canvas(), 0, 0), 0xffffffu) << "hot arrow border";
    EXPECT_EQ(Px(bar.Canvas(), 8, 6), 0xffffffu) << "hot arrow outline";
}

TEST(FatScrollBarWidget, PressStartsTheRepeatTimerAndReleaseStopsIt) {
    TFatScrollBar bar;
    ConfigurePanelScrollBar(bar);
    bar.show();
    QSignalSpy changed(&bar, &TFatScrollBar::OnChange);
    // The right button is ignored: no press state and no timer.
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(8, 150));
    EXPECT_FALSE(bar.RepeatTimerActive()) << "only the left button presses";
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(8, 150));
    EXPECT_TRUE(bar.RepeatTimerActive());
    // Pressing does not page at once; the first step waits for a timer interval.
    EXPECT_EQ(bar.Position(), 0);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(8, 150));
    EXPECT_FALSE(bar.RepeatTimerActive());
    // The panel bar's range is 0..1, so 2 and −1 are refused with no signal, while 1 is a real
    // move and emits once.
    bar.SetPosition(2);  // outside 0..1
    bar.SetPosition(-1);
    EXPECT_EQ(changed.count(), 0);
    bar.SetPosition(1);
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace morvelia

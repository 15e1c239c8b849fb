// The behaviour of the fat scroll bar without any drawing: property rules,
// the five parts and their rectangles, the arrow triangles, hot/cold/down
// states, auto-repeat paging and thumb dragging. The widget (fat_scroll_bar.h)
// only forwards mouse events and timer ticks here and paints what this says.
#pragma once

#include <array>
#include <functional>

namespace morvelia {

enum class TScrollBarKind { sbHorizontal, sbVertical };
enum class TPartState { Cold = 0, Hot = 1, Down = 2 };

// Parts of the bar, in hit-test and painting order.
enum ScrollPart : int {
    PartArrowBefore = 0,  // up (vertical) or left (horizontal) arrow button
    PartArrowAfter = 1,   // down or right arrow button
    PartTrackBefore = 2,  // track between the first arrow and the thumb
    PartTrackAfter = 3,   // track between the thumb and the second arrow
    PartThumb = 4,
    PartCount = 5,
    PartNone = -1,
};

struct ScrollPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScrollPoint&, const ScrollPoint&) = default;
};

// Half-open rectangle: left <= x < right, top <= y < bottom.
struct ScrollRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(ScrollPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ScrollRect&, const ScrollRect&) = default;
};

struct ScrollTriangle {
    ScrollPoint tip;
    ScrollPoint base1;
    ScrollPoint base2;
    friend bool operator==(const ScrollTriangle&, const ScrollTriangle&) = default;
};

class FatScrollBarModel {
public:
    FatScrollBarModel();

    // Called after every change that alters the picture, and after every
    // position change (OnChange). Either may be empty.
    std::function<void()> onRepaint;
    std::function<void()> onChange;

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Property setters return whether the value was taken.
    TScrollBarKind Kind() const { return kind_; }
    bool SetKind(TScrollBarKind value);
    int Min() const { return min_; }
    bool SetMin(int value);  // >= 0 and <= Max
    int Max() const { return max_; }
    bool SetMax(int value);  // >= 0 and >= Min
    int Position() const { return position_; }
    bool SetPosition(int value);  // within Min..Max and different
    int SmallChange() const { return smallChange_; }
    bool SetSmallChange(int value);  // > 0 and < LargeChange
    int LargeChange() const { return largeChange_; }
    bool SetLargeChange(int value);  // > 0 and >= SmallChange
    int ArrowWidth() const { return arrowWidth_; }
    bool SetArrowWidth(int value);  // below 2 becomes 2
    int ArrowStretch() const { return arrowStretch_; }
    bool SetArrowStretch(int value);  // clamped to 1..100
    int ScrollerWidth() const { return scrollerWidth_; }
    bool SetScrollerWidth(int value);  // below 2 becomes 2
    int ScrollInterval() const { return scrollInterval_; }
    bool SetScrollInterval(int value);  // 1..9999 only

    // Geometry for the present size: the arrow length is at most half the
    // bar, the thumb at most the bar less both arrows and one pixel.
    int Length() const;     // along the bar
    int Thickness() const;  // across the bar
    int EffectiveArrowWidth() const;
    int EffectiveScrollerWidth() const;
    int ThumbStart() const;  // along the bar
    ScrollRect PartRect(int part) const;
    ScrollTriangle ArrowTriangle(int part) const;  // part 0 or 1
    int HitTest(ScrollPoint p) const;              // first part containing p, or PartNone

    TPartState State(int part) const { return states_[static_cast<std::size_t>(part)]; }
    int PressedPart() const { return pressed_; }
    bool Dragging() const { return dragging_; }
    bool Repeating() const { return repeating_; }

    // Mouse input, in the bar's own coordinates. Only the left button presses.
    void MouseMove(ScrollPoint p);
    void MouseLeave();
    void MousePress(ScrollPoint p);
    void MouseRelease(ScrollPoint p);
    // One auto-repeat period has passed while Repeating(): steps the
    // position when the mouse is still inside the pressed part, otherwise
    // stops repeating.
    void RepeatTick();

private:
    ScrollRect Oriented(int alongStart, int alongEnd) const;
    ScrollPoint OrientedPoint(int across, int along) const;
    int Along(ScrollPoint p) const;
    void Hover(ScrollPoint p);
    void SetStates(const std::array<TPartState, PartCount>& states);
    void Repaint();
    void StepBy(int delta);

    int width_ = 0;
    int height_ = 0;
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 5;
    int arrowWidth_ = 18;
    int arrowStretch_ = 35;
    int scrollerWidth_ = 18;
    int scrollInterval_ = 50;

    std::array<TPartState, PartCount> states_{};
    int pressed_ = PartNone;
    bool dragging_ = false;
    bool repeating_ = false;
    int dragOffset_ = 0;
    ScrollPoint mouse_{};
};

}  // namespace morvelia

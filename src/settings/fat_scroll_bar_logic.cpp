/*
 * Keeps every state of the scroll bar and turns size, properties and mouse input into part
 * rectangles, part looks and position changes, without drawing. Setters check or clamp their
 * values and call onRepaint when the picture changes; only SetPosition calls onChange. Geometry is
 * recomputed on each query from width, height and kind, so SetSize must follow each resize. A
 * press starts either a thumb drag, fed by MouseMove, or auto-repeat, fed by RepeatTick, until
 * MouseRelease.
 */
#include "settings/fat_scroll_bar_logic.h"

#include <algorithm>

#include "settings/control_math.h"

namespace morvelia {

namespace {
// The product is formed in 64 bits so value times percent cannot overflow before the division by
// 100.
int Percent(int value, int percent) { return static_cast<int>(RoundHalfEven(std::int64_t(value) * percent, 100)); }
}  // namespace

FatScrollBarModel::FatScrollBarModel() { states_.fill(TPartState::Cold); }

void FatScrollBarModel::Repaint() {
    if (onRepaint) onRepaint();
}

void FatScrollBarModel::SetSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Repaint();
}

bool FatScrollBarModel::SetKind(TScrollBarKind value) {
    kind_ = value;
    Repaint();
    return true;
}

bool FatScrollBarModel::SetMin(int value) {
    if (value < 0 || value > max_) return false;
    min_ = value;
    Repaint();
    // A range that no longer holds the position takes it along.
    if (position_ < min_) SetPosition(min_);
    return true;
}

bool FatScrollBarModel::SetMax(int value) {
    if (value < 0 || value < min_) return false;
    max_ = value;
    Repaint();
    // This second step repaints again and fires onChange, so shrinking the range reports a move.
    if (position_ > max_) SetPosition(max_);
    return true;
}

bool FatScrollBarModel::SetPosition(int value) {
    // An unchanged value returns false, so stepping while already at an end fires no onChange.
    if (value < min_ || value > max_ || value == position_) return false;
    position_ = value;
    Repaint();
    if (onChange) onChange();
    return true;
}

bool FatScrollBarModel::SetSmallChange(int value) {
    // SmallChange must stay strictly below LargeChange: with the defaults 1 and 5,
    // SetSmallChange(5) is refused, so raising both needs LargeChange first.
    if (value <= 0 || value >= largeChange_) return false;
    smallChange_ = value;
    return true;
}

bool FatScrollBarModel::SetLargeChange(int value) {
    if (value <= 0 || value < smallChange_) return false;
    largeChange_ = value;
    return true;
}

bool FatScrollBarModel::SetArrowWidth(int value) {
    arrowWidth_ = std::max(2, value);
    Repaint();
    return true;
}

bool FatScrollBarModel::SetArrowStretch(int value) {
    arrowStretch_ = std::clamp(value, 1, 100);
    Repaint();
    return true;
}

bool FatScrollBarModel::SetScrollerWidth(int value) {
    scrollerWidth_ = std::max(2, value);
    Repaint();
    return true;
}

bool FatScrollBarModel::SetScrollInterval(int value) {
    if (value < 1 || value > 9999) return false;
    scrollInterval_ = value;
    return true;
}

int FatScrollBarModel::Length() const { return kind_ == TScrollBarKind::sbVertical ? height_ : width_; }
int FatScrollBarModel::Thickness() const { return kind_ == TScrollBarKind::sbVertical ? width_ : height_; }

int FatScrollBarModel::EffectiveArrowWidth() const { return std::min(arrowWidth_, Length() / 2); }

int FatScrollBarModel::EffectiveScrollerWidth() const {
    // Leaves at least one pixel of track; at length 30 both arrows take 15, giving 30 - 30 - 1,
    // which is clamped to 0.
    return std::max(0, std::min(scrollerWidth_, Length() - 2 * EffectiveArrowWidth() - 1));
}

// Places the thumb travel * position_ / max_ past the first arrow: on the panel bar (length 225,
// arrows and thumb 18) travel is 171, so with max 1 the thumb starts at 18 or at 189. With max 0
// it sits against the first arrow.
int FatScrollBarModel::ThumbStart() const {
    const int arrow = EffectiveArrowWidth();
    const int travel = std::max(0, Length() - 2 * arrow - EffectiveScrollerWidth());
    if (max_ == 0) return arrow;
    return static_cast<int>(RoundHalfEven(std::int64_t(travel) * position_, max_)) + arrow;
}

ScrollRect FatScrollBarModel::Oriented(int alongStart, int alongEnd) const {
    if (kind_ == TScrollBarKind::sbVertical) return ScrollRect{0, alongStart, Thickness(), alongEnd};
    return ScrollRect{alongStart, 0, alongEnd, Thickness()};
}

ScrollPoint FatScrollBarModel::OrientedPoint(int across, int along) const {
    if (kind_ == TScrollBarKind::sbVertical) return ScrollPoint{across, along};
    return ScrollPoint{along, across};
}

int FatScrollBarModel::Along(ScrollPoint p) const { return kind_ == TScrollBarKind::sbVertical ? p.y : p.x; }

ScrollRect FatScrollBarModel::PartRect(int part) const {
    const int length = Length();
    const int arrow = EffectiveArrowWidth();
    const int thumb = ThumbStart();
    const int scroller = EffectiveScrollerWidth();
    switch (part) {
        case PartArrowBefore: return Oriented(0, arrow);
        case PartArrowAfter: return Oriented(length - arrow, length);
        // When the thumb touches an arrow, the track part on that side is an empty rectangle,
        // which Contains never matches.
        case PartTrackBefore: return Oriented(arrow, thumb);
        case PartTrackAfter: return Oriented(thumb + scroller, length - arrow);
        case PartThumb: return Oriented(thumb, thumb + scroller);
        default: return {};
    }
}

// Positions come from arrowStretch_ as a per cent of arrow length and thickness: for arrow 18,
// thickness 17 and stretch 35, the first tip lies 6 along, its base 12 along and 6 to 11 across. A
// stretch above 50 puts the base before the tip.
ScrollTriangle FatScrollBarModel::ArrowTriangle(int part) const {
    const int a = EffectiveArrowWidth();
    const int s = arrowStretch_;
    const int across = Thickness();
    const int middle = Percent(across, 50);
    const int side1 = Percent(across, s);
    const int side2 = Percent(across, 100 - s);
    if (part == PartArrowBefore) {
        const int tip = Percent(a, s);
        const int base = Percent(a, 100 - s);
        return {OrientedPoint(middle, tip), OrientedPoint(side1, base), OrientedPoint(side2, base)};
    }
    const int top = Length() - a;
    const int tip = top + Percent(a, 100 - s);
    const int base = top + Percent(a, s);
    return {OrientedPoint(middle, tip), OrientedPoint(side1, base), OrientedPoint(side2, base)};
}

int FatScrollBarModel::HitTest(ScrollPoint p) const {
    for (int part = 0; part < PartCount; ++part)
        if (PartRect(part).Contains(p)) return part;
    return PartNone;
}

void FatScrollBarModel::SetStates(const std::array<TPartState, PartCount>& states) {
    // No repaint when no look changes, such as moves within one part.
    if (states == states_) return;
    states_ = states;
    Repaint();
}

void FatScrollBarModel::Hover(ScrollPoint p) {
    std::array<TPartState, PartCount> states{};
    states.fill(TPartState::Cold);
    const int hit = HitTest(p);
    if (hit != PartNone) states[static_cast<std::size_t>(hit)] = TPartState::Hot;
    SetStates(states);
}

void FatScrollBarModel::MouseMove(ScrollPoint p) {
    mouse_ = p;
    if (dragging_) {
        const int arrow = EffectiveArrowWidth();
        const int travel = Length() - 2 * arrow - EffectiveScrollerWidth();
        if (travel <= 0) return;
        // Inverts ThumbStart on the thumb start the mouse implies: with travel 171 and max 1, a
        // start 86 px past the arrow gives 86/171, rounded to 1. Values outside Min..Max are
        // dropped, leaving the position as it was.
        const auto wanted = RoundHalfEven(std::int64_t(max_) * (Along(p) - arrow - dragOffset_), travel);
        if (wanted >= min_ && wanted <= max_) SetPosition(static_cast<int>(wanted));
        return;
    }
    if (repeating_) return;  // the pressed part keeps its look until a tick or the release
    Hover(p);
}

void FatScrollBarModel::MouseLeave() {
    std::array<TPartState, PartCount> cold{};
    cold.fill(TPartState::Cold);
    SetStates(cold);
}

void FatScrollBarModel::MousePress(ScrollPoint p) {
    mouse_ = p;
    const int hit = HitTest(p);
    if (hit == PartNone) return;
    std::array<TPartState, PartCount> states{};
    states.fill(TPartState::Cold);
    states[static_cast<std::size_t>(hit)] = TPartState::Down;
    pressed_ = hit;
    if (hit == PartThumb) {
        dragging_ = true;
        // Keeps the grabbed point under the mouse while dragging, instead of jumping the thumb's
        // start to it.
        dragOffset_ = Along(p) - ThumbStart();
    } else {
        repeating_ = true;  // the first step comes one interval later
    }
    SetStates(states);
}

void FatScrollBarModel::MouseRelease(ScrollPoint p) {
    mouse_ = p;
    repeating_ = false;
    dragging_ = false;
    pressed_ = PartNone;
    Hover(p);
}

void FatScrollBarModel::StepBy(int delta) {
    // Sums in 64 bits and clamps, so a page past an end lands on it: 10 + 13 with max 12 gives 12.
    const std::int64_t wanted = std::int64_t(position_) + delta;
    SetPosition(static_cast<int>(std::clamp<std::int64_t>(wanted, min_, max_)));
}

void FatScrollBarModel::RepeatTick() {
    if (!repeating_) return;
    // Only parts 0 to 3 repeat. Track rectangles shrink as the thumb moves, so paging stops once
    // the thumb reaches the mouse, which then lies outside the pressed part.
    if (pressed_ < PartThumb && PartRect(pressed_).Contains(mouse_)) {
        switch (pressed_) {
            case PartArrowBefore: StepBy(-smallChange_); break;
            case PartArrowAfter: StepBy(smallChange_); break;
            case PartTrackBefore: StepBy(-largeChange_); break;
            case PartTrackAfter: StepBy(largeChange_); break;
        }
        return;
    }
    // The mouse has left the pressed part: repeating ends and the looks follow the mouse again.
    repeating_ = false;
    pressed_ = PartNone;
    Hover(mouse_);
}

}  // namespace morvelia

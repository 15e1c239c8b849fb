/*
 * Paints the scroll bar and connects it to FatScrollBarModel. RenderFatScrollBar asks the model
 * for each part's rectangle, state and arrow triangle, then fills and frames the part with the
 * style chosen for it. TFatScrollBar passes its size and the mouse events to the model, redraws
 * when the model calls onRepaint and emits OnChange when it calls onChange. A QTimer calls
 * RepeatTick while the model reports Repeating, and FollowTimer starts or stops it after each
 * press, release and tick.
 */
#include "settings/fat_scroll_bar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include "settings/palette.h"

namespace morvelia {

namespace {

QColor C(PaletteColour c) { return QColor::fromRgb(c.Rgb()); }

// Only the three colours are set; the pattern images and brush styles keep TStateStyleProperty's
// own defaults.
TStateStyleProperty Solid(QColor cold, QColor hot, QColor down) {
    TStateStyleProperty s;
    s.ColorCold = cold;
    s.ColorHot = hot;
    s.ColorDown = down;
    return s;
}

// ScrollRect's right and bottom are exclusive: left 0 and right 17 give a width of 17, whose QRect
// right() is 16.
QRect ToQRect(const ScrollRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The frame is a one-pixel band inside the rectangle, drawn with fillRect so patterned brushes
// apply to it as well; a NoBrush border draws nothing.
void FrameRect(QPainter& p, const QRect& r, const QBrush& brush) {
    if (r.isEmpty() || brush.style() == Qt::NoBrush) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), brush);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), brush);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), brush);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), brush);
}

}  // namespace

QColor TStateStyleProperty::ColorFor(TPartState state) const {
    switch (state) {
        case TPartState::Hot: return ColorHot;
        case TPartState::Down: return ColorDown;
        case TPartState::Cold: break;
    }
    // Cold, and any value outside the three states, falls back to ColorCold.
    return ColorCold;
}

QBrush TStateStyleProperty::BrushFor(TPartState state) const {
    const QImage& pattern = state == TPartState::Hot    ? PatternHot
                            : state == TPartState::Down ? PatternDown
                                                        : PatternCold;
    // A pattern image for the state overrides both its colour and its brush style.
    if (!pattern.isNull()) return QBrush(pattern);
    const Qt::BrushStyle style = state == TPartState::Hot    ? StyleHot
                                 : state == TPartState::Down ? StyleDown
                                                             : StyleCold;
    return QBrush(ColorFor(state), style);
}

FatScrollBarStyles DefaultFatScrollBarStyles() {
    FatScrollBarStyles s;
    const QColor face = C(palette::ButtonFace);
    const QColor shadow = C(palette::ButtonShadow);
    const QColor light = C(palette::ButtonHighlight);
    s.Arrow = {Solid(Qt::black, Qt::black, Qt::black), Solid(Qt::black, Qt::black, light)};
    s.ArrowButton = {Solid(shadow, Qt::black, Qt::black), Solid(face, light, shadow)};
    s.Scroller = {Solid(shadow, Qt::black, Qt::black), Solid(face, light, shadow)};
    // The track is a face-coloured checker over white, darker while pressed.
    s.Track = {Solid(face, face, face), Solid(face, face, shadow)};
    s.Track.Fill.StyleCold = s.Track.Fill.StyleHot = s.Track.Fill.StyleDown = Qt::Dense4Pattern;
    return s;
}

QImage RenderFatScrollBar(const FatScrollBarModel& model, const FatScrollBarStyles& styles) {
    QImage canvas(model.Width(), model.Height(), QImage::Format_RGB32);
    if (canvas.isNull()) return canvas;
    // The white base shows through the gaps of patterned brushes such as the track's
    // Dense4Pattern.
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int part = 0; part < PartCount; ++part) {
        const QRect r = ToQRect(model.PartRect(part));
        // A part whose rectangle is empty is skipped, together with its frame and arrow.
        if (r.isEmpty()) continue;
        const TPartState state = model.State(part);
        const bool arrow = part == PartArrowBefore || part == PartArrowAfter;
        // The thumb uses Scroller; every part that is neither an arrow button nor the thumb is
        // drawn as track.
        const TStyleProperty& style = arrow             ? styles.ArrowButton
                                      : part == PartThumb ? styles.Scroller
                                                          : styles.Track;
        p.fillRect(r, style.Fill.BrushFor(state));
        FrameRect(p, r, style.Border.BrushFor(state));
        if (arrow) {
            const ScrollTriangle t = model.ArrowTriangle(part);
            p.setBrush(styles.Arrow.Fill.BrushFor(state));
            // Pen width 0 is Qt's cosmetic one-pixel pen, so the arrow's outline does not grow
            // with any transform.
            p.setPen(QPen(styles.Arrow.Border.ColorFor(state), 0));
            p.drawPolygon(QPolygon({QPoint(t.tip.x, t.tip.y), QPoint(t.base1.x, t.base1.y),
                                    QPoint(t.base2.x, t.base2.y)}));
        }
    }
    return canvas;
}

TFatScrollBar::TFatScrollBar(QWidget* parent) : QWidget(parent), styles_(DefaultFatScrollBarStyles()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The callbacks are set before the first SetSize, so any repaint or change the model reports
    // from then on reaches this widget.
    model_.onRepaint = [this] { Redraw(); };
    model_.onChange = [this] { emit OnChange(); };
    resize(121, 17);
    // A widget that is not shown gets no resize event, so the model is given the starting size
    // directly.
    model_.SetSize(width(), height());
    timer_.setInterval(model_.ScrollInterval());
    // Each timeout advances the model one step; FollowTimer then stops the timer once the model
    // has left its repeating state.
    connect(&timer_, &QTimer::timeout, this, [this] {
        model_.RepeatTick();
        FollowTimer();
    });
}

QSize TFatScrollBar::sizeHint() const {
    return model_.Kind() == TScrollBarKind::sbVertical ? QSize(17, 121) : QSize(121, 17);
}

void TFatScrollBar::SetKind(TScrollBarKind value) {
    model_.SetKind(value);
    updateGeometry();
}

void TFatScrollBar::SetScrollInterval(int value) {
    // The timer's interval only changes when the model accepts the new value.
    if (model_.SetScrollInterval(value)) timer_.setInterval(value);
}

void TFatScrollBar::SetStyleArrow(const TStyleProperty& value) {
    styles_.Arrow = value;
    Redraw();
}
void TFatScrollBar::SetStyleArrowButton(const TStyleProperty& value) {
    styles_.ArrowButton = value;
    Redraw();
}
void TFatScrollBar::SetStyleScroller(const TStyleProperty& value) {
    styles_.Scroller = value;
    Redraw();
}
void TFatScrollBar::SetStyleTrack(const TStyleProperty& value) {
    styles_.Track = value;
    Redraw();
}

void TFatScrollBar::Redraw() {
    canvas_ = RenderFatScrollBar(model_, styles_);
    update();
}

// A hidden widget gets its resize event only when shown.
void TFatScrollBar::FollowSize() const {
    // The model is resized only when its size differs from the widget's.
    if (model_.Width() != width() || model_.Height() != height()) model_.SetSize(width(), height());
}

const FatScrollBarModel& TFatScrollBar::Model() const {
    FollowSize();
    return model_;
}

const QImage& TFatScrollBar::Canvas() const {
    FollowSize();
    return canvas_;
}

void TFatScrollBar::FollowTimer() {
    // start() on a running QTimer restarts its countdown, so the timer is only started when idle
    // and a repeat already under way keeps its rhythm.
    if (model_.Repeating() && !timer_.isActive()) timer_.start();
    if (!model_.Repeating()) timer_.stop();
}

void TFatScrollBar::paintEvent(QPaintEvent* event) {
    FollowSize();
    QPainter p(this);
    p.drawImage(event->rect(), canvas_, event->rect());
}

void TFatScrollBar::resizeEvent(QResizeEvent*) { model_.SetSize(width(), height()); }

static ScrollPoint PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return ScrollPoint{p.x(), p.y()};
}

void TFatScrollBar::mouseMoveEvent(QMouseEvent* event) { model_.MouseMove(PointOf(event)); }

void TFatScrollBar::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored, so only the left button presses parts or starts a repeat.
    if (event->button() != Qt::LeftButton) return;
    model_.MousePress(PointOf(event));
    FollowTimer();
}

void TFatScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    model_.MouseRelease(PointOf(event));
    FollowTimer();
}

// Leaving the widget is passed on so the model can drop its hot part.
void TFatScrollBar::leaveEvent(QEvent*) { model_.MouseLeave(); }

}  // namespace morvelia

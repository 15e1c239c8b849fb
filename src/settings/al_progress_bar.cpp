/*
 * Builds the progress bar's picture in two stages. RenderBarImage fills the whole control with the
 * tiled bitmap, one colour or a gradient of one-pixel stripes. ComposeProgressBar copies that
 * image, paints the unfilled stretch in the background colour, then adds block outlines, the
 * border and the centred text. TALProgressBar caches both images in bar_ and canvas_: each setter
 * except SetPosition goes through Store and rebuilds both, while SetPosition recomposes canvas_
 * from the existing bar_. FollowSize rebuilds them whenever bar_ no longer matches the widget's
 * size, and paintEvent copies canvas_ to the screen.
 */
#include "settings/al_progress_bar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace morvelia {

namespace {

// The alpha channel is dropped; QColor channels are 0..255, so each fits a byte.
PaletteColour ToPalette(const QColor& c) {
    return PaletteColour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue())};
}

// A stretch along the bar, `offset` pixels from the side it grows from and
// `length` pixels long, across the whole thickness of `inner`.
QRect AlongRect(TProgressDirection d, const QRect& inner, int offset, int length) {
    // The offset counts from the side the bar grows from. Example for pdRightToLeft with inner
    // left 0 and width 100 (right() is 99): offset 10 and length 5 give x = 99 + 1 - 10 - 5 = 85,
    // covering pixels 85..89, which are the 11th to 15th pixels counted from the right edge.
    switch (d) {
        case TProgressDirection::pdLeftToRight:
            return QRect(inner.left() + offset, inner.top(), length, inner.height());
        case TProgressDirection::pdRightToLeft:
            return QRect(inner.right() + 1 - offset - length, inner.top(), length, inner.height());
        case TProgressDirection::pdBottomToTop:
            return QRect(inner.left(), inner.bottom() + 1 - offset - length, inner.width(), length);
        case TProgressDirection::pdTopToBottom:
            return QRect(inner.left(), inner.top() + offset, inner.width(), length);
    }
    // Only reached for a value outside the four enumerators; the empty rectangle makes callers
    // paint nothing.
    return {};
}

}  // namespace

QImage RenderBarImage(const ALProgressBarLook& look, QSize size) {
    QImage bar(size, QImage::Format_RGB32);
    // An empty size returns at once, before any QPainter is opened on the image.
    if (size.isEmpty()) return bar;
    // A bitmap overrides both the colour style and the direction; it is tiled from the top-left
    // corner.
    if (!look.BarBitmap.isNull()) {
        QPainter p(&bar);
        p.drawTiledPixmap(bar.rect(), QPixmap::fromImage(look.BarBitmap), QPoint(0, 0));
        return bar;
    }
    if (look.BarColorStyle == TBarColorStyle::cs1Color) {
        bar.fill(look.BarColor1.rgb());
        return bar;
    }
    // The gradient spans the whole control, border pixels included; ComposeProgressBar paints the
    // border over them later.
    const bool vertical = IsVertical(look.Direction);
    const int length = vertical ? size.height() : size.width();
    const std::vector<PaletteColour> line = GradientLine(look.BarColorStyle, length, ToPalette(look.BarColor1),
                                                         ToPalette(look.BarColor2), ToPalette(look.BarColor3));
    const QRect whole = bar.rect();
    // Each gradient entry becomes one stripe across the control; line[0] lands at the growth side,
    // so for pdRightToLeft the first colour sits at the right edge. The pixels are written
    // straight into the scan lines, which hold one QRgb each in Format_RGB32.
    for (int i = 0; i < length; ++i) {
        const QRect r = AlongRect(look.Direction, whole, i, 1);
        const QRgb c = line[static_cast<std::size_t>(i)].Rgb();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bar.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) row[x] = c;
        }
    }
    return bar;
}

// The percentage is taken against Max alone, not against Max - Min: Position 50 with Max 200
// writes 25.
QString PositionText(const ALProgressBarLook& look) {
    return look.PosTextPrefix + QString::number(PositionNumber(look.Position, look.Max, look.Percentage)) +
           look.PosTextSuffix;
}

QImage ComposeProgressBar(const ALProgressBarLook& look, const QImage& barImage, const QFont& font) {
    // The copy leaves the cached bar image untouched, so SetPosition can recompose from it again.
    QImage canvas = barImage.copy();
    if (canvas.isNull() || canvas.size().isEmpty()) return canvas;
    const QRect whole = canvas.rect();
    const QRect inner = look.ShowBorder ? whole.adjusted(1, 1, -1, -1) : whole;
    const bool vertical = IsVertical(look.Direction);
    // A control only one or two pixels thick with a border gives a negative inner size; clamping
    // to 0 makes the fill and block painting below skip.
    const int innerLength = std::max(0, vertical ? inner.height() : inner.width());
    const int thickness = std::max(0, vertical ? inner.width() : inner.height());

    int filled = FilledLength(look.Position, look.Min, look.Max, innerLength);
    // Blocks are squares as long as the bar is thick. Example: filled 37, thickness 10, inner
    // length 100 gives 4 blocks, so 40 pixels.
    if (look.ShowBlocks) filled = BlockFilledLength(filled, thickness, innerLength);

    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (innerLength > 0 && thickness > 0) {
        // The filled stretch keeps the bar image's pixels; only the remainder is overpainted.
        if (filled < innerLength)
            p.fillRect(AlongRect(look.Direction, inner, filled, innerLength - filled), look.BackgroundColor);
        if (look.ShowBlocks && thickness >= 1) {
            p.save();
            // The clip cuts the last block short when the filled length was capped at the inner
            // length.
            p.setClipRect(AlongRect(look.Direction, inner, 0, filled));
            p.setPen(look.BackgroundColor);
            p.setBrush(Qt::NoBrush);
            for (int offset = 0; offset < filled; offset += thickness) {
                const QRect block = AlongRect(look.Direction, inner, offset, thickness);
                // With a cosmetic pen, drawRect covers one pixel more than the rectangle's width
                // and height, so shrinking it keeps each outline on its block's own pixels.
                p.drawRect(block.adjusted(0, 0, -1, -1));
            }
            p.restore();
        }
    }
    if (look.ShowBorder) {
        const int r = whole.right();
        const int b = whole.bottom();
        p.setPen(look.BorderColor1);
        // The top and left lines stop one pixel short, so the top-right and bottom-left corners
        // take BorderColor2. The max(0, ...) keeps a one-pixel control from a negative end point.
        p.drawLine(0, 0, std::max(0, r - 1), 0);
        p.drawLine(0, 0, 0, std::max(0, b - 1));
        p.setPen(look.BorderColor2);
        p.drawLine(0, b, r, b);
        p.drawLine(r, 0, r, b);
    }
    if (look.ShowPosText) {
        p.setFont(font);
        p.setPen(look.TextColor);
        // The text is centred on the whole control, border included, and is not clipped to it.
        p.drawText(whole, Qt::AlignCenter | Qt::TextDontClip, PositionText(look));
    }
    return canvas;
}

TALProgressBar::TALProgressBar(QWidget* parent) : QWidget(parent) {
    // Opaque painting is possible because paintEvent fills every dirty pixel from canvas_.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 20);
    // Both images exist from construction on, at 200 x 20.
    FullRepaint();
}

template <typename T>
void TALProgressBar::Store(T& field, const T& value) {
    // The old value is not compared, so each call rebuilds both images; SetMin and SetMax do not
    // move Position into the new range.
    field = value;
    FullRepaint();
}

void TALProgressBar::SetMin(int value) { Store(look_.Min, value); }
void TALProgressBar::SetMax(int value) { Store(look_.Max, value); }

void TALProgressBar::SetPosition(int value) {
    if (value < look_.Min || value > look_.Max || value == look_.Position) return;
    look_.Position = value;
    // bar_ must match the current size before canvas_ is recomposed from it.
    FollowSize();
    canvas_ = ComposeProgressBar(look_, bar_, font());
    // repaint() paints at once instead of queueing like update(); a hidden bar is only recomposed.
    if (isVisible()) repaint();
}

void TALProgressBar::SetDirection(TProgressDirection value) { Store(look_.Direction, value); }
void TALProgressBar::SetBarColorStyle(TBarColorStyle value) { Store(look_.BarColorStyle, value); }
void TALProgressBar::SetBarColor1(const QColor& value) { Store(look_.BarColor1, value); }
void TALProgressBar::SetBarColor2(const QColor& value) { Store(look_.BarColor2, value); }
void TALProgressBar::SetBarColor3(const QColor& value) { Store(look_.BarColor3, value); }
void TALProgressBar::SetBarBitmap(const QImage& value) { Store(look_.BarBitmap, value); }
void TALProgressBar::SetBackgroundColor(const QColor& value) { Store(look_.BackgroundColor, value); }
void TALProgressBar::SetShowBorder(bool value) { Store(look_.ShowBorder, value); }
void TALProgressBar::SetBorderColor1(const QColor& value) { Store(look_.BorderColor1, value); }
void TALProgressBar::SetBorderColor2(const QColor& value) { Store(look_.BorderColor2, value); }
void TALProgressBar::SetShowPosText(bool value) { Store(look_.ShowPosText, value); }
void TALProgressBar::SetPosTextPrefix(const QString& value) { Store(look_.PosTextPrefix, value); }
void TALProgressBar::SetPosTextSuffix(const QString& value) { Store(look_.PosTextSuffix, value); }
void TALProgressBar::SetPercentage(bool value) { Store(look_.Percentage, value); }
void TALProgressBar::SetShowBlocks(bool value) { Store(look_.ShowBlocks, value); }
void TALProgressBar::SetTextColor(const QColor& value) { Store(look_.TextColor, value); }

void TALProgressBar::FullRepaint() {
    bar_ = RenderBarImage(look_, size());
    canvas_ = ComposeProgressBar(look_, bar_, font());
    update();
}

const QImage& TALProgressBar::Canvas() const {
    FollowSize();
    return canvas_;
}

const QImage& TALProgressBar::BarImage() const {
    FollowSize();
    return bar_;
}

// A hidden widget gets its resize event only when shown; the pictures follow
// a changed size as soon as anyone looks at them.
void TALProgressBar::FollowSize() const {
    // canvas_ is always built from bar_, so checking bar_'s size covers both images.
    if (bar_.size() == size()) return;
    bar_ = RenderBarImage(look_, size());
    canvas_ = ComposeProgressBar(look_, bar_, font());
}

void TALProgressBar::paintEvent(QPaintEvent* event) {
    FollowSize();
    QPainter p(this);
    // Only the dirty rectangle is copied from canvas_.
    p.drawImage(event->rect(), canvas_, event->rect());
}

void TALProgressBar::resizeEvent(QResizeEvent*) { FullRepaint(); }

void TALProgressBar::changeEvent(QEvent* event) {
    // The font only shapes the position text, yet the whole picture is rebuilt; the base class
    // still sees the event.
    if (event->type() == QEvent::FontChange) FullRepaint();
    QWidget::changeEvent(event);
}

}  // namespace morvelia

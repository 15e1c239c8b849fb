// TFatScrollBar: the program's own scroll bar (the panel scroll bar beside
// the related-words list). Arrow buttons, track and thumb each have a cold,
// hot and down look; holding an arrow or the track pages by auto-repeat;
// the thumb can be dragged. The bar paints into an off-screen picture of its
// own size and copies it to the screen. Behaviour lives in FatScrollBarModel.
#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "settings/fat_scroll_bar_logic.h"

namespace morvelia {

// Look of one aspect (border or fill) of a part in its three states. A
// pattern bitmap, when not null, is used instead of colour and brush style.
struct TStateStyleProperty {
    QColor ColorCold = Qt::black;
    QColor ColorHot = Qt::black;
    QColor ColorDown = Qt::black;
    Qt::BrushStyle StyleCold = Qt::SolidPattern;
    Qt::BrushStyle StyleHot = Qt::SolidPattern;
    Qt::BrushStyle StyleDown = Qt::SolidPattern;
    QImage PatternCold;
    QImage PatternHot;
    QImage PatternDown;

    // The brush for a state (the pattern when set, else colour and style).
    QBrush BrushFor(TPartState state) const;
    QColor ColorFor(TPartState state) const;
};

struct TStyleProperty {
    TStateStyleProperty Border;
    TStateStyleProperty Fill;
};

struct FatScrollBarStyles {
    TStyleProperty Arrow;        // the triangles: Fill as brush, Border colour as pen
    TStyleProperty ArrowButton;  // parts 0 and 1
    TStyleProperty Scroller;     // the thumb
    TStyleProperty Track;        // parts 2 and 3
};

// Classic grey defaults for a fresh bar.
FatScrollBarStyles DefaultFatScrollBarStyles();

// The bar's picture for the model's size, parts and states.
QImage RenderFatScrollBar(const FatScrollBarModel& model, const FatScrollBarStyles& styles);

class TFatScrollBar : public QWidget {
    Q_OBJECT
public:
    explicit TFatScrollBar(QWidget* parent = nullptr);

    TScrollBarKind Kind() const { return model_.Kind(); }
    void SetKind(TScrollBarKind value);
    int Min() const { return model_.Min(); }
    void SetMin(int value) { model_.SetMin(value); }
    int Max() const { return model_.Max(); }
    void SetMax(int value) { model_.SetMax(value); }
    int Position() const { return model_.Position(); }
    // Outside Min..Max or unchanged: nothing. Otherwise moves the thumb,
    // repaints and emits OnChange.
    void SetPosition(int value) { model_.SetPosition(value); }
    int SmallChange() const { return model_.SmallChange(); }
    void SetSmallChange(int value) { model_.SetSmallChange(value); }
    int LargeChange() const { return model_.LargeChange(); }
    void SetLargeChange(int value) { model_.SetLargeChange(value); }
    int ArrowWidth() const { return model_.ArrowWidth(); }
    void SetArrowWidth(int value) { model_.SetArrowWidth(value); }
    int ArrowStretch() const { return model_.ArrowStretch(); }
    void SetArrowStretch(int value) { model_.SetArrowStretch(value); }
    int ScrollerWidth() const { return model_.ScrollerWidth(); }
    void SetScrollerWidth(int value) { model_.SetScrollerWidth(value); }
    int ScrollInterval() const { return model_.ScrollInterval(); }
    void SetScrollInterval(int value);

    const TStyleProperty& StyleArrow() const { return styles_.Arrow; }
    void SetStyleArrow(const TStyleProperty& value);
    const TStyleProperty& StyleArrowButton() const { return styles_.ArrowButton; }
    void SetStyleArrowButton(const TStyleProperty& value);
    const TStyleProperty& StyleScroller() const { return styles_.Scroller; }
    void SetStyleScroller(const TStyleProperty& value);
    const TStyleProperty& StyleTrack() const { return styles_.Track; }
    void SetStyleTrack(const TStyleProperty& value);

    // Both follow the widget's size even while it is hidden.
    const FatScrollBarModel& Model() const;
    // The off-screen picture last painted.
    const QImage& Canvas() const;
    // Whether the auto-repeat timer runs.
    bool RepeatTimerActive() const { return timer_.isActive(); }

    QSize sizeHint() const override;

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Redraw();
    void FollowTimer();
    void FollowSize() const;

    mutable FatScrollBarModel model_;
    FatScrollBarStyles styles_;
    mutable QImage canvas_;
    QTimer timer_;
};

}  // namespace morvelia

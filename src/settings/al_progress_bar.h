// TALProgressBar: the program's gradient bar (word-number bar, mastery bar,
// time gauge). It paints into an off-screen picture of its own size and
// copies that to the screen. The bar image (gradient, single colour or a
// tiled bitmap) is rebuilt on every full repaint and reused when only the
// position moves, so a bar animated step by step stays cheap.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include "settings/al_progress_bar_logic.h"

namespace morvelia {

// Everything the bar's picture depends on besides its size and font.
struct ALProgressBarLook {
    int Min = 0;
    int Max = 100;
    int Position = 0;
    TProgressDirection Direction = TProgressDirection::pdLeftToRight;
    TBarColorStyle BarColorStyle = TBarColorStyle::cs3Colors;
    QColor BarColor1 = QColor::fromRgb(palette::Green.Rgb());
    QColor BarColor2 = QColor::fromRgb(palette::Yellow.Rgb());
    QColor BarColor3 = QColor::fromRgb(palette::Red.Rgb());
    QImage BarBitmap;  // when not null, tiled instead of the colours
    QColor BackgroundColor = QColor::fromRgb(palette::ButtonFace.Rgb());
    bool ShowBorder = true;
    QColor BorderColor1 = QColor::fromRgb(palette::ButtonShadow.Rgb());     // top and left edges
    QColor BorderColor2 = QColor::fromRgb(palette::ButtonHighlight.Rgb());  // bottom and right edges
    bool ShowPosText = true;
    QString PosTextPrefix;
    QString PosTextSuffix;
    bool Percentage = false;
    bool ShowBlocks = false;
    QColor TextColor = QColor::fromRgb(palette::Black.Rgb());
};

// The bar image over the whole control: the tiled bitmap, the single colour
// or the gradient along the direction of growth.
QImage RenderBarImage(const ALProgressBarLook& look, QSize size);

// The control's picture: the filled part from `barImage`, the rest in the
// background colour, block outlines, border and the centred position text.
QImage ComposeProgressBar(const ALProgressBarLook& look, const QImage& barImage, const QFont& font);

// The text written on the bar (prefix, number, suffix).
QString PositionText(const ALProgressBarLook& look);

class TALProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TALProgressBar(QWidget* parent = nullptr);

    int Min() const { return look_.Min; }
    void SetMin(int value);
    int Max() const { return look_.Max; }
    void SetMax(int value);
    int Position() const { return look_.Position; }
    // Outside Min..Max, or unchanged: nothing happens. Otherwise the bar is
    // repainted at once (also while the caller keeps the event loop busy).
    void SetPosition(int value);

    TProgressDirection Direction() const { return look_.Direction; }
    void SetDirection(TProgressDirection value);
    TBarColorStyle BarColorStyle() const { return look_.BarColorStyle; }
    void SetBarColorStyle(TBarColorStyle value);
    QColor BarColor1() const { return look_.BarColor1; }
    void SetBarColor1(const QColor& value);
    QColor BarColor2() const { return look_.BarColor2; }
    void SetBarColor2(const QColor& value);
    QColor BarColor3() const { return look_.BarColor3; }
    void SetBarColor3(const QColor& value);
    const QImage& BarBitmap() const { return look_.BarBitmap; }
    void SetBarBitmap(const QImage& value);
    QColor BackgroundColor() const { return look_.BackgroundColor; }
    void SetBackgroundColor(const QColor& value);
    bool ShowBorder() const { return look_.ShowBorder; }
    void SetShowBorder(bool value);
    QColor BorderColor1() const { return look_.BorderColor1; }
    void SetBorderColor1(const QColor& value);
    QColor BorderColor2() const { return look_.BorderColor2; }
    void SetBorderColor2(const QColor& value);
    bool ShowPosText() const { return look_.ShowPosText; }
    void SetShowPosText(bool value);
    QString PosTextPrefix() const { return look_.PosTextPrefix; }
    void SetPosTextPrefix(const QString& value);
    QString PosTextSuffix() const { return look_.PosTextSuffix; }
    void SetPosTextSuffix(const QString& value);
    bool Percentage() const { return look_.Percentage; }
    void SetPercentage(bool value);
    bool ShowBlocks() const { return look_.ShowBlocks; }
    void SetShowBlocks(bool value);
    // Colour of the position text (the control's font colour).
    QColor TextColor() const { return look_.TextColor; }
    void SetTextColor(const QColor& value);

    const ALProgressBarLook& Look() const { return look_; }
    // The off-screen picture last painted, and the cached bar image.
    // Both follow the widget's size even while it is hidden.
    const QImage& Canvas() const;
    const QImage& BarImage() const;

    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    void Store(T& field, const T& value);
    void FullRepaint();
    void FollowSize() const;

    ALProgressBarLook look_;
    mutable QImage bar_;
    mutable QImage canvas_;
};

}  // namespace morvelia

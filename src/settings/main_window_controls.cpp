/*
 * Sets fixed sizes, ranges, fonts and starting colours on the main window's progress bars and
 * panel scroll bar. Colours come from the palette as packed RGB through C. The scroll bar's
 * three-state styles are built by States, which gives one colour per state and one brush style to
 * all three.
 */
#include "settings/main_window_controls.h"

#include <QFont>

#include "settings/al_progress_bar.h"
#include "settings/fat_scroll_bar.h"
#include "settings/palette.h"

namespace morvelia {

namespace {

QColor C(PaletteColour c) { return QColor::fromRgb(c.Rgb()); }

// Draws the bar's number at 11 px without antialiasing, in white.
void NumberFont(TALProgressBar& bar) {
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    bar.setFont(font);
    bar.SetTextColor(Qt::white);
}

TStateStyleProperty States(QColor cold, QColor hot, QColor down, Qt::BrushStyle style = Qt::SolidPattern) {
    TStateStyleProperty s;
    s.ColorCold = cold;
    s.ColorHot = hot;
    s.ColorDown = down;
    s.StyleCold = s.StyleHot = s.StyleDown = style;
    return s;
}

}  // namespace

void ConfigureLevelBar(TALProgressBar& bar) {
    bar.resize(273, 8);
    bar.SetMax(5000);
    bar.SetPosition(5000);
    bar.SetBackgroundColor(C(palette::AppWorkspace));
    NumberFont(bar);
}

void ConfigureMasterBar(TALProgressBar& bar) {
    bar.resize(273, 8);
    bar.SetMax(1000);
    bar.SetPosition(1000);
    bar.SetPercentage(true);
    bar.SetPosTextSuffix(QStringLiteral("  %"));
    bar.SetBackgroundColor(C(palette::AppWorkspace));
    NumberFont(bar);
}

void ConfigureGauge(TALProgressBar& bar) {
    bar.resize(269, 12);
    bar.SetMax(100);
    bar.SetShowPosText(false);
}

void ConfigurePanelScrollBar(TFatScrollBar& bar) {
    bar.SetKind(TScrollBarKind::sbVertical);
    bar.resize(17, 225);
    bar.SetMin(0);
    bar.SetMax(1);
    bar.SetPosition(0);
    // LargeChange is set before SmallChange, since SmallChange must stay below it.
    bar.SetLargeChange(13);
    bar.SetSmallChange(1);
    bar.SetArrowWidth(18);
    bar.SetArrowStretch(35);
    bar.SetScrollerWidth(18);
    bar.SetScrollInterval(50);

    const QColor white = Qt::white;
    const QColor grey = C(palette::ButtonShadow);
    const QColor face = C(palette::ButtonFace);
    const QColor menu = C(palette::MenuFace);
    // Each style is {Border, Fill}; the arrows get no fill brush, so they are drawn as outlines,
    // grey when cold.
    bar.SetStyleArrow({States(grey, white, white), States(grey, white, white, Qt::NoBrush)});
    bar.SetStyleArrowButton({States(C(palette::MediumGrey), white, white), States(menu, menu, menu)});
    bar.SetStyleScroller({States(face, C(palette::Cream), white), States(face, face, face)});
    bar.SetStyleTrack({States(white, white, white), States(white, white, white)});
}

}  // namespace morvelia

// The colour themes of the main window, by ColourTheme 1..7 (海, 雲, 灰汁,
// 草, 藤, 水, 空); any other value takes the last one.
#pragma once

#include <QColor>

namespace morvelia {

struct ColourThemeColours {
    QColor window;         // window, panels and the result panel
    QColor bar1, bar2, bar3;       // level and mastery bars
    QColor barBackground, barBorder;
    QColor gauge1, gauge2, gauge3;  // time gauge
    QColor tabStrip, tabUnselected; // small tab strip
    QColor button, buttonBorder;
    QColor canvas;         // related-words image and its frames
    QColor choiceRow;      // choice-row panels
    QColor answerBox;      // answer box and gauge background
};

const ColourThemeColours& ThemeColours(int colourTheme);

}  // namespace morvelia

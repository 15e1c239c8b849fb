// The main window's instances of the painted controls, set up as the study
// screen uses them: the word-number bar, the mastery bar, the time gauge and
// the scroll bar of the related-words panel. Sizes, ranges and texts are
// fixed here; the colour theme colours the bars afterwards.
#pragma once

namespace morvelia {

class TALProgressBar;
class TFatScrollBar;

void ConfigureLevelBar(TALProgressBar& bar);   // 273 x 8, 0..5000, white 11 px number
void ConfigureMasterBar(TALProgressBar& bar);  // 273 x 8, 0..1000, per cent with "  %"
void ConfigureGauge(TALProgressBar& bar);      // 269 x 12, 0..100, no text
// Vertical 17 x 225, 0..1, small change 1, large change 13, 18 px arrows and
// thumb, 50 ms repeat; outlined arrows, grey when cold and white when hot.
void ConfigurePanelScrollBar(TFatScrollBar& bar);

}  // namespace morvelia

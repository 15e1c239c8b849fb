// The pronunciation rows: the three 525 x 24 images beside the answer
// choices. A word's pronunciation is drawn there either from the phonetic
// glyph set or as its katakana reading, on a row painted in its idle or
// highlighted look.
//
// The rows themselves belong to the main window; everything here paints into
// images it is given. Nothing here shows a window: a fault in the data is
// thrown, and the program layer reports it and ends in order.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "database/database.h"
#include "presentation/glyph_table.h"

namespace morvelia {

inline constexpr int kPronRowWidth = 525;
inline constexpr int kPronRowHeight = 24;
// Where every caller draws a pronunciation inside its row.
inline constexpr int kPronOriginX = 4;
inline constexpr int kPronOriginY = 4;

// Colours of the rows (red, green, blue).
inline const QColor kPronInk{114, 114, 114};
inline const QColor kPronStressedKana{89, 123, 148};
inline const QColor kPronPartOfSpeech{52, 52, 73};
inline const QColor kPronRowFrame{223, 220, 215};          // idle frame, highlighted fill
inline const QColor kPronRowHighlightFrame{255, 255, 255};
inline const QColor kPronRowIdleFillWarm{210, 205, 200};   // themes 3, 4, 6
inline const QColor kPronRowIdleFill{192, 192, 192};       // every other theme

// The hint of the first row image (UTF-8).
inline constexpr char kPronRowHint[] = "クリックすると発音記号の説明が表示されます";

// The values of the PronDisplay setting.
enum PronDisplayValue { pnAmericanP = 1, pnEnglishP = 2, pnAmericanKana = 3, pnEnglishKana = 4 };

// A token outside the notation met while drawing. `token` holds its CP932
// bytes; message() is what the learner is shown before the program ends.
struct UnknownPronunciationToken : std::runtime_error {
    explicit UnknownPronunciationToken(std::string token);
    std::string token;
    QString message() const;  // "no such stings: " + the token
};

// A new row image, 525 x 24, 32-bit, black.
QImage NewPronunciationRowImage();

// Draws a pronunciation code with its origin at (x, y): each glyph is
// recoloured (ink where the bitmap's red is 0, elsewhere the paper colour read
// at (x, y) before drawing) and placed at the running offset, which then
// advances by the glyph's width and a 2-pixel gap. The image clips what runs
// past its edge. Throws UnknownPronunciationToken at the first token outside
// the notation; the glyphs before it stay drawn.
void DrawPronunciationGlyphs(QImage& image, int x, int y, std::string_view code, const GlyphTable& glyphs);

// Draws a katakana reading (CP932, half-width kana, ";" before the stressed
// character, part-of-speech letters n/a/v before a variant) with its origin
// at (x, y), in a 14-pixel Japanese face without antialiasing.
void DrawKatakanaReading(QImage& image, int x, int y, std::string_view reading);

// The face the katakana readings are drawn in.
QFont KatakanaFont();

// Draws the pronunciation of `word` as `pronDisplay` asks: " " + the code
// (1, 2) through the glyphs, or " " + the reading (3, 4) as katakana. Any
// other value is taken as 1.
void DrawPronunciation(QImage& image, int x, int y, const TMainTable& word, int pronDisplay,
                       const GlyphTable& glyphs);

// The idle fill of the rows under a colour theme (1..7; others as 7).
QColor IdleRowFill(int colourTheme);

// Colours for a row's three panels (number, English word, meaning): their
// highlight and shadow colour, and, when set, their panel colour.
struct RowPanelColours {
    QColor edges;
    std::optional<QColor> panel;
    bool operator==(const RowPanelColours&) const = default;
};

// Repaints the three rows in the idle look (frame, then the idle fill inside)
// and returns the panel colours of each row: every row's edges become the
// frame colour, and the marked row (correctChoice 1..3; 0 for none) also
// takes the idle fill as its panel colour. A null row is skipped.
std::array<RowPanelColours, 3> ClearPronunciationRows(const std::array<QImage*, 3>& rows, int colourTheme,
                                                      int correctChoice);

// Repaints the marked row (correctChoice 1..3) in the highlighted look: white
// frame, (223,220,215) inside. Returns its panel colours, or nothing (and
// paints nothing) when no row is marked.
std::optional<RowPanelColours> HighlightPronunciationRow(const std::array<QImage*, 3>& rows, int correctChoice);

}  // namespace morvelia

// The glyph table: the 127 phonetic glyph bitmaps, loaded once at start-up
// and shared by every drawing of a pronunciation. Entry i holds the glyph of
// load index i (see PronGlyphs()) with its code name beside it.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <stdexcept>
#include <string_view>

#include "presentation/pron_tokens.h"

namespace morvelia {

struct GlyphTableEntry {
    QString codeName;  // "kaeac": the resource name without "FONT_"
    QImage bitmap;     // black on white, 16 pixels high
};

// A glyph bitmap that is missing or does not load. The message is Japanese.
struct GlyphTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlyphTable {
public:
    const GlyphTableEntry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }
    // The entry of the glyph a token draws; nullptr for a token outside the
    // notation.
    const GlyphTableEntry* forToken(std::string_view token) const;

private:
    friend GlyphTable LoadGlyphTable(const QString& folder);
    std::array<GlyphTableEntry, kGlyphCount> entries_;
};

// Loads every glyph from `folder` (a directory or a resource folder such as
// ":/glyphs"): entry i takes the bitmap whose file name, without extension
// and compared without regard to letter case, is "FONT_" + the code name of
// glyph i. Throws GlyphTableError when one is missing or unreadable.
GlyphTable LoadGlyphTable(const QString& folder);

// Loads the glyphs built into the program.
GlyphTable LoadGlyphTable();

// The resource folder of the built-in glyphs and the legend picture.
inline constexpr char kGlyphResourceFolder[] = ":/glyphs";
inline constexpr char kLegendResource[] = ":/HANREI.png";

}  // namespace morvelia

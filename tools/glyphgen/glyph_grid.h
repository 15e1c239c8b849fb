// Glyph grids: the reviewable source of the phonetic glyph bitmaps.
//
// One text file per glyph, named after its code name ("kaeac.txt"):
//
//   token: "[ae!]"
//   width: 12
//   shows: æ with acute accent
//
//   ............        16 rows of exactly `width` cells,
//   .......##...        "#" ink (black), "." paper (white)
//   ...
//
// The header names the token and width the glyph must have; both are checked
// against the notation's glyph table, so a grid cannot drift from the layout
// the renderer expects. The bitmap made from a grid is a 24-bit BMP, black on
// white, byte for byte the same on every machine.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvelia::glyphgen {

struct GlyphGridError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct GlyphGrid {
    std::string codeName;
    std::string token;
    std::string shows;
    int width = 0;
    std::vector<std::string> rows;  // 16 rows of '#' and '.'
    bool ink(int x, int y) const { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#'; }
};

// Reads a grid file's text. `codeName` is the file's name without ".txt".
// Throws GlyphGridError naming the file and line on any fault: a missing or
// unknown header, a token or width that differs from the glyph table, a row
// of the wrong length or with other characters, other than 16 rows.
GlyphGrid ParseGlyphGrid(std::string_view text, const std::string& codeName);

// The grid as a 24-bit BMP file (bottom-up rows, each padded to 4 bytes).
std::string EncodeBmp24(const GlyphGrid& grid);

// The grid file's text for a grid (header and rows); ParseGlyphGrid reads it
// back unchanged.
std::string FormatGlyphGrid(const GlyphGrid& grid);

// The bitmap file name of a glyph: "FONT_" + code name + ".bmp".
std::string BitmapFileName(std::string_view codeName);

// What a regeneration would change in `outDir`, given the grids in `gridDir`.
struct GenerationReport {
    std::vector<std::string> written;     // bitmaps new or different
    std::vector<std::string> unchanged;   // bitmaps already equal to their grid
    std::vector<std::string> strays;      // FONT_*.bmp in outDir that no glyph owns
};

// Reads the grid of every glyph of the table from `gridDir` and compares its
// bitmap with the one in `outDir`; writes the differing ones unless
// `checkOnly`. Throws GlyphGridError when a grid is missing or faulty, or a
// grid file names no glyph.
GenerationReport GenerateGlyphBitmaps(const std::string& gridDir, const std::string& outDir, bool checkOnly);

}  // namespace morvelia::glyphgen

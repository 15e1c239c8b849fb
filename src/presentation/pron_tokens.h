// The pronunciation code: its tokens and the glyph behind each token.
//
// A code is a run of tokens without separators. A token is one character, or
// a bracketed group that runs to the first "]" not directly followed by
// another "]" ("[k[adv]]" is one token; "[k0]t" is "[k0]" and "t"). A space
// is a token of its own and separates variants of a word.
//
// Every token of the notation has exactly one glyph; the glyphs are numbered
// 0..126 in the order the glyph table is loaded. Pure C++: no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvelia {

class Database;

inline constexpr int kGlyphCount = 127;
// Every glyph bitmap is this many pixels high.
inline constexpr int kGlyphHeight = 16;
// Pixels left blank between two glyphs of a drawn code.
inline constexpr int kGlyphGap = 2;

struct PronGlyph {
    int index;                   // 0..126, the load order
    std::string_view codeName;   // the resource name without "FONT_" ("kaeac")
    std::string_view token;      // the token that draws it ("[ae!]")
    int width;                   // pixels; the glyph's advance before the gap
    std::string_view shows;      // what the glyph shows (UTF-8, for people)
};

// The 127 glyphs in load order: PronGlyphs()[i].index == i.
const std::array<PronGlyph, kGlyphCount>& PronGlyphs();

// The resource name of a glyph: "FONT_" + code name.
std::string GlyphResourceName(const PronGlyph& g);

// Length in bytes of the token at the front of `code` (0 when `code` is
// empty). A character outside ASCII is taken whole (both bytes of a CP932
// double-byte character), so a stray one is reported as itself. A "[" that is
// never closed takes the rest of the code.
size_t PronTokenLength(std::string_view code);

// The tokens of a code, front to back.
std::vector<std::string_view> TokenizePronunciation(std::string_view code);

// The glyph a token draws, or nullptr when the token is not in the notation.
const PronGlyph* FindPronGlyph(std::string_view token);

// The glyph with this code name, compared without regard to letter case
// (resource names are stored in upper case); nullptr when none.
const PronGlyph* FindGlyphByCodeName(std::string_view codeName);

// True when every token of `code` is in the notation. Otherwise false, and
// the first foreign token goes to *badToken when given.
bool IsValidPronunciationCode(std::string_view code, std::string* badToken = nullptr);

// Pixels a drawn code takes: glyph widths plus the gap after each glyph.
// Tokens outside the notation count 0.
int PronunciationAdvance(std::string_view code);

// A word whose pronunciation code holds a token outside the notation.
struct BadPronunciation {
    int wordNumber;
    int pronField;       // index into TMainTable::Pron (0 or 1)
    std::string code;    // the whole code (CP932 bytes, as stored)
    std::string token;   // the first foreign token
};

// Every pronunciation code of the loaded database (American and British
// fields of every word) that does not consist of notation tokens only.
std::vector<BadPronunciation> FindBadPronunciationCodes(const Database& db);

}  // namespace morvelia

/*
 * Holds the pronunciation notation's glyph table and the functions that cut a code into tokens and
 * map tokens to glyphs. PronTokenLength is the one tokenizing rule: TokenizePronunciation,
 * IsValidPronunciationCode and PronunciationAdvance step through a code with it, and look each
 * token up with FindPronGlyph. Two lookup maps, by token and by lower-cased code name, are built
 * once on first use and point into the constant table. FindBadPronunciationCodes runs the validity
 * check over every used word of a Database.
 */
#include "presentation/pron_tokens.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

#include "database/database.h"

namespace morvelia {

namespace {

// Load order, code name, token, width, what it shows.
constexpr std::array<PronGlyph, kGlyphCount> kGlyphs{{
    {0, "k1", "[k1]", 2, "!"},
    {1, "k2", "[k2]", 9, "&"},
    {2, "k3", "[k3]", 4, "("},
    {3, "k4", "[k4]", 4, ")"},
    {4, "k5", "[k5]", 2, ", (separates variants)"},
    {5, "k6", "[k6]", 1, "'"},
    {6, "k7", "[k7]", 5, "- (hyphen)"},
    {7, "k8", "[k8]", 4, ";"},
    {8, "k9", "[k9]", 2, "["},
    {9, "kAac", "[A!]", 8, "ɑ with acute accent"},
    {10, "kAac2", "[A!2]", 8, "ɑ with grave accent"},
    {11, "kA", "[A]", 8, "ɑ"},
    {12, "kA2ac", "[A2!]", 7, "ʌ with acute accent"},
    {13, "kA2ac2", "[A2!2]", 7, "ʌ with grave accent"},
    {14, "kA2", "[A2]", 7, "ʌ"},
    {15, "kaeac", "[ae!]", 12, "æ with acute accent"},
    {16, "kaeac2", "[ae!2]", 12, "æ with grave accent"},
    {17, "kae", "[ae]", 12, "æ"},
    {18, "kD", "[D]", 7, "ð"},
    {19, "kEac", "[E!]", 7, "ə with acute accent"},
    {20, "kEac2", "[E!2]", 7, "ə with grave accent"},
    {21, "kE", "[E]", 7, "ə"},
    {22, "kE2ac", "[E2!]", 10, "ɚ with acute accent"},
    {23, "kE2ac2", "[E2!2]", 10, "ɚ with grave accent"},
    {24, "kE2", "[E2]", 10, "ɚ"},
    {25, "kE3ac", "[E3!]", 6, "ɛ with acute accent"},
    {26, "kE3ac2", "[E3!2]", 6, "ɛ with grave accent"},
    {27, "kE3", "[E3]", 6, "ɛ"},
    {28, "kI", "[I]", 2, "ɪ"},
    {29, "kN", "[N]", 7, "ŋ"},
    {30, "kOac", "[O!]", 6, "ɔ with acute accent"},
    {31, "kOac2", "[O!2]", 6, "ɔ with grave accent"},
    {32, "kO", "[O]", 6, "ɔ"},
    {33, "koeac", "[oe!]", 12, "œ with acute accent"},
    {34, "koeac2", "[oe!2]", 12, "œ with grave accent"},
    {35, "koe", "[oe]", 12, "œ"},
    {36, "kS", "[S]", 8, "ʃ"},
    {37, "kT", "[T]", 7, "θ"},
    {38, "kW", "[W]", 8, "raised w-shaped sign"},
    {39, "kX", "[X]", 10, "x-shaped phonetic letter"},
    {40, "kZ", "[Z]", 7, "ʒ"},
    {41, "k10", "[k10]", 2, "]"},
    {42, "k11", "[k11]", 5, "_"},
    {43, "k12", "[k12]", 3, "`"},
    {44, "0", "0", 7, "0"},
    {45, "1", "1", 4, "1"},
    {46, "2", "2", 7, "2"},
    {47, "3", "3", 7, "3"},
    {48, "4", "4", 7, "4"},
    {49, "5", "5", 7, "5"},
    {50, "6", "6", 7, "6"},
    {51, "7", "7", 7, "7"},
    {52, "8", "8", 7, "8"},
    {53, "9", "9", 7, "9"},
    {54, "aac", "[a!]", 7, "a with acute accent"},
    {55, "aac2", "[a!2]", 7, "a with grave accent"},
    {56, "a", "a", 7, "a"},
    {57, "k13", "[k13]", 7, "*"},
    {58, "b", "b", 7, "b"},
    {59, "c", "c", 6, "c"},
    {60, "k0", "[k0]", 6, "ː (length mark)"},
    {61, "d", "d", 7, "d"},
    {62, "k15", "[k15]", 3, "\""},
    {63, "eac", "[e!]", 7, "e with acute accent"},
    {64, "eac2", "[e!2]", 7, "e with grave accent"},
    {65, "e", "e", 7, "e"},
    {66, "f", "f", 5, "f"},
    {67, "g", "g", 7, "g"},
    {68, "h", "h", 7, "h"},
    {69, "iac", "[i!]", 3, "i with acute accent"},
    {70, "iac2", "[i!2]", 3, "i with grave accent"},
    {71, "i", "i", 2, "i"},
    {72, "j", "j", 5, "j"},
    {73, "k", "k", 7, "k"},
    {74, "l", "l", 2, "l"},
    {75, "m", "m", 10, "m"},
    {76, "n", "n", 7, "n"},
    {77, "oac", "[o!]", 7, "o with acute accent"},
    {78, "oac2", "[o!2]", 7, "o with grave accent"},
    {79, "o", "o", 7, "o"},
    {80, "p", "p", 7, "p"},
    {81, "k16", "[k16]", 2, "."},
    {82, "q", "q", 7, "q"},
    {83, "k17", "[k17]", 7, "?"},
    {84, "r", "r", 6, "r"},
    {85, "k18", "[k18]", 6, ">"},
    {86, "s", "s", 6, "s"},
    {87, "k19", "[k19]", 6, "/"},
    {88, "t", "t", 4, "t"},
    {89, "uac", "[u!]", 7, "u with acute accent"},
    {90, "uac2", "[u!2]", 7, "u with grave accent"},
    {91, "u", "u", 7, "u"},
    {92, "v", "v", 7, "v"},
    {93, "w", "w", 10, "w"},
    {94, "x", "x", 7, "x"},
    {95, "y", "y", 7, "y"},
    {96, "z", "z", 7, "z"},
    {97, "space", " ", 10, "blank"},
    {98, "k7ac2", "[k7!2]", 8, "hyphen with grave accent"},
    {99, "k7ac", "[k7!]", 8, "hyphen with acute accent"},
    {100, "kE_I", "[E_I]", 9, "ɪ stacked over ə"},
    {101, "kEK", "[E()]", 17, "(ə)"},
    {102, "k0K", "[k0()]", 16, "(ː)"},
    {103, "aBOX", "[k[a]]", 19, "a in a box"},
    {104, "nBOX", "[k[n]]", 19, "n in a box"},
    {105, "pBOX", "[k[p]]", 19, "p in a box"},
    {106, "vBOX", "[k[v]]", 19, "v in a box"},
    {107, "advBOX", "[k[adv]]", 35, "adv in a box"},
    {108, "kO_A", "[O_A]", 10, "ɔ stacked over ɑ"},
    {109, "kO_Aac", "[O_A!]", 10, "ɔ stacked over ɑ, acute accent"},
    {110, "kO_Aac2", "[O_A!2]", 10, "ɔ stacked over ɑ, grave accent"},
    {111, "kjK", "[j()]", 17, "(j)"},
    {112, "ktK", "[t()]", 16, "(t)"},
    {113, "ks_z", "[s_z]", 10, "s stacked over z"},
    {114, "kEs", "[Es]", 8, "small raised ə"},
    {115, "kUac", "[U!]", 8, "ʊ with acute accent"},
    {116, "kUac2", "[U!2]", 8, "ʊ with grave accent"},
    {117, "kU", "[U]", 8, "ʊ"},
    {118, "dz", "[dz]", 15, "dʒ ligature"},
    {119, "ts", "[ts]", 12, "tʃ ligature"},
    {120, "Aac_k0K", "[A!_k0]", 24, "ɑ with acute accent, then (ː)"},
    {121, "Aac2_k0K", "[A!2_k0]", 24, "ɑ with grave accent, then (ː)"},
    {122, "O_Aac_k0K", "[O_A!_k0]", 24, "ɔ over ɑ with acute accent, then (ː)"},
    {123, "O_Aac2_k0K", "[O_A!2_k0]", 24, "ɔ over ɑ with grave accent, then (ː)"},
    {124, "A_k0K", "[A_k0]", 24, "ɑ, then (ː)"},
    {125, "O_A_k0K", "[O_A_k0]", 24, "ɔ over ɑ, then (ː)"},
    {126, "khK", "[h()]", 17, "(h)"},
}};

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A CP932 lead byte: the character takes two bytes.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// byToken's keys are views into the static table, so they live as long as the program; byLowerName
// owns its lowered keys. emplace keeps the first glyph when two keys collide.
struct Indexes {
    std::unordered_map<std::string_view, const PronGlyph*> byToken;
    std::unordered_map<std::string, const PronGlyph*> byLowerName;
    Indexes() {
        for (const PronGlyph& g : kGlyphs) {
            byToken.emplace(g.token, &g);
            byLowerName.emplace(lowerAscii(g.codeName), &g);
        }
    }
};

// A function-local static: both maps are built on the first call only, and the language makes that
// first build thread-safe.
const Indexes& indexes() {
    static const Indexes ix;
    return ix;
}

}  // namespace

const std::array<PronGlyph, kGlyphCount>& PronGlyphs() { return kGlyphs; }

// For example "kaeac" becomes "FONT_kaeac".
std::string GlyphResourceName(const PronGlyph& g) { return "FONT_" + std::string(g.codeName); }

// Examples: "[k0]t" closes at the "]" before "t" and gives 4; in "[k[adv]]x" the "]" at 6 is
// followed by "]" and skipped, the one at 7 is followed by "x", giving 8, the whole "[k[adv]]".
size_t PronTokenLength(std::string_view code) {
    if (code.empty()) return 0;
    if (code[0] != '[') {
        // A lead byte that is the last byte of the code is taken alone, as 1.
        if (isLeadByte(static_cast<unsigned char>(code[0])) && code.size() >= 2) return 2;
        return 1;
    }
    for (size_t i = 1; i < code.size(); ++i) {
        // Within a run such as "]]]", each "]" followed by another is skipped, so the group closes
        // at the run's last "]".
        if (code[i] == ']' && (i + 1 == code.size() || code[i + 1] != ']')) return i + 1;
    }
    // An unclosed group takes everything left: "[k0" gives 3.
    return code.size();
}

// Each step removes at least one byte, so the loop ends; the tokens are views into the caller's
// string and stay valid only while it does.
std::vector<std::string_view> TokenizePronunciation(std::string_view code) {
    std::vector<std::string_view> tokens;
    while (!code.empty()) {
        size_t n = PronTokenLength(code);
        tokens.push_back(code.substr(0, n));
        code.remove_prefix(n);
    }
    return tokens;
}

// An exact, case-sensitive match: "[ae!]" finds glyph 15, "[AE!]" finds nothing.
const PronGlyph* FindPronGlyph(std::string_view token) {
    const auto& m = indexes().byToken;
    auto it = m.find(token);
    return it == m.end() ? nullptr : it->second;
}

// The argument is lowered before lookup, so "KAEAC" and "kaeac" both find glyph 15.
const PronGlyph* FindGlyphByCodeName(std::string_view codeName) {
    const auto& m = indexes().byLowerName;
    auto it = m.find(lowerAscii(codeName));
    return it == m.end() ? nullptr : it->second;
}

// Stops at the first foreign token; an empty code returns true and leaves *badToken untouched.
bool IsValidPronunciationCode(std::string_view code, std::string* badToken) {
    while (!code.empty()) {
        size_t n = PronTokenLength(code);
        std::string_view token = code.substr(0, n);
        if (!FindPronGlyph(token)) {
            if (badToken) *badToken = std::string(token);
            return false;
        }
        code.remove_prefix(n);
    }
    return true;
}

// The gap is added after every glyph, the last included: "[ae!]t" gives (12 + 2) + (4 + 2) = 20.
int PronunciationAdvance(std::string_view code) {
    int d = 0;
    for (std::string_view token : TokenizePronunciation(code))
        if (const PronGlyph* g = FindPronGlyph(token)) d += g->width + kGlyphGap;
    return d;
}

// Words of level 0 are skipped; each used word yields at most one entry per field, carrying the
// whole code and its first foreign token.
std::vector<BadPronunciation> FindBadPronunciationCodes(const Database& db) {
    std::vector<BadPronunciation> bad;
    for (int n = 1; n <= kWordCapacity; ++n) {
        const TMainTable& w = db.MainTable[n];
        if (w.Level == 0) continue;
        for (int field : {0, 1}) {
            std::string token;
            if (!IsValidPronunciationCode(w.Pron[field], &token))
                bad.push_back({n, field, std::string(w.Pron[field]), std::move(token)});
        }
    }
    return bad;
}

}  // namespace morvelia

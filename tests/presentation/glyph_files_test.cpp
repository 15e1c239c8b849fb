// The glyph grids under data/glyphs and the bitmaps made from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "glyph_grid.h"
#include "presentation/pron_tokens.h"

using namespace morvelia;
using namespace morvelia::glyphgen;
namespace fs = std::filesystem;

namespace {

const std::string kGridDir = MORVELIA_SOURCE_DIR "/data/glyphs";
const std::string kBitmapDir = MORVELIA_SOURCE_DIR "/resources/glyphs";

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Someone who edits a grid must regenerate its bitmap, and a bitmap must not
// be touched up by hand: the committed bitmaps are exactly what the grids make.
TEST(GlyphFiles, CommittedBitmapsAreWhatTheGridsMake) {
    GenerationReport r;
    ASSERT_NO_THROW(r = GenerateGlyphBitmaps(kGridDir, kBitmapDir, /*checkOnly=*/true));
    std::string differing;
    for (const auto& n : r.written) differing += " " + n;
    EXPECT_TRUE(r.written.empty()) << "run glyphgen; these bitmaps differ from their grids:" << differing;
    EXPECT_TRUE(r.strays.empty()) << "bitmaps no glyph owns: " << r.strays.size();
    EXPECT_EQ(r.unchanged.size(), static_cast<size_t>(kGlyphCount));
}

TEST(GlyphFiles, EveryBitmapIs24BitWithItsTableWidthAndHeight16) {
    for (const PronGlyph& g : PronGlyphs()) {
        const std::string bmp = readFile(fs::path(kBitmapDir) / BitmapFileName(g.codeName));
        ASSERT_GE(bmp.size(), 54u) << g.codeName;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << g.codeName;
        EXPECT_EQ(le32(bmp, 18), static_cast<uint32_t>(g.width)) << g.codeName;
        EXPECT_EQ(le32(bmp, 22), 16u) << g.codeName;
        EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << g.codeName;
    }
}

// The grid of a glyph that shows something has ink; the space has none.
TEST(GlyphFiles, OnlyTheSpaceIsBlank) {
    for (const PronGlyph& g : PronGlyphs()) {
        const GlyphGrid grid = ParseGlyphGrid(readFile(fs::path(kGridDir) / (std::string(g.codeName) + ".txt")),
                                              std::string(g.codeName));
        int ink = 0;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < grid.width; ++x) ink += grid.ink(x, y);
        if (g.codeName == "space")
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0) << g.codeName;
    }
}

// Lower-case letters stand on one baseline: their body ends in row 13, and
// only the descenders reach below it.
TEST(GlyphFiles, LettersShareTheBaseline) {
    const std::string descenders = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string name(1, c);
        const GlyphGrid grid = ParseGlyphGrid(readFile(fs::path(kGridDir) / (name + ".txt")), name);
        int lowest = -1;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < grid.width; ++x)
                if (grid.ink(x, y)) lowest = y;
        if (descenders.find(c) != std::string::npos)
            EXPECT_EQ(lowest, 15) << name;
        else
            EXPECT_EQ(lowest, 13) << name;
    }
}

GlyphGrid gridOf(std::string_view codeName) {
    return ParseGlyphGrid(readFile(fs::path(kGridDir) / (std::string(codeName) + ".txt")), std::string(codeName));
}

// A stressed glyph is its plain glyph with an accent added in rows 2 to 4;
// the acute and the grave differ.
TEST(GlyphFiles, AccentsSitInRows2To4OverTheUnstressedGlyph) {
    int pairs = 0;
    for (const PronGlyph& g : PronGlyphs()) {
        std::string base(g.codeName);
        // The accent suffix: "ac" or "ac2" at the end or before "_k0K".
        const size_t at = base.find("ac");
        if (at == std::string::npos) continue;
        const bool grave = base.compare(at, 3, "ac2") == 0;
        const size_t after = at + (grave ? 3 : 2);
        if (after != base.size() && base[after] != '_') continue;  // "space"
        base.erase(at, grave ? 3 : 2);
        const PronGlyph* plain = FindGlyphByCodeName(base);
        ASSERT_NE(plain, nullptr) << g.codeName << " -> " << base;
        if (plain->width != g.width) continue;  // i and the hyphen are narrower without an accent
        ++pairs;
        const GlyphGrid accented = gridOf(g.codeName), unstressed = gridOf(base);
        int added = 0;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < g.width; ++x) {
                if (unstressed.ink(x, y)) {
                    EXPECT_TRUE(accented.ink(x, y)) << g.codeName << " loses ink at " << x << "," << y;
                } else if (accented.ink(x, y)) {
                    ++added;
                    EXPECT_TRUE(y >= 2 && y <= 4) << g.codeName << " has accent ink in row " << y;
                }
            }
        EXPECT_GE(added, 3) << g.codeName;
        if (!grave) {
            const std::string graveName(std::string(g.codeName).insert(at + 2, "2"));
            EXPECT_NE(gridOf(graveName).rows, accented.rows) << g.codeName << " and " << graveName;
        }
    }
    EXPECT_EQ(pairs, 32);  // every accented glyph but i and the hyphen
}

std::string validGrid() {
    std::string s = "token: \"[k6]\"\nwidth: 1\nshows: '\n\n";
    for (int y = 0; y < 16; ++y) s += (y >= 2 && y < 6) ? "#\n" : ".\n";
    return s;
}

TEST(GlyphGridReader, ReadsBackWhatItFormats) {
    const GlyphGrid g = ParseGlyphGrid(validGrid(), "k6");
    EXPECT_EQ(g.token, "[k6]");
    EXPECT_EQ(g.width, 1);
    EXPECT_TRUE(g.ink(0, 2));
    EXPECT_FALSE(g.ink(0, 1));
    EXPECT_EQ(FormatGlyphGrid(g), validGrid());
}

struct BadGrid {
    const char* name;
    std::string from, to;  // replace the first `from` in the valid grid by `to`
    std::string codeName = "k6";
};

void PrintTo(const BadGrid& c, std::ostream* os) { *os << c.name; }

class GlyphGridFaults : public ::testing::TestWithParam<BadGrid> {};

TEST_P(GlyphGridFaults, AreRefusedWithTheFileName) {
    std::string text = validGrid();
    const BadGrid& c = GetParam();
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    try {
        ParseGlyphGrid(text, c.codeName);
        ADD_FAILURE() << "accepted: " << c.name;
    } catch (const GlyphGridError& e) {
        EXPECT_NE(std::string(e.what()).find(c.codeName + ".txt"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphGridFaults,
    ::testing::Values(BadGrid{"WrongToken", "[k6]", "[k5]"}, BadGrid{"WrongWidth", "width: 1", "width: 2"},
                      BadGrid{"TokenNotQuoted", "\"[k6]\"", "[k6]"}, BadGrid{"NoWidth", "width: 1\n", ""},
                      BadGrid{"RowTooWide", "#\n", "##\n"}, BadGrid{"OtherCharacter", "#\n", "x\n"},
                      BadGrid{"SeventeenRows", "shows: '\n\n", "shows: '\n\n.\n"},
                      BadGrid{"FifteenRows", "shows: '\n\n.\n", "shows: '\n\n"},
                      BadGrid{"UnknownKey", "shows:", "colour:"},
                      BadGrid{"NameOfNoGlyph", "", "", "k14"},
                      BadGrid{"NameInOtherCase", "", "", "K6"}),
    [](const ::testing::TestParamInfo<BadGrid>& info) { return info.param.name; });

TEST(GlyphGridWriter, Bmp24RowsRunBottomUpAndArePadded) {
    const GlyphGrid g = ParseGlyphGrid(validGrid(), "k6");
    const std::string bmp = EncodeBmp24(g);
    // 1 pixel = 3 bytes, padded to 4 per row.
    ASSERT_EQ(bmp.size(), 54u + 16u * 4u);
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    auto pixelAt = [&](int y) { return static_cast<unsigned char>(bmp[54 + static_cast<size_t>(15 - y) * 4]); };
    EXPECT_EQ(pixelAt(2), 0x00);   // ink, black
    EXPECT_EQ(pixelAt(1), 0xFF);   // paper, white
    EXPECT_EQ(pixelAt(15), 0xFF);
    EXPECT_EQ(bmp[54 + 3], '\0');  // padding
}

}  // namespace

// Drawing pronunciations into the choice rows, and the rows' looks.
#include <gtest/gtest.h>

#include <QPainter>

#include <set>
#include <string>
#include <vector>

#include "database/sjis.h"
#include "presentation/pronunciation_rows.h"

using namespace morvelia;

namespace {

// Fixture shared by the glyph tests: the glyph table is loaded once for the whole suite and only
// read, and the helpers build a painted row, the expected picture of one glyph, and a word record,
// so that each test compares a real drawing against glyphs placed by hand.
class PronRows : public ::testing::Test {
protected:
    // The table lives from here until TearDownTestSuite, so glyphs() may only be called from
    // inside this suite's tests.
    static void SetUpTestSuite() { glyphs_ = new GlyphTable(LoadGlyphTable()); }
    static void TearDownTestSuite() {
        delete glyphs_;
        glyphs_ = nullptr;
    }
    static const GlyphTable& glyphs() { return *glyphs_; }

    // A row painted as the main window does before drawing: idle look, or
    // highlighted as the marked row.
    static QImage row(int theme, bool highlighted) {
        // The row image is painted by the same calls the window uses. Only the first of the three
        // slots is filled, and row 1 is passed as the marked row. Other tests show that marked
        // rows are counted from 1 and that 0 or 4 marks none.
        QImage image = NewPronunciationRowImage();
        std::array<QImage*, 3> rows{&image, nullptr, nullptr};
        ClearPronunciationRows(rows, theme, 1);
        // Highlighting row 1 repaints this single image with the highlight frame and fill; without
        // it the image keeps the idle theme fill.
        if (highlighted) HighlightPronunciationRow(rows, 1);
        return image;
    }

    // The glyph of `token` as it must appear: ink where the bitmap is black,
    // paper elsewhere.
    static QImage recoloured(const char* token, QColor paper) {
        // The bitmap is converted to RGB32 so its pixels compare directly with image.pixel. Only
        // the red channel is tested: a pixel with red 0 counts as black and becomes kPronInk, and
        // every other pixel becomes the paper, for example (192,192,192) on an idle theme-1 row.
        QImage g = glyphs().forToken(token)->bitmap.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                g.setPixel(x, y, qRed(g.pixel(x, y)) == 0 ? kPronInk.rgb() : paper.rgb());
        return g;
    }

    // Compares `expected` pixel by pixel with the area of `image` whose top-left corner is (x, y).
    // It stops at the first mismatch and reports its row coordinates and both values in hex. The
    // caller must keep the area inside `image`.
    static ::testing::AssertionResult regionIs(const QImage& image, int x, int y, const QImage& expected) {
        for (int py = 0; py < expected.height(); ++py)
            for (int px = 0; px < expected.width(); ++px)
                if (image.pixel(x + px, y + py) != expected.pixel(px, py))
                    return ::testing::AssertionFailure()
                           << "pixel " << x + px << "," << y + py << " is " << std::hex << image.pixel(x + px, y + py)
                           << ", expected " << expected.pixel(px, py);
        return ::testing::AssertionSuccess();
    }

    // Pron[0] holds the symbol code and Pron[2] the katakana reading.
    // DisplaySettingChoosesTheRenderer shows that the glyph renderer reads the first and the kana
    // renderer the second.
    static TMainTable word(const std::string& code, const std::string& reading = "") {
        TMainTable w;
        w.Level = 1;
        w.Pron[0] = code;
        w.Pron[2] = reading;
        return w;
    }

    // Declared inline so the static needs no separate definition. It stays null outside the
    // suite's lifetime.
    static inline GlyphTable* glyphs_ = nullptr;
};

// Square brackets group a multi-character token that stands for one glyph, so "[k[n]]" and "[ae!]"
// are each drawn as a single bitmap.
const std::string kAttribute = "[k[n]][ae!]tr[E]bj[u!2][k0]t";

// One row look: the theme, whether the row is highlighted, and the paper colour the glyphs must be
// drawn on.
struct PaperCase {
    const char* name;
    int theme;
    bool highlighted;
    QColor paper;
};

// gtest calls this to name the case in failure output, instead of dumping its bytes.
void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class GlyphPaper : public PronRows, public ::testing::WithParamInterface<PaperCase> {};

// " " + the code: the space glyph (10) and the gap (2) indent the code, so
// the noun box starts at x + 12, then each glyph follows its predecessor's
// width plus 2. Ink is (114,114,114) everywhere; the paper is the row fill.
TEST_P(GlyphPaper, GlyphsSitAtTheirAdvancesInInkOnTheRowPaper) {
    const PaperCase& c = GetParam();
    QImage image = row(c.theme, c.highlighted);
    const std::string code = kAttribute;  // keeps the view alive
    const TMainTable w = word(code);
    DrawPronunciation(image, kPronOriginX, kPronOriginY, w, pnAmericanP, glyphs());

    // In the first 12 columns and 16 lines, the space glyph and its gap must leave nothing but
    // paper.
    const int x = kPronOriginX, y = kPronOriginY;
    for (int py = y; py < y + 16; ++py)
        for (int px = x; px < x + 12; ++px) ASSERT_EQ(image.pixel(px, py), c.paper.rgb()) << px << "," << py;
    // Reading the advances off the offsets: "[k[n]]" starts at x+12, and "[ae!]" follows 21 pixels
    // later, that is 19 of bitmap plus the 2-pixel gap; "t" follows 14 later, 12 plus 2.
    EXPECT_TRUE(regionIs(image, x + 12, y, recoloured("[k[n]]", c.paper)));
    EXPECT_TRUE(regionIs(image, x + 12 + 21, y, recoloured("[ae!]", c.paper)));
    EXPECT_TRUE(regionIs(image, x + 12 + 21 + 14, y, recoloured("t", c.paper)));
    // The last glyph ends where the advances say, and the paper goes on.
    const int end = x + 12 + PronunciationAdvance(kAttribute) - 2;
    EXPECT_TRUE(regionIs(image, end - 4, y, recoloured("t", c.paper)));
    for (int py = y; py < y + 16; ++py) EXPECT_EQ(image.pixel(end, py), c.paper.rgb());

    // Nothing but frame, paper and ink anywhere in the row.
    const QColor frame = c.highlighted ? kPronRowHighlightFrame : kPronRowFrame;
    // Collecting every colour in the row and requiring exactly these three also rules out
    // antialiased edge pixels and any stray colour from the frame or the fill.
    std::set<QRgb> seen;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) seen.insert(image.pixel(px, py));
    EXPECT_EQ(seen, (std::set<QRgb>{frame.rgb(), c.paper.rgb(), kPronInk.rgb()}));
}

// Themes 1 and 3 differ when idle but share the same highlight fill, so the two highlighted cases
// check that highlighting replaces the theme's paper.
INSTANTIATE_TEST_SUITE_P(Themes, GlyphPaper,
                         ::testing::Values(PaperCase{"Theme1Idle", 1, false, QColor(192, 192, 192)},
                                           PaperCase{"Theme3Idle", 3, false, QColor(210, 205, 200)},
                                           PaperCase{"Theme1Highlighted", 1, true, QColor(223, 220, 215)},
                                           PaperCase{"Theme3Highlighted", 3, true, QColor(223, 220, 215)}),
                         [](const auto& info) { return info.param.name; });

// "[k7!]" is 8 pixels wide, so with the 2-pixel gap the second glyph starts at 4 + 10.
TEST_F(PronRows, StressedHyphensDrawTheirAccentedGlyphs) {
    QImage image = row(1, false);
    DrawPronunciationGlyphs(image, 4, 4, "[k7!][k7!2]", glyphs());
    const QColor paper(192, 192, 192);
    EXPECT_TRUE(regionIs(image, 4, 4, recoloured("[k7!]", paper)));
    EXPECT_TRUE(regionIs(image, 4 + 8 + 2, 4, recoloured("[k7!2]", paper)));
    // The two differ, so the test above tells them apart.
    EXPECT_NE(glyphs().forToken("[k7!]")->bitmap, glyphs().forToken("[k7!2]")->bitmap);
}

// For " k[A3!]m", the space advances 12 and "k" is drawn at 4+12. The bracketed token is not in
// the notation, so the call throws and carries that token, and "m" is never reached.
TEST_F(PronRows, UnknownTokenStopsTheDrawingAndNamesTheToken) {
    QImage image = row(1, false);
    const QImage before = image;
    try {
        DrawPronunciationGlyphs(image, 4, 4, " k[A3!]m", glyphs());
        ADD_FAILURE() << "drew a token outside the notation";
    } catch (const UnknownPronunciationToken& e) {
        EXPECT_EQ(e.token, "[A3!]");
        EXPECT_EQ(e.message(), QStringLiteral("no such stings: [A3!]"));
    }
    // "k" was drawn before the fault; nothing after it.
    EXPECT_TRUE(regionIs(image, 4 + 12, 4, recoloured("k", QColor(192, 192, 192))));
    // From x = 25 to the right edge (25 + 500 = 525, the row width), across all 24 lines, the row
    // must equal its state before the call. This proves that nothing after "k" was painted and
    // that "k" ends before column 25.
    EXPECT_EQ(image.copy(4 + 21, 0, 525 - 25, 24), before.copy(4 + 21, 0, 525 - 25, 24));
}

// Four copies of a long code overflow the row. Drawing must neither throw nor grow the image, and
// ink in the last columns shows that the glyphs run on to the edge and are cut there, rather than
// stopping early.
TEST_F(PronRows, ALongCodeIsClippedAtTheRowEdge) {
    // Variants of a long word: wider than the row.
    std::string code;
    for (int i = 0; i < 4; ++i) code += "[k[n]][ae!2]dm[i!]n[E]str[e!][I][S][E]n[k5] ";
    ASSERT_TRUE(IsValidPronunciationCode(code));
    ASSERT_GT(PronunciationAdvance(code), kPronRowWidth);
    QImage image = row(1, false);
    ASSERT_NO_THROW(DrawPronunciationGlyphs(image, 4, 4, code, glyphs()));
    EXPECT_EQ(image.size(), QSize(kPronRowWidth, kPronRowHeight));
    int inkNearEdge = 0;
    for (int py = 4; py < 20; ++py)
        for (int px = 500; px < kPronRowWidth; ++px) inkNearEdge += image.pixel(px, py) == kPronInk.rgb();
    EXPECT_GT(inkNearEdge, 0);
}

// With either English display setting, DrawPronunciation leaves the theme-3 row exactly as it was,
// for both the symbols and the kana.
TEST_F(PronRows, AnEmptyFieldDrawsOneBlankGlyph) {
    for (int display : {pnEnglishP, pnEnglishKana}) {
        QImage image = row(3, false);
        const QImage before = image;
        DrawPronunciation(image, 4, 4, word("k[A2!]m", ";\xB6\xD1"), display, glyphs());
        EXPECT_EQ(image, before) << "PronDisplay " << display;
    }
}

// The expected rows are built by calling each renderer directly with the leading space that
// DrawPronunciation adds. Equality then shows which renderer and which field each setting picks.
TEST_F(PronRows, DisplaySettingChoosesTheRenderer) {
    const std::string code = "k[A2!]m", reading = ";\xB6\xD1";  // ;ｶﾑ
    auto drawn = [&](int display) {
        QImage image = row(1, false);
        DrawPronunciation(image, 4, 4, word(code, reading), display, glyphs());
        return image;
    };
    QImage glyphRow = row(1, false);
    DrawPronunciationGlyphs(glyphRow, 4, 4, " " + code, glyphs());
    QImage kanaRow = row(1, false);
    DrawKatakanaReading(kanaRow, 4, 4, " " + reading);
    EXPECT_EQ(drawn(pnAmericanP), glyphRow);
    EXPECT_EQ(drawn(pnAmericanKana), kanaRow);
    EXPECT_NE(glyphRow, kanaRow);
    // A value the setting cannot hold shows the American symbols.
    EXPECT_EQ(drawn(0), glyphRow);
    EXPECT_EQ(drawn(9), glyphRow);
}

// ---- katakana -------------------------------------------------------------

struct KanaGlyph {
    const char* ch;  // UTF-8
    // Horizontal offset of the character from the drawing origin; the character's rectangle starts
    // 2 pixels below the origin.
    int dx;
    bool bold;
    QColor colour;
};

struct KanaCase {
    const char* name;
    const char* reading;  // UTF-8, without the leading space
    std::vector<KanaGlyph> layout;
};

void PrintTo(const KanaCase& c, std::ostream* os) { *os << c.name; }

// Short names for the three text colours, used in the layout tables below.
const QColor kInk = kPronInk, kStress = kPronStressedKana, kPos = kPronPartOfSpeech;

class KatakanaLayout : public PronRows, public ::testing::WithParamInterface<KanaCase> {};

// The row must equal the characters drawn one by one at the listed offsets,
// weights and colours.
TEST_P(KatakanaLayout, DrawsEachCharacterAtItsAdvanceWeightAndColour) {
    const KanaCase& c = GetParam();
    QImage image = row(1, false);
    // The reading is converted to CP932 because the renderer takes Shift-JIS bytes. The leading
    // space takes the first advance, so the first character sits at one advance (9 in the first
    // case).
    DrawKatakanaReading(image, 4, 4, " " + utf8ToCp932(c.reading));

    QImage expected = row(1, false);
    // The expected row is drawn one character at a time, each in KatakanaFont with its own weight
    // and pen. TextDontClip keeps a wide character from being cut by its 40×30 box.
    QPainter p(&expected);
    for (const KanaGlyph& g : c.layout) {
        QFont f = KatakanaFont();
        f.setBold(g.bold);
        p.setFont(f);
        p.setPen(g.colour);
        p.drawText(QRect(4 + g.dx, 4 + 2, 40, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromUtf8(g.ch));
    }
    // The painter has to be ended before the image's pixels are read.
    p.end();
    // ASSERT_EQ stops at the first differing pixel, so a wrong offset reports one coordinate
    // rather than thousands.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "first difference at " << x << "," << y;
}

// How the offsets are derived, using StressedSyllable: ｱ, ﾄ and ﾘ sit at 9, 18 and 27. The ";"
// adds 1 pixel, so the stressed ﾋ goes to 27+9+1 = 37 and is drawn bold in the stressed colour.
// The dakuten after it moves only 5 (46 to 51) in both the first and second cases. In
// PartOfSpeechVariants, the Latin v and n take the part-of-speech colour, and the space between
// the variants costs one advance (70 + 8 + 8 = 86).
INSTANTIATE_TEST_SUITE_P(
    Readings, KatakanaLayout,
    ::testing::Values(
        // 12 characters: ordinary ones advance 9.
        KanaCase{"StressedSyllable",
                 "ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ",
                 {{"ｱ", 9, false, kInk},
                  {"ﾄ", 18, false, kInk},
                  {"ﾘ", 27, false, kInk},
                  {"ﾋ", 37, true, kStress},
                  {"ﾞ", 46, false, kStress},
                  {"ｭ", 51, false, kInk},
                  {"ｰ", 59, false, kInk},
                  {"ｼ", 68, false, kInk},
                  {"ｮ", 77, false, kInk},
                  {"ﾝ", 85, false, kInk}}},
        // 22 characters: ordinary ones advance 8.
        KanaCase{"PartOfSpeechVariants",
                 "vｱﾄ;ﾘﾋﾞｭｰﾄ n;ｱﾄﾘﾋﾞｭｰﾄ",
                 {{"v", 8, false, kPos},   {"ｱ", 16, false, kInk},   {"ﾄ", 24, false, kInk},
                  {"ﾘ", 33, true, kStress}, {"ﾋ", 41, false, kInk},   {"ﾞ", 49, false, kInk},
                  {"ｭ", 54, false, kInk},   {"ｰ", 62, false, kInk},   {"ﾄ", 70, false, kInk},
                  {"n", 86, false, kPos},   {"ｱ", 95, true, kStress}, {"ﾄ", 103, false, kInk},
                  {"ﾘ", 111, false, kInk},  {"ﾋ", 119, false, kInk},  {"ﾞ", 127, false, kInk},
                  {"ｭ", 132, false, kInk},  {"ｰ", 140, false, kInk},  {"ﾄ", 148, false, kInk}}},
        // A space right after ";" takes one pixel more; the mark waits for
        // the next character.
        KanaCase{"SpaceAfterMark", "ｱ; ｲ", {{"ｱ", 9, false, kInk}, {"ｲ", 29, true, kStress}}},
        // 26 characters: ordinary ones advance 7.
        KanaCase{"LongReading",
                 "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉ",
                 {{"ｱ", 7, false, kInk},   {"ｲ", 14, false, kInk},  {"ｳ", 21, false, kInk},
                  {"ｴ", 28, false, kInk},  {"ｵ", 35, false, kInk},  {"ｶ", 42, false, kInk},
                  {"ｷ", 49, false, kInk},  {"ｸ", 56, false, kInk},  {"ｹ", 63, false, kInk},
                  {"ｺ", 70, false, kInk},  {"ｻ", 77, false, kInk},  {"ｼ", 84, false, kInk},
                  {"ｽ", 91, false, kInk},  {"ｾ", 98, false, kInk},  {"ｿ", 105, false, kInk},
                  {"ﾀ", 112, false, kInk}, {"ﾁ", 119, false, kInk}, {"ﾂ", 126, false, kInk},
                  {"ﾃ", 133, false, kInk}, {"ﾄ", 140, false, kInk}, {"ﾅ", 147, false, kInk},
                  {"ﾆ", 154, false, kInk}, {"ﾇ", 161, false, kInk}, {"ﾈ", 168, false, kInk},
                  {"ﾉ", 175, false, kInk}}}),
    [](const auto& info) { return info.param.name; });

// The layout test above compares weights only if bold and normal differ in
// the face actually found; and colours only if text is drawn without
// antialiasing.
TEST_F(PronRows, KatakanaFaceHasABoldWeightAndNoAntialiasing) {
    // Draws one character in black on white and counts the black pixels. Any pixel that is neither
    // black nor white is reported as antialiasing.
    auto draw = [](bool bold) {
        QImage image(20, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QFont f = KatakanaFont();
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(2, 2, 18, 22), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8("ﾋ"));
        p.end();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                EXPECT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << "antialiased pixel";
                ink += c == qRgb(0, 0, 0);
            }
        return ink;
    };
    // More than 10 black pixels shows the character was really drawn, and more ink in bold shows
    // the face found has a distinct bold weight.
    const int normal = draw(false), bold = draw(true);
    EXPECT_GT(normal, 10);
    EXPECT_GT(bold, normal);
}

// ---- the rows' looks ------------------------------------------------------

struct LookCase {
    // The idle fill expected for one theme number.
    int theme;
    QColor fill;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << "theme " << c.theme; }

// This test needs no glyph table, so it does not use the PronRows fixture.
class RowLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(RowLooks, IdleRowsHaveTheFrameAndTheThemeFill) {
    std::array<QImage, 3> images{NewPronunciationRowImage(), NewPronunciationRowImage(), NewPronunciationRowImage()};
    std::array<QImage*, 3> rows{&images[0], &images[1], &images[2]};
    // Row 2 is marked. The returned array holds one panel description per row, in the same order
    // as `rows`.
    const auto panels = ClearPronunciationRows(rows, GetParam().theme, 2);
    for (int n = 0; n < 3; ++n) {
        const QImage& r = images[static_cast<size_t>(n)];
        // Corners and edge midpoints of the 525×24 row must be the frame colour.
        for (QPoint p : {QPoint(0, 0), QPoint(524, 23), QPoint(0, 12), QPoint(262, 0), QPoint(524, 0), QPoint(262, 23)})
            EXPECT_EQ(r.pixelColor(p), kPronRowFrame) << "row " << n + 1 << " frame at " << p.x() << "," << p.y();
        // Interior points, including the drawing origin area at (4,4), must be the theme fill.
        for (QPoint p : {QPoint(1, 1), QPoint(523, 22), QPoint(262, 12), QPoint(4, 4)})
            EXPECT_EQ(r.pixelColor(p), GetParam().fill) << "row " << n + 1 << " inside at " << p.x() << "," << p.y();
        EXPECT_EQ(panels[static_cast<size_t>(n)].edges, kPronRowFrame);
    }
    // Only the marked row gets a panel colour; unmarked rows report none.
    EXPECT_FALSE(panels[0].panel.has_value());
    EXPECT_EQ(panels[1].panel, GetParam().fill);  // the marked row
    EXPECT_FALSE(panels[2].panel.has_value());
}

// Themes 1, 2, 5, 7 and 9 use the grey fill and themes 3, 4 and 6 the warm fill; theme 8 has no
// case here.
INSTANTIATE_TEST_SUITE_P(Themes, RowLooks,
                         ::testing::Values(LookCase{1, QColor(192, 192, 192)}, LookCase{2, QColor(192, 192, 192)},
                                           LookCase{3, QColor(210, 205, 200)}, LookCase{4, QColor(210, 205, 200)},
                                           LookCase{5, QColor(192, 192, 192)}, LookCase{6, QColor(210, 205, 200)},
                                           LookCase{7, QColor(192, 192, 192)}, LookCase{9, QColor(192, 192, 192)}));

// Under theme 4, highlighting row 3 gives it a white frame and the (223,220,215) fill. It returns
// that panel, and rows 1 and 2 stay equal to the idle copy taken before the call.
TEST(RowHighlight, PaintsOnlyTheMarkedRow) {
    std::array<QImage, 3> images{NewPronunciationRowImage(), NewPronunciationRowImage(), NewPronunciationRowImage()};
    std::array<QImage*, 3> rows{&images[0], &images[1], &images[2]};
    ClearPronunciationRows(rows, 4, 3);
    const QImage idle = images[0];
    const auto panel = HighlightPronunciationRow(rows, 3);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->edges, QColor(255, 255, 255));
    EXPECT_EQ(panel->panel, QColor(223, 220, 215));
    EXPECT_EQ(images[2].pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(images[2].pixelColor(524, 23), QColor(255, 255, 255));
    EXPECT_EQ(images[2].pixelColor(1, 1), QColor(223, 220, 215));
    EXPECT_EQ(images[2].pixelColor(523, 22), QColor(223, 220, 215));
    EXPECT_EQ(images[0], idle);
    EXPECT_EQ(images[1], idle);
}

// Mark 0, and mark 4 past the three rows, both produce no panel from either call and leave every
// row at its idle look.
TEST(RowHighlight, NoMarkedRowPaintsNothing) {
    std::array<QImage, 3> images{NewPronunciationRowImage(), NewPronunciationRowImage(), NewPronunciationRowImage()};
    std::array<QImage*, 3> rows{&images[0], &images[1], &images[2]};
    const auto panels = ClearPronunciationRows(rows, 1, 0);
    for (const auto& p : panels) EXPECT_FALSE(p.panel.has_value());
    const QImage idle = images[0];
    EXPECT_FALSE(HighlightPronunciationRow(rows, 0).has_value());
    EXPECT_FALSE(HighlightPronunciationRow(rows, 4).has_value());
    for (const QImage& i : images) EXPECT_EQ(i, idle);
}

}  // namespace

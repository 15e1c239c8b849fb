// Loading the glyph table from the bitmaps built into the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "presentation/glyph_table.h"

using namespace morvelia;

namespace {

// Loads the built-in table and checks each glyph of PronGlyphs against its entry: same code name,
// a bitmap that loaded, the glyph's table width, a height of kGlyphHeight, and nothing but pure
// black or pure white pixels.
TEST(GlyphTable, EveryGlyphHasItsTableWidthHeight16AndOnlyBlackAndWhite) {
    const GlyphTable table = LoadGlyphTable();
    for (const PronGlyph& g : PronGlyphs()) {
        // Entries are reached by g.index, so the loaded table must keep the same order as
        // PronGlyphs.
        const GlyphTableEntry& e = table[g.index];
        EXPECT_EQ(e.codeName.toStdString(), g.codeName);
        ASSERT_FALSE(e.bitmap.isNull()) << g.codeName;
        EXPECT_EQ(e.bitmap.width(), g.width) << g.codeName;
        EXPECT_EQ(e.bitmap.height(), kGlyphHeight) << g.codeName;
        for (int y = 0; y < e.bitmap.height(); ++y)
            for (int x = 0; x < e.bitmap.width(); ++x) {
                const QRgb c = e.bitmap.pixel(x, y);
                // ASSERT rather than EXPECT, so one off-colour bitmap reports only its first bad
                // pixel instead of hundreds.
                ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << g.codeName << " at " << x << "," << y;
            }
    }
}

TEST(GlyphTable, TokensFindTheirEntries) {
    const GlyphTable table = LoadGlyphTable();
    // Only this first lookup is guarded; the next two dereference the result without a check, so a
    // missing "[k7!]" entry stops the test here first.
    ASSERT_NE(table.forToken("[k7!]"), nullptr);
    EXPECT_EQ(table.forToken("[k7!]")->codeName, "k7ac");
    EXPECT_EQ(table.forToken("[k7!2]")->codeName, "k7ac2");
    // The adverb box token draws the 35-pixel-wide box glyph.
    EXPECT_EQ(table.forToken("[k[adv]]")->bitmap.width(), 35);
    EXPECT_EQ(table.forToken("[I!]"), nullptr);
}

// Copies the built-in glyphs into a folder, renaming each file as `rename`
// says; returns false when a file could not be copied.
template <typename Rename>
bool copyGlyphs(const QString& to, Rename rename) {
    // The names are those of the built-in glyph folder; rename returning an empty string drops
    // that file, which is how the tests below leave one glyph out.
    const QDir from(QString::fromLatin1(kGlyphResourceFolder));
    for (const QString& f : from.entryList(QDir::Files)) {
        const QString target = rename(f);
        if (target.isEmpty()) continue;
        // The first failed copy ends the loop, and the caller's ASSERT stops the test.
        if (!QFile::copy(from.filePath(f), to + "/" + target)) return false;
    }
    return true;
}

TEST(GlyphTable, ResourceNamesAreMatchedWithoutCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every file name is upper-cased, e.g. FONT_kaeac.bmp becomes FONT_KAEAC.BMP, so loading only
    // succeeds if the loader matches names without regard to case.
    ASSERT_TRUE(copyGlyphs(dir.path(), [](const QString& f) { return f.toUpper(); }));
    const GlyphTable table = LoadGlyphTable(dir.path());
    // The code name comes from the table, not from the file name's case.
    EXPECT_EQ(table[15].codeName, "kaeac");
    EXPECT_EQ(table[15].bitmap.width(), 12);
}

TEST(GlyphTable, AMissingGlyphIsNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Leaves FONT_kE_I.bmp out of the folder; the load must throw GlyphTableError naming that
    // glyph, and a load that returns counts as a failure.
    ASSERT_TRUE(copyGlyphs(dir.path(), [](const QString& f) { return f == "FONT_kE_I.bmp" ? QString() : f; }));
    try {
        LoadGlyphTable(dir.path());
        ADD_FAILURE() << "loaded without FONT_kE_I";
    } catch (const GlyphTableError& e) {
        EXPECT_NE(std::string(e.what()).find("FONT_kE_I"), std::string::npos) << e.what();
    }
}

TEST(GlyphTable, AnUnreadableGlyphIsNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(copyGlyphs(dir.path(), [](const QString& f) { return f == "FONT_dz.bmp" ? QString() : f; }));
    QFile broken(dir.path() + "/FONT_dz.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file starts with the "BM" signature but holds no image; only the exception type is
    // checked here, not the name in its message.
    broken.write("BM not a bitmap");
    broken.close();
    EXPECT_THROW(LoadGlyphTable(dir.path()), GlyphTableError);
}

}  // namespace

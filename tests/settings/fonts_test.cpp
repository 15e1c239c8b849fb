/*
 * Checks that, once InstallFontSubstitutes has run for the suite, the window font names resolve to
 * installed Japanese faces. Proportional names must resolve to a face in kProportional and the
 * monospaced name to one in kMonospaced. A mixed line of half-width kana, full-width characters,
 * ASCII and kanji must lay out in a single face with a real glyph for each character. The
 * monospaced face must give half-width characters half the advance of full-width ones.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include "settings/font_substitutes.h"

namespace morvelia {
namespace {

class FontSubstitutes : public testing::Test {
protected:
    // Runs once before any test in the suite, so every QFont built afterwards sees the
    // substitutions.
    static void SetUpTestSuite() { InstallFontSubstitutes(); }
};

// The Japanese faces the Debian font packages install.
const QSet<QString> kProportional{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
const QSet<QString> kMonospaced{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};

// Glyph runs name their face in lower case; compare without case.
bool IsOneOf(const QString& family, const QSet<QString>& faces) {
    for (const QString& f : faces)
        if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
    return false;
}

struct NameCase {
    const char* name;
    const QSet<QString>* faces;
    const char* preferred;
};
// Each entry pairs a window font name with the faces it may resolve to and the face expected
// first. The uppercase entry checks that the lookup ignores case.
const NameCase kWindowFonts[] = {
    {"MS UI Gothic", &kProportional, "IPAPGothic"},
    {"ＭＳ Ｐゴシック", &kProportional, "IPAPGothic"},
    {"ＭＳ ゴシック", &kMonospaced, "IPAGothic"},
    {"MS UI GOTHIC", &kProportional, "IPAPGothic"},  // the chart spells it so
};

TEST_F(FontSubstitutes, WindowFontNamesResolveToJapaneseFaces) {
    for (const auto& c : kWindowFonts) {
        SCOPED_TRACE(c.name);
        QFont font(QString::fromUtf8(c.name));
        font.setPixelSize(12);
        const QString family = QFontInfo(font).family();
        EXPECT_TRUE(IsOneOf(family, *c.faces)) << family.toStdString();
        EXPECT_EQ(family, QString::fromUtf8(c.preferred)) << "the IPA face is installed, so it comes first";
    }
}

TEST_F(FontSubstitutes, MixedLineDrawsInOneFace) {
    // Half-width katakana, full-width digits and letters, ASCII, kanji.
    const QString line = QStringLiteral("ｶﾀｶﾅ ﾄﾗｲﾌﾞ １２３ ＡＢＣ port(1) 単語　レベル");
    for (const auto& c : kWindowFonts) {
        SCOPED_TRACE(c.name);
        QFont font(QString::fromUtf8(c.name));
        font.setPixelSize(12);
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        QSet<QString> faces;
        int glyphs = 0;
        for (const QGlyphRun& run : runs) {
            faces.insert(run.rawFont().familyName());
            // Glyph index 0 is a font's missing-glyph, so only nonzero indexes count as real
            // glyphs.
            for (quint32 index : run.glyphIndexes()) glyphs += index != 0 ? 1 : 0;
        }
        EXPECT_EQ(faces.size(), 1) << QStringList(faces.values()).join(", ").toStdString();
        EXPECT_TRUE(IsOneOf(*faces.begin(), *c.faces)) << faces.begin()->toStdString();
        // line.size() counts UTF-16 units, so the test expects exactly one real glyph per
        // character of this line.
        EXPECT_EQ(glyphs, line.size()) << "every character has a real glyph";
    }
}

// At 12 pixels, half-width kana and ASCII must advance 6 and full-width digits and kanji 12.
TEST_F(FontSubstitutes, MonospacedFaceGivesHalfWidthCharactersHalfTheWidth) {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("ｶ")), 6);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("a")), 6);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("１")), 12);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("語")), 12);
}

}  // namespace
}  // namespace morvelia

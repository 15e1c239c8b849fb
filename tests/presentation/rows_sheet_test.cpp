// Draws the rows as the main window will show them (both renderers, idle and
// highlighted, under two themes) for the words of the built-in vocabulary,
// and saves the result with the legend picture for people to look at:
// <build>/screenshots/pronunciation_rows.png and hanrei.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <string>
#include <vector>

#include "database/sjis.h"
#include "presentation/pronunciation_rows.h"

using namespace morvelia;

namespace {

bool hasInk(const QImage& row) {
    for (int y = 0; y < row.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(row.constScanLine(y));
        for (int x = 0; x < row.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (c == kPronInk.rgb() || c == kPronStressedKana.rgb() || c == kPronPartOfSpeech.rgb()) return true;
        }
    }
    return false;
}

// Every study word with a pronunciation draws without a fault, in both
// renderers, and leaves ink in its row.
TEST(RowsSheet, EveryStudyWordDrawsInBothRenderers) {
    const GlyphTable glyphs = LoadGlyphTable();
    Database db;
    db.LoadDatabase();
    int drawn = 0;
    QImage row = NewPronunciationRowImage();
    std::array<QImage*, 3> rows{&row, nullptr, nullptr};
    for (int n = 1; n <= kStudyWords; ++n) {
        const TMainTable& w = db.MainTable[n];
        if (w.Pron[0].empty()) continue;
        for (int display : {pnAmericanP, pnAmericanKana}) {
            ClearPronunciationRows(rows, 1, 1);
            ASSERT_NO_THROW(DrawPronunciation(row, kPronOriginX, kPronOriginY, w, display, glyphs)) << "word " << n;
            ASSERT_TRUE(hasInk(row)) << "word " << n << " display " << display;
        }
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
}

struct Sample {
    std::string code, reading;  // code ASCII, reading UTF-8
};

TEST(RowsSheet, SavesTheRowsAndTheLegendForReview) {
    const GlyphTable glyphs = LoadGlyphTable();
    Database db;
    db.LoadDatabase();

    std::vector<Sample> samples = {
        {"[k[n]][ae!]tr[E]bj[u!2][k0]t [k[v]][E]tr[i!]bju[k0]t", "vｱﾄ;ﾘﾋﾞｭｰﾄ n;ｱﾄﾘﾋﾞｭｰﾄ"},
        {"[ae!2]tr[E_I]bj[u!][k0][S][E]n", "ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ"},
        {"d[O_A!_k0]g [k5] [O!][k0()]f[t()][E]n", ";ﾄﾞｯｸﾞ ;ｵﾌﾝ"},
    };
    // Words of the vocabulary, as they come.
    for (int n = 1, taken = 0; n <= kStudyWords && taken < 6; n += 97) {
        const TMainTable& w = db.MainTable[n];
        if (w.Pron[0].empty()) continue;
        samples.push_back({std::string(w.Pron[0]), cp932ToUtf8(w.Pron[2])});
        ++taken;
    }

    // Blocks of three rows: glyphs and katakana, idle and with the second row
    // highlighted, under themes 1 and 3.
    struct Block {
        int theme, display;
        bool highlight;
    };
    const std::vector<Block> blocks = {{1, pnAmericanP, false}, {1, pnAmericanP, true},  {3, pnAmericanP, true},
                                       {1, pnAmericanKana, false}, {1, pnAmericanKana, true}, {3, pnAmericanKana, true}};
    const int blockHeight = 3 * kPronRowHeight + 10;
    const int perSheet = static_cast<int>((samples.size() + 2) / 3);
    QImage sheet(kPronRowWidth + 20, 10 + static_cast<int>(blocks.size()) * perSheet * blockHeight,
                 QImage::Format_RGB32);
    sheet.fill(QColor(89, 123, 148));  // the window colour of theme 1
    QPainter p(&sheet);
    int y = 10;
    for (const Block& b : blocks) {
        for (size_t first = 0; first < samples.size(); first += 3) {
            std::array<QImage, 3> images{NewPronunciationRowImage(), NewPronunciationRowImage(),
                                         NewPronunciationRowImage()};
            std::array<QImage*, 3> rows{&images[0], &images[1], &images[2]};
            ClearPronunciationRows(rows, b.theme, 2);
            if (b.highlight) HighlightPronunciationRow(rows, 2);
            for (size_t r = 0; r < 3 && first + r < samples.size(); ++r) {
                const Sample& s = samples[first + r];
                const std::string reading = utf8ToCp932(s.reading);
                TMainTable w;
                w.Level = 1;
                w.Pron[0] = s.code;
                w.Pron[2] = reading;
                DrawPronunciation(images[r], kPronOriginX, kPronOriginY, w, b.display, glyphs);
                p.drawImage(10, y + static_cast<int>(r) * kPronRowHeight, images[r]);
            }
            y += blockHeight;
        }
    }
    p.end();

    const QString dir = QStringLiteral(MORVELIA_SHOTS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString rowsFile = dir + "/pronunciation_rows.png";
    const QString rows2xFile = dir + "/pronunciation_rows_2x.png";
    const QString legendFile = dir + "/hanrei.png";
    ASSERT_TRUE(sheet.save(rowsFile));
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(rows2xFile));
    const QImage legend(QString::fromLatin1(kLegendResource));
    ASSERT_FALSE(legend.isNull());
    ASSERT_TRUE(legend.save(legendFile));
    EXPECT_EQ(QImage(rowsFile).size(), sheet.size());
    std::printf("saved %s, %s and %s\n", qPrintable(rowsFile), qPrintable(rows2xFile), qPrintable(legendFile));
}

}  // namespace

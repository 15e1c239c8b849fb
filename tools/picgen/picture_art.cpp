/*
 * Paints the program's pictures into in-memory QImages from fixed constants and one fixed random
 * seed, so the output depends only on the fonts installed. DrawTitle layers the helper painters
 * onto one 800 x 600 image in a fixed order, and each layer covers the ones before it. DrawCorrect
 * and DrawWrong each start from the tile that ResultTile returns and paint one mark on it.
 * DrawAllPictures pairs each image with the name that picgen turns into its file name.
 */
#include "picture_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace morvelia::picgen {

namespace {

// A small fixed generator, so the scattered words land in the same places
// with any standard library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        // One step of a linear congruential generator; the arithmetic wraps modulo 2^32 through
        // unsigned overflow. The shift drops the low 8 bits, whose periods are short in such a
        // generator, and leaves 24 bits.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Both ends are included: Uniform(13, 30) takes Next() % 18 and adds 13, which gives 13..30.
    // hi must not be less than lo.
    int Uniform(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint32_t state_;
};

// Sets the size in pixels rather than points, so text size does not follow the screen's DPI.
// Turning hinting off keeps glyph shapes the same whatever the hinting settings are.
QFont Face(const QString& family, int pixels, int weight = QFont::Normal) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// Faces are asked for by family name only. If a family is missing, Qt substitutes another font,
// and every measured width and layout shifts with it.
const QString kSerif = QStringLiteral("Noto Serif CJK JP");
const QString kSans = QStringLiteral("Noto Sans CJK JP");

void DrawBackground(QPainter& p, const QRect& r) {
    // Vertical sky over the whole height, dark at the top and lighter towards the bottom.
    QLinearGradient sky(0, 0, 0, r.height());
    sky.setColorAt(0.0, QColor(9, 24, 48));
    sky.setColorAt(0.55, QColor(18, 52, 86));
    sky.setColorAt(1.0, QColor(27, 84, 112));
    p.fillRect(r, sky);

    // Centred at (400, 270) and fully transparent at radius 430, the glow lightens the middle of
    // the image behind the title.
    QRadialGradient glow(QPointF(400, 270), 430);
    glow.setColorAt(0.0, QColor(120, 175, 230, 95));
    glow.setColorAt(0.45, QColor(80, 140, 200, 35));
    glow.setColorAt(1.0, QColor(40, 90, 150, 0));
    p.fillRect(r, glow);

    // A low horizon of light along the bottom.
    QLinearGradient floor(0, 470, 0, 600);
    // Alpha runs from 0 at y = 470 to 40 at y = 600, so the band fades in towards the bottom edge
    // (470 + 130 = 600).
    floor.setColorAt(0.0, QColor(166, 202, 240, 0));
    floor.setColorAt(1.0, QColor(166, 202, 240, 40));
    p.fillRect(QRect(0, 470, r.width(), 130), floor);
}

void DrawScatteredWords(QPainter& p) {
    static const char* const kWords[] = {
        "etymology", "prefix",  "suffix",   "root",    "derive",  "memory",   "review",  "recall",
        "lexicon",   "meaning", "synonym",  "category", "master", "level",    "cycle",   "spell",
        "tribe",     "port",    "come",     "learn",   "curve",   "verbal",   "word",    "origin",
        "語源",       "接頭辞",   "接尾辞",    "語根",     "派生語",   "同義語",    "習得",     "復習",
        "忘却曲線",    "発音",     "意味",      "単語",     "記憶",     "5000",     "ABC",      "Word No.",
    };
    // Element count of the array: 40 words, 8 per row.
    constexpr int kCount = sizeof(kWords) / sizeof(kWords[0]);
    // The title band and the bottom caption stay quiet; words never overlap.
    const QRectF quiet[] = {QRectF(70, 140, 660, 320), QRectF(170, 536, 460, 44)};
    std::vector<QRectF> placed;
    // With a fixed seed, every run picks the same words, sizes, alphas and positions.
    Lcg rng(20240611u);
    // Each of the 56 words gets up to 24 tries at a position, and a word with no clear spot is
    // dropped, so fewer than 56 may appear. The order of the draws (word, size, alpha, then
    // positions) fixes the whole layout; adding or reordering a draw moves every later word.
    for (int i = 0; i < 56; ++i) {
        const QString word = QString::fromUtf8(kWords[rng.Uniform(0, kCount - 1)]);
        // Every third word (i = 0, 3, 6, ...) uses the sans face and the rest use the serif face.
        const QFont font = Face(i % 3 == 0 ? kSans : kSerif, rng.Uniform(13, 30));
        const int alpha = rng.Uniform(12, 30);
        const QFontMetricsF fm(font);
        for (int attempt = 0; attempt < 24; ++attempt) {
            const QPointF at(rng.Uniform(-30, 760), rng.Uniform(24, 592));
            // boundingRect is measured from the baseline origin, so translating it by the draw
            // point gives the word's box on the image. The 8- and 4-pixel margins keep
            // neighbouring words from touching.
            const QRectF box = fm.boundingRect(word).translated(at).adjusted(-8, -4, 8, 4);
            bool clear = true;
            // The box is rejected if it meets either quiet area or the padded box of any word
            // already placed.
            for (const QRectF& q : quiet) clear = clear && !box.intersects(q);
            for (const QRectF& q : placed) clear = clear && !box.intersects(q);
            if (!clear) continue;
            placed.push_back(box);
            p.setFont(font);
            p.setPen(QColor(200, 225, 255, alpha));
            p.drawText(at, word);
            break;
        }
    }
}

// Fifty short bars on an arc, one per level, filled like a progress bar
// that has come a good way.
void DrawLevelArc(QPainter& p) {
    const QPointF centre(400, 330);
    constexpr int kLevels = 50;
    constexpr double kFrom = 198.0;  // degrees, counter-clockwise from +x
    constexpr double kTo = -18.0;
    constexpr int kDone = 34;
    for (int i = 0; i < kLevels; ++i) {
        // t runs from 0 to 1 over the 49 gaps, so bar 0 sits at 198 degrees and bar 49 at -18
        // degrees, a 216-degree sweep over the top. For example, bar 10 lands at 198 - 216 * 10 /
        // 49 ≈ 153.9 degrees.
        const double t = double(i) / (kLevels - 1);
        const double angle = (kFrom + (kTo - kFrom) * t) * M_PI / 180.0;
        // y is negated because image y grows downwards, so a positive angle points up.
        const QPointF dir(std::cos(angle), -std::sin(angle));
        // Bars 9, 19, 29, 39 and 49 reach out to 246 instead of 236 and are drawn 5 pixels thick,
        // marking each group of ten.
        const double inner = 218, outer = i % 10 == 9 ? 246 : 236;
        QColor c;
        // The first 34 bars are coloured and the remaining 16 are a faint grey-blue.
        if (i < kDone) {
            // 16,132,208 -> 166,202,240 -> white, as the sea theme's bars
            const double u = double(i) / (kDone - 1);
            if (u < 0.5) {
                const double v = u * 2;
                c = QColor(int(16 + (166 - 16) * v), int(132 + (202 - 132) * v), int(208 + (240 - 208) * v));
            } else {
                const double v = (u - 0.5) * 2;
                c = QColor(int(166 + (255 - 166) * v), int(202 + (255 - 202) * v), int(240 + (255 - 240) * v));
            }
        } else {
            c = QColor(140, 170, 200, 70);
        }
        p.setPen(QPen(c, i % 10 == 9 ? 5.0 : 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + dir * inner, centre + dir * outer);
    }
}

void DrawTitleWord(QPainter& p) {
    QFont f = Face(kSerif, 92, QFont::Bold);
    // Adds 10 pixels after each letter.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    const QString title = QStringLiteral("MORVELIA");
    const QFontMetricsF fm(f);
    // The measured advance also includes the 10 pixels after the last letter. Subtracting them
    // centres the visible letters on x = 400.
    const double width = fm.horizontalAdvance(title) - 10;
    QPainterPath path;
    // addText takes the left end of the baseline, here at y = 318.
    path.addText(QPointF(400 - width / 2, 318), f, title);

    // Soft shadow from a few faint offset copies.
    p.setPen(Qt::NoPen);
    // Six copies shifted down by 1.2 to 7.2 pixels, each at alpha 22, build up where they overlap.
    // The shadow is therefore darkest just below the letter edges and fades further down.
    for (int k = 1; k <= 6; ++k) {
        p.setBrush(QColor(0, 10, 30, 22));
        p.drawPath(path.translated(0, k * 1.2));
    }
    // The gradient spans y 240..322, about the height of the capitals above the 318 baseline, and
    // runs from white at the top to pale blue at the bottom.
    QLinearGradient fill(0, 240, 0, 322);
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(0.6, QColor(222, 236, 252));
    fill.setColorAt(1.0, QColor(166, 202, 240));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    p.drawPath(path);
}

void DrawRule(QPainter& p, double y) {
    // A gold line from x 190 to 610, opaque at the centre and transparent at both ends, with a
    // 10-pixel diamond at x = 400 on the same y.
    QLinearGradient line(190, 0, 610, 0);
    line.setColorAt(0.0, QColor(232, 200, 120, 0));
    line.setColorAt(0.5, QColor(232, 200, 120, 230));
    line.setColorAt(1.0, QColor(232, 200, 120, 0));
    p.setPen(QPen(QBrush(line), 1.6));
    p.drawLine(QPointF(190, y), QPointF(610, y));
    QPainterPath diamond;
    diamond.moveTo(400, y - 5);
    diamond.lineTo(405, y);
    diamond.lineTo(400, y + 5);
    diamond.lineTo(395, y);
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 212, 140));
    p.drawPath(diamond);
}

// Centres on x = 400, the middle of the 800-pixel title, by subtracting half the text's advance.
// baseline is the text's baseline, not its top.
void DrawCentred(QPainter& p, const QFont& f, const QColor& c, double baseline, const QString& text) {
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QPointF(400 - fm.horizontalAdvance(text) / 2, baseline), text);
}

// A light rounded tile that keeps the mark readable on every window colour.
QImage ResultTile() {
    QImage img(25, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(70, 70, 80, 150), 1.0));
    QLinearGradient face(0, 0, 0, 24);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(1.0, QColor(232, 234, 238));
    p.setBrush(face);
    // With a 1-pixel pen, the 0.5 offsets put the border on pixel centres, and the rectangle ends
    // at 24.5 x 23.5, inside the 25 x 24 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 24, 23), 4, 4);
    return img;
}

}  // namespace

QImage DrawTitle() {
    // The image starts with undefined pixels and has no alpha channel, so DrawBackground covers
    // the whole rectangle first.
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    DrawBackground(p, img.rect());
    // Later calls paint over earlier ones, so the words and the arc lie under the subtitle, the
    // title and the captions.
    DrawScatteredWords(p);
    DrawLevelArc(p);
    // The text baselines are 200, 318 (title), 346 (rule), 398, 432 and 566. All of them lie
    // inside the quiet areas, so no scattered word reaches them.
    DrawCentred(p, Face(kSans, 17), QColor(190, 214, 240), 200,
                QStringLiteral("English Vocabulary Trainer"));
    DrawTitleWord(p);
    DrawRule(p, 346);
    DrawCentred(p, Face(kSans, 30, QFont::Bold), QColor(240, 246, 255), 398,
                QStringLiteral("ようこそ、MORVELIA へ"));
    DrawCentred(p, Face(kSans, 17), QColor(186, 210, 236), 432,
                QStringLiteral("語源でつながる英単語 5000 語を、タイピングと忘却曲線で身につけよう"));
    DrawCentred(p, Face(kSans, 14), QColor(150, 182, 214), 566,
                QStringLiteral("50 レベル × 100 語　・　語源チャート　・　関連語パネル"));
    return img;
}

QImage DrawCorrect() {
    QImage img = ResultTile();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 38, 38), 3.0));
    // A 15-pixel ring with a 3-pixel pen, centred at (12.5, 12), the middle of the tile.
    p.drawEllipse(QRectF(5.0, 4.5, 15, 15));
    return img;
}

QImage DrawWrong() {
    QImage img = ResultTile();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(30, 78, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
    // The two diagonals run between (7.5, 7) and (17.5, 17) and cross at the tile's centre (12.5,
    // 12).
    p.drawLine(QPointF(7.5, 7), QPointF(17.5, 17));
    p.drawLine(QPointF(17.5, 7), QPointF(7.5, 17));
    return img;
}

// Each name becomes a file name in picgen as name + ".png".
std::vector<NamedPicture> DrawAllPictures() {
    return {{QStringLiteral("TITLE"), DrawTitle()},
            {QStringLiteral("CORRECT"), DrawCorrect()},
            {QStringLiteral("WRONG"), DrawWrong()}};
}

}  // namespace morvelia::picgen

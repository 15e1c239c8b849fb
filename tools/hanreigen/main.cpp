// hanreigen: paints the pronunciation legend picture (HANREI) from the
// legend cards and the glyph set built into the program.
//
//   hanreigen             writes resources/HANREI.png of this checkout
//   hanreigen FILE.png    writes FILE.png
//
// It also reports any token of the built-in vocabulary whose symbol has no
// card (and then exits 1), so a new symbol cannot go unexplained.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/database.h"
#include "legend_entries.h"
#include "presentation/glyph_table.h"
#include "presentation/pron_tokens.h"

using namespace morvelia;
using namespace morvelia::hanrei;

namespace {

// Layout, in pixels.
constexpr int kMargin = 10;
// These give an image 2*10 + 3*252 + 2*8 = 792 pixels wide. paintLegend may fill fewer columns
// than kColumns, but never more.
constexpr int kColumns = 3;
constexpr int kColumnWidth = 252;
constexpr int kColumnGap = 8;
constexpr int kTitleHeight = 30;
constexpr int kHeaderHeight = 19;
// Height of a plain card. Cards with labels use kTallCardHeight so their symbols can flow over two
// lines, and kCardGap is added below each card when cards are stacked.
constexpr int kCardHeight = 34;
constexpr int kTallCardHeight = 56;
constexpr int kCardGap = 2;
// Width of the tinted zone at a card's left that holds the symbol at twice its size. The card's
// text starts 8 pixels to the right of it.
constexpr int kSymbolZone = 50;
constexpr int kFooterHeight = 20;

const QColor kPaper(248, 246, 241);
const QColor kCard(255, 255, 255);
const QColor kCardEdge(223, 220, 215);
const QColor kTitle(89, 123, 148);
const QColor kSymbolInk(52, 52, 73);
const QColor kCodeInk(114, 114, 114);
// Colour of the sound-making letters of the example word, their underline, and the marked token of
// the example code.
const QColor kMarked(196, 84, 52);
const QColor kText(82, 82, 82);
const QColor kWordInk(60, 60, 60);

// Texts that do not fit their place; reported, and the tool fails.
std::vector<std::string> gOverflows;

// Only records the text; painting goes on. main reports every recorded text after the image is
// saved and then exits 1.
void checkFits(const QString& text, const QFont& font, int width) {
    if (QFontMetrics(font).horizontalAdvance(text) > width) gOverflows.push_back(text.toStdString());
}

// The colour after the switch equals the vowel colour, since kTitle holds the same values.
QColor sectionColour(Section s) {
    switch (s) {
        case Section::Vowel: return QColor(89, 123, 148);
        case Section::Consonant: return QColor(108, 150, 95);
        case Section::Mark: return QColor(160, 122, 99);
    }
    return kTitle;
}

QString sectionName(Section s) {
    switch (s) {
        case Section::Vowel: return QStringLiteral("母音");
        case Section::Consonant: return QStringLiteral("子音");
        case Section::Mark: return QStringLiteral("記号");
    }
    return {};
}

QColor tint(const QColor& c, double amount) {
    return QColor(static_cast<int>(255 - (255 - c.red()) * amount), static_cast<int>(255 - (255 - c.green()) * amount),
                  static_cast<int>(255 - (255 - c.blue()) * amount));
}

QFont uiFont(int px, bool bold = false) {
    QFont f;
    // The families are tried in order, and the first one installed is used.
    f.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Paints the ink of one glyph, `scale` pixels per glyph pixel, leaving the
// paper as it is.
void paintGlyph(QPainter& p, const QImage& glyph, int x, int y, int scale, const QColor& ink) {
    // A glyph pixel is ink exactly when its red channel is 0. Each ink pixel becomes a
    // scale-by-scale square, so scale 2 turns a 16-row glyph into 32 pixels.
    for (int gy = 0; gy < glyph.height(); ++gy)
        for (int gx = 0; gx < glyph.width(); ++gx)
            if (qRed(glyph.pixel(gx, gy)) == 0) p.fillRect(x + gx * scale, y + gy * scale, scale, scale, ink);
}

// Paints a code at 1:1 with the row's 2-pixel gap; token `marked` in the
// marked colour. Returns the width painted.
int paintCode(QPainter& p, const GlyphTable& glyphs, std::string_view code, int x, int y, int marked,
              int scale = 1, const QColor& ink = kCodeInk) {
    // d adds each glyph's width plus kGlyphGap, times scale, and the last gap is taken off on
    // return. Glyphs 8 and 12 wide at scale 1 give 20 + kGlyphGap, and an empty code gives 0. i
    // counts tokens from 0, so marked = -1 colours none.
    int d = 0, i = 0;
    for (std::string_view t : TokenizePronunciation(code)) {
        const GlyphTableEntry* g = glyphs.forToken(t);
        // A token without a glyph ends the program with status 2 at once, before any image is
        // saved.
        if (!g) {
            std::fprintf(stderr, "hanreigen: no glyph for \"%.*s\"\n", static_cast<int>(t.size()), t.data());
            std::exit(2);
        }
        paintGlyph(p, g->bitmap, x + d, y, scale, i == marked ? kMarked : ink);
        d += (g->bitmap.width() + kGlyphGap) * scale;
        ++i;
    }
    return d > 0 ? d - kGlyphGap * scale : 0;
}

// Uses the same width rule as paintCode, with its own gap. forToken's result is dereferenced, so
// every symbol needs a glyph; an empty list gives 0.
int symbolsWidth(const GlyphTable& glyphs, const std::vector<std::string_view>& symbols, int scale, int gap) {
    int w = 0;
    for (std::string_view s : symbols) w += glyphs.forToken(s)->bitmap.width() * scale + gap;
    return symbols.empty() ? 0 : w - gap;
}

// The example word with the letters that make the sound in the marked
// colour, underlined. Returns the width painted.
int paintWord(QPainter& p, const LegendEntry& e, int x, int baseline) {
    // markedAt and marked.size() count bytes of the UTF-8 word but are used here as QString
    // positions, and the two agree only while the word is ASCII. For "cat" with "a" at 1, the
    // pieces are "c", "a" and "t".
    const QFont f = uiFont(13, true);
    const QFontMetrics fm(f);
    p.setFont(f);
    const QString word = QString::fromUtf8(e.word.data(), static_cast<qsizetype>(e.word.size()));
    const QString before = word.left(e.markedAt);
    const QString marked = word.mid(e.markedAt, static_cast<qsizetype>(e.marked.size()));
    const QString after = word.mid(e.markedAt + static_cast<qsizetype>(e.marked.size()));
    int cx = x;
    p.setPen(kWordInk);
    p.drawText(cx, baseline, before);
    cx += fm.horizontalAdvance(before);
    p.setPen(kMarked);
    p.drawText(cx, baseline, marked);
    const int mw = fm.horizontalAdvance(marked);
    // The underline is 2 pixels tall, starts 2 pixels below the baseline, and is exactly as wide
    // as the marked letters.
    p.fillRect(cx, baseline + 2, mw, 2, kMarked);
    cx += mw;
    p.setPen(kWordInk);
    p.drawText(cx, baseline, after);
    cx += fm.horizontalAdvance(after);
    return cx - x;
}

int cardHeight(const LegendEntry& e) { return e.labels.empty() ? kCardHeight : kTallCardHeight; }

// A card takes one of three layouts: labelled cards (labels non-empty); families of more than
// three symbols; otherwise the symbol doubled in a zone on the left, with word, code and
// description to its right.
void paintCard(QPainter& p, const GlyphTable& glyphs, const LegendEntry& e, int x, int y) {
    const int h = cardHeight(e);
    const QColor accent = sectionColour(e.section);
    QPainterPath card;
    // The half-pixel offset puts the 1-pixel outline on pixel centres, so it stays sharp under
    // antialiasing.
    card.addRoundedRect(QRectF(x + 0.5, y + 0.5, kColumnWidth - 1, h - 1), 4, 4);
    p.fillPath(card, kCard);
    p.setPen(kCardEdge);
    p.drawPath(card);

    const QString description = QString::fromUtf8(e.description.data(), static_cast<qsizetype>(e.description.size()));
    if (!e.labels.empty()) {
        // A family of labelled symbols: the description, then each symbol at
        // 1:1 with its name, flowing over two lines.
        p.setFont(uiFont(12));
        p.setPen(kText);
        p.drawText(QRect(x + 8, y + 3, kColumnWidth - 12, 15), Qt::AlignLeft | Qt::AlignVCenter, description);
        const QFont labelFont = uiFont(12);
        const QFontMetrics fm(labelFont);
        int sx = x + 8, sy = y + 20;
        for (size_t i = 0; i < e.symbols.size(); ++i) {
            const QImage& g = glyphs.forToken(e.symbols[i])->bitmap;
            const QString label = QString::fromUtf8(e.labels[i].data(), static_cast<qsizetype>(e.labels[i].size()));
            const int w = g.width() + 4 + fm.horizontalAdvance(label);
            if (sx + w > x + kColumnWidth - 6) {
                sx = x + 8;
                sy += 18;
            }
            paintGlyph(p, g, sx, sy, 1, kSymbolInk);
            p.setFont(labelFont);
            p.setPen(kText);
            p.drawText(QRect(sx + g.width() + 4, sy, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
            sx += w + 12;
        }
        return;
    }
    // Glyphs are drawn at 1:1, 7 pixels apart on one unwrapped line, with the description on the
    // line below.
    if (e.symbols.size() > 3) {
        // A family of symbols: all of them in a row at 1:1 over the text.
        int sx = x + 8;
        for (std::string_view s : e.symbols) {
            const QImage& g = glyphs.forToken(s)->bitmap;
            paintGlyph(p, g, sx, y + 3, 1, kSymbolInk);
            sx += g.width() + 7;
        }
        p.setFont(uiFont(12));
        p.setPen(kText);
        checkFits(description, uiFont(12), kColumnWidth - 12);
        p.drawText(QRect(x + 8, y + 19, kColumnWidth - 12, 14), Qt::AlignLeft | Qt::AlignVCenter, description);
        return;
    }

    // The symbol, twice its size, in a tinted zone on the left.
    QPainterPath zone;
    zone.addRoundedRect(QRectF(x + 2, y + 2, kSymbolZone - 2, h - 4), 3, 3);
    p.fillPath(zone, tint(accent, 0.16));
    // sw is the symbols' total width at scale 2 with 4-pixel gaps, centred in the 48-pixel zone:
    // one 12-wide glyph gives sw = 24 and sx = x + 2 + 12. The y offset (h-32)/2 centres a
    // 32-pixel doubled glyph, 1 pixel down on a 34-pixel card.
    const int sw = symbolsWidth(glyphs, e.symbols, 2, 4);
    int sx = x + 2 + (kSymbolZone - 2 - sw) / 2;
    for (std::string_view s : e.symbols) {
        const QImage& g = glyphs.forToken(s)->bitmap;
        paintGlyph(p, g, sx, y + (h - 32) / 2, 2, kSymbolInk);
        sx += g.width() * 2 + 4;
    }

    // Text starts at x + 58, leaving 252 - 58 - 4 = 190 pixels of width for it.
    const int tx = x + kSymbolZone + 8;
    if (!e.word.empty()) {
        // The word's baseline is at y+14, the code row sits 8 pixels right of the word at y+1, and
        // the description goes on the lower half. Word and code together are recorded as an
        // overflow if they pass 4 pixels short of the card's right edge.
        const int ww = paintWord(p, e, tx, y + 14);
        const int cw = paintCode(p, glyphs, e.code, tx + ww + 8, y + 1, e.markedToken);
        if (tx + ww + 8 + cw > x + kColumnWidth - 4) gOverflows.push_back(std::string(e.word) + " " + std::string(e.code));
        checkFits(description, uiFont(12), kColumnWidth - (tx - x) - 4);
        p.setFont(uiFont(12));
        p.setPen(kText);
        p.drawText(QRect(tx, y + 18, kColumnWidth - (tx - x) - 4, 15), Qt::AlignLeft | Qt::AlignVCenter, description);
    } else {
        // Without an example word the description gets the card's full height and may wrap over
        // several lines.
        checkFits(description, uiFont(12), kColumnWidth - (tx - x) - 4);
        p.setFont(uiFont(12));
        p.setPen(kText);
        p.drawText(QRect(tx, y + 2, kColumnWidth - (tx - x) - 4, h - 4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   description);
    }
}

// Draws a 4-pixel colour bar, the section name, and a 1-pixel tinted rule from x+44 to the
// column's right edge across the header's middle.
void paintHeader(QPainter& p, Section s, int x, int y) {
    const QColor c = sectionColour(s);
    p.fillRect(x, y + 3, 4, kHeaderHeight - 6, c);
    p.setFont(uiFont(12, true));
    p.setPen(c);
    p.drawText(QRect(x + 9, y, 100, kHeaderHeight - 2), Qt::AlignLeft | Qt::AlignVCenter, sectionName(s));
    p.fillRect(x + 44, y + kHeaderHeight / 2, kColumnWidth - 44, 1, tint(c, 0.35));
}

// One stacked block of a column: a card, or a section header when card is nullptr. For cards,
// height already includes kCardGap.
struct Item {
    const LegendEntry* card;  // nullptr: a section header
    Section section;
    int height;
};

// Puts a header before each run of cards of one section. first makes the first card get a header
// whatever current starts as, and since the table is grouped by section each section gets one
// header.
QImage paintLegend(const GlyphTable& glyphs) {
    std::vector<Item> items;
    bool first = true;
    Section current = Section::Vowel;
    int total = 0;
    for (const LegendEntry& e : LegendEntries()) {
        if (first || e.section != current) {
            items.push_back({nullptr, e.section, kHeaderHeight});
            current = e.section;
            first = false;
        }
        items.push_back({&e, e.section, cardHeight(e) + kCardGap});
    }
    for (const Item& i : items) total += i.height;

    // Flow into columns of about equal height; a header never ends a column.
    std::vector<std::vector<Item>> columns(1);
    int columnHeight = 0, tallest = 0;
    // target is total divided by kColumns, rounded up. A new column starts before an item when the
    // current one is non-empty, the item would take it past target + 17, and fewer than kColumns
    // are open. A header's need includes the next item, so it moves with its first card: total 600
    // gives a limit of 217.
    const int target = (total + kColumns - 1) / kColumns;
    for (size_t i = 0; i < items.size(); ++i) {
        int need = items[i].height + (items[i].card ? 0 : items[i + 1].height);
        if (columnHeight > 0 && columnHeight + need > target + kCardHeight / 2 &&
            columns.size() < static_cast<size_t>(kColumns)) {
            tallest = std::max(tallest, columnHeight);
            columns.emplace_back();
            columnHeight = 0;
        }
        columns.back().push_back(items[i]);
        columnHeight += items[i].height;
    }
    // The last column never passes through the break test, so its height is counted here.
    tallest = std::max(tallest, columnHeight);

    const int width = 2 * kMargin + kColumns * kColumnWidth + (kColumns - 1) * kColumnGap;
    // The height is margin, title, the tallest column, footer and margin, less 4 pixels.
    const int height = kMargin + kTitleHeight + tallest + kFooterHeight + kMargin - 4;
    // An RGB format without alpha, so the saved PNG is fully opaque on the kPaper background.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Title.
    p.setFont(uiFont(16, true));
    p.setPen(kTitle);
    p.drawText(QRect(kMargin + 2, kMargin, 300, kTitleHeight - 8), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("発音記号の読み方"));
    p.setFont(uiFont(12));
    p.setPen(kText);
    p.drawText(QRect(kMargin, kMargin, width - 2 * kMargin - 4, kTitleHeight - 8), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("例の単語の色のついた文字が、その記号の音です"));
    p.fillRect(kMargin, kMargin + kTitleHeight - 6, width - 2 * kMargin, 2, tint(kTitle, 0.5));

    // Columns start 252 + 8 = 260 pixels apart, each filled top-down from just under the title.
    for (size_t c = 0; c < columns.size(); ++c) {
        const int x = kMargin + static_cast<int>(c) * (kColumnWidth + kColumnGap);
        int y = kMargin + kTitleHeight;
        for (const Item& i : columns[c]) {
            if (i.card)
                paintCard(p, glyphs, *i.card, x, y);
            else
                paintHeader(p, i.section, x, y);
            y += i.height;
        }
    }

    p.setFont(uiFont(11));
    p.setPen(kText);
    // The footer is right-aligned along the bottom margin, below the tallest column.
    p.drawText(QRect(kMargin, height - kMargin - kFooterHeight + 4, width - 2 * kMargin, kFooterHeight),
               Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Esc キーを押すか、この説明をクリックすると閉じます"));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps any QT_QPA_PLATFORM already set. Otherwise the offscreen platform lets the
    // tool run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORVELIA_SOURCE_DIR "/resources/HANREI.png");

    // Unexplained tokens set status 1, but the legend is still painted and saved.
    int status = 0;
    Database db;
    db.LoadDatabase();
    for (const std::string& t : UnexplainedTokens(db)) {
        std::fprintf(stderr, "hanreigen: the vocabulary uses \"%s\", which no card explains\n", t.c_str());
        status = 1;
    }

    const GlyphTable glyphs = LoadGlyphTable();
    const QImage legend = paintLegend(glyphs);
    // A failed save returns 2 before the overflow report.
    if (!legend.save(out, "PNG")) {
        std::fprintf(stderr, "hanreigen: cannot write %s\n", qPrintable(out));
        return 2;
    }
    // Overflows are only known once painting is done, so they are reported after the save and also
    // give status 1.
    for (const std::string& t : gOverflows) {
        std::fprintf(stderr, "hanreigen: does not fit its card: %s\n", t.c_str());
        status = 1;
    }
    std::printf("%s: %d x %d\n", qPrintable(out), legend.width(), legend.height());
    return status;
}

/*
 * Draws a word's pronunciation into a row image, either as phonetic glyphs recoloured from the
 * glyph table or as a katakana reading in an unantialiased font, and paints the frames and fills
 * of the three answer rows. DrawPronunciation chooses the field and the path from the pronDisplay
 * setting. The glyph path cuts the code with PronTokenLength and throws UnknownPronunciationToken
 * for a token without a glyph; the katakana path splits the CP932 reading into characters and
 * picks colour, weight and spacing for each. ClearPronunciationRows and HighlightPronunciationRow
 * paint the rows and return panel colours for the caller.
 */
#include "presentation/pronunciation_rows.h"

#include <QPainter>

#include "database/sjis.h"

namespace morvelia {

namespace {

// One character of a CP932 reading and its bytes.
struct ReadingChar {
    std::string_view bytes;
    QString text;
};

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Single bytes 0xA1..0xDF map straight onto the half-width katakana block (0xA1 gives U+FF61);
// ASCII maps to itself; anything else goes through cp932ToUtf8, with U+FFFD when that throws.
std::vector<ReadingChar> splitReading(std::string_view s) {
    std::vector<ReadingChar> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // A lead byte at the very end is taken alone and passed to the converter by itself.
        size_t n = (isLeadByte(b) && i + 1 < s.size()) ? 2 : 1;
        std::string_view bytes = s.substr(i, n);
        QString text;
        if (b >= 0xA1 && b <= 0xDF) {
            text = QChar(static_cast<char16_t>(0xFF61 + (b - 0xA1)));  // half-width katakana block
        } else if (b < 0x80) {
            text = QChar(static_cast<char16_t>(b));
        } else {
            try {
                text = QString::fromStdString(cp932ToUtf8(bytes));
            } catch (const EncodingError&) {
                text = QChar(0xFFFD);
            }
        }
        out.push_back({bytes, text});
        i += n;
    }
    return out;
}

// The sound marks: they sit close to the kana before them.
bool isSoundMark(std::string_view c) { return c == "\xDE" || c == "\xDF"; }  // ﾞ ﾟ

// Small kana: ｬ ｭ ｮ ｧ ｨ ｩ ｪ ｫ ｯ
bool isSmallKana(std::string_view c) {
    // Only one-byte characters 0xA7..0xAF count; a two-byte character never does.
    if (c.size() != 1) return false;
    unsigned char b = static_cast<unsigned char>(c[0]);
    return (b >= 0xA7 && b <= 0xAF);
}

bool isPartOfSpeechLetter(std::string_view c) { return c == "n" || c == "a" || c == "v"; }

// The whole row takes the frame colour, then everything one pixel in from each edge takes the
// fill; rows 2 pixels or less in either direction stay frame colour only, and a null image is left
// alone.
void paintRow(QImage& row, const QColor& frame, const QColor& fill) {
    if (row.isNull()) return;
    row.fill(frame);
    if (row.width() > 2 && row.height() > 2) {
        QPainter p(&row);
        p.fillRect(1, 1, row.width() - 2, row.height() - 2, fill);
    }
}

}  // namespace

UnknownPronunciationToken::UnknownPronunciationToken(std::string t)
    : std::runtime_error("no such stings: " + t), token(std::move(t)) {}

QString UnknownPronunciationToken::message() const {
    QString shown;
    try {
        shown = QString::fromStdString(cp932ToUtf8(token));
    } catch (const EncodingError&) {
        // When conversion fails, each byte is shown as one Latin-1 character, so the message still
        // carries the token.
        shown = QString::fromLatin1(token.data(), static_cast<qsizetype>(token.size()));
    }
    return QStringLiteral("no such stings: ") + shown;
}

QImage NewPronunciationRowImage() {
    QImage image(kPronRowWidth, kPronRowHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void DrawPronunciationGlyphs(QImage& image, int x, int y, std::string_view code, const GlyphTable& glyphs) {
    // The paper colour is sampled at the drawing origin before anything is drawn, white when (x,
    // y) lies outside the image.
    const QRgb paper = image.rect().contains(x, y) ? image.pixel(x, y) : qRgb(255, 255, 255);
    const QRgb ink = kPronInk.rgb();
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int d = 0;
    while (!code.empty()) {
        const size_t n = PronTokenLength(code);
        const std::string_view token = code.substr(0, n);
        const GlyphTableEntry* glyph = glyphs.forToken(token);
        if (!glyph) throw UnknownPronunciationToken(std::string(token));
        // Recolour a copy: the table keeps its black-on-white originals.
        QImage scratch = glyph->bitmap.convertToFormat(QImage::Format_RGB32);
        for (int py = 0; py < scratch.height(); ++py) {
            QRgb* line = reinterpret_cast<QRgb*>(scratch.scanLine(py));
            // Pixels with a red channel of 0 become ink and all others paper, so each glyph takes
            // on the row's background.
            for (int px = 0; px < scratch.width(); ++px) line[px] = qRed(line[px]) == 0 ? ink : paper;
        }
        painter.drawImage(x + d, y, scratch);
        d += scratch.width() + kGlyphGap;
        code.remove_prefix(n);
    }
}

QFont KatakanaFont() {
    QFont font;
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void DrawKatakanaReading(QImage& image, int x, int y, std::string_view reading) {
    const std::vector<ReadingChar> chars = splitReading(reading);
    const int length = static_cast<int>(chars.size());
    // Long readings are packed tighter: more than 25 characters gives 7 pixels, 22..25 gives 8,
    // fewer gives 9; ";" characters count toward this length.
    const int advance = length > 25 ? 7 : (length >= 22 ? 8 : 9);

    QPainter painter(&image);
    QFont font = KatakanaFont();
    QColor colour = kPronInk;
    bool afterMark = false;  // a ";" was just read
    bool carry = false;      // a stressed character was drawn, no small kana or sound mark since
    int d = 0;
    for (const ReadingChar& c : chars) {
        font.setBold(false);
        // A ";" is never drawn: it adds one pixel and marks the next non-space character as
        // stressed.
        if (c.bytes == ";") {
            afterMark = true;
            d += 1;
            continue;
        }
        if (c.bytes == " ") {
            // keeps the current colour
        } else if (afterMark) {
            afterMark = false;
            carry = true;
            font.setBold(true);
            colour = kPronStressedKana;
        } else if (isSoundMark(c.bytes) || isSmallKana(c.bytes)) {
            // Bold was reset at the top of the loop, so this following mark or small kana keeps
            // the stressed colour but is drawn plain; a second one returns to ink.
            if (carry)
                carry = false;  // the mark or small kana right after a stressed one keeps its colour
            else
                colour = kPronInk;
        } else if (isPartOfSpeechLetter(c.bytes)) {
            colour = kPronPartOfSpeech;
        } else {
            colour = kPronInk;
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(x + d, y + 2, 40, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, c.text);
        if (isSoundMark(c.bytes))
            d += 5;
        else if (isSmallKana(c.bytes))
            d += 8;
        else
            d += advance;
        // afterMark is still true here only when a space followed ";", which therefore adds one
        // more pixel and passes the stress on.
        if (afterMark) d += 1;
    }
}

void DrawPronunciation(QImage& image, int x, int y, const TMainTable& word, int pronDisplay,
                       const GlyphTable& glyphs) {
    // Values outside pnAmericanP..pnEnglishKana fall back to pnAmericanP; the field read is
    // Pron[pronDisplay - 1], and the leading space draws a blank before every pronunciation.
    if (pronDisplay < pnAmericanP || pronDisplay > pnEnglishKana) pronDisplay = pnAmericanP;
    const std::string t = " " + std::string(word.Pron[pronDisplay - 1]);
    if (pronDisplay <= pnEnglishP)
        DrawPronunciationGlyphs(image, x, y, t, glyphs);
    else
        DrawKatakanaReading(image, x, y, t);
}

QColor IdleRowFill(int colourTheme) {
    return (colourTheme == 3 || colourTheme == 4 || colourTheme == 6) ? kPronRowIdleFillWarm : kPronRowIdleFill;
}

std::array<RowPanelColours, 3> ClearPronunciationRows(const std::array<QImage*, 3>& rows, int colourTheme,
                                                      int correctChoice) {
    const QColor fill = IdleRowFill(colourTheme);
    std::array<RowPanelColours, 3> panels;
    for (int n = 0; n < 3; ++n) {
        panels[static_cast<size_t>(n)].edges = kPronRowFrame;
        if (rows[static_cast<size_t>(n)]) paintRow(*rows[static_cast<size_t>(n)], kPronRowFrame, fill);
    }
    // Only the correct choice's panel gets the fill; the other panels keep their default colour,
    // and any correctChoice outside 1..3 sets none.
    if (correctChoice >= 1 && correctChoice <= 3) panels[static_cast<size_t>(correctChoice - 1)].panel = fill;
    return panels;
}

std::optional<RowPanelColours> HighlightPronunciationRow(const std::array<QImage*, 3>& rows, int correctChoice) {
    // Outside 1..3 nothing is painted; otherwise the frame colour becomes the row's fill inside
    // the highlight frame.
    if (correctChoice < 1 || correctChoice > 3) return std::nullopt;
    if (QImage* row = rows[static_cast<size_t>(correctChoice - 1)]) paintRow(*row, kPronRowHighlightFrame, kPronRowFrame);
    return RowPanelColours{kPronRowHighlightFrame, kPronRowFrame};
}

}  // namespace morvelia

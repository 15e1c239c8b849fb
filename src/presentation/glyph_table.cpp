/*
 * Loads the phonetic glyph bitmaps from a folder into a fixed table indexed by each glyph's load
 * index, and finds an entry by pronunciation token. Loading first maps every file's lower-cased
 * base name to its path, then walks PronGlyphs() in order, throwing GlyphTableError at the first
 * glyph whose file is absent or unreadable. forToken resolves tokens through FindPronGlyph, so it
 * follows the same notation as the tokenizer.
 */
#include "presentation/glyph_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace morvelia {

const GlyphTableEntry* GlyphTable::forToken(std::string_view token) const {
    const PronGlyph* g = FindPronGlyph(token);
    // The table's index field equals its position 0..126, so it always lands inside entries_.
    return g ? &entries_[static_cast<size_t>(g->index)] : nullptr;
}

GlyphTable LoadGlyphTable(const QString& folder) {
    // Resource names are matched without regard to case, as the resource
    // directory of the original bitmaps kept them in upper case.
    QHash<QString, QString> files;
    const QDir dir(folder);
    // completeBaseName drops only the last extension; when two files differ only in case, insert
    // keeps the later one listed.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files))
        files.insert(fi.completeBaseName().toLower(), fi.filePath());

    GlyphTable table;
    for (const PronGlyph& g : PronGlyphs()) {
        const QString name = QString::fromStdString(GlyphResourceName(g));
        const auto it = files.constFind(name.toLower());
        if (it == files.constEnd())
            throw GlyphTableError("発音記号の画像 " + name.toStdString() + " が見つかりません");
        QImage image(it.value());
        if (image.isNull())
            throw GlyphTableError("発音記号の画像 " + name.toStdString() + " を読み込めません");
        GlyphTableEntry& e = table.entries_[static_cast<size_t>(g.index)];
        // mid(5) drops the five characters "FONT_", keeping the code name as the table spells it:
        // "FONT_kaeac" gives "kaeac".
        e.codeName = name.mid(5);
        // RGB32 lets the drawing code read each pixel as a QRgb.
        e.bitmap = image.convertToFormat(QImage::Format_RGB32);
    }
    return table;
}

GlyphTable LoadGlyphTable() { return LoadGlyphTable(QString::fromLatin1(kGlyphResourceFolder)); }

}  // namespace morvelia

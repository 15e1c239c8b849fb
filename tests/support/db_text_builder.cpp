/*
 * Builds database text for tests line by line. Each word is a 29-line record with its level,
 * meaning and headword in fixed slots, and roots and affixes come after marker lines. text() ends
 * every line with CRLF and passes the whole text through utf8ToCp932 for LoadDatabase. The builder
 * methods append to one line list and return *this so that calls chain. course and letterCourse
 * number words (level−1)×100+k, and fullSizeDatabase loads one large course once and hands out the
 * same Database afterwards.
 */
#include "db_text_builder.h"

#include "database/database.h"
#include "database/sjis.h"

namespace morvelia::testing {

DbTextBuilder& DbTextBuilder::word(int level, const std::string& headword, const std::string& meaning,
                                   const std::map<int, std::string>& lines) {
    std::vector<std::string> rec(29);
    rec[0] = std::to_string(level);
    rec[3] = meaning;
    rec[7] = headword;
    for (const auto& [n, v] : lines) rec.at(static_cast<size_t>(n)) = v;
    return record(rec);
}

DbTextBuilder& DbTextBuilder::record(const std::vector<std::string>& lines29) {
    lines_.insert(lines_.end(), lines29.begin(), lines29.end());
    return *this;
}

DbTextBuilder& DbTextBuilder::line(const std::string& utf8) {
    lines_.push_back(utf8);
    return *this;
}

DbTextBuilder& DbTextBuilder::lines(const std::vector<std::string>& utf8) {
    lines_.insert(lines_.end(), utf8.begin(), utf8.end());
    return *this;
}

DbTextBuilder& DbTextBuilder::root(const std::string& marker, const std::string& lang, const std::string& form,
                                   const std::string& gloss) {
    // An empty marker writes no marker line, only the three entry lines.
    if (!marker.empty()) lines_.push_back(marker);
    return lines({lang, form, gloss});
}

DbTextBuilder& DbTextBuilder::affix(const std::string& key, const std::string& meaning, const std::string& lang,
                                    const std::string& origin) {
    return lines({key, meaning, lang, origin});
}

DbTextBuilder& DbTextBuilder::minimalTail() {
    // One root and one affix give each section an entry before the end marker.
    rootMarker().root("1", "n", "[…]", "origin unknown");
    affixMarker().affix("a-1", "否定", "Gk", "a-");
    return endMarker();
}

std::string DbTextBuilder::text() const {
    std::string utf8;
    for (const auto& l : lines_) {
        utf8 += l;
        // Every line, the last included, ends in CRLF.
        utf8 += "\r\n";
    }
    return utf8ToCp932(utf8);
}

DbTextBuilder DbTextBuilder::course(int levels, int perLevel) {
    DbTextBuilder b;
    for (int level = 1; level <= levels; ++level)
        for (int k = 1; k <= perLevel; ++k) {
            // Numbers keep the 100-per-level spacing even when perLevel is smaller. Level 2 with 3
            // words holds 101..103, and 104..200 stay unused.
            int n = (level - 1) * 100 + k;
            b.word(level, "w" + std::to_string(n), "意味" + std::to_string(n));
        }
    b.minimalTail();
    return b;
}

std::string LetterHeadword(int n) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
        // Builds three base-26 letters, most significant first, wrapping past 17575: 27 is 0·676 +
        // 1·26 + 1, giving abb.
        s.insert(s.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    }
    return s;
}

DbTextBuilder DbTextBuilder::letterCourse(int levels, int perLevel) {
    DbTextBuilder b;
    for (int level = 1; level <= levels; ++level)
        for (int k = 1; k <= perLevel; ++k) {
            int n = (level - 1) * 100 + k;
            b.word(level, LetterHeadword(n), "意味" + std::to_string(n));
        }
    b.minimalTail();
    return b;
}

std::string fullSizeDatabaseText() {
    DbTextBuilder b;
    auto add = [&](int level, int n) {
        std::string w = "word" + std::to_string(n);
        b.word(level, w, "意味" + std::to_string(n),
               {{1, "k[A2!]m"}, {2, ";ｶﾑ"}, {4, "行く"}, {14, "L"}, {15, "form" + std::to_string(n % 1523 + 1)},
                {16, "行く、来る"}, {17, "＝"}, {26, "動物"}});
    };
    int n = 0;
    for (int level = 1; level <= 50; ++level)
        for (int k = 0; k < 100; ++k) add(level, ++n);
    // 1777 relatives spread over levels 51..79 (no level full).
    for (int i = 0; i < 1777; ++i) add(51 + i % 29, ++n);
    // Single words go to five scattered levels and 51 words to level 0, for 6833 words in all.
    for (int level : {80, 82, 88, 99, 200}) add(level, ++n);
    for (int i = 0; i < 51; ++i) add(0, ++n);
    b.rootMarker();
    // 1523 roots, each with a marked derivative; 1400 of them with an unmarked
    // second derivative and 369 with a form: 4815 entries in all.
    for (int r = 1; r <= 1523; ++r) {
        std::string f = std::to_string(r);
        b.root("1", "L", "form" + f, "gloss");
        b.root("2", "L", "deriv" + f, "gloss");
        if (r <= 1400) b.root("", "F", "sibling" + f, "gloss");
        if (r <= 369) b.root("3", "E", "variant" + f, "gloss");
    }
    b.affixMarker();
    // All 691 affixes share one meaning, language and origin, differing only in their numbered
    // key.
    for (int i = 0; i < 691; ++i) b.affix("-[x]" + std::to_string(i), "名詞語尾", "L", "-x");
    b.endMarker();
    return b.text();
}

const Database& fullSizeDatabase() {
    // The Database is built once, on the first call, with C++ static initialization guarding it.
    // It is never deleted, so every caller shares one loaded Database for the whole run.
    static const Database* db = [] {
        auto* d = new Database();
        d->LoadDatabase(fullSizeDatabaseText());
        return d;
    }();
    return *db;
}

}  // namespace morvelia::testing

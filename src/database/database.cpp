#include "database/database.h"

#include <algorithm>
#include <cstring>

namespace morvelia {

const TMainTable WordTable::empty_{};
const TTri RootTree::empty_{};
const TAffixTable AffixList::empty_{};

DatabaseError::DatabaseError(int line_, const std::string& what)
    : std::runtime_error("データベースの " + std::to_string(line_) + " 行目: " + what), line(line_) {}

DatabaseFault::DatabaseFault(std::vector<std::string> messages_)
    : std::runtime_error(messages_.empty() ? std::string() : messages_.back()), messages(std::move(messages_)) {}

namespace {

// Reads the text line by line. Every line ends with CR LF; a lone CR or LF
// inside a line is an error (it would shift every following field). The last
// line may lack its CR LF.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // 1-based number of the line `next()` returns next.
    int nextLineNumber() const { return lineNo_ + 1; }

    // The next line; throws when the text ends. `what` names what was expected.
    std::string_view next(const char* what) {
        if (atEnd())
            throw DatabaseError(lineNo_ + 1, std::string("テキストが途中で終わっています（") + what + "がありません）");
        ++lineNo_;
        const char* base = text_.data();
        size_t remaining = text_.size() - pos_;
        const void* lf = std::memchr(base + pos_, '\n', remaining);
        size_t end;
        size_t nextPos;
        if (!lf) {
            end = text_.size();
            nextPos = end;
        } else {
            size_t at = static_cast<size_t>(static_cast<const char*>(lf) - base);
            if (at == pos_ || base[at - 1] != '\r')
                throw DatabaseError(lineNo_, "CR のない LF があります（行は CR LF で終わる必要があります）");
            end = at - 1;
            nextPos = at + 1;
        }
        std::string_view line(base + pos_, end - pos_);
        if (std::memchr(line.data(), '\r', line.size()))
            throw DatabaseError(lineNo_, "行の途中に CR があります");
        pos_ = nextPos;
        return line;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
};

bool parseLevel(std::string_view s, int& out) {
    if (s.empty() || s.size() > 3) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

std::string quoted(std::string_view s) {
    std::string q = "\"";
    q.append(s.substr(0, 40));
    if (s.size() > 40) q += "…";
    q += "\"";
    return q;
}

// Removes every '[' and ']' from an affix key in place (the key's bytes are
// our own copy of the text) and returns the shortened view.
Text removeBrackets(Text key) {
    char* p = const_cast<char*>(key.data());
    size_t w = 0;
    for (size_t i = 0; i < key.size(); ++i)
        if (p[i] != '[' && p[i] != ']') p[w++] = p[i];
    return Text(p, w);
}

}  // namespace

void RootTree::put(int r, int d, int k, const TTri& t) {
    if (roots_.size() <= static_cast<size_t>(r)) roots_.resize(static_cast<size_t>(r) + 1);
    auto& root = roots_[static_cast<size_t>(r)];
    if (root.size() <= static_cast<size_t>(d)) root.resize(static_cast<size_t>(d) + 1);
    auto& list = root[static_cast<size_t>(d)];
    if (list.size() <= static_cast<size_t>(k)) list.resize(static_cast<size_t>(k) + 1);
    list[static_cast<size_t>(k)] = t;
    ++entries_;
}

void Database::LoadDatabase(std::string text) {
    text_ = std::move(text);
    MainTable = WordTable{};
    RootTable = RootTree{};
    AffixTable = AffixList{};
    RootCount = 0;
    AffixCount = 0;
    headwordIndex_.clear();
    FoundRoot = {};
    VariantCount = 0;

    LineReader in(text_);

    // --- Word section: records of 29 lines until a record start reads "root".
    MainTable.index_.assign(static_cast<size_t>(kWordCapacity) + 1, -1);
    MainTable.records_.reserve(text_.size() / 400 + 16);
    std::array<int, kLevelZero + 1> perLevel{};
    bool first = true;
    for (;;) {
        int levelLine = in.nextLineNumber();
        std::string_view levelText = in.next("単語レコード");
        if (!first && levelText == "root") break;
        first = false;
        int L = 0;
        if (!parseLevel(levelText, L))
            throw DatabaseError(levelLine, "レベルが数値ではありません: " + quoted(levelText));
        if (L > kMaxTextLevel)
            throw DatabaseError(levelLine, "レベル " + std::to_string(L) + " は 0～200 の範囲外です");
        if (L == 0) L = kLevelZero;
        int k = ++perLevel[static_cast<size_t>(L)];
        int capacity = (L == kLevelZero) ? kLevelZeroCapacity : kWordsPerLevel;
        if (k > capacity)
            throw DatabaseError(levelLine, "レベル " + std::string(levelText) + " のレコードが " +
                                               std::to_string(capacity) + " 件を超えています");
        int n = (L - 1) * kWordsPerLevel + k;

        TMainTable rec;
        rec.Level = L;
        auto line = [&]() { return in.next("単語レコードの残りの行"); };
        rec.Pron[0] = line();
        rec.Pron[2] = line();
        for (auto& m : rec.Meaning) m = line();
        rec.Word = line();
        rec.SeeAlso = line();
        rec.Base[0] = line();
        rec.Base[1] = line();
        rec.Prefix = line();
        rec.PrefixMeaning = line();
        rec.PrefixGloss = line();
        rec.RootLang = line();
        rec.RootForm = line();
        rec.RootCore = line();
        rec.RootSense = line();
        rec.Root2Lang = line();
        rec.Root2Form = line();
        rec.Root2Sense = line();
        rec.Suffix = line();
        rec.SuffixMeaning = line();
        rec.MeaningChain = line();
        rec.Note = line();
        rec.TreeFlag = line();
        for (int g = 0; g < 3; ++g) rec.Group[g] = line();

        MainTable.index_[static_cast<size_t>(n)] = static_cast<int32_t>(MainTable.records_.size());
        MainTable.records_.push_back(rec);
    }

    // --- Root section: entries of 3 lines, each optionally after a depth marker.
    // A marker line is consumed; an unmarked line is itself the first line of
    // the next entry, a sibling at the depth of the most recent marker.
    {
        int markerLine = in.nextLineNumber();
        std::string_view opener = in.next("語根セクションの最初のマーカー \"1\"");
        if (opener != "1")
            throw DatabaseError(markerLine, "\"root\" の次の行は \"1\" でなければなりません: " + quoted(opener));
    }
    int r = 0, d = 0, k = 0;
    char depth = '1';
    std::string_view t = "1";
    int tLine = in.nextLineNumber() - 1;
    for (;;) {
        TTri entry;
        bool marker = t == "1" || t == "2" || t == "3";
        if (marker) {
            depth = t[0];
            if (depth == '1') {
                ++RootCount;
                ++r;
                d = k = 0;
            } else if (depth == '2') {
                ++d;
                k = 0;
            } else {
                ++k;
            }
        } else if (depth == '1') {
            ++r;
        } else if (depth == '2') {
            ++d;
        } else {
            ++k;
        }
        if (r > kMaxRoots)
            throw DatabaseError(tLine, "語根が " + std::to_string(kMaxRoots) + " 個を超えています");
        if (d > kMaxDerivatives)
            throw DatabaseError(tLine, "一つの語根の派生形が " + std::to_string(kMaxDerivatives) + " 個を超えています");
        if (k > kMaxForms)
            throw DatabaseError(tLine, "一つの派生形の語形が " + std::to_string(kMaxForms) + " 個を超えています");
        entry.Lang = marker ? in.next("語根エントリ") : t;
        entry.Form = in.next("語根エントリの語形");
        entry.Gloss = in.next("語根エントリの語義");
        RootTable.put(r, d, k, entry);

        tLine = in.nextLineNumber();
        t = in.next("\"affix\" マーカー");
        if (t == "affix") break;
    }

    // --- Affix section: entries of 4 lines until an entry start reads "end".
    // The first entry is always read.
    int keyLine = in.nextLineNumber();
    std::string_view key = in.next("接辞エントリ");
    for (int i = 0;; ++i) {
        if (i >= kAffixCapacity)
            throw DatabaseError(keyLine, "接辞が " + std::to_string(kAffixCapacity) + " 個を超えています");
        TAffixTable a;
        a.Key = removeBrackets(key);
        a.Meaning = in.next("接辞エントリの意味");
        a.Lang = in.next("接辞エントリの言語");
        a.Origin = in.next("接辞エントリの語源");
        AffixTable.items_.push_back(a);
        keyLine = in.nextLineNumber();
        key = in.next("\"end\" マーカー");
        if (key == "end") {
            AffixCount = i + 1;
            break;
        }
    }

    // Headword index: the lowest word number for each headword.
    headwordIndex_.reserve(MainTable.records_.size() * 2);
    for (int n = 1; n <= kWordCapacity; ++n) {
        int32_t slot = MainTable.index_[static_cast<size_t>(n)];
        if (slot < 0) continue;
        Text w = MainTable.records_[static_cast<size_t>(slot)].Word;
        if (!w.empty()) headwordIndex_.emplace(w, n);  // keeps the first (lowest) number
    }
}

}  // namespace morvelia

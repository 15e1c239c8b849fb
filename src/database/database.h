// The word database: the embedded text read into the word table, the root
// tree and the affix table, and the look-ups over them.
//
// Every text field is a view into the one loaded copy of the database text
// (CP932 bytes), so loading allocates little beyond the record arrays. The
// tables are filled once by LoadDatabase and never change afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvelia {

// A CP932 byte string; empty means "no value". Compared byte for byte.
using Text = std::string_view;

// Word numbers run 1..22000; the learner table uses the same numbers.
inline constexpr int kWordCapacity = 22000;
inline constexpr int kWordsPerLevel = 100;
inline constexpr int kStudyLevels = 50;
inline constexpr int kStudyWords = kWordsPerLevel * kStudyLevels;  // 5000
inline constexpr int kMaxTextLevel = 200;        // level 0 in the text is stored as 201
inline constexpr int kLevelZero = 201;
inline constexpr int kLevelZeroCapacity = 2000;  // words 20001..22000
inline constexpr int kRecordLines = 29;
// Root tree capacity: roots 1..5000, derivatives 1..48, forms 1..5.
inline constexpr int kMaxRoots = 5000;
inline constexpr int kMaxDerivatives = 48;
inline constexpr int kMaxForms = 5;
inline constexpr int kAffixCapacity = 800;
inline constexpr int kVariantCapacity = 50;

struct TMainTable {
    int32_t Level = 0;
    Text Pron[4];  // [0] American code, [2] American katakana; [1], [3] stay empty
    Text Meaning[4];
    Text Word;
    Text SeeAlso;
    Text Base[2];
    Text Prefix, PrefixMeaning, PrefixGloss;
    Text RootLang, RootForm, RootCore, RootSense;
    Text Root2Lang, Root2Form, Root2Sense;
    Text Suffix, SuffixMeaning;
    Text MeaningChain;
    Text Note;
    Text TreeFlag;
    Text Group[4];  // [3] is always empty
};

struct TTri {
    Text Lang, Form, Gloss;
};

struct TAffixTable {
    Text Key, Meaning, Lang, Origin;
};

// A malformed database text. `line` is 1-based; the message is Japanese UTF-8
// and names the line and what is wrong.
struct DatabaseError : std::runtime_error {
    DatabaseError(int line, const std::string& what);
    int line;
};

// A fault found in the data while it is used (a root the tree does not hold).
// The program shows `messages` in order (UTF-8) and ends through the one way out.
struct DatabaseFault : std::runtime_error {
    explicit DatabaseFault(std::vector<std::string> messages);
    std::vector<std::string> messages;
};

// Word table by word number. Numbers without a record read as an empty entry
// with Level 0, as do numbers outside 1..22000.
class WordTable {
public:
    const TMainTable& operator[](int n) const {
        if (n < 1 || n > kWordCapacity) return empty_;
        int32_t slot = index_[static_cast<size_t>(n)];
        return slot < 0 ? empty_ : records_[static_cast<size_t>(slot)];
    }
    // Number of records in the text.
    int recordCount() const { return static_cast<int>(records_.size()); }

private:
    friend class Database;
    static const TMainTable empty_;
    std::vector<int32_t> index_;  // word number -> record slot, -1 when none
    std::vector<TMainTable> records_;
};

// Root tree by three indices: [r][0][0] root r, [r][d][0] derivative d,
// [r][d][k] form k. Positions that received no entry read as empty.
class RootTree {
public:
    class Derivative {
    public:
        const TTri& operator[](int k) const {
            return (list_ && k >= 0 && static_cast<size_t>(k) < list_->size()) ? (*list_)[static_cast<size_t>(k)]
                                                                                 : empty_;
        }
    private:
        friend class RootTree;
        explicit Derivative(const std::vector<TTri>* list) : list_(list) {}
        const std::vector<TTri>* list_;
    };
    class Root {
    public:
        Derivative operator[](int d) const {
            return Derivative((node_ && d >= 0 && static_cast<size_t>(d) < node_->size())
                                  ? &(*node_)[static_cast<size_t>(d)]
                                  : nullptr);
        }
    private:
        friend class RootTree;
        explicit Root(const std::vector<std::vector<TTri>>* node) : node_(node) {}
        const std::vector<std::vector<TTri>>* node_;
    };
    Root operator[](int r) const {
        return Root((r >= 0 && static_cast<size_t>(r) < roots_.size()) ? &roots_[static_cast<size_t>(r)] : nullptr);
    }
    // Number of entries stored (all depths).
    int entryCount() const { return entries_; }

private:
    friend class Database;
    static const TTri empty_;
    void put(int r, int d, int k, const TTri& t);
    std::vector<std::vector<std::vector<TTri>>> roots_;
    int entries_ = 0;
};

class AffixList {
public:
    const TAffixTable& operator[](int i) const {
        return (i >= 0 && static_cast<size_t>(i) < items_.size()) ? items_[static_cast<size_t>(i)] : empty_;
    }
private:
    friend class Database;
    static const TAffixTable empty_;
    std::vector<TAffixTable> items_;
};

struct RootPosition {
    int r = 0, d = 0, k = 0;
    bool operator==(const RootPosition&) const = default;
};

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&&) = default;
    Database& operator=(Database&&) = default;

    // Reads a whole database text (CP932, CR LF). Throws DatabaseError on a
    // malformed text; a well-formed one fills the tables.
    void LoadDatabase(std::string text);
    // Loads the text embedded in the executable.
    void LoadDatabase();

    // The tables, read-only after loading.
    WordTable MainTable;
    RootTree RootTable;
    AffixList AffixTable;
    int RootCount = 0;
    int AffixCount = 0;

    // --- Look-ups -----------------------------------------------------------
    // Word number of the first entry whose Word equals `headword`; 0 if none.
    int WordNumberOf(Text headword) const;
    // The first word whose headword equals `typed`, or equals it plus a
    // trailing "1" (so "port" finds "port1" but not "port2"); 0 if none.
    int FindTypedWordNumber(Text typed) const;

    // Sets FoundRoot to the first entry (in visiting order) with this language
    // and form. Throws DatabaseFault when the tree does not hold it.
    void FindRoot(Text lang, Text form);
    // True when the matching entry is not its root's own top-level entry.
    // Throws DatabaseFault like FindRoot; does not change FoundRoot.
    bool IsDerivedRoot(Text lang, Text form) const;
    // Fills VariantLang/VariantForm[1..VariantCount] with root r's family.
    void CollectRootVariants(int r);

    RootPosition FoundRoot;
    std::array<Text, kVariantCapacity + 1> VariantLang{};
    std::array<Text, kVariantCapacity + 1> VariantForm{};
    int VariantCount = 0;

    // The loaded text (the views above point into it).
    const std::string& text() const { return text_; }
    // Bytes held by the tables beyond the text itself (an estimate from the
    // containers' capacities).
    size_t tableBytes() const;

private:
    RootPosition visitRoots(Text lang, Text form) const;

    std::string text_;
    std::unordered_map<Text, int> headwordIndex_;
};

// The headword without a trailing homograph digit 1..9 ("port1" -> "port").
Text StripHomographDigit(Text s);
// The headword with a trailing homograph digit in parentheses ("port(1)").
std::string DisplayHeadword(Text s);

// The bytes of the database text embedded at build time.
std::string_view EmbeddedDatabaseText();

}  // namespace morvelia

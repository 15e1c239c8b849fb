// Readers for the packaged sources the word database is built from. Each
// reader takes the path of the file as the package installs it and returns
// plain structures; nothing here decides what goes into the database.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dbbuilder {

// ---- Film-subtitle word frequencies --------------------------------------
struct FormCount {
    std::string form;  // as the list spells it (majority case)
    int64_t count = 0;
};
// The package's JSON array of {"word": ..., "count": ...}.
std::vector<FormCount> parseSubtlex(const std::string& json);

// ---- English -> Japanese dictionary (dictd) ------------------------------
struct FdSense {
    std::vector<std::string> ja;       // translations in the dictionary's order
    std::vector<std::string> glosses;  // English explanations of the sense
};
struct FdEntry {
    std::string pos;  // "n", "v", "adj", "adv", "prep", ...
    std::vector<FdSense> senses;
};
using FreeDict = std::unordered_map<std::string, std::vector<FdEntry>>;  // lower-case headword
// One article's text (headword line first) -> its entry.
FdEntry parseFreeDictArticle(const std::string& article);
FreeDict loadFreeDict(const std::string& indexPath, const std::string& dictDzPath);

// ---- Japanese -> English dictionary ----------------------------------------
struct EdictSense {
    std::vector<std::string> glosses;  // plain English glosses, tags removed
    std::vector<std::string> tags;     // "v5k", "n", "uk", "arch", ...
};
struct EdictEntry {
    std::string head;     // kanji form, or the reading when there is none
    std::string reading;  // empty when head is kana
    std::vector<EdictSense> senses;
    bool common = false;  // marked (P)
};
struct Edict {
    std::vector<EdictEntry> entries;
    std::unordered_map<std::string, std::vector<uint32_t>> byHead;     // head or reading -> entries
    // Normalised English gloss ("come" for "to come") -> entries with that gloss.
    std::unordered_map<std::string, std::vector<uint32_t>> byGloss;
};
EdictEntry parseEdictLine(const std::string& utf8Line);
// The EUC-JP dictionary file.
Edict loadEdict(const std::string& path);
// Lower case, a leading "to " removed, parenthesised remarks dropped.
std::string normaliseGloss(std::string_view gloss);

// ---- WordNet 3.0 ----------------------------------------------------------------
enum class Pos { Noun = 0, Verb = 1, Adj = 2, Adv = 3 };
inline constexpr int kPosCount = 4;
const char* posName(Pos p);

struct Synset {
    uint32_t offset = 0;
    Pos pos = Pos::Noun;
    int lexFile = 0;
    std::vector<std::string> words;  // as written ("France", "day_of_the_week")
    struct Pointer {
        std::string symbol;  // "@", "@i", "+", "~", ...
        uint32_t target = 0;
        Pos pos = Pos::Noun;
        int sourceWord = 0, targetWord = 0;  // 0 = whole synset
    };
    std::vector<Pointer> pointers;
    std::string gloss;
};

struct WordNet {
    // lemma (lower case, "_" for spaces) -> synset offsets in sense order, per part of speech.
    std::array<std::unordered_map<std::string, std::vector<uint32_t>>, kPosCount> index;
    std::array<std::unordered_map<uint32_t, Synset>, kPosCount> synsets;
    // Irregular forms: form -> bases, per part of speech.
    std::array<std::unordered_map<std::string, std::vector<std::string>>, kPosCount> exceptions;
    // Tagged-corpus counts: lemma -> per part of speech -> per sense number (1-based; [0] unused).
    std::unordered_map<std::string, std::array<std::vector<int>, kPosCount>> senseCounts;

    bool hasLemma(const std::string& lemma, Pos p) const { return index[static_cast<int>(p)].count(lemma) != 0; }
    bool hasLemma(const std::string& lemma) const;
    int posCount(const std::string& lemma, Pos p) const;  // summed tagged count
    int totalCount(const std::string& lemma) const;
    int senseCount(const std::string& lemma, Pos p, int sense) const;
    const Synset* synset(Pos p, uint32_t offset) const;
    // True when a hypernym chain (instances included) of any noun sense of the
    // lemma reaches one of the anchor synsets.
    bool nounReaches(const std::string& lemma, const std::set<uint32_t>& anchors, int maxSenses = 3) const;
};
// dir holds index.*, data.*, *.exc and cntlist.rev.
WordNet loadWordNet(const std::string& dir);

// ---- Spelling word list -------------------------------------------------------
struct WordList {
    std::unordered_set<std::string> exact;       // every entry as spelled
    std::unordered_map<std::string, std::string> capitalOnly;  // lower -> spelling, when no lower-case entry exists
    bool hasLowerCase(const std::string& lower) const { return exact.count(lower) != 0; }
};
WordList loadWordList(const std::string& path);

}  // namespace dbbuilder

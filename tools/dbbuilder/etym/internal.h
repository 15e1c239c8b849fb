// Pieces of the etymology module that the tests reach directly: the rich
// affix table, the curated root tree with its stems, the GCIDE reader and
// etymology parser, and the segmenter.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "etym.h"

namespace dbbuilder::etym {

// ---- text helpers -------------------------------------------------------

std::vector<std::string> splitTabs(const std::string& line);
std::vector<std::string> splitList(const std::string& s, const std::string& seps);  // trims pieces, drops empty
std::string trim(const std::string& s);
std::string lower(const std::string& s);
bool startsWith(const std::string& s, const std::string& p);
bool endsWith(const std::string& s, const std::string& p);
std::string stripDigit(const std::string& headword);  // "port1" -> "port"
// Reads a tab-separated data file: skips '#' comments and blank lines.
std::vector<std::vector<std::string>> readTsv(const std::string& path);

// Word class of a Japanese meaning, judged from its ending: 'v' verb,
// 'a' adjective, 'p' person or agent, 'r' adverb, 'n' other noun.
char japaneseClass(const std::string& meaning, const std::string& english);
// True when a Japanese meaning reads as a negation (不・非・無・未…).
bool japaneseNegation(const std::string& meaning);

// ---- affixes ------------------------------------------------------------

struct AffixInfo {
    Affix entry;           // as written (brackets kept)
    std::string key;       // brackets removed
    bool prefix = false;
    std::string letters;   // "ac" for "[ac]-2", "able" for "-able"
    int digit = 0;         // homograph digit or 0
    std::string mainKey;   // key of the describing entry (itself for a main entry)
    char pos = '-';
    std::string sense, gloss, evidence;
    std::vector<std::string> originForms;  // source forms without hyphens, lower case
};

class AffixTable {
public:
    explicit AffixTable(const std::string& dataDir);
    const std::vector<AffixInfo>& entries() const { return entries_; }
    const AffixInfo* find(const std::string& key) const;  // brackets removed
    const AffixInfo& mainOf(const AffixInfo& a) const;
    std::vector<Affix> section() const;

private:
    std::vector<AffixInfo> entries_;
    std::map<std::string, size_t> byKey_;
};

// ---- roots --------------------------------------------------------------

struct CuratedRoot {
    RootEntry entry;
    std::string core;                 // Japanese core meaning
    std::vector<std::string> stems;   // English spellings the root shows in words
    std::vector<std::string> forms;   // the forms of entry.form, split
};

class RootTree {
public:
    explicit RootTree(const std::string& dataDir);
    const std::vector<CuratedRoot>& entries() const { return entries_; }
    // The first entry whose language is lang and one of whose forms is form.
    const CuratedRoot* findForm(const std::string& lang, const std::string& form) const;
    // The first entry of this exact pair (lang, whole form text).
    const CuratedRoot* findPair(const std::string& lang, const std::string& form) const;
    // The entry with the longest stem that begins text (stems of at least 3 letters).
    const CuratedRoot* matchStem(const std::string& text, std::string* stem = nullptr) const;

private:
    std::vector<CuratedRoot> entries_;
};

// ---- GCIDE ----------------------------------------------------------------

struct Etymon {
    std::string lang;    // our code ("L", "E", "Gk" …); empty when the source is not mapped
    std::string source;  // the dictionary's abbreviation ("AS.", "OE.", "L.")
    std::string form;    // in our notation; empty when unusable
    std::string gloss;   // English, may be empty
};

struct ParsedEtymology {
    std::string text;                   // the bracket text, normalised, cognates cut
    std::vector<Etymon> chain;          // in the dictionary's order: nearest source first
    std::vector<Etymon> composition;    // "ad + tribuere": parts in order (last is the stem)
    std::vector<std::string> prefixTokens;  // "ad", "re", "in" named as prefixes
    std::vector<std::string> references;    // {Word} references, lower case
    bool fromEnglish = false;           // "From {X}", "X + -ness": formed in English
};

// Maps a dictionary language abbreviation ("AS.", "LL.", "Gr.") to our code.
std::string languageCode(const std::string& abbrev);
// Dictionary markup to our notation: "w[ae]ter" -> "w[ae]ter", "m[=o]dor" -> "modor".
std::string normaliseMarkup(const std::string& s);
// Parses one etymology bracket's text (without the brackets).
ParsedEtymology parseEtymology(const std::string& bracketText);

class Gcide {
public:
    // Loads usr/share/dictd/gcide.{index,dict.dz} below the package folder;
    // ok() is false when they are missing.
    explicit Gcide(const std::string& packageDir);
    bool ok() const { return ok_; }
    // The raw texts of the entries filed under this headword (case-insensitive), in file order.
    std::vector<std::string> entries(const std::string& headword) const;
    // The etymology bracket of the first such entry that has one; empty when none.
    std::string etymology(const std::string& headword) const;
    bool has(const std::string& headword) const;

private:
    bool ok_ = false;
    std::string data_;
    std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> index_;
};

// The etymology bracket of one raw entry text, or empty.
std::string entryEtymology(const std::string& entry);

// ---- segmentation -----------------------------------------------------------

struct Segment {
    const AffixInfo* affix = nullptr;
    std::string evidence;  // "w", "g", "b", "s" kinds that held, with a short reason
    int score = 0;
};

struct SegmentInput {
    std::string word;                 // lower case, no homograph digit
    std::string meaning0;
    std::vector<std::string> bases;   // lower case, no digits
    std::vector<std::string> basePrefixes;  // prefix letters of the bases' own analyses
    const ParsedEtymology* etym = nullptr;
};

class Segmenter {
public:
    Segmenter(const AffixTable& affixes, const RootTree& roots, const std::unordered_set<std::string>& words)
        : affixes_(affixes), roots_(roots), words_(words) {}
    Segment prefix(const SegmentInput& in) const;
    Segment suffix(const SegmentInput& in, size_t prefixLength) const;

private:
    bool isWord(const std::string& w) const;
    const AffixTable& affixes_;
    const RootTree& roots_;
    const std::unordered_set<std::string>& words_;
};

}  // namespace dbbuilder::etym

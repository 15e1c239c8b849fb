// Etymology of the study words: the affix table, the root tree, and each
// word's prefix, root(s), suffix, meaning chain and chart flag.
//
// Sources: the curated files in data/etymology/ (affixes.tsv, roots.tsv,
// words.tsv) and the GCIDE dictionary unpacked from its Debian package
// (dict-gcide, usr/share/dictd/gcide.{index,dict.dz}), plus the wamerican
// word list for the "remainder is a word" evidence.
//
// All strings are UTF-8. Everything this module returns is CP932-encodable:
// special letters of old languages are written in brackets ("[ae]", "[th]").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dbbuilder::etym {

// One entry of the database's affix section.
struct Affix {
    std::string key;      // "ac-2", "-able", "in-1"; brackets allowed ("[ac]-2")
    std::string meaning;  // Japanese description, or the main entry's key for a variant
    std::string lang;     // language code, "n" for a list of origins, empty for variants
    std::string origin;   // source form, or "L:-tio F:-tion" groups
};

// The affix table as the database writes it (data/etymology/affixes.tsv).
// Throws std::runtime_error when the file is missing or malformed.
std::vector<Affix> loadAffixTable(const std::string& dataDir);

// One entry of the root tree: depth 1 top-level root, 2 derivative, 3 form.
struct RootEntry {
    int depth = 1;
    std::string lang, form, gloss;
};

// The curated root tree (data/etymology/roots.tsv) in document order.
std::vector<RootEntry> loadRootTree(const std::string& dataDir);

// The etymology fields of one word record.
struct WordEtymology {
    std::string prefix, prefixMeaning, prefixGloss;
    std::string rootLang, rootForm, rootCore, rootSense;
    std::string root2Lang, root2Form, root2Sense;
    std::string suffix, suffixMeaning;
    std::string meaningChain, note, treeFlag;

    bool hasRoot() const { return !rootLang.empty() && !rootForm.empty(); }
    bool operator==(const WordEtymology&) const = default;
};

// The record's etymology lines (record lines 11 to 25) joined by tabs, for
// reports and the command-line tool.
std::string formatLine(const WordEtymology& e);

// Key rules shared by the word records and the affix section.
std::string removeBrackets(const std::string& key);          // "[ac]-2" -> "ac-2"
std::string prefixAffixKey(const std::string& wordKey);      // "ac2" -> "ac-2", "at" -> "at-"
std::string suffixAffixKey(const std::string& wordKey);      // "er1" -> "-er1"
std::string wordKeyOf(const std::string& affixKey);          // "[ac]-2" -> "ac2", "-er1" -> "er1"

// Capacities of the database's tables.
inline constexpr int kMaxRoots = 5000;
inline constexpr int kMaxDerivatives = 48;
inline constexpr int kMaxForms = 5;
inline constexpr int kMaxAffixes = 800;

// Problems that would break the program's look-ups: a word's root pair that
// the tree does not hold, capacities exceeded, a "3" right after a "1",
// duplicate affix keys after bracket removal, a variant naming no main key,
// a word's affix key that maps to no affix entry, text CP932 cannot hold.
// Empty when everything is sound.
std::vector<std::string> checkEtymology(const std::vector<RootEntry>& tree, const std::vector<Affix>& affixes,
                                        const std::vector<std::pair<std::string, WordEtymology>>& words);

class Etymologist {
public:
    // cacheDir: the folder with one unpacked package per folder
    // (tools/dbbuilder/cache/unpacked); dataDir: data/etymology.
    // A missing dictionary or word list only weakens the evidence (the report
    // says so); missing curated files throw std::runtime_error.
    Etymologist(const std::string& cacheDir, const std::string& dataDir);
    ~Etymologist();
    Etymologist(const Etymologist&) = delete;
    Etymologist& operator=(const Etymologist&) = delete;

    // headword as in the database ("port1"), its first Japanese meaning, the
    // headwords of its bases (may be empty). The word is remembered: its root
    // pairs go into rootSection() and its figures into report().
    WordEtymology analyse(const std::string& headword, const std::string& meaning0,
                          const std::vector<std::string>& bases);

    // Reviewed rows are filed under the headword the reviewer saw. With this
    // set, a capitalised headword ("Roman") without a row of its own takes
    // the row of its lower-case spelling ("roman") unless isHeadword says a
    // record is spelled that way ("March" never takes the row of "march").
    void useLowerCaseRows(std::function<bool(const std::string&)> isHeadword);

    // The root tree to write after all words are analysed: the curated tree
    // followed by the generated top-level roots the analysed words use.
    std::vector<RootEntry> rootSection() const;
    // The affix table to write.
    std::vector<Affix> affixSection() const;
    // Figures for the builder's report, one per line.
    std::string report() const;
    // checkEtymology over rootSection(), affixSection() and every analysed word.
    std::vector<std::string> selfCheck() const;

    // What the dictionary shows of an analysed word's Latin, Greek or French
    // affixes and whether its final fields carry them. A prefix shows when
    // the etymology (one with a Latin, Greek or French source) names it
    // ("ad + tribuere") and the word begins with one of its spellings; a
    // suffix when the word ends in its letters, a Latin, Greek or French
    // source word ends in its source ending and another source word begins
    // with the rest ("nation", L. natio, fr. natus: -tion); a suffix the
    // word's base ends in belongs to the base. Carried: the word's key is that affix or a variant spelling
    // of it. All false for a word not analysed.
    struct AffixFigures {
        bool prefixShown = false, prefixCarried = false;
        bool suffixShown = false, suffixCarried = false;
    };
    AffixFigures affixFiguresOf(const std::string& headword) const;

    // Why the last analysed word got its parts (evidence), for the tool.
    std::string lastEvidence() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace dbbuilder::etym

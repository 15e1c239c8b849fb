// The database as the builder assembles it: word records with UTF-8 fields,
// the root tree and the affix table. The writer turns it into the program's
// text (CP932, CR LF, 29 lines a record).
//
// Steps fill the model in order: the study list creates the study records,
// meanings and pronunciations fill their fields, and later steps (relations,
// groups, etymology) may fill Base/SeeAlso/Group/root fields and append
// relative records at levels above 50 through addRelative().
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dbbuilder {

inline constexpr int kLevels = 50;
inline constexpr int kPerLevel = 100;
inline constexpr int kStudyWordCount = kLevels * kPerLevel;

struct Record {
    int level = 0;
    std::string pron;   // pronunciation code, ASCII
    std::string kana;   // katakana reading, half-width
    std::array<std::string, 4> meaning;
    std::string word;   // headword, homograph digit included
    std::string seeAlso;
    std::array<std::string, 2> base;
    std::string prefix, prefixMeaning, prefixGloss;
    std::string rootLang, rootForm, rootCore, rootSense;
    std::string root2Lang, root2Form, root2Sense;
    std::string suffix, suffixMeaning;
    std::string meaningChain;
    std::string note;
    std::string treeFlag;
    std::array<std::string, 3> group;

    // The 29 lines of the record, UTF-8.
    std::array<std::string, 29> lines() const;
};

struct RootEntry {
    int marker = 0;  // 1, 2, 3, or 0 for an unmarked sibling
    std::string lang, form, gloss;
};

struct AffixEntry {
    std::string key, meaning, lang, origin;
};

struct Model {
    // Records in document order. Study records come first, level by level;
    // relatives follow.
    std::vector<Record> records;
    std::vector<RootEntry> roots;
    std::vector<AffixEntry> affixes;

    // Index of the record with this headword, or -1.
    int find(const std::string& headword) const;
    // Appends a relative record (level above 50) unless the headword exists;
    // returns its index. Throws when the level is full or out of range.
    int addRelative(const std::string& headword, int level);
    // Records per level.
    std::map<int, int> levelCounts() const;
    // Rebuilds the headword index after records were added or renamed directly.
    void reindex();

private:
    std::map<std::string, int> byWord_;
};

// The smallest valid root tree and affix table: one root of unknown origin
// and one affix. The etymology work replaces them.
void addMinimalEtymology(Model& m);

// Problems that would make the text unloadable or break the rules the program
// relies on (level sizes, empty first meanings, gaps in meanings, unknown bases,
// characters CP932 cannot hold). Empty when the model is sound.
std::vector<std::string> validate(const Model& m);

// True when the UTF-8 text has a CP932 form.
bool encodesInCp932(const std::string& utf8);

// The database text: CP932 bytes, CR LF after every line. Throws when a
// field cannot be encoded.
std::string writeText(const Model& m);

}  // namespace dbbuilder

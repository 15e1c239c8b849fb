// Relations between records: homograph senses, bases of derived words and
// compounds, see-also links and thematic groups. The functions here decide
// single cases from the sources and our curated lists; stepRelations applies
// them to the whole model (steps.cpp).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "curated.h"
#include "sources.h"

namespace dbbuilder {

// ---- Homographs ---------------------------------------------------------------
// A word with unrelated senses that a learner meets as separate entries gets
// one record per sense, the headword carrying the sense's digit (port1, port2).

struct HomographSense {
    std::string word;   // plain word, "port"
    int digit = 0;      // 1..9
    bool study = false; // a study word; otherwise a relative record
    std::vector<std::string> phones;  // ARPAbet to pronounce this sense with; empty = the dictionary's
    std::array<std::string, 4> meaning;
    std::string headword() const { return word + std::to_string(digit); }
};

struct HomographList {
    std::map<std::string, std::vector<HomographSense>> byWord;  // plain word -> senses by digit

    // The sense that takes the plain word's place in the study list: the first
    // study sense. nullptr when the word is not on the list or has no study sense.
    const HomographSense* studySlot(const std::string& plain) const;
    // The sense named by a headword with its digit ("port2"), or nullptr.
    const HomographSense* find(const std::string& headword) const;
    size_t senseCount() const;
};

// Rows: word, digit, study|relative, phones (may be empty), up to four meanings.
// Throws std::runtime_error naming the line on a malformed row, a digit used
// twice, a word with a single sense or a sense without a meaning.
HomographList parseHomographs(const std::vector<std::pair<int, std::vector<std::string>>>& rows, const std::string& file);

// "port1" -> "port"; a headword without a trailing digit 1..9 is returned as is.
std::string stripHomographDigit(const std::string& headword);

// The reviewed meaning row that applies to a record. Review files are keyed by
// the plain headword, so the sense holding the study slot (port1) also takes a
// row written for "port"; a row written for "port1" itself wins.
// A capitalised headword (Japan) also takes a row written in lower case when
// `isHeadword` says no record has the lower-case headword (march beside March).
const MeaningRow* reviewedRowFor(const std::string& headword, const std::map<std::string, MeaningRow>& reviewed,
                                 const HomographList& homographs,
                                 const std::function<bool(const std::string&)>& isHeadword = {});

// Meanings of one homograph sense. A reviewed row (see reviewedRowFor) is used
// without the meanings the list gives to the word's other senses (a reviewed
// "port" row 港 / 港町 / 左舷 gives port1 港 / 港町); the list's own meanings
// serve when no reviewed row applies or nothing of it is left.
std::array<std::string, 4> homographMeanings(const HomographSense& sense, const HomographList& homographs,
                                             const std::map<std::string, MeaningRow>& reviewed, bool* fromReview = nullptr);

// ---- Bases ---------------------------------------------------------------------------

enum class BaseSource { None, Curated, Derivation, StringRule, Compound };
const char* baseSourceName(BaseSource s);

struct BaseRules {
    // word -> its bases written by hand (a compound names two).
    std::map<std::string, std::array<std::string, 2>> curated;
    // word -> bases that must never be linked to it; "*" forbids every base.
    std::map<std::string, std::set<std::string>> wrong;
    bool forbids(const std::string& word, const std::string& base) const;
};
// bases.tsv: word, base, optional second base. base-exclude.tsv: word, then the
// wrong bases ("*" for none at all).
BaseRules parseBaseRules(const std::vector<std::pair<int, std::vector<std::string>>>& bases,
                         const std::vector<std::pair<int, std::vector<std::string>>>& wrong);

// The word continues the base's spelling: the two share a beginning of at
// least three letters that leaves at most two letters of the base behind
// (attribution/attribute, decision/decide, happiness/happy), and the word is
// at least two letters longer.
bool continuesStem(const std::string& word, const std::string& base);

// Lower-case single-word lemmas that WordNet links to the lemma by a
// derivation pointer from one of its senses, in a stable order.
std::vector<std::string> derivationLinks(const WordNet& wn, const std::string& lemma);

// A candidate base may become a record (a study word, or a word with meanings
// that can be a relative record).
using BaseUsable = std::function<bool(const std::string& word)>;

// The base from derivation links: among the linked lemmas that the word
// continues (continuesStem), the one sharing the longest beginning, then the
// longest. Empty when none qualifies.
std::string derivationBase(const WordNet& wn, const std::string& lemma, const BaseUsable& usable);

// The base from spelling rules checked against WordNet's parts of speech:
// an adverb WordNet derives from an adjective by "-ly" (quickly -> quick,
// happily -> happy, basically -> basic); a participial adjective WordNet
// links to its verb (involved -> involve); un-, in-/im-/il-/ir- and dis- words
// whose rest is the same part of speech (unhappy -> happy, impossible ->
// possible, disagree -> agree); en-/em- verbs of nouns and adjectives
// (endanger -> danger); "-ness" nouns of adjectives (kindness -> kind);
// "-ful"/"-less" adjectives of nouns or verbs (careful -> care, beautiful ->
// beauty). Empty when no rule applies.
std::string stringRuleBase(const WordNet& wn, const std::string& lemma, const BaseUsable& usable);

// Pronunciation variants of a word as ARPAbet phones (stress digits allowed).
using PhonesOf = std::function<std::vector<std::vector<std::string>>(const std::string& word)>;

// True when some variant of the word sounds exactly like a variant of `first`
// followed by a variant of `second`, stress ignored (airport = air + port;
// policeman, with its weak "-man", does not).
bool soundsJoined(const PhonesOf& phones, const std::string& word, const std::string& first, const std::string& second);

// Whether a word may stand as the first or second part of a compound: not a
// word that is mostly a prefix (re, con, dis, in) or a suffix (or, an, ship),
// and two letters long only for a few words (up, on, to, no, by, it, my, in).
bool isCompoundPart(const std::string& part, bool first);

// Splits a closed compound into two parts that may stand in a compound
// (isCompoundPart), are usable words and whose joined pronunciation is the
// word's. Among several splits the one with the longer first part wins.
// nullopt when none holds.
std::optional<std::array<std::string, 2>> compoundParts(const std::string& word, const BaseUsable& usable, const PhonesOf& phones);

// ---- Groups ----------------------------------------------------------------------------

struct GroupDef {
    std::string name;                    // Japanese group name, "動物"
    std::vector<std::string> anchors;    // WordNet synsets as lemma.n.N ("animal.n.1"); none for a closed group
    std::vector<std::string> members;    // headwords written by hand
    bool closed() const { return anchors.empty(); }
};
struct GroupAnchor {
    std::string group;
    uint32_t offset = 0;  // noun synset
};
struct GroupRules {
    std::vector<GroupDef> groups;                          // in file order
    std::map<std::string, std::set<std::string>> exclude;  // group -> words that are not members
    bool excludes(const std::string& group, const std::string& word) const;
};
// groups.tsv: name, anchors (comma-separated), members (space-separated).
// group-exclude.tsv: group, words (space-separated).
GroupRules parseGroupRules(const std::vector<std::pair<int, std::vector<std::string>>>& groups,
                           const std::vector<std::pair<int, std::vector<std::string>>>& exclude);

// "animal.n.1" -> the noun synset of that sense. Throws naming the anchor
// when WordNet lacks it.
std::vector<GroupAnchor> resolveAnchors(const WordNet& wn, const std::vector<GroupDef>& groups);

// Groups a lemma reaches through the hypernyms (instances included) of its
// noun senses. A sense counts when it holds at least `minShare` of the word's
// tagged uses in all parts of speech (a word without tagged uses: its first
// noun sense). The climb stops at the first anchor on each path, so a more
// specific group (鳥) hides the general one above it (動物). Groups come in the
// order of the senses that reach them.
std::vector<std::string> anchoredGroups(const WordNet& wn, const std::string& lemma, const std::vector<GroupAnchor>& anchors,
                                        double minShare = 0.25);

// ---- See-also ----------------------------------------------------------------------------

// see-also.tsv: word, related word. Both directions are linked when the other
// word has no link of its own yet.
std::vector<std::pair<std::string, std::string>> parseSeeAlso(const std::vector<std::pair<int, std::vector<std::string>>>& rows);

// ---- Coverage ----------------------------------------------------------------------------

// The share of running words covered by the study words: a form counts when
// it is a study word or one of its inflections (any lemma the form may stand
// for is a study word; contraction parts count with their word).
struct Coverage {
    double total = 0, covered = 0, namesAndAbbreviations = 0;
    std::vector<std::pair<double, std::string>> uncovered;  // count, form; most frequent first
};
Coverage measureCoverage(const std::vector<FormCount>& forms, const std::set<std::string>& studyLemmas,
                         const std::function<std::vector<std::string>(const std::string& lowerForm)>& lemmasOfForm,
                         const std::function<bool(const std::string& lowerForm)>& isNameOrAbbreviation);

}  // namespace dbbuilder

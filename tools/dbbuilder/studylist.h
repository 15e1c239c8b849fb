// From word-form counts to the ranked lemma list and the 5000 study words in
// 50 levels of 100.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "curated.h"
#include "sources.h"

namespace dbbuilder {

// Lemmas of a lower-case word form with the share of the form's count each
// one receives (shares add up to 1). Irregular forms and regular endings are
// undone with WordNet's lists and rules; a form that is itself a lemma keeps a
// share in proportion to its tagged-corpus count.
std::vector<std::pair<std::string, double>> lemmasOf(const std::string& form, const WordNet& wn,
                                                     const std::map<std::string, std::string>& formLemma);

struct LemmaFreq {
    std::string lemma;   // lower case
    double count = 0;    // subtitle tokens credited to the lemma
    double subtitlePm = 0, corpusPm = 0;  // per million: subtitles, WordNet tagged corpus
    double score = 0;    // blended frequency per million
    double capitalShare = 0;  // share of the count spelled with a capital in the subtitles
    int rank = 0;        // 1-based, by score
};

// Blends the subtitle frequency with the tagged-corpus frequency (which
// corrects the subtitles' leaning towards police, guns and small talk).
std::vector<LemmaFreq> rankLemmas(const std::vector<FormCount>& forms, const WordNet& wn,
                                  const std::map<std::string, std::string>& formLemma);

enum class Verdict { Keep, Excluded, Name, Abbreviation, NotAWord, Junk, Inflection };
const char* verdictName(Verdict v);

struct Classifier {
    const WordNet& wn;
    const WordList& words;
    const Curated& curated;
    std::set<uint32_t> keptNameAnchors;  // countries, languages, months, weekdays
    std::set<std::string> includeLower;

    std::unordered_map<std::string, double> scores;  // blended frequency by lemma

    Classifier(const WordNet& wn, const WordList& words, const Curated& curated);
    void setScores(const std::vector<LemmaFreq>& ranked);
    // A plural, comparative or plain verb form of a more frequent word that
    // WordNet also lists (years, bigger, needed) but the tagged corpus hardly
    // uses on its own. Participial adjectives and -ing nouns are words.
    bool isRegularForm(const std::string& form) const;
    // Whether a lemma may be a study word, and under which spelling. The
    // frequency entry, when given, tells names from words: a lemma the
    // subtitles spell with a capital, that the word list also has capitalised
    // and that the tagged corpus rarely uses is a name (Tony, Jack, Sally).
    Verdict classify(const std::string& lemma, std::string& headword, const LemmaFreq* freq = nullptr) const;
};

struct StudyWord {
    std::string headword;
    std::string lemma;
    int level = 0;
    int number = 0;  // 1..5000
    int rank = 0;    // frequency rank, 0 when taken in by hand without a count
    bool forced = false;
};

struct StudyListStats {
    std::map<Verdict, int> dropped;    // by reason, among lemmas ranked above the last study word
    int droppedNoMeaning = 0;
    std::vector<std::string> noMeaning;  // headwords, most frequent first
    std::map<Verdict, std::vector<std::string>> droppedWords;
    std::vector<std::string> namesLeft;  // study words spelled with a capital and not a kept kind
};

// Picks the study words in rank order: classify, require a meaning
// (hasMeaning), honour include/forced lists, then lay them out in levels.
// An included spelling that differs from the lemma's own ("March" beside
// "march") becomes a study word of its own at the lemma's rank.
std::vector<StudyWord> buildStudyList(const std::vector<LemmaFreq>& ranked, const Classifier& cls,
                                      const Curated& curated,
                                      const std::function<bool(const std::string& headword, const std::string& lemma)>& hasMeaning,
                                      StudyListStats& stats);

// Lays out chosen words (in rank order) into levels: forced words in their
// level (at their position when given), the rest filling levels 1..50 in order.
// Throws when the words or forced entries do not fit.
void assignLevels(std::vector<StudyWord>& words, const std::vector<ForcedLevel>& forced);

}  // namespace dbbuilder

// Japanese meaning candidates for a headword: dictionary senses weighted by how
// often the word is used in that part of speech and sense, confirmed against
// the common words of the Japanese-English dictionary.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sources.h"

namespace dbbuilder {

struct ScoredMeaning {
    std::string text;
    double score = 0;
    bool confirmed = false;  // a common Japanese word whose English glosses include the headword
};

struct MeaningChoice {
    std::array<std::string, 4> meaning;  // filled from the left
    std::string source;                  // "dictionary", "reverse", "base:quick", or empty when none
    std::vector<ScoredMeaning> ranked;   // every candidate considered, best first
    bool hasDictionaryEntry = false;     // the English-Japanese dictionary knows the word
    bool firstConfirmed = false;
};

struct MeaningSources {
    const FreeDict& freedict;
    const Edict& edict;
    const WordNet& wordnet;
};

// A candidate text that should never be a meaning: empty, a fragment ("れる",
// "っと"), Latin letters, or characters the program's code page lacks.
bool isUnfitMeaning(const std::string& text);
// Katakana loanwords move behind the first native word.
void putNativeFirst(std::array<std::string, 4>& meanings);
// Adverb from an adjective meaning: 速い -> 速く, 静か -> 静かに.
std::string adverbFromAdjective(const std::string& adjectiveMeaning);
// Base words an -ly adverb may come from, most likely first.
std::vector<std::string> adverbBases(const std::string& adverb);

// Meanings borrowed from the word a form comes from: quickly -> 速く (quick),
// larger -> より大きい, verb forms -> the verb's meanings. Empty when no base has any.
MeaningChoice borrowFromBase(const MeaningSources& src, const std::string& lowerWord);
// Meanings for one headword (lemma: its lower-case form).
MeaningChoice chooseMeanings(const MeaningSources& src, const std::string& lemma);

// A reviewer's view of the evidence: parts of speech, dictionary senses with
// glosses, common Japanese words glossed with the headword, and the ranking.
std::string describeEvidence(const MeaningSources& src, const std::string& lemma, const MeaningChoice& choice);

}  // namespace dbbuilder

// The build steps, in the order main() runs them. Each reads the context and
// fills its part of the model; see context.h.
#pragma once

#include <functional>

#include "context.h"

namespace morvelia {
class Database;
}

namespace dbbuilder {

void loadSources(BuildContext& ctx);
void stepStudyList(BuildContext& ctx);
void stepMeanings(BuildContext& ctx);
void stepPronunciation(BuildContext& ctx);
// Bases, compounds, see-also links, groups and relative records. Runs after
// meanings and pronunciation; nothing is linked yet.
void stepRelations(BuildContext& ctx);
// Every record's etymology fields, the root tree and the affix table from
// the etymology module; stops the build on a problem the module's check or
// the program's root look-up finds, and reports the quality figures.
void stepEtymology(BuildContext& ctx);

// What the dictionary shows of one study word's Latin/Greek/French affixes
// and whether the word's keys carry them.
struct AffixShown {
    bool prefixShown = false, prefixCarried = false;
    bool suffixShown = false, suffixCarried = false;
};

// The figures behind the etymology quality bars, from the finished model.
struct EtymologyFigures {
    int affixEntries = 0, duplicateAffixKeys = 0, variants = 0;
    std::vector<std::string> variantsWithoutMain;  // keys of variants whose main key is missing
    int wordKeys = 0;                              // prefix and suffix keys of all records
    std::vector<std::string> unmappedKeys;         // "word key" of keys without an affix entry
    int studyWords = 0, studyWithRoot = 0;
    int topLevelRoots = 0, mostDerivatives = 0, mostForms = 0;
    int affixShown = 0, affixCarried = 0, prefixShown = 0, prefixCarried = 0, suffixShown = 0, suffixCarried = 0;
    std::vector<std::string> affixNotCarried;      // study words that miss a shown affix
};
EtymologyFigures measureEtymology(const Model& m, const std::function<AffixShown(const std::string&)>& shownOf);

// Looks up every record's root pairs with the program's FindRoot in the
// loaded text; returns "word: lang form" for each pair it does not find (or
// finds at an entry with other text). pairsChecked receives the count.
std::vector<std::string> findRootPairs(const Model& m, morvelia::Database& db, int* pairsChecked = nullptr);
// Validates, writes the text, checks that the program's loader reads it back.
void stepWrite(BuildContext& ctx);
// data/study-list.tsv: the study words with level and frequency figures.
void stepStudyListFile(BuildContext& ctx);
// The review batch files and their context files under data/meanings/.
void stepReviewFiles(BuildContext& ctx);
// The same step when the review files are being edited by hand: writes
// nothing under data/meanings/, only reports how many rows were read.
void stepReviewFilesKept(BuildContext& ctx);
void stepReport(BuildContext& ctx);

}  // namespace dbbuilder

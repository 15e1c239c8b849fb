// The build steps, in the order main() runs them. Each reads the context and
// fills its part of the model; see context.h.
#pragma once

#include "context.h"

namespace dbbuilder {

void loadSources(BuildContext& ctx);
void stepStudyList(BuildContext& ctx);
void stepMeanings(BuildContext& ctx);
void stepPronunciation(BuildContext& ctx);
// Bases, compounds, see-also links, groups and relative records. Runs after
// meanings and pronunciation; nothing is linked yet.
void stepRelations(BuildContext& ctx);
void stepEtymology(BuildContext& ctx);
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

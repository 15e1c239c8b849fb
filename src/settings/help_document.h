// The learner's guide "説明書.htm", kept in the program's current directory
// and opened in the desktop's web browser.
#pragma once

#include <QString>

namespace morvelia {

// "説明書.htm"
QString HelpDocumentName();

// The guide's path in the current directory.
QString HelpDocumentPath();

// Asks the desktop to open the guide with its default browser. A missing
// guide is not reported (returns false); so is a desktop that cannot open it.
bool OpenHelpDocument();

}  // namespace morvelia

// The window fonts name faces of another desktop ("MS UI Gothic",
// "ＭＳ ゴシック", "ＭＳ Ｐゴシック"). On Debian nothing maps them, and the
// fall-back picks a Latin face that borrows Japanese glyphs one by one. This
// maps each to a Japanese face from the Debian font packages (IPA Gothic,
// Noto Sans CJK JP) that also covers half-width katakana.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace morvelia {

// Each window font name with the faces that stand in for it, best first.
std::vector<std::pair<QString, QStringList>> FontSubstitutes();

// Registers the substitutes with QFont. Call once, after the QApplication
// exists and before any window is created.
void InstallFontSubstitutes();

}  // namespace morvelia

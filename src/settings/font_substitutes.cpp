#include "settings/font_substitutes.h"

#include <QFont>

namespace morvelia {

std::vector<std::pair<QString, QStringList>> FontSubstitutes() {
    // Proportional names go to the proportional IPA face, the monospaced
    // ones to the monospaced face (half-width characters exactly half).
    const QStringList proportional{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList monospaced{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};
    return {
        {QStringLiteral("MS UI Gothic"), proportional},
        {QStringLiteral("ＭＳ Ｐゴシック"), proportional},
        {QStringLiteral("MS PGothic"), proportional},
        {QStringLiteral("ＭＳ ゴシック"), monospaced},
        {QStringLiteral("MS Gothic"), monospaced},
    };
}

void InstallFontSubstitutes() {
    for (const auto& [name, faces] : FontSubstitutes()) QFont::insertSubstitutions(name, faces);
}

}  // namespace morvelia

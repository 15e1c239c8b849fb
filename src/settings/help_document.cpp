/*
 * Builds the guide's path from the current working directory and passes it to the desktop only
 * when it is a regular file.
 */
#include "settings/help_document.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace morvelia {

QString HelpDocumentName() { return QStringLiteral("説明書.htm"); }

QString HelpDocumentPath() { return QDir::current().absoluteFilePath(HelpDocumentName()); }

bool OpenHelpDocument() {
    const QString path = HelpDocumentPath();
    if (!QFileInfo(path).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace morvelia

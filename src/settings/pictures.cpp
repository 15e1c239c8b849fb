/*
 * Looks up built-in PNG pictures by name under the :/pictures resource prefix.
 */
#include "settings/pictures.h"

namespace morvelia {

QString PicturePath(const QString& name) { return QStringLiteral(":/pictures/") + name + QStringLiteral(".png"); }

QImage LoadPicture(const QString& name) { return QImage(PicturePath(name)); }

}  // namespace morvelia

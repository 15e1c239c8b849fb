// The program's pictures, built into it: "TITLE" (800 x 600 start-up
// picture), "CORRECT" and "WRONG" (25 x 24 result marks).
#pragma once

#include <QImage>
#include <QString>

namespace morvelia {

// Resource path of a picture: ":/pictures/<name>.png".
QString PicturePath(const QString& name);

// The picture of that name; a null image when there is none.
QImage LoadPicture(const QString& name);

}  // namespace morvelia

// Drawings of the program's pictures, made with QPainter so that they can be
// regenerated at any time: the 800 x 600 title picture and the 25 x 24
// result marks. The same input always gives the same pixels (fixed seeds,
// fonts from the Noto CJK package only).
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace morvelia::picgen {

QImage DrawTitle();    // "TITLE", 800 x 600
QImage DrawCorrect();  // "CORRECT", 25 x 24: a red ring on a light tile
QImage DrawWrong();    // "WRONG", 25 x 24: a blue cross on a light tile

struct NamedPicture {
    QString name;
    QImage image;
};
// Every picture, by its resource name.
std::vector<NamedPicture> DrawAllPictures();

}  // namespace morvelia::picgen

/*
 * Checks the pictures compiled into the program's resources. One test looks each name up through
 * PicturePath and LoadPicture and checks its size, and that an unknown name gives a null image.
 * Another redraws every picture with picgen::DrawAllPictures and compares it pixel for pixel with
 * the committed PNG. A third samples pixels to check that the result marks read as a red ring and
 * a blue cross.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "picture_art.h"
#include "settings/pictures.h"

namespace morvelia {
namespace {

struct PictureCase {
    const char* name;
    QSize size;
};
// Resource base names with the pixel size each loaded image must have.
const PictureCase kPictures[] = {{"TITLE", {800, 600}}, {"CORRECT", {25, 24}}, {"WRONG", {25, 24}}};

TEST(Pictures, BuiltIntoTheProgramAtTheirSizes) {
    for (const auto& c : kPictures) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // The resource path is always ":/pictures/" plus the name plus ".png".
        EXPECT_EQ(PicturePath(name), QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
        const QImage img = LoadPicture(name);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.size);
    }
    EXPECT_TRUE(LoadPicture(QStringLiteral("NO_SUCH_PICTURE")).isNull());
}

TEST(Pictures, CommittedFilesAreWhatTheGeneratorDraws) {
    for (const auto& drawn : picgen::DrawAllPictures()) {
        SCOPED_TRACE(drawn.name.toStdString());
        const QImage committed(QStringLiteral(MORVELIA_PICTURE_DIR "/") + drawn.name + QStringLiteral(".png"));
        ASSERT_FALSE(committed.isNull()) << "run `cmake --build <dir> --target pictures`";
        // Both sides are converted to ARGB32 so a different stored pixel format can't cause a
        // mismatch, while alpha is still compared.
        EXPECT_EQ(committed.convertToFormat(QImage::Format_ARGB32),
                  drawn.image.convertToFormat(QImage::Format_ARGB32))
            << "regenerate with `cmake --build <dir> --target pictures`";
    }
}

// Red, green, blue dominance of a pixel.
bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }
// The limits are loose so that antialiased edge pixels still count; green may go higher here than
// in Reddish.
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 140; }
bool Light(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

TEST(Pictures, ResultMarksReadAsRingAndCross) {
    const QImage correct = LoadPicture(QStringLiteral("CORRECT"));
    const QImage wrong = LoadPicture(QStringLiteral("WRONG"));
    ASSERT_FALSE(correct.isNull());
    ASSERT_FALSE(wrong.isNull());
    // The ring: red on its circle (left, right, top, bottom), light inside.
    for (QPoint p : {QPoint(5, 12), QPoint(20, 12), QPoint(12, 5), QPoint(12, 19)})
        EXPECT_TRUE(Reddish(correct.pixel(p))) << p.x() << "," << p.y();
    // (12, 12) is the centre of the 25 x 24 tile, inside the ring.
    EXPECT_TRUE(Light(correct.pixel(12, 12)));
    // The cross: blue at the centre and along both diagonals, light between the arms.
    for (QPoint p : {QPoint(12, 12), QPoint(9, 9), QPoint(16, 9), QPoint(9, 15), QPoint(16, 15)})
        EXPECT_TRUE(Bluish(wrong.pixel(p))) << p.x() << "," << p.y();
    // These points lie straight above and left of the centre, between the diagonal arms, where the
    // cross does not reach.
    EXPECT_TRUE(Light(wrong.pixel(12, 6)));
    EXPECT_TRUE(Light(wrong.pixel(6, 12)));
    // Both sit on an opaque tile (transparent only in the rounded corners).
    EXPECT_EQ(qAlpha(correct.pixel(12, 1)), 255);
    // The middle of the top row is fully opaque, but the corner pixel falls in a rounded corner
    // and is at least partly transparent.
    EXPECT_LT(qAlpha(correct.pixel(0, 0)), 255);
}

}  // namespace
}  // namespace morvelia

// The pronunciation legend window, driven as a learner would.
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include <cstdlib>

#include "presentation/glyph_table.h"
#include "settings/hanrei_form.h"

// Each private slot is one test case, run by QTest::qExec in main; every slot builds its own
// THanreiForm, so no window state carries over between cases.
class HanreiFormTest : public QObject {
    Q_OBJECT
private slots:
    void opensSizedToThePicture();
    void escapeHidesIt();
    void otherKeysLeaveItOpen();
    void releasingTheMouseOverThePictureHidesIt();
    void opensAgainAfterBeingClosed();
    void aMissingPictureLeavesItHidden();
};

void HanreiFormTest::opensSizedToThePicture() {
    // The picture is loaded separately from the form so the window's size, the label's geometry
    // and the label's pixels can be compared with it.
    const QPixmap picture(QString::fromLatin1(morvelia::kLegendResource));
    QVERIFY(!picture.isNull());
    THanreiForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("発音記号"));
    // With no close button, Escape and a mouse release over the picture are the only ways the
    // tests below close the window.
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(form.ShowLegend());
    QVERIFY(form.isVisible());
    QCOMPARE(form.size(), picture.size());
    // The picture label sits at the origin and covers the whole window.
    QCOMPARE(form.Image_PROhanrei->geometry(), QRect(QPoint(0, 0), picture.size()));
    QCOMPARE(form.Image_PROhanrei->pixmap().toImage(), picture.toImage());
}

void HanreiFormTest::escapeHidesIt() {
    THanreiForm form;
    QVERIFY(form.ShowLegend());
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

void HanreiFormTest::otherKeysLeaveItOpen() {
    THanreiForm form;
    QVERIFY(form.ShowLegend());
    for (Qt::Key k : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_1})
        QTest::keyClick(&form, k);
    QVERIFY(form.isVisible());
}

void HanreiFormTest::releasingTheMouseOverThePictureHidesIt() {
    THanreiForm form;
    QVERIFY(form.ShowLegend());
    // A press alone does not close it: the release does.
    QTest::mousePress(form.Image_PROhanrei, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(form.isVisible());
    QTest::mouseRelease(form.Image_PROhanrei, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(!form.isVisible());
    // Any button.
    QVERIFY(form.ShowLegend());
    // mouseClick sends press and release together; the right button closes the window just as the
    // left does.
    QTest::mouseClick(form.Image_PROhanrei, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!form.isVisible());
}

void HanreiFormTest::opensAgainAfterBeingClosed() {
    THanreiForm form;
    // Three show-and-Escape rounds; ShowLegend must return true and show the window each time.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(form.ShowLegend());
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
    // Opening while open keeps it open.
    QVERIFY(form.ShowLegend());
    QVERIFY(form.ShowLegend());
    QVERIFY(form.isVisible());
}

void HanreiFormTest::aMissingPictureLeavesItHidden() {
    // The second argument is the picture path; a resource that does not exist makes ShowLegend
    // return false, leaves the window hidden, and lastError must name the picture.
    THanreiForm form(nullptr, QStringLiteral(":/no/such/HANREI.png"));
    QVERIFY(!form.ShowLegend());
    QVERIFY(!form.isVisible());
    QVERIFY(form.lastError().contains(QStringLiteral("HANREI")));
}

int main(int argc, char** argv) {
    // The last argument 0 keeps an existing QT_QPA_PLATFORM value, so the offscreen platform is
    // used only when the caller set none.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The QApplication must exist before any widget is built inside the test slots.
    QApplication app(argc, argv);
    HanreiFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hanrei_form_qtest.moc"

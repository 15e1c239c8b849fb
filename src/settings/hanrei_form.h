// The pronunciation legend window: one picture (HANREI) that explains the
// phonetic symbols. Created once at program start and hidden; a click on a
// pronunciation row shows it sized to the picture; Esc or releasing a mouse
// button over the picture hides it again.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

class THanreiForm : public QWidget {
    Q_OBJECT
public:
    // `picture`: the legend picture to show; the one built into the program
    // unless a test passes another.
    explicit THanreiForm(QWidget* parent = nullptr, QString picture = QString());

    // Hides the window, loads the picture into the image, sets the client
    // area to the picture's size and shows the window. Returns false, and
    // leaves the window hidden, when the picture cannot be loaded; lastError()
    // then says so in Japanese for the program's error box.
    bool ShowLegend();
    QString lastError() const { return lastError_; }

    QLabel* Image_PROhanrei;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString picture_;
    QString lastError_;
};

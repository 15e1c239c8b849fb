// The about box: the product name, the version, a picture, the credits (the
// program's and every source of the word database), and a link to the guide.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace morvelia {

class TVersionForm : public QDialog {
    Q_OBJECT
public:
    // `recordVersion` is the learner-record layout number (34), shown with a
    // point after its first digit: "VERSION 3.4".
    explicit TVersionForm(int recordVersion, QWidget* parent = nullptr);

    // The single line of the version memo.
    static QString VersionLine(int recordVersion);

    QLabel* ProductName = nullptr;
    QLabel* VersionMemo = nullptr;
    QLabel* Picture = nullptr;
    QPlainTextEdit* Credits = nullptr;
    QLabel* LinkLabel = nullptr;
    QPushButton* OK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int recordVersion_;
};

}  // namespace morvelia

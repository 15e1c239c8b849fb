// The main window: the study surface, the command bar, the level dialog and
// the focus sink, laid out at fixed positions on an 800 x 600 client area.
// The window shows the study engine's state and forwards ticks, keys and
// clicks to it; it holds no study logic of its own.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <array>

namespace morvelia {

class TALProgressBar;
class TFatScrollBar;

// The answer and search boxes: plain letters only, no input method.
class AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEdit(QWidget* parent);
signals:
    void mousePressed();
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
};

// A panel whose text is drawn left-aligned and vertically centred, like the
// classic flat panels of the study surface.
class TextPanel : public QLabel {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent);
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // --- Controls (names as the rest of the program refers to them) --------
    QLabel* PicBox = nullptr;
    QWidget* Panel = nullptr;
    TextPanel* QuestionBox = nullptr;
    AnswerEdit* AnswerBox = nullptr;
    AnswerEdit* searchBox = nullptr;
    QPushButton* nextButton = nullptr;
    QLabel* ResultImage = nullptr;
    TALProgressBar* Gauge = nullptr;
    TextPanel* LevelTitle = nullptr;
    TALProgressBar* LevelBar = nullptr;
    TextPanel* MasterTitle = nullptr;
    TALProgressBar* MasterBar = nullptr;
    TextPanel* ZougenMemo = nullptr;
    // Choice rows 1..3 (index 0..2).
    std::array<TextPanel*, 3> OptionNumber{};
    std::array<TextPanel*, 3> OptionENG{};
    std::array<TextPanel*, 3> OptionPRO{};
    std::array<TextPanel*, 3> OptionJAP{};
    std::array<QImage, 3> OptionPROImage;  // what the pronunciation rows draw into
    QWidget* TabBigFrame = nullptr;
    QTabBar* TabBig = nullptr;
    QWidget* TabFrame = nullptr;
    QTabBar* Tab = nullptr;
    QWidget* RWframe = nullptr;
    QLabel* RW = nullptr;
    QImage RWImage;
    QLabel* PointerPicBox = nullptr;
    QWidget* ScrollBarFrame = nullptr;
    TFatScrollBar* ScrollBar = nullptr;

    QWidget* MenuPanel = nullptr;
    QPushButton* chartButton = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* SpeakButton = nullptr;
    QPushButton* optionButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* versionButton = nullptr;
    QPushButton* quitButton = nullptr;

    QWidget* InitialPanel = nullptr;
    QPushButton* Title = nullptr;
    QPushButton* InitialDlgOK = nullptr;
    QWidget* LevelsPanel = nullptr;
    std::array<QRadioButton*, 50> rb{};

    QPlainTextEdit* MemoForFocus = nullptr;
    QTimer* Timer = nullptr;

    // The level picked in the dialog, 0 while none (set by the OK button).
    int ChosenLevel = 0;

    // Fonts by the names the window uses.
    static QFont UiFont(int pixelHeight, bool bold = false);        // "MS UI Gothic"
    static QFont GothicFont(int pixelHeight, bool bold = false);    // "ＭＳ ゴシック"
    static QFont PGothicFont(int pixelHeight, bool bold = false);   // "ＭＳ Ｐゴシック"

    // Shows the level dialog and waits, with the window responsive, until a
    // level is chosen; returns it and hides the dialog.
    int RunLevelDialog();
    // Paints the three pronunciation row images onto their labels.
    void PresentPronunciationRows();
    // Paints the related-words image onto its label.
    void PresentRelatedWords();

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildStudySurface();
    void buildCommandBar();
    void buildLevelDialog();
};

}  // namespace morvelia

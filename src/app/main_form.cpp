/*
 * Builds the fixed 800×600 main form with absolutely placed widgets: the study surface, the
 * command bar, the level dialog, an off-screen focus sink and a 50 ms timer, most of them created
 * hidden or disabled. AnswerEdit refuses all input-method composition, and TextPanel is a
 * plain-text label that emits clicked. RunLevelDialog resets the 50 radio buttons, shows the
 * dialog and spins a nested event loop, polled every 20 ms, until the OK handler stores a level or
 * the form is hidden. Closing the window is turned into the closeRequested signal instead of
 * closing it.
 */
#include "app/main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/level_caption.h"
#include "settings/al_progress_bar.h"
#include "settings/fat_scroll_bar.h"
#include "settings/main_window_controls.h"
#include "presentation/pronunciation_rows.h"

namespace morvelia {

// ---------------------------------------------------------------------------
AnswerEdit::AnswerEdit(QWidget* parent) : QLineEdit(parent) {
    // No input method composes into the box: a learner with a Japanese layout
    // answers without switching, and full-width letters never arrive.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The hints tell the platform's text input to offer only Latin, unpredicted, lower-case text,
    // in addition to the attribute above.
    setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                        Qt::ImhPreferLatin | Qt::ImhSensitiveData);
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The base handler runs first, so the caret is already placed when mousePressed listeners run.
void AnswerEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    emit mousePressed();
}

// Ignoring the event means no composed or preedit text is ever inserted.
void AnswerEdit::inputMethodEvent(QInputMethodEvent* e) { e->ignore(); }

QVariant AnswerEdit::inputMethodQuery(Qt::InputMethodQuery q) const {
    // Reports the input method as disabled when asked; every other query is answered normally.
    if (q == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(q);
}

// Plain-text format means no text set on the panel is read as rich text.
TextPanel::TextPanel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void TextPanel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    emit clicked();
}

// ---------------------------------------------------------------------------
namespace {

// Sizes are set in pixels, not points, so the layout's fixed pixel geometry keeps its proportions.
QFont makeFont(const char* family, int pixelHeight, bool bold) {
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// Auto-fill is needed for the palette's Window colour to be painted behind the widget.
void fill(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

QFont TMainForm::UiFont(int h, bool bold) { return makeFont("MS UI Gothic", h, bold); }
QFont TMainForm::GothicFont(int h, bool bold) { return makeFont("ＭＳ ゴシック", h, bold); }
QFont TMainForm::PGothicFont(int h, bool bold) { return makeFont("ＭＳ Ｐゴシック", h, bold); }

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromUtf8("   ++  ＭＯＲＶＥＬＩＡ   ++  "));
    // Single fixed border with the system menu and the minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(800, 600);
    fill(this, Qt::white);
    setFont(UiFont(12));

    PicBox = new QLabel(this);
    PicBox->setObjectName("PicBox");
    PicBox->hide();

    buildStudySurface();
    buildCommandBar();
    buildLevelDialog();

    // The focus sink lives outside the visible client area.
    MemoForFocus = new QPlainTextEdit(this);
    MemoForFocus->setObjectName("MemoForFocus");
    MemoForFocus->setPlainText("for Focus and receiving KeyUpEvent");
    MemoForFocus->setReadOnly(true);
    // The x position 1601 lies well past the 800-pixel form, so the sink can hold focus without
    // ever being seen.
    MemoForFocus->setGeometry(1601, 0, 100, 20);
    MemoForFocus->setAttribute(Qt::WA_InputMethodEnabled, false);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    // The interval is set here, but the timer is not started.
    Timer->setInterval(50);
    Timer->setTimerType(Qt::PreciseTimer);
}

void TMainForm::buildStudySurface() {
    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    place(Panel, 0, 0, 809, 585);
    fill(Panel, rgb(89, 123, 148));
    Panel->hide();

    QuestionBox = new TextPanel(Panel);
    QuestionBox->setObjectName("QuestionBox");
    place(QuestionBox, 28, 11, 353, 25);
    QuestionBox->setFont(UiFont(16));
    QuestionBox->hide();

    AnswerBox = new AnswerEdit(Panel);
    AnswerBox->setObjectName("AnswerBox");
    place(AnswerBox, 60, 44, 269, 26);
    AnswerBox->setFont(UiFont(20, true));
    AnswerBox->hide();

    // The search box uses exactly the answer box's rectangle and font.
    searchBox = new AnswerEdit(Panel);
    searchBox->setObjectName("searchBox");
    place(searchBox, 60, 44, 269, 26);
    searchBox->setFont(UiFont(20, true));
    searchBox->hide();

    nextButton = new QPushButton(QString::fromUtf8("  next　"), Panel);
    nextButton->setObjectName("nextButton");
    place(nextButton, 332, 44, 49, 26);
    nextButton->setToolTip(QString::fromUtf8("次の問題　［ Enter ] or [ 1～4 ］"));
    // With no focus policy, clicking the button leaves keyboard focus where it was.
    nextButton->setFocusPolicy(Qt::NoFocus);

    ResultImage = new QLabel(Panel);
    ResultImage->setObjectName("ResultImage");
    place(ResultImage, 28, 44, 25, 25);
    ResultImage->hide();

    Gauge = new TALProgressBar(Panel);
    Gauge->setObjectName("Gauge");
    place(Gauge, 60, 68, 269, 12);
    ConfigureGauge(*Gauge);
    Gauge->hide();

    LevelTitle = new TextPanel(Panel);
    LevelTitle->setObjectName("LevelTitle");
    LevelTitle->setText("Word No.");
    place(LevelTitle, 428, 44, 65, 8);
    LevelBar = new TALProgressBar(Panel);
    LevelBar->setObjectName("LevelBar");
    place(LevelBar, 492, 44, 273, 8);
    ConfigureLevelBar(*LevelBar);

    MasterTitle = new TextPanel(Panel);
    MasterTitle->setObjectName("MasterTitle");
    MasterTitle->setText("MASTER");
    place(MasterTitle, 428, 60, 65, 8);
    MasterBar = new TALProgressBar(Panel);
    MasterBar->setObjectName("MasterBar");
    place(MasterBar, 492, 60, 273, 8);
    ConfigureMasterBar(*MasterBar);
    for (auto* t : {LevelTitle, MasterTitle}) {
        t->setFont(UiFont(8));
        t->setAlignment(Qt::AlignCenter);
    }

    ZougenMemo = new TextPanel(Panel);
    ZougenMemo->setObjectName("ZougenMemo");
    place(ZougenMemo, 492, 77, 273, 18);
    ZougenMemo->setFont(UiFont(12));

    static const char* const kNumbers[] = {"１", "２", "３"};
    // Option rows are 55 pixels apart, and each row's Japanese line sits 23 pixels below its top.
    const int tops[] = {108, 163, 218};
    for (int i = 0; i < 3; ++i) {
        const int top = tops[i];
        OptionNumber[i] = new TextPanel(Panel);
        OptionNumber[i]->setObjectName(QString("Option%1Number").arg(i + 1));
        OptionNumber[i]->setText(QString::fromUtf8(kNumbers[i]));
        OptionNumber[i]->setAlignment(Qt::AlignCenter);
        place(OptionNumber[i], 28, top, 17, 17);
        OptionENG[i] = new TextPanel(Panel);
        OptionENG[i]->setObjectName(QString("Option%1ENG").arg(i + 1));
        OptionENG[i]->setFont(UiFont(16));
        place(OptionENG[i], 44, top, 197, 24);
        OptionPRO[i] = new TextPanel(Panel);
        OptionPRO[i]->setObjectName(QString("Option%1PRO").arg(i + 1));
        OptionPRO[i]->setToolTip(QString::fromUtf8("クリックすると発音記号の説明が表示されます"));
        place(OptionPRO[i], 240, top, 525, 24);
        // Each pronunciation image starts grey; PresentPronunciationRows below copies all three
        // into their panels.
        OptionPROImage[i] = NewPronunciationRowImage();
        OptionPROImage[i].fill(QColor(192, 192, 192));
        OptionJAP[i] = new TextPanel(Panel);
        OptionJAP[i]->setObjectName(QString("Option%1JAP").arg(i + 1));
        OptionJAP[i]->setFont(UiFont(14));
        place(OptionJAP[i], 44, top + 23, 721, 24);
    }
    PresentPronunciationRows();

    TabBigFrame = new QWidget(Panel);
    TabBigFrame->setObjectName("TabBigFrame");
    place(TabBigFrame, 23, 272, 747, 294);
    TabBig = new QTabBar(TabBigFrame);
    TabBig->setObjectName("TabBig");
    TabBig->setGeometry(0, 0, 747, 22);
    TabBig->setFocusPolicy(Qt::NoFocus);
    TabBig->setExpanding(false);
    TabBig->setDrawBase(false);
    TabBig->setEnabled(false);
    TabFrame = new QWidget(TabBigFrame);
    TabFrame->setObjectName("TabFrame");
    place(TabFrame, 5, 22, 737, 269);
    Tab = new QTabBar(TabFrame);
    Tab->setObjectName("Tab");
    Tab->setGeometry(0, 0, 737, 22);
    Tab->setFocusPolicy(Qt::NoFocus);
    Tab->setDrawBase(false);
    // The small strip gets seven fixed pages, and is disabled until enabled elsewhere.
    for (const char* page : {"prefix", "suffix", "derivative", "root", "root_composite", "synonym", "category"})
        Tab->addTab(QString::fromLatin1(page));
    Tab->setEnabled(false);

    RWframe = new QWidget(Panel);
    RWframe->setObjectName("RWframe");
    place(RWframe, 29, 315, 705, 245);
    RW = new QLabel(RWframe);
    RW->setObjectName("RW");
    place(RW, 22, 16, 683, 220);
    // The image has RW's exact size, so its pixmap fills the label.
    RWImage = QImage(683, 220, QImage::Format_RGB32);
    RWImage.fill(QColor(166, 202, 240));
    PresentRelatedWords();
    PointerPicBox = new QLabel(RWframe);
    PointerPicBox->setObjectName("PointerPicBox");
    place(PointerPicBox, 0, 8, 17, 25);
    PointerPicBox->hide();

    ScrollBarFrame = new QWidget(Panel);
    ScrollBarFrame->setObjectName("ScrollBarFrame");
    place(ScrollBarFrame, 733, 315, 31, 245);
    ScrollBar = new TFatScrollBar(ScrollBarFrame);
    ScrollBar->setObjectName("ScrollBar");
    place(ScrollBar, 10, 13, 17, 225);
    ConfigurePanelScrollBar(*ScrollBar);
    ScrollBar->hide();
}

void TMainForm::buildCommandBar() {
    MenuPanel = new QWidget(this);
    MenuPanel->setObjectName("MenuPanel");
    place(MenuPanel, 384, 9, 405, 26);
    MenuPanel->hide();
    struct Button {
        QPushButton** slot;
        const char* name;
        const char* caption;
        const char* hint;
    };
    // Each row pairs a member slot with a name, a caption and a hint; the loop stores the new
    // button through the slot.
    const Button buttons[] = {
        {&chartButton, "chartButton", "chart", "語源チャート　［ F1 ]  or ［ Ctrl + c ] "},
        {&searchButton, "searchButton", "search", "単語の検索　［ Ctrl + s ] "},
        {&SpeakButton, "SpeakButton", "speak", "発音　［ Space ] "},
        {&optionButton, "optionButton", "option", "各種設定　［ Ctrl + o ] "},
        {&resetButton, "resetButton", "reset", "単語レベルの変更　［ Ctrl + r ] "},
        {&helpButton, "helpButton", "help", "説明書の表示　［ Ctrl + h ] "},
        {&versionButton, "versionButton", "version", "バージョン情報"},
        {&quitButton, "quitButton", "quit", "終了　[ Esc ] or ［ Ctrl + q ] "},
    };
    // Buttons are 49 pixels wide at a 50-pixel step from x = 2, so the eighth sits at 352 and ends
    // at 401, inside the 405-wide panel.
    int left = 2;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), MenuPanel);
        button->setObjectName(b.name);
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setFocusPolicy(Qt::NoFocus);
        place(button, left, 0, 49, 25);
        left += 50;
        *b.slot = button;
    }
}

void TMainForm::buildLevelDialog() {
    InitialPanel = new QWidget(this);
    InitialPanel->setObjectName("InitialPanel");
    place(InitialPanel, 0, 0, 800, 600);
    fill(InitialPanel, rgb(123, 206, 234));
    InitialPanel->hide();

    Title = new QPushButton(QString::fromUtf8("開始する単語レベルを選択してください"), InitialPanel);
    Title->setObjectName("Title");
    Title->setFlat(true);
    Title->setFocusPolicy(Qt::NoFocus);
    Title->setFont(PGothicFont(18, true));
    place(Title, 60, 28, 680, 44);

    LevelsPanel = new QWidget(InitialPanel);
    LevelsPanel->setObjectName("LevelsPanel");
    place(LevelsPanel, 60, 84, 680, 416);
    {
        QPalette p = LevelsPanel->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, QColor(52, 52, 73));
        p.setColor(QPalette::ButtonText, QColor(52, 52, 73));
        LevelsPanel->setPalette(p);
        LevelsPanel->setAutoFillBackground(true);
    }
    // Levels 1 to 25 fill the left column and 26 to 50 the right; for example, n = 30 goes to x
    // 336, y 8 + 16×4 = 72.
    for (int n = 1; n <= 50; ++n) {
        auto* r = new QRadioButton(QString::fromStdString(LevelCaption(n)), LevelsPanel);
        r->setObjectName(QString("rb%1").arg(n));
        r->setFont(UiFont(11));
        const bool first = n <= 25;
        place(r, first ? 8 : 336, 8 + 16 * (first ? n - 1 : n - 26), 328, 16);
        rb[static_cast<size_t>(n - 1)] = r;
    }

    InitialDlgOK = new QPushButton(QString::fromUtf8("ＯＫ"), InitialPanel);
    InitialDlgOK->setObjectName("InitialDlgOK");
    InitialDlgOK->setFont(PGothicFont(14, true));
    place(InitialDlgOK, 310, 530, 180, 36);
    InitialDlgOK->setDefault(true);
    // OK stores the checked level; if none is checked, ChosenLevel keeps its value, which is 0
    // after RunLevelDialog's reset.
    connect(InitialDlgOK, &QPushButton::clicked, this, [this] {
        for (int n = 1; n <= 50; ++n)
            if (rb[static_cast<size_t>(n - 1)]->isChecked()) ChosenLevel = n;
    });
}

int TMainForm::RunLevelDialog() {
    ChosenLevel = 0;
    // Exclusivity is switched off for a moment because an auto-exclusive radio button cannot be
    // unchecked directly.
    for (auto* r : rb) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    InitialPanel->move(0, 0);
    InitialPanel->show();
    InitialPanel->raise();
    rb[0]->setFocus();
    QEventLoop loop;
    QTimer poll;
    // The loop ends when a level is chosen or the form is hidden. In the hidden case the dialog
    // returns 0, so closing the window during the dialog does not leave the loop running.
    connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (ChosenLevel != 0 || !isVisible()) loop.quit();
    });
    poll.start(20);
    loop.exec();
    InitialPanel->hide();
    return ChosenLevel;
}

void TMainForm::PresentPronunciationRows() {
    // The panels show copies made here, so later drawing into the images appears only after this
    // is called again.
    for (int i = 0; i < 3; ++i) OptionPRO[i]->setPixmap(QPixmap::fromImage(OptionPROImage[i]));
}

// As with the pronunciation rows, RWImage has to be presented again after each change.
void TMainForm::PresentRelatedWords() { RW->setPixmap(QPixmap::fromImage(RWImage)); }

void TMainForm::closeEvent(QCloseEvent* e) {
    // The close box goes the one way out like every other exit.
    e->ignore();
    // The close is ignored here and handed on as a signal; whatever connects to it decides how the
    // program ends.
    emit closeRequested();
}

}  // namespace morvelia

/*
 * Connects the Qt main window to the study engine. The constructor builds the form, the side
 * windows and a StudyEngine whose seams point back at this object; Create checks the screen, loads
 * the database and learner record, and starts a 50 ms timer. While startPending_ is set, the first
 * tick runs the title and start-up sequence; after that, each tick goes to the engine. The engine
 * drives the screen through the view methods below, which convert CP932 or UTF-8 text and map
 * Widget values to controls. Keys and wheel events reach DispatchKey through an application-wide
 * event filter, and quitting_ silences ticks, keys and cues once QuitWithFarewell has run.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>

#include "app/colour_theme.h"
#include "app/screen_check.h"
#include "app/wait.h"
#include "companion/sound_output_qt.h"
#include "database/sjis.h"
#include "settings/al_progress_bar.h"
#include "settings/fat_scroll_bar.h"
#include "settings/help_document.h"
#include "settings/pictures.h"
#include "settings/hanrei_form.h"
#include "settings/version_form.h"
#include "presentation/pronunciation_rows.h"

namespace morvelia {

// The engine's cue player over the program's audio output. Cues are silent
// until SetUpCues has loaded them (and without a sound device).
class AppCues : public CuePlayer {
public:
    // Forwards a cue only while ready is set. SetUpCues sets it after a successful load, and
    // QuitWithFarewell clears it before releasing the audio, so no cue reaches released cues.
    void PlayCue(std::string_view name) override {
        if (ready) audio.PlayCue(name);
    }
    AudioCues audio;
    bool ready = false;
};

namespace {

// Converts CP932 bytes to a QString. Text that fails to convert becomes an empty string, so a bad
// database entry shows as a blank panel instead of stopping the program.
QString fromCp932(std::string_view s) {
    try {
        return QString::fromStdString(cp932ToUtf8(s));
    } catch (const EncodingError&) {
        return QString();
    }
}
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Sets the window, base and button background roles and their three text roles, so labels, line
// edits and buttons all follow the same pair. Without auto-fill, the Window colour would not be
// painted behind a plain widget.
void setPanelColours(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// ---------------------------------------------------------------------------
MainWindow::MainWindow(std::filesystem::path workDir) : workDir_(std::move(workDir)) {
    // The cue player and the form must exist before the engine, which is handed *cues_ and later
    // uses the form's controls through this object.
    cues_ = std::make_unique<AppCues>();
    form_ = std::make_unique<TMainForm>();
    // The side windows exist for the whole run, created after the main window
    // in this order: about box, options, etymology window, companion download,
    // pronunciation legend.
    struct Side {
        const char* name;
        const char* caption;
    };
    // versionForm_ and hanrei_ are plain pointers into objects owned by sideForms_, so they stay
    // valid for as long as this window lives.
    auto about = std::make_unique<TVersionForm>(kRecordVersion);
    versionForm_ = about.get();
    sideForms_.push_back(std::move(about));
    for (const Side& s : {Side{"OptionForm", "   ++  option  ++"},
                          Side{"OriginForm", "   ++  Ｅｔｙｍｏｌｏｇｙ   ++  "}, Side{"DownloadAgentForm", ""}}) {
        auto w = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        w->setObjectName(s.name);
        w->setWindowTitle(QString::fromUtf8(s.caption));
        sideForms_.push_back(std::move(w));
    }
    auto legend = std::make_unique<THanreiForm>();
    hanrei_ = legend.get();
    sideForms_.push_back(std::move(legend));
    // The engine gets this object as its view, key target and record-windows seam; connectControls
    // and installShortcuts then wire the controls to it.
    engine_ = std::make_unique<StudyEngine>(db_, record_, StudySeams{clock_, random_, *cues_, companion_, *this});
    connectControls();
    installShortcuts();
    // The filter is application-wide, but insideMainWindow limits key and wheel handling to the
    // form and its children.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // A window destroyed before the start-up sequence finished, while startPending_ is still set,
    // saves nothing.
    if (form_ && !startPending_) {
        // Destroying the main window keeps the progress of the run.
        SaveResult r = record_.SaveLearnerRecord(workDir_, *this);
        (void)r;
    }
}

// Each screen message is shown, and any message at all aborts start-up with false before the
// database is touched. A database error also returns false, while learner-record messages are only
// warnings.
bool MainWindow::Create() {
    record_.RecordVersion = kRecordVersion;
    QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    const int depth = screen ? screen->depth() : 0;
    const auto screenMessages = ScreenCheckMessages(height, depth);
    for (const auto& m : screenMessages) QMessageBox::information(nullptr, "MORVELIA", fromUtf8(m));
    if (!screenMessages.empty()) return false;

    screenHeight_ = height;
    // Centre the window.
    const QRect avail = screen->geometry();
    form_->move((avail.width() - form_->width()) / 2, (avail.height() - form_->height()) / 2);

    try {
        // Text handed in through databaseText_ is moved into the loader; otherwise the loader
        // reads its default source.
        if (databaseText_.empty())
            db_.LoadDatabase();
        else
            db_.LoadDatabase(std::move(databaseText_));
    } catch (const DatabaseError& e) {
        QMessageBox::critical(nullptr, "MORVELIA",
                              QString::fromUtf8("データベース・エラー\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    LoadReport report = record_.LoadLearnerRecord(workDir_, db_, *this);
    for (const auto& m : report.messages) QMessageBox::warning(nullptr, "MORVELIA", fromUtf8(m));

    taskBar_.HideOnSmallScreen(screenHeight_);
    // The timer is only started here. Its first timeout finds startPending_ set and runs
    // runStartupSequence instead of an engine tick.
    form_->Timer->setInterval(50);
    form_->Timer->start();
    return true;
}

void MainWindow::connectControls() {
    TMainForm& f = *form_;
    connect(f.Timer, &QTimer::timeout, this, &MainWindow::onTimer);
    connect(&f, &TMainForm::closeRequested, this, &MainWindow::QuitWithFarewell);
    connect(f.quitButton, &QPushButton::clicked, this, &MainWindow::QuitWithFarewell);
    connect(f.nextButton, &QPushButton::clicked, this, [this] { engine_->NextButtonClick(); });
    connect(f.searchButton, &QPushButton::clicked, this, &MainWindow::EnterSearchMode);
    connect(f.helpButton, &QPushButton::clicked, this, &MainWindow::ShowHelp);
    connect(f.versionButton, &QPushButton::clicked, this, [this] { versionForm_->exec(); });
    connect(f.resetButton, &QPushButton::clicked, this, [this] { engine_->ResetProgress(); });
    connect(f.chartButton, &QPushButton::clicked, this, &MainWindow::ChartButtonClick);
    connect(f.SpeakButton, &QPushButton::clicked, this, &MainWindow::SpeakCurrentWord);
    for (AnswerEdit* box : {f.AnswerBox, f.searchBox})
        connect(box, &AnswerEdit::mousePressed, this, [this] {
            if (engine_->AnswerShown) SetFocus(Widget::MemoForFocus);
        });
    for (TextPanel* row : f.OptionPRO) connect(row, &TextPanel::clicked, this, &MainWindow::showLegend);
    connect(f.TabBig, &QTabBar::currentChanged, this, &MainWindow::TabBigTabChanged);
    connect(f.Tab, &QTabBar::currentChanged, this, &MainWindow::TabTabChanged);
}

void MainWindow::installShortcuts() {
    TMainForm& f = *form_;
    struct Item {
        const char* name;
        QKeySequence key;
        std::function<void()> action;
    };
    // Builds an action that clicks b only when both the command bar and that button are enabled.
    // The reset and help shortcuts below check only the command bar.
    auto whenMenu = [this](QPushButton* b) {
        return [this, b] {
            if (form_->MenuPanel->isEnabled() && b->isEnabled()) b->click();
        };
    };
    const std::vector<Item> items = {
        {"chartC1", QKeySequence("Ctrl+C"), whenMenu(f.chartButton)},
        {"searchs1", QKeySequence("Ctrl+S"), whenMenu(f.searchButton)},
        {"optionO1", QKeySequence("Ctrl+O"), whenMenu(f.optionButton)},
        {"resetR1", QKeySequence("Ctrl+R"), [this] { if (form_->MenuPanel->isEnabled()) form_->resetButton->click(); }},
        {"helpH1", QKeySequence("Ctrl+H"), [this] { if (form_->MenuPanel->isEnabled()) form_->helpButton->click(); }},
        // Quitting is always possible, whatever is enabled.
        {"quitQ1", QKeySequence("Ctrl+Q"), [this] { QuitWithFarewell(); }},
    };
    for (const auto& item : items) {
        // Each shortcut is owned by the form and fires only while the form is the active window;
        // eventFilter keeps the focused box from taking these Ctrl keys first.
        auto* s = new QShortcut(item.key, form_.get());
        s->setObjectName(item.name);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, item.action);
    }
}

// --- Timer and start-up -------------------------------------------------------
void MainWindow::onTimer() {
    // Ticks can still arrive after quitting, for example from an event loop run during a wait, and
    // are dropped.
    if (quitting_) return;
    if (startPending_) {
        runStartupSequence();
        return;
    }
    engine_->TimerTick();
}

void MainWindow::runStartupSequence() {
    TMainForm& f = *form_;
    // Stopping the timer first keeps further ticks from re-entering the sequence while it waits on
    // the title picture. Nothing in this sequence restarts the timer.
    f.Timer->stop();
    engine_->TickCount = 0;

    QImage title = LoadPicture("TITLE");
    if (!title.isNull()) f.PicBox->setPixmap(QPixmap::fromImage(title));
    f.PicBox->setGeometry(0, 0, 800, 600);
    f.PicBox->show();
    f.PicBox->raise();
    f.PicBox->repaint();

    // Quitting during the title pause abandons the rest of start-up.
    Wait(1200);
    if (quitting_) return;
    SetUpCues();
    ApplyColourTheme();
    try {
        // Pronunciation cannot be drawn without the glyph table, so a load failure ends the
        // program. glyphsLoaded_ lets DrawPronunciation skip drawing until then.
        glyphs_ = LoadGlyphTable();
        glyphsLoaded_ = true;
    } catch (const GlyphTableError& e) {
        ShowMessage("MORVELIA", e.what());
        QuitWithFarewell();
        return;
    }

    // On the first run, the level dialog comes before the study surface. If it ends in quitting or
    // halts the engine, the sequence returns with startPending_ still set.
    if (record_.FirstRun) {
        record_.FirstRun = false;
        engine_->TickCount = 0;
        f.PicBox->hide();
        engine_->SelectLevel();
        if (quitting_ || engine_->Halted) return;
    }

    f.QuestionBox->clear();
    f.QuestionBox->show();
    f.ScrollBar->hide();
    f.Panel->show();
    f.MenuPanel->show();
    f.PicBox->hide();
    startPending_ = false;

    // Mode 1 starts questioning at once. Any other mode opens search instead: StudyActive,
    // AnswerShown and a CorrectChoice of 1 are set first so that EnterSearchMode, which the button
    // click runs, gets past its guard and has a row to clear.
    if (record_.StartupMode == 1) {
        engine_->ReadyCountdown();
        if (quitting_) return;
        engine_->StartQuestionClock();
    } else {
        engine_->StudyActive = true;
        engine_->AnswerShown = true;
        engine_->CorrectChoice = 1;
        f.searchButton->click();
    }
}

void MainWindow::SetUpCues() {
    try {
        // The cue archive is read from the working directory at the learner's stored volume.
        cues_->audio.SetUpCues(record_.SoundVolume, (workDir_ / kCueArchiveName).string());
        cues_->ready = true;
    } catch (const EDDSD& e) {
        // A missing or damaged archive: say so once; study goes on without cues.
        cues_->ready = false;
        ShowMessage("MORVELIA", e.what());
    }
}

// Repaints every themed control from the colours of record_.ColourTheme. The related-words canvas
// is refilled and the pronunciation rows are redrawn with the remembered marked row, so the rows
// already on screen pick up the new theme.
void MainWindow::ApplyColourTheme() {
    TMainForm& f = *form_;
    const ColourThemeColours& t = ThemeColours(record_.ColourTheme);
    f.ResultImage->hide();
    setPanelColours(&f, t.window, Qt::white);
    setPanelColours(f.Panel, t.window, Qt::white);
    setPanelColours(f.MenuPanel, t.window, Qt::white);
    for (auto* p : {f.LevelTitle, f.MasterTitle, f.QuestionBox}) setPanelColours(p, QColor(192, 192, 192), Qt::white);
    setPanelColours(f.ZougenMemo, t.window, Qt::white);
    for (auto* b : {f.LevelBar, f.MasterBar}) {
        b->SetBarColor1(t.bar1);
        b->SetBarColor2(t.bar2);
        b->SetBarColor3(t.bar3);
        b->SetBackgroundColor(t.barBackground);
        b->SetBorderColor1(t.barBorder);
        b->SetBorderColor2(t.barBorder);
        b->SetTextColor(Qt::white);
    }
    f.Gauge->SetBarColor1(t.gauge1);
    f.Gauge->SetBarColor2(t.gauge2);
    f.Gauge->SetBarColor3(t.gauge3);
    f.Gauge->SetBackgroundColor(t.answerBox);
    f.Gauge->SetBorderColor1(t.answerBox);
    f.Gauge->SetBorderColor2(t.answerBox);
    for (auto* box : {f.AnswerBox, f.searchBox}) setPanelColours(box, t.answerBox, QColor(114, 114, 114));
    for (QPushButton* b : {f.chartButton, f.nextButton, f.searchButton, f.SpeakButton, f.optionButton,
                           f.resetButton, f.helpButton, f.versionButton, f.quitButton}) {
        b->setStyleSheet(QString("QPushButton { background: %1; color: rgb(166,202,240); border: 1px solid %2; }"
                                 "QPushButton:disabled { color: rgb(130,128,128); }"
                                 "QPushButton:pressed { background: white; color: %1; }")
                             .arg(t.button.name(), t.buttonBorder.name()));
    }
    setPanelColours(f.TabFrame, t.tabStrip, QColor(114, 114, 114));
    setPanelColours(f.TabBigFrame, t.window, QColor(114, 114, 114));
    setPanelColours(f.RWframe, t.canvas, QColor(114, 114, 114));
    setPanelColours(f.ScrollBarFrame, t.canvas, QColor(114, 114, 114));
    for (int i = 0; i < 3; ++i) {
        setPanelColours(f.OptionNumber[i], t.choiceRow, Qt::white);
        setPanelColours(f.OptionENG[i], t.choiceRow, QColor(130, 128, 128));
        setPanelColours(f.OptionJAP[i], t.choiceRow, QColor(114, 114, 114));
    }
    f.RWImage.fill(t.canvas);
    f.PresentRelatedWords();
    ClearPronunciationRows(markedRow_);
}

// --- Commands --------------------------------------------------------------------
void MainWindow::EnterSearchMode() {
    StudyEngine& e = *engine_;
    TMainForm& f = *form_;
    // Search opens only during study and never while a question is running.
    if (!e.StudyActive || e.QuestionRunning) return;
    e.AnswerShown = false;
    e.BrowseMode = true;
    companion_.PlayAnimation("Search");
    f.AnswerBox->hide();
    f.AnswerBox->clear();
    f.Tab->setEnabled(false);
    if (!e.TabBigSingle) f.TabBig->setEnabled(false);
    f.ZougenMemo->clear();
    f.ResultImage->hide();
    // All three choice rows are emptied, and their pronunciation images are cleared around the
    // correct row.
    for (int row = 1; row <= 3; ++row) {
        SetChoiceEnglish(row, "");
        SetChoiceJapanese(row, "");
    }
    ClearPronunciationRows(e.CorrectChoice);
    f.QuestionBox->clear();
    SetGauge(0);
    // The placeholder text is selected, so the first typed character replaces it.
    f.searchBox->setText("input here");
    f.searchBox->selectAll();
    f.searchBox->setFocusPolicy(Qt::StrongFocus);
    f.searchBox->show();
    f.searchBox->setFocus();
    for (QPushButton* b : {f.searchButton, f.SpeakButton, f.chartButton, f.optionButton}) b->setEnabled(false);
    // Hiding the focus sink keeps it from taking focus away from the search box.
    f.MemoForFocus->hide();
}

void MainWindow::TabTabChanged(int) {
    // Tab changes made while the engine is judging stay silent.
    if (!engine_->Judging) cues_->PlayCue("TAB");
    form_->ScrollBar->hide();
    form_->ScrollBar->SetPosition(0);
    RefreshWordPanel();
}

void MainWindow::TabBigTabChanged(int index) {
    StudyEngine& e = *engine_;
    TMainForm& f = *form_;
    // A negative index means there is no current tab, and it is ignored.
    if (index < 0) return;
    // The index is recorded even when the bar is disabled or judging is under way, so the engine
    // always knows the selected word tab.
    e.TabBigIndex = index;
    if (!f.TabBig->isEnabled() || e.Judging) return;
    cues_->PlayCue("TABBIG");
    f.ScrollBar->hide();
    f.ScrollBar->SetPosition(0);
    RefreshWordPanel();
    const int word = e.ActiveTabWord();
    DrawEtymologyChart(word);
    // Showing another word's tab switches to browse mode once: the answer box, result and choice
    // rows are cleared, and the search box is shown but cannot take focus.
    if (!e.BrowseMode) {
        // Looking at another word's tab leaves the question's rows behind.
        e.BrowseMode = true;
        f.searchBox->show();
        f.AnswerBox->hide();
        f.AnswerBox->clear();
        f.ZougenMemo->clear();
        for (int row = 1; row <= 3; ++row) {
            SetChoiceEnglish(row, "");
            SetChoiceJapanese(row, "");
        }
        f.ResultImage->hide();
        ClearPronunciationRows(e.CorrectChoice);
        f.searchBox->setFocusPolicy(Qt::NoFocus);
    }
    companion_.SpeakText(db_.MainTable[word].Word);
    // The index is checked against TabInfo because the bar's tab count and the engine's list are
    // kept separately.
    if (index < static_cast<int>(e.TabInfo.size())) e.ShowWordByNumber(e.TabInfo[static_cast<size_t>(index)].ShownWord);
}

void MainWindow::ShowHelp() {
    OpenHelpDocument();
    QCoreApplication::processEvents();
}

void MainWindow::ChartButtonClick() {
    // A click that comes less than kNextButtonGuardMs after JudgedAt is dropped.
    if (clock_.NowMs() - engine_->JudgedAt < kNextButtonGuardMs) return;
    ShowChartWindow();
}

// Each message is shown in turn, then the program ends.
void MainWindow::showDataFault(const std::vector<std::string>& messages) {
    for (const auto& m : messages) ShowMessage("MORVELIA", m);
    QuitWithFarewell();
}

// --- StudyView ------------------------------------------------------------------------
namespace {
// Maps each Widget value to its control on the form. Callers pass only the listed values; the
// trailing nullptr is reached only for a value outside them.
QWidget* widgetOf(TMainForm& f, Widget w) {
    switch (w) {
    case Widget::AnswerBox: return f.AnswerBox;
    case Widget::searchBox: return f.searchBox;
    case Widget::QuestionBox: return f.QuestionBox;
    case Widget::Gauge: return f.Gauge;
    case Widget::ResultImage: return f.ResultImage;
    case Widget::ScrollBar: return f.ScrollBar;
    case Widget::MemoForFocus: return f.MemoForFocus;
    case Widget::PointerPicBox: return f.PointerPicBox;
    case Widget::nextButton: return f.nextButton;
    case Widget::searchButton: return f.searchButton;
    case Widget::SpeakButton: return f.SpeakButton;
    case Widget::chartButton: return f.chartButton;
    case Widget::optionButton: return f.optionButton;
    case Widget::MenuPanel: return f.MenuPanel;
    case Widget::Tab: return f.Tab;
    case Widget::TabBig: return f.TabBig;
    }
    return nullptr;
}
}  // namespace

void MainWindow::SetEnabled(Widget w, bool enabled) { widgetOf(*form_, w)->setEnabled(enabled); }
void MainWindow::SetVisible(Widget w, bool visible) {
    QWidget* widget = widgetOf(*form_, w);
    // The search box can take focus only while it is visible, so a hidden box never holds keys.
    if (w == Widget::searchBox) widget->setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
    widget->setVisible(visible);
}
// Visibility is judged relative to the form, so the answer does not depend on whether the
// top-level window itself is shown.
bool MainWindow::IsVisible(Widget w) const { return widgetOf(*form_, w)->isVisibleTo(form_.get()); }
void MainWindow::SetFocus(Widget w) {
    QWidget* widget = widgetOf(*form_, w);
    widget->setFocus(Qt::OtherFocusReason);
}
void MainWindow::SetQuestionText(std::string_view cp932) { form_->QuestionBox->setText(fromCp932(cp932)); }
void MainWindow::SetQuestionFontHeight(int pixels) { form_->QuestionBox->setFont(TMainForm::UiFont(pixels)); }
void MainWindow::SetAnswerText(std::string_view utf8) { form_->AnswerBox->setText(fromUtf8(utf8)); }
// Each character below 0x80 is copied as one byte, so "abc" gives "abc". One character at or above
// 0x80 anywhere replaces the whole result with the fixed marker.
std::string MainWindow::AnswerText() const {
    // Only ASCII letters reach the box; anything else cannot be a headword.
    const QString t = form_->AnswerBox->text();
    std::string out;
    for (QChar c : t) {
        if (c.unicode() >= 0x80) return std::string("\x81\x48");  // "？": never matches a headword
        out += static_cast<char>(c.unicode());
    }
    return out;
}
void MainWindow::SetSearchText(std::string_view cp932) { form_->searchBox->setText(fromCp932(cp932)); }
void MainWindow::SetChoiceEnglish(int row, std::string_view cp932) {
    // Rows are numbered 1 to 3 and stored at index row - 1; callers must stay within that range.
    form_->OptionENG[static_cast<size_t>(row - 1)]->setText(fromCp932(cp932));
}
void MainWindow::SetChoiceJapanese(int row, std::string_view cp932) {
    form_->OptionJAP[static_cast<size_t>(row - 1)]->setText(fromCp932(cp932));
}
void MainWindow::SetChoiceJapaneseFontHeight(int row, int height) {
    // A negative height is taken by its size, so -12 and 12 both give a 12-pixel font.
    form_->OptionJAP[static_cast<size_t>(row - 1)]->setFont(TMainForm::UiFont(height < 0 ? -height : height));
}
void MainWindow::SetChoiceNumberEnabled(int row, bool enabled) {
    form_->OptionNumber[static_cast<size_t>(row - 1)]->setEnabled(enabled);
}
// Only the Window role of the number, English and Japanese panels of the row changes, and only
// when the colours carry a panel colour.
void MainWindow::applyRowPanelColours(int row, const RowPanelColours& colours) {
    const size_t i = static_cast<size_t>(row - 1);
    for (QWidget* w : {static_cast<QWidget*>(form_->OptionNumber[i]), static_cast<QWidget*>(form_->OptionENG[i]),
                       static_cast<QWidget*>(form_->OptionJAP[i])}) {
        if (!colours.panel) continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, *colours.panel);
        w->setPalette(p);
    }
}
std::array<QImage*, 3> rowImages(TMainForm& f) {
    return {&f.OptionPROImage[0], &f.OptionPROImage[1], &f.OptionPROImage[2]};
}
void MainWindow::ClearPronunciationRows(int markedRow) {
    // The marked row is remembered so ApplyColourTheme can redraw the rows in the same state.
    markedRow_ = markedRow;
    const ColourThemeColours& t = ThemeColours(record_.ColourTheme);
    // Every row panel goes back to the theme's colour; the marked row then
    // takes the idle fill.
    for (int row = 1; row <= 3; ++row) applyRowPanelColours(row, RowPanelColours{QColor(), t.choiceRow});
    // The row images are cleared by the presentation module, which returns the panel colours each
    // row should take; these are applied before the images are painted onto the labels.
    const auto colours = morvelia::ClearPronunciationRows(rowImages(*form_), record_.ColourTheme, markedRow);
    for (int row = 1; row <= 3; ++row) applyRowPanelColours(row, colours[static_cast<size_t>(row - 1)]);
    form_->PresentPronunciationRows();
}
void MainWindow::HighlightPronunciationRow(int row) {
    // Panel colours are applied only when the highlight returns them, but the images are repainted
    // either way.
    if (auto colours = morvelia::HighlightPronunciationRow(rowImages(*form_), row)) applyRowPanelColours(row, *colours);
    form_->PresentPronunciationRows();
}
void MainWindow::DrawPronunciation(int row, int word) {
    // Rows outside 1 to 3, or any row before the glyph table is loaded, draw nothing.
    if (row < 1 || row > 3 || !glyphsLoaded_) return;
    QImage& img = form_->OptionPROImage[static_cast<size_t>(row - 1)];
    try {
        // The pronunciation of the word's MainTable entry is drawn 4 pixels in from the image's
        // top-left corner, in the learner's chosen display form.
        morvelia::DrawPronunciation(img, 4, 4, db_.MainTable[word], record_.PronDisplay, glyphs_);
    } catch (const UnknownPronunciationToken& e) {
        // On an unknown token, whatever was already drawn is shown, the error is reported and the
        // program ends.
        form_->PresentPronunciationRows();
        QMessageBox::critical(form_.get(), "MORVELIA", e.message());
        QuitWithFarewell();
        return;
    }
    form_->PresentPronunciationRows();
}
void MainWindow::showLegend() {
    // The legend is hidden before being shown again; if it cannot be shown, its last error is
    // reported.
    hanrei_->hide();
    if (!hanrei_->ShowLegend()) QMessageBox::critical(form_.get(), "MORVELIA", hanrei_->lastError());
}
void MainWindow::SetGauge(int position) { form_->Gauge->SetPosition(position); }
void MainWindow::SetLevelBar(int position) {
    form_->LevelBar->SetPosition(position);
    // repaint paints the bar at once instead of queuing an update, so the new position shows even
    // before control returns to the event loop.
    form_->LevelBar->repaint();
}
void MainWindow::SetMasteryBar(int position) {
    form_->MasterBar->SetPosition(position);
    form_->MasterBar->repaint();
}
void MainWindow::SetResultText(std::string_view utf8) { form_->ZougenMemo->setText(fromUtf8(utf8)); }
void MainWindow::SetResultHint(std::string_view utf8) { form_->ZougenMemo->setToolTip(fromUtf8(utf8)); }
void MainWindow::SetResultPicture(ResultPicture picture) {
    QImage img = LoadPicture(picture == ResultPicture::CORRECT ? "CORRECT" : "WRONG");
    form_->ResultImage->setPixmap(QPixmap::fromImage(img));
    form_->ResultImage->show();
}
void MainWindow::SetTabBigCaptions(const std::vector<std::string>& cp932) {
    QTabBar* bar = form_->TabBig;
    // Blocking signals while the tabs are rebuilt keeps removeTab and addTab from reaching
    // TabBigTabChanged, which would play a cue and switch to browse mode.
    const QSignalBlocker block(bar);
    while (bar->count() > 0) bar->removeTab(0);
    for (const auto& c : cp932) bar->addTab(fromCp932(c));
}
void MainWindow::SelectTabBig(int index) {
    // A selection made by the engine does not run TabBigTabChanged.
    const QSignalBlocker block(form_->TabBig);
    form_->TabBig->setCurrentIndex(index);
}
void MainWindow::SetTabBigLook(TabBigLook look) {
    const ColourThemeColours& t = ThemeColours(record_.ColourTheme);
    QTabBar* bar = form_->TabBig;
    switch (look) {
    // In the Plain and Single looks, the captions are drawn in the window colour on the window
    // colour, so the tabs blend into the background.
    case TabBigLook::Plain:
    case TabBigLook::Single:
        bar->setStyleSheet(QString("QTabBar::tab { background: %1; color: %1; border: none; }").arg(t.window.name()));
        break;
    case TabBigLook::Themed:
        bar->setStyleSheet(QString("QTabBar::tab { background: %1; color: rgb(114,114,114); padding: 2px 8px; }"
                                   "QTabBar::tab:selected { background: %2; color: white; }")
                               .arg(t.tabStrip.name(), t.tabUnselected.name()));
        break;
    }
}
void MainWindow::ResetScrollBar() { form_->ScrollBar->SetPosition(0); }
void MainWindow::ClearRelatedWordsImage() {
    form_->RWImage.fill(ThemeColours(record_.ColourTheme).canvas);
    form_->PresentRelatedWords();
}
void MainWindow::RefreshWordPanel() {}
void MainWindow::DrawEtymologyChart(int) {}
void MainWindow::ShowMessage(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, fromUtf8(caption), fromUtf8(text), QMessageBox::Ok, form_.get());
    box.exec();
}
bool MainWindow::AskYesCancel(std::string_view text) {
    QMessageBox box(QMessageBox::Question, "MORVELIA", fromUtf8(text), QMessageBox::Yes | QMessageBox::Cancel,
                    form_.get());
    return box.exec() == QMessageBox::Yes;
}
int MainWindow::AskLevel() {
    // Returns 0, the dialog's "none chosen" value, when quitting before or during the dialog, so
    // the engine never receives a level after quitting.
    if (quitting_) return 0;
    const int level = form_->RunLevelDialog();
    return quitting_ ? 0 : level;
}
void MainWindow::SetTimerInterval(int ms) { form_->Timer->setInterval(ms); }
void MainWindow::StartTimer() { form_->Timer->start(); }
void MainWindow::StopTimer() { form_->Timer->stop(); }
void MainWindow::Wait(int ms) { WaitWithoutInput(ms); }

void MainWindow::QuitWithFarewell() {
    // Runs once: later calls, from the close button, Ctrl+Q or an error path, return at once.
    if (quitting_) return;
    quitting_ = true;
    taskBar_.Restore();
    form_->Timer->stop();
    // Cues are disabled before they are released, so no cue reaches released audio.
    cues_->ready = false;
    cues_->audio.ReleaseCues();
    // An EndProgram hook, when set, replaces leaving the event loop with exit code 0.
    if (EndProgram)
        EndProgram();
    else
        QCoreApplication::exit(0);
}

// Only the first failure in a row is reported. A successful save clears the flag, so the next
// failure is reported again.
void MainWindow::SaveLearnerRecord() {
    SaveResult r = record_.SaveLearnerRecord(workDir_, *this);
    if (!r.ok) {
        // Tell the learner once per failure streak; study goes on.
        if (!lastSaveFailed_) ShowMessage("MORVELIA", r.message);
        lastSaveFailed_ = true;
    } else {
        lastSaveFailed_ = false;
    }
}

// --- KeyTarget ----------------------------------------------------------------------
bool MainWindow::StudyActive() const { return engine_->StudyActive; }
bool MainWindow::AnswerShown() const { return engine_->AnswerShown; }
bool MainWindow::ChoicesShown() const { return engine_->ChoicesShown; }
bool MainWindow::SearchBoxHasFocus() const { return form_->searchBox->hasFocus(); }
bool MainWindow::QuestionBoxEmpty() const { return form_->QuestionBox->text().isEmpty(); }
bool MainWindow::TabBigCycles() const { return form_->TabBig->isEnabled() && !engine_->TabBigSingle; }
bool MainWindow::TabEnabled() const { return form_->Tab->isEnabled(); }
bool MainWindow::ScrollBarVisible() const { return form_->ScrollBar->isVisibleTo(form_.get()); }

void MainWindow::SearchEnter() {
    TMainForm& f = *form_;
    // The answer is marked as shown before the lookup, and the search box loses focus while the
    // engine looks up the word.
    engine_->AnswerShown = true;
    f.searchBox->setFocusPolicy(Qt::NoFocus);
    f.MemoForFocus->show();
    const QByteArray typed = f.searchBox->text().toUtf8();
    std::string cp932;
    try {
        cp932 = utf8ToCp932(std::string_view(typed.constData(), static_cast<size_t>(typed.size())));
    } catch (const EncodingError&) {
        cp932.clear();
    }
    // Empty or unconvertible input leaves nothing to look up; the box takes focus again so the
    // learner can retype.
    if (cp932.empty()) {
        f.searchBox->setFocusPolicy(Qt::StrongFocus);
        return;
    }
    // A word that is not found returns focus to the search box for another try.
    if (!engine_->FindTypedWord(cp932)) {
        f.searchBox->setFocusPolicy(Qt::StrongFocus);
        f.searchBox->setFocus();
    }
}
void MainWindow::ShowChartWindow() {}
void MainWindow::SpeakCurrentWord() {}
void MainWindow::ClickNext() { engine_->NextButtonClick(); }
void MainWindow::JudgeTypedAnswer() { engine_->SubmitTypedAnswer(); }
void MainWindow::PlayTypeCue() { cues_->PlayCue("TYPE"); }
void MainWindow::NextBigTab() {
    TMainForm& f = *form_;
    // Focus first moves to the sink, out of the search box. Setting the index then runs
    // TabBigTabChanged. The index wraps, so with 3 tabs, tab 2 is followed by tab 0.
    f.MemoForFocus->show();
    f.MemoForFocus->setFocus();
    const int n = f.TabBig->count();
    if (n > 0) f.TabBig->setCurrentIndex((f.TabBig->currentIndex() + 1) % n);
}
void MainWindow::NextPage() {
    TMainForm& f = *form_;
    f.MemoForFocus->show();
    f.MemoForFocus->setFocus();
    // The page tabs are taken as seven, and the index wraps, so page 6 is followed by page 0.
    f.Tab->setCurrentIndex((f.Tab->currentIndex() + 1) % 7);
}
// Adding 6 steps back one page without a negative remainder: page 0 goes to page 6.
void MainWindow::PreviousPage() { form_->Tab->setCurrentIndex((form_->Tab->currentIndex() + 6) % 7); }
void MainWindow::FocusSearchBox() {
    form_->searchBox->setFocusPolicy(Qt::StrongFocus);
    form_->searchBox->setFocus();
}
void MainWindow::ScrollPanel(int delta) {
    TFatScrollBar* bar = form_->ScrollBar;
    const int pos = bar->Position() + delta;
    // A position outside 0 to Max is ignored, not clamped. At position 0, a delta of -1 leaves the
    // bar where it is.
    if (pos < 0 || pos > bar->Max()) return;
    bar->SetPosition(pos);
    RefreshWordPanel();
}

// --- RecordWindows ----------------------------------------------------------------
WindowPosition MainWindow::MainWindowPosition() const {
    const QPoint p = form_->pos();
    // MoveMainWindow takes Left as x and Top as y, so a stored position moves the window back to
    // where it was read.
    return WindowPosition{p.y(), p.x()};
}
void MainWindow::MoveMainWindow(WindowPosition stored) { form_->move(stored.Left, stored.Top); }
bool MainWindow::EtymologyWindowLive() const {
    // The etymology window's bounds are worth keeping only once it has been
    // placed on screen; until the chart exists they are the remembered ones.
    return false;
}
WindowBounds MainWindow::EtymologyWindowBounds() const {
    return WindowBounds{record_.OriginTop, record_.OriginLeft, record_.OriginWidth, record_.OriginHeight};
}

// --- Keys -----------------------------------------------------------------------------
int KeyCodeFromQt(int key, Qt::KeyboardModifiers mods) {
    // Keypad keys are tested first, so keypad digits, operators and Enter get their own codes
    // before the general digit and key rules.
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return vk::Numpad0 + (key - Qt::Key_0);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        case Qt::Key_Enter: return vk::Enter;
        default: break;
        }
    }
    // Letters and digits map onto consecutive codes: Key_C gives 0x41 + 2 = 0x43, and Key_7 gives
    // 0x30 + 7 = 0x37.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vk::Backspace;
    // Tab and Backtab give the same code, as do Return and Enter, so the dispatcher cannot tell
    // them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Enter;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Super_L:
    case Qt::Key_Meta: return vk::LeftWindows;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Apostrophe: return 0xDE;
    default: return key > 0 && key < 0x80 ? 0xBA : 0xFF;  // punctuation and the rest: never typed
    }
}

// True for the form and any widget inside it. The side windows are separate top-level windows and
// are left to themselves.
bool MainWindow::insideMainWindow(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    return w && (w == form_.get() || form_->isAncestorOf(w));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && insideMainWindow(watched)) {
        // The menu's shortcuts come before the edit commands of the focused
        // box (Ctrl+C is the chart, not copy), whether or not they act.
        auto* ke = static_cast<QKeyEvent*>(event);
        // The keypad flag is removed so keypad Ctrl combinations match too, while Ctrl with Shift
        // or Alt passes on untouched.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
            switch (ke->key()) {
            case Qt::Key_C:
            case Qt::Key_S:
            case Qt::Key_O:
            case Qt::Key_R:
            case Qt::Key_H:
            case Qt::Key_Q:
                // Ignoring the override and consuming the event means the focused box does not
                // claim the key, so the matching QShortcut fires.
                ke->ignore();
                return true;
            default:
                break;
            }
        }
    }
    if (watched == form_.get()) {
        // The taskbar is hidden again each time the window is activated and restored each time it
        // loses activation.
        if (event->type() == QEvent::WindowActivate) {
            taskBar_.HideOnSmallScreen(screenHeight_);
        } else if (event->type() == QEvent::WindowDeactivate) {
            taskBar_.Restore();
            // Leaving the window for the chart (or anything else) while an
            // answer is on display sounds the chart cue.
            if (engine_->AnswerShown && !quitting_) cues_->PlayCue("CHART");
        }
    }
    if (event->type() == QEvent::Wheel && insideMainWindow(watched) && !quitting_) {
        // The wheel over the related-words list scrolls it like Up and Down.
        auto* we = static_cast<QWheelEvent*>(event);
        // The list's rectangle is built in form coordinates by adding the offsets of Panel,
        // RWframe and RW, and it reaches 15 pixels below RW. The strict comparisons leave out the
        // edge pixels.
        const QPoint p = form_->mapFromGlobal(we->globalPosition().toPoint());
        const QRect rw(form_->Panel->x() + form_->RWframe->x() + form_->RW->x(),
                       form_->Panel->y() + form_->RWframe->y() + form_->RW->y(), form_->RW->width(),
                       form_->RW->height());
        if (p.x() > rw.left() && p.x() < rw.left() + rw.width() && p.y() > rw.top() &&
            p.y() < rw.top() + rw.height() + 15) {
            // An upward wheel turn acts as Up, and any other turn as Down.
            const int code = we->angleDelta().y() > 0 ? vk::Up : vk::Down;
            DispatchKey(code, *this);
        }
        // Every wheel event inside the window is consumed, including those outside the list.
        return true;
    }
    if (event->type() != QEvent::KeyPress || !insideMainWindow(watched) || quitting_) return false;
    // When a child of the form has focus, a key seen at the form is left alone; it is handled when
    // it reaches that child, so it is not dispatched twice.
    if (watched == form_.get() && form_->focusWidget() && form_->focusWidget() != form_.get()) return false;
    return handleKeyPress(watched, static_cast<QKeyEvent*>(event));
}

bool MainWindow::handleKeyPress(QObject* receiver, QKeyEvent* e) {
    // Alt combinations belong to the system menu; a key held with Ctrl goes
    // through the dispatcher like the bare key (Ctrl+Enter judges, Ctrl+2
    // before the choices does nothing).
    if (e->modifiers().testFlag(Qt::AltModifier)) return false;
    // The key's modifiers pass through, so keypad keys get their own codes.
    const int code = KeyCodeFromQt(e->key(), e->modifiers());
    if (code == 0) return false;
    if (DispatchKey(code, *this)) return true;
    // Passed on with Ctrl: no character is typed; the edit commands (select
    // all, copy, paste) stay the box's own.
    if (e->modifiers().testFlag(Qt::ControlModifier)) return code == vk::Tab;
    // Passed on: the character handler of the answer and search boxes.
    TMainForm& f = *form_;
    if (receiver == f.AnswerBox || receiver == f.searchBox) {
        const QString text = e->text();
        // A single 1, 2 or 3 picks that choice while the choices are shown and the search box is
        // hidden: typing 2 calls SubmitChoice(2).
        if (text.size() == 1 && text[0] >= QChar('1') && text[0] <= QChar('3') && engine_->ChoicesShown &&
            !f.searchBox->isVisible()) {
            engine_->SubmitChoice(text[0].unicode() - '0');
            return true;
        }
        if (receiver == f.AnswerBox) {
            // Letters and the keypad's characters are typed into the answer box.
            if (code == vk::Backspace) return false;
            if (text.size() != 1 || !AnswerBoxTakesCharacter(code, text[0].unicode())) return true;
        }
    }
    if (code == vk::Tab) return true;  // focus never wanders with Tab
    return false;
}

}  // namespace morvelia

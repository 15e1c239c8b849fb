// The program's owner of everything that lives for the whole run: the word
// database, the learner record, the study engine and the main window with its
// side windows. It is the study engine's view (what the screen shows), the key
// dispatcher's target and the record's source of window positions, and runs
// the start-up sequence on the main timer's first tick.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/key_dispatch.h"
#include "app/main_form.h"
#include "app/task_bar.h"
#include "database/database.h"
#include "learner/learner_record.h"
#include "presentation/glyph_table.h"
#include "study/seams.h"
#include "study/study_engine.h"
#include "study/system_seams.h"

class THanreiForm;

namespace morvelia {

class AppCues;
class AppPronunciation;

// The companion is not on screen yet: it accepts every request and does nothing.
class SilentCompanion : public Companion {
public:
    void PlayAnimation(std::string_view) override {}
    void SpeakText(std::string_view) override {}
    void ClearSpeakRequest() override {}
};

class MainWindow : public QObject, public StudyView, public KeyTarget, public RecordWindows {
    Q_OBJECT
public:
    // `workDir` holds the learner record, the sound archive and the guide.
    explicit MainWindow(std::filesystem::path workDir);
    // Loads this database text instead of the embedded one (tests, tools).
    void UseDatabaseText(std::string text) { databaseText_ = std::move(text); }
    // What ending the program does once the farewell is over (by default the
    // application's event loop ends; tests record it instead).
    std::function<void()> EndProgram;
    ~MainWindow() override;

    // Creation: checks the screen, loads the database and the learner record,
    // starts the main timer. False when the program must end (the learner has
    // been told why).
    bool Create();
    TMainForm& form() { return *form_; }
    StudyEngine& engine() { return *engine_; }
    LearnerRecord& record() { return record_; }
    const Database& database() const { return db_; }
    bool StartPending() const { return startPending_; }
    bool Quitting() const { return quitting_; }

    // Command bar and menu actions.
    void EnterSearchMode();
    void ShowHelp();
    void ChartButtonClick();
    // The learner switches a tab of the small page strip or the big word strip.
    void TabTabChanged(int index);
    void TabBigTabChanged(int index);

    // --- StudyView ------------------------------------------------------------
    void SetEnabled(Widget w, bool enabled) override;
    void SetVisible(Widget w, bool visible) override;
    bool IsVisible(Widget w) const override;
    void SetFocus(Widget w) override;
    void SetQuestionText(std::string_view cp932) override;
    void SetQuestionFontHeight(int pixels) override;
    void SetAnswerText(std::string_view utf8) override;
    std::string AnswerText() const override;
    void SetSearchText(std::string_view cp932) override;
    void SetChoiceEnglish(int row, std::string_view cp932) override;
    void SetChoiceJapanese(int row, std::string_view cp932) override;
    void SetChoiceJapaneseFontHeight(int row, int height) override;
    void SetChoiceNumberEnabled(int row, bool enabled) override;
    void ClearPronunciationRows(int markedRow) override;
    void HighlightPronunciationRow(int row) override;
    void DrawPronunciation(int row, int word) override;
    void SetGauge(int position) override;
    void SetLevelBar(int position) override;
    void SetMasteryBar(int position) override;
    void SetResultText(std::string_view utf8) override;
    void SetResultHint(std::string_view utf8) override;
    void SetResultPicture(ResultPicture picture) override;
    void SetTabBigCaptions(const std::vector<std::string>& cp932) override;
    void SelectTabBig(int index) override;
    void SetTabBigLook(TabBigLook look) override;
    void ResetScrollBar() override;
    void ClearRelatedWordsImage() override;
    void RefreshWordPanel() override;
    void DrawEtymologyChart(int word) override;
    void ShowMessage(std::string_view captionUtf8, std::string_view textUtf8) override;
    bool AskYesCancel(std::string_view textUtf8) override;
    int AskLevel() override;
    void SetTimerInterval(int ms) override;
    void StartTimer() override;
    void StopTimer() override;
    void Wait(int ms) override;
    void QuitWithFarewell() override;
    void SaveLearnerRecord() override;

    // --- KeyTarget --------------------------------------------------------------
    bool StudyActive() const override;
    bool AnswerShown() const override;
    bool ChoicesShown() const override;
    bool SearchBoxHasFocus() const override;
    bool QuestionBoxEmpty() const override;
    bool TabBigCycles() const override;
    bool TabEnabled() const override;
    bool ScrollBarVisible() const override;
    void SearchEnter() override;
    void ShowChartWindow() override;
    void SpeakCurrentWord() override;
    void ClickNext() override;
    void JudgeTypedAnswer() override;
    void PlayTypeCue() override;
    void NextBigTab() override;
    void NextPage() override;
    void PreviousPage() override;
    void FocusSearchBox() override;
    void ScrollPanel(int delta) override;

    // --- RecordWindows ----------------------------------------------------------
    WindowPosition MainWindowPosition() const override;
    void MoveMainWindow(WindowPosition stored) override;
    bool EtymologyWindowLive() const override;
    WindowBounds EtymologyWindowBounds() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTimer();
    void runStartupSequence();
    void ApplyColourTheme();
    void SetUpCues();
    void connectControls();
    void installShortcuts();
    bool insideMainWindow(QObject* o) const;
    bool handleKeyPress(QObject* receiver, class QKeyEvent* e);
    void showDataFault(const std::vector<std::string>& messages);
    void applyRowPanelColours(int row, const struct RowPanelColours& colours);
    void showLegend();
    std::filesystem::path workDir_;
    std::string databaseText_;

    Database db_;
    LearnerRecord record_;
    SteadyClock clock_;
    ClockSeededRandom random_{clock_};
    SilentCompanion companion_;
    std::unique_ptr<AppCues> cues_;
    std::unique_ptr<TMainForm> form_;
    std::vector<std::unique_ptr<QWidget>> sideForms_;
    std::unique_ptr<StudyEngine> engine_;
    GlyphTable glyphs_;
    bool glyphsLoaded_ = false;
    ::THanreiForm* hanrei_ = nullptr;  // one of sideForms_
    class TVersionForm* versionForm_ = nullptr;  // one of sideForms_

    TaskBar taskBar_;
    int screenHeight_ = 0;
    bool startPending_ = true;
    bool quitting_ = false;
    bool lastSaveFailed_ = false;
    int markedRow_ = 0;
    int highlightedRow_ = 0;
};

// Maps a key event onto the classic virtual-key code the dispatcher uses
// (0 when the key has none).
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace morvelia

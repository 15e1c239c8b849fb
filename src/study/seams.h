// What the study engine needs from the world around it: a clock, a random
// source, the sound cues, the companion and the screen. The program supplies
// Qt-backed implementations; tests supply fakes that record every call.
//
// Text encoding at these seams:
//   - parameters named `cp932` carry CP932 bytes: database texts (headwords,
//     meanings, the question text) and anything built from them;
//   - parameters named `utf8` carry the program's own messages and captions;
//   - cue, animation and speech texts are ASCII (identical in both).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvelia {

class Clock {
public:
    virtual ~Clock() = default;
    // A millisecond clock (monotonic); question times and the 400 ms guard use it.
    virtual int64_t NowMs() = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer 0..n-1 (n >= 1).
    virtual int Random(int n) = 0;
    // Re-seeds from the clock; called before each question's word choice.
    virtual void Reseed() = 0;
};

class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    // One of the cue names ("AGAIN", "START", "REVIEW", "MASTER", "CORRECT", "WRONG", "TYPE", ...).
    virtual void PlayCue(std::string_view name) = 0;
};

class Companion {
public:
    virtual ~Companion() = default;
    virtual void PlayAnimation(std::string_view name) = 0;
    // Headwords are passed as stored (a homograph digit included); the
    // companion strips the digit before speaking.
    virtual void SpeakText(std::string_view cp932) = 0;
    // The learner's request to hear the word is dropped when the next question
    // is asked.
    virtual void ClearSpeakRequest() = 0;
};

// Controls the engine enables, shows, hides or focuses.
enum class Widget {
    AnswerBox,
    searchBox,
    QuestionBox,
    Gauge,
    ResultImage,
    ScrollBar,
    MemoForFocus,
    PointerPicBox,
    nextButton,
    searchButton,
    SpeakButton,
    chartButton,
    optionButton,
    MenuPanel,
    Tab,
    TabBig,
};

enum class ResultPicture { CORRECT, WRONG };

// How the big word tab strip is coloured.
enum class TabBigLook {
    Plain,   // a new question: the strip takes the main window's colour
    Single,  // one tab for the question word: its font takes the main window's colour too
    Themed,  // the colour theme's tab font, first-tab colour and background
};

// Everything the study screen shows or does for the engine.
class StudyView {
public:
    virtual ~StudyView() = default;

    // --- Controls -------------------------------------------------------------
    virtual void SetEnabled(Widget w, bool enabled) = 0;
    virtual void SetVisible(Widget w, bool visible) = 0;
    virtual bool IsVisible(Widget w) const = 0;
    virtual void SetFocus(Widget w) = 0;

    // --- Question, answer and search boxes ----------------------------------
    // The whole text of the question box (an empty text clears it).
    virtual void SetQuestionText(std::string_view cp932) = 0;
    virtual void SetQuestionFontHeight(int pixels) = 0;
    // " READY?", " GO！" or empty.
    virtual void SetAnswerText(std::string_view utf8) = 0;
    // What the learner typed (letters only reach it).
    virtual std::string AnswerText() const = 0;  // cp932
    virtual void SetSearchText(std::string_view cp932) = 0;

    // --- Choice rows 1..3 -----------------------------------------------------
    virtual void SetChoiceEnglish(int row, std::string_view cp932) = 0;
    virtual void SetChoiceJapanese(int row, std::string_view cp932) = 0;
    virtual void SetChoiceJapaneseFontHeight(int row, int height) = 0;  // -14 after a judgement
    virtual void SetChoiceNumberEnabled(int row, bool enabled) = 0;
    // Pronunciation rows: all three in the idle look with `markedRow`
    // (CorrectChoice, 0 = none) marked; the row in the highlighted look; a
    // word's pronunciation drawn into a row's image at (4, 4).
    virtual void ClearPronunciationRows(int markedRow) = 0;
    virtual void HighlightPronunciationRow(int row) = 0;
    virtual void DrawPronunciation(int row, int word) = 0;

    // --- Bars and the result line -------------------------------------------
    virtual void SetGauge(int position) = 0;        // 0..100
    virtual void SetLevelBar(int position) = 0;     // 0..5000
    virtual void SetMasteryBar(int position) = 0;   // 0..1000 (the engine never passes other values)
    virtual void SetResultText(std::string_view utf8) = 0;  // ZougenMemo
    virtual void SetResultHint(std::string_view utf8) = 0;
    virtual void SetResultPicture(ResultPicture picture) = 0;  // also show ResultImage

    // --- Word panels ------------------------------------------------------------
    // The big word tabs: the captions (headwords) in order, which one is
    // selected, and the strip's colours. Selecting here is the program's own
    // choice and must not run the learner's tab-change handler.
    virtual void SetTabBigCaptions(const std::vector<std::string>& cp932) = 0;
    virtual void SelectTabBig(int index) = 0;
    virtual void SetTabBigLook(TabBigLook look) = 0;
    virtual void ResetScrollBar() = 0;              // position 0 (visibility through SetVisible)
    virtual void ClearRelatedWordsImage() = 0;      // RW from (0,0) to (683,220)
    virtual void RefreshWordPanel() = 0;
    virtual void DrawEtymologyChart(int word) = 0;  // the word of the active big tab

    // --- Dialogs --------------------------------------------------------------
    // A message box with an OK button; an empty caption means the program's title.
    virtual void ShowMessage(std::string_view captionUtf8, std::string_view textUtf8) = 0;
    // Yes/Cancel; true for Yes.
    virtual bool AskYesCancel(std::string_view textUtf8) = 0;
    // The level dialog: blocks (the window stays responsive) until a level
    // 1..50 is chosen and confirmed. Returns 0 only when the program is ending.
    virtual int AskLevel() = 0;

    // --- The question clock (the window's timer) ----------------------------
    virtual void SetTimerInterval(int ms) = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;

    // --- Time and the way out -------------------------------------------------
    // Waits in place: the window keeps painting but takes no input meanwhile.
    virtual void Wait(int ms) = 0;
    // The one way out (the companion's farewell, then the program ends).
    virtual void QuitWithFarewell() = 0;
    // Writes the learner record (the same whole, atomic write as at shut-down)
    // and tells the learner if it failed. Called after every judged answer and
    // after a level is chosen.
    virtual void SaveLearnerRecord() = 0;
};

}  // namespace morvelia

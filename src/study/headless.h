// Seams that show nothing: a hand-driven clock, silent cues and companion, and
// a view that only keeps what it was told. The course simulator, benchmarks
// and tests run the engine on them; tests add recording on top.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "study/seams.h"

namespace morvelia {

// A clock the caller moves by hand: NowMs returns `now`, which changes only through Advance or a
// direct assignment.
class ManualClock : public Clock {
public:
    int64_t NowMs() override { return now; }
    void Advance(int64_t ms) { now += ms; }
    int64_t now = 1'000'000;
};

class SilentCues : public CuePlayer {
public:
    void PlayCue(std::string_view) override {}
};

class SilentCompanion : public Companion {
public:
    void PlayAnimation(std::string_view) override {}
    void SpeakText(std::string_view) override {}
    void ClearSpeakRequest() override {}
};

// Keeps the screen's state; Wait() advances the clock it was given.
class HeadlessView : public StudyView {
public:
    // The clock may be null; Wait then only counts milliseconds and moves no time.
    explicit HeadlessView(ManualClock* clock = nullptr) : clock_(clock) {}

    void SetEnabled(Widget w, bool enabled) override { Enabled[w] = enabled; }
    void SetVisible(Widget w, bool visible) override { Visible[w] = visible; }
    // A widget that was never given a visibility reads as hidden.
    bool IsVisible(Widget w) const override {
        auto it = Visible.find(w);
        return it != Visible.end() && it->second;
    }
    void SetFocus(Widget w) override { Focus = w; }

    // Every setter only stores its value in the public fields below, so a test reads the screen's
    // state straight from them.
    void SetQuestionText(std::string_view cp932) override { QuestionBox.assign(cp932); }
    void SetQuestionFontHeight(int pixels) override { QuestionFontHeight = pixels; }
    void SetAnswerText(std::string_view utf8) override { AnswerBox.assign(utf8); }
    std::string AnswerText() const override { return AnswerBox; }
    void SetSearchText(std::string_view cp932) override { SearchBox.assign(cp932); }

    // Rows index four-entry arrays through at(), so any row outside 0..3 throws std::out_of_range;
    // the engine passes rows 1..3, and entry 0 goes unused.
    void SetChoiceEnglish(int row, std::string_view cp932) override { English.at(static_cast<size_t>(row)).assign(cp932); }
    void SetChoiceJapanese(int row, std::string_view cp932) override { Japanese.at(static_cast<size_t>(row)).assign(cp932); }
    void SetChoiceJapaneseFontHeight(int row, int height) override { JapaneseFont.at(static_cast<size_t>(row)) = height; }
    void SetChoiceNumberEnabled(int row, bool enabled) override { NumberEnabled.at(static_cast<size_t>(row)) = enabled; }
    // The pronunciation, scroll-bar, panel and chart calls keep no state here, so a test cannot
    // observe them.
    void ClearPronunciationRows(int) override {}
    void HighlightPronunciationRow(int) override {}
    void DrawPronunciation(int, int) override {}

    void SetGauge(int position) override { Gauge = position; }
    void SetLevelBar(int position) override { LevelBar = position; }
    void SetMasteryBar(int position) override { MasteryBar = position; }
    void SetResultText(std::string_view utf8) override { ResultText.assign(utf8); }
    void SetResultHint(std::string_view utf8) override { ResultHint.assign(utf8); }
    // Setting the picture also marks ResultImage visible, as the StudyView contract asks.
    void SetResultPicture(ResultPicture picture) override {
        Picture = picture;
        Visible[Widget::ResultImage] = true;
    }

    void SetTabBigCaptions(const std::vector<std::string>& cp932) override { TabCaptions = cp932; }
    void SelectTabBig(int index) override { SelectedTab = index; }
    void SetTabBigLook(TabBigLook look) override { TabLook = look; }
    void ResetScrollBar() override {}
    void ClearRelatedWordsImage() override {}
    void RefreshWordPanel() override {}
    void DrawEtymologyChart(int) override {}

    // Messages are kept in call order as caption and text pairs.
    void ShowMessage(std::string_view captionUtf8, std::string_view textUtf8) override {
        Messages.emplace_back(std::string(captionUtf8), std::string(textUtf8));
    }
    // Each question is recorded, and every one gets YesToQuestions as its answer, so a reset goes
    // ahead unless a test sets that field to false.
    bool AskYesCancel(std::string_view textUtf8) override {
        Questions.emplace_back(textUtf8);
        return YesToQuestions;
    }
    // Each call is counted. Queued LevelAnswers are used front first, and DefaultLevel answers
    // every call after that. A DefaultLevel of 0 makes the engine treat the dialog as closed by
    // the program ending, so it halts.
    int AskLevel() override {
        ++LevelDialogs;
        if (LevelAnswers.empty()) return DefaultLevel;
        int level = LevelAnswers.front();
        LevelAnswers.pop_front();
        return level;
    }

    void SetTimerInterval(int ms) override { TimerInterval = ms; }
    void StartTimer() override { TimerRunning = true; }
    void StopTimer() override { TimerRunning = false; }

    // Returns at once: it adds to WaitedMs and moves the clock by the same amount, so time checks
    // such as the engine's 400 ms next-button guard see the waited time.
    void Wait(int ms) override {
        WaitedMs += ms;
        if (clock_) clock_->Advance(ms);
    }
    void QuitWithFarewell() override { Quit = true; }
    // Only counts saves; nothing is written.
    void SaveLearnerRecord() override { ++Saves; }

    // State as shown.
    std::map<Widget, bool> Enabled, Visible;
    Widget Focus = Widget::AnswerBox;
    std::string QuestionBox, AnswerBox, SearchBox;
    int QuestionFontHeight = 0;
    std::array<std::string, 4> English, Japanese;
    std::array<int, 4> JapaneseFont{};
    std::array<bool, 4> NumberEnabled{};
    int Gauge = 0, LevelBar = 0, MasteryBar = 0;
    std::string ResultText, ResultHint;
    ResultPicture Picture = ResultPicture::CORRECT;
    std::vector<std::string> TabCaptions;
    // -1 until the engine selects a tab.
    int SelectedTab = -1;
    TabBigLook TabLook = TabBigLook::Plain;
    int TimerInterval = 0;
    bool TimerRunning = false;
    bool Quit = false;
    int64_t WaitedMs = 0;
    int Saves = 0;
    std::vector<std::pair<std::string, std::string>> Messages;
    std::vector<std::string> Questions;
    bool YesToQuestions = true;
    std::deque<int> LevelAnswers;
    int DefaultLevel = 1;
    int LevelDialogs = 0;

private:
    // Null when the view was built without a clock; only Wait reads it.
    ManualClock* clock_;
};

}  // namespace morvelia

// The study engine: level choice and reset, the question clock, the study
// queue with its forgetting-curve review, judgement with mastery and typing
// speed, milestones and the big word tabs. No display: the engine keeps the
// state and tells a StudyView what to show; the window only forwards its
// timer ticks, keys and clicks.
//
// The question clock ticks on the window's timer. The engine says when to
// start and stop the timer and which interval to use (StudyView::StartTimer,
// StopTimer, SetTimerInterval); the window calls TimerTick() on every tick
// once its own start-up is over. The clock is started by StartQuestionClock()
// (start-up, after ReadyCountdown) or NextButtonClick(); a tick that arrives
// while the engine's clock is stopped is ignored.
//
// Keys reach the engine through the window's key dispatcher: Enter with a
// question open calls SubmitTypedAnswer(), a choice key SubmitChoice(row),
// Enter or a choice key with the answer shown NextButtonClick(), Enter in the
// search box FindTypedWord(text).
//
// A data fault (a word drawn without a headword, a draw no word can satisfy)
// shows "データベース・エラー　(not 100)" and ends through
// StudyView::QuitWithFarewell; from then on `Halted` is set and every
// operation returns at once.
//
// Texts held here (`QuestionText`, TTabInfo captions) are CP932 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "learner/learner_record.h"
#include "study/rules.h"
#include "study/seams.h"

namespace morvelia {

// One entry of the big word tab strip.
struct TTabInfo {
    int ShownWord = 0;    // the word on display when the tab was added
    int Word = 0;         // the tab's own word (its panels and chart are shown)
    std::string Caption;  // a headword, CP932
};

inline constexpr int kTabCapacity = 23;
inline constexpr int64_t kNever = std::numeric_limits<int64_t>::min() / 4;

struct StudySeams {
    Clock& clock;
    RandomSource& random;
    CuePlayer& cues;
    Companion& companion;
    StudyView& view;
};

class StudyEngine {
public:
    StudyEngine(const Database& db, LearnerRecord& record, StudySeams seams);
    StudyEngine(const StudyEngine&) = delete;
    StudyEngine& operator=(const StudyEngine&) = delete;

    // --- State (not saved) ----------------------------------------------------
    // Slot 0: the word asked last; 1..7 learning slots; 8..60 this cycle's reviews.
    std::array<int, kLastQueueSlot + 1> StudyQueue{};
    int QueuePos = 0;             // the slot asked last
    int CurrentWord = 0;          // the word on display
    std::string QuestionText;     // meanings joined with "、" (CP932)
    int MeaningCount = 0;         // 1..4
    int TickCount = 0;            // ticks since the clock was last started
    int64_t QuestionStartTime = 0;
    std::array<int, 4> ChoiceWords{};  // rows 1..3
    int CorrectChoice = 0;             // row holding CurrentWord, 0 = none yet
    int Gauge = 0;                     // time left, 100..0
    int TickIntervalMs = 50;           // the interval the engine last asked for

    bool StudyActive = false;      // study keys and commands accepted
    bool AnswerShown = false;      // a judged answer or a search result is on display
    bool QuestionRunning = false;  // the question clock is ticking
    bool ChoicesShown = false;
    bool AnswerCorrect = false;
    bool RepeatWord = false;       // the last answer was wrong: ask the same slot again
    bool BrowseMode = false;       // the learner moved to another word's tab
    bool Judging = false;          // JudgeAnswer is running

    int MasteryBefore = 0;
    int64_t AnswerEndTime = 0;
    int TypingSpeed = 0;           // CPM of the last typed correct answer
    int64_t JudgedAt = kNever;
    int Change = 0;                // the last judgement's mastery change
    int MasteredCount = 0;         // the number in the last milestone
    int ChosenLevel = 0;           // 0 until the level dialog returns

    // The big word tabs.
    std::vector<TTabInfo> TabInfo;
    int TabDropCount = 1;
    bool TabBigSingle = false;     // one tab for the question word: the Tab key does not cycle it
    int TabBigIndex = 0;           // the active big tab; the window updates it when the learner switches

    bool Halted = false;           // a data fault ended the study

    // --- The question clock ---------------------------------------------------
    // One tick of the window's timer: adds 1 to TickCount, then OnQuestionTick.
    void TimerTick();
    void OnQuestionTick();
    // Starts the clock without the next button (start-up after the countdown).
    void StartQuestionClock();

    // --- Questions ----------------------------------------------------------------
    void PoseNextQuestion();
    void ShowQuestionText();
    void ShowChoices();
    // A learning slot's word was just mastered: put a new word there, advance
    // the level, or give the final congratulation. Returns true when the final
    // congratulation was given (the progress has been reset).
    bool ReplaceLearnedWord();

    // --- Answers ------------------------------------------------------------------
    void JudgeAnswer();
    // Enter with the question open: right when the answer box holds the
    // headword without its homograph digit (exact bytes); then JudgeAnswer.
    void SubmitTypedAnswer();
    // A choice key ("1".."3") once the choices are shown: clears the answer
    // box; right when `row` is CorrectChoice; then JudgeAnswer.
    void SubmitChoice(int row);
    // The next button. Ignored (returns false) within 400 ms of a judgement.
    bool NextButtonClick();
    // True within 400 ms of the start of the last judgement: the next and
    // chart buttons ignore clicks then.
    bool JustJudged();

    // --- Word tabs and search results ---------------------------------------
    void BuildWordTabs();
    void AddWordTab(std::string_view captionCp932, int position);
    // The word of the active big tab (CurrentWord when there is none).
    int ActiveTabWord() const;
    void ShowWordByNumber(int n);
    // Enter in the search box: shows the word `typedCp932` names. False and
    // " no data" when no word has that headword.
    bool FindTypedWord(std::string_view typedCp932);

    // --- Levels ----------------------------------------------------------------------
    void SelectLevel();
    void ReadyCountdown();
    // The reset button. Does nothing while a question is timed or before study
    // has started; asks first unless no cycle is complete or the course is over.
    void ResetProgress();

    // Word numbers of the review words due now, lowest first (at most `limit`).
    std::vector<int> DueReviewWords(size_t limit = kWordCapacity) const;

private:
    struct Halt {};

    template <class F>
    void guarded(F&& f);
    [[noreturn]] void dataFault();

    void doTick();
    void doPose();
    void doShowChoices();
    bool doReplace();
    void doJudge();
    void doSelectLevel();
    void doReset(bool finalCongratulation);
    bool doNext();
    void startClock();
    void stopClock();

    // Queue helpers.
    bool inLearningSlots(int w, int upTo = kLearningSlots) const;
    int probeCurrentLevel(bool skipQueued) const;
    int drawCurrentLevel(int excludeUpTo);
    int drawNextLevel();
    int drawRecentFour();
    void fillLearningSlots();
    int findReviewWord() const;
    void putInLearningSlot(int slot, int w);
    void finalCongratulation();

    // Judgement helpers.
    void announceMilestone();
    void showChoiceRows();
    void animateMasteryBar();
    void selectTab(int index);

    std::string joinedMeanings(int w, int* count = nullptr) const;
    template <class Ok>
    int drawUntil(int first, int count, Ok ok);
    const TMainTable& word(int w) const { return db_.MainTable[w]; }
    TUserData& user(int w) { return rec_.UserTable[static_cast<size_t>(w)]; }
    const TUserData& user(int w) const { return rec_.UserTable[static_cast<size_t>(w)]; }

    const Database& db_;
    LearnerRecord& rec_;
    Clock& clock_;
    RandomSource& random_;
    CuePlayer& cues_;
    Companion& companion_;
    StudyView& view_;
    bool clockRunning_ = false;
    int depth_ = 0;  // nesting of public operations
};

}  // namespace morvelia

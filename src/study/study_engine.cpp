/*
 * Drives the study loop through the seams alone. A question comes from StudyQueue: slots 1..7 hold
 * learning words and slots 8..60 hold reviews added during a cycle. doPose resets the screen and
 * sets the timer interval. Each timer tick runs doTick, which poses on tick 1, shows the choices
 * when ChoiceDelay says so, and otherwise drains the gauge, judging when it reaches zero.
 * Submitting an answer sets AnswerCorrect; doJudge then changes the learner record, saves it,
 * fills the choice rows and word tabs, and replaces a learning word once it is mastered. Every
 * public entry runs its work inside guarded: dataFault throws Halt, the outermost guarded call
 * catches it, and every later call returns at once.
 */
#include "study/study_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morvelia {
namespace {

constexpr std::string_view kIdeographicComma = "\x81\x41";  // "、" in CP932
constexpr std::string_view kReviewQuestion = "[ review question ]";
constexpr std::string_view kReviewHint = "忘却曲線による再出題です";
constexpr std::string_view kSpeedHint = "入力速度に応じて習得率が変化";
constexpr std::string_view kNot100 = "データベース・エラー　(not 100)";
constexpr std::string_view kCongratsCaption = " CONGRATULATIONS";
constexpr std::string_view kAllMastered =
    "5000語の習得率が100%になりました。おめでとうございます！\r\n"
    "この後、忘却曲線による出題が完了するまでランダム出題が続きます。";
constexpr std::string_view kAllReviewed = "すべての再出題を終えて５０００語が達成されました。おめでとうございます！";
constexpr std::string_view kResetQuestion = "記録を消去して、新たなレベルから開始します    ";
constexpr const char* kWrongAnimations[] = {"StopListening", "Decline", "Sad", "DontRecognize", "Uncertain"};

// Puts the given spaces in front of the text; the question and choice rows are padded this way.
std::string indented(std::string_view spaces, std::string_view text) {
    std::string s(spaces);
    s += text;
    return s;
}

}  // namespace

StudyEngine::StudyEngine(const Database& db, LearnerRecord& record, StudySeams seams)
    : db_(db),
      rec_(record),
      clock_(seams.clock),
      random_(seams.random),
      cues_(seams.cues),
      companion_(seams.companion),
      view_(seams.view) {}

// --- Faults and nesting ------------------------------------------------------

template <class F>
void StudyEngine::guarded(F&& f) {
    // Once Halted is set, every entry point returns without calling its body.
    if (Halted) return;
    // depth_ counts nested guarded calls, such as ShowWordByNumber inside FindTypedWord. An inner
    // Halt is rethrown so the outer operation stops too; only the outermost call swallows it.
    ++depth_;
    try {
        f();
    } catch (const Halt&) {
        --depth_;
        if (depth_ > 0) throw;  // an outer operation ends too
        return;
    }
    --depth_;
}

// The clock stops first, so no further tick arrives. Halted is set before the message box, so any
// guarded call made while it is open returns at once. The throw then abandons the operation in
// progress.
void StudyEngine::dataFault() {
    stopClock();
    Halted = true;
    view_.ShowMessage("", kNot100);
    view_.QuitWithFarewell();
    throw Halt{};
}

// clockRunning_ mirrors the timer, so TimerTick can drop a tick that was queued before the timer
// stopped.
void StudyEngine::startClock() {
    clockRunning_ = true;
    view_.StartTimer();
}

void StudyEngine::stopClock() {
    clockRunning_ = false;
    view_.StopTimer();
}

// --- The question clock ------------------------------------------------------

void StudyEngine::TimerTick() {
    guarded([&] {
        if (!clockRunning_) return;  // a tick already queued when the clock stopped
        ++TickCount;
        doTick();
    });
}

// Unlike TimerTick, this runs a tick without advancing TickCount.
void StudyEngine::OnQuestionTick() {
    guarded([&] { doTick(); });
}

void StudyEngine::StartQuestionClock() {
    guarded([&] {
        // Starting from 0, the first timer tick becomes tick 1, and tick 1 poses the question.
        TickCount = 0;
        startClock();
    });
}

void StudyEngine::doTick() {
    QuestionRunning = true;
    // The prompt comes at tick 65. Hearing_1 plays when the first draw is 1 (1/6). Otherwise
    // Hearing_2 plays when a second draw is 1 (5/36). Think plays in every other case (25/36).
    if (TickCount == kPromptTick) {
        if (random_.Random(6) == 1)
            companion_.PlayAnimation("Hearing_1");
        else if (random_.Random(6) == 1)
            companion_.PlayAnimation("Hearing_2");
        else
            companion_.PlayAnimation("Think");
        // Only a review word, one already at full mastery, gets the spoken nudge.
        if (CurrentWord != 0 && user(CurrentWord).Mastery == kMastered) companion_.SpeakText("Come on!");
    }
    // Posing uses up tick 1 without draining the gauge.
    if (TickCount == 1) {
        doPose();
        return;
    }
    // With delay 1, the choices appear on the first tick after posing. Delays 2 and 3 wait for
    // tick GaugeSpeed+21 or GaugeSpeed+40: at speed 2 with delay 2, that is tick 23. Any other
    // delay never shows them automatically. A tick that shows the choices does not drain the
    // gauge.
    const int delay = rec_.ChoiceDelay;
    const bool choicesDue = (delay == 1 && !ChoicesShown) || (delay == 2 && TickCount == rec_.GaugeSpeed + 21) ||
                            (delay == 3 && TickCount == rec_.GaugeSpeed + 40);
    if (choicesDue) {
        doShowChoices();
        return;
    }
    Gauge = std::max(0, Gauge - 1);
    view_.SetGauge(Gauge);
    if (Gauge == 0) {
        // Time is up; a right word typed but not yet confirmed still counts.
        if (view_.AnswerText() == StripHomographDigit(word(CurrentWord).Word)) AnswerCorrect = true;
        doJudge();
    }
}

// --- Posing a question ---------------------------------------------------------

void StudyEngine::PoseNextQuestion() {
    guarded([&] { doPose(); });
}

void StudyEngine::doPose() {
    AnswerShown = false;
    BrowseMode = false;
    for (Widget w : {Widget::searchButton, Widget::SpeakButton, Widget::chartButton, Widget::optionButton})
        view_.SetEnabled(w, true);
    for (Widget w : {Widget::MenuPanel, Widget::nextButton, Widget::Tab, Widget::TabBig}) view_.SetEnabled(w, false);
    TabInfo.clear();
    TabBigIndex = 0;
    view_.SetTabBigCaptions({});
    view_.SetTabBigLook(TabBigLook::Plain);

    view_.SetVisible(Widget::ResultImage, false);
    view_.SetVisible(Widget::ScrollBar, false);
    view_.ResetScrollBar();
    view_.ClearRelatedWordsImage();
    for (int row = 1; row <= 3; ++row) {
        view_.SetChoiceNumberEnabled(row, false);
        view_.SetChoiceEnglish(row, "");
        view_.SetChoiceJapanese(row, "");
    }

    AnswerCorrect = false;
    ChoicesShown = false;
    Gauge = kGaugeFull;
    view_.SetGauge(Gauge);
    view_.SetVisible(Widget::Gauge, true);
    view_.SetAnswerText("");
    view_.SetFocus(Widget::AnswerBox);
    view_.SetVisible(Widget::MemoForFocus, false);

    // RepeatWord is set by a wrong answer: QueuePos stays where it is, so the same slot is asked
    // again.
    if (RepeatWord) {
        cues_.PlayCue("AGAIN");  // the same slot again: no draw, no review scan, no cycle step
    } else {
        random_.Reseed();
        // A zero in slot 1 marks an empty queue, as a reset leaves it, so seven learning words are
        // drawn first.
        if (StudyQueue[1] == 0) fillLearningSlots();
        bool reviewFound = false;
        // A review goes into the next slot; slot 60 is the last, so a cycle
        // that fills it closes there.
        if (QueuePos >= kLearningSlots && QueuePos < kLastQueueSlot) {
            if (int r = findReviewWord(); r != 0) {
                StudyQueue[static_cast<size_t>(QueuePos + 1)] = r;
                reviewFound = true;
            }
        }
        ++QueuePos;
        if (QueuePos > kLearningSlots && !reviewFound) {
            ++rec_.CycleCount;
            QueuePos = 1;
        }
        // A mastered word in the slot is a review, so it gets the REVIEW cue.
        cues_.PlayCue(user(StudyQueue[static_cast<size_t>(QueuePos)]).Mastery == kMastered ? "REVIEW" : "START");
    }

    CurrentWord = StudyQueue[static_cast<size_t>(QueuePos)];
    // Slot 0 always mirrors the question word; BuildWordTabs compares against it.
    StudyQueue[0] = CurrentWord;
    const TMainTable& wd = word(CurrentWord);
    if (rec_.SpeakAfterQuestion) companion_.SpeakText(wd.Word);

    ShowQuestionText();
    const int mastery = user(CurrentWord).Mastery;
    // The level bar's position is the word's number (0..5000).
    view_.SetLevelBar(CurrentWord);
    view_.SetMasteryBar(mastery);
    if (mastery == kMastered) {
        view_.SetResultText(kReviewQuestion);
        view_.SetResultHint(kReviewHint);
    } else {
        view_.SetResultText("");
        view_.SetResultHint(kSpeedHint);
    }

    StudyActive = true;
    QuestionStartTime = clock_.NowMs();
    TickIntervalMs = TickInterval(rec_.GaugeSpeed, wd.Word.size());
    view_.SetTimerInterval(TickIntervalMs);
    // The rows are cleared with the previous correct row marked; 0 then means that no choice is
    // marked yet.
    view_.ClearPronunciationRows(CorrectChoice);
    CorrectChoice = 0;
}

void StudyEngine::ShowQuestionText() {
    QuestionText = joinedMeanings(CurrentWord, &MeaningCount);
    view_.SetQuestionFontHeight(QuestionFontHeight(QuestionText.size()));
    view_.SetQuestionText(indented(" ", QuestionText));
}

// Meaning 0, then "、" and each further meaning that is not empty.
std::string StudyEngine::joinedMeanings(int w, int* count) const {
    const TMainTable& wd = word(w);
    std::string s(wd.Meaning[0]);
    // The count is the index of the last non-empty meaning plus one, not the number of non-empty
    // meanings: if only meanings 0 and 3 are set, it is 4.
    int n = 1;
    for (int k = 1; k <= 3; ++k) {
        if (wd.Meaning[k].empty()) continue;
        s += kIdeographicComma;
        s += wd.Meaning[k];
        n = k + 1;
    }
    if (count) *count = n;
    return s;
}

// --- The study queue -----------------------------------------------------------

bool StudyEngine::inLearningSlots(int w, int upTo) const {
    // Scans learning slots 1..upTo for the word.
    for (int s = 1; s <= upTo; ++s)
        if (StudyQueue[static_cast<size_t>(s)] == w) return true;
    return false;
}

// Returns the first unmastered word of the current level in number order, or 0 when there is none.
// With skipQueued set, words already in learning slots are passed over.
int StudyEngine::probeCurrentLevel(bool skipQueued) const {
    const int first = (rec_.CurrentLevel - 1) * kWordsPerLevel;
    for (int p = 1; p <= kWordsPerLevel; ++p) {
        int w = first + p;
        if (skipQueued && inLearningSlots(w)) continue;
        if (user(w).Mastery != kMastered) return w;
    }
    return 0;
}

// Every draw repeats until it finds a suitable word among `count` numbers from
// `first`. The range is checked first, so a draw no word can satisfy (a level
// with missing words, a record edited by hand) ends as a data fault instead of
// looping for ever.
template <class Ok>
int StudyEngine::drawUntil(int first, int count, Ok ok) {
    // The scan in order proves that at least one word passes, so the random retries below end with
    // probability 1. Any failing word number above kWordCapacity is skipped in both passes.
    bool any = false;
    for (int w = first; w < first + count && w <= kWordCapacity && !any; ++w) any = ok(w);
    if (!any) dataFault();
    for (;;) {
        int w = first + random_.Random(count);
        if (w <= kWordCapacity && ok(w)) return w;
    }
}

// While the slots are being filled, only slots 1..i-1 are excluded, which prevents duplicates; a
// replacement passes 7 so that all learning slots are excluded.
int StudyEngine::drawCurrentLevel(int excludeUpTo) {
    return drawUntil((rec_.CurrentLevel - 1) * kWordsPerLevel + 1, kWordsPerLevel, [&](int w) {
        return user(w).Mastery != kMastered && !inLearningSlots(w, excludeUpTo);
    });
}

// Borrows unmastered words from the next level without changing CurrentLevel.
int StudyEngine::drawNextLevel() {
    return drawUntil(rec_.CurrentLevel * kWordsPerLevel + 1, kWordsPerLevel,
                     [&](int w) { return user(w).Mastery != kMastered && !inLearningSlots(w); });
}

// Any word of the four levels below the current one (4501..4900 at level 50),
// mastered or not.
int StudyEngine::drawRecentFour() {
    // The start is clamped to word 1 for low levels, so the range then begins at the first word.
    return drawUntil(std::max(1, (rec_.CurrentLevel - 5) * kWordsPerLevel + 1), 4 * kWordsPerLevel,
                     [&](int w) { return !inLearningSlots(w); });
}

// The slot is written before the check; a word with an empty headword ends as a data fault.
void StudyEngine::putInLearningSlot(int slot, int w) {
    StudyQueue[static_cast<size_t>(slot)] = w;
    if (word(w).Word.empty()) dataFault();
}

// Each slot takes, in this order of preference: an unqueued word of the current level, a
// recent-four word once completion is under way, a recent-four word after marking the last level
// as finishing, or else a next-level word.
void StudyEngine::fillLearningSlots() {
    for (int i = 1; i <= kLearningSlots; ++i) {
        int w;
        if (probeCurrentLevel(true) != 0) {
            w = drawCurrentLevel(i - 1);
        } else if (rec_.CompletionState == kCompletionFinishing || rec_.CompletionState == kCompletionDone) {
            w = drawRecentFour();
        } else if (rec_.CurrentLevel == kStudyLevels) {
            // The last level has no next level to borrow from: finish it as a
            // learning word mastered in a slot would.
            rec_.CompletionState = std::string(kCompletionFinishing);
            w = drawRecentFour();
        } else {
            w = drawNextLevel();
        }
        putInLearningSlot(i, w);
    }
}

// Returns the lowest-numbered due word. At slot 7 no review has been queued this cycle yet, so no
// duplicate check is needed. Later, words already in review slots 8..QueuePos are skipped.
int StudyEngine::findReviewWord() const {
    const int cycle = rec_.CycleCount;
    for (int w = 1; w <= kWordCapacity; ++w) {
        const TUserData& u = rec_.UserTable[static_cast<size_t>(w)];
        if (u.Mastery != kMastered || u.Attempts < 2 || !ReviewDue(u.Attempts, cycle - u.MasteredAt)) continue;
        if (QueuePos == kLearningSlots) return w;
        bool queued = false;
        for (int s = kLearningSlots + 1; s <= QueuePos && !queued; ++s)
            queued = StudyQueue[static_cast<size_t>(s)] == w;
        if (!queued) return w;
    }
    return 0;
}

// Collects at most `limit` due words in number order. ReviewDue already refuses fewer than 2
// attempts, and words already queued are not skipped here.
std::vector<int> StudyEngine::DueReviewWords(size_t limit) const {
    std::vector<int> due;
    for (int w = 1; w <= kWordCapacity && due.size() < limit; ++w) {
        const TUserData& u = rec_.UserTable[static_cast<size_t>(w)];
        if (u.Mastery == kMastered && ReviewDue(u.Attempts, rec_.CycleCount - u.MasteredAt)) due.push_back(w);
    }
    return due;
}

void StudyEngine::ShowChoices() {
    guarded([&] { doShowChoices(); });
}

void StudyEngine::doShowChoices() {
    ChoicesShown = true;
    const int level = word(CurrentWord).Level;
    // Three other words of the same level are needed.
    int others = 0;
    // Three same-level distractors must exist before the retry loop below; otherwise it could
    // never end.
    for (int c = 1; c <= kWordCapacity && others < 3; ++c)
        if (c != CurrentWord && word(c).Level == level) ++others;
    if (others < 3) dataFault();
    for (int row = 1; row <= 3; ++row) {
        int c;
        for (;;) {
            // Distractors are drawn from every word number and rejected unless they share the
            // question word's level and were not picked for an earlier row.
            c = 1 + random_.Random(kWordCapacity);
            if (c == CurrentWord || word(c).Level != level) continue;
            bool taken = false;
            for (int r = 1; r < row; ++r) taken = taken || ChoiceWords[static_cast<size_t>(r)] == c;
            if (!taken) break;
        }
        ChoiceWords[static_cast<size_t>(row)] = c;
        view_.SetChoiceEnglish(row, indented("  ", DisplayHeadword(word(c).Word)));
        view_.SetChoiceNumberEnabled(row, true);
    }
    // The correct row is picked after all three rows are filled, and it overwrites that row's
    // distractor: with CorrectChoice 2, row 2 is rewritten with the question word.
    CorrectChoice = 1 + random_.Random(3);
    ChoiceWords[static_cast<size_t>(CorrectChoice)] = CurrentWord;
    view_.SetChoiceEnglish(CorrectChoice, indented("  ", DisplayHeadword(word(CurrentWord).Word)));
}

// True only when the final congratulation ran; that has already reset everything.
bool StudyEngine::ReplaceLearnedWord() {
    bool congratulated = false;
    guarded([&] { congratulated = doReplace(); });
    return congratulated;
}

// Refills the current slot after its learning word was mastered; doJudge calls it only for slots
// 1..7.
bool StudyEngine::doReplace() {
    const int slot = QueuePos;
    if (probeCurrentLevel(true) != 0) {
        putInLearningSlot(slot, drawCurrentLevel(kLearningSlots));
        return false;
    }
    if (rec_.CompletionState == kCompletionDone) {
        // Every review is over once the clock reaches CongratsAt (or has passed
        // it, in a record that missed the moment).
        if (rec_.CycleCount >= rec_.CongratsAt) {
            finalCongratulation();
            return true;
        }
        putInLearningSlot(slot, drawRecentFour());
        return false;
    }
    // A non-zero result here means that every remaining unmastered word of the level already sits
    // in a learning slot.
    if (probeCurrentLevel(false) != 0) {
        // The level's remaining words all stand in learning slots.
        if (rec_.CurrentLevel == kStudyLevels) {
            rec_.CompletionState = std::string(kCompletionFinishing);
            putInLearningSlot(slot, drawRecentFour());
        } else {
            putInLearningSlot(slot, drawNextLevel());
        }
        return false;
    }
    // The whole level is mastered.
    ++rec_.CurrentLevel;
    if (rec_.CurrentLevel > kStudyLevels) {
        rec_.CurrentLevel = kStudyLevels;
        rec_.CompletionState = std::string(kCompletionDone);
        // Set one cycle past the longest review interval, so every review scheduled by then has
        // come due.
        rec_.CongratsAt = rec_.CycleCount + kCongratsDelay;
        cues_.PlayCue("MASTER");
        view_.ShowMessage(kCongratsCaption, kAllMastered);
        putInLearningSlot(slot, drawRecentFour());
    } else {
        putInLearningSlot(slot, drawCurrentLevel(kLearningSlots));
    }
    return false;
}

// Judging is cleared first so that the reset and the first question that follows it are not
// blocked. doReset is passed true, so it asks no question.
void StudyEngine::finalCongratulation() {
    companion_.SpeakText("Congratulations!");
    companion_.PlayAnimation("Congratulate");
    companion_.PlayAnimation("Pleased");
    cues_.PlayCue("MASTER");
    view_.ShowMessage(kCongratsCaption, kAllReviewed);
    Judging = false;
    doReset(true);
}

// --- Answers -------------------------------------------------------------------

void StudyEngine::SubmitTypedAnswer() {
    guarded([&] {
        // Ignored while no study is active, after an answer was already shown, during a judgement,
        // or when there is no word.
        if (!StudyActive || AnswerShown || Judging || CurrentWord == 0) return;
        AnswerCorrect = view_.AnswerText() == StripHomographDigit(word(CurrentWord).Word);
        doJudge();
    });
}

void StudyEngine::SubmitChoice(int row) {
    guarded([&] {
        if (!ChoicesShown || AnswerShown || Judging || CurrentWord == 0) return;
        // Clearing the answer box makes doJudge see an answer of at most one byte and treat it as
        // a choice.
        view_.SetAnswerText("");
        AnswerCorrect = row == CorrectChoice;
        doJudge();
    });
}

bool StudyEngine::NextButtonClick() {
    bool accepted = false;
    guarded([&] { accepted = doNext(); });
    return accepted;
}

// For 400 ms after a judgement, Next clicks are refused, so a click aimed at the answer does not
// skip the result.
bool StudyEngine::JustJudged() { return clock_.NowMs() - JudgedAt < kNextButtonGuardMs; }

// Poses nothing itself: the clock restarts with TickCount 0, so the next timer tick, tick 1,
// poses.
bool StudyEngine::doNext() {
    if (JustJudged()) return false;
    view_.SetQuestionText("");
    view_.SetVisible(Widget::AnswerBox, true);
    view_.SetVisible(Widget::searchBox, false);
    view_.SetVisible(Widget::PointerPicBox, false);
    QuestionRunning = true;
    companion_.ClearSpeakRequest();
    TickCount = 0;
    startClock();
    return true;
}

void StudyEngine::JudgeAnswer() {
    guarded([&] { doJudge(); });
}

void StudyEngine::doJudge() {
    // Judging blocks a second judgement during this one; its waits in the milestone and bar
    // animation could otherwise let one in.
    if (CurrentWord == 0 || Judging) return;
    const TMainTable& wd = word(CurrentWord);
    TUserData& u = user(CurrentWord);
    if (rec_.SpeakAfterJudgement) companion_.SpeakText(wd.Word);

    QuestionRunning = false;
    Judging = true;
    AnswerShown = true;
    view_.SetVisible(Widget::MemoForFocus, true);
    view_.SetFocus(Widget::MemoForFocus);
    JudgedAt = clock_.NowMs();
    Change = 0;
    for (Widget w : {Widget::MenuPanel, Widget::nextButton, Widget::Tab, Widget::TabBig}) view_.SetEnabled(w, true);
    stopClock();

    // The previous mastery is kept for the bar animation below.
    MasteryBefore = u.Mastery;
    view_.SetLevelBar(StudyQueue[static_cast<size_t>(QueuePos)]);
    view_.SetMasteryBar(MasteryBefore);
    // Attempts counts every question until mastery, this one included, so review answers never
    // change it; ReviewIntervals reads it.
    if (u.Mastery < kMastered) ++u.Attempts;  // before the rate changes
    const std::string answer = view_.AnswerText();

    if (AnswerCorrect) {
        view_.SetResultPicture(ResultPicture::CORRECT);
        RepeatWord = false;
        if (u.Mastery == kMastered) {
            companion_.SpeakText(random_.Random(2) == 1 ? "All right." : "Great!");
            companion_.PlayAnimation("Acknowledge");
            cues_.PlayCue("CORRECT");
        } else {
            std::string text;
            // A typed answer of one letter is treated as a choice too.
            if (answer.size() <= 1) {  // a choice: the answer box was cleared
                Change = ChoiceMasteryChange(rec_.MasteryRise, Gauge);
                text = std::to_string(Change / 10) + " % up";
            } else {
                // 100 ms is taken off the elapsed time before the speed is worked out.
                AnswerEndTime = clock_.NowMs() - 100;
                TypingSpeed = TypingSpeedCpm(wd.Word.size(), AnswerEndTime - QuestionStartTime);
                Change = TypedMasteryChange(rec_.MasteryRise, TypingSpeed);
                text = std::to_string(TypingSpeed) + " CPM  ⇒  " + std::to_string(Change / 10) + " % up";
            }
            view_.SetResultText(text);
            u.Mastery += Change;
            if (u.Mastery >= kMastered) {
                u.Mastery = kMastered;
                companion_.PlayAnimation("Surprised");
                // "Way to go!" comes 1/8 of the time, "Gooood." 7/32, "Wow." 21/64, and "OK." the
                // remaining 21/64.
                if (random_.Random(8) == 1)
                    companion_.SpeakText("Way to go!");
                else if (random_.Random(4) == 1)
                    companion_.SpeakText("Gooood.");
                else if (random_.Random(2) == 1)
                    companion_.SpeakText("Wow.");
                else
                    companion_.SpeakText("OK.");
                companion_.PlayAnimation("Pleased");
                cues_.PlayCue("MASTER");
                announceMilestone();
                // The cycle of mastery is the base that ReviewDue later subtracts from CycleCount.
                u.MasteredAt = rec_.CycleCount;
            } else {
                companion_.PlayAnimation("Pleased");
                cues_.PlayCue("CORRECT");
            }
        }
        // Only learning-slot words are replaced; a review word stays in its review slot.
        if (QueuePos <= kLearningSlots && u.Mastery == kMastered) {
            // A true result means the reset has already chosen a level and counted down; the save
            // and the rows below are skipped.
            if (doReplace()) return;  // the final congratulation has reset everything
        }
    } else {
        companion_.PlayAnimation(kWrongAnimations[random_.Random(5)]);
        cues_.PlayCue("WRONG");
        view_.SetResultPicture(ResultPicture::WRONG);
        view_.SetVisible(Widget::Gauge, false);
        // The next pose asks the same slot again.
        RepeatWord = true;
        if (u.Mastery == kMastered) {
            view_.SetResultText(kReviewQuestion);
        } else {
            Change = WrongMasteryChange(answer.size());
            // Mastery never goes below 0: 250 with a wrong two-letter answer falls by 300 to 0,
            // and the result reads "30 % down".
            u.Mastery = std::max(0, u.Mastery + Change);
            view_.SetResultText(std::to_string(std::abs(Change / 10)) + " % down");
        }
    }

    // The answer is counted: keep it on disk before anything else is shown.
    view_.SaveLearnerRecord();

    // The record is saved before the choice rows, tabs and animation, since those wait and draw.
    showChoiceRows();
    BuildWordTabs();
    view_.RefreshWordPanel();
    animateMasteryBar();
    Judging = false;
    view_.DrawEtymologyChart(ActiveTabWord());
}

// Words below the current level are counted as mastered, as a level choice left them. If `first`
// is 200 and 50 of the level's words are mastered, the count is 250: "Now you have mastered 2
// hundred 50 words."
void StudyEngine::announceMilestone() {
    if (!rec_.AnnounceCount) return;
    const int first = (rec_.CurrentLevel - 1) * kWordsPerLevel;
    int count = first;
    for (int p = 1; p <= kWordsPerLevel; ++p)
        if (user(first + p).Mastery == kMastered) ++count;
    MasteredCount = count;
    const std::string sentence = MilestoneSentence(count);
    if (sentence.empty()) return;
    companion_.SpeakText(sentence);
    view_.Wait(2000);
    // Every whole thousand except the total word count gets "Marvelous!"; other whole hundreds get
    // "Excellent!", after a longer wait once the count passes 999.
    if (count % 1000 == 0 && count != kStudyWords) {
        view_.Wait(1900);
        companion_.PlayAnimation("GetAttentionContinued");
        companion_.SpeakText("Marvelous!");
    } else if (count % 100 == 0) {
        view_.Wait(count > 999 ? 3000 : 2400);
        companion_.PlayAnimation("GetAttentionContinued");
        companion_.SpeakText("Excellent!");
    }
}

// If the choices never appeared, row 1 shows the question word with its meanings and is marked as
// the correct row.
void StudyEngine::showChoiceRows() {
    if (!ChoicesShown) {
        view_.SetChoiceJapaneseFontHeight(1, -14);
        ChoiceWords[1] = CurrentWord;
        view_.SetChoiceEnglish(1, indented("  ", DisplayHeadword(word(CurrentWord).Word)));
        view_.SetChoiceJapanese(1, indented("    ", QuestionText));
        CorrectChoice = 1;
        view_.ClearPronunciationRows(CorrectChoice);
        view_.HighlightPronunciationRow(CorrectChoice);
        view_.DrawPronunciation(1, CurrentWord);
        return;
    }
    // Every row shows its word's meanings and pronunciation, and only the correct row's number is
    // left enabled.
    view_.HighlightPronunciationRow(CorrectChoice);
    for (int row = 1; row <= 3; ++row) {
        const int c = ChoiceWords[static_cast<size_t>(row)];
        view_.SetChoiceNumberEnabled(row, false);
        view_.DrawPronunciation(row, c);
        view_.SetChoiceJapaneseFontHeight(row, -14);
        view_.SetChoiceJapanese(row, indented("    ", joinedMeanings(c)));
    }
    view_.SetChoiceNumberEnabled(CorrectChoice, true);
}

// The bar moves in blocks of 50 one-unit steps with a short wait after each
// block; positions outside 0..1000 are not shown, so the bar stops at the end.
void StudyEngine::animateMasteryBar() {
    // Every mastery change is a multiple of 50, so p lands exactly on the target. From 300 with
    // +350, seven blocks show 350 to 650. From 100 with -300, the blocks show 50 and then 0, and p
    // stops at -200 with nothing shown.
    if (MasteryBefore == kMastered || Change == 0) return;
    const int target = MasteryBefore + Change;
    const int step = Change > 0 ? 1 : -1;
    int p = MasteryBefore;
    do {
        int shown = -1;
        for (int i = 0; i < 50; ++i) {
            p += step;
            if (p >= 0 && p <= kMastered) shown = p;
        }
        if (shown >= 0) view_.SetMasteryBar(shown);
        view_.Wait(2);
    } while (step > 0 ? p < target : p > target);
}

// --- Word tabs -----------------------------------------------------------------

void StudyEngine::selectTab(int index) {
    // Keeps TabBigIndex and the view's selection in step.
    TabBigIndex = index;
    view_.SelectTabBig(index);
}

// Falls back to CurrentWord when the index is out of range or the tab's word is 0.
int StudyEngine::ActiveTabWord() const {
    if (TabBigIndex >= 0 && static_cast<size_t>(TabBigIndex) < TabInfo.size()) {
        int w = TabInfo[static_cast<size_t>(TabBigIndex)].Word;
        if (w != 0) return w;
    }
    return CurrentWord;
}

// Tabs are added to TabInfo without clearing it, so they accumulate until doPose clears it. The
// captions follow the word's Base chain: up to three tabs from Base[0] and Base[1], with one level
// of Base[1]'s own Base split. If there is no chain, the word's own headword is added.
void StudyEngine::BuildWordTabs() {
    TabDropCount = 1;
    TabBigSingle = false;
    const int C = CurrentWord;
    const TMainTable& c = word(C);
    auto lookup = [&](Text h) { return db_.WordNumberOf(h); };
    auto add = [&](Text caption, int position, int shown) {
        AddWordTab(caption, position);
        TabInfo.back().ShownWord = shown;
    };
    if (!c.Base[1].empty()) {
        add(c.Base[0], 1, C);
        const TMainTable& d = word(lookup(c.Base[1]));
        if (d.Base[1].empty()) {
            add(c.Base[1], 2, C);
        } else {
            add(d.Base[0], 2, C);
            add(word(lookup(d.Base[1])).Word, 3, C);
        }
    } else if (const TMainTable& d = word(lookup(c.Base[0])); !d.Base[1].empty()) {
        add(d.Base[0], 1, C);
        add(d.Base[1], 2, C);
    } else if (!TabInfo.empty()) {
        add(c.Word, 1, C);
    } else if (C == StudyQueue[0] || StudyQueue[1] == 0) {
        add(c.Word, 1, C);
        TabBigSingle = true;
        view_.SetTabBigLook(TabBigLook::Single);
    } else {
        // Another word than the question word is shown with an empty strip:
        // the tab stands for the question word.
        const int q = StudyQueue[0];
        add(word(q).Word, 1, q);
        TabInfo.back().Word = q;
    }
    // Selects the first tab when the search box is hidden and exactly two tabs exist.
    if (!view_.IsVisible(Widget::searchBox) && TabInfo.size() == 2) selectTab(0);
    if (!TabBigSingle) {
        view_.SetTabBigLook(TabBigLook::Themed);
        view_.SetEnabled(Widget::TabBig, true);
        view_.SetVisible(Widget::TabBig, true);
    }
}

// The strip overflows when the caption bytes, plus 2.5 for each earlier tab (floored), reach 99,
// or when there are more than kTabCapacity tabs. Captions of 40 and 30 bytes plus a new 25-byte
// caption give 95 + 5 = 100, so one tab is dropped.
void StudyEngine::AddWordTab(std::string_view captionCp932, int position) {
    TabInfo.push_back({CurrentWord, db_.WordNumberOf(captionCp932), std::string(captionCp932)});
    const size_t n = TabInfo.size() - 1;  // tabs before this one
    size_t total = 0;
    for (const auto& t : TabInfo) total += t.Caption.size();
    if (static_cast<long>(std::floor(static_cast<double>(total) + 2.5 * static_cast<double>(n))) >= 99 ||
        TabInfo.size() > static_cast<size_t>(kTabCapacity)) {
        // Make room at the front: one tab, and one more for each of the first
        // captions (joined) that the new caption outgrows by 2 bytes or more.
        const size_t newLen = TabInfo.back().Caption.size();
        size_t joined = 0;
        for (size_t k = 1; k <= 4; ++k) {
            if (k <= TabInfo.size()) joined += TabInfo[k - 1].Caption.size();
            // TabDropCount is reset only in BuildWordTabs, so a step made here carries over to
            // later tabs added in the same build.
            if (newLen >= joined + 2)
                ++TabDropCount;
            else
                break;
        }
        size_t drop = static_cast<size_t>(TabDropCount);
        // Never more than the list minus the new tab, never fewer than the overflow.
        drop = std::min(drop, TabInfo.size() - 1);
        if (TabInfo.size() > static_cast<size_t>(kTabCapacity))
            drop = std::max(drop, TabInfo.size() - static_cast<size_t>(kTabCapacity));
        TabInfo.erase(TabInfo.begin(), TabInfo.begin() + static_cast<long>(drop));
    }
    std::vector<std::string> captions;
    captions.reserve(TabInfo.size());
    for (const auto& t : TabInfo) captions.push_back(t.Caption);
    view_.SetTabBigCaptions(captions);
    // Position 1 selects the newest tab, and position p the tab p-1 places before it. Adding
    // positions 1, 2 and 3 with nothing dropped leaves index 0 selected each time.
    const int index = static_cast<int>(TabInfo.size()) - 1 - (position - 1);
    selectTab(std::max(0, index));
}

// Shows a looked-up word without touching the queue, but it overwrites CurrentWord. A word outside
// the study levels shows level bar 0.
void StudyEngine::ShowWordByNumber(int n) {
    guarded([&] {
        CurrentWord = n;
        const TMainTable& wd = word(n);
        view_.SetLevelBar(wd.Level >= 1 && wd.Level <= kStudyLevels ? n : 0);
        view_.SetMasteryBar(user(n).Mastery);
        ShowQuestionText();
        ChoiceWords[1] = n;
        view_.SetChoiceEnglish(1, indented("  ", DisplayHeadword(wd.Word)));
        view_.SetChoiceJapanese(1, indented("    ", QuestionText));
        view_.ClearPronunciationRows(CorrectChoice);
        view_.DrawPronunciation(1, n);
        view_.SetSearchText(DisplayHeadword(wd.Word));
    });
}

bool StudyEngine::FindTypedWord(std::string_view typedCp932) {
    bool found = false;
    guarded([&] {
        // An empty text does nothing. An unknown word shows " no data", and the Tab widget is
        // enabled either way.
        if (typedCp932.empty()) return;
        const int i = db_.FindTypedWordNumber(typedCp932);
        if (i != 0) {
            found = true;
            companion_.SpeakText(typedCp932);
            ShowWordByNumber(i);
            BuildWordTabs();
            view_.SetEnabled(Widget::TabBig, true);
            view_.SetVisible(Widget::ScrollBar, false);
            view_.ResetScrollBar();
            view_.RefreshWordPanel();
            view_.DrawEtymologyChart(ActiveTabWord());
            view_.SetVisible(Widget::MemoForFocus, true);
            view_.SetFocus(Widget::MemoForFocus);
            for (Widget w : {Widget::searchButton, Widget::SpeakButton, Widget::chartButton, Widget::optionButton})
                view_.SetEnabled(w, true);
        } else {
            view_.SetQuestionText(" no data");
        }
        view_.SetEnabled(Widget::Tab, true);
    });
    return found;
}

// --- Levels ----------------------------------------------------------------------

void StudyEngine::SelectLevel() {
    guarded([&] { doSelectLevel(); });
}

// A level outside 1..kStudyLevels halts without a message or a quit call, unlike dataFault.
void StudyEngine::doSelectLevel() {
    const int level = view_.AskLevel();
    if (level < 1 || level > kStudyLevels) {
        // The program is ending while the dialog is open.
        stopClock();
        Halted = true;
        throw Halt{};
    }
    ChosenLevel = level;
    rec_.CurrentLevel = ChosenLevel;
    // Words below the chosen level count as mastered; with Attempts 0 they
    // never fall due for review.
    for (int w = 1; w <= (rec_.CurrentLevel - 1) * kWordsPerLevel; ++w) user(w).Mastery = kMastered;
    // The chosen level and the mastered words below it are saved at once.
    view_.SaveLearnerRecord();
}

void StudyEngine::ReadyCountdown() {
    guarded([&] {
        view_.SetAnswerText(" READY?");
        view_.SetVisible(Widget::AnswerBox, true);
        view_.SetVisible(Widget::Gauge, true);
        Gauge = kGaugeFull;
        view_.SetGauge(Gauge);
        // 100 waits of 10 ms drain the gauge in about one second before " GO！" shows for 111 ms.
        while (Gauge > 0) {
            view_.Wait(10);
            view_.SetGauge(--Gauge);
        }
        view_.SetAnswerText(" GO！");
        view_.Wait(111);
    });
}

void StudyEngine::ResetProgress() {
    guarded([&] { doReset(false); });
}

void StudyEngine::doReset(bool finalCongratulation) {
    // Ignored unless study is active and no question is running.
    if (!StudyActive || QuestionRunning) return;
    // No confirmation is asked at the final congratulation, before a first full cycle, or when the
    // cycle counter is exactly at CongratsAt.
    const bool ask = !finalCongratulation && rec_.CycleCount != 0 && rec_.CycleCount != rec_.CongratsAt;
    if (ask && !view_.AskYesCancel(kResetQuestion)) return;

    ChosenLevel = 0;
    RepeatWord = false;
    // A zero in slot 1 makes the next pose draw seven new learning words.
    StudyQueue[1] = 0;  // the queue is empty; the next question fills it
    QueuePos = 0;
    rec_.CycleCount = 0;
    for (int w = 1; w <= kWordCapacity; ++w) {
        TUserData& u = user(w);
        u.Mastery = u.Attempts = u.MasteredAt = 0;
    }
    rec_.CongratsAt = 0;
    rec_.CompletionState.clear();

    // If the dialog yields no level, Halt ends the reset here, with the record already cleared.
    doSelectLevel();

    view_.SetLevelBar(0);
    view_.SetMasteryBar(0);
    view_.ClearRelatedWordsImage();
    view_.SetEnabled(Widget::Tab, false);
    view_.SetEnabled(Widget::TabBig, false);
    view_.SetResultText("");
    view_.SetVisible(Widget::ScrollBar, false);
    view_.SetVisible(Widget::ResultImage, false);
    for (int row = 1; row <= 3; ++row) {
        view_.SetChoiceEnglish(row, "");
        view_.SetChoiceJapanese(row, "");
    }
    view_.ClearPronunciationRows(CorrectChoice);
    view_.SetQuestionText("");
    Gauge = 0;
    view_.SetGauge(0);
    view_.SetVisible(Widget::AnswerBox, true);
    view_.SetVisible(Widget::searchBox, false);
    view_.SetEnabled(Widget::MenuPanel, false);
    view_.SetAnswerText("");

    ReadyCountdown();
    // The countdown's waits, about 1.1 s on a view that really waits, pass the 400 ms next-button
    // guard, so doNext starts the clock even right after a judgement.
    doNext();
}

}  // namespace morvelia

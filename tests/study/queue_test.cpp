// The study queue: learning slots, cycles, the forgetting-curve review, level
// advance and the end of the course.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

using namespace morvelia;
using morvelia::testing::EngineTest;

namespace {

using QueueTest = EngineTest;

// Each draw d picks word first + d of the current level, here level 1 with words 1..100: the
// script gives 10, then 10 again (already in slot 1, so drawn anew), 4, 1, 51, 100, 2, 3, so eight
// draws fill seven slots.
TEST_F(QueueTest, FirstQuestionFillsTheLearningSlotsAndAsksSlotOne) {
    // Draw 9 twice: the second time word 10 is already in slot 1, so the draw repeats.
    random.Push({9, 9, 3, 0, 50, 99, 1, 2});
    pose();
    // The fill and the first question together take a single reseed.
    EXPECT_EQ(random.Reseeds, 1);
    EXPECT_EQ(std::vector<int>(engine.StudyQueue.begin() + 1, engine.StudyQueue.begin() + 8),
              (std::vector<int>{10, 4, 1, 51, 100, 2, 3}));
    EXPECT_EQ(engine.QueuePos, 1);
    EXPECT_EQ(engine.CurrentWord, 10);
    // Slot 0 holds a copy of the word being asked, here slot 1's word.
    EXPECT_EQ(engine.StudyQueue[0], 10);
    EXPECT_EQ(cues.Cues, std::vector<std::string>{"START"});
    // Filling the slots and asking slot 1 does not count a cycle.
    EXPECT_EQ(rec.CycleCount, 0);
    EXPECT_TRUE(engine.StudyActive);
    EXPECT_EQ(view.ResultText, "");
    EXPECT_EQ(view.ResultHint, "入力速度に応じて習得率が変化");
    EXPECT_EQ(view.LevelBar, 10);
    EXPECT_EQ(view.Gauge, 100);
}

TEST_F(QueueTest, FillSkipsMasteredWordsAndTakesTheNextLevelWhenTheLevelIsUsedUp) {
    rec.CurrentLevel = 2;
    masterRange(101, 196);  // 197..200 remain: four words for seven slots
    // Slots 1..4 from level 2 (a mastered draw is repeated), 5..7 from level 3.
    random.Push({0, 96, 97, 98, 99, 0, 5, 5, 7});
    engine.PoseNextQuestion();
    // Level 2 is words 101..200 and level 3 begins at 201. Draw 0 gives mastered 101 and is drawn
    // again, and 96..99 give 197..200. Level 3 then takes 0 to 201, 5 to 206, 5 again (a
    // duplicate, so redrawn) and 7 to 208.
    EXPECT_EQ(std::vector<int>(engine.StudyQueue.begin() + 1, engine.StudyQueue.begin() + 8),
              (std::vector<int>{197, 198, 199, 200, 201, 206, 208}));
}

// Unmastered learning words keep their slots. After slot 7 the cycle count rises and slot 1 is
// asked again, and every pose reseeds once: nine reseeds in nine poses.
TEST_F(QueueTest, SeventhLearningWordClosesTheCycleWhenNoReviewIsDue) {
    setQueue({1, 2, 3, 4, 5, 6, 7});
    std::vector<int> asked;
    for (int i = 0; i < 9; ++i) {
        engine.PoseNextQuestion();
        asked.push_back(engine.CurrentWord);
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    EXPECT_EQ(rec.CycleCount, 1);
    EXPECT_EQ(random.Reseeds, 9);
}

TEST_F(QueueTest, ReviewComesBackOnTheForgettingCurve) {
    // Mastered after three questions at cycle 40: due in cycles 49, 90 and 340.
    setWord(3001, 1000, 3, 40);
    rec.CycleCount = 40;
    setQueue({1, 2, 3, 4, 5, 6, 7});
    struct Asked {
        int cycle, slot;
        std::string cue, result;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> reviews;
    // The loop runs past cycle 340 to take in the third review. Each review lands in slot 8, the
    // first slot after the seven learning slots, and one due word never pushes the position past
    // 8.
    while (rec.CycleCount <= 345) {
        engine.PoseNextQuestion();
        if (engine.CurrentWord == 3001) reviews.push_back({rec.CycleCount, engine.QueuePos, cues.Cues.back(), view.ResultText});
        ASSERT_LE(engine.QueuePos, 8);
    }
    const std::vector<Asked> expected = {{49, 8, "REVIEW", "[ review question ]"},
                                         {90, 8, "REVIEW", "[ review question ]"},
                                         {340, 8, "REVIEW", "[ review question ]"}};
    EXPECT_EQ(reviews, expected);
    EXPECT_EQ(view.ResultHint, "入力速度に応じて習得率が変化");
}

TEST_F(QueueTest, TwoWordsDueInOneCycleLowerNumberFirst) {
    setWord(3001, 1000, 2, 0);
    setWord(2001, 1000, 2, 0);
    setWord(2500, 1000, 1, 0);  // asked once before mastery: never reviewed
    setWord(2600, 1000, 0, 0);  // mastered by the level choice: never reviewed
    rec.CycleCount = 30;
    // Position 7 marks slot 7 as just asked, so the next pose goes to the words due in cycle 30.
    // With two attempts and mastery at cycle 0, both 2001 and 3001 are due at offset 30. They are
    // asked in slots 8 and 9 in rising word order before the cycle closes.
    setQueue({1, 2, 3, 4, 5, 6, 7}, 7);
    std::vector<std::pair<int, int>> asked;  // (slot, word)
    for (int i = 0; i < 4; ++i) {
        engine.PoseNextQuestion();
        asked.emplace_back(engine.QueuePos, engine.CurrentWord);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{8, 2001}, {9, 3001}, {1, 1}, {2, 2}}));
    EXPECT_EQ(rec.CycleCount, 31);
    // REVIEW marks a due word and START a learning slot.
    EXPECT_EQ(cues.Cues, (std::vector<std::string>{"REVIEW", "REVIEW", "START", "START"}));
}

TEST_F(QueueTest, MoreReviewsThanSlotsCloseTheCycleAtSlotSixty) {
    // Seventy words fall due in cycle 30, one per slot from slot 8 up.
    for (int w = 1001; w <= 1070; ++w) setWord(w, 1000, 2, 0);
    rec.CycleCount = 30;
    setQueue({1, 2, 3, 4, 5, 6, 7}, 7);
    std::vector<int> reviewWords;
    int highest = 0;
    while (rec.CycleCount == 30) {
        engine.PoseNextQuestion();
        highest = std::max(highest, engine.QueuePos);
        if (engine.QueuePos >= 8) reviewWords.push_back(engine.CurrentWord);
    }
    // Review slots end at 60, so slots 8..60 take 53 words, 1001..1053. Words 1054..1070 go
    // unasked when the cycle closes and slot 1 comes back.
    EXPECT_EQ(highest, 60);
    ASSERT_EQ(reviewWords.size(), 53u);
    EXPECT_EQ(reviewWords.front(), 1001);
    EXPECT_EQ(reviewWords.back(), 1053);
    EXPECT_EQ(engine.QueuePos, 1);
    EXPECT_EQ(engine.CurrentWord, 1);
}

TEST_F(QueueTest, WrongAnswerRepeatsTheSameSlotWithoutADraw) {
    setQueue({1, 2, 3, 4, 5, 6, 7}, 6);
    // From position 6 the pose asks slot 7's word 7.
    pose();
    ASSERT_EQ(engine.CurrentWord, 7);
    typeWrong();
    EXPECT_TRUE(engine.RepeatWord);
    // A repeat takes no draw, so the reseed count must stay put across both repeats.
    const int reseeds = random.Reseeds;
    for (int i = 0; i < 2; ++i) {
        pose();
        EXPECT_EQ(engine.CurrentWord, 7);
        EXPECT_EQ(engine.QueuePos, 7);
        EXPECT_EQ(cues.Cues.back(), "AGAIN");
        EXPECT_EQ(random.Reseeds, reseeds);
        EXPECT_EQ(rec.CycleCount, 0);
        // The second wrong answer keeps RepeatWord set, so the next pass repeats word 7 once more.
        if (i == 0) typeWrong();
    }
    typeRight();
    EXPECT_FALSE(engine.RepeatWord);
    // Once word 7 is answered right, slot 7 was the last learning slot and no review is due, so
    // the cycle closes and slot 1 follows.
    pose();
    EXPECT_EQ(engine.CurrentWord, 1);
    EXPECT_EQ(rec.CycleCount, 1);
}

TEST_F(QueueTest, MasteredLearningWordIsReplacedFromTheLevel) {
    setWord(1, 900);
    setQueue({1, 2, 3, 4, 5, 6, 7});
    pose();
    random.Push({1, 1, 4, 20});  // "Way to go!"; then word 2 (queued), 5 (queued), 21
    typeRight();
    // The right answer lifts 900 to 1000. Slot 1 is then refilled from level 1, skipping words 2
    // and 5 because they already stand in slots, so draw 20 gives 21. The level stays 1 because
    // unmastered words remain.
    EXPECT_EQ(rec.UserTable[1].Mastery, 1000);
    EXPECT_EQ(engine.StudyQueue[1], 21);
    EXPECT_EQ(rec.CurrentLevel, 1);
}

TEST_F(QueueTest, LevelEndings) {
    struct Case {
        const char* name;
        int level;
        std::string stateBefore;
        int lastUnmastered;     // the word answered (slot 1)
        std::vector<int> slots2to7;
        std::vector<int> draws;  // after the mastery speech draw
        int levelAfter;
        std::string stateAfter;
        int slot1After;
        // The cycle at which the final congratulation falls due; 0 in the cases where none is set.
        int congratsAt;
        bool message;
    };
    // Level 1 case: once 100 is mastered, level 2 begins; draw 2 gives 103 (in a slot, redrawn)
    // and draw 10 gives 111. Level 3 case: its unmastered words 202..207 all fill slots, so draw 0
    // takes 301 from level 4 while the level stays 3. The third case draws 5 in 4501..4900 for
    // 4506. The last case draws 100 for 4601 (in a slot), then 0 for 4501.
    const std::vector<Case> cases = {
        {"the level is mastered: the next level begins", 1, "", 100, {101, 102, 103, 104, 105, 106},
         {2, 10}, 2, "", 111, 0, false},
        {"the level's last words stand in the slots: the next level lends words", 3, "", 201,
         {202, 203, 204, 205, 206, 207}, {0}, 3, "", 301, 0, false},
        {"the same at level 50: random words of 4501..4900", 50, "", 4901, {4902, 4903, 4904, 4905, 4906, 4907},
         {5}, 50, "From4994To4999", 4506, 0, false},
        {"the last word of level 50 is mastered", 50, "From4994To4999", 4950, {4601, 4602, 4603, 4604, 4605, 4606},
         {100, 0}, 50, "Done5000", 4501, 77 + 301, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.ResetToFresh(db, {84, 112});
        rec.AnnounceCount = 0;
        rec.SpeakAfterJudgement = 0;
        rec.CurrentLevel = c.level;
        rec.CompletionState = c.stateBefore;
        rec.CycleCount = 77;
        // first is the level's lowest word, e.g. 4901 at level 50; masterRange then masters every
        // word through the level's end.
        const int first = (c.level - 1) * 100 + 1;
        masterRange(1, first + 99);
        setWord(c.lastUnmastered, 900);
        for (int w : c.slots2to7)
            if (w >= first && w < first + 100 && c.level != 50) setWord(w, 0);
        // At level 50 only the empty-state case clears its slot words. The Done case keeps
        // 4601..4606 mastered, so 4950 is the last unmastered word of all 5000.
        if (c.level == 50 && c.stateBefore.empty())
            for (int w : c.slots2to7) setWord(w, 0);
        std::vector<int> learning = {c.lastUnmastered};
        learning.insert(learning.end(), c.slots2to7.begin(), c.slots2to7.end());
        setQueue(learning);
        engine.RepeatWord = false;
        pose();
        ASSERT_EQ(engine.CurrentWord, c.lastUnmastered);
        view.Messages.clear();
        cues.Cues.clear();
        // Clearing leftover draws from the previous case keeps the script aligned; the first
        // pushed draw serves the mastery speech.
        random.Script.clear();
        random.Push({1});
        for (int d : c.draws) random.Push({d});
        typeRight();
        EXPECT_EQ(rec.UserTable[static_cast<size_t>(c.lastUnmastered)].Mastery, 1000);
        EXPECT_EQ(rec.CurrentLevel, c.levelAfter);
        EXPECT_EQ(rec.CompletionState, c.stateAfter);
        EXPECT_EQ(engine.StudyQueue[1], c.slot1After);
        // In the last case 77 + 301 = 378, one past 300, the largest offset ReviewDue gives in
        // rules_test.
        EXPECT_EQ(rec.CongratsAt, c.congratsAt);
        if (c.message) {
            ASSERT_EQ(view.Messages.size(), 1u);
            EXPECT_EQ(view.Messages[0].first, " CONGRATULATIONS");
            EXPECT_EQ(view.Messages[0].second,
                      "5000語の習得率が100%になりました。おめでとうございます！\r\n"
                      "この後、忘却曲線による出題が完了するまでランダム出題が続きます。");
            EXPECT_EQ(cues.Cues, (std::vector<std::string>{"MASTER", "MASTER"}));
        } else {
            EXPECT_TRUE(view.Messages.empty());
        }
        // Answer shown; move on to keep the engine in a clean phase for the next case.
        engine.Judging = false;
    }
}

TEST_F(QueueTest, FinalCongratulationResetsWithoutAskingAndStartsAgain) {
    rec.CurrentLevel = 50;
    rec.CompletionState = "Done5000";
    masterRange(1, 5000);
    setWord(2222, 1000, 4, 12);
    rec.CycleCount = 500;
    // A congratulation cycle equal to the current cycle lets this right answer end the course.
    rec.CongratsAt = 500;
    setQueue({4501, 4502, 4503, 4504, 4505, 4506, 4507});
    pose();
    ASSERT_EQ(cues.Cues.back(), "REVIEW");
    // The level dialog will answer 3.
    view.LevelAnswers = {3};
    view.Log.clear();
    companion.Events.clear();
    cues.Cues.clear();
    random.Push({0});  // "Great!"
    typeRight();

    EXPECT_EQ(companion.Events, (std::vector<std::string>{"say:Great!", "anim:Acknowledge", "say:Congratulations!",
                                                          "anim:Congratulate", "anim:Pleased"}));
    EXPECT_EQ(cues.Cues, (std::vector<std::string>{"CORRECT", "MASTER"}));
    ASSERT_FALSE(view.Messages.empty());
    EXPECT_EQ(view.Messages.back(), (std::pair<std::string, std::string>{
                                        " CONGRATULATIONS",
                                        "すべての再出題を終えて５０００語が達成されました。おめでとうございます！"}));
    EXPECT_TRUE(view.Questions.empty()) << "the reset asks nothing here";
    EXPECT_EQ(view.LevelDialogs, 1);
    // The level choice resets the record. Word 150 of level 2, below the chosen level, stays
    // mastered, while 2222 loses its mastery, attempts and mastery cycle. The cycle count and
    // congratulation cycle both return to 0.
    EXPECT_EQ(rec.CurrentLevel, 3);
    EXPECT_EQ(rec.CycleCount, 0);
    EXPECT_EQ(rec.CongratsAt, 0);
    EXPECT_EQ(rec.CompletionState, "");
    EXPECT_EQ(rec.UserTable[150].Mastery, 1000);
    EXPECT_EQ(rec.UserTable[2222].Mastery, 0);
    EXPECT_EQ(rec.UserTable[2222].Attempts, 0);
    EXPECT_EQ(rec.UserTable[2222].MasteredAt, 0);
    // The queue is emptied at position 0, so the next tick fills the slots from level 3, as the
    // last checks show.
    EXPECT_EQ(engine.StudyQueue[1], 0);
    EXPECT_EQ(engine.QueuePos, 0);
    EXPECT_FALSE(engine.Judging);
    // The judgement ended there: the choice rows were not filled again; the
    // only save is the level choice's; the clock runs for the new study.
    EXPECT_EQ(view.LogCount("save"), 1);
    EXPECT_TRUE(view.TimerRunning);
    EXPECT_TRUE(engine.QuestionRunning);
    EXPECT_EQ(engine.TickCount, 0);

    engine.TimerTick();
    EXPECT_EQ(engine.QueuePos, 1);
    EXPECT_GE(engine.CurrentWord, 201);
    EXPECT_LE(engine.CurrentWord, 300);
}

// A database level with fewer than 100 words.
class DataFault : public ::testing::Test {
protected:
    // Loads a course with the given word numbers left out and gives it a fresh record. The engine
    // is made only after both are ready, since it is built over db and rec.
    void build(const std::vector<int>& missing) {
        db.LoadDatabase(morvelia::testing::studyCourse(missing).text());
        rec.ResetToFresh(db, {84, 112});
        engine = std::make_unique<StudyEngine>(db, rec, StudySeams{clock, random, cues, companion, view});
    }
    // Checks the fault state first. Then it checks that every entry point after the halt leaves
    // cues and log untouched and that NextButtonClick reports false.
    void expectFault() {
        EXPECT_TRUE(engine->Halted);
        EXPECT_EQ(view.Messages, (std::vector<std::pair<std::string, std::string>>{
                                     {"", "データベース・エラー　(not 100)"}}));
        EXPECT_EQ(view.LogCount("quit"), 1);
        EXPECT_FALSE(view.TimerRunning);
        // Nothing goes on afterwards.
        const size_t cuesBefore = cues.Cues.size(), logBefore = view.Log.size();
        engine->TimerTick();
        engine->PoseNextQuestion();
        engine->SubmitTypedAnswer();
        EXPECT_FALSE(engine->NextButtonClick());
        EXPECT_EQ(cues.Cues.size(), cuesBefore);
        EXPECT_EQ(view.Log.size(), logBefore);
    }
    Database db;
    LearnerRecord rec;
    ManualClock clock;
    morvelia::testing::ScriptedRandom random;
    morvelia::testing::RecordingCues cues;
    morvelia::testing::RecordingCompanion companion;
    morvelia::testing::RecordingView view{&clock};
    std::unique_ptr<StudyEngine> engine;
};

TEST_F(DataFault, WordWithoutHeadwordInALearningSlotEndsTheProgram) {
    build({50});  // level 1 holds 99 words: number 100 has none
    // Draws 0, 1 and 99 put words 1, 2 and 100 into slots 1..3. Word 100 has no headword, so the
    // fault comes before any question is posed.
    random.Push({0, 1, 99});
    engine->StartQuestionClock();
    engine->TimerTick();
    EXPECT_EQ(engine->StudyQueue[3], 100);
    EXPECT_EQ(engine->CurrentWord, 0) << "no question is posed";
    expectFault();
}

TEST_F(DataFault, ChoicesWithoutThreeOtherWordsOfTheLevel) {
    std::vector<int> missing;
    for (int n = 104; n <= 200; ++n) missing.push_back(n);  // level 2 holds 3 words
    build(missing);
    rec.CurrentLevel = 2;
    // The slots cycle through the level's only three words, 101..103, so word 101 has just two
    // other words of its level for the choices.
    engine->StudyQueue = {0, 101, 102, 103, 101, 102, 103, 101};
    engine->StartQuestionClock();
    // The bound of 40 ticks keeps the loop finite if the halt never comes.
    for (int i = 0; i < 40 && !engine->Halted; ++i) engine->TimerTick();
    EXPECT_EQ(engine->CurrentWord, 101);
    expectFault();
}

TEST_F(DataFault, DrawNoWordCanSatisfyDoesNotLoop) {
    build({});
    // An edited record: the next level is already mastered while the current
    // level's last unmastered words stand in the slots.
    for (int w = 1; w <= 200; ++w) rec.UserTable[static_cast<size_t>(w)].Mastery = 1000;
    for (int w = 1; w <= 6; ++w) rec.UserTable[static_cast<size_t>(w)].Mastery = 0;
    engine->StudyQueue = {0, 1, 2, 3, 4, 5, 6, 7};
    engine->StartQuestionClock();
    engine->TimerTick();  // asks word 1; slot 7 holds a mastered word
    EXPECT_EQ(engine->CurrentWord, 1);
    // Word 1 at 900 is one right answer from mastery, which frees slot 1. Words 2..6 already stand
    // in slots and level 2 is mastered, so no draw can fill the slot and the engine halts.
    rec.UserTable[1].Mastery = 900;
    view.AnswerBox = "port";
    clock.Advance(2000);
    engine->SubmitTypedAnswer();
    expectFault();
}

}  // namespace

// Level choice, the READY/GO countdown and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

using namespace morvelia;

namespace {

class LevelsTest : public morvelia::testing::EngineTest {
protected:
    // Study under way, the answer shown: the moment a reset can be asked for.
    void studying(int cycle, int congratsAt) {
        // A wrong answer leaves the answer shown and the question judged, the state in which a
        // reset can be requested.
        setQueue({1, 2, 3, 4, 5, 6, 7});
        pose();
        typeWrong();
        rec.CycleCount = cycle;
        rec.CongratsAt = congratsAt;
        // Word 4321 is set to mastered with attempts and MasteredAt as a marker that a reset must
        // clear.
        setWord(4321, 1000, 4, 12);
        view.Log.clear();
    }
};

// Choosing level L marks the (L−1)·100 words below it at 1000 with 0 attempts and saves at once.
// Level 27, for example, masters words 1 to 2600.
TEST_F(LevelsTest, ChosenLevelMastersTheWordsBelowIt) {
    for (int level : {1, 2, 27, 50}) {
        SCOPED_TRACE(level);
        rec.ResetToFresh(db, {84, 112});
        view.LevelAnswers = {level};
        const int saves = view.Saves;
        engine.SelectLevel();
        EXPECT_EQ(engine.ChosenLevel, level);
        EXPECT_EQ(rec.CurrentLevel, level);
        int mastered = 0;
        for (int w = 1; w <= kWordCapacity; ++w) {
            const auto& u = rec.UserTable[static_cast<size_t>(w)];
            mastered += u.Mastery == 1000;
            EXPECT_EQ(u.Attempts, 0);
        }
        EXPECT_EQ(mastered, (level - 1) * 100);
        if (level > 1) {
            // The last word of the level below is mastered, and the first word of the chosen level
            // is not.
            EXPECT_EQ(rec.UserTable[static_cast<size_t>((level - 1) * 100)].Mastery, 1000);
        }
        EXPECT_EQ(rec.UserTable[static_cast<size_t>((level - 1) * 100 + 1)].Mastery, 0);
        EXPECT_EQ(view.Saves, saves + 1) << "the choice is kept at once";
    }
    // Level 50: none of the words mastered by the choice ever falls due.
    for (rec.CycleCount = 0; rec.CycleCount <= 400; ++rec.CycleCount) ASSERT_TRUE(engine.DueReviewWords(1).empty());
}

// The countdown waits 10 ms a hundred times while the gauge runs to 0, then waits 111 ms and shows
// " GO！".
TEST_F(LevelsTest, CountdownRunsTheGaugeDownThenSaysGo) {
    engine.ReadyCountdown();
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) expected.push_back("wait 10");
    expected.push_back("wait 111");
    EXPECT_EQ(view.Log, expected);
    EXPECT_EQ(view.Gauge, 0);
    EXPECT_EQ(view.AnswerBox, " GO！");
    EXPECT_TRUE(view.IsVisible(Widget::AnswerBox));
    EXPECT_TRUE(view.IsVisible(Widget::Gauge));
}

// Cycle 0, or a cycle equal to CongratsAt (300 and 300), resets without asking. Cycle 5 with 0, or
// 301 with 300, asks first, and only Yes resets.
TEST_F(LevelsTest, ResetAsksUnlessNoCycleIsCompleteOrTheCourseIsOver) {
    struct Case {
        int cycle, congratsAt;
        bool yes;
        bool asked, reset;
    };
    const std::vector<Case> cases = {
        {0, 0, false, false, true},   {5, 0, false, true, false}, {5, 0, true, true, true},
        {300, 300, false, false, true}, {301, 300, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cycle) + "/" + std::to_string(c.congratsAt) + (c.yes ? " yes" : " cancel"));
        rec.ResetToFresh(db, {84, 112});
        studying(c.cycle, c.congratsAt);
        view.Questions.clear();
        view.YesToQuestions = c.yes;
        view.LevelAnswers = {2};
        const int dialogs = view.LevelDialogs;
        engine.ResetProgress();
        EXPECT_EQ(view.Questions, c.asked ? std::vector<std::string>{"記録を消去して、新たなレベルから開始します    "}
                                          : std::vector<std::string>{});
        EXPECT_EQ(view.LevelDialogs, dialogs + (c.reset ? 1 : 0));
        // The marker word shows whether the reset happened.
        EXPECT_EQ(rec.UserTable[4321].Mastery, c.reset ? 0 : 1000);
        EXPECT_EQ(rec.CycleCount, c.reset ? 0 : c.cycle);
    }
}

// No level dialog opens before any question, nor while a question is being timed.
TEST_F(LevelsTest, ResetIsRefusedWhileAQuestionIsTimedOrBeforeStudy) {
    // Before any question.
    view.LevelAnswers = {2};
    engine.ResetProgress();
    EXPECT_EQ(view.LevelDialogs, 0);
    // While a question is timed.
    setQueue({1, 2, 3, 4, 5, 6, 7});
    pose();
    // An extra tick keeps the question being timed when the reset is requested.
    engine.TimerTick();
    engine.ResetProgress();
    EXPECT_EQ(view.LevelDialogs, 0);
    EXPECT_TRUE(view.Questions.empty());
}

TEST_F(LevelsTest, ResetClearsEverythingThenChoosesCountsDownAndStarts) {
    studying(0, 0);
    engine.RepeatWord = true;
    rec.CompletionState = "";
    rec.CongratsAt = 0;
    // Words 1 to 400 are mastered beforehand. Choosing level 3 leaves exactly 1 to 200 mastered.
    masterRange(1, 400);
    view.LevelAnswers = {3};
    engine.ResetProgress();

    EXPECT_EQ(rec.CurrentLevel, 3);
    EXPECT_EQ(rec.UserTable[200].Mastery, 1000);
    EXPECT_EQ(rec.UserTable[201].Mastery, 0) << "progress is erased before the new level is set";
    EXPECT_EQ(rec.UserTable[4321].Mastery, 0);
    EXPECT_EQ(rec.UserTable[4321].Attempts, 0);
    EXPECT_EQ(rec.UserTable[4321].MasteredAt, 0);
    EXPECT_FALSE(engine.RepeatWord);
    EXPECT_EQ(engine.StudyQueue[1], 0);
    EXPECT_EQ(engine.QueuePos, 0);
    EXPECT_EQ(view.LevelBar, 0);
    EXPECT_EQ(view.ResultText, "");
    EXPECT_FALSE(view.IsVisible(Widget::ResultImage));
    EXPECT_FALSE(view.IsVisible(Widget::searchBox));
    EXPECT_FALSE(view.Enabled[Widget::MenuPanel]);
    EXPECT_FALSE(view.Enabled[Widget::Tab]);
    EXPECT_FALSE(view.Enabled[Widget::TabBig]);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(view.Japanese[static_cast<size_t>(row)], "");
    // The order: save of the chosen level, bars cleared, the countdown, then the clock.
    ASSERT_GE(view.Log.size(), 4u);
    EXPECT_EQ(view.Log.front(), "save");
    EXPECT_EQ(view.Log[1], "bar 0");
    EXPECT_EQ(view.Log[view.Log.size() - 2], "wait 111");
    EXPECT_EQ(view.Log.back(), "timer start");
    EXPECT_TRUE(engine.QuestionRunning);
    // The first question of the new run comes from level 3.
    engine.TimerTick();
    // Words 201 to 300 make up level 3.
    EXPECT_GE(engine.CurrentWord, 201);
    EXPECT_LE(engine.CurrentWord, 300);
    EXPECT_EQ(rec.CycleCount, 0);
}

}  // namespace

// The question clock: tick rules, the timer interval and the next button.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fakes.h"

using namespace morvelia;
using morvelia::testing::EngineTest;

namespace {

using ClockTest = EngineTest;

// Each case poses a fresh question and ticks until the choices appear. The expected tick and gauge
// show how ChoiceDelay and GaugeSpeed combine. For example, delay 2 with speed 1 shows the choices
// at tick 22 with the gauge at 80, while delay 1 shows them at tick 2 with the gauge still full
// whatever the speed.
TEST_F(ClockTest, ChoicesAppearOnTheirTick) {
    struct Case {
        int choiceDelay, gaugeSpeed;
        int tick;   // the tick that shows the choices
        int gauge;  // the gauge then
    };
    const std::vector<Case> cases = {{1, 2, 2, 100}, {1, 4, 2, 100}, {2, 1, 22, 80}, {2, 2, 23, 79},
                                     {2, 4, 25, 77}, {3, 2, 42, 60},  {3, 3, 43, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choiceDelay) + "/" + std::to_string(c.gaugeSpeed));
        rec.ChoiceDelay = c.choiceDelay;
        rec.GaugeSpeed = c.gaugeSpeed;
        // Words 21 to 27 all belong to level 1, so the asked word is a level-1 word and the level
        // check on the rows below holds.
        setQueue({21, 22, 23, 24, 25, 26, 27});
        // Clears the judgement time left by the previous case before the next button is pressed
        // again.
        engine.JudgedAt = kNever;
        pose();
        while (!engine.ChoicesShown && engine.TickCount < 200) engine.TimerTick();
        EXPECT_EQ(engine.TickCount, c.tick);
        EXPECT_EQ(view.Gauge, c.gauge);
        // The three rows: distinct words of the asked word's level, the asked one at CorrectChoice.
        std::set<int> words;
        for (int row = 1; row <= 3; ++row) {
            int w = engine.ChoiceWords[static_cast<size_t>(row)];
            words.insert(w);
            EXPECT_EQ(db.MainTable[w].Level, 1);
            EXPECT_EQ(view.English[static_cast<size_t>(row)], "  " + DisplayHeadword(db.MainTable[w].Word));
            EXPECT_TRUE(view.NumberEnabled[static_cast<size_t>(row)]);
        }
        // Three set entries prove that the three rows hold three different words.
        EXPECT_EQ(words.size(), 3u);
        ASSERT_GE(engine.CorrectChoice, 1);
        EXPECT_EQ(engine.ChoiceWords[static_cast<size_t>(engine.CorrectChoice)], engine.CurrentWord);
        // The next tick lowers the gauge again.
        engine.TimerTick();
        // One more tick lowers the gauge by exactly 1.
        EXPECT_EQ(view.Gauge, c.gauge - 1);
        // Judging the question ends it so the next case can pose a new one. A wrong answer sets
        // RepeatWord, and clearing it stops the next case from asking the same word again.
        typeWrong();
        engine.RepeatWord = false;
    }
}

// Word 4 "airport" has 7 bytes and word 1 "port1" has 5. At speed 2 these give 117 ms and 115 ms,
// and at speed 4 they give 22 ms and 20 ms. At speed 1 the interval is 800 ms.
TEST_F(ClockTest, TimerIntervalFromGaugeSpeedAndHeadwordBytes) {
    struct Case {
        int gaugeSpeed, word, ms;
    };
    // "airport" has 7 bytes, "port1" 5 (the homograph digit counts).
    for (const Case& c : std::vector<Case>{{1, 4, 800}, {2, 4, 117}, {3, 4, 62}, {4, 4, 22}, {2, 1, 115}, {4, 1, 20}}) {
        SCOPED_TRACE(std::to_string(c.gaugeSpeed) + "/" + std::to_string(c.word));
        rec.GaugeSpeed = c.gaugeSpeed;
        // PoseNextQuestion is called directly here, without the next button, and asks the word in
        // learning slot 1.
        setQueue({c.word, 2, 3, 5, 6, 7, 8});
        engine.PoseNextQuestion();
        EXPECT_EQ(view.TimerInterval, c.ms);
        EXPECT_EQ(engine.TickIntervalMs, c.ms);
    }
}

// At tick 65 the scripted draws choose the prompt animation. Draw 1 gives Hearing_1, draws 0 then
// 1 give Hearing_2, and 5 then 0 give Think. A mastered word (1000) also adds the spoken "Come
// on!".
TEST_F(ClockTest, TickSixtyFivePromptsTheLearner) {
    struct Case {
        std::vector<int> draws;
        int mastery;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {{1}, 0, {"anim:Hearing_1"}},
        {{0, 1}, 0, {"anim:Hearing_2"}},
        {{5, 0}, 0, {"anim:Think"}},
        {{3, 4}, 1000, {"anim:Think", "say:Come on!"}},
        {{1}, 1000, {"anim:Hearing_1", "say:Come on!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front());
        setWord(30, c.mastery);
        setQueue({30, 31, 32, 33, 34, 35, 36});
        engine.JudgedAt = kNever;
        pose();
        while (engine.TickCount < 64) engine.TimerTick();
        companion.Events.clear();
        // Empties the script so that only this case's draws are consumed. The check after the tick
        // shows every one of them was used.
        random.Script.clear();
        for (int d : c.draws) random.Push({d});
        engine.TimerTick();
        EXPECT_EQ(companion.Events, c.events);
        EXPECT_TRUE(random.Script.empty());
        typeRight();
        engine.RepeatWord = false;
    }
}

// When the gauge runs out, whatever sits in the answer box is judged. Only "port" is right for
// "port1": case matters, and typing the homograph digit makes the answer wrong.
TEST_F(ClockTest, TimeOutJudgesWhatIsTypedButNotConfirmed) {
    struct Case {
        const char* typed;
        bool correct;
    };
    // Word 1 is "port1".
    for (const Case& c : std::vector<Case>{{"port", true}, {"Port", false}, {"port1", false}, {"", false}, {"por", false}}) {
        SCOPED_TRACE(c.typed);
        setWord(1, 0);
        setQueue({1, 2, 3, 4, 5, 6, 7});
        engine.JudgedAt = kNever;
        engine.RepeatWord = false;
        pose();
        // The text is set but SubmitTypedAnswer is never called.
        view.AnswerBox = c.typed;
        int ticks = 1;
        // The 300-tick cap keeps the loop finite if no answer is ever shown.
        while (!engine.AnswerShown && ticks < 300) {
            engine.TimerTick();
            ++ticks;
        }
        // 1 posing tick, 1 choices tick, 100 gauge ticks.
        EXPECT_EQ(engine.TickCount, 102);
        EXPECT_EQ(view.Gauge, 0);
        EXPECT_EQ(engine.AnswerCorrect, c.correct);
        EXPECT_EQ(view.Picture, c.correct ? ResultPicture::CORRECT : ResultPicture::WRONG);
        EXPECT_FALSE(view.TimerRunning);
        // A wrong time-out marks the word to be asked again.
        EXPECT_EQ(engine.RepeatWord, !c.correct);
    }
}

// Once an answer is judged, the timer no longer counts ticks or moves the gauge.
TEST_F(ClockTest, TicksAfterTheJudgementChangeNothing) {
    setQueue({1, 2, 3, 4, 5, 6, 7});
    pose();
    for (int i = 0; i < 10; ++i) engine.TimerTick();
    typeRight();
    const int gauge = view.Gauge, ticks = engine.TickCount;
    engine.TimerTick();
    EXPECT_EQ(view.Gauge, gauge);
    EXPECT_EQ(engine.TickCount, ticks);
    EXPECT_FALSE(engine.QuestionRunning);
}

// The next button is refused for the first 399 ms after the judgement and accepted from 400 ms on.
TEST_F(ClockTest, NextButtonWaits400msAfterTheJudgement) {
    setQueue({1, 2, 3, 4, 5, 6, 7});
    pose();
    typeRight();
    const int64_t judged = engine.JudgedAt;
    // typeRight submits 2000 ms after QuestionStartTime, and that moment is the one recorded as
    // JudgedAt.
    EXPECT_EQ(judged, engine.QuestionStartTime + 2000) << "from the start of the judgement";
    // Puts text in the question box so the accepted click can be seen clearing it.
    view.QuestionBox = " 港";
    for (int64_t after : {0, 1, 399}) {
        clock.now = judged + after;
        EXPECT_FALSE(engine.NextButtonClick()) << after;
        EXPECT_FALSE(view.TimerRunning);
    }
    clock.now = judged + 400;
    // Shows these two widgets first so the check that the click hides them means something.
    view.Visible[Widget::searchBox] = true;
    view.Visible[Widget::PointerPicBox] = true;
    EXPECT_TRUE(engine.NextButtonClick());
    EXPECT_EQ(view.QuestionBox, "");
    EXPECT_TRUE(view.IsVisible(Widget::AnswerBox));
    EXPECT_FALSE(view.IsVisible(Widget::searchBox));
    EXPECT_FALSE(view.IsVisible(Widget::PointerPicBox));
    EXPECT_TRUE(engine.QuestionRunning);
    EXPECT_EQ(engine.TickCount, 0);
    EXPECT_TRUE(view.TimerRunning);
    // The count covers the whole fixture: the click inside pose(), the three refused clicks above
    // and the accepted click.
    EXPECT_EQ(companion.SpeakRequestsCleared, 2);
    // Its first tick poses the next question.
    engine.TimerTick();
    EXPECT_EQ(engine.CurrentWord, 2);
    EXPECT_FALSE(engine.AnswerShown);
}

// Both texts are converted to CP932, and the box shows them after one leading space. The three
// meanings of "come" are joined with "、" and counted as 3. The font height stays 16 for the long
// text and the short one.
TEST_F(ClockTest, QuestionTextAndItsFontSize) {
    struct Case {
        int word;
        const char* utf8;
        int meanings;
    };
    for (const Case& c : std::vector<Case>{{2, "来る、行く、生じる", 3}, {1, "港", 1}}) {
        SCOPED_TRACE(c.utf8);
        engine.CurrentWord = c.word;
        engine.ShowQuestionText();
        EXPECT_EQ(engine.QuestionText, utf8ToCp932(c.utf8));
        EXPECT_EQ(engine.MeaningCount, c.meanings);
        EXPECT_EQ(view.QuestionBox, " " + utf8ToCp932(c.utf8));
        EXPECT_EQ(view.QuestionFontHeight, 16);
    }
}

}  // namespace

// Judgement: mastery changes, clamping, reactions, milestones, the mastery-bar
// animation, the choice rows and the save after every answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes.h"

using namespace morvelia;

namespace {

class JudgementTest : public morvelia::testing::EngineTest {
protected:
    // Asks word `w` (in learning slot 1) with the given mastery.
    void ask(int w, int mastery, int attempts = 0) {
        // MasteredAt is reset to 0 so each case starts from an unmastered history.
        setWord(w, mastery, attempts, 0);
        // Slots 2 to 7 hold filler words 91 to 96, so only word `w` is under test.
        setQueue({w, 91, 92, 93, 94, 95, 96});
        // Clears the previous case's judgement time and repeat flag so the next button poses word
        // `w` afresh.
        engine.JudgedAt = kNever;
        engine.RepeatWord = false;
        pose();
        // Everything recorded while posing is dropped, so the cases check only what the judgement
        // produces.
        companion.Events.clear();
        cues.Cues.clear();
        view.Log.clear();
        random.Script.clear();
    }
    // Ticks until the gauge shows `gauge` (the choices come first).
    void tickToGauge(int gauge) {
        tickUntilChoices();
        while (engine.Gauge > gauge) engine.TimerTick();
        ASSERT_EQ(engine.Gauge, gauge);
    }
    const TUserData& user(int w) const { return rec.UserTable[static_cast<size_t>(w)]; }
    // The log without the mastery bar's 2 ms pauses.
    std::vector<std::string> pauses() const {
        std::vector<std::string> v;
        for (const auto& e : view.Log)
            if (e.rfind("wait ", 0) == 0 && e != "wait 2") v.push_back(e);
        return v;
    }
};

// Speed is taken from the headword's 5 bytes, not the 4 typed. For example, 2100 ms less 100 is
// 2000 ms, and 5 × 60000 / 2000 = 150 CPM. The result is truncated: 4400 ms gives 300000 / 4300 ≈
// 69.8, shown as 69. At rise 2, 200 CPM gains 400 but 201 CPM gains 600.
TEST_F(JudgementTest, TypedAnswerRisesByTypingSpeed) {
    struct Case {
        int rise;
        int64_t ms;  // from posing to Enter; typing ends 100 ms earlier
        int change;
        const char* text;
    };
    // Word 1 "port1": 5 bytes.
    const std::vector<Case> cases = {
        {2, 2100, 400, "150 CPM  ⇒  40 % up"}, {2, 1600, 400, "200 CPM  ⇒  40 % up"},
        {2, 1590, 600, "201 CPM  ⇒  60 % up"}, {3, 1590, 800, "201 CPM  ⇒  80 % up"},
        {2, 3100, 300, "100 CPM  ⇒  30 % up"}, {3, 4400, 400, "69 CPM  ⇒  40 % up"},
        {1, 4400, 0, "69 CPM  ⇒  0 % up"},     {2, 100, 200, "0 CPM  ⇒  20 % up"},
        // Enter within the 100 ms taken off: a negative speed, the lowest band.
        {2, 50, 200, "-6000 CPM  ⇒  20 % up"}, {3, 75, 400, "-12000 CPM  ⇒  40 % up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rec.MasteryRise = c.rise;
        // Starting at mastery 100 with one attempt makes the expected mastery 100 plus the change,
        // with 2 attempts afterwards.
        ask(1, 100, 1);
        typeAnswer("port", c.ms);
        EXPECT_EQ(engine.Change, c.change);
        EXPECT_EQ(view.ResultText, c.text);
        EXPECT_EQ(user(1).Mastery, 100 + c.change);
        EXPECT_EQ(user(1).Attempts, 2);
        EXPECT_EQ(view.Picture, ResultPicture::CORRECT);
        EXPECT_EQ(companion.Events, std::vector<std::string>{"anim:Pleased"});
        EXPECT_EQ(cues.Cues, std::vector<std::string>{"CORRECT"});
        EXPECT_FALSE(engine.RepeatWord);
    }
}

// The rise for a right choice depends on the gauge still left. At rise 2, a gauge of 61 gives 350,
// 60 and 51 give 300, and 50 gives 200. At rise 1, a gauge of 30 gives nothing.
TEST_F(JudgementTest, ChoiceRisesByTheGaugeLeft) {
    struct Case {
        int rise, gauge, change;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{2, 61, 350, "35 % up"}, {2, 60, 300, "30 % up"}, {2, 51, 300, "30 % up"},
                                           {2, 50, 200, "20 % up"}, {1, 79, 150, "15 % up"}, {1, 30, 0, "0 % up"},
                                           {3, 55, 500, "50 % up"}}) {
        SCOPED_TRACE(std::to_string(c.rise) + "/" + std::to_string(c.gauge));
        rec.MasteryRise = c.rise;
        ask(2, 0);
        tickToGauge(c.gauge);
        // Puts half-typed text in the box to show that choosing a row clears it.
        view.AnswerBox = "co";  // cleared by the choice key
        engine.SubmitChoice(engine.CorrectChoice);
        EXPECT_EQ(view.AnswerBox, "");
        EXPECT_EQ(view.ResultText, c.text);
        // Starting from 0 makes the new mastery equal to the change.
        EXPECT_EQ(user(2).Mastery, c.change);
    }
}

// Mastery is clamped to the range 0 to 1000. 950 + 350 stops at 1000, and MasteredAt takes the
// cycle count 12. A wrong typed word falls by 300: 200 clamps to 0 and 500 becomes 200. A wrong
// choice or an empty answer falls by 400. A word already at 1000 keeps its mastery and attempts
// either way.
TEST_F(JudgementTest, MasteryIsClampedAndReviewWordsStayMastered) {
    struct Case {
        const char* name;
        int before;
        int attempts;
        std::string answer;  // "#n" answers with choice row n ("#ok" the right one), else typed at 2600 ms
        int after, attemptsAfter, masteredAt;
        const char* text;
        const char* cue;
        bool repeat;
    };
    // Word 1 "port1": typing "port" in 2.5 s is 120 CPM (+350).
    const std::vector<Case> cases = {
        {"rises past 1000: mastered", 950, 3, "port", 1000, 4, 12, "120 CPM  ⇒  35 % up", "MASTER", false},
        {"wrong typed word", 200, 0, "pork", 0, 1, 0, "30 % down", "WRONG", true},
        {"wrong choice", 500, 0, "#wrong", 100, 1, 0, "40 % down", "WRONG", true},
        {"empty answer", 300, 0, "", 0, 1, 0, "40 % down", "WRONG", true},
        {"case matters", 500, 0, "Port", 200, 1, 0, "30 % down", "WRONG", true},
        {"review word wrong", 1000, 5, "pork", 1000, 5, 0, "[ review question ]", "WRONG", true},
        {"review word right", 1000, 5, "port", 1000, 5, 0, "[ review question ]", "CORRECT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MasteredAt takes this cycle count when a word reaches 1000.
        rec.CycleCount = 12;
        ask(1, c.before, c.attempts);
        if (c.answer == "#wrong") {
            tickUntilChoices();
            // CorrectChoice % 3 + 1 always picks another row: 1 becomes 2, 2 becomes 3, and 3
            // becomes 1.
            engine.SubmitChoice(engine.CorrectChoice % 3 + 1);
        } else {
            typeAnswer(c.answer, 2600);
        }
        EXPECT_EQ(user(1).Mastery, c.after);
        EXPECT_EQ(user(1).Attempts, c.attemptsAfter);
        EXPECT_EQ(user(1).MasteredAt, c.masteredAt);
        EXPECT_EQ(view.ResultText, c.text);
        EXPECT_EQ(cues.Cues.front(), c.cue);
        EXPECT_EQ(engine.RepeatWord, c.repeat);
        EXPECT_EQ(view.Picture, c.repeat ? ResultPicture::WRONG : ResultPicture::CORRECT);
        // The gauge stays visible after a right answer and is hidden after a wrong one.
        EXPECT_EQ(view.IsVisible(Widget::Gauge), !c.repeat);
    }
}

// Each draw list selects one reaction. Raising 900 to 1000 shows Surprised, a phrase and Pleased.
// A right answer on a word already at 1000 speaks first and then plays Acknowledge. A wrong answer
// plays one animation chosen by a single draw.
TEST_F(JudgementTest, ReactionsChosenByTheDraws) {
    struct Case {
        bool correct;
        int mastery;
        std::vector<int> draws;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {true, 900, {1}, {"anim:Surprised", "say:Way to go!", "anim:Pleased"}},
        {true, 900, {0, 1}, {"anim:Surprised", "say:Gooood.", "anim:Pleased"}},
        {true, 900, {7, 3, 1}, {"anim:Surprised", "say:Wow.", "anim:Pleased"}},
        {true, 900, {0, 0, 0}, {"anim:Surprised", "say:OK.", "anim:Pleased"}},
        {true, 1000, {1}, {"say:All right.", "anim:Acknowledge"}},
        {true, 1000, {0}, {"say:Great!", "anim:Acknowledge"}},
        {false, 0, {0}, {"anim:StopListening"}},
        {false, 0, {1}, {"anim:Decline"}},
        {false, 0, {2}, {"anim:Sad"}},
        {false, 0, {3}, {"anim:DontRecognize"}},
        {false, 1000, {4}, {"anim:Uncertain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front() + (c.events.size() > 1 ? " " + c.events[1] : ""));
        // Word 5 is asked from slot 1; a mastered learning word is replaced by word 50.
        ask(5, c.mastery);
        for (int d : c.draws) random.Push({d});
        // Queued after the case's draws so the replacement draw comes last. Without it, that draw
        // would come from the seeded fallback generator.
        random.Push({49});
        // "attrib" is a wrong answer for word 5, "attribute".
        typeAnswer(c.correct ? "attribute" : "attrib", 2600);
        EXPECT_EQ(companion.Events, c.events);
    }
}

// With SpeakAfterJudgement on, the companion's first event is the headword itself, spoken before
// any reaction.
TEST_F(JudgementTest, SpeakAfterJudgementComesFirst) {
    rec.SpeakAfterJudgement = 1;
    ask(1, 0);
    typeAnswer("port", 2600);
    ASSERT_FALSE(companion.Events.empty());
    EXPECT_EQ(companion.Events.front(), "say:port1");  // the companion drops the digit itself
}

// The word mastered now is the 100th of its level. Reaching a multiple of 10 speaks the total, for
// example 200 + 49 + 1 = 250 as "2 hundred 50". Reaching a multiple of 100 adds a second pause. A
// total of 11 says nothing.
TEST_F(JudgementTest, MilestoneSpeechAndPauses) {
    struct Case {
        int level, alreadyMastered;  // words of the level mastered before
        std::vector<std::string> speech;
        std::vector<std::string> pauses;
    };
    const std::vector<Case> cases = {
        {1, 9, {"say:Now you have mastered 10 words."}, {"wait 2000"}},
        {1, 10, {}, {}},
        {1, 99,
         {"say:Fantastic! You have mastered 100 words!", "anim:GetAttentionContinued", "say:Excellent!"},
         {"wait 2000", "wait 2400"}},
        {3, 49, {"say:Now you have mastered 2 hundred 50 words."}, {"wait 2000"}},
        {10, 99,
         {"say:Fantastic! You have mastered 1,000 words!", "anim:GetAttentionContinued", "say:Marvelous!"},
         {"wait 2000", "wait 1900"}},
        {12, 99,
         {"say:Fantastic! You have mastered 1,200 words!", "anim:GetAttentionContinued", "say:Excellent!"},
         {"wait 2000", "wait 3000"}},
        {24, 29, {"say:Now you have mastered 2,330 words."}, {"wait 2000"}},
        {50, 99,
         {"say:Fantastic! You have mastered 5,000 words!", "anim:GetAttentionContinued", "say:Excellent!"},
         {"wait 2000", "wait 3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.alreadyMastered));
        rec.ResetToFresh(db, {84, 112});
        rec.SpeakAfterJudgement = 0;
        rec.AnnounceCount = 1;
        rec.CurrentLevel = c.level;
        const int first = (c.level - 1) * 100 + 1;
        // All words of the lower levels are mastered, so the total counts whole levels below.
        masterRange(1, first - 1);
        masterRange(first, first + c.alreadyMastered - 1);
        const int w = first + 99;  // the word mastered now
        ask(w, 900);
        // Three zero draws pick "OK.", as in the reactions table.
        random.Push({0, 0, 0});  // "OK."
        // A fast answer at 1000 ms is enough to lift 900 to 1000, which the assertion below makes
        // sure of.
        typeAnswer(std::string(StripHomographDigit(db.MainTable[w].Word)), 1000);
        ASSERT_EQ(user(w).Mastery, 1000);
        // Skips the three reaction events, Surprised, "OK." and Pleased, to keep only the
        // milestone output.
        std::vector<std::string> after(companion.Events.begin() + 3, companion.Events.end());
        EXPECT_EQ(after, c.speech);
        EXPECT_EQ(pauses(), c.pauses);
        EXPECT_EQ(engine.MasteredCount, (c.level - 1) * 100 + c.alreadyMastered + 1);
    }
}

// After the save, the bar moves in steps of 50 with a 2 ms wait per step of change, stopping at 0
// or 1000. A fall of 300 from 200 shows 150, 100, 50 and 0, then waits twice more, six waits in
// all. A word already at 1000 gets no animation.
TEST_F(JudgementTest, MasteryBarAnimationAfterTheSave) {
    struct Case {
        const char* name;
        int before, attempts;
        std::string answer;
        std::vector<std::string> log;  // from the save on
    };
    const std::vector<Case> cases = {
        {"rise past the end: the bar stops at 1000", 950, 1, "port",
         {"save", "bar 1000", "wait 2", "wait 2", "wait 2", "wait 2", "wait 2", "wait 2", "wait 2"}},
        {"fall past 0: the bar stops at 0", 200, 0, "pork",
         {"save", "bar 150", "wait 2", "bar 100", "wait 2", "bar 50", "wait 2", "bar 0", "wait 2", "wait 2",
          "wait 2"}},
        {"a rise of 35 %", 0, 0, "port",
         {"save", "bar 50", "wait 2", "bar 100", "wait 2", "bar 150", "wait 2", "bar 200", "wait 2", "bar 250",
          "wait 2", "bar 300", "wait 2", "bar 350", "wait 2"}},
        {"review word: no animation", 1000, 3, "port", {"save"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ask(1, c.before, c.attempts);
        // Enough zero draws for any reaction the cases trigger.
        random.Push({0, 0, 0, 0, 0, 0, 0, 0});
        typeAnswer(c.answer, 2600);  // 120 CPM: +350
        // Before the save the bar shows the rate the judgement began with.
        auto save = std::find(view.Log.begin(), view.Log.end(), "save");
        ASSERT_NE(save, view.Log.end());
        // The bar set before the save still shows the starting mastery.
        EXPECT_NE(std::find(view.Log.begin(), save, "bar " + std::to_string(c.before)), save);
        EXPECT_EQ(std::vector<std::string>(save, view.Log.end()), c.log);
    }
}

// Rows 2 and 3 stay empty when the answer comes before the choices, and row 1 shows the asked
// word. Meanings are indented by four spaces and shown at font -14.
TEST_F(JudgementTest, RowsShowTheWordsAfterTheJudgement) {
    // Answered before the choices: row 1 alone.
    ask(2, 0);
    typeAnswer("come", 2600);
    EXPECT_EQ(engine.CorrectChoice, 1);
    EXPECT_EQ(engine.ChoiceWords[1], 2);
    EXPECT_EQ(view.English[1], "  come");
    EXPECT_EQ(view.Japanese[1], "    " + utf8ToCp932("来る、行く、生じる"));
    EXPECT_EQ(view.JapaneseFont[1], -14);
    EXPECT_EQ(view.Japanese[2], "");

    // Answered with a choice: every row gets its word's meanings; only the right number stays lit.
    ask(2, 0);
    tickUntilChoices();
    engine.SubmitChoice(engine.CorrectChoice);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const int w = engine.ChoiceWords[static_cast<size_t>(row)];
        const TMainTable& wd = db.MainTable[w];
        std::string meanings(wd.Meaning[0]);
        // Builds the expected text by joining the non-empty meanings 1 to 3 with "、".
        for (int k = 1; k <= 3; ++k)
            if (!wd.Meaning[k].empty()) meanings += utf8ToCp932("、") + std::string(wd.Meaning[k]);
        EXPECT_EQ(view.Japanese[static_cast<size_t>(row)], "    " + meanings);
        EXPECT_EQ(view.JapaneseFont[static_cast<size_t>(row)], -14);
        // Only the number of the correct row stays enabled.
        EXPECT_EQ(view.NumberEnabled[static_cast<size_t>(row)], row == engine.CorrectChoice);
    }
}

// Every judged answer saves exactly once, whether it is right, wrong, on a word already at 1000,
// or one that just reaches 1000.
TEST_F(JudgementTest, EveryJudgedAnswerIsSaved) {
    struct Case {
        int mastery;
        const char* answer;
    };
    for (const Case& c : std::vector<Case>{{0, "port"}, {0, "x"}, {1000, "port"}, {1000, "pork"}, {950, "port"}}) {
        SCOPED_TRACE(std::to_string(c.mastery) + c.answer);
        ask(1, c.mastery, 2);
        const int before = view.Saves;
        typeAnswer(c.answer, 2600);
        EXPECT_EQ(view.Saves, before + 1);
    }
}

}  // namespace

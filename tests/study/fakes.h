// Fakes for the study engine's seams, a small course database and a fixture
// that wires them to a StudyEngine.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"
#include "study/headless.h"
#include "study/study_engine.h"

namespace morvelia::testing {

// Draws come from a script; once it runs out, from a fixed-seed generator.
class ScriptedRandom : public RandomSource {
public:
    int Random(int n) override {
        int v;
        if (!Script.empty()) {
            v = Script.front();
            Script.pop_front();
            EXPECT_TRUE(v >= 0 && v < n) << "scripted draw " << v << " for random(" << n << ")";
        } else {
            v = std::uniform_int_distribution<int>(0, n - 1)(fallback_);
        }
        Calls.push_back(n);
        return v;
    }
    void Reseed() override { ++Reseeds; }
    void Push(std::initializer_list<int> draws) { Script.insert(Script.end(), draws); }

    std::deque<int> Script;
    std::vector<int> Calls;  // the n of every draw
    int Reseeds = 0;

private:
    std::mt19937 fallback_{12345};
};

class RecordingCues : public CuePlayer {
public:
    void PlayCue(std::string_view name) override { Cues.emplace_back(name); }
    std::vector<std::string> Cues;
};

// Animations as "anim:Name", speech as "say:text".
class RecordingCompanion : public Companion {
public:
    void PlayAnimation(std::string_view name) override { Events.push_back("anim:" + std::string(name)); }
    void SpeakText(std::string_view text) override { Events.push_back("say:" + std::string(text)); }
    void ClearSpeakRequest() override { ++SpeakRequestsCleared; }
    std::vector<std::string> Events;
    int SpeakRequestsCleared = 0;
};

// Keeps the screen like HeadlessView and logs the calls whose order matters:
// "bar N", "wait N", "save", "message TEXT", "quit", "timer start|stop".
class RecordingView : public HeadlessView {
public:
    using HeadlessView::HeadlessView;
    void SetMasteryBar(int p) override {
        HeadlessView::SetMasteryBar(p);
        Log.push_back("bar " + std::to_string(p));
    }
    void Wait(int ms) override {
        HeadlessView::Wait(ms);
        Log.push_back("wait " + std::to_string(ms));
    }
    void SaveLearnerRecord() override {
        HeadlessView::SaveLearnerRecord();
        Log.push_back("save");
    }
    void ShowMessage(std::string_view caption, std::string_view text) override {
        HeadlessView::ShowMessage(caption, text);
        Log.push_back("message " + std::string(text));
    }
    void QuitWithFarewell() override {
        HeadlessView::QuitWithFarewell();
        Log.push_back("quit");
    }
    void StartTimer() override {
        HeadlessView::StartTimer();
        Log.push_back("timer start");
    }
    void StopTimer() override {
        HeadlessView::StopTimer();
        Log.push_back("timer stop");
    }
    int LogCount(const std::string& entry) const {
        int n = 0;
        for (const auto& e : Log) n += e == entry;
        return n;
    }
    std::vector<std::string> Log;
};

// Fifty levels of 100 words "w<number>", except level 1, which starts with
//   1 port1 (港)            2 come (来る、行く、生じる)   3 air (空気)
//   4 airport (air + port1) 5 attribute (属性)           6 attribution (from attribute)
//   7 concord (con + cord)  8 con2 (共に)                 9 cord (弦)
//  10 concordance (from concord)  11 superconcord (super + concord)
// `missing` leaves word numbers out (a level of fewer than 100 words).
inline DbTextBuilder studyCourse(const std::vector<int>& missing = {}) {
    DbTextBuilder b;
    auto skip = [&](int n) {
        for (int m : missing)
            if (m == n) return true;
        return false;
    };
    struct Special {
        const char* word;
        const char* meaning;
        std::map<int, std::string> lines;
    };
    const std::vector<Special> level1 = {
        {"port1", "港", {}},
        {"come", "来る", {{4, "行く"}, {5, "生じる"}}},
        {"air", "空気", {}},
        {"airport", "空港", {{9, "air"}, {10, "port1"}}},
        {"attribute", "属性", {}},
        {"attribution", "帰属", {{9, "attribute"}}},
        {"concord", "一致", {{9, "con2"}, {10, "cord"}}},
        {"con2", "共に", {}},
        {"cord", "弦", {}},
        {"concordance", "索引", {{9, "concord"}}},
        {"superconcord", "大一致", {{9, "super"}, {10, "concord"}}},
    };
    for (int level = 1; level <= kStudyLevels; ++level) {
        for (int k = 1; k <= kWordsPerLevel; ++k) {
            const int n = (level - 1) * kWordsPerLevel + k;
            if (skip(n)) {
                // Later records of the level move down one number each.
                continue;
            }
            if (level == 1 && k <= static_cast<int>(level1.size())) {
                const Special& s = level1[static_cast<size_t>(k - 1)];
                b.word(1, s.word, s.meaning, s.lines);
            } else {
                b.word(level, "w" + std::to_string(n), "意味" + std::to_string(n));
            }
        }
    }
    b.minimalTail();
    return b;
}

// An engine on the study course with recording seams and a fresh record.
class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sharedDb = new Database();
        sharedDb->LoadDatabase(studyCourse().text());
    }
    static void TearDownTestSuite() {
        delete sharedDb;
        sharedDb = nullptr;
    }

    EngineTest() : EngineTest(*sharedDb) {}
    explicit EngineTest(const Database& database)
        : db(database), view(&clock), engine(db, rec, StudySeams{clock, random, cues, companion, view}) {
        rec.ResetToFresh(db, {84, 112});
        rec.AnnounceCount = 0;  // milestone tests switch it on
        rec.SpeakAfterJudgement = 0;
    }

    // The next button, then the first tick: poses the next question.
    void pose() {
        clock.Advance(kNextButtonGuardMs);
        ASSERT_TRUE(engine.NextButtonClick());
        engine.TimerTick();
    }
    // Types `text` (CP932) `ms` after the question was posed and presses Enter.
    void typeAnswer(const std::string& text, int64_t ms) {
        clock.now = engine.QuestionStartTime + ms;
        view.AnswerBox = text;
        engine.SubmitTypedAnswer();
    }
    void typeRight(int64_t ms = 2000) {
        typeAnswer(std::string(StripHomographDigit(db.MainTable[engine.CurrentWord].Word)), ms);
    }
    void typeWrong(int64_t ms = 2000) { typeAnswer("zzz", ms); }
    // Ticks until the choices are shown.
    void tickUntilChoices() {
        for (int i = 0; i < 200 && !engine.ChoicesShown; ++i) engine.TimerTick();
        ASSERT_TRUE(engine.ChoicesShown);
    }
    void setWord(int w, int mastery, int attempts = 0, int masteredAt = 0) {
        auto& u = rec.UserTable[static_cast<size_t>(w)];
        u.Mastery = mastery;
        u.Attempts = attempts;
        u.MasteredAt = masteredAt;
    }
    void masterRange(int first, int last) {
        for (int w = first; w <= last; ++w) setWord(w, 1000);
    }
    // Learning slots 1..7 as given; the next question asks slot `pos` + 1.
    void setQueue(std::vector<int> learning, int pos = 0) {
        for (size_t i = 0; i < learning.size(); ++i) engine.StudyQueue[i + 1] = learning[i];
        engine.QueuePos = pos;
    }

    static Database* sharedDb;
    const Database& db;
    LearnerRecord rec;
    ManualClock clock;
    ScriptedRandom random;
    RecordingCues cues;
    RecordingCompanion companion;
    RecordingView view;
    StudyEngine engine;
};

inline Database* EngineTest::sharedDb = nullptr;

}  // namespace morvelia::testing

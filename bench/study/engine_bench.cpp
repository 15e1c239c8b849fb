// Posing a question (with the review scan over all 22000 learner entries) and
// a whole judged answer including the atomic save of the learner record.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "database/database.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"
#include "study/headless.h"
#include "study/study_engine.h"
#include "study/system_seams.h"

using namespace morvelia;
namespace fs = std::filesystem;

namespace {

// The database is shared with the other benchmarks through the test helper.
const Database& fullDatabase() { return morvelia::testing::fullSizeDatabase(); }

// A view that really saves the record, as the program does after each answer.
class SavingView : public HeadlessView {
public:
    // Unlike its base, this view writes rec_ into dir_ on each save call. A failed save only sets
    // failed, which the caller checks after the loop.
    SavingView(ManualClock* clock, LearnerRecord& rec, fs::path dir) : HeadlessView(clock), rec_(rec), dir_(std::move(dir)) {}
    void SaveLearnerRecord() override {
        if (!rec_.SaveLearnerRecord(dir_, windows_).ok) failed = true;
    }
    bool failed = false;

private:
    LearnerRecord& rec_;
    fs::path dir_;
    FixedRecordWindows windows_;
};

// Members are built in declaration order, and engine is declared last, so the clock, record,
// random source, cues, companion and view it receives are already constructed.
struct Rig {
    explicit Rig(const fs::path& dir)
        : random(clock, 7), view(&clock, rec, dir), engine(fullDatabase(), rec, StudySeams{clock, random, cues, companion, view}) {
        // The record is set to level 45 at cycle 2000, and words 1 to 4400 are marked mastered at
        // cycle 1999.
        rec.ResetToFresh(fullDatabase(), {84, 112});
        rec.CurrentLevel = 45;
        rec.CycleCount = 2000;
        // 4400 words mastered, none of them due now: the scan reads every entry.
        for (int n = 1; n <= 4400; ++n) {
            auto& u = rec.UserTable[static_cast<size_t>(n)];
            u.Mastery = 1000;
            u.Attempts = 2 + n % 7;
            u.MasteredAt = 1999;
        }
        // Learning slots 1 to kLearningSlots hold words 4401, 4402 and so on, just past the
        // mastered range.
        for (int s = 1; s <= kLearningSlots; ++s) engine.StudyQueue[static_cast<size_t>(s)] = 4400 + s;
    }
    ManualClock clock;
    LearnerRecord rec;
    ClockSeededRandom random;
    SilentCues cues;
    SilentCompanion companion;
    SavingView view;
    StudyEngine engine;
};

void BM_PoseNextQuestionWithFullReviewScan(benchmark::State& state) {
    Rig rig("/nonexistent");
    for (auto _ : state) {
        rig.engine.QueuePos = kLearningSlots;  // the question after the seventh learning word scans
        // QueuePos and CycleCount are restored each round, so every pose starts from the same
        // state.
        rig.rec.CycleCount = 2000;
        rig.engine.PoseNextQuestion();
        benchmark::DoNotOptimize(rig.engine.CurrentWord);
    }
}
BENCHMARK(BM_PoseNextQuestionWithFullReviewScan)->Unit(benchmark::kMicrosecond);

void BM_PoseLearningQuestion(benchmark::State& state) {
    Rig rig("/nonexistent");
    for (auto _ : state) {
        // Position 2 poses a word from the learning slots.
        rig.engine.QueuePos = 2;
        rig.engine.PoseNextQuestion();
        benchmark::DoNotOptimize(rig.engine.CurrentWord);
    }
}
BENCHMARK(BM_PoseLearningQuestion)->Unit(benchmark::kMicrosecond);

void BM_JudgedAnswerWithSave(benchmark::State& state) {
    char tmpl[] = "/tmp/engine_bench_XXXXXX";
    // A real temporary directory is needed because every judged answer writes the record through
    // SavingView.
    fs::path dir = mkdtemp(tmpl);
    {
        Rig rig(dir);
        for (auto _ : state) {
            // Each round resets the judging state, moves to a question, ticks the timer once, lets
            // 2000 ms pass on the manual clock, and submits a typed answer of "wrong".
            rig.engine.QueuePos = 2;
            rig.engine.RepeatWord = false;
            rig.engine.JudgedAt = kNever;
            rig.engine.NextButtonClick();
            rig.engine.TimerTick();
            rig.clock.Advance(2000);
            rig.view.AnswerBox = "wrong";
            rig.engine.SubmitTypedAnswer();
        }
        // Failures are checked once, after the loop, since the view only records them.
        if (rig.view.failed) state.SkipWithError("save failed");
    }
    // The directory is removed after the inner scope has destroyed the rig, and with it the view.
    fs::remove_all(dir);
}
BENCHMARK(BM_JudgedAnswerWithSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

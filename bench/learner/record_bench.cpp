// Load and save of a full learner record (88,031 lines), as at start-up, at
// shut-down and after every judged answer.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "database/database.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"

using namespace morvelia;
namespace fs = std::filesystem;

namespace {

// All benchmarks here share the full-size database from the test helper.
const Database& fullDatabase() { return morvelia::testing::fullSizeDatabase(); }

// A record well into the course: 3000 words mastered, the rest part-learned.
LearnerRecord busyRecord() {
    LearnerRecord r;
    // The record is reset against the full database, then set to level 31 at cycle 1234.
    r.ResetToFresh(fullDatabase(), {84, 112});
    r.CurrentLevel = 31;
    r.CycleCount = 1234;
    for (int n = 1; n <= kStudyWords; ++n) {
        auto& u = r.UserTable[static_cast<size_t>(n)];
        // Words 1 to 3000 are fully mastered; the rest get (n×37) mod 1000. For example, n = 3001
        // gives 37, and word 2000's MasteredAt is 2000 mod 1234 = 766.
        u.Mastery = n <= 3000 ? 1000 : (n * 37) % 1000;
        u.Attempts = n % 9;
        u.MasteredAt = n <= 3000 ? n % 1234 : 0;
    }
    return r;
}

// mkdtemp fills in the XXXXXX of tmpl in place; the directory and everything in it is removed on
// destruction.
struct TempDir {
    TempDir() {
        char tmpl[] = "/tmp/record_bench_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

void BM_SaveFullRecord(benchmark::State& state) {
    TempDir dir;
    LearnerRecord r = busyRecord();
    FixedRecordWindows windows;
    for (auto _ : state) {
        // Every iteration overwrites the same record file in the directory; a failed save skips
        // the benchmark with its message.
        SaveResult res = r.SaveLearnerRecord(dir.path, windows);
        if (!res.ok) state.SkipWithError(res.message.c_str());
    }
    // The file's size is read once after the loop and reported in KiB.
    state.counters["file_KB"] = static_cast<double>(fs::file_size(dir.path / kRecordFileName)) / 1024.0;
}
// Real time is measured, so time spent waiting on the file system counts.
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FormatFullRecord(benchmark::State& state) {
    LearnerRecord r = busyRecord();
    FixedRecordWindows windows;
    // Formats the record text only, with no file written.
    for (auto _ : state) benchmark::DoNotOptimize(r.RecordText(windows));
}
BENCHMARK(BM_FormatFullRecord)->Unit(benchmark::kMillisecond);

void BM_LoadFullRecord(benchmark::State& state) {
    TempDir dir;
    FixedRecordWindows windows;
    {
        // The record is saved once, in its own scope, before timing starts; every iteration then
        // loads that same file.
        LearnerRecord r = busyRecord();
        if (!r.SaveLearnerRecord(dir.path, windows)) state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        // A fresh record is used each round; any outcome other than Loaded skips the benchmark.
        LearnerRecord r;
        LoadReport report = r.LoadLearnerRecord(dir.path, fullDatabase(), windows);
        if (report.outcome != LoadReport::Outcome::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(r.CycleCount);
    }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

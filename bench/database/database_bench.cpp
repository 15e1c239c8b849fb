// Load time, table size and headword look-up over a full-size database text.
#include <benchmark/benchmark.h>

#include "database/database.h"
#include "db_text_builder.h"

using namespace morvelia;

namespace {

// The static is built once, on the first call, and shared by every benchmark, so building the text
// is never timed.
const std::string& fullText() {
    static const std::string text = morvelia::testing::fullSizeDatabaseText();
    return text;
}

// Each iteration loads into a fresh Database, so nothing carries over between rounds. The table
// size of the last round is reported in MiB (bytes / 1048576), next to the text's size.
void BM_LoadFullSizeText(benchmark::State& state) {
    const std::string& text = fullText();
    size_t tableBytes = 0;
    for (auto _ : state) {
        Database db;
        db.LoadDatabase(text);
        tableBytes = db.tableBytes();
        benchmark::DoNotOptimize(db.RootCount);
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["table_MB"] = static_cast<double>(tableBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadFullSizeText)->Unit(benchmark::kMillisecond);

// Uses the no-argument LoadDatabase, for comparison with loading the full-size text above.
void BM_LoadEmbeddedText(benchmark::State& state) {
    for (auto _ : state) {
        Database db;
        db.LoadDatabase();
        benchmark::DoNotOptimize(db.RootCount);
    }
}
BENCHMARK(BM_LoadEmbeddedText)->Unit(benchmark::kMillisecond);

void BM_WordNumberOfLastWord(benchmark::State& state) {
    Database db;
    db.LoadDatabase(fullText());
    // The last word in number order.
    int last = 0;
    // The scan walks down from kWordCapacity and stops at the first non-empty headword. If every
    // entry is empty, last stays 0.
    for (int n = kWordCapacity; n >= 1 && last == 0; --n)
        if (!db.MainTable[n].Word.empty()) last = n;
    std::string headword(db.MainTable[last].Word);
    for (auto _ : state) benchmark::DoNotOptimize(db.WordNumberOf(headword));
}
BENCHMARK(BM_WordNumberOfLastWord)->Unit(benchmark::kMicrosecond);

void BM_FindRootLastEntry(benchmark::State& state) {
    Database db;
    db.LoadDatabase(fullText());
    for (auto _ : state) {
        // Each round repeats the same lookup and then reads FoundRoot, so the result is used.
        db.FindRoot("L", "deriv1523");
        benchmark::DoNotOptimize(db.FoundRoot);
    }
}
BENCHMARK(BM_FindRootLastEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

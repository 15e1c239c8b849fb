// Speed of the cue path: reading and expanding the archive, setting up the
// ten cues, packing, and one mixer pull with every cue sounding.
#include <benchmark/benchmark.h>

#include "companion/qda_archive.h"
#include "companion/sound_cues.h"

using namespace morvelia;

namespace {

class NullOutput : public SoundOutput {
public:
    bool Start(const PcmFormat&, PcmSource&) override { return true; }
    void Stop() override {}
};

std::vector<Bytes> cueWaves() {
    QdaArchive archive = QdaArchive::Open(MORVELIA_CUE_ARCHIVE_PATH);
    std::vector<Bytes> waves;
    for (const CueEntry& cue : kCueTable) waves.push_back(archive.Read(archive.Lookup(cue.entryId)));
    return waves;
}

// Open, look up and expand all ten entries (what one set-up reads).
void BM_ExtractTenCues(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const CueEntry& cue : kCueTable) bytes += ExtractEntry(MORVELIA_CUE_ARCHIVE_PATH, cue.entryId).size();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_ExtractTenCues)->Unit(benchmark::kMillisecond);

void BM_ExpandBlocks(benchmark::State& state) {
    Bytes all;
    for (const Bytes& w : cueWaves()) all.insert(all.end(), w.begin(), w.end());
    const Bytes packed = PackBlocksBest(all);
    for (auto _ : state) benchmark::DoNotOptimize(ExpandBlocks(packed, uint32_t(all.size())));
    state.SetBytesProcessed(int64_t(state.iterations() * all.size()));
    state.counters["packed_percent"] = 100.0 * double(packed.size()) / double(all.size());
}
BENCHMARK(BM_ExpandBlocks)->Unit(benchmark::kMillisecond);

// Packing the cue set as the archive tool does (several block settings).
void BM_PackCueSet(benchmark::State& state) {
    const std::vector<Bytes> waves = cueWaves();
    size_t in = 0, out = 0;
    for (auto _ : state) {
        in = out = 0;
        for (const Bytes& w : waves) {
            in += w.size();
            out += PackBlocksBest(w).size();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations() * in));
    state.counters["packed_percent"] = 100.0 * double(out) / double(in);
}
BENCHMARK(BM_PackCueSet)->Unit(benchmark::kMillisecond);

// The whole SetUpCues: ten entries read, parsed and converted to 44.1 kHz stereo.
void BM_SetUpCues(benchmark::State& state) {
    NullOutput output;
    TDDSD dsd(output, kCueCount);
    dsd.Initialize();
    SoundCues cues(dsd);
    for (auto _ : state) {
        int volume = 4000;
        cues.SetUpCues(volume, MORVELIA_CUE_ARCHIVE_PATH);
    }
}
BENCHMARK(BM_SetUpCues)->Unit(benchmark::kMillisecond);

// One 20 ms pull of the output (882 stereo frames) with all ten cues
// sounding, every cue restarted (with its fading tail) every tenth pull.
void BM_MixerPull20ms(benchmark::State& state) {
    NullOutput output;
    TDDSD dsd(output, kCueCount);
    dsd.Initialize();
    SoundCues cues(dsd);
    int volume = 4000;
    cues.SetUpCues(volume, MORVELIA_CUE_ARCHIVE_PATH);
    std::vector<uint8_t> buffer(882 * 4);
    int round = 0;
    for (auto _ : state) {
        if (round++ % 10 == 0)
            for (const CueEntry& cue : kCueTable) cues.PlayCue(cue.name);
        benchmark::DoNotOptimize(dsd.mixer().ReadPcm(buffer.data(), buffer.size()));
    }
}
BENCHMARK(BM_MixerPull20ms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

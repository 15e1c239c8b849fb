// The committed cue archive and the generator it comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "companion/qda_archive.h"
#include "companion/sound_cues.h"
#include "cue_synth.h"

using namespace morvelia;

namespace {

TEST(CommittedCueArchive, HoldsTheTenCuesPackedExactlyAsGenerated) {
    QdaArchive archive = QdaArchive::Open(MORVELIA_CUE_ARCHIVE_PATH);
    EXPECT_TRUE(archive.packed());
    ASSERT_EQ(archive.entries().size(), size_t(kCueCount));
    for (const CueEntry& cue : kCueTable) {
        SCOPED_TRACE(cue.name);
        const Bytes bytes = archive.Read(archive.Lookup(cue.entryId));
        // Regenerate the archive (cmake --build build --target regenerate_cues)
        // after changing the generator.
        EXPECT_EQ(bytes, cuegen::SynthesizeCueWav(cue.name));
        const WaveLoadResult wav = ParseWAV(bytes, cue.entryId);
        ASSERT_TRUE(wav) << wav.error;
        EXPECT_EQ(wav.wave->format.samplesPerSec, 44100u);
        EXPECT_EQ(wav.wave->format.bitsPerSample, 16);
        EXPECT_TRUE(IsPlayableWave(wav.wave->format));
    }
}

TEST(CueGenerator, MakesShortDistinctSoundsThatStartAndEndInSilence) {
    std::set<std::vector<int16_t>> distinct;
    for (std::string_view name : cuegen::kCueNames) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> s = cuegen::SynthesizeCueSamples(name);
        const double seconds = double(s.size()) / cuegen::kCueSampleRate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 1.2);
        ASSERT_FALSE(s.empty());
        // Starting or ending away from zero would click.
        EXPECT_LE(std::abs(s.front()), 64);
        EXPECT_EQ(s.back(), 0);
        int peak = 0;
        double sum = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v))), sum += v;
        // Headroom: several cues may sound at once.
        EXPECT_LE(peak, 32767 * std::pow(10.0, -4.0 / 20));
        EXPECT_GE(peak, 32767 * std::pow(10.0, -16.0 / 20));
        EXPECT_LT(std::abs(sum / double(s.size())), 200.0) << "DC offset";
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), cuegen::kCueNames.size());
    // TYPE sounds at every key: it must be the shortest and among the quietest.
    EXPECT_LE(cuegen::SynthesizeCueSamples("TYPE").size(), cuegen::SynthesizeCueSamples("TAB").size());
    EXPECT_TRUE(cuegen::SynthesizeCueSamples("BEEP").empty());
}

}  // namespace

/*
 * Tests SoundMixer on its own. Voices are bound to shared PCM buffers and started, stopped and
 * given a gain by index. Each ReadPcm call sums the voices, clips the sum and converts it to the
 * mixer's format. MixerRig starts a FakeOutput on the mixer so the tests pull 16-bit samples the
 * way a device would. Restarts, stops and gain changes ramp over fadeFrames frames, and the click
 * and glide tests check this against the float source samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "companion/sound_mixer.h"
#include "sound_test_support.h"

using namespace morvelia;
using namespace morvelia::testing;

namespace {

const PcmFormat kMono{44100, 16, 1};

// Builds a kMono float buffer with value(i) for each frame; ±1 is full scale.
std::shared_ptr<const PcmBuffer> monoBuffer(size_t frames, auto value) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->format = kMono;
    for (size_t i = 0; i < frames; ++i) pcm->samples.push_back(float(value(i)));
    return pcm;
}

int16_t q(double v) { return int16_t(std::lrint(std::clamp(v * 32768.0, -32768.0, 32767.0))); }

// The mixer read through a fake output, as the audio sink would.
struct MixerRig {
    // The mixer member is initialized before the output, so it is fully built when handed to
    // Start.
    explicit MixerRig(int voices = 2, PcmFormat f = kMono) : mixer(voices, f) { output.Start(f, mixer); }
    SoundMixer mixer;
    FakeOutput output;
};

// Attenuation is in hundredths of a decibel, so gain = 10^(v/2000): -2000 gives 0.1 and -6000
// gives 0.001. Positive values cap at 1.0, and -10000 or below gives exactly 0. The tolerance is
// relative, plus a tiny absolute term so that expected zeros still compare.
TEST(GainOfAttenuation, IsTenToTheHundredthsOfDecibelsOverTwoThousand) {
    struct Case {
        int32_t v;
        double gain;
    };
    const std::vector<Case> cases = {
        {0, 1.0},       {-600, 0.501187}, {-2000, 0.1}, {-2950, 0.033497}, {-3000, 0.0316228},
        {-6000, 0.001}, {-8000, 0.0001},  {-9999, 1.0012e-5}, {-10000, 0.0}, {-20000, 0.0},
        {1, 1.0},       {5000, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_NEAR(GainOfAttenuation(c.v), c.gain, c.gain * 1e-4 + 1e-9);
    }
}

// ReadPcm writes whole frames only. From 1001 bytes each format here gets 1000: 250 four-byte
// frames, or 500 two-byte frames. Silence is 0 for 16-bit and 128 for unsigned 8-bit, and the byte
// just past the written frames keeps its 0x55 fill.
TEST(SoundMixer, GivesSilenceOfTheRequestedLengthWhenNothingPlays) {
    for (PcmFormat f : {PcmFormat{44100, 16, 2}, PcmFormat{22050, 16, 1}, PcmFormat{44100, 8, 2}}) {
        SCOPED_TRACE(f.bitsPerSample * 10 + f.channels);
        SoundMixer mixer(3, f);
        std::vector<uint8_t> out(1001, 0x55);
        const size_t got = mixer.ReadPcm(out.data(), out.size());
        EXPECT_EQ(got, 1000 / f.bytesPerFrame() * f.bytesPerFrame());  // whole frames only
        for (size_t i = 0; i < got; ++i) ASSERT_EQ(out[i], f.bitsPerSample == 8 ? 128 : 0) << i;
        EXPECT_EQ(out[got], 0x55);
    }
}

// The sine at 0.8 peak must come out scaled by the gain within one step, then silence after frame
// 500. A gain set before Play applies from the first frame without a glide, and the voice stops
// playing once its buffer ends.
TEST(SoundMixer, PlaysABufferOnceAtItsGain) {
    for (double gain : {1.0, 0.5, 0.0316228, 0.0}) {
        SCOPED_TRACE(gain);
        MixerRig rig;
        auto pcm = monoBuffer(500, [](size_t i) { return std::sin(double(i) * 0.1) * 0.8; });
        rig.mixer.Bind(1, pcm);
        rig.mixer.SetGain(1, float(gain));
        rig.mixer.Play(1);
        const auto out = rig.output.pull(800);
        ASSERT_EQ(out.size(), 800u);
        for (size_t i = 0; i < 500; ++i) ASSERT_NEAR(out[i], q(pcm->samples[i] * gain), 1) << i;
        for (size_t i = 500; i < 800; ++i) ASSERT_EQ(out[i], 0) << i;
        EXPECT_FALSE(rig.mixer.IsPlaying(1));
    }
}

TEST(SoundMixer, ReplayingRestartsFromTheStartWithoutAClick) {
    MixerRig rig;
    // Rises from silence to 0.5 and holds, like a cue after its attack.
    auto pcm = monoBuffer(4000, [](size_t i) { return std::min(i, size_t(1000)) / 2000.0; });
    rig.mixer.Bind(0, pcm);
    rig.mixer.Play(0);
    auto before = rig.output.pull(600);
    rig.mixer.Play(0);
    auto after = rig.output.pull(1000);
    const size_t fade = rig.mixer.fadeFrames();
    ASSERT_EQ(fade, 220u);  // 5 ms

    // From the end of the fade on, only the new playback sounds, from frame 0.
    for (size_t i = fade; i < after.size(); ++i) ASSERT_NEAR(after[i], q(pcm->samples[i]), 1) << i;
    // During the fade the cut sound dies away beside the new start...
    for (size_t i = 0; i < fade; ++i) {
        // The cut voice was 600 frames in when it was restarted, so its tail continues from sample
        // 600 and fades linearly from 1 to 0 over fade frames.
        const double tail = pcm->samples[600 + i] * double(fade - i) / double(fade);
        ASSERT_NEAR(after[i], q(pcm->samples[i] + tail), 2) << i;
    }
    // ...so the stream has no jump (a hard cut would drop by 0.3 of full scale).
    std::vector<int16_t> joined = before;
    joined.insert(joined.end(), after.begin(), after.end());
    int largestStep = 0;
    for (size_t i = 1; i < joined.size(); ++i) largestStep = std::max(largestStep, std::abs(joined[i] - joined[i - 1]));
    // The ramp's own slope is 0.5/1000 of full scale per frame, about 16 steps, so 64 leaves room
    // for the fade while ruling out a cut.
    EXPECT_LE(largestStep, 64);
}

// Stop clears IsPlaying at once, but the output fades out: it starts near 0.5, never rises, and is
// zero from fadeFrames on.
TEST(SoundMixer, StopFadesOutAndThenIsSilent) {
    MixerRig rig;
    rig.mixer.Bind(0, monoBuffer(4000, [](size_t) { return 0.5; }));
    rig.mixer.Play(0);
    rig.output.pull(100);
    rig.mixer.Stop(0);
    EXPECT_FALSE(rig.mixer.IsPlaying(0));
    const auto out = rig.output.pull(600);
    EXPECT_NEAR(out[0], q(0.5), 2);
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]) << i;
    for (size_t i = rig.mixer.fadeFrames(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

// Constant voices are summed frame by frame. A sum past ±1 clips to 32767 or -32768 instead of
// wrapping, so 0.75 + 0.75 gives 32767.
TEST(SoundMixer, VoicesSumAndTheSumIsClipped) {
    struct Case {
        double a, b;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {0.25, 0.25, q(0.5)}, {0.25, -0.25, 0}, {0.75, 0.75, 32767}, {-0.75, -0.75, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + c.b);
        MixerRig rig;
        rig.mixer.Bind(0, monoBuffer(100, [&](size_t) { return c.a; }));
        rig.mixer.Bind(1, monoBuffer(100, [&](size_t) { return c.b; }));
        rig.mixer.Play(0);
        rig.mixer.Play(1);
        const auto out = rig.output.pull(50);
        for (int16_t s : out) ASSERT_EQ(s, c.expected);
    }
}

// A gain change while playing glides instead of jumping: no step exceeds 100. The new level, 0.5 ×
// 0.1 = 0.05, is reached by frame fadeFrames and then held.
TEST(SoundMixer, GainChangesWhilePlayingGlide) {
    MixerRig rig;
    rig.mixer.Bind(0, monoBuffer(4000, [](size_t) { return 0.5; }));
    rig.mixer.Play(0);
    rig.output.pull(10);
    rig.mixer.SetGain(0, 0.1f);
    const auto out = rig.output.pull(1000);
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), 100) << i;
    EXPECT_NEAR(out[rig.mixer.fadeFrames()], q(0.05), 1);
    EXPECT_NEAR(out.back(), q(0.05), 1);
}

// A buffer in a format other than the mix format binds and plays, but produces silence. SetFormat
// on the mixer stops every voice that is playing.
TEST(SoundMixer, BuffersOfAnotherFormatStaySilent) {
    MixerRig rig(1, PcmFormat{44100, 16, 2});
    rig.mixer.Bind(0, monoBuffer(100, [](size_t) { return 0.5; }));  // mono into a stereo mix
    rig.mixer.Play(0);
    for (int16_t s : rig.output.pull(50)) ASSERT_EQ(s, 0);
    // A format change stops what plays.
    MixerRig other;
    other.mixer.Bind(0, monoBuffer(100, [](size_t) { return 0.5; }));
    other.mixer.Play(0);
    other.mixer.SetFormat({22050, 16, 1});
    EXPECT_FALSE(other.mixer.IsPlaying(0));
}

// Bind, Play and SetGain ignore indices below 0 or at or past the voice count, so the output stays
// silent.
TEST(SoundMixer, IgnoresVoicesOutOfRange) {
    MixerRig rig(2);
    for (int voice : {-1, 2, 100}) {
        rig.mixer.Bind(voice, monoBuffer(10, [](size_t) { return 0.5; }));
        rig.mixer.Play(voice);
        rig.mixer.SetGain(voice, 0.5f);
        EXPECT_FALSE(rig.mixer.IsPlaying(voice));
    }
    for (int16_t s : rig.output.pull(20)) ASSERT_EQ(s, 0);
}

}  // namespace

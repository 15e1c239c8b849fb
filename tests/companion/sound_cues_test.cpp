/*
 * Tests SoundCues running over a TDDSD wrapper that plays into a FakeOutput. Each cue name maps to
 * a fixed channel, volume settings are rewritten and turned into an attenuation, and the cue
 * sounds are loaded from a QDA archive written to a scratch directory. Each cue's sound holds a
 * constant level derived from its channel, so reading one left sample of the pulled stream shows
 * which cue is playing. SetUpCues has to run before PlayCue makes any sound, and any halt fails
 * the test through the fixture's handler.
 */
#include <gtest/gtest.h>

#include "companion/qda_archive.h"
#include "companion/sound_cues.h"
#include "sound_test_support.h"

using namespace morvelia;
using namespace morvelia::testing;

namespace {

// Cue k's sound: silence, then a level that names it ((k + 1) * 1000), so
// the stream tells which cue plays.
int16_t levelOf(int channel) { return int16_t((channel + 1) * 1000); }

// Frame 0 is zero so the sound starts from silence; after that every frame holds the channel's
// level, for example 3000 for channel 2, for far longer than the few frames the tests read.
Bytes cueWav(int channel, size_t frames = 3000) {
    std::vector<int16_t> s(frames, levelOf(channel));
    s.front() = 0;
    return monoWav(s);
}

// An archive of the ten cues; `ramp` makes TYPE rise by 10 a frame instead.
Bytes cueArchive(int offset = 0) {
    // `offset` shifts each entry's level to that of channel + offset. With cueArchive(1), CORRECT
    // on channel 2 sounds at channel 3's level, so a reloaded archive can be told apart from the
    // first one.
    std::vector<QdaWriterEntry> entries;
    for (const CueEntry& cue : kCueTable) {
        Bytes wav = cueWav(cue.channel + offset);
        // TYPE's sample i is 10 * i, so a restart shows up as the stream falling back to the
        // ramp's low start.
        if (cue.name == "TYPE") {
            std::vector<int16_t> ramp(3000);
            for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(10 * i);
            wav = monoWav(ramp);
        }
        entries.push_back({std::string(cue.entryId), wav});
    }
    return WriteArchive(entries, true);
}

// Members are built in declaration order: dsd binds to the already-built output with kCueCount
// channels, and cues binds to dsd. SetUp then initializes dsd and writes the default archive.
class Cues : public ::testing::Test {
protected:
    void SetUp() override {
        SetDebugOption(dsoHaltOnError);
        // The handler turns every halt into a test failure, so an error reported under the
        // halt-only policy cannot pass unnoticed.
        SetHaltHandler([] { FAIL() << "halted"; });
        dsd.Initialize();
        archive = dir.write("QDA_w.qda", cueArchive());
    }
    void TearDown() override { SetHaltHandler(nullptr); }

    // The left sample of frame `frame` after pulling `frames` frames.
    std::vector<int16_t> left(size_t frames) {
        // The stream is stereo and interleaved, so the even indices are the left channel.
        std::vector<int16_t> both = output.pull(frames), l;
        for (size_t i = 0; i < both.size(); i += 2) l.push_back(both[i]);
        return l;
    }
    // Collects the channels the mixer reports as playing, in ascending order, so the result
    // compares directly with an expected list.
    std::vector<int> playing() const {
        std::vector<int> v;
        for (int i = 0; i < kCueCount; ++i)
            if (dsd.mixer().IsPlaying(i)) v.push_back(i);
        return v;
    }

    ScratchDir dir;
    FakeOutput output;
    TDDSD dsd{output, kCueCount};
    SoundCues cues{dsd};
    std::string archive;
    // A setting of 4000 gives attenuation 0 (see the volume table), so cues play at full gain and
    // their levels read back unscaled.
    int volume = 4000;
};

// Names match exactly and case-sensitively. Lowercase, a trailing space, a prefix, the empty
// string, an unknown name and a name with its extension all fall back to channel 0. Each table
// entry's archive id is its name plus ".wav".
TEST(CueTable, NamesMapToChannelsExactlyAndUnknownNamesToAgain) {
    struct Case {
        const char* name;
        int channel;
    };
    const std::vector<Case> cases = {
        {"AGAIN", 0}, {"CHART", 1}, {"CORRECT", 2}, {"MASTER", 3}, {"REVIEW", 4}, {"START", 5},
        {"TAB", 6},   {"TABBIG", 7}, {"TYPE", 8},   {"WRONG", 9},  {"type", 0},   {"TYPE ", 0},
        {"TA", 0},    {"", 0},      {"BEEP", 0},   {"AGAIN.wav", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CueChannel(c.name), c.channel) << c.name;
    for (const CueEntry& cue : kCueTable) EXPECT_EQ(cue.entryId, std::string(cue.name) + ".wav");
}

// CueAttenuation takes the setting by reference and rewrites anything below 50 to -5000. Every
// case fits applied = min(saved - 3000, 0): 50 gives -2950, 2999 gives -1, and -5000 gives -8000.
TEST(CueTable, VolumeBelowFiftyIsSavedAsMinus5000AndAttenuationIsCappedAtZero) {
    struct Case {
        int setting, saved;
        int32_t applied;
    };
    const std::vector<Case> cases = {
        {49, -5000, -8000}, {50, 50, -2950},   {3000, 3000, 0},     {4690, 4690, 0},
        {0, -5000, -8000},  {-5000, -5000, -8000}, {2999, 2999, -1}, {4000, 4000, 0},
        {5000, 5000, 0},    {1000, 1000, -2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        int v = c.setting;
        EXPECT_EQ(CueAttenuation(v), c.applied);
        EXPECT_EQ(v, c.saved);
    }
}

// The same fixture is reused for every setting, so each SetUpCues reloads over the previous one.
// Every channel must end up with the new attenuation and the matching mixer gain.
TEST_F(Cues, SetUpAppliesTheVolumeRuleToEveryChannel) {
    for (auto [setting, saved, applied] : {std::tuple{49, -5000, -8000}, {50, 50, -2950}, {3000, 3000, 0}, {4690, 4690, 0}}) {
        SCOPED_TRACE(setting);
        int v = setting;
        cues.SetUpCues(v, archive);
        EXPECT_EQ(v, saved);
        for (int i = 0; i < kCueCount; ++i) {
            EXPECT_EQ(dsd.Channel(i)->volume(), applied) << i;
            EXPECT_FLOAT_EQ(dsd.mixer().gain(i), GainOfAttenuation(applied)) << i;
        }
    }
}

// Each case expects only its own channel to play, and frame 5 (past the leading zero) to hold that
// channel's level. Stopping the channel and pulling 1000 frames lets the stop fade finish before
// the next case. TYPE is absent from the cases because its sound is a ramp, not a level.
TEST_F(Cues, EachCuePlaysItsOwnSoundOnItsOwnChannel) {
    cues.SetUpCues(volume, archive);
    struct Case {
        const char* name;
        int channel;
    };
    const std::vector<Case> cases = {
        {"AGAIN", 0}, {"CHART", 1}, {"CORRECT", 2}, {"MASTER", 3}, {"REVIEW", 4}, {"START", 5},
        {"TAB", 6},   {"TABBIG", 7}, {"WRONG", 9},  {"again", 0},  {"BEEP", 0},   {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cues.PlayCue(c.name);
        EXPECT_EQ(playing(), std::vector<int>{c.channel});
        const auto out = left(10);
        EXPECT_EQ(out[5], levelOf(c.channel));
        dsd.mixer().Stop(c.channel);
        left(1000);  // let the fade pass
    }
}

// At frame 400 the ramp reads 10 * 400 = 4000. A second PlayCue restarts the cue from frame 0 with
// a cross-fade. From fade + 10 frames on only the new playback sounds; with a 220-frame fade that
// sample is 10 * 230 = 2300, and only channel 8 is playing.
TEST_F(Cues, PlayingTypeAgainRestartsItFromTheBeginning) {
    cues.SetUpCues(volume, archive);
    cues.PlayCue("TYPE");
    const auto first = left(500);
    EXPECT_EQ(first[400], 4000);
    cues.PlayCue("TYPE");
    const auto second = left(500);
    const size_t fade = dsd.mixer().fadeFrames();
    // After the fade only the new playback sounds, at the ramp's start.
    EXPECT_EQ(second[fade + 10], int16_t(10 * (fade + 10)));
    EXPECT_EQ(playing(), std::vector<int>{8});
}

// Reloading creates a new wave object and rebinds the channel to it, so CORRECT now plays channel
// 3's level. ReleaseCues clears every wave and buffer; once the fade is over, playing a released
// cue yields only zeros.
TEST_F(Cues, SetUpAgainReplacesTheCuesAndReleaseSilencesThem) {
    cues.SetUpCues(volume, archive);
    const TDDSDWaveData* before = cues.wave(2);
    const std::string second = dir.write("second.qda", cueArchive(1));
    cues.SetUpCues(volume, second);
    EXPECT_NE(cues.wave(2), before);
    EXPECT_EQ(dsd.Channel(2)->waveData(), cues.wave(2));
    cues.PlayCue("CORRECT");
    EXPECT_EQ(left(10)[5], levelOf(3));

    cues.ReleaseCues();
    for (int i = 0; i < kCueCount; ++i) {
        EXPECT_EQ(cues.wave(i), nullptr);
        EXPECT_FALSE(dsd.Channel(i)->hasBuffer());
    }
    left(1000);
    cues.PlayCue("CORRECT");
    for (int16_t s : left(100)) ASSERT_EQ(s, 0);
}

// The archive lacks REVIEW.wav (channel 4). Archive open failures throw EDDSD even under the
// halt-only policy. Loading stops at the missing entry, so channels 0 to 3 keep their buffers and
// still play while 4 onward have none. The volume stays 10 rather than becoming -5000, which shows
// the volume step comes after loading.
TEST_F(Cues, AMissingEntryStopsSetUpNamingItAndKeepsWhatWasLoaded) {
    std::vector<QdaWriterEntry> entries;
    for (const CueEntry& cue : kCueTable)
        if (cue.name != "REVIEW") entries.push_back({std::string(cue.entryId), cueWav(cue.channel)});
    const std::string partial = dir.write("partial.qda", WriteArchive(entries, false));
    int v = 10;
    try {
        cues.SetUpCues(v, partial);
        FAIL() << "no exception";
    } catch (const EDDSD& e) {
        EXPECT_EQ(e.what(), "アーカイブファイル " + partial + " からの REVIEW.wav のオープンに失敗しました");
    }
    EXPECT_EQ(v, 10);  // the volume step never ran
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(dsd.Channel(i)->hasBuffer()) << i;
    for (int i = 4; i < kCueCount; ++i) EXPECT_FALSE(dsd.Channel(i)->hasBuffer()) << i;
    cues.PlayCue("MASTER");
    EXPECT_EQ(left(10)[5], levelOf(3));
}

// CueArchivePath resolves QDA_w.qda against the current directory, and SetUpCues without a path
// loads from there. EXPECT checks are non-fatal, so the working directory is still restored if one
// of them fails.
TEST_F(Cues, TheArchiveIsFoundInTheCurrentDirectory) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(CueArchivePath(), (dir.path() / "QDA_w.qda").string());
    EXPECT_NO_THROW(cues.SetUpCues(volume));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(dsd.Channel(9)->hasBuffer());
}

// Without a device, and with exceptions also enabled, setup still reads the archive and rewrites
// 49 to -5000. Playing throws nothing and leaves every channel idle, yet a missing archive still
// throws. With no fixture, the global option and handler are reset by hand at the end.
TEST(CuesWithoutDevice, AreSilentWithoutMessagesButStillReadTheArchive) {
    SetDebugOption(dsoHaltOnError | dsoExceptOnError);
    SetHaltHandler([] { FAIL() << "halted"; });
    ScratchDir dir;
    const std::string archive = dir.write("QDA_w.qda", cueArchive());
    FakeOutput none(false);
    TDDSD dsd(none, kCueCount);
    dsd.Initialize();
    SoundCues cues(dsd);
    int v = 49;
    EXPECT_NO_THROW(cues.SetUpCues(v, archive));
    EXPECT_EQ(v, -5000);
    for (const CueEntry& cue : kCueTable) EXPECT_NO_THROW(cues.PlayCue(cue.name));
    for (int i = 0; i < kCueCount; ++i) EXPECT_FALSE(dsd.mixer().IsPlaying(i));
    EXPECT_THROW(cues.SetUpCues(v, (dir.path() / "absent.qda").string()), EDDSD);
    SetDebugOption(dsoHaltOnError);
    SetHaltHandler(nullptr);
}

}  // namespace

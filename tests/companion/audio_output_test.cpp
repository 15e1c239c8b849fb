// The Qt output layer with whatever sound device the machine has (none in
// CI): it must neither block nor complain, and the cues must stay usable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "companion/sound_output_qt.h"

using namespace morvelia;

namespace {

class Silent : public PcmSource {
public:
    size_t ReadPcm(uint8_t* dst, size_t bytes) override {
        std::fill(dst, dst + bytes, 0);
        return bytes;
    }
};

TEST(QtSoundOutput, StartsOrReportsNoDeviceAndStopsCleanly) {
    Silent source;
    QtSoundOutput output;
    const bool started = output.Start({44100, 16, 2}, source);
    EXPECT_EQ(output.running(), started);
    // Restarting in another format works the same way.
    EXPECT_EQ(output.Start({22050, 8, 1}, source), started);
    output.Stop();
    EXPECT_FALSE(output.running());
}

TEST(AudioCues, SetUpPlayAndReleaseWorkWithOrWithoutADevice) {
    SetHaltHandler([] { FAIL() << "halted"; });
    AudioCues cues;
    int volume = 49;
    ASSERT_NO_THROW(cues.SetUpCues(volume, MORVELIA_CUE_ARCHIVE_PATH));
    EXPECT_EQ(volume, -5000);
    for (const CueEntry& cue : kCueTable) {
        cues.PlayCue(cue.name);
        EXPECT_EQ(cues.device().mixer().IsPlaying(cue.channel), cues.soundDeviceEnabled()) << cue.name;
    }
    cues.PlayCue("UNKNOWN");
    cues.ReleaseCues();
    EXPECT_THROW(cues.SetUpCues(volume, "/nonexistent/QDA_w.qda"), EDDSD);
    SetHaltHandler(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

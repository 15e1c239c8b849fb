/*
 * Tests the TDDSD wrapper layer. It covers error reports under the debug options (halt handler,
 * exception, numbered log lines, or nothing), TDDSDWaveData loading entries from damaged or valid
 * QDA archives and from unsupported WAVs, and how channels and the primary format behave with and
 * without an output device. The fixture counts halts instead of stopping, sends the debug log to a
 * scratch directory, and restores the halt-only policy afterwards because these settings are
 * process-wide. Archive images are assembled by hand with ArchiveImage so that damage can be
 * staged field by field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "companion/qda_archive.h"
#include "companion/sound_wrapper.h"
#include "sound_test_support.h"

using namespace morvelia;
using namespace morvelia::testing;

namespace {

// Each test starts from the program's policy (halt on error) with the halt
// captured and the debug log in a scratch directory.
class Wrapper : public ::testing::Test {
protected:
    void SetUp() override {
        SetDebugOption(dsoHaltOnError);
        // Counting halts lets a test check which policy applied without the process stopping.
        SetHaltHandler([this] { ++halts; });
        SetDebugLogPath(logPath());
    }
    // SetDebugOption is global and the tests change it, so it is put back to halt-only here.
    void TearDown() override {
        SetDebugOption(dsoHaltOnError);
        SetHaltHandler(nullptr);
    }
    std::filesystem::path logPath() const { return dir.path() / "ddsd.debug"; }
    // Returns the whole log file; a missing file reads as an empty string.
    std::string log() const {
        std::ifstream in(logPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A wrapper with a device, initialized.
    TDDSD& device(uint32_t channels = 10) {
        // Replaces any earlier wrapper. Initialize starts the output once, which the
        // primary-format test counts.
        dsd = std::make_unique<TDDSD>(output, channels);
        dsd->Initialize();
        return *dsd;
    }

    ScratchDir dir;
    int halts = 0;
    FakeOutput output;
    std::unique_ptr<TDDSD> dsd;
};

// Valid channels are 0 to count - 1. Channel 10 of 10 is handled as the options say: halt calls
// the handler and returns null, an exception carries the message, the debug option appends a
// numbered log line, combined options do both, and 0 just returns null.
TEST_F(Wrapper, ChannelNumbersOutsideTheRangeAreReportedAsThePolicySays) {
    TDDSD& d = device(10);
    for (int i = 0; i < 10; ++i) EXPECT_NE(d.Channel(i), nullptr) << i;
    EXPECT_EQ(halts, 0);

    const std::string message = "チャンネル番号10は無効です、0～9の範囲で指定してください";
    struct Case {
        const char* what;
        TDDSDDebugOptions options;
        bool throws;
        int halts;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"halt (the program's policy)", dsoHaltOnError, false, 1, ""},
        {"exception", dsoExceptOnError, true, 0, ""},
        {"debug log", dsoDebugMessage, false, 0, "debug#00001 ... " + message + "\n"},
        {"log, then halt", dsoDebugMessage | dsoHaltOnError, false, 1, "debug#00001 ... " + message + "\n"},
        {"nothing", 0, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is deleted and its path set again so that each case's log starts over at 00001.
        std::filesystem::remove(logPath());
        SetDebugLogPath(logPath());
        SetDebugOption(c.options);
        halts = 0;
        if (c.throws) {
            try {
                d.Channel(10);
                FAIL() << "no exception";
            } catch (const EDDSD& e) {
                EXPECT_EQ(e.what(), message);
            }
        } else {
            EXPECT_EQ(d.Channel(10), nullptr);
        }
        EXPECT_EQ(halts, c.halts);
        EXPECT_EQ(log(), c.log);
    }
    SetDebugOption(dsoExceptOnError);
    // Every out-of-range value throws, including 1 << 40, which would be 0, a valid channel, if
    // cut to 32 bits.
    for (int64_t bad : {-1LL, 11LL, 1LL << 40}) EXPECT_THROW(d.Channel(bad), EDDSD) << bad;
}

// Result 0 is success: it reports nothing and creates no log file. A failure appends its code in
// hex as "(Error Code(...))", so kResultInvalidParam prints as 80070057 and 1 prints as 1. With
// exception and halt both enabled, only the exception happens.
TEST_F(Wrapper, CheckResultPassesSuccessAndReportsFailuresWithTheirCode) {
    SetDebugOption(dsoHaltOnError | dsoDebugMessage | dsoExceptOnError);
    CheckResult(0, "never shown");
    EXPECT_EQ(halts, 0);
    EXPECT_FALSE(std::filesystem::exists(logPath()));

    SetDebugOption(dsoHaltOnError | dsoDebugMessage);
    CheckResult(0x88780096, "一次バッファの作成に失敗しました");
    CheckResult(kResultInvalidParam, "DirectSoundの解放に失敗しました");
    EXPECT_EQ(halts, 2);
    EXPECT_EQ(log(),
              "debug#00001 ... 一次バッファの作成に失敗しました(Error Code(88780096))\n"
              "debug#00002 ... DirectSoundの解放に失敗しました(Error Code(80070057))\n");

    SetDebugOption(dsoExceptOnError | dsoHaltOnError);
    try {
        CheckResult(1, "x");
        FAIL() << "no exception";
    } catch (const EDDSD& e) {
        EXPECT_STREQ(e.what(), "x(Error Code(1))");
    }
    EXPECT_EQ(halts, 2);  // the exception leaves before the halt
}

// A log left from an earlier run is overwritten by the first report rather than appended to, and
// numbering starts at 00001.
TEST_F(Wrapper, TheFirstReportOfARunStartsTheLogAnew) {
    std::ofstream(logPath()) << "from an earlier run\n";
    SetDebugOption(dsoDebugMessage);
    ReportError("one");
    ReportError("two");
    EXPECT_EQ(log(), "debug#00001 ... one\ndebug#00002 ... two\n");
}

// Every archive failure throws EDDSD with the same open message naming the archive and the entry,
// even under the halt-only policy, and carries a non-empty detail. The failures are a missing
// file, wrong magic, a missing entry, data past the end of the file, and damaged or short packed
// data. The lookup at the end shows entry ids match regardless of case.
TEST_F(Wrapper, EveryArchiveFailureBecomesTheOpenMessage) {
    TDDSD& d = device();
    ArchiveImage good;
    good.add("TYPE.wav", monoWav({0, 100, 0}));
    ArchiveImage foreign = good;
    foreign.magic = "QDAX";
    ArchiveImage outside = good;
    outside.entries[0].unpacked = 1000;  // plain data read past the end of the file
    ArchiveImage badPacking;
    badPacking.flag = 1;
    badPacking.add("TYPE.wav", Bytes{255, 'a'}, 10);  // pair table cut short
    ArchiveImage shortPacking;
    shortPacking.flag = 1;
    // Every code a literal, one data byte, but ten bytes promised.
    shortPacking.add("TYPE.wav", Bytes{255, 128, 254, 1, 0, 0, 0, 'a'}, 10);
    const std::string goodPath = dir.write("good.qda", good.build());
    const std::string missing = (dir.path() / "none.qda").string();

    struct Case {
        const char* what;
        std::string path;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"archive missing", missing, "TYPE.wav"},
        {"not an archive", dir.write("foreign.qda", foreign.build()), "TYPE.wav"},
        {"entry missing", goodPath, "WRONG.wav"},
        {"data outside the file", dir.write("outside.qda", outside.build()), "TYPE.wav"},
        {"packing damaged", dir.write("bad.qda", badPacking.build()), "TYPE.wav"},
        {"packing expands short", dir.write("short.qda", shortPacking.build()), "TYPE.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = "アーカイブファイル " + c.path + " からの " + c.id + " のオープンに失敗しました";
        try {
            TDDSDWaveData wave(d, c.id, c.path);
            FAIL() << "no exception";
        } catch (const EDDSD& e) {
            EXPECT_EQ(e.what(), expected);
            EXPECT_FALSE(e.detail.empty());
        }
    }
    TDDSDWaveData wave(d, "type.wav", goodPath);
    EXPECT_TRUE(wave.hasBuffer());
    // The data chunk holds three 16-bit samples, so 6 bytes.
    EXPECT_EQ(wave.dataSize(), 6u);
}

// WAV content errors behave differently from archive errors. Under halt-only they are silent with
// no halt, and the wave gets no buffer, so a channel given it has none either. Under exceptions
// they throw a message specific to the problem. Format tag 3 with 32 bits is float PCM, which is
// unsupported.
TEST_F(Wrapper, BrokenWavesAreSilentUnderTheProgramsPolicyAndReportedOtherwise) {
    TDDSD& d = device();
    ArchiveImage image;
    image.add("GOOD.wav", monoWav({0, 100, 0}))
        .add("NOTWAVE.wav", bytesOf("this is no wave"))
        .add("FLOAT.wav", WavImage().chunk("fmt ", WavImage::fmt(1, 44100, 32, 16, 3)).chunk("data", Bytes(8, 0)).build());
    const std::string path = dir.write("QDA_w.qda", image.build());
    struct Case {
        const char* id;
        std::string message;  // empty: plays
    };
    const std::vector<Case> cases = {
        {"GOOD.wav", ""},
        {"NOTWAVE.wav", "NOTWAVE.wavは、WAVEファイルではありません"},
        {"FLOAT.wav", "FLOAT.wavの音声形式には対応していません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetDebugOption(dsoHaltOnError);
        TDDSDWaveData quiet(d, c.id, path);
        EXPECT_EQ(quiet.hasBuffer(), c.message.empty());
        d.Channel(0)->setWaveData(&quiet);
        EXPECT_EQ(d.Channel(0)->hasBuffer(), c.message.empty());
        EXPECT_EQ(halts, 0);
        // `quiet` is destroyed at the end of each iteration, so the channel is unbound from it
        // first.
        d.Channel(0)->setWaveData(nullptr);

        SetDebugOption(dsoExceptOnError);
        if (c.message.empty()) {
            EXPECT_NO_THROW(TDDSDWaveData(d, c.id, path));
        } else {
            try {
                TDDSDWaveData loud(d, c.id, path);
                FAIL() << "no exception";
            } catch (const EDDSD& e) {
                EXPECT_EQ(e.what(), c.message);
            }
        }
    }
}

// Without a buffer, SetVolume is not kept (volume stays 0) and Restart plays nothing.
TEST_F(Wrapper, ChannelsDoNothingWithoutABuffer) {
    TDDSD& d = device(2);
    TDDSDChannel* channel = d.Channel(1);
    channel->SetVolume(-3000);
    channel->Restart();
    EXPECT_EQ(channel->volume(), 0);  // not remembered without a buffer
    EXPECT_FALSE(d.mixer().IsPlaying(1));
    for (int16_t s : output.pull(100)) ASSERT_EQ(s, 0);
}

// Initialize starts the output once at 44.1 kHz, 16-bit stereo. Setting the same format does
// nothing, while a new one restarts the output and shows in primaryFormat. 24 bits, or a rate of
// 4000 or 400000, is refused with one halt and leaves the format as it was. When the device
// refuses a format, the wrapper disables itself.
TEST_F(Wrapper, SetPrimaryFormatRestartsTheOutputOrRefusesBadParameters) {
    TDDSD& d = device();
    EXPECT_EQ(output.format, (PcmFormat{44100, 16, 2}));
    EXPECT_EQ(output.starts, 1);

    d.SetPrimaryFormat(44100, 16, true);  // unchanged: nothing to do
    EXPECT_EQ(output.starts, 1);
    d.SetPrimaryFormat(22050, 8, false);
    EXPECT_EQ(output.starts, 2);
    EXPECT_EQ(output.format, (PcmFormat{22050, 8, 1}));
    EXPECT_EQ(d.primaryFormat(), output.format);

    for (auto [rate, bits] : {std::pair{44100u, 24}, {4000u, 16}, {400000u, 16}}) {
        halts = 0;
        d.SetPrimaryFormat(rate, uint16_t(bits), true);
        EXPECT_EQ(halts, 1) << rate << "/" << bits;
        EXPECT_EQ(d.primaryFormat(), (PcmFormat{22050, 8, 1}));
    }

    output.hasDevice = false;  // the device refuses the next format
    d.SetPrimaryFormat(48000, 16, true);
    EXPECT_FALSE(d.enabled());
}

// With no device, nothing is reported even with every option on. Waves are read from the archive
// but get no buffer, a non-WAV entry is not parsed, and format and channel calls have no effect.
// Only a missing entry still throws, and no log file is written.
TEST_F(Wrapper, WithoutADeviceEverythingIsSilentButTheArchiveIsStillRead) {
    SetDebugOption(dsoHaltOnError | dsoDebugMessage | dsoExceptOnError);
    FakeOutput none(false);
    TDDSD d(none, 10);
    d.Initialize();
    EXPECT_FALSE(d.enabled());
    EXPECT_EQ(none.starts, 1);

    ArchiveImage image;
    image.add("TYPE.wav", monoWav({0, 100, 0})).add("NOTWAVE.wav", bytesOf("x"));
    const std::string path = dir.write("QDA_w.qda", image.build());
    TDDSDWaveData wave(d, "TYPE.wav", path);
    EXPECT_FALSE(wave.hasBuffer());
    TDDSDWaveData broken(d, "NOTWAVE.wav", path);  // not even parsed: no message
    d.SetPrimaryFormat(44100, 16, true);
    d.Channel(0)->setWaveData(&wave);
    d.Channel(0)->Restart();
    EXPECT_FALSE(d.Channel(0)->hasBuffer());
    EXPECT_THROW(TDDSDWaveData(d, "ABSENT.wav", path), EDDSD);
    EXPECT_EQ(halts, 0);
    EXPECT_FALSE(std::filesystem::exists(logPath()));
}

}  // namespace

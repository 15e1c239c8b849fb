/*
 * Tests the path from WAV bytes to playable PCM. ParseWAV takes a byte image and a file name and
 * returns a WaveLoadResult: it is either true and holds a parsed wave, or false with an error made
 * of the name plus a fixed suffix. LoadWAVFile gives the same kind of result from a file on disk.
 * IsPlayableWave judges a format record, and ConvertWave turns a parsed wave into float samples in
 * a requested PcmFormat. EncodeWav16 is checked by feeding its output back through ParseWAV.
 */
#include <gtest/gtest.h>

#include "companion/wav_loader.h"
#include "sound_test_support.h"

using namespace morvelia;
using namespace morvelia::testing;

namespace {

// Shared by many cases: a mono, 44100 Hz, 16-bit fmt body and four 16-bit samples, which the
// well-formed cases expect back unchanged as the data.
const Bytes kFmt = WavImage::fmt(1, 44100, 16);
const Bytes kData = WavImage::pcm16({0, 1000, -1000, 32767});

TEST(ParseWAV, EachFailureGivesItsMessageAfterTheFileName) {
    // Removing the last 4 bytes leaves the fmt chunk header claiming more body than the file still
    // holds, so the parser must report a bad fmt chunk.
    Bytes cutFmt = WavImage().chunk("fmt ", kFmt).build();
    cutFmt.resize(cutFmt.size() - 4);  // the file ends inside "fmt "
    struct Case {
        const char* what;
        Bytes bytes;
        const char* suffix;
    };
    // Chunk order matters here. A data chunk that appears only before fmt counts as missing. A
    // junk size of 0xFFFFFFF0 jumps past the end, so the later data chunk is never reached. A
    // declared data size beyond the file, either 1000 or 0xFFFFFFFF, gets its own message rather
    // than a short read.
    const std::vector<Case> cases = {
        {"empty file", {}, "は、WAVEファイルではありません"},
        {"not RIFF", bytesOf(std::string("RIFX\x10\0\0\0WAVEfmt ", 16)), "は、WAVEファイルではありません"},
        {"RIFF of another form", [] { WavImage w; w.form = "AVI "; return w.chunk("fmt ", kFmt).build(); }(),
         "は、WAVEファイルではありません"},
        {"RIFF too short for its form type", bytesOf(std::string("RIFF\x02\0\0\0WA", 10)), "は、WAVEファイルではありません"},
        {"no fmt chunk", WavImage().chunk("data", kData).build(), "には、fmtチャンクが有りません"},
        {"fmt shorter than the PCM header", WavImage().chunk("fmt ", Bytes(kFmt.begin(), kFmt.begin() + 14)).chunk("data", kData).build(),
         "のfmtチャンクが不正です"},
        {"fmt longer than the record (40-byte extensible)",
         WavImage().chunk("fmt ", WavImage::fmt(1, 44100, 16, 40)).chunk("data", kData).build(),
         "のfmtチャンクが不正です"},
        {"fmt cut off by the end of the file", cutFmt, "のfmtチャンクが不正です"},
        {"no data chunk", WavImage().chunk("fmt ", kFmt).chunk("LIST", bytesOf("info")).build(),
         "には、dataチャンクが有りません"},
        {"data only before fmt", WavImage().chunk("data", kData).chunk("fmt ", kFmt).build(),
         "には、dataチャンクが有りません"},
        {"a chunk size jumping past the end", WavImage().chunk("fmt ", kFmt).chunk("junk", {}, 0xFFFFFFF0).chunk("data", kData).build(),
         "には、dataチャンクが有りません"},
        {"data longer than the file", WavImage().chunk("fmt ", kFmt).chunk("data", kData, 1000).build(),
         "のdataチャンクがファイルの終わりを越えています"},
        {"data size near 2^32", WavImage().chunk("fmt ", kFmt).chunk("data", kData, 0xFFFFFFFF).build(),
         "のdataチャンクがファイルの終わりを越えています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveLoadResult r = ParseWAV(c.bytes, "C:/tmp/tmp1.tmp");
        // A failed result converts to false, and its error must be the exact path followed by the
        // case's suffix.
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, std::string("C:/tmp/tmp1.tmp") + c.suffix);
    }
}

// Every variant must give the same mono 44100 Hz 16-bit format and the same data bytes; only
// extraSize differs between cases.
TEST(ParseWAV, ReadsWellFormedVariants) {
    struct Case {
        const char* what;
        Bytes bytes;
        uint16_t extraSize;
    };
    Bytes fmt18 = WavImage::fmt(1, 44100, 16, 18);
    Bytes fmt20 = WavImage::fmt(1, 44100, 16, 20);
    // Offset 16 is the first byte after the 16-byte PCM part of fmt, so setting it to 2 makes the
    // parsed extraSize 2.
    fmt20[16] = 2;  // extra size
    // The RIFF size is set far beyond the real file length, and the parse must still succeed.
    WavImage bigRiff;
    bigRiff.riffSizeOverride = 0x7FFFFFFF;  // streaming writers leave this wrong
    const std::vector<Case> cases = {
        {"16-byte fmt", monoWav({0, 1000, -1000, 32767}), 0},
        {"18-byte fmt", WavImage().chunk("fmt ", fmt18).chunk("data", kData).build(), 0},
        {"20-byte fmt", WavImage().chunk("fmt ", fmt20).chunk("data", kData).build(), 2},
        {"odd chunk padded before data", WavImage().chunk("fmt ", kFmt).chunk("LIST", bytesOf("odd")).chunk("data", kData).build(), 0},
        {"RIFF size past the end of the file", bigRiff.chunk("fmt ", kFmt).chunk("data", kData).build(), 0},
        {"another top-level chunk before the wave",
         [] {
             // A 3-byte top-level "JUNK" chunk plus one pad byte comes before a complete WAVE
             // image, so the parser has to skip a whole foreign RIFF-level chunk to find the wave.
             Bytes b = bytesOf("JUNK");
             put32(b, 3);
             putText(b, "abc");
             b.push_back(0);
             Bytes w = monoWav({0, 1000, -1000, 32767});
             b.insert(b.end(), w.begin(), w.end());
             return b;
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveLoadResult r = ParseWAV(c.bytes, "x.wav");
        // ASSERT stops the case before the wave is dereferenced, and it prints the parser's error
        // if the parse fails.
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.wave->format.samplesPerSec, 44100u);
        EXPECT_EQ(r.wave->format.channels, 1);
        EXPECT_EQ(r.wave->format.bitsPerSample, 16);
        EXPECT_EQ(r.wave->format.extraSize, c.extraSize);
        EXPECT_EQ(r.wave->dataSize, kData.size());
        EXPECT_EQ(r.wave->samples, kData);
    }
}

// A missing path gets the not-found suffix, while an existing file with non-WAVE content gets the
// same not-WAVE suffix that ParseWAV gives.
TEST(LoadWAVFile, MissingFileIsNotFoundAndAFileIsParsed) {
    ScratchDir dir;
    const std::string missing = (dir.path() / "none.wav").string();
    EXPECT_EQ(LoadWAVFile(missing).error, missing + "が、見つかりません");
    const std::string good = dir.write("good.wav", monoWav({1, 2, 3}));
    EXPECT_TRUE(LoadWAVFile(good));
    const std::string bad = dir.write("bad.wav", bytesOf("not a wave"));
    EXPECT_EQ(LoadWAVFile(bad).error, bad + "は、WAVEファイルではありません");
}

TEST(IsPlayableWave, AcceptsPcmOfEightOrSixteenBitsInOneOrTwoChannels) {
    struct Case {
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t align, bits;
        bool playable;
    };
    // Only tag 1 with 1 or 2 channels and 8 or 16 bits passes. blockAlign must match the frame
    // size, so 44100/1 ch/16 bit with align 4 fails. Rates of 0 and 400000 are also rejected.
    const std::vector<Case> cases = {
        {1, 1, 44100, 2, 16, true},  {1, 2, 22050, 4, 16, true}, {1, 1, 8000, 1, 8, true},
        {1, 2, 11025, 2, 8, true},   {3, 1, 44100, 4, 32, false}, {1, 1, 44100, 3, 24, false},
        {1, 3, 44100, 6, 16, false}, {1, 0, 44100, 0, 16, false}, {1, 1, 0, 2, 16, false},
        {1, 1, 44100, 4, 16, false}, {2, 1, 44100, 2, 16, false}, {1, 1, 400000, 2, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tag << "/" << c.channels << "/" << c.rate << "/" << c.bits);
        WaveFormatRecord f;
        f.formatTag = c.tag;
        f.channels = c.channels;
        f.samplesPerSec = c.rate;
        f.blockAlign = c.align;
        f.bitsPerSample = c.bits;
        EXPECT_EQ(IsPlayableWave(f), c.playable);
    }
}

// Dereferences the wave without checking, so it is only used on images that are known to parse.
ParsedWave parsed(const Bytes& wav) { return *ParseWAV(wav, "w").wave; }

TEST(ConvertWave, MapsSamplesChannelsAndRateToTheOutput) {
    const PcmFormat stereo44{44100, 16, 2}, mono44{44100, 16, 1};
    struct Case {
        const char* what;
        Bytes wav;
        PcmFormat out;
        std::vector<float> expected;
    };
    // A 16-bit sample is scaled by 1/32768, so 16384 becomes 0.5 and −32768 becomes −1.0. Stereo
    // to mono averages each pair: (−16384 + −16384)/2 gives −0.5. 8-bit values are (b−128)/128, so
    // 192 gives 0.5. At 22050 Hz, three frames become five, with midpoints inserted between
    // neighbours. At 88200 Hz, every second frame is kept. Three data bytes hold one full frame,
    // 0x4000, which gives 0.5.
    const std::vector<Case> cases = {
        {"mono 16 to stereo", monoWav({16384, -32768}), stereo44, {0.5f, 0.5f, -1.0f, -1.0f}},
        {"stereo 16 to mono averages",
         WavImage().chunk("fmt ", WavImage::fmt(2, 44100, 16)).chunk("data", WavImage::pcm16({16384, 0, -16384, -16384})).build(),
         mono44, {0.25f, -0.5f}},
        {"8-bit is unsigned around 128",
         WavImage().chunk("fmt ", WavImage::fmt(1, 44100, 8)).chunk("data", Bytes{128, 192, 0}).build(), mono44,
         {0.0f, 0.5f, -1.0f}},
        {"22050 Hz doubled with midpoints",
         WavImage().chunk("fmt ", WavImage::fmt(1, 22050, 16)).chunk("data", WavImage::pcm16({0, 16384, 0})).build(),
         mono44, {0.0f, 0.25f, 0.5f, 0.25f, 0.0f}},
        {"88200 Hz halved", WavImage().chunk("fmt ", WavImage::fmt(1, 88200, 16)).chunk("data", WavImage::pcm16({0, 1, 16384, 1, -16384})).build(),
         mono44, {0.0f, 0.5f, -0.5f}},
        {"trailing partial frame dropped", WavImage().chunk("fmt ", kFmt).chunk("data", Bytes{0, 0x40, 0x7F}).build(), mono44, {0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PcmBuffer pcm = ConvertWave(parsed(c.wav), c.out);
        // The output format must be exactly the requested one, whatever the input's rate, width or
        // channels.
        EXPECT_EQ(pcm.format, c.out);
        ASSERT_EQ(pcm.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(pcm.samples[i], c.expected[i], 1e-6) << i;
    }
}

TEST(ConvertWave, TinySampleRatesDoNotBlowUp) {
    // One second of data at 1 Hz would be 44100 output frames per input frame.
    const Bytes wav = WavImage().chunk("fmt ", WavImage::fmt(1, 1, 16)).chunk("data", Bytes(200000, 0)).build();
    const PcmBuffer pcm = ConvertWave(parsed(wav), {44100, 16, 2});
    EXPECT_LE(pcm.frames(), 44100u * 60);
}

TEST(EncodeWav16, ProducesWhatTheParserReads) {
    // Seven samples make an odd count, and they include both 16-bit extremes.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 5, 6};
    const WaveLoadResult r = ParseWAV(EncodeWav16(samples, 22050, 1), "w");
    ASSERT_TRUE(r);
    EXPECT_TRUE(IsPlayableWave(r.wave->format));
    EXPECT_EQ(r.wave->format.samplesPerSec, 22050u);
    // 22050 frames per second × 1 channel × 2 bytes per sample = 44100.
    EXPECT_EQ(r.wave->format.avgBytesPerSec, 44100u);
    EXPECT_EQ(r.wave->samples, WavImage::pcm16(samples));
}

}  // namespace

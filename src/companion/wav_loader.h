// RIFF/WAVE parsing for the cue sounds, and conversion of the samples to the
// mixer's format.
//
// A wave is a RIFF form of type "WAVE" holding a "fmt " chunk and, after it, a
// "data" chunk. Every failure is a message with the file name in front; the
// messages are the sound wrapper's own (see sound_wrapper.h for how they are
// reported). The bytes come from outside the program: every chunk size is
// checked against the data actually there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvelia {

// The wave format record of the "fmt " chunk. It has room for 20 bytes, so
// the 16- and 18-byte PCM headers fit; a longer chunk is refused as an
// invalid "fmt " chunk rather than read past the record.
struct WaveFormatRecord {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};
inline constexpr uint32_t kWaveFormatRoom = 20;
inline constexpr uint16_t kWaveFormatPcm = 1;

struct ParsedWave {
    WaveFormatRecord format;
    uint32_t dataSize = 0;           // size of the "data" chunk
    std::vector<uint8_t> samples;    // the chunk's bytes
};

// Either a wave or the failure message (file name + reason, UTF-8).
struct WaveLoadResult {
    std::optional<ParsedWave> wave;
    std::string error;
    explicit operator bool() const { return wave.has_value(); }
};

// Failure messages, each appended to the file name:
//   "が、見つかりません"               the file cannot be opened
//   "は、WAVEファイルではありません"     no RIFF form of type "WAVE"
//   "には、fmtチャンクが有りません"      no "fmt " chunk in the form
//   "のfmtチャンクが不正です"           "fmt " shorter than 16 bytes, longer than
//                                       20, or cut off by the end of the file
//   "には、dataチャンクが有りません"     no "data" chunk after "fmt "
//   "のdataチャンクがファイルの終わりを越えています"   "data" cut off
WaveLoadResult ParseWAV(std::span<const uint8_t> bytes, std::string_view fileName);
WaveLoadResult LoadWAVFile(const std::string& fileName);

// Samples ready for the mixer: interleaved floats in -1..1 at the output's
// rate and channel count.
struct PcmFormat {
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;  // of the output stream: 8 or 16
    uint16_t channels = 2;        // 1 or 2
    uint32_t bytesPerFrame() const { return uint32_t(bitsPerSample / 8) * channels; }
    bool operator==(const PcmFormat&) const = default;
};

struct PcmBuffer {
    PcmFormat format;  // rate and channels of `samples`
    std::vector<float> samples;
    size_t frames() const { return format.channels ? samples.size() / format.channels : 0; }
};

// Whether a wave can be played: PCM, 8 or 16 bits, one or two channels,
// 1 to 384000 frames per second, a block alignment that matches.
bool IsPlayableWave(const WaveFormatRecord& format);

// Converts a playable wave to `out`'s rate (linear interpolation) and
// channel count (mono copied to both sides, stereo averaged for mono).
// A trailing partial frame is dropped.
PcmBuffer ConvertWave(const ParsedWave& wave, const PcmFormat& out);

// A complete 16-bit PCM WAVE file image (used by the cue generator and tests).
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, uint32_t sampleRate, uint16_t channels);

}  // namespace morvelia

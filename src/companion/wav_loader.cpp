// RIFF/WAVE parsing and sample conversion.
#include "companion/wav_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace morvelia {

namespace {

// Assembles a little-endian 32-bit value from four bytes; the caller must make sure all four are
// inside the buffer.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Compares only the four id bytes, not the string literal's terminating NUL.
bool idIs(const uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

// Leaves `wave` empty, so the result tests false; the message is the file name followed by the
// reason.
WaveLoadResult fail(std::string_view fileName, const char* reason) {
    WaveLoadResult r;
    r.error = std::string(fileName) + reason;
    return r;
}

// Finds the chunk `id` among the chunks from `pos` to `end`; returns the
// offset of its header, or npos. Chunk bodies are padded to even sizes.
constexpr uint64_t npos = UINT64_MAX;
// The loop only reads a header when all 8 bytes lie before `end`, and 64-bit arithmetic keeps a
// huge 32-bit size from wrapping. A body of size 5 advances 8 + 5 + 1 = 14 bytes to reach the next
// even boundary.
uint64_t findChunk(std::span<const uint8_t> bytes, uint64_t pos, uint64_t end, const char (&id)[5]) {
    while (pos + 8 <= end) {
        if (idIs(&bytes[pos], id)) return pos;
        const uint64_t size = le32(&bytes[pos + 4]);
        pos += 8 + size + (size & 1);
    }
    return npos;
}

// Converted cues are cut at this length: cue sounds last a second or two, and
// a tiny sample rate must not blow a small file up to gigabytes.
constexpr uint32_t kMaxCueSeconds = 60;

}  // namespace

WaveLoadResult ParseWAV(std::span<const uint8_t> bytes, std::string_view fileName) {
    const uint64_t fileEnd = bytes.size();
    // The RIFF form of type WAVE: top-level chunks are skipped until one is found.
    uint64_t formStart = npos, formEnd = 0;
    for (uint64_t pos = 0; pos + 8 <= fileEnd;) {
        const uint64_t size = le32(&bytes[pos + 4]);
        // `size >= 4` ensures the form can hold its type, and `pos + 12 <= fileEnd` ensures the
        // type bytes are really there before they are compared.
        if (idIs(&bytes[pos], "RIFF") && size >= 4 && pos + 12 <= fileEnd && idIs(&bytes[pos + 8], "WAVE")) {
            formStart = pos + 12;
            // A form that claims more bytes than the file holds is clipped to the file's end
            // rather than refused.
            formEnd = std::min(pos + 8 + size, fileEnd);
            break;
        }
        pos += 8 + size + (size & 1);
    }
    if (formStart == npos) return fail(fileName, "は、WAVEファイルではありません");

    const uint64_t fmt = findChunk(bytes, formStart, formEnd, "fmt ");
    if (fmt == npos) return fail(fileName, "には、fmtチャンクが有りません");
    const uint32_t fmtSize = le32(&bytes[fmt + 4]);
    // At least 16 bytes are needed for every field up to bitsPerSample, and at most
    // kWaveFormatRoom keeps the copy below inside `record`.
    if (fmtSize < 16 || fmtSize > kWaveFormatRoom || fmt + 8 + fmtSize > fileEnd)
        return fail(fileName, "のfmtチャンクが不正です");
    // Zero-filled, so a 16-byte chunk leaves `extraSize` at 0.
    uint8_t record[kWaveFormatRoom] = {};
    std::memcpy(record, &bytes[fmt + 8], fmtSize);

    // The data chunk is only looked for after the fmt chunk, skipping its pad byte when its size
    // is odd.
    const uint64_t afterFmt = fmt + 8 + fmtSize + (fmtSize & 1);
    const uint64_t data = findChunk(bytes, afterFmt, formEnd, "data");
    if (data == npos) return fail(fileName, "には、dataチャンクが有りません");
    const uint32_t dataSize = le32(&bytes[data + 4]);
    // The data chunk is checked against the file's end, since chunk lookup only guaranteed its
    // 8-byte header.
    if (data + 8 + dataSize > fileEnd) return fail(fileName, "のdataチャンクがファイルの終わりを越えています");

    ParsedWave wave;
    wave.format.formatTag = le16(record);
    wave.format.channels = le16(record + 2);
    wave.format.samplesPerSec = le32(record + 4);
    wave.format.avgBytesPerSec = le32(record + 8);
    wave.format.blockAlign = le16(record + 12);
    wave.format.bitsPerSample = le16(record + 14);
    wave.format.extraSize = le16(record + 16);
    wave.dataSize = dataSize;
    wave.samples.assign(bytes.begin() + data + 8, bytes.begin() + data + 8 + dataSize);
    WaveLoadResult r;
    r.wave = std::move(wave);
    return r;
}

WaveLoadResult LoadWAVFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return fail(fileName, "が、見つかりません");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a read failure counts here; reaching the end of the file normally sets eof and fail,
    // not bad.
    if (in.bad()) return fail(fileName, "が、見つかりません");
    return ParseWAV(bytes, fileName);
}

bool IsPlayableWave(const WaveFormatRecord& f) {
    // The blockAlign check, for example 2 × 16 / 8 = 4 for 16-bit stereo, is what lets ConvertWave
    // index samples by frame without leaving the buffer.
    return f.formatTag == kWaveFormatPcm && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 1 && f.samplesPerSec <= 384000 &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

PcmBuffer ConvertWave(const ParsedWave& wave, const PcmFormat& out) {
    const WaveFormatRecord& f = wave.format;
    PcmBuffer result;
    result.format = out;
    // An unplayable wave or output format yields a buffer with zero frames, which plays as
    // silence.
    if (!IsPlayableWave(f) || out.sampleRate == 0 || (out.channels != 1 && out.channels != 2)) return result;

    // blockAlign is at least 1 here because the wave is playable; integer division drops a
    // trailing partial frame.
    const size_t inFrames = wave.samples.size() / f.blockAlign;
    auto sample = [&](size_t frame, int ch) -> float {
        const uint8_t* p = &wave.samples[frame * f.blockAlign + size_t(ch) * (f.bitsPerSample / 8)];
        // 8-bit samples are unsigned and centred on 128; 16-bit samples are signed.
        return f.bitsPerSample == 8 ? (float(p[0]) - 128.0f) / 128.0f : float(int16_t(le16(p))) / 32768.0f;
    };
    // One frame in the output's channel layout.
    auto frameAt = [&](size_t frame, float* dst) {
        if (f.channels == out.channels) {
            for (int ch = 0; ch < out.channels; ++ch) dst[ch] = sample(frame, ch);
        } else if (f.channels == 1) {
            dst[0] = dst[1] = sample(frame, 0);
        } else {
            dst[0] = 0.5f * (sample(frame, 0) + sample(frame, 1));
        }
    };

    uint64_t outFrames = inFrames;
    if (f.samplesPerSec != out.sampleRate && inFrames > 0)
        outFrames = (uint64_t(inFrames - 1) * out.sampleRate) / f.samplesPerSec + 1;
    // At 44100 Hz the cap is 2,646,000 frames.
    outFrames = std::min<uint64_t>(outFrames, uint64_t(out.sampleRate) * kMaxCueSeconds);
    result.samples.resize(size_t(outFrames) * out.channels);
    float a[2], b[2];
    for (size_t i = 0; i < outFrames; ++i) {
        float* dst = &result.samples[i * out.channels];
        if (f.samplesPerSec == out.sampleRate) {
            frameAt(i, dst);
            continue;
        }
        // For output frame 5 going from 11025 to 44100 Hz, pos = 1.25, so frames 1 and 2 are
        // blended with t = 0.25.
        const double pos = double(i) * f.samplesPerSec / out.sampleRate;
        const size_t i0 = std::min(size_t(pos), inFrames - 1);
        // Near the end both indices clamp to the last frame, which holds the value steady instead
        // of reading past it.
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const float t = float(pos - double(i0));
        frameAt(i0, a);
        frameAt(i1, b);
        for (int ch = 0; ch < out.channels; ++ch) dst[ch] = a[ch] + (b[ch] - a[ch]) * t;
    }
    return result;
}

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, uint32_t sampleRate, uint16_t channels) {
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out(44 + size_t(dataSize));
    size_t at = 0;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        out[at++] = uint8_t(v);
        out[at++] = uint8_t(v >> 8);
    };
    auto putId = [&](const char (&id)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(id[i]);
    };
    putId("RIFF");
    // The 36 counts "WAVE" (4 bytes), the fmt chunk with its header (24 bytes) and the data
    // chunk's header (8 bytes).
    put32(36 + dataSize);
    putId("WAVE");
    putId("fmt ");
    put32(16);
    put16(kWaveFormatPcm);
    put16(channels);
    put32(sampleRate);
    put32(sampleRate * channels * 2);
    put16(uint16_t(channels * 2));
    put16(16);
    putId("data");
    put32(dataSize);
    // Each sample is written as two little-endian bytes, matching the 2-bytes-per-sample size used
    // for dataSize.
    for (int16_t s : samples) put16(uint16_t(s));
    return out;
}

}  // namespace morvelia

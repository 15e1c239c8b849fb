// Builders for hand-made archive and WAV images, a fake audio output and a
// scratch directory, shared by the sound tests.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "companion/sound_wrapper.h"

namespace morvelia::testing {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An archive image written field by field, independent of the writer under
// test. Entries get explicit offsets and sizes so damage can be staged.
struct ArchiveImage {
    struct Entry {
        std::string id;
        uint32_t offset, stored, unpacked;
    };
    uint32_t flag = 0;
    std::string magic = "QDA0";
    std::vector<Entry> entries;
    Bytes data;  // appended after the directory
    int64_t countOverride = -1;

    uint32_t dataStart() const { return 256 + 268 * uint32_t(entries.size()); }
    // Adds an entry whose bytes are appended to the data area.
    ArchiveImage& add(const std::string& id, const Bytes& stored, uint32_t unpacked) {
        entries.push_back({id, 0, uint32_t(stored.size()), unpacked});
        pending.push_back(stored);
        return *this;
    }
    ArchiveImage& add(const std::string& id, const Bytes& plain) { return add(id, plain, uint32_t(plain.size())); }

    Bytes build() const {
        Bytes out;
        put32(out, flag);
        putText(out, magic.substr(0, 4));
        put32(out, countOverride >= 0 ? uint32_t(countOverride) : uint32_t(entries.size()));
        out.resize(256, 0xCC);  // the unread header bytes: anything goes
        uint32_t offset = dataStart();
        std::vector<Entry> laid = entries;
        // Entries keep an offset set by the test; the others point at their data.
        for (size_t i = 0; i < laid.size() && i < pending.size(); ++i) {
            if (!offsetSet(i)) laid[i].offset = offset;
            offset += uint32_t(pending[i].size());
        }
        for (const Entry& e : laid) {
            put32(out, e.offset);
            put32(out, e.stored);
            put32(out, e.unpacked);
            Bytes id(256, 0);
            std::memcpy(id.data(), e.id.data(), std::min<size_t>(e.id.size(), 256));
            out.insert(out.end(), id.begin(), id.end());
        }
        for (const Bytes& p : pending) out.insert(out.end(), p.begin(), p.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

    // Sets entry i's offset by hand (to stage damage).
    ArchiveImage& offsetOf(size_t i, uint32_t offset) {
        entries[i].offset = offset;
        manual.push_back(i);
        return *this;
    }
    bool offsetSet(size_t i) const { return std::find(manual.begin(), manual.end(), i) != manual.end(); }

    std::vector<Bytes> pending;
    std::vector<size_t> manual;
};

// A RIFF file made of chunks given one by one.
struct WavImage {
    Bytes body;  // the chunks after "WAVE"
    std::string riff = "RIFF", form = "WAVE";
    int64_t riffSizeOverride = -1;

    WavImage& chunk(const std::string& id, const Bytes& content, int64_t sizeOverride = -1) {
        putText(body, id);
        put32(body, sizeOverride >= 0 ? uint32_t(sizeOverride) : uint32_t(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        if (content.size() % 2 && sizeOverride < 0) body.push_back(0);
        return *this;
    }
    static Bytes fmt(uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16, uint16_t tag = 1) {
        Bytes f;
        put16(f, tag);
        put16(f, channels);
        put32(f, rate);
        put32(f, rate * channels * bits / 8);
        put16(f, uint16_t(channels * bits / 8));
        put16(f, bits);
        f.resize(size, 0);
        return f;
    }
    static Bytes pcm16(const std::vector<int16_t>& samples) {
        Bytes b;
        for (int16_t s : samples) put16(b, uint16_t(s));
        return b;
    }
    Bytes build() const {
        Bytes out;
        putText(out, riff);
        put32(out, riffSizeOverride >= 0 ? uint32_t(riffSizeOverride) : uint32_t(4 + body.size()));
        putText(out, form);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// A mono 16-bit 44.1 kHz WAV of the given samples.
inline Bytes monoWav(const std::vector<int16_t>& samples) {
    return WavImage().chunk("fmt ", WavImage::fmt(1, 44100, 16)).chunk("data", WavImage::pcm16(samples)).build();
}

// An output that opens when told to and lets the test pull the stream.
class FakeOutput : public SoundOutput {
public:
    explicit FakeOutput(bool hasDevice = true) : hasDevice(hasDevice) {}
    bool Start(const PcmFormat& f, PcmSource& s) override {
        ++starts;
        if (!hasDevice) return false;
        format = f;
        source = &s;
        return true;
    }
    void Stop() override { source = nullptr; }

    // Pulls `frames` frames of 16-bit samples (interleaved).
    std::vector<int16_t> pull(size_t frames) {
        const size_t bytes = frames * format.bytesPerFrame();
        Bytes raw(bytes, 0xAB);
        size_t got = source ? source->ReadPcm(raw.data(), bytes) : 0;
        raw.resize(got);
        std::vector<int16_t> out(got / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(raw[2 * i] | raw[2 * i + 1] << 8);
        return out;
    }

    bool hasDevice;
    int starts = 0;
    PcmFormat format;
    PcmSource* source = nullptr;
};

// A fresh directory removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvelia-sound-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string write(const std::string& name, const Bytes& bytes) const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
        return p.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace morvelia::testing

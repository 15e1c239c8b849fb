// The sound wrapper: a device with numbered channels, wave data loaded from
// the sound archive, and the wrapper's error policy.
//
//   TDDSD          the device: an output (see SoundOutput), a mixer, channels
//   TDDSDChannel   one voice of the mixer, bound to a wave, restartable
//   TDDSDGenWave   decoded samples of one WAV (none when loading failed)
//   TDDSDWaveData  a TDDSDGenWave read from an archive entry
//
// No sound device: Initialize leaves the wrapper disabled; every later sound
// operation silently does nothing, but wave data is still read from the
// archive (so a missing archive is still reported).
//
// Error policy (shared by every instance): ReportError logs to "ddsd.debug"
// when dsoDebugMessage is set and raises EDDSD when dsoExceptOnError is set;
// CheckResult reports a failing device result and then ends the program when
// dsoHaltOnError is set. WAV format problems are only reported, so with the
// default options a broken sound is simply silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "companion/sound_mixer.h"
#include "companion/wav_loader.h"

namespace morvelia {

// The wrapper's own error (UTF-8 message). `detail` says what went wrong
// underneath when the message is a summary (a damaged archive entry).
struct EDDSD : std::runtime_error {
    explicit EDDSD(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail(std::move(detail)) {}
    std::string detail;
};

enum TDDSDDebugOption : unsigned {
    dsoHaltOnError = 1u << 0,
    dsoDebugMessage = 1u << 1,
    dsoExceptOnError = 1u << 2,
};
using TDDSDDebugOptions = unsigned;  // a set of TDDSDDebugOption bits

// The error policy, global to the wrapper. Default: dsoHaltOnError.
void SetDebugOption(TDDSDDebugOptions options);
TDDSDDebugOptions DebugOption();
// dsoDebugMessage: appends "debug#%.5d ... %s" (running number from 1 in this
// run, text) to the log; the first report of a run creates the file anew.
// dsoExceptOnError: then raises EDDSD(text).
void ReportError(const std::string& text);
// Result 0 is success. Otherwise reports message + "(Error Code(%x))" and,
// with dsoHaltOnError, ends the program through the halt handler.
void CheckResult(uint32_t result, const std::string& message);
// What ending the program means; by default an orderly process exit. The
// application may route it through its own shut-down; tests capture it.
void SetHaltHandler(std::function<void()> handler);
// The debug log; by default "ddsd.debug" beside the executable.
void SetDebugLogPath(const std::filesystem::path& path);
std::filesystem::path DebugLogPath();

// Result codes the wrapper's own checks pass to CheckResult.
inline constexpr uint32_t kResultInvalidParam = 0x80070057;

// Where the mixed stream goes. Start (again) pulls from `source` in
// `format`; false means there is no usable device and nothing will be
// pulled. Must not block: a missing device fails at once.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool Start(const PcmFormat& format, PcmSource& source) = 0;
    virtual void Stop() = 0;
};

class TDDSD;

class TDDSDGenWave {
public:
    explicit TDDSDGenWave(TDDSD& owner) : owner_(owner) {}
    virtual ~TDDSDGenWave() = default;
    TDDSDGenWave(const TDDSDGenWave&) = delete;
    TDDSDGenWave& operator=(const TDDSDGenWave&) = delete;

    // Loads a WAV file; only when the device is enabled. Format failures go
    // to ReportError (file name + message) and leave the wave without samples.
    void LoadWAV(const std::string& fileName);
    // The same for WAV bytes already in memory; `name` stands for the file name.
    void LoadWAVBytes(std::span<const uint8_t> bytes, std::string_view name);

    bool hasBuffer() const { return buffer_ != nullptr; }
    const std::shared_ptr<const PcmBuffer>& buffer() const { return buffer_; }
    const WaveFormatRecord& format() const { return format_; }
    uint32_t dataSize() const { return dataSize_; }
    TDDSD& owner() const { return owner_; }

private:
    void take(const WaveLoadResult& result, std::string_view name);

    TDDSD& owner_;
    std::shared_ptr<const PcmBuffer> buffer_;
    WaveFormatRecord format_;
    uint32_t dataSize_ = 0;
};

class TDDSDWaveData : public TDDSDGenWave {
public:
    // Reads `entryId` from the archive and loads it as a WAV. EDDSD
    // "アーカイブファイル %s からの %s のオープンに失敗しました" when the archive
    // cannot be opened, is not an archive, lacks the entry or the entry's data
    // cannot be read or expanded (the reader's reason is in `detail`).
    TDDSDWaveData(TDDSD& owner, std::string_view entryId, const std::string& archivePath);
};

class TDDSDChannel {
public:
    TDDSDChannel(TDDSD& owner, int number) : owner_(owner), number_(number) {}

    // Binds a wave (or none). Only while the device is enabled; a wave
    // without samples leaves the channel without a buffer (silent).
    void setWaveData(TDDSDWaveData* wave);
    // Each does nothing while the channel has no buffer.
    void Stop();
    void Restart();  // from position 0, played once
    void SetVolume(int32_t hundredthsOfDb);

    bool hasBuffer() const { return hasBuffer_; }
    TDDSDWaveData* waveData() const { return wave_; }
    uint32_t sampleRate() const { return sampleRate_; }
    int32_t volume() const { return volume_; }

private:
    TDDSD& owner_;
    int number_;
    bool hasBuffer_ = false;
    TDDSDWaveData* wave_ = nullptr;
    uint32_t sampleRate_ = 0;
    int32_t volume_ = 0;
};

class TDDSD {
public:
    TDDSD(SoundOutput& output, uint32_t channelCount = 8);
    ~TDDSD();
    TDDSD(const TDDSD&) = delete;
    TDDSD& operator=(const TDDSD&) = delete;

    // Creates the channels (freeing earlier ones) and starts the output in
    // 44100 Hz, 16-bit stereo. No device: disabled, silent, no message.
    void Initialize();
    // Sets the mixed stream's format when enabled. Rates 8000..192000,
    // 8 or 16 bits; anything else goes to CheckResult as an invalid
    // parameter. A device that refuses the format leaves the wrapper
    // disabled (silent), reported through ReportError.
    void SetPrimaryFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, bool stereo);
    // Channel i for 0 <= i < ChannelCount(). Any other number: ReportError
    // "チャンネル番号%dは無効です、%d～%dの範囲で指定してください", then the
    // halt when dsoHaltOnError is set; nullptr otherwise.
    TDDSDChannel* Channel(int64_t i);

    uint32_t ChannelCount() const { return channelCount_; }
    bool enabled() const { return enabled_; }
    const PcmFormat& primaryFormat() const { return mixer_.format(); }
    SoundMixer& mixer() { return mixer_; }
    const SoundMixer& mixer() const { return mixer_; }

private:
    SoundOutput& output_;
    uint32_t channelCount_;
    bool enabled_ = false;
    SoundMixer mixer_;
    std::vector<std::unique_ptr<TDDSDChannel>> channels_;
};

}  // namespace morvelia

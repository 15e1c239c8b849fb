// The sound wrapper: device, channels, wave data and the error policy.
#include "companion/sound_wrapper.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "companion/qda_archive.h"

namespace morvelia {

namespace {

// The error policy is process-wide and created on first use. By default it halts on error.
struct Policy {
    TDDSDDebugOptions options = dsoHaltOnError;
    std::function<void()> halt;
    std::optional<std::filesystem::path> logPath;
    int reportNumber = 0;  // reports written to the log in this run
};

Policy& policy() {
    static Policy p;
    return p;
}

std::filesystem::path executableDirectory() {
    char buf[4096];
    // readlink does not add a terminating zero, so only the first n bytes are used. On failure the
    // current directory is used instead.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buf, size_t(n))).parent_path();
}

std::string format(const char* fmt, auto... args) {
    char buf[512];
    // Longer messages are cut to fit the 512-byte buffer.
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// With dsoHaltOnError the program ends here (through the halt handler).
void haltIfAsked() {
    if (!(policy().options & dsoHaltOnError)) return;
    if (policy().halt) {
        policy().halt();
    } else {
        std::exit(EXIT_FAILURE);
    }
}

}  // namespace

void SetDebugOption(TDDSDDebugOptions options) { policy().options = options; }
TDDSDDebugOptions DebugOption() { return policy().options; }
void SetHaltHandler(std::function<void()> handler) { policy().halt = std::move(handler); }

// Resetting the count makes the next report truncate the new log.
void SetDebugLogPath(const std::filesystem::path& path) {
    policy().logPath = path;
    policy().reportNumber = 0;
}

std::filesystem::path DebugLogPath() {
    // The default is worked out once, on first use, and then kept.
    if (!policy().logPath) policy().logPath = executableDirectory() / "ddsd.debug";
    return *policy().logPath;
}

void ReportError(const std::string& text) {
    Policy& p = policy();
    if (p.options & dsoDebugMessage) {
        const bool first = p.reportNumber == 0;
        // The first report of a run truncates the log and later reports append to it, each line
        // reading like "debug#00001 ... text".
        std::ofstream log(DebugLogPath(), first ? std::ios::trunc : std::ios::app);
        log << format("debug#%.5d ... ", ++p.reportNumber) << text << '\n';
    }
    // With dsoExceptOnError the report is logged before the throw, so callers never reach
    // haltIfAsked.
    if (p.options & dsoExceptOnError) throw EDDSD(text);
}

void CheckResult(uint32_t result, const std::string& message) {
    if (result == 0) return;
    // A nonzero code is added in hex, so 0x57 gives "(Error Code(57))".
    ReportError(message + format("(Error Code(%x))", result));
    haltIfAsked();
}

// ---- waves ----

void TDDSDGenWave::LoadWAV(const std::string& fileName) {
    // On a disabled device nothing is loaded; the wave has no buffer, and setWaveData will not
    // bind it.
    if (!owner_.enabled()) return;
    take(LoadWAVFile(fileName), fileName);
}

void TDDSDGenWave::LoadWAVBytes(std::span<const uint8_t> bytes, std::string_view name) {
    if (!owner_.enabled()) return;
    take(ParseWAV(bytes, name), name);
}

void TDDSDGenWave::take(const WaveLoadResult& result, std::string_view name) {
    if (!result) {
        // On failure the earlier format and buffer stay as they were.
        ReportError(result.error);
        return;
    }
    const ParsedWave& wave = *result.wave;
    // A format the mixer cannot play is a broken sound like any other:
    // reported, and the cue stays silent.
    if (!IsPlayableWave(wave.format)) {
        ReportError(std::string(name) + "の音声形式には対応していません");
        return;
    }
    format_ = wave.format;
    dataSize_ = wave.dataSize;
    // The buffer is converted once, to the primary format in force when it is loaded.
    buffer_ = std::make_shared<const PcmBuffer>(ConvertWave(wave, owner_.primaryFormat()));
}

TDDSDWaveData::TDDSDWaveData(TDDSD& owner, std::string_view entryId, const std::string& archivePath)
    : TDDSDGenWave(owner) {
    const std::string openFailed =
        "アーカイブファイル " + archivePath + " からの " + std::string(entryId) + " のオープンに失敗しました";
    // Whatever goes wrong while the entry is taken out of the archive (the
    // file, its header, the look-up, or the entry's data itself) is the one
    // "could not open" failure; `detail` keeps the reader's own reason. The
    // entry is parsed from memory, so there is no temporary file to fail.
    Bytes bytes;
    // Both archive failures become an EDDSD with the same message; any other exception passes
    // through unchanged.
    try {
        bytes = ExtractEntry(archivePath, entryId);
    } catch (const EQDAError& e) {
        throw EDDSD(openFailed, e.what());
    } catch (const QdaFileError& e) {
        throw EDDSD(openFailed, e.what());
    }
    // WAV faults go through ReportError, so they throw only under dsoExceptOnError.
    LoadWAVBytes(bytes, entryId);
}

// ---- channels ----

void TDDSDChannel::setWaveData(TDDSDWaveData* wave) {
    if (!owner_.enabled()) return;
    SoundMixer& mixer = owner_.mixer();
    // The channel is cleared first so that the old sound fades out and nothing stays bound if the
    // new wave has no buffer.
    mixer.Bind(number_, nullptr);
    hasBuffer_ = false;
    wave_ = wave;
    if (!wave || !wave->hasBuffer()) return;
    mixer.Bind(number_, wave->buffer());
    // The channel's stored attenuation is applied again to the newly bound buffer.
    mixer.SetGain(number_, GainOfAttenuation(volume_));
    hasBuffer_ = true;
    sampleRate_ = wave->format().samplesPerSec;
}

void TDDSDChannel::Stop() {
    if (hasBuffer_) owner_.mixer().Stop(number_);
}

void TDDSDChannel::Restart() {
    if (hasBuffer_) owner_.mixer().Play(number_);
}

void TDDSDChannel::SetVolume(int32_t v) {
    // Volume set before a buffer is bound is dropped, not stored.
    if (!hasBuffer_) return;
    volume_ = v;
    owner_.mixer().SetGain(number_, GainOfAttenuation(v));
}

// ---- device ----

TDDSD::TDDSD(SoundOutput& output, uint32_t channelCount)
    : output_(output), channelCount_(channelCount), mixer_(int(channelCount)) {}

TDDSD::~TDDSD() {
    if (enabled_) output_.Stop();
}

// Rebuilding the channels frees the old TDDSDChannel objects. `enabled_` records whether the 44100
// Hz, 16-bit stereo output started.
void TDDSD::Initialize() {
    channels_.clear();
    for (uint32_t i = 0; i < channelCount_; ++i) channels_.push_back(std::make_unique<TDDSDChannel>(*this, int(i)));
    if (enabled_) output_.Stop();
    mixer_.SetFormat(PcmFormat{44100, 16, 2});
    enabled_ = output_.Start(mixer_.format(), mixer_);
}

void TDDSD::SetPrimaryFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, bool stereo) {
    if (!enabled_) return;
    const char* failed = "プライマリ・バッファのフォーマットの設定に失敗しました";
    // Out-of-range values go to CheckResult, which may throw or halt.
    if (samplesPerSec < 8000 || samplesPerSec > 192000 || (bitsPerSample != 8 && bitsPerSample != 16)) {
        CheckResult(kResultInvalidParam, failed);
        return;
    }
    const PcmFormat format{samplesPerSec, bitsPerSample, uint16_t(stereo ? 2 : 1)};
    // An unchanged format leaves the running output undisturbed.
    if (format == mixer_.format()) return;
    output_.Stop();
    mixer_.SetFormat(format);
    if (!output_.Start(format, mixer_)) {
        // Once the output fails, the device stays disabled and later waves load nothing.
        enabled_ = false;
        ReportError(failed);
    }
}

TDDSDChannel* TDDSD::Channel(int64_t i) {
    if (i >= 0 && i < int64_t(channels_.size())) return channels_[size_t(i)].get();
    // A bad number is reported; nullptr is returned only when neither an exception nor a halt ends
    // the call.
    ReportError(format("チャンネル番号%lldは無効です、%d～%lldの範囲で指定してください", (long long)i, 0,
                       (long long)channelCount_ - 1));
    haltIfAsked();
    return nullptr;
}

}  // namespace morvelia

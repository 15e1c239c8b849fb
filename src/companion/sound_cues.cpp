// The cue table and its operations.
#include "companion/sound_cues.h"

#include <algorithm>
#include <filesystem>

namespace morvelia {

// A linear search of the ten-entry table with an exact, case-sensitive match; an unknown name such
// as "again" falls through to channel 0, so it still plays a cue.
int CueChannel(std::string_view name) {
    for (const CueEntry& cue : kCueTable)
        if (cue.name == name) return cue.channel;
    return 0;
}

// Worked numbers: 40 becomes -5000 and gives -8000; 2500 gives -500; 3500 gives 500, which is
// capped at 0. The int64 subtraction keeps a value near INT_MIN from overflowing.
int32_t CueAttenuation(int& soundVolume) {
    if (soundVolume < 50) soundVolume = -5000;
    return int32_t(std::min<int64_t>(int64_t(soundVolume) - 3000, 0));
}

std::string CueArchivePath() {
    std::error_code ec;
    // With the error_code overload a failure leaves `dir` empty, so the result is the bare archive
    // name, relative to the current directory.
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return (dir / kCueArchiveName).string();
}

SoundCues::~SoundCues() = default;

void SoundCues::SetUpCues(int& soundVolume) { SetUpCues(soundVolume, CueArchivePath()); }

void SoundCues::SetUpCues(int& soundVolume, const std::string& archivePath) {
    device_.SetPrimaryFormat(44100, 16, true);
    std::array<std::unique_ptr<TDDSDWaveData>, kCueCount> loaded;
    for (const CueEntry& cue : kCueTable) {
        // Waves are indexed by the cue's channel, which matches each entry's position in
        // kCueTable.
        auto& wave = loaded[size_t(cue.channel)];
        wave = std::make_unique<TDDSDWaveData>(device_, cue.entryId, archivePath);
        // Channel reports an error and returns nullptr for a bad number; the wave is then kept but
        // bound to nothing.
        if (TDDSDChannel* channel = device_.Channel(cue.channel)) channel->setWaveData(wave.get());
        // The channel may hold this wave from now on: keep it alive even if
        // a later entry fails.
        std::swap(waves_[size_t(cue.channel)], wave);
    }
    // The previous set (now in `loaded`) is freed on return, after re-binding.
    const int32_t attenuation = CueAttenuation(soundVolume);
    // The volume is applied only after every cue has loaded. SetVolume ignores channels without a
    // buffer, so a cue that failed to load stays at its old gain.
    for (int i = 0; i < kCueCount; ++i)
        if (TDDSDChannel* channel = device_.Channel(i)) channel->SetVolume(attenuation);
}

void SoundCues::PlayCue(std::string_view name) {
    // Stop fades out any sound still playing, and Restart starts the buffer again from its first
    // frame.
    TDDSDChannel* channel = device_.Channel(CueChannel(name));
    if (!channel) return;
    channel->Stop();
    channel->Restart();
}

void SoundCues::ReleaseCues() {
    // The channels are unbound before the waves are freed, so no channel is left pointing at a
    // freed wave.
    for (int i = 0; i < kCueCount; ++i)
        if (TDDSDChannel* channel = device_.Channel(i)) channel->setWaveData(nullptr);
    for (auto& wave : waves_) wave.reset();
}

const TDDSDWaveData* SoundCues::wave(int channel) const {
    // Returns nullptr both for a number outside 0..9 and for a channel whose cue was never loaded.
    return channel >= 0 && channel < kCueCount ? waves_[size_t(channel)].get() : nullptr;
}

}  // namespace morvelia

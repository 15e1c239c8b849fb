// The ten sound cues: which archive entry each plays on which channel, the
// volume rule, and the two operations the rest of the program calls.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "companion/sound_wrapper.h"

namespace morvelia {

struct CueEntry {
    std::string_view name;     // compared exactly (case-sensitive)
    int channel;
    std::string_view entryId;  // the archive entry
};

inline constexpr int kCueCount = 10;
inline constexpr std::array<CueEntry, kCueCount> kCueTable = {{
    {"AGAIN", 0, "AGAIN.wav"},
    {"CHART", 1, "CHART.wav"},
    {"CORRECT", 2, "CORRECT.wav"},
    {"MASTER", 3, "MASTER.wav"},
    {"REVIEW", 4, "REVIEW.wav"},
    {"START", 5, "START.wav"},
    {"TAB", 6, "TAB.wav"},
    {"TABBIG", 7, "TABBIG.wav"},
    {"TYPE", 8, "TYPE.wav"},
    {"WRONG", 9, "WRONG.wav"},
}};

inline constexpr const char* kCueArchiveName = "QDA_w.qda";

// The cue's channel; 0 (AGAIN) for a name not in the table.
int CueChannel(std::string_view name);

// The volume rule: a setting below 50 becomes -5000 (and is saved so);
// the attenuation is the setting - 3000 hundredths of a decibel, at most 0.
// Returns the attenuation; may rewrite `soundVolume`.
int32_t CueAttenuation(int& soundVolume);

// The archive in the current directory.
std::string CueArchivePath();

// The main window's cue table over a TDDSD with (at least) ten channels.
// (The study engine reaches PlayCue through its own cue-player seam; the
// application adapts this class to it.)
class SoundCues {
public:
    explicit SoundCues(TDDSD& device) : device_(device) {}
    ~SoundCues();

    // Sets 44100 Hz 16-bit stereo, loads the ten cues from the archive (the
    // current directory's by default) onto their channels, then applies the
    // volume rule to `soundVolume`. Throws EDDSD when the archive or an entry
    // cannot be read; the cues loaded before stay bound, the volume is not set.
    void SetUpCues(int& soundVolume);
    void SetUpCues(int& soundVolume, const std::string& archivePath);
    // Stops the cue's channel, rewinds it and plays it once. One of "AGAIN",
    // "CHART", "CORRECT", "MASTER", "REVIEW", "START", "TAB", "TABBIG",
    // "TYPE", "WRONG"; any other name plays channel 0 (AGAIN).
    void PlayCue(std::string_view name);
    // Unbinds the channels and frees the ten waves (on quit).
    void ReleaseCues();

    const TDDSDWaveData* wave(int channel) const;

private:
    TDDSD& device_;
    std::array<std::unique_ptr<TDDSDWaveData>, kCueCount> waves_;
};

}  // namespace morvelia

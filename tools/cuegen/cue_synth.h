// The ten cue sounds, synthesized: tones with partials and envelopes, a
// little filtered noise, all deterministic (a fixed-seed generator, no
// clock), so regenerating gives the same bytes. 44100 Hz, 16-bit, mono;
// each starts and ends at silence so a restart does not click.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvelia::cuegen {

inline constexpr uint32_t kCueSampleRate = 44100;

inline constexpr std::array<std::string_view, 10> kCueNames = {
    "AGAIN", "CHART", "CORRECT", "MASTER", "REVIEW", "START", "TAB", "TABBIG", "TYPE", "WRONG",
};

// The samples of one cue (empty for an unknown name).
std::vector<int16_t> SynthesizeCueSamples(std::string_view name);
// The same as a complete WAVE file image.
std::vector<uint8_t> SynthesizeCueWav(std::string_view name);

}  // namespace morvelia::cuegen

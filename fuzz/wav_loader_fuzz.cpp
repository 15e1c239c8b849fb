// Fuzz target: a WAV from outside the program. Parsing either fails with a
// message or gives a wave whose samples lie inside the input; conversion of
// a playable wave stays bounded.
#include <cstdint>
#include <cstdlib>

#include "companion/wav_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvelia;
    const WaveLoadResult r = ParseWAV({data, size}, "fuzz.wav");
    if (!r) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    const ParsedWave& wave = *r.wave;
    if (wave.samples.size() != wave.dataSize || wave.dataSize > size) std::abort();
    if (IsPlayableWave(wave.format)) {
        for (PcmFormat out : {PcmFormat{44100, 16, 2}, PcmFormat{8000, 8, 1}}) {
            // A tiny sample rate legally blows a small file up to a minute of
            // output (the cap is a unit test); keep runs short for the fuzzer.
            const uint64_t frames = wave.samples.size() / wave.format.blockAlign;
            if (frames * out.sampleRate / wave.format.samplesPerSec > (1u << 14)) continue;
            const PcmBuffer pcm = ConvertWave(wave, out);
            if (pcm.frames() > size_t(out.sampleRate) * 60) std::abort();
            for (float v : pcm.samples)
                if (!(v >= -1.0f && v <= 1.0f)) std::abort();
        }
    }
    return 0;
}

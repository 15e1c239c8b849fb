// Cue mixer arithmetic.
#include "companion/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace morvelia {

// Worked numbers: -2000 gives 0.1 and -6000 gives 0.001. Anything at or below -10000 is forced to
// exact silence rather than 10^-5.
float GainOfAttenuation(int32_t v) {
    if (v >= 0) return 1.0f;
    if (v <= -10000) return 0.0f;
    return float(std::pow(10.0, double(v) / 2000.0));
}

// A negative count gives no voices, and every voice call is then ignored by `valid`.
SoundMixer::SoundMixer(int voices, const PcmFormat& format) : format_(format), voices_(size_t(std::max(voices, 0))) {}

// Voices are cut with no fade tail, and any glide in progress jumps straight to its target gain.
void SoundMixer::SetFormat(const PcmFormat& format) {
    format_ = format;
    tails_.clear();
    for (Voice& v : voices_) {
        v.playing = false;
        v.gain = v.target;
        v.glideLeft = 0;
    }
}

// At 44100 Hz this is 220 frames. The minimum of 1 keeps the glide step and the tail ramp from
// dividing by zero at very low rates.
uint32_t SoundMixer::fadeFrames() const { return std::max<uint32_t>(format_.sampleRate / 200, 1); }

bool SoundMixer::fits(const PcmBuffer& pcm) const {
    return pcm.format.sampleRate == format_.sampleRate && pcm.format.channels == format_.channels;
}

void SoundMixer::fadeOut(Voice& v) {
    // A tail is made only when something audible remains. It holds its own shared_ptr, so the
    // buffer stays alive while fading even after Bind replaces it.
    if (v.playing && v.pcm && v.pos < v.pcm->frames() && v.gain > 0.0f)
        tails_.push_back({v.pcm, v.pos, v.gain, fadeFrames()});
    v.playing = false;
    v.gain = v.target;
    v.glideLeft = 0;
}

void SoundMixer::Bind(int voice, std::shared_ptr<const PcmBuffer> pcm) {
    if (!valid(voice)) return;
    Voice& v = voices_[size_t(voice)];
    fadeOut(v);
    // fadeOut has already copied the old buffer into a tail, so replacing `pcm` does not cut that
    // tail off.
    v.pcm = std::move(pcm);
    v.pos = 0;
}

void SoundMixer::Play(int voice) {
    if (!valid(voice)) return;
    Voice& v = voices_[size_t(voice)];
    fadeOut(v);
    v.pos = 0;
    // Playing a voice that has no buffer leaves it stopped.
    v.playing = v.pcm != nullptr;
}

void SoundMixer::Stop(int voice) {
    if (valid(voice)) fadeOut(voices_[size_t(voice)]);
}

void SoundMixer::SetGain(int voice, float gain) {
    if (!valid(voice)) return;
    Voice& v = voices_[size_t(voice)];
    v.target = gain;
    // A silent voice takes the new gain at once, while a sounding voice glides linearly. For
    // example, going from 1.0 to 0.1 over 220 frames uses a step of about -0.00409 per frame.
    if (!v.playing) {
        v.gain = gain;
        v.glideLeft = 0;
        return;
    }
    v.glideLeft = fadeFrames();
    v.step = (gain - v.gain) / float(v.glideLeft);
}

bool SoundMixer::IsPlaying(int voice) const { return valid(voice) && voices_[size_t(voice)].playing; }
float SoundMixer::gain(int voice) const { return valid(voice) ? voices_[size_t(voice)].target : 0.0f; }

size_t SoundMixer::ReadPcm(uint8_t* dst, size_t bytes) {
    const uint32_t bpf = format_.bytesPerFrame();
    if (bpf == 0) return 0;
    // A partial frame at the end of `bytes` is neither filled nor counted in the return value.
    const size_t frames = bytes / bpf;
    const size_t ch = format_.channels;
    mix_.assign(frames * ch, 0.0f);

    for (Voice& v : voices_) {
        if (!v.playing || !v.pcm || !fits(*v.pcm)) continue;
        const size_t n = std::min(frames, v.pcm->frames() - v.pos);
        const float* src = v.pcm->samples.data() + v.pos * ch;
        for (size_t i = 0; i < n; ++i) {
            if (v.glideLeft > 0) {
                // On the last frame of a glide the gain is set exactly to the target, so rounding
                // errors in the steps do not build up.
                v.gain = --v.glideLeft == 0 ? v.target : v.gain + v.step;
            }
            for (size_t c = 0; c < ch; ++c) mix_[i * ch + c] += src[i * ch + c] * v.gain;
        }
        v.pos += n;
        if (v.pos >= v.pcm->frames()) v.playing = false;
    }

    const float total = float(fadeFrames());
    for (Tail& t : tails_) {
        if (!fits(*t.pcm)) {
            t.left = 0;
            continue;
        }
        const size_t n = std::min({frames, t.pcm->frames() - t.pos, size_t(t.left)});
        const float* src = t.pcm->samples.data() + t.pos * ch;
        for (size_t i = 0; i < n; ++i) {
            // The ramp runs from t.gain * left / total down toward zero. It carries on across
            // calls because `left` keeps shrinking.
            const float g = t.gain * float(t.left - i) / total;
            for (size_t c = 0; c < ch; ++c) mix_[i * ch + c] += src[i * ch + c] * g;
        }
        t.pos += n;
        // A tail that reaches the end of its buffer ends at once, even if fade frames remain.
        t.left = t.pos >= t.pcm->frames() ? 0 : t.left - uint32_t(n);
    }
    std::erase_if(tails_, [](const Tail& t) { return t.left == 0; });

    if (format_.bitsPerSample == 16) {
        for (size_t i = 0; i < frames * ch; ++i) {
            // Each sample is clamped to the int16 range and written low byte first.
            const long s = std::lrint(std::clamp(mix_[i] * 32768.0f, -32768.0f, 32767.0f));
            dst[2 * i] = uint8_t(s & 0xFF);
            dst[2 * i + 1] = uint8_t((s >> 8) & 0xFF);
        }
    } else {
        // Eight-bit output is unsigned and centred on 128.
        for (size_t i = 0; i < frames * ch; ++i)
            dst[i] = uint8_t(std::lrint(std::clamp(mix_[i] * 128.0f + 128.0f, 0.0f, 255.0f)));
    }
    return frames * bpf;
}

}  // namespace morvelia

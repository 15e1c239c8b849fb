// The cue mixer: independent voices summed into one PCM stream that the
// audio output pulls. Pure arithmetic, no device: the output calls ReadPcm
// whenever it wants samples, and tests call it directly.
//
// Each voice plays one buffer once from its start. Playing a voice again
// cuts its previous playback; the cut sound fades out over 5 ms beside the
// new start so the restart does not click. Gain changes on a sounding voice
// glide over the same 5 ms.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "companion/wav_loader.h"

namespace morvelia {

// Something that produces PCM bytes on request (the mixer, for the output).
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Fills `bytes` bytes at `dst` (a whole number of frames of the current
    // format) and returns how many were written.
    virtual size_t ReadPcm(uint8_t* dst, size_t bytes) = 0;
};

// Linear gain of an attenuation in hundredths of a decibel: 10^(v/2000);
// 0 and above is full volume, -10000 and below is silence.
float GainOfAttenuation(int32_t hundredthsOfDb);

class SoundMixer : public PcmSource {
public:
    explicit SoundMixer(int voices, const PcmFormat& format = {});

    int voiceCount() const { return int(voices_.size()); }
    const PcmFormat& format() const { return format_; }
    // Changes the output format; every voice and fade stops at once.
    // Buffers of another rate or channel count stay silent until replaced.
    void SetFormat(const PcmFormat& format);
    // Frames of the restart/stop fade at the current rate (5 ms).
    uint32_t fadeFrames() const;

    // Gives the voice a buffer (or none); a sound still playing fades out.
    void Bind(int voice, std::shared_ptr<const PcmBuffer> pcm);
    // Plays the voice's buffer once from its first frame.
    void Play(int voice);
    // Stops the voice (fading out).
    void Stop(int voice);
    void SetGain(int voice, float gain);
    bool IsPlaying(int voice) const;
    float gain(int voice) const;

    size_t ReadPcm(uint8_t* dst, size_t bytes) override;

private:
    struct Voice {
        std::shared_ptr<const PcmBuffer> pcm;
        size_t pos = 0;
        bool playing = false;
        float gain = 1.0f;       // current
        float target = 1.0f;     // where a glide ends
        float step = 0.0f;       // per frame
        uint32_t glideLeft = 0;  // frames
    };
    struct Tail {
        std::shared_ptr<const PcmBuffer> pcm;
        size_t pos;
        float gain;
        uint32_t left;  // frames until silent
    };
    bool fits(const PcmBuffer& pcm) const;
    void fadeOut(Voice& v);
    bool valid(int voice) const { return voice >= 0 && voice < int(voices_.size()); }

    PcmFormat format_;
    std::vector<Voice> voices_;
    std::vector<Tail> tails_;
    std::vector<float> mix_;
};

}  // namespace morvelia

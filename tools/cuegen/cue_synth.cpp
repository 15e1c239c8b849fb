// Cue sound synthesis.
#include "cue_synth.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "companion/wav_loader.h"

namespace morvelia::cuegen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kCueSampleRate;

struct Track {
    std::vector<double> s;
    double& at(size_t i) {
        if (i >= s.size()) s.resize(i + 1, 0.0);
        return s[i];
    }
};

struct Partial {
    double ratio;       // of the note's frequency
    double amp;         // relative
    double decayScale;  // of the note's decay time (higher partials die sooner)
};

struct Note {
    double start;          // s
    double length;         // s, including the release
    double freq;           // Hz
    double amp;            // relative to the other notes of the cue
    double attack = 0.004; // s, raised-cosine rise
    double release = 0.03; // s, raised-cosine fall at the end
    double decay = 0.0;    // s, exponential time constant; 0 = held
    double glideFrom = 0;  // Hz at the start, gliding to freq over glideTime
    double glideTime = 0;  // s
    double vibratoDepth = 0, vibratoRate = 0;  // fraction of freq, Hz
};

double riseCurve(double x) {  // 0..1 -> 0..1, smooth at both ends
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(x * kTwoPi / 2);
}

double envelope(const Note& n, double t) {
    double e = n.attack > 0 ? riseCurve(t / n.attack) : 1.0;
    if (n.decay > 0) e *= std::exp(-t / n.decay);
    const double untilEnd = n.length - t;
    if (n.release > 0) e *= riseCurve(untilEnd / n.release);
    return e;
}

void addNote(Track& track, const Note& n, std::span<const Partial> partials) {
    const size_t first = size_t(std::lround(n.start * kRate));
    const size_t count = size_t(std::lround(n.length * kRate));
    std::vector<double> phase(partials.size(), 0.0);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double f = n.freq;
        if (n.glideTime > 0 && t < n.glideTime) f = n.glideFrom + (n.freq - n.glideFrom) * riseCurve(t / n.glideTime);
        if (n.vibratoDepth > 0) f *= 1.0 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t);
        double v = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            double pe = p.amp;
            if (n.decay > 0 && p.decayScale != 1.0) pe *= std::exp(-t / (n.decay * p.decayScale) + t / n.decay);
            v += pe * std::sin(phase[k]);
            phase[k] += kTwoPi * f * p.ratio / kRate;
            if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
        }
        track.at(first + i) += n.amp * envelope(n, t) * v;
    }
}

// A fixed-seed generator: the same noise on every run and machine.
struct Noise {
    uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

struct NoiseBurst {
    double start, length, amp;
    double attack, decay, release;
    double centreFrom, centreTo;  // Hz, band-pass centre sweeping linearly
    double resonance;             // 0.1 (narrow) .. 1.5 (wide)
    uint32_t seed;
};

void addNoise(Track& track, const NoiseBurst& b) {
    const Note shape{b.start, b.length, 0, 1, b.attack, b.release, b.decay};
    Noise noise{b.seed};
    double low = 0, band = 0;
    const size_t first = size_t(std::lround(b.start * kRate));
    const size_t count = size_t(std::lround(b.length * kRate));
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double centre = b.centreFrom + (b.centreTo - b.centreFrom) * (t / b.length);
        const double f = 2.0 * std::sin(kTwoPi / 2 * centre / kRate);
        const double high = noise.next() - low - b.resonance * band;
        band += f * high;
        low += f * band;
        track.at(first + i) += b.amp * envelope(shape, t) * band;
    }
}

// Scales the track to the given peak (dB below full scale) and rounds it.
std::vector<int16_t> finish(const Track& track, double peakDb) {
    double peak = 0;
    for (double v : track.s) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    std::vector<int16_t> out(track.s.size() + 1, 0);  // ends on an exact zero
    for (size_t i = 0; i < track.s.size(); ++i)
        out[i] = int16_t(std::clamp<long>(std::lround(track.s[i] * scale), -32767, 32767));
    return out;
}

constexpr Partial kSine[] = {{1, 1, 1}};
constexpr Partial kBell[] = {{1, 1, 1}, {2.0, 0.35, 0.6}, {3.0, 0.12, 0.4}, {4.2, 0.06, 0.3}};
constexpr Partial kWood[] = {{1, 1, 1}, {2.76, 0.35, 0.5}, {5.4, 0.1, 0.3}};
constexpr Partial kMarimba[] = {{1, 1, 1}, {4.0, 0.25, 0.35}, {10.0, 0.05, 0.2}};
constexpr Partial kBrass[] = {{1, 1, 1}, {2, 0.55, 1}, {3, 0.35, 1}, {4, 0.2, 1}, {5, 0.12, 1}, {6, 0.07, 1}};
constexpr Partial kSoftBuzz[] = {{1, 1, 1}, {2, 0.2, 1}, {3, 0.3, 1}, {5, 0.12, 1}, {7, 0.05, 1}};

// A soft key click: a short tick of filtered noise with a faint tone.
std::vector<int16_t> type() {
    Track t;
    addNoise(t, {0, 0.03, 1.0, 0.0005, 0.004, 0.01, 3200, 2400, 0.9, 0x1234567u});
    addNote(t, {0, 0.03, 1900, 0.25, 0.0008, 0.01, 0.006}, kSine);
    return finish(t, -14);
}

// The small tab: a light wood-block tick.
std::vector<int16_t> tab() {
    Track t;
    addNote(t, {0, 0.07, 1250, 1, 0.001, 0.02, 0.018}, kWood);
    return finish(t, -11);
}

// The large tab: a lower, fuller tock.
std::vector<int16_t> tabBig() {
    Track t;
    addNote(t, {0, 0.12, 820, 1, 0.0015, 0.03, 0.03}, kWood);
    addNote(t, {0, 0.12, 410, 0.6, 0.002, 0.03, 0.04}, kSine);
    return finish(t, -9);
}

// A question is posed: a soft upward "bloop".
std::vector<int16_t> start() {
    Track t;
    Note n{0, 0.2, 880, 1, 0.004, 0.04, 0.07};
    n.glideFrom = 520;
    n.glideTime = 0.06;
    static constexpr Partial voice[] = {{1, 1, 1}, {2, 0.18, 0.5}};
    addNote(t, n, voice);
    return finish(t, -8);
}

// A review question: a two-note bell falling a third, "ding-dong".
std::vector<int16_t> review() {
    Track t;
    addNote(t, {0, 0.3, 783.99, 1, 0.003, 0.08, 0.16}, kBell);
    addNote(t, {0.14, 0.32, 659.26, 0.9, 0.003, 0.1, 0.18}, kBell);
    return finish(t, -7);
}

// A right answer: a quick rising chime of three bell notes.
std::vector<int16_t> correct() {
    Track t;
    addNote(t, {0.00, 0.30, 1046.50, 0.8, 0.002, 0.08, 0.14}, kBell);
    addNote(t, {0.07, 0.30, 1318.51, 0.8, 0.002, 0.08, 0.15}, kBell);
    addNote(t, {0.14, 0.40, 1567.98, 1.0, 0.002, 0.12, 0.20}, kBell);
    return finish(t, -6);
}

// A word mastered: a small brass fanfare rising to a held chord.
std::vector<int16_t> master() {
    Track t;
    const double notes[] = {392.00, 523.25, 659.26};
    for (int i = 0; i < 3; ++i) addNote(t, {0.13 * i, 0.12, notes[i], 0.8, 0.012, 0.03, 0}, kBrass);
    const double chord[] = {523.25, 659.26, 783.99};
    for (int i = 0; i < 3; ++i) {
        Note n{0.39, 0.6, chord[i], i == 2 ? 0.8 : 0.5, 0.015, 0.2, 0.6};
        n.vibratoDepth = 0.004;
        n.vibratoRate = 5.5;
        addNote(t, n, kBrass);
    }
    return finish(t, -5);
}

// A wrong answer: a low, gentle two-step buzz, falling.
std::vector<int16_t> wrong() {
    Track t;
    addNote(t, {0, 0.13, 196.0, 1, 0.01, 0.04, 0}, kSoftBuzz);
    addNote(t, {0.16, 0.24, 164.81, 1, 0.01, 0.08, 0.3}, kSoftBuzz);
    return finish(t, -8);
}

// The same word again: two even marimba notes, "once more".
std::vector<int16_t> again() {
    Track t;
    addNote(t, {0, 0.15, 440.0, 1, 0.002, 0.05, 0.09}, kMarimba);
    addNote(t, {0.13, 0.2, 440.0, 1, 0.002, 0.07, 0.1}, kMarimba);
    return finish(t, -8);
}

// The etymology chart comes forward: an airy rising sweep and a soft chime.
std::vector<int16_t> chart() {
    Track t;
    addNoise(t, {0, 0.3, 1.0, 0.12, 0, 0.12, 600, 2400, 0.25, 0x9e3779b9u});
    addNote(t, {0.18, 0.22, 1760, 0.25, 0.003, 0.08, 0.12}, kBell);
    return finish(t, -10);
}

}  // namespace

std::vector<int16_t> SynthesizeCueSamples(std::string_view name) {
    if (name == "TYPE") return type();
    if (name == "TAB") return tab();
    if (name == "TABBIG") return tabBig();
    if (name == "START") return start();
    if (name == "REVIEW") return review();
    if (name == "CORRECT") return correct();
    if (name == "MASTER") return master();
    if (name == "WRONG") return wrong();
    if (name == "AGAIN") return again();
    if (name == "CHART") return chart();
    return {};
}

std::vector<uint8_t> SynthesizeCueWav(std::string_view name) {
    return EncodeWav16(SynthesizeCueSamples(name), kCueSampleRate, 1);
}

}  // namespace morvelia::cuegen

#pragma once
// Small synthesis kit for the game's sounds: oscillators, noise, filters, envelopes and
// loop making, all in float samples at one rate. Deterministic: the noise is our own
// generator with a fixed seed, so the same program writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vw::sound {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

using Samples = std::vector<float>;

inline int frames(double seconds) {
    return int(std::lround(seconds * kRate));
}

// splitmix64: small, fast, and the same on every machine.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double noise() { return uniform() * 2 - 1; }                                    // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

// An oscillator whose frequency may change every sample.
struct Phase {
    double phase = 0;  // cycles, 0..1
    double step(double hz) {
        double p = phase;
        phase += hz / kRate;
        phase -= std::floor(phase);
        return p;
    }
};
inline double sine(double p) {
    return std::sin(kTau * p);
}
inline double saw(double p) {
    return 2 * p - 1;
}
inline double square(double p, double duty = 0.5) {
    return p < duty ? 1 : -1;
}
inline double triangle(double p) {
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// One-pole low-pass; the high-pass is what it takes away.
struct OnePole {
    double y = 0;
    double low(double x, double hz) {
        double a = 1 - std::exp(-kTau * hz / kRate);
        return y += a * (x - y);
    }
    double high(double x, double hz) { return x - low(x, hz); }
};

// Band-pass biquad (constant peak gain); coefficients per sample, so it can sweep.
struct BandPass {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x, double hz, double q) {
        double w = kTau * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        double b0 = alpha / a0, b2 = -alpha / a0;
        double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Attack, then an exponential decay with the given time constant (seconds).
inline double pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Linear attack, hold, linear release over a note of `length` seconds.
inline double gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
    return std::min(a, r);
}
inline double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
inline double midi_hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Seamless loop of `length` frames from a rendering `fade` frames longer: the tail is
// faded (equal power) into the head, so the last sample runs on into the first.
Samples make_loop(const Samples& longer, int length, int fade);
// Scales to the given peak.
void normalize(Samples& s, double peak);
// Soft clipping that keeps quiet parts linear.
inline double soft_clip(double x) {
    return std::tanh(x);
}
// Fades the first and last few milliseconds so a one-shot starts and ends without a click.
void declick(Samples& s, double seconds = 0.003);

}  // namespace vw::sound

// The run's little rewards and warnings, the near-miss whooshes and the menu click.
#include "sounds.hpp"

namespace vw::sound {

namespace {

// A bell-like note: a sine with a little of its octave and twelfth.
double chime(double hz, double t) {
    return sine(hz * t) + 0.3 * sine(2 * hz * t) + 0.12 * sine(3 * hz * t);
}

// Two bright notes up a fourth: the sound of coins.
Sound coins() {
    const double len = 0.55;
    Samples s(frames(len));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = chime(988, t) * pluck(t, 0.002, 0.08) +
                   chime(1319, t - 0.07) * pluck(t - 0.07, 0.002, 0.16);
        s[i] = float(x);
    }
    declick(s);
    normalize(s, 0.8);
    return {"coins", s, false};
}

// Charging up: a rising arpeggio over a rising sweep.
Sound battery() {
    const double len = 0.8;
    const double notes[] = {72, 76, 79, 84};  // C E G C
    Samples s(frames(len));
    Phase sweep;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = 0;
        for (int k = 0; k < 4; ++k) {
            double at = 0.085 * k;
            x += triangle(std::fmod(midi_hz(notes[k]) * std::max(0.0, t - at), 1.0)) *
                 pluck(t - at, 0.003, k == 3 ? 0.25 : 0.1);
        }
        x += 0.35 * sine(sweep.step(300 + 900 * t / len)) * gate(t, 0.45, 0.05, 0.15);
        s[i] = float(x);
    }
    declick(s);
    normalize(s, 0.8);
    return {"battery", s, false};
}

// The battery warning: two falling pairs of beeps.
Sound low_battery() {
    const double len = 1.3, beep = 0.16;
    const double at[] = {0.0, 0.22, 0.6, 0.82};
    const double hz[] = {880, 659, 880, 659};
    Samples s(frames(len));
    OnePole lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = 0;
        for (int k = 0; k < 4; ++k)
            x += square(std::fmod(hz[k] * std::max(0.0, t - at[k]), 1.0)) *
                 gate(t - at[k], beep, 0.004, 0.02);
        s[i] = float(lp.low(x, 3000));
    }
    normalize(s, 0.45);  // square tones are loud for their peak
    return {"low_battery", s, false};
}

// A car passing close: noise through a band that falls as it goes by (the Doppler drop),
// loudest just after the middle.
Sound whoosh(const char* name, std::uint64_t seed, double len, double from_hz, double to_hz,
             double q, double rumble) {
    Rng rng(seed);
    Samples s(frames(len));
    BandPass main, octave;
    OnePole low;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, u = t / len;
        double hz = from_hz * std::pow(to_hz / from_hz, smoothstep(0.2, 0.8, u));
        double env = std::pow(std::sin(kPi * std::pow(u, 0.8)), 2);
        double n = rng.noise();
        double x =
            main.run(n, hz, q) + 0.35 * octave.run(n, 2 * hz, q) + rumble * low.low(n, 180) * 3;
        s[i] = float(x * env);
    }
    normalize(s, 0.85);
    return {name, s, false};
}

// A short, soft tick.
Sound menu_click() {
    const double len = 0.07;
    Rng rng(21);
    Samples s(frames(len));
    OnePole hp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = 0.8 * sine(1800 * t) * pluck(t, 0.0005, 0.012) +
                   0.6 * sine(600 * t) * pluck(t, 0.001, 0.02) +
                   0.5 * hp.high(rng.noise(), 3000) * pluck(t, 0.0002, 0.003);
        s[i] = float(x);
    }
    declick(s, 0.001);
    normalize(s, 0.7);
    return {"menu_click", s, false};
}

}  // namespace

void pickup_sounds(std::vector<Sound>& out) {
    out.push_back(coins());
    out.push_back(battery());
    out.push_back(low_battery());
    out.push_back(whoosh("near_miss_1", 31, 0.55, 2400, 600, 1.5, 0.0));
    out.push_back(whoosh("near_miss_2", 32, 0.7, 1800, 420, 2.2, 0.25));
    out.push_back(whoosh("near_miss_3", 33, 0.45, 3200, 900, 1.2, 0.1));
    out.push_back(menu_click());
}

}  // namespace vw::sound

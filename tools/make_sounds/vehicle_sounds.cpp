// The car: engine loop (its pitch follows the rpm in the game, 1..2), tyre skid loop,
// horn, crash and the clunk of a gear change.
#include "sounds.hpp"

namespace vw::sound {

namespace {

// A four-cylinder at a low, even beat: 42 firings a second (84 in the 2 s loop, so every
// harmonic meets itself at the seam), a lope at half that, and combustion noise on each
// firing.
Sound engine_loop() {
    const double len = 2.0, fade = 0.1, f = 42;
    Rng rng(11);
    double amp[24], phase[24];
    for (int k = 0; k < 24; ++k) {
        amp[k] = 1.0 / std::pow(k + 1, 0.9) * (k >= 2 && k <= 5 ? 1.6 : 1.0);
        phase[k] = rng.uniform();
    }
    Samples s(frames(len + fade));
    OnePole noise_lp, tone_lp, tone_lp2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double tone = 0;
        for (int k = 0; k < 24; ++k) tone += amp[k] * sine((k + 1) * f * t + phase[k]);
        double firing = t * f - std::floor(t * f);
        double puff = noise_lp.low(rng.noise(), 1400) * std::exp(-firing * 7);
        double lope = 1 + 0.18 * sine(f / 2 * t);
        double x = (0.22 * tone + 1.4 * puff) * lope;
        // Two poles: an engine heard through its body and exhaust, not a hiss.
        s[i] = float(soft_clip(1.3 * tone_lp2.low(tone_lp.low(x, 1800), 2400)));
    }
    Samples loop = make_loop(s, frames(len), frames(fade));
    normalize(loop, 0.9);
    return {"engine_loop", loop, true};
}

// Tyre squeal: a narrow band of noise with a wavering whistle in it.
Sound skid_loop() {
    const double len = 1.5, fade = 0.15;
    Rng rng(12);
    Samples s(frames(len + fade));
    BandPass band, band2;
    OnePole wobble;
    Phase whistle;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double w = wobble.low(rng.noise(), 6) * 40;  // slow random vibrato
        double tone = sine(whistle.step(1150 + w * 60)) * 0.35;
        double n =
            band.run(rng.noise(), 2300 + w * 150, 7) * 1.2 + band2.run(rng.noise(), 3400, 4) * 0.5;
        s[i] = float(tone + n);
    }
    Samples loop = make_loop(s, frames(len), frames(fade));
    normalize(loop, 0.85);
    return {"skid_loop", loop, true};
}

// Two reedy tones a major third apart, like a dual car horn.
Sound horn() {
    const double len = 0.9;
    Samples s(frames(len));
    Phase a, b;
    OnePole lp1, lp2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = square(a.step(392), 0.4) + 0.8 * square(b.step(494), 0.4);
        x = lp2.low(lp1.low(x, 2200), 3000);
        s[i] = float(soft_clip(1.5 * x) * gate(t, len, 0.012, 0.05));
    }
    normalize(s, 0.5);  // square tones are loud for their peak
    return {"horn", s, false};
}

}  // namespace

// Metal on metal: a low thump, a burst of noise, ringing inharmonic panels and falling
// debris. Shared with the helicopter's crash, which is the same thing bigger.
Samples crash_body(double len, std::uint64_t seed, double size) {
    Rng rng(seed);
    Samples s(frames(len));
    const double partials[] = {523, 1187, 1731, 2459, 3302, 4010, 797, 1511};
    double decay[8], phase[8];
    for (int k = 0; k < 8; ++k) {
        decay[k] = rng.range(0.15, 0.6) * size;
        phase[k] = rng.uniform();
    }
    // Debris: short pings at random times, fewer as it settles.
    struct Ping {
        double at, hz, gain;
    };
    std::vector<Ping> pings;
    for (int k = 0; k < int(26 * size); ++k) {
        double at = 0.12 + std::pow(rng.uniform(), 1.8) * (len - 0.3);
        pings.push_back({at, rng.range(1800, 5200), rng.range(0.15, 0.5) * (1 - at / len)});
    }
    Phase thump;
    OnePole burst_lp, body_lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 40 + 80 / size * std::exp(-t / 0.05);
        double x = 1.1 * sine(thump.step(hz)) * pluck(t, 0.002, 0.16 * size);
        x += 1.2 * burst_lp.low(rng.noise(), 3500) *
             (pluck(t, 0.001, 0.22 * size) + 0.6 * pluck(t - 0.11, 0.001, 0.15 * size));
        double ring = 0;
        for (int k = 0; k < 8; ++k)
            ring += sine(partials[k] / size * t + phase[k]) *
                    (pluck(t, 0.001, decay[k]) + 0.5 * pluck(t - 0.11, 0.001, decay[k] * 0.7));
        x += 0.12 * ring;
        for (const Ping& p : pings)
            if (t >= p.at && t < p.at + 0.08)
                x += p.gain * sine(p.hz * (t - p.at)) * std::exp(-(t - p.at) / 0.012);
        s[i] = float(soft_clip(1.4 * body_lp.low(x, 6000)));
    }
    declick(s);
    return s;
}

namespace {

Sound crash() {
    Samples s = crash_body(1.6, 13, 1.0);
    normalize(s, 0.95);
    return {"crash", s, false};
}

// The gearbox: a click as the clutch goes, a low clunk as the next gear engages.
Sound gear_shift() {
    const double len = 0.35;
    Rng rng(14);
    Samples s(frames(len));
    OnePole hp1, hp2;
    Phase clunk;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double click = hp1.high(rng.noise(), 2500) * pluck(t, 0.0005, 0.008);
        double engage = hp2.high(rng.noise(), 1200) * pluck(t - 0.13, 0.0005, 0.015);
        double body = sine(clunk.step(95 + 60 * std::exp(-std::max(0.0, t - 0.13) / 0.02))) *
                      pluck(t - 0.13, 0.002, 0.05);
        s[i] = float(0.7 * click + 0.8 * engage + 0.9 * body);
    }
    declick(s, 0.001);
    normalize(s, 0.8);
    return {"gear_shift", s, false};
}

}  // namespace

void vehicle_sounds(std::vector<Sound>& out) {
    out.push_back(engine_loop());
    out.push_back(skid_loop());
    out.push_back(horn());
    out.push_back(crash());
    out.push_back(gear_shift());
}

}  // namespace vw::sound

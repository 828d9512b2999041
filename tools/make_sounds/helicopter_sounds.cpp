// The helicopter: the start-up (rotor spinning up, turbine rising), the idle, under-load
// and tilted-under-load loops, and its crash. Loops use whole numbers of blade passes and turbine
// cycles, so they meet themselves at the seam.
#include "sounds.hpp"

namespace vw::sound {

namespace {

// One blade pass: a thump of low noise, sharpest at the start of each pass.
struct Rotor {
    Phase pass;
    OnePole lp, body;
    double run(Rng& rng, double blade_hz, double sharpness, double cutoff) {
        double p = pass.step(blade_hz);
        double slap = lp.low(rng.noise(), cutoff) * std::exp(-p * sharpness);
        double thump = sine(p) * std::exp(-p * 3);
        return body.low(2.2 * slap + 0.5 * thump, cutoff * 2);
    }
};

Sound rotor_loop(const char* name, std::uint64_t seed, double blade_hz, double turbine_hz,
                 double sharpness, double cutoff, double hiss) {
    const double len = 2.0, fade = 0.1;
    Rng rng(seed);
    Samples s(frames(len + fade));
    Rotor rotor;
    BandPass hiss_band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double x = rotor.run(rng, blade_hz, sharpness, cutoff);
        x += 0.06 * sine(turbine_hz * t) + 0.025 * sine(2 * turbine_hz * t);
        x += hiss * hiss_band.run(rng.noise(), 4200, 1.2);
        s[i] = float(soft_clip(1.2 * x));
    }
    Samples loop = make_loop(s, frames(len), frames(fade));
    normalize(loop, 0.85);
    return {name, loop, true};
}

// From a standstill: the starter whirs, the turbine climbs, the blades come round faster
// and faster until they reach the idle loop's pace.
Sound start() {
    const double len = 5.0;
    Rng rng(41);
    Samples s(frames(len));
    Rotor rotor;
    Phase turbine, starter;
    BandPass hiss_band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, u = t / len;
        double spin = smoothstep(0.0, 0.9, u);
        double x = rotor.run(rng, 1 + 13 * spin, 6, 300 + 200 * spin) * (0.2 + 0.8 * spin);
        double whine = 200 + 950 * smoothstep(0.05, 0.8, u);
        x += 0.09 * smoothstep(0.0, 0.3, u) *
             (sine(turbine.step(whine)) + 0.3 * sine(2 * turbine.phase));
        x += 0.25 * saw(starter.step(55 + 40 * u)) * gate(t, 1.4, 0.05, 0.5);
        x += 0.12 * spin * hiss_band.run(rng.noise(), 4200, 1.2);
        s[i] = float(soft_clip(1.2 * x));
    }
    declick(s, 0.02);
    normalize(s, 0.85);
    return {"heli_start", s, false};
}

// A heavier crash, with the rotor grinding itself to pieces.
Sound crash() {
    const double len = 2.5;
    Samples s = crash_body(len, 44, 1.4);
    Rng rng(45);
    Phase grind;
    OnePole lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 70 + 25 * rng.noise();
        double g =
            lp.low(saw(grind.step(hz)) + 0.5 * rng.noise(), 1200) * pluck(t - 0.05, 0.02, 0.6);
        s[i] = float(soft_clip(s[i] + 0.6 * g));
    }
    declick(s);
    normalize(s, 0.95);
    return {"heli_crash", s, false};
}

}  // namespace

void helicopter_sounds(std::vector<Sound>& out) {
    out.push_back(start());
    out.push_back(rotor_loop("heli_idle", 42, 14, 1150, 6, 500, 0.05));
    out.push_back(rotor_loop("heli_load", 43, 16, 1250, 10, 900, 0.09));
    out.push_back(crash());
    // Tilted under load: the blades bite harder, a deeper and rougher beat with more hiss.
    out.push_back(rotor_loop("heli_tilt", 46, 17, 1320, 14, 1300, 0.14));
}

}  // namespace vw::sound

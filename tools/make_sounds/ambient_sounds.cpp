// The night's animal calls: an owl's hoots and a wolf's howl.
#include "sounds.hpp"

namespace vw::sound {

namespace {

// A breathy, hollow voice: a sine with a little of its octave and some air around it.
struct Voice {
    Phase phase;
    BandPass air;
    double run(Rng& rng, double hz, double overtones) {
        double p = phase.step(hz);
        return sine(p) + overtones * sine(2 * p) + 0.5 * overtones * sine(3 * p) +
               0.6 * air.run(rng.noise(), hz, 6);
    }
};

// "Hoo ... hoo-hoo ... hoooo", each hoot sliding down a little.
Sound owl() {
    const double len = 1.9;
    struct Hoot {
        double at, length;
    };
    const Hoot hoots[] = {{0.0, 0.28}, {0.5, 0.16}, {0.72, 0.16}, {1.02, 0.7}};
    Rng rng(51);
    Samples s(frames(len));
    Voice voice;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, env = 0, hz = 380;
        for (const Hoot& h : hoots) {
            double e = gate(t - h.at, h.length, 0.05, 0.1);
            if (e > 0) {
                env = e;
                hz = 390 - 35 * (t - h.at) / h.length;
            }
        }
        s[i] = float(voice.run(rng, hz, 0.12) * env);
    }
    normalize(s, 0.55);  // far off in the night
    return {"owl", s, false};
}

// A long howl: up in a glide, held with a wavering voice, then falling away.
Sound wolf() {
    const double len = 3.3;
    Rng rng(52);
    Samples s(frames(len));
    Voice voice;
    OnePole lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 330 + 290 * smoothstep(0.05, 0.65, t) - 60 * smoothstep(0.8, 2.4, t) -
                    190 * smoothstep(2.5, 3.2, t);
        hz *= 1 + 0.015 * sine(5.2 * t) * smoothstep(0.6, 1.0, t);
        double env = gate(t, len, 0.25, 0.6);
        s[i] = float(lp.low(voice.run(rng, hz, 0.35), 2500) * env);
    }
    normalize(s, 0.55);
    return {"wolf", s, false};
}

}  // namespace

void ambient_sounds(std::vector<Sound>& out) {
    out.push_back(owl());
    out.push_back(wolf());
}

}  // namespace vw::sound

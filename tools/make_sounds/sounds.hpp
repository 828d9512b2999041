#pragma once
// Every clip the game plays, synthesised. Names are the files in data/audio/ (without
// ".wav"); loops are made to run on seamlessly from their last sample into their first.
#include <cstdint>
#include <string>
#include <vector>

#include "synth.hpp"

namespace vw::sound {

struct Sound {
    std::string name;
    Samples samples;
    bool loop = false;
};

void vehicle_sounds(std::vector<Sound>& out);     // engine, skid, horn, crash, gear shift
void pickup_sounds(std::vector<Sound>& out);      // coins, battery, low battery, whooshes, click
void helicopter_sounds(std::vector<Sound>& out);  // start, idle, load, crash, tilt
void ambient_sounds(std::vector<Sound>& out);     // the owl and the wolf
void music(std::vector<Sound>& out);              // the playlist's loops

std::vector<Sound> all_sounds();

// A crash of metal, `size` 1 for a car and larger for something heavier (lower, longer).
Samples crash_body(double len, std::uint64_t seed, double size);

}  // namespace vw::sound

// The playlist: three short loops with drums, bass, chords and a lead. Each is rendered
// round a circle (a note that rings past the end comes back in at the start), so the
// playlist's repeats run on without a seam.
#include <vector>

#include "sounds.hpp"

namespace vw::sound {

namespace {

// Synthesises three looping songs from code, note by note. Each song creates a track of fixed
// tempo and length, renders its drum hits once, then walks the bars and mixes drums, bass, chords
// and lead into the track's buffer. Places in the track are given in beats but note lengths in
// seconds, which is why lengths are multiplied by beat(). finish() comes after the last note and
// shapes the whole mix. The songs are then added to the full list of sounds after the other
// groups.
class Track {
  public:
    // beat_ is declared before mix_ and so is set first, as the buffer size needs it. At 160 bpm a
    // beat is 0.375 s, and 8 bars of 4 beats make 12 s.
    Track(double bpm, int bars) : beat_(60.0 / bpm), mix_(frames(bars * 4 * beat_)) {}

    double beat() const { return beat_; }
    // Mixes `note` in at `beat` (from the start, in beats), wrapping round the end.
    void add(double at_beat, const Samples& note, double gain) {
        // In the first song the last pad starts at beat 24, 9 s in, and its buffer is 3.3 s long,
        // so the final 0.3 s lands on the start of the 12 s loop. at_beat must not be negative.
        std::size_t n = mix_.size(), start = std::size_t(frames(at_beat * beat_)) % n;
        for (std::size_t i = 0; i < note.size(); ++i)
            mix_[(start + i) % n] += float(gain * note[i]);
    }
    // Clipping comes first so that normalising sets the final level. It works on the buffer in
    // place, so a second call would clip the mix again.
    Samples finish(double peak) {
        for (float& v : mix_) v = float(soft_clip(1.2 * v));
        normalize(mix_, peak);
        return mix_;
    }

  private:
    double beat_;
    Samples mix_;
};

// ---- instruments -----------------------------------------------------------------------

Samples kick() {
    Samples s(frames(0.35));
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch drops from 155 Hz towards 45 Hz and is near 85 Hz after 30 ms. It goes through
        // a running phase because multiplying a changing pitch by t would bend it wrongly.
        s[i] = float(sine(p.step(45 + 110 * std::exp(-t / 0.03))) * pluck(t, 0.001, 0.16));
    }
    return s;
}

Samples snare(Rng& rng) {
    Samples s(frames(0.25));
    OnePole hp;
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The 190 Hz tone has the shorter decay, so the hit ends in noise.
        s[i] = float(0.8 * hp.high(rng.noise(), 1500) * pluck(t, 0.001, 0.07) +
                     0.5 * sine(p.step(190)) * pluck(t, 0.001, 0.04));
    }
    return s;
}

Samples hat(Rng& rng, double decay) {
    // The buffer grows with the decay to leave room for the tail: 0.02 gives 0.1 s, 0.08 gives 0.4
    // s.
    Samples s(frames(decay * 5));
    OnePole hp1, hp2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Two high-pass stages in a row cut the lows more steeply than one.
        s[i] = float(hp2.high(hp1.high(rng.noise(), 6000), 6000) * pluck(t, 0.0005, decay));
    }
    return s;
}

// A round synth bass: saw and square sub through a low-pass that opens on each note.
Samples bass(double note, double length) {
    Samples s(frames(length + 0.05));
    Phase p, sub;
    OnePole lp1, lp2;
    double hz = midi_hz(note);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double cutoff = 180 + 1100 * pluck(t, 0.003, 0.09);
        // The square runs at half the pitch, an octave down: note 45 is 110 Hz with 55 Hz beneath
        // it.
        double x = 0.7 * saw(p.step(hz)) + 0.5 * square(sub.step(hz / 2));
        s[i] = float(lp2.low(lp1.low(x, cutoff), cutoff) * gate(t, length, 0.004, 0.04));
    }
    return s;
}

// Soft chords: two slightly detuned saws per note, filtered, slow in and out.
Samples pad(const std::vector<double>& notes, double length) {
    Samples s(frames(length + 0.3));
    // Every note needs its own pair of phases, as they carry on from sample to sample.
    std::vector<Phase> a(notes.size()), b(notes.size());
    OnePole lp1, lp2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, x = 0;
        for (std::size_t k = 0; k < notes.size(); ++k) {
            double hz = midi_hz(notes[k]);
            // The pair sits slightly above and below the note. At 440 Hz they are about 3 Hz
            // apart, which is heard as a slow beating.
            x += saw(a[k].step(hz * 1.0035)) + saw(b[k].step(hz / 1.0035));
        }
        // Dividing by the note count keeps a four-note chord about as loud as a three-note one.
        // The list must not be empty.
        s[i] = float(lp2.low(lp1.low(x, 1600), 2400) * gate(t, length + 0.25, 0.12, 0.3) * 0.5 /
                     notes.size());
    }
    return s;
}

// A plucked lead: a narrow square, quickly dying.
Samples lead(double note, double decay, double duty = 0.25) {
    Samples s(frames(decay * 5));
    Phase p;
    OnePole lp;
    double hz = midi_hz(note);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The vibrato waits 0.1 s and is full at 0.3 s, so it shows mainly on leads with a long
        // decay.
        double vib = 1 + 0.004 * sine(5.5 * t) * smoothstep(0.1, 0.3, t);
        s[i] = float(lp.low(square(p.step(hz * vib), duty), 2800) * pluck(t, 0.003, decay));
    }
    return s;
}

// ---- tracks ----------------------------------------------------------------------------

// "Night drive": A minor, fast four-on-the-floor, arpeggios.
Sound music_1() {
    Track tr(160, 8);
    // Each song seeds its own generator, so editing one leaves the noise of the others unchanged.
    Rng rng(61);
    const std::vector<std::vector<double>> chords = {
        {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G, two bars each
    // The snare and hat draw from the same generator in turn, so swapping them changes how both
    // sound.
    Samples k = kick(), sn = snare(rng), h = hat(rng, 0.02);
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar / 2];
        double b0 = bar * 4;
        // A pad lasts the chord's full two bars, so it is added only on the first of them.
        if (bar % 2 == 0)
            tr.add(b0, pad({chord[0] + 12, chord[1] + 12, chord[2] + 12}, 8 * tr.beat()), 0.5);
        for (int beat = 0; beat < 4; ++beat) {
            tr.add(b0 + beat, k, 0.9);
            if (beat % 2 == 1) tr.add(b0 + beat, sn, 0.5);
            tr.add(b0 + beat + 0.5, h, 0.25);
        }
        for (int e = 0; e < 8; ++e) {
            // Every fourth eighth note jumps an octave: chord root 57 gives 45, 45, 45, 57.
            double root = chord[0] - 12 + (e % 4 == 3 ? 12 : 0);
            tr.add(b0 + e * 0.5, bass(root, 0.45 * tr.beat()), 0.55);
            // Steps through the chord two notes at a time, and odd bars start one note further on.
            // Bar 0 plays 81, 88, 84, 81, 88, 84, then 93 and 100 an octave higher.
            double arp = chord[(e * 2 + bar) % 3] + 24 + (e >= 6 ? 12 : 0);
            tr.add(b0 + e * 0.5, lead(arp, 0.09), 0.16);
        }
    }
    return {"music_1", tr.finish(0.85), true};
}

// "Sunset": D major sevenths, laid back, a short melody on top.
Sound music_2() {
    Track tr(90, 4);
    Rng rng(62);
    const std::vector<std::vector<double>> chords = {{50, 54, 57, 61},
                                                     {47, 50, 54, 57},
                                                     {43, 47, 50, 54},
                                                     {45, 49, 52, 55}};  // Dmaj7 Bm7 Gmaj7 A7
    const double melody[][2] = {                                         // beat, note
                                {0, 78},   {1, 76},   {1.5, 73},  {2.5, 74}, {4, 74},  {5, 73},
                                {5.5, 71}, {6.5, 69}, {8, 71},    {9, 74},   {10, 78}, {11, 76},
                                {12, 76},  {13, 73},  {13.5, 71}, {14, 73}};
    Samples k = kick(), sn = snare(rng), h = hat(rng, 0.03);
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[bar];
        double b0 = bar * 4;
        tr.add(b0, pad(chord, 4 * tr.beat()), 0.6);
        tr.add(b0, k, 0.8);
        tr.add(b0 + 2.5, k, 0.6);
        tr.add(b0 + 1, sn, 0.4);
        tr.add(b0 + 3, sn, 0.4);
        // Off-beat hats are quieter and come 0.08 beat late, about 53 ms at 90 bpm, which gives
        // the swing.
        for (int e = 0; e < 8; ++e)
            tr.add(b0 + e * 0.5 + (e % 2 ? 0.08 : 0), h, e % 2 ? 0.12 : 0.2);
        tr.add(b0, bass(chord[0] - 12, 1.4 * tr.beat()), 0.6);
        // Seven semitones above the low root, so the bass moves to the fifth.
        tr.add(b0 + 2, bass(chord[0] - 5, 0.9 * tr.beat()), 0.5);
        tr.add(b0 + 3.5, bass(chord[0] - 12, 0.4 * tr.beat()), 0.45);
    }
    // Melody beats count from the start of the loop, not of a bar, so they are added outside the
    // bar loop.
    for (const auto& m : melody) tr.add(m[0], lead(m[1], 0.25, 0.4), 0.22);
    return {"music_2", tr.finish(0.85), true};
}

// "Rush": E minor, driving sixteenth bass and a syncopated beat.
Sound music_3() {
    Track tr(150, 8);
    Rng rng(63);
    const std::vector<std::vector<double>> chords = {
        {52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}};  // Em C G D, two bars each
    Samples k = kick(), sn = snare(rng), h = hat(rng, 0.015), open = hat(rng, 0.08);
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar / 2];
        double b0 = bar * 4;
        if (bar % 2 == 0)
            tr.add(b0, pad({chord[0] + 12, chord[1] + 12, chord[2] + 12}, 8 * tr.beat()), 0.45);
        for (double kb : {0.0, 1.5, 2.5}) tr.add(b0 + kb, k, 0.9);
        tr.add(b0 + 1, sn, 0.55);
        tr.add(b0 + 3, sn, 0.55);
        // An extra soft snare on the last sixteenth of odd bars leads into the next bar.
        if (bar % 2 == 1) tr.add(b0 + 3.75, sn, 0.3);
        // The open hat falls on the off-beat eighths, x 2, 6, 10 and 14, and odd sixteenths are
        // softer.
        for (int x = 0; x < 16; ++x)
            tr.add(b0 + x * 0.25, x % 4 == 2 ? open : h, x % 2 ? 0.12 : 0.2);
        for (int x = 0; x < 16; ++x) {
            // Over each eight sixteenths the root repeats six times, then the fifth and the octave
            // follow: for chord root 52 that is 40 six times, 47, 52.
            double note = chord[0] - 12 + (x % 8 == 6 ? 7 : 0) + (x % 8 == 7 ? 12 : 0);
            tr.add(b0 + x * 0.25, bass(note, 0.2 * tr.beat()), 0.5);
        }
        const int steps[] = {0, 1, 2, 1, 0, 2, 1, 2};
        // Even bars stop after six notes, which leaves the last beat free of the lead.
        for (int e = 0; e < 8; ++e)
            if (bar % 2 == 1 || e < 6)
                tr.add(b0 + e * 0.5, lead(chord[steps[e]] + 24, 0.07, 0.5), 0.15);
    }
    return {"music_3", tr.finish(0.85), true};
}

}  // namespace

void music(std::vector<Sound>& out) {
    out.push_back(music_1());
    out.push_back(music_2());
    out.push_back(music_3());
}

// The order here is the order in which the clips are written and listed.
std::vector<Sound> all_sounds() {
    std::vector<Sound> out;
    vehicle_sounds(out);
    pickup_sounds(out);
    helicopter_sounds(out);
    ambient_sounds(out);
    music(out);
    return out;
}

}  // namespace vw::sound

// Small sound-synthesis kit: oscillators, filters, envelopes, drums and a formant singer.
// Everything renders by adding into a mono float buffer at 44.1 kHz, deterministically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int SAMPLE_RATE = 44100;
using Buffer = std::vector<float>;

double MidiHz(double midi);

// RBJ biquad, direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad LowPass(double hz, double q);
  static Biquad HighPass(double hz, double q);
  static Biquad BandPass(double hz, double q);  // 0 dB peak gain
  void SetBandPass(double hz, double q);
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// White noise from a fixed-seed xorshift, in [-1, 1).
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return double(s) * (2.0 / 4294967296.0) - 1.0;
  }
};

// Band-limited saw and pulse (polyBLEP) for phase in [0, 1) and increment dt.
double PolyBlep(double t, double dt);
inline double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
double Pulse(double phase, double dt, double width);

// Linear attack, exponential-ish release envelope over a note of length dur (seconds).
double Envelope(double t, double dur, double attack, double release);

// Adds `src` into `dst` at sample offset `at`, scaled by gain (grows dst if needed).
void MixInto(Buffer& dst, const Buffer& src, long at, double gain = 1.0);
// Scales the buffer so its peak is `peak` (no change for silence); returns the gain used.
double Normalize(Buffer& b, double peak);
long ToSamples(double seconds);

// Instruments: each renders one note of `dur` seconds at `hz`, into a fresh buffer that may
// run past `dur` by its release.
Buffer Organ(double hz, double dur, double bright);
Buffer SoftPad(double hz, double dur, uint32_t seed);
Buffer ChipPulse(double hz, double dur, double width, double decay);
Buffer Triangle(double hz, double dur);
Buffer Pluck(double hz, double dur, uint32_t seed);
Buffer SawBass(double hz, double dur, double cutoff);
Buffer Kick(double punch);
Buffer Snare(uint32_t seed, double tone);
Buffer HiHat(uint32_t seed, double length);
Buffer ChipNoise(uint32_t seed, double length, bool shortMode);
Buffer Bell(double hz, double dur);

// A singer's timbre: source, formant scale, vibrato, breath and the consonant at onsets.
struct Timbre {
  double formantScale = 1.0;  // 1 adult low voice, ~1.2 higher voices, ~1.35 child
  int octave = 0;             // added to the sung pitch, octaves
  double pulseWidth = 0;      // 0: saw source, else a pulse of that width
  double brightness = 5000;   // source low-pass, Hz
  double vibratoHz = 5.2;
  double vibratoDepth = 0.25;                 // semitones
  double breath = 0.04;                       // noise mixed into the source
  double grit = 0;                            // soft clipping amount, 0..1
  double chorus = 0;                          // detune of a second source, semitones (0 = none)
  double formantMix = 0.85;                   // 0 raw source, 1 fully filtered
  char consonants[4] = {'l', 'd', 'h', 'r'};  // by lane: left, down, up, right
};

// Vowels by lane: left "ah", down "oh", up "ee", right "ay".
Buffer Sing(const Timbre& timbre, double midi, double dur, int lane, uint32_t seed);

}  // namespace assetgen

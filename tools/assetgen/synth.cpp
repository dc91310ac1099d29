/*
 * Renders audio sample by sample from phase accumulators, noise and second-order filters. An
 * instrument sizes its buffer with ToSamples, then fills it with a source shaped by Envelope or a
 * plain exponential decay; the singer also sends its source through three resonant filters that
 * move with the vowel. Filters, noise and phases are local to a call, so calls share no state and
 * equal arguments give equal sound. MixInto and Normalize work on finished buffers.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double DT = 1.0 / SAMPLE_RATE;
}  // namespace

// Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880. Fractions are valid, which Sing
// needs for scoop and vibrato.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

long ToSamples(double seconds) { return long(std::llround(seconds * SAMPLE_RATE)); }

// The 0.45 cap, 19845 Hz here, holds w below pi, so alpha stays positive and the filter stable.
// Gain at 0 Hz is 1, because the b terms sum to 1 + a1 + a2.
Biquad Biquad::LowPass(double hz, double q) {
  Biquad f;
  double w = 2 * PI * std::min(hz, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  f.b0 = (1 - c) / 2 / a0;
  f.b1 = (1 - c) / a0;
  f.b2 = (1 - c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

// The b terms sum to zero, so a constant offset in the input is removed.
Biquad Biquad::HighPass(double hz, double q) {
  Biquad f;
  double w = 2 * PI * std::min(hz, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  f.b0 = (1 + c) / 2 / a0;
  f.b1 = -(1 + c) / a0;
  f.b2 = (1 + c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double hz, double q) {
  Biquad f;
  f.SetBandPass(hz, q);
  return f;
}

// Replaces the coefficients but leaves x1 to y2 alone, so Sing can retune a running filter without
// cutting its ringing short.
void Biquad::SetBandPass(double hz, double q) {
  double w = 2 * PI * std::min(hz, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  b0 = alpha / a0;
  b1 = 0;
  b2 = -alpha / a0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

// Rounds off the jump within one step on either side of the wrap and is zero elsewhere. At phase 0
// it returns -1, so Saw gives 0, halfway through its fall from 1 to -1.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Pulse(double phase, double dt, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  // The falling edge is shifted to phase 0 so the same correction fits it: width 0.25 and phase
  // 0.1 give 0.85.
  double p2 = phase - width;
  if (p2 < 0) p2 += 1.0;
  v -= PolyBlep(p2, dt);
  return v;
}

// The release multiplies the level by (1 - r) squared, so halfway through it a quarter is left. If
// the note is shorter than its attack, the attack value keeps rising past dur.
double Envelope(double t, double dur, double attack, double release) {
  if (t < 0) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  if (t <= dur) return a;
  double r = (t - dur) / std::max(release, 1e-4);
  return r >= 1 ? 0 : a * (1 - r) * (1 - r);
}

// A negative offset moves the sound to the start and does not trim it. The two buffers must be
// distinct, since growing dst would change the length the loop reads.
void MixInto(Buffer& dst, const Buffer& src, long at, double gain) {
  if (at < 0) at = 0;
  size_t end = size_t(at) + src.size();
  if (dst.size() < end) dst.resize(end, 0.0f);
  float g = float(gain);
  float* d = dst.data() + at;
  for (size_t i = 0; i < src.size(); ++i) d[i] += src[i] * g;
}

double Normalize(Buffer& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // Covers silence and an empty buffer, where the division has no meaning.
  if (m <= 0) return 1;
  double g = peak / m;
  for (float& v : b) v = float(v * g);
  return g;
}

Buffer Organ(double hz, double dur, double bright) {
  double rel = 0.35;
  Buffer out(size_t(ToSamples(dur + rel)));
  // Drawbars: fundamental, octave, twelfth, double octave; rotated phasors avoid sin() calls.
  const double mult[4] = {1, 2, 3, 4};
  const double amp[4] = {1.0, 0.55 * bright, 0.3 * bright, 0.18 * bright};
  double re[4], im[4], cr[4], ci[4];
  for (int k = 0; k < 4; ++k) {
    double w = 2 * PI * hz * mult[k] * DT;
    re[k] = 1;
    im[k] = 0;
    cr[k] = std::cos(w);
    ci[k] = std::sin(w);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    double s = 0;
    for (int k = 0; k < 4; ++k) {
      // Both new parts need the old re, hence the temporary. The imaginary part is the sine and
      // starts at 0, so a note begins without a click.
      double nr = re[k] * cr[k] - im[k] * ci[k];
      im[k] = re[k] * ci[k] + im[k] * cr[k];
      re[k] = nr;
      s += amp[k] * im[k];
    }
    // Rounding slowly changes the phasors' length and with it the volume; every 1024 samples they
    // are set back to 1.
    if ((i & 1023) == 0)
      for (int k = 0; k < 4; ++k) {
        double n = std::sqrt(re[k] * re[k] + im[k] * im[k]);
        re[k] /= n;
        im[k] /= n;
      }
    out[i] = float(s * 0.35 * Envelope(i * DT, dur, 0.04, rel));
  }
  return out;
}

Buffer SoftPad(double hz, double dur, uint32_t seed) {
  double rel = 0.6;
  Buffer out(size_t(ToSamples(dur + rel)));
  Noise n(seed);
  // The noise state is never 0, so fabs stays below 1, a valid phase.
  double p1 = std::fabs(n.Next()), p2 = std::fabs(n.Next());
  // The saws sit 0.4% above and below the note and beat slowly: 251 and 249 Hz for a 250 Hz note.
  double d1 = hz * 1.004 * DT, d2 = hz * 0.996 * DT;
  Biquad lp = Biquad::LowPass(hz * 4, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double s = Saw(p1, d1) + Saw(p2, d2);
    p1 += d1;
    if (p1 >= 1) p1 -= 1;
    p2 += d2;
    if (p2 >= 1) p2 -= 1;
    out[i] = float(lp.Run(s) * 0.18 * Envelope(i * DT, dur, 0.25, rel));
  }
  return out;
}

Buffer ChipPulse(double hz, double dur, double width, double decay) {
  Buffer out(size_t(ToSamples(dur + 0.02)));
  double p = 0, d = hz * DT;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    double env = Envelope(t, dur, 0.004, 0.02) * std::exp(-t * decay);
    out[i] = float(Pulse(p, d, width) * 0.22 * env);
    p += d;
    if (p >= 1) p -= 1;
  }
  return out;
}

Buffer Triangle(double hz, double dur) {
  Buffer out(size_t(ToSamples(dur + 0.03)));
  double p = 0, d = hz * DT;
  for (size_t i = 0; i < out.size(); ++i) {
    double tri = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    // Four-bit steps, as a sound chip would give.
    tri = std::round(tri * 7.5) / 7.5;
    out[i] = float(tri * 0.45 * Envelope(i * DT, dur, 0.003, 0.03));
    p += d;
    if (p >= 1) p -= 1;
  }
  return out;
}

Buffer Pluck(double hz, double dur, uint32_t seed) {
  // Karplus-Strong string.
  Buffer out(size_t(ToSamples(dur + 0.3)));
  // At least 2, so the line is never empty and the modulo is valid; 440 Hz gives 100 samples.
  size_t period = size_t(std::max(2.0, SAMPLE_RATE / hz));
  std::vector<double> line(period);
  Noise n(seed);
  for (auto& v : line) v = n.Next();
  size_t idx = 0;
  double prev = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double cur = line[idx];
    // Averaging neighbours dulls high partials first and 0.996 drains the rest, so the noise burst
    // settles into a fading tone.
    double next = 0.5 * (cur + prev) * 0.996;
    prev = cur;
    line[idx] = next;
    idx = (idx + 1) % period;
    out[i] = float(cur * 0.3 * Envelope(i * DT, dur, 0.0, 0.3));
  }
  return out;
}

Buffer SawBass(double hz, double dur, double cutoff) {
  Buffer out(size_t(ToSamples(dur + 0.05)));
  double p = 0, d = hz * DT;
  Biquad lp = Biquad::LowPass(cutoff, 1.2);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    double s = Saw(p, d) * 0.7 + std::sin(2 * PI * p) * 0.5;
    p += d;
    if (p >= 1) p -= 1;
    out[i] = float(lp.Run(s) * 0.4 * Envelope(t, dur, 0.005, 0.05) * (0.6 + 0.4 * std::exp(-t * 6)));
  }
  return out;
}

Buffer Kick(double punch) {
  Buffer out(size_t(ToSamples(0.35)));
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    double f = 45 + 110 * std::exp(-t * 30) * punch;
    // The phase is summed because f changes, from 155 down to 45 Hz at punch 1; multiplying f by t
    // would bend the pitch further.
    ph += 2 * PI * f * DT;
    out[i] = float(std::sin(ph) * std::exp(-t * 9) * 0.9);
  }
  return out;
}

Buffer Snare(uint32_t seed, double tone) {
  Buffer out(size_t(ToSamples(0.22)));
  Noise n(seed);
  Biquad bp = Biquad::BandPass(2500, 0.8);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    double body = std::sin(2 * PI * 185 * t) * std::exp(-t * 30) * tone;
    double hiss = bp.Run(n.Next()) * std::exp(-t * 18);
    out[i] = float((body * 0.5 + hiss * 1.4) * 0.6);
  }
  return out;
}

Buffer HiHat(uint32_t seed, double length) {
  Buffer out(size_t(ToSamples(length + 0.01)));
  Noise n(seed);
  Biquad hp = Biquad::HighPass(7000, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    // The decay follows length, which must be above zero: about 2% is left at that time.
    out[i] = float(hp.Run(n.Next()) * std::exp(-t * 4.0 / length) * 0.35);
  }
  return out;
}

Buffer ChipNoise(uint32_t seed, double length, bool shortMode) {
  // A 15-bit shift register sampled at a low clock, like an old sound chip's noise channel.
  Buffer out(size_t(ToSamples(length)));
  // The low bit is forced on because an all-zero register would stay zero.
  uint32_t lfsr = (seed & 0x7FFF) | 1;
  int hold = shortMode ? 2 : 6, count = 0;
  double v = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // The count is tested before it drops, so a value lasts hold + 1 samples: 7 normally, 3 in
    // short mode.
    if (count-- <= 0) {
      uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1;
      lfsr = (lfsr >> 1) | (bit << 14);
      v = (lfsr & 1) ? 1.0 : -1.0;
      count = hold;
    }
    double t = i * DT;
    out[i] = float(v * 0.25 * std::exp(-t * 5.0 / length));
  }
  return out;
}

Buffer Bell(double hz, double dur) {
  Buffer out(size_t(ToSamples(dur)));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    // The 3.5 ratio is not whole, which gives a metallic clang; the depth fades, leaving a purer
    // tone.
    double mod = std::sin(2 * PI * hz * 3.5 * t) * 2.0 * std::exp(-t * 4);
    out[i] = float(std::sin(2 * PI * hz * t + mod) * std::exp(-t * 3.5) * 0.4);
  }
  return out;
}

namespace {

struct Vowel {
  double f[3];
  double gain[3];
};

// Formants of an adult voice, Hz; scaled up for higher voices.
const Vowel VOWELS[5] = {
    {{800, 1150, 2900}, {1.0, 0.5, 0.25}},  // ah
    {{450, 800, 2830}, {1.0, 0.35, 0.15}},  // oh
    {{270, 2300, 3000}, {1.0, 0.4, 0.3}},   // ee
    {{420, 2000, 2600}, {1.0, 0.45, 0.3}},  // eh (start of "ay")
    {{325, 700, 2530}, {1.0, 0.3, 0.1}},    // oo
};

}  // namespace

// The buffer is exactly dur long with the release inside it. Source, low-pass, formant bands, dry
// mix, clipping, envelope and consonant noise follow in that order.
Buffer Sing(const Timbre& tb, double midi, double dur, int lane, uint32_t seed) {
  const double rel = 0.05;
  Buffer out(size_t(ToSamples(dur)));
  const double pitch = midi + 12.0 * tb.octave;
  const int vowelOf[4] = {0, 1, 2, 3};
  const Vowel& v0 = VOWELS[vowelOf[lane & 3]];
  const Vowel& v1 = lane == 3 ? VOWELS[2] : v0;  // "ay" glides towards "ee"
  char cons = tb.consonants[lane & 3];
  Noise noise(seed);
  Biquad bands[3];
  Biquad srcLp = Biquad::LowPass(tb.brightness, 0.7);
  Biquad consBp = Biquad::BandPass(cons == 'h' ? 1500 : cons == 's' ? 6000 : 3000, 1.2);
  double p1 = 0, p2 = 0.37, vibPh = 0;
  const double consLen = cons == 'h' ? 0.05 : cons == 's' ? 0.07 : 0.03;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i * DT;
    double progress = dur > 0 ? t / dur : 0;
    // Pitch: a small scoop into the note, vibrato after the first 120 ms.
    double scoop = cons == 'l' || cons == 'r' ? -0.6 * std::exp(-t * 30) : -0.2 * std::exp(-t * 40);
    double vibAmt = tb.vibratoDepth * std::min(1.0, std::max(0.0, (t - 0.12) * 5));
    vibPh += 2 * PI * tb.vibratoHz * DT;
    double m = pitch + scoop + vibAmt * std::sin(vibPh);
    double hz = MidiHz(m);
    double d1 = hz * DT;
    double src = tb.pulseWidth > 0 ? Pulse(p1, d1, tb.pulseWidth) : Saw(p1, d1);
    p1 += d1;
    if (p1 >= 1) p1 -= 1;
    if (tb.chorus > 0) {
      double d2 = MidiHz(m + tb.chorus) * DT;
      src = 0.6 * src + 0.6 * (tb.pulseWidth > 0 ? Pulse(p2, d2, tb.pulseWidth) : Saw(p2, d2));
      p2 += d2;
      if (p2 >= 1) p2 -= 1;
    }
    src = srcLp.Run(src) + tb.breath * noise.Next();
    // Formants move from the consonant's place into the vowel, then along a diphthong.
    if ((i & 31) == 0) {
      double into = std::min(1.0, t / 0.06);
      for (int k = 0; k < 3; ++k) {
        // Reaches the second vowel at 1 / 1.4, about 71% of the note.
        double target = v0.f[k] + (v1.f[k] - v0.f[k]) * std::min(1.0, progress * 1.4);
        // Before scaling, d on "ah" starts the first band at 1000 Hz and falls to 800 in 60 ms; b
        // rises from 560.
        double start = cons == 'd' || cons == 't'   ? target * 1.25
                       : cons == 'b' || cons == 'm' ? target * 0.7
                                                    : target;
        double f = (start + (target - start) * into) * tb.formantScale;
        bands[k].SetBandPass(f, k == 0 ? 5.0 : 8.0);
      }
    }
    double voiced = 0;
    for (int k = 0; k < 3; ++k) voiced += bands[k].Run(src) * v0.gain[k];
    voiced = voiced * 2.2 * tb.formantMix + src * 0.25 * (1 - tb.formantMix);
    if (tb.grit > 0) voiced = std::tanh(voiced * (1 + 4 * tb.grit)) / (1 + tb.grit);
    // A note shorter than the release fades from its start.
    double env = Envelope(t, std::max(0.0, dur - rel), cons == 'h' ? 0.04 : 0.015, rel);
    double s = voiced * env;
    // Added after the envelope, so the voice's attack does not mute it; it fades to zero at
    // consLen.
    if (t < consLen) s += consBp.Run(noise.Next()) * (1 - t / consLen) * (cons == 'h' || cons == 's' ? 0.5 : 0.3);
    out[i] = float(s * 0.5);
  }
  return out;
}

}  // namespace assetgen

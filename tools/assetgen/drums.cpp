/*
 * Builds the drum pattern of a song one bar at a time and renders hits into an audio buffer. The
 * pattern depends only on the arrangement and the bar number, so the listed times and the mixed
 * sound agree as long as both come from DrumHitsOfBar. Seeds are derived from the bar too, which
 * makes repeated runs ask for the same noise.
 */
#include "drums.h"

#include <algorithm>

namespace assetgen {

// Bars count from 0: with 20 bars, 0, 1, 18 and 19 are quiet, and a song of four bars or fewer has
// no drums at all.
bool IsQuietBar(const Arrangement& arr, int bar) { return bar < 2 || bar >= arr.bars - 2; }

std::vector<DrumHit> DrumHitsOfBar(const Arrangement& arr, int bar) {
  std::vector<DrumHit> hits;
  if (IsQuietBar(arr, bar)) return hits;
  double beat = arr.BeatSeconds();
  double t0 = arr.Seconds(bar * 4.0);
  switch (arr.style) {
    case Style::Hymn3D: {
      // The step of 97 exceeds the largest offset added below, so noise hits of different bars
      // never share a seed: bar 2 starts at 207 and bar 3 at 304.
      uint32_t seed = uint32_t(bar * 97 + 13);
      for (int b = 0; b < 4; ++b) {
        double t = t0 + b * beat;
        if (b % 2 == 0)
          hits.push_back({t, DrumKind::Kick, 1.0, 0.9, 0});
        else
          hits.push_back({t, DrumKind::Snare, 0.7, 0.55, seed + uint32_t(b)});
        hits.push_back({t + beat / 2, DrumKind::HiHat, 0.05, 0.4, seed + 7u + uint32_t(b)});
      }
      // An extra kick on the last off-beat of bars 3, 7, 11 and so on leads into the next group of
      // four.
      if (bar % 4 == 3) hits.push_back({t0 + 3.5 * beat, DrumKind::Kick, 0.8, 0.6, 0});
      break;
    }
    case Style::Hymn2D: {
      uint32_t seed = uint32_t(bar * 97 + 13);
      for (int b = 0; b < 4; ++b) {
        double t = t0 + b * beat;
        if (b % 2 == 0)
          hits.push_back({t, DrumKind::Kick, 1.2, 0.7, 0});
        else
          hits.push_back({t, DrumKind::ChipSnare, 0.15, 0.8, seed + uint32_t(b)});
        hits.push_back({t + beat / 2, DrumKind::ChipHat, 0.04, 0.5, seed + 11u + uint32_t(b)});
      }
      break;
    }
    case Style::Echo: {
      uint32_t seed = uint32_t(bar * 131 + 5);
      for (int b = 0; b < 4; ++b) {
        double t = t0 + b * beat;
        hits.push_back({t, DrumKind::Kick, 1.1, 0.8, 0});
        if (b % 2 == 1) hits.push_back({t, DrumKind::Snare, 0.5, 0.6, seed + uint32_t(b)});
        hits.push_back({t + beat / 2, DrumKind::HiHat, 0.04, 0.45, seed + 40u + uint32_t(b)});
      }
      break;
    }
  }
  return hits;
}

std::vector<double> DrumHitTimes(const Arrangement& arr) {
  std::vector<double> times;
  for (int bar = 0; bar < arr.bars; ++bar)
    for (const DrumHit& h : DrumHitsOfBar(arr, bar)) times.push_back(h.time);
  std::sort(times.begin(), times.end());
  // unique removes only neighbours, hence the sort. In the Echo style the kick and snare of beats
  // 1 and 3 share one time and are listed once.
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

void MixDrums(Buffer& out, const std::vector<DrumHit>& hits) {
  for (const DrumHit& h : hits) {
    Buffer sound;
    // Each kind reads shape in its own way, and a kick ignores the seed. A new kind needs a case
    // here, or its sound stays a default Buffer.
    switch (h.kind) {
      case DrumKind::Kick: sound = Kick(h.shape); break;
      case DrumKind::Snare: sound = Snare(h.seed, h.shape); break;
      case DrumKind::HiHat: sound = HiHat(h.seed, h.shape); break;
      case DrumKind::ChipSnare: sound = ChipNoise(h.seed, h.shape, false); break;
      case DrumKind::ChipHat: sound = ChipNoise(h.seed, h.shape, true); break;
    }
    MixInto(out, sound, ToSamples(h.time), h.gain);
  }
}

}  // namespace assetgen

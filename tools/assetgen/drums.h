// The drum hits of the instrumentals, as a list: the instrumental plays exactly these, and the
// truth file of each song lists their times for measuring the song import against.
#pragma once

#include <cstdint>
#include <vector>

#include "arrangement.h"
#include "synth.h"

namespace assetgen {

enum class DrumKind { Kick, Snare, HiHat, ChipSnare, ChipHat };

struct DrumHit {
  double time = 0;  // seconds from the song start
  DrumKind kind = DrumKind::Kick;
  double shape = 0;  // the voice's own parameter: kick punch, snare tone, hat or noise length
  double gain = 1;
  uint32_t seed = 0;
};

// Intro and outro bars are quieter: pads and melody only.
bool IsQuietBar(const Arrangement& arr, int bar);
// The hits of one bar in the arrangement's style, in the order they are mixed; none in the
// quiet intro and outro bars.
std::vector<DrumHit> DrumHitsOfBar(const Arrangement& arr, int bar);
// Every hit of the song, in time order.
std::vector<double> DrumHitTimes(const Arrangement& arr);
void MixDrums(Buffer& out, const std::vector<DrumHit>& hits);

}  // namespace assetgen

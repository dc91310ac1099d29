/*
 * Turns a character name into the settings of one singing voice. TimbreOf compares the whole name
 * with a fixed list and hands a row of values to Make, which fills a Timbre; the tests are exact
 * and no name repeats, so their order does not matter. IsPlayerCharacter is a separate check on
 * the name and does not read the list.
 */
#include "timbres.h"

#include <cstring>

namespace assetgen {
namespace {

// The ten numbers convert freely into one another, so a swapped pair still compiles; keep to the
// column heading in TimbreOf.
Timbre Make(double scale, int octave, double pulse, double bright, double vibHz, double vibDepth, double breath,
            double grit, double chorus, double mix, const char* cons) {
  Timbre t;
  t.formantScale = scale;
  t.octave = octave;
  t.pulseWidth = pulse;
  t.brightness = bright;
  t.vibratoHz = vibHz;
  t.vibratoDepth = vibDepth;
  t.breath = breath;
  t.grit = grit;
  t.chorus = chorus;
  t.formantMix = mix;
  // Copies four characters, one per lane, without the terminator, so cons needs at least four.
  std::memcpy(t.consonants, cons, 4);
  return t;
}

}  // namespace

// The rfind at position 0 is a prefix test; BoxBf and Boyfriend lack the prefix.
bool IsPlayerCharacter(const std::string& c) { return c.rfind("Bf", 0) == 0 || c == "BoxBf" || c == "Boyfriend"; }

Timbre TimbreOf(const std::string& c) {
  //           scale oct pulse bright vibHz depth breath grit chorus mix  consonants
  if (c == "Prism3D_Blue") return Make(1.00, 0, 0, 4500, 5.0, 0.25, 0.03, 0.0, 0, 0.85, "ldhr");
  if (c == "Prism3D_Green") return Make(1.08, 0, 0, 6000, 5.5, 0.20, 0.12, 0.0, 0, 0.85, "hdhs");
  if (c == "Prism3D_Orange") return Make(1.15, 0, 0.35, 7000, 6.0, 0.15, 0.03, 0.1, 0, 0.8, "bdnr");
  if (c == "Prism3D_Purple") return Make(0.92, 0, 0, 3500, 4.2, 0.35, 0.04, 0.15, 0, 0.9, "mdhr");
  if (c == "Prism3D_Pink") return Make(1.22, 1, 0, 7000, 6.5, 0.30, 0.05, 0.0, 0, 0.85, "lbhr");
  if (c == "Prism3D_Yellow") return Make(1.12, 1, 0.5, 8000, 5.8, 0.15, 0.03, 0.0, 0, 0.8, "tdhr");
  if (c == "Prism3D_Red") return Make(1.00, 0, 0, 5000, 5.0, 0.20, 0.04, 0.5, 0, 0.85, "ddhr");
  if (c == "Prism3D_Prism") return Make(1.10, 0, 0, 7000, 5.5, 0.25, 0.04, 0.0, 0.12, 0.85, "lmhr");
  if (c == "Prism2D_Blue") return Make(1.00, 0, 0.25, 9000, 6.0, 0.30, 0.0, 0.0, 0, 0.55, "ldhr");
  if (c == "Prism2D_Green") return Make(1.08, 0, 0.125, 9000, 6.0, 0.25, 0.0, 0.0, 0, 0.5, "hdhs");
  if (c == "Prism2D_Orange") return Make(1.15, 1, 0.375, 9000, 6.5, 0.20, 0.0, 0.0, 0, 0.5, "bdnr");
  if (c == "Prism2D_Purple") return Make(0.92, 0, 0.25, 7000, 4.5, 0.50, 0.0, 0.1, 0, 0.6, "mdhr");
  if (c == "Prism2D_Blue_v1") return Make(1.00, 0, 0.5, 8000, 7.0, 0.20, 0.0, 0.2, 0.08, 0.45, "tdtr");
  if (c == "BfPrism3D") return Make(1.35, 1, 0, 6500, 6.0, 0.20, 0.03, 0.0, 0, 0.85, "bbbb");
  if (c == "BfPrism2D") return Make(1.35, 1, 0.25, 9000, 6.5, 0.20, 0.0, 0.0, 0, 0.5, "bbbb");
  // A name outside the list still gets a voice, an octave up, with b and d alternating.
  return Make(1.2, 1, 0, 6000, 5.5, 0.2, 0.03, 0, 0, 0.85, "bdbd");
}

}  // namespace assetgen

// Hit effects: 35 effects, each a sheet "Prefabs/Skin/Effects/effect" + n of six frames per
// lane; the set and template "Prefabs/Skin/Effect" carry the states "effect" + n + " " + l.
// Effect n has kind n % 7 (ring, rays, stars, splash, confetti, bolts, bubbles) and variant
// n / 7 (palette, count and spin).
#include <cmath>
#include <string>

#include "art.h"
#include "catalogue.h"
#include "rng.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int FRAME = 192;
constexpr int FRAMES = 6;

// Picks the colour from the variant's palette and the lane; shade 0 gives full brightness and
// shade 1 gives 0.7. Hues are passed on unreduced, so variant 2 in lane 3 asks for 390 degrees.
Rgba EffectColour(int n, int lane, double shade) {
  int variant = n / 7;
  double hue;
  switch (variant) {
    case 0: hue = 40 + lane * 90; break;         // warm-to-cool lane colours
    case 1: hue = 180 + lane * 15; break;        // icy blues
    case 2: hue = 330 + lane * 20; break;        // pinks and reds
    case 3: hue = 90 + lane * 25; break;         // greens
    default: hue = n * 53.0 + lane * 70; break;  // rainbow
  }
  return Hsv(hue, variant == 1 ? 0.5 : 0.8, 1.0 - shade * 0.3);
}

// Draws one frame with the origin moved to its centre. Size, distance and opacity all follow from
// t, so frames are independent of each other and can be drawn in any order.
CanvasPtr EffectFrame(int n, int lane, int frame) {
  auto c = std::make_unique<Canvas>(FRAME, FRAME);
  cairo_t* cr = c->cr();
  int kind = n % 7, variant = n / 7;
  double t = (frame + 1) / double(FRAMES);  // 0..1 through the effect
  // Opacity falls from about 0.94 on the first frame to 0 on the sixth, where t is 1, so an effect
  // ends on an empty picture.
  double fade = 1 - std::pow(t, 1.6);
  // R is about 88 of the 96 pixels to the edge, which leaves room for line widths.
  double cx = FRAME / 2.0, cy = FRAME / 2.0, R = FRAME * 0.46;
  Rgba col = EffectColour(n, lane, 0), col2 = EffectColour(n, lane, 1);
  // The seed leaves out the frame number on purpose: all six frames draw the same random sequence,
  // so a droplet or confetti piece keeps its direction as it moves. The number and order of Range
  // calls must therefore not depend on the frame.
  Rng rng("effect", uint64_t(n * 4 + lane));
  int count = 6 + variant * 2;
  // Odd variants turn the other way. Variant 1 in lane 2 at t = 0.5 gives -20 + 45 = 25 degrees.
  double spin = (variant % 2 ? -1 : 1) * t * 40 + lane * 22.5;
  cairo_translate(cr, cx, cy);
  // A soft core flash on the first frames of every effect.
  if (frame < 2) {
    SetRadialGradient(cr, 0, 0, R * 0.5, WithAlpha({1, 1, 1, 1}, 0.9 - frame * 0.4), WithAlpha(col, 0));
    cairo_arc(cr, 0, 0, R * 0.5, 0, 2 * PI);
    cairo_fill(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (kind) {
    case 0:  // expanding rings
      // Even variants have two rings and odd ones three, each smaller than the one before by a
      // quarter of the outer radius.
      for (int k = 0; k < 2 + variant % 2; ++k) {
        double rr = R * (0.3 + 0.7 * t) * (1 - k * 0.25);
        cairo_arc(cr, 0, 0, rr, 0, 2 * PI);
        SetColor(cr, WithAlpha(k ? col2 : col, fade));
        cairo_set_line_width(cr, 14 * (1 - t) + 2);
        cairo_stroke(cr);
      }
      break;
    case 1:  // rays
      for (int k = 0; k < count; ++k) {
        double a = (spin + k * 360.0 / count) * PI / 180;
        // Both ends move outwards, the inner one from 0.15 towards 0.65 of R and the outer from
        // 0.45 towards R, so the rays fly off instead of just growing.
        double r0 = R * (0.15 + 0.5 * t), r1 = R * (0.45 + 0.55 * t);
        cairo_move_to(cr, r0 * std::cos(a), r0 * std::sin(a));
        cairo_line_to(cr, r1 * std::cos(a), r1 * std::sin(a));
        SetColor(cr, WithAlpha(k % 2 ? col2 : col, fade));
        cairo_set_line_width(cr, 10 * (1 - t) + 2);
        cairo_stroke(cr);
      }
      break;
    case 2:  // stars flying out
      for (int k = 0; k < count; ++k) {
        double a = (spin + k * 360.0 / count) * PI / 180;
        double d = R * (0.2 + 0.7 * t);
        Star(cr, d * std::cos(a), d * std::sin(a), 26 * (1.1 - t * 0.6), 10 * (1.1 - t * 0.6), 5, spin * 3);
        SetColor(cr, WithAlpha(k % 3 ? col : Lighter(col, 0.6), fade));
        cairo_fill(cr);
      }
      break;
    case 3:  // splash: droplets thrown towards the lane's direction
      for (int k = 0; k < count + 4; ++k) {
        // Cairo's y axis points down, so 90 degrees is the down lane and 270 the up lane; droplets
        // spread up to 80 degrees to either side.
        double base = (lane == 0 ? 180 : lane == 1 ? 90 : lane == 2 ? 270 : 0);
        double a = (base + rng.Range(-80, 80)) * PI / 180;
        double d = R * t * rng.Range(0.5, 1.0);
        double size = rng.Range(10, 22) * (1 - t * 0.5);
        // The t * t term bends the paths downwards as if the droplets were falling.
        Ellipse(cr, d * std::cos(a), d * std::sin(a) + t * t * 20, size, size * 1.2);
        SetColor(cr, WithAlpha(k % 2 ? col : col2, fade));
        cairo_fill(cr);
      }
      break;
    case 4:  // confetti
      for (int k = 0; k < count + 6; ++k) {
        double a = rng.Range(0, 2 * PI);
        double d = R * t * rng.Range(0.4, 1.0);
        cairo_save(cr);
        cairo_translate(cr, d * std::cos(a), d * std::sin(a) + t * 25);
        cairo_rotate(cr, a + t * 6);
        cairo_rectangle(cr, -12, -5, 24, 10);
        // The path is not part of the state that restore brings back, so the rectangle keeps its
        // rotated place and is filled below.
        cairo_restore(cr);
        // Hues are random here, so the variant's palette shows only in the core flash.
        SetColor(cr, WithAlpha(Hsv(rng.Range(0, 360), 0.7, 1), fade));
        cairo_fill(cr);
      }
      break;
    case 5:  // bolts: zig-zag lines from the centre
      for (int k = 0; k < 4 + variant; ++k) {
        double a = (spin + k * 360.0 / (4 + variant)) * PI / 180;
        // Bolts reach full length at t = 2/3, the fourth frame, and only fade after that.
        double len = R * (0.4 + 0.6 * std::min(1.0, t * 1.5));
        cairo_move_to(cr, 0, 0);
        for (int s = 1; s <= 4; ++s) {
          double d = len * s / 4, off = (s % 2 ? 1 : -1) * 10;
          // Moves d along the bolt and 10 pixels across it, to alternate sides, which makes the
          // zig-zag.
          cairo_line_to(cr, d * std::cos(a) - off * std::sin(a), d * std::sin(a) + off * std::cos(a));
        }
        SetColor(cr, WithAlpha(Lighter(col, 0.5), fade));
        cairo_set_line_width(cr, 5);
        // Keeping the path lets the same line be stroked again, wider and at half the opacity, as
        // a glow around the bright core.
        cairo_stroke_preserve(cr);
        SetColor(cr, WithAlpha(col, fade * 0.5));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
      }
      break;
    default:  // bubbles rising
      for (int k = 0; k < count; ++k) {
        double x = rng.Range(-R * 0.7, R * 0.7);
        // A smaller y is higher up; each bubble has its own speed, so they separate while rising.
        double y = R * 0.4 - t * R * rng.Range(0.6, 1.2);
        double size = rng.Range(12, 28) * (0.6 + t * 0.6);
        cairo_arc(cr, x, y, size, 0, 2 * PI);
        SetColor(cr, WithAlpha(col, fade * 0.35));
        cairo_fill_preserve(cr);
        SetColor(cr, WithAlpha(Lighter(col, 0.5), fade));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
      break;
  }
  return c;
}

// The sheets and the animation set both build their names with these two helpers. They must stay
// shared, since the set refers to frames purely by text.
std::string SheetPath(int n) { return "Prefabs/Skin/Effects/effect" + std::to_string(n); }
std::string FrameName(int lane, int f) { return "l" + std::to_string(lane) + "_" + std::to_string(f); }

}  // namespace

// Adds one task per five effects, which makes seven for the 35, and one for the set. The set task
// only composes references and opens no sheet, so it does not depend on the drawing tasks having
// run.
void AddEffectTasks(TaskList& tasks) {
  for (int first = 0; first < EFFECT_SKINS; first += 5) {
    // first is captured by value because the loop variable is gone by the time the stored task
    // runs.
    tasks.push_back({"effects", "effects " + std::to_string(first), 3, [first](Output& out) {
                       // The second bound matters only when the number of effects is not a
                       // multiple of five; the last batch is then shorter.
                       for (int n = first; n < first + 5 && n < EFFECT_SKINS; ++n) {
                         // The size is 6 * 192 + 12 = 1164: a lane's six frames side by side with
                         // 2 extra pixels for each.
                         SheetBuilder sheet(SheetPath(n), FRAME * FRAMES + 2 * FRAMES);
                         for (int lane = 0; lane < 4; ++lane)
                           for (int f = 0; f < FRAMES; ++f) sheet.Add(FrameName(lane, f), EffectFrame(n, lane, f));
                         sheet.Write(out);
                       }
                     }});
  }
  tasks.push_back({"effects", "effect set", 1, [](Output& out) {
                     std::vector<AnimState> states;
                     for (int n = 0; n < EFFECT_SKINS; ++n)
                       for (int lane = 0; lane < 4; ++lane) {
                         // For effect 12 and lane 3 the state is "effect12 3" and its first frame
                         // "Prefabs/Skin/Effects/effect12#l3_0". Six frames at 24 per second last
                         // a quarter of a second, played once.
                         AnimState st{"effect" + std::to_string(n) + " " + std::to_string(lane), 24, false, {}};
                         for (int f = 0; f < FRAMES; ++f)
                           st.frames.push_back(SheetPath(n) + "#" + FrameName(lane, f));
                         states.push_back(st);
                       }
                     WriteAnimationSet(out, "Prefabs/Skin/Effect", "effect0 0", states);
                     nlohmann::json root = ImageNode("Effect", SheetPath(0) + "#" + FrameName(0, 0), FRAME, FRAME);
                     root["animator"] = {{"set", "Prefabs/Skin/Effect"}, {"state", "effect0 0"}};
                     WriteTemplate(out, "Prefabs/Skin/Effect", root);
                   }});
}

}  // namespace assetgen

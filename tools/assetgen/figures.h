// The character figures: one parametric body drawn in a pose, in a shaded ("3D") or a flat
// outlined ("2D") style, with a head kind and colours per character key.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "art.h"

namespace assetgen {

enum class FigureStyle { Shaded, Flat };
enum class HeadKind { Gem, Diamond, Round, Box };

struct FigureSpec {
  std::string key;
  FigureStyle style = FigureStyle::Shaded;
  HeadKind head = HeadKind::Gem;
  Rgba body;    // robe or hoodie
  Rgba accent;  // cap, scarf, glow of the alternate poses
  Rgba skin{1, 0.86, 0.74, 1};
  bool rainbow = false;  // the prism colour: a spectrum instead of one hue
  bool scarf = false;
  bool player = false;  // player figures are a little smaller
};

// Body pose; angles in degrees, offsets in pixels.
struct Pose {
  double lean = 0;    // body tilt, positive to the figure's right (screen right)
  double squash = 1;  // vertical scale of the body
  double dx = 0, dy = 0;
  double armL = 20, armR = 20;  // 0 hangs down, 90 points sideways, 180 straight up
  double mouth = 0;             // 0 closed .. 1 wide open
  double eyes = 1;              // 0 shut .. 1 open
  bool fierce = false;          // angled brows and a glow: the alternate (" bf") poses
  bool sparkle = false;
};

FigureSpec FigureOf(const std::string& key);
// Every figure key with its own art: the catalogue's figures and "Boyfriend".
std::vector<std::string> AllFigureKeys();

constexpr int FIGURE_W = 380;
constexpr int FIGURE_H = 440;

// Draws the figure into a FIGURE_W x FIGURE_H area at the context's origin, feet at the bottom.
void DrawFigure(cairo_t* cr, const FigureSpec& spec, const Pose& pose);
// Draws only the head, centred at (cx, cy) with radius r (icons).
void DrawHead(cairo_t* cr, const FigureSpec& spec, double cx, double cy, double r, const Pose& pose);

}  // namespace assetgen

// Drawing of the character figures. The body is built around the hips: legs stay on the
// ground, the torso leans and squashes over them, arms swing from the shoulders.
#include "figures.h"

#include <cmath>

#include "catalogue.h"

namespace assetgen {
namespace {

// Draws posed characters with Cairo from a FigureSpec, which FigureOf derives from a character
// key, and a Pose. DrawFigure works from back to front: floor shadow, glow, legs, then torso, arms
// and head inside a transform that starts at the hips, and last the sparkles in plain area pixels.
// Shapes are left as the current path, which Paint or PaintBody fills and then outlines in the
// figure's style, so these helpers depend on the path and transform set up before them. DrawHead
// takes its own centre and radius, which lets the icons draw a head without a body.
constexpr double PI = 3.14159265358979323846;
// With FIGURE_H at 440 this is y 426. DrawFigure moves its origin here, so everything above the
// floor has a negative y.
constexpr double GROUND = FIGURE_H - 14;  // feet line, pixels from the top

// The flat style ignores the fill and gives every part the same near-black edge; the shaded style
// derives the edge from the part's own colour.
Rgba Outline(const FigureSpec& s, const Rgba& fill) {
  return s.style == FigureStyle::Flat ? Rgba{0.07, 0.06, 0.1, 1} : Darker(fill, 0.55);
}
double LineWidth(const FigureSpec& s) { return s.style == FigureStyle::Flat ? 6 : 2.5; }

// Fills the current path in the figure's style: a side-lit gradient (shaded) or flat colour
// with its outline (flat). x0..x1 is the horizontal extent for the gradient.
void Paint(cairo_t* cr, const FigureSpec& s, const Rgba& fill, double x0, double x1) {
  if (s.style == FigureStyle::Shaded) {
    // Both ends have y 0, so the colour changes only along x. The pure fill sits at 0.45, a little
    // left of the middle: for -70..70 that is x = -7.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    Rgba a = Lighter(fill, 0.35), b = Darker(fill, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, fill.r, fill.g, fill.b, fill.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern after cairo_set_source, so this drops
    // only the local one.
    cairo_pattern_destroy(p);
    // The path has to survive the fill, because the stroke at the end outlines the same path and
    // then clears it.
    cairo_fill_preserve(cr);
  } else {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
  }
  SetColor(cr, Outline(s, fill));
  cairo_set_line_width(cr, LineWidth(s));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Only sets the source; the caller still has to fill. The seven hues run from 0 to 300 in steps of
// 50, short of 360, so the last colour does not return to the first.
void SetRainbow(cairo_t* cr, double x0, double x1, bool flat) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  for (int i = 0; i <= 6; ++i) {
    Rgba c = Hsv(i * 50.0, flat ? 0.75 : 0.6, 1);
    if (flat) {
      // Two stops of the same colour make a solid band, and the 0.001 gap to the next band gives a
      // hard edge. Band 1 runs from 0.143 to 0.285, and band 2 starts at 0.286.
      cairo_pattern_add_color_stop_rgba(p, i / 7.0, c.r, c.g, c.b, 1);
      cairo_pattern_add_color_stop_rgba(p, (i + 1) / 7.0 - 0.001, c.r, c.g, c.b, 1);
    } else {
      cairo_pattern_add_color_stop_rgba(p, i / 6.0, c.r, c.g, c.b, 1);
    }
  }
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void PaintBody(cairo_t* cr, const FigureSpec& s, double x0, double x1) {
  if (s.rainbow) {
    SetRainbow(cr, x0, x1, s.style == FigureStyle::Flat);
    cairo_fill_preserve(cr);
    // A spectrum has no single fill to darken, so a fixed violet stands in for it when the outline
    // is derived.
    SetColor(cr, Outline(s, Hex(0x6a4cc0)));
    cairo_set_line_width(cr, LineWidth(s));
    cairo_stroke(cr);
    return;
  }
  Paint(cr, s, s.body, x0, x1);
}

// One arm from the shoulder at (0, 0); angle 0 hangs down, mirrored for the left arm.
void Arm(cairo_t* cr, const FigureSpec& s, double angle, bool left, bool mic) {
  // Mirroring the sign lets a positive angle swing either arm away from the body: 90 puts the
  // right hand at (len, 0) and the left one at (-len, 0).
  double a = (left ? -1 : 1) * angle * PI / 180;
  double len = s.player ? 66 : 80;
  double ex = std::sin(a) * len, ey = std::cos(a) * len;
  Rgba sleeve = s.rainbow ? Hsv(left ? 20 : 220, 0.6, 1) : Darker(s.body, 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Outline stroke then the sleeve over it.
  SetColor(cr, Outline(s, sleeve));
  // The wider stroke shows on both sides of the 26 wide sleeve: 3 units each in the flat style,
  // 1.25 in the shaded one.
  cairo_set_line_width(cr, 26 + LineWidth(s));
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, ex, ey);
  cairo_stroke(cr);
  SetColor(cr, sleeve);
  cairo_set_line_width(cr, 26);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, ex, ey);
  cairo_stroke(cr);
  if (mic) {
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    // Turns local "up" along the arm, away from the shoulder. The ball at y -14 therefore sticks
    // out past the hand while the handle runs back along the sleeve, and the hand drawn afterwards
    // covers the grip.
    cairo_rotate(cr, -a + PI);
    RoundRect(cr, -6, -8, 12, 34, 5);
    Paint(cr, s, Hex(0x3a3d48), -6, 6);
    cairo_arc(cr, 0, -14, 11, 0, 2 * PI);
    Paint(cr, s, Hex(0x9aa0b0), -11, 11);
    cairo_restore(cr);
  }
  cairo_arc(cr, ex, ey, 14, 0, 2 * PI);
  Paint(cr, s, s.head == HeadKind::Box ? Hex(0x8c96a0) : s.skin, ex - 14, ex + 14);
}

// Draws the mouth as well as the eyes. All sizes are fractions of r, so the face keeps its
// proportions on a body and on an icon.
void Eyes(cairo_t* cr, const FigureSpec& s, double cx, double cy, double r, const Pose& p) {
  double ex = r * 0.36, ey = cy - r * 0.05, er = r * 0.17;
  for (int side = -1; side <= 1; side += 2) {
    double x = cx + side * ex;
    // The floor keeps shut eyes visible as a slit and their shapes from getting zero height.
    double open = std::max(0.12, p.eyes);
    if (s.head == HeadKind::Box) {
      RoundRect(cr, x - er, ey - er * open, er * 2, er * 2 * open, er * 0.4);
      SetColor(cr, p.fierce ? s.accent : Hex(0x7cfffb));
      cairo_fill(cr);
    } else {
      Ellipse(cr, x, ey, er, er * 1.2 * open);
      FillStroke(cr, {1, 1, 1, 1}, {0.08, 0.08, 0.12, 1}, s.style == FigureStyle::Flat ? 3 : 1.5);
      Ellipse(cr, x + side * er * 0.15, ey + er * 0.1, er * 0.55, er * 0.7 * open);
      SetColor(cr, {0.08, 0.06, 0.14, 1});
      cairo_fill(cr);
      if (s.style == FigureStyle::Shaded) {
        cairo_arc(cr, x - er * 0.25, ey - er * 0.35, er * 0.22, 0, 2 * PI);
        SetColor(cr, {1, 1, 1, 0.9});
        cairo_fill(cr);
      }
    }
    if (p.fierce) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, r * 0.09);
      SetColor(cr, {0.1, 0.05, 0.1, 1});
      cairo_move_to(cr, x - side * er * 1.3, ey - er * 2.0);
      cairo_line_to(cr, x + side * er * 1.1, ey - er * 1.3);
      cairo_stroke(cr);
    }
  }
  // Mouth: a closed smile or an open singing oval.
  double my = cy + r * 0.42;
  // Angles grow clockwise on screen because y points down, so 0.2 PI to 0.8 PI is the lower part
  // of the circle, which reads as a smile.
  if (p.mouth < 0.1) {
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, {0.12, 0.05, 0.1, 1});
    cairo_arc(cr, cx, my - r * 0.15, r * 0.2, 0.2 * PI, 0.8 * PI);
    cairo_stroke(cr);
  } else {
    // The constant parts keep the oval from collapsing near the threshold: at mouth 0.1 its half
    // height is 0.06 r, at 1 it is 0.24 r.
    Ellipse(cr, cx, my, r * (0.14 + 0.06 * p.mouth), r * 0.2 * p.mouth + r * 0.04);
    FillStroke(cr, {0.35, 0.05, 0.12, 1}, {0.1, 0.03, 0.08, 1}, s.style == FigureStyle::Flat ? 3 : 1.2);
  }
}

void GemHead(cairo_t* cr, const FigureSpec& s, double cx, double cy, double r, int sides, double rot) {
  // Facets: triangles from the centre, each lit by its angle to an upper-left light.
  bool flat = s.style == FigureStyle::Flat;
  for (int i = 0; i < sides; ++i) {
    // Subtracting PI / 2 puts the first corner at the top when rot is 0, so four sides stand on a
    // point as a diamond.
    double a0 = rot * PI / 180 - PI / 2 + i * 2 * PI / sides;
    double a1 = a0 + 2 * PI / sides;
    double mid = (a0 + a1) / 2;
    // Gives 1 for a facet facing the upper left and 0 for the opposite direction. With six sides,
    // the facet centred on 240 degrees is 15 away from the light at 225 and gets 0.98, while the
    // one at 60 gets 0.02.
    double light = 0.5 + 0.5 * std::cos(mid - (-0.75 * PI));
    Rgba base = s.rainbow ? Hsv(i * 360.0 / sides, 0.55, 1) : s.body;
    Rgba c =
        flat ? (light > 0.6 ? Lighter(base, 0.25) : base) : Mix(Darker(base, 0.35), Lighter(base, 0.45), light);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
    cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    // In the flat style the thin stroke has the facet's own colour and closes the hairline that
    // antialiasing leaves between neighbouring triangles.
    SetColor(cr, flat ? c : Darker(base, 0.2));
    cairo_set_line_width(cr, flat ? 0.5 : 1.2);
    cairo_stroke(cr);
  }
  // An inner face plate so the eyes read well, then the rim.
  Polygon(cr, cx, cy + r * 0.08, r * 0.66, sides, rot);
  SetColor(cr, flat ? Lighter(s.rainbow ? Hex(0xd8c8ff) : s.body, 0.55)
                    : WithAlpha(Lighter(s.rainbow ? Hex(0xffffff) : s.body, 0.6), 0.85));
  cairo_fill(cr);
  Polygon(cr, cx, cy, r, sides, rot);
  SetColor(cr, Outline(s, s.rainbow ? Hex(0x6a4cc0) : s.body));
  cairo_set_line_width(cr, LineWidth(s));
  cairo_stroke(cr);
  if (!flat) {
    Ellipse(cr, cx - r * 0.45, cy - r * 0.55, r * 0.16, r * 0.08);
    SetColor(cr, {1, 1, 1, 0.75});
    cairo_fill(cr);
  }
}

void Cap(cairo_t* cr, const FigureSpec& s, double cx, double cy, double r) {
  // cairo_arc joins itself to an existing current point with a line, so the path must start empty.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - r * 0.1, r * 1.02, PI * 1.05, PI * 1.95);
  cairo_close_path(cr);
  Paint(cr, s, s.accent, cx - r, cx + r);
  // The peak runs from -0.2 r to 1.15 r, so the cap points to the right. It overlaps the crown's
  // straight lower edge, which lies about 0.26 r above the centre.
  RoundRect(cr, cx - r * 0.2, cy - r * 0.42, r * 1.35, r * 0.2, r * 0.1);
  Paint(cr, s, Darker(s.accent, 0.2), cx, cx + r);
}

}  // namespace

// Of the pose only eyes, mouth and fierce matter here. The source, line width and cap are changed
// without being saved, so a caller that needs them must save them itself.
void DrawHead(cairo_t* cr, const FigureSpec& s, double cx, double cy, double r, const Pose& p) {
  switch (s.head) {
    case HeadKind::Gem: GemHead(cr, s, cx, cy, r, 6, 0); break;
    case HeadKind::Diamond:
      // A hood behind the diamond head.
      cairo_arc(cr, cx, cy + r * 0.1, r * 1.08, 0, 2 * PI);
      Paint(cr, s, s.accent, cx - r, cx + r);
      // The hood's top is 0.98 r above the centre, so the diamond's tip at 0.95 r stays just
      // inside it.
      GemHead(cr, s, cx, cy, r * 0.95, 4, 0);
      break;
    case HeadKind::Round:
      cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * PI);
      Paint(cr, s, s.skin, cx - r, cx + r);
      Cap(cr, s, cx, cy, r * 0.92);
      break;
    case HeadKind::Box:
      RoundRect(cr, cx - r, cy - r * 0.9, r * 2, r * 1.8, r * 0.25);
      Paint(cr, s, s.body, cx - r, cx + r);
      RoundRect(cr, cx - r * 0.75, cy - r * 0.6, r * 1.5, r * 1.25, r * 0.18);
      SetColor(cr, Hex(0x17202a));
      cairo_fill(cr);
      cairo_set_line_width(cr, 4);
      SetColor(cr, Outline(s, s.body));
      // The antenna's ball reaches 1.47 r above the centre, so a box head needs more room above it
      // than r.
      cairo_move_to(cr, cx, cy - r * 0.9);
      cairo_line_to(cr, cx, cy - r * 1.3);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy - r * 1.35, r * 0.12, 0, 2 * PI);
      SetColor(cr, s.accent);
      cairo_fill(cr);
      break;
  }
  // The face comes last, over everything else on the head. The shift on round heads clears the
  // cap: the peak ends 0.20 r above the centre, and open eyes now start at 0.13 r instead of 0.25
  // r.
  Eyes(cr, s, cx, cy + (s.head == HeadKind::Round ? r * 0.12 : 0), r, p);
}

void DrawFigure(cairo_t* cr, const FigureSpec& s, const Pose& p) {
  cairo_save(cr);
  double scale = s.player ? 0.86 : 1.0;
  // Moving before scaling keeps the feet on the ground line for the smaller player figures too.
  cairo_translate(cr, FIGURE_W / 2.0, GROUND);
  cairo_scale(cr, scale, scale);
  // Floor shadow.
  Ellipse(cr, p.dx * 0.5, 0, 95, 16);
  SetColor(cr, {0, 0, 0, s.style == FigureStyle::Flat ? 0.28 : 0.22});
  cairo_fill(cr);
  // Glow of the alternate poses, behind everything.
  if (p.fierce) {
    SetRadialGradient(cr, p.dx, -210, 200, WithAlpha(s.accent, 0.55), WithAlpha(s.accent, 0));
    cairo_arc(cr, p.dx, -210, 200, 0, 2 * PI);
    cairo_fill(cr);
  }
  // Legs.
  Rgba legs = s.head == HeadKind::Box ? Hex(0x5a6470) : Darker(s.rainbow ? Hex(0x5a4a9a) : s.body, 0.45);
  for (int side = -1; side <= 1; side += 2) {
    // Legs follow 0.4 of the sideways offset, the shadow 0.5 and the torso all of it. With dx 10
    // they move 4, 5 and 10, so the body sways over feet that nearly stay put.
    double hipX = side * 24 + p.dx * 0.4;
    RoundRect(cr, hipX - 13, -66, 26, 62, 10);
    Paint(cr, s, legs, hipX - 13, hipX + 13);
    Ellipse(cr, hipX + side * 8, -4, 22, 10);
    Paint(cr, s, Hex(0x2b2630), hipX - 14, hipX + 30);
  }
  // Torso over the hips.
  cairo_translate(cr, p.dx, -56 + p.dy);
  cairo_rotate(cr, p.lean * PI / 180);
  // Widening by the inverse square root makes a squashed body look as if it kept its volume:
  // squash 0.81 gives 0.81 of the height and 1.11 of the width. The value must be above zero.
  cairo_scale(cr, 1 / std::sqrt(p.squash), p.squash);
  double topW = s.player ? 46 : 50, botW = s.player ? 62 : 70, torsoH = s.player ? 112 : 128;
  if (s.head == HeadKind::Box) topW = botW = 58;
  cairo_new_path(cr);
  cairo_move_to(cr, -botW, 0);
  cairo_curve_to(cr, -botW - 4, -torsoH * 0.5, -topW - 6, -torsoH * 0.9, -topW, -torsoH);
  cairo_line_to(cr, topW, -torsoH);
  cairo_curve_to(cr, topW + 6, -torsoH * 0.9, botW + 4, -torsoH * 0.5, botW, 0);
  cairo_close_path(cr);
  PaintBody(cr, s, -botW, botW);
  // A belt or hem stripe and, on players, a chest badge.
  RoundRect(cr, -botW + 6, -22, botW * 2 - 12, 12, 5);
  SetColor(cr, WithAlpha(s.rainbow ? Hex(0xffffff) : Darker(s.body, 0.35), s.rainbow ? 0.6 : 0.8));
  cairo_fill(cr);
  if (s.player) {
    Star(cr, 0, -torsoH * 0.55, 16, 7, 5, 0);
    SetColor(cr, s.accent);
    cairo_fill(cr);
  }
  if (s.scarf) {
    RoundRect(cr, -topW - 8, -torsoH - 6, topW * 2 + 16, 24, 11);
    Paint(cr, s, s.accent, -topW, topW);
    RoundRect(cr, topW - 18, -torsoH + 10, 18, 50, 8);
    Paint(cr, s, Darker(s.accent, 0.15), topW - 18, topW);
  }
  // Arms from the shoulders: the right hand holds the microphone.
  double shoulderY = -torsoH + 16;
  // Each arm gets its own save and restore, so its shoulder offset does not carry over to the
  // other arm or the head.
  cairo_save(cr);
  cairo_translate(cr, -topW + 4, shoulderY);
  Arm(cr, s, p.armL, true, false);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, topW - 4, shoulderY);
  Arm(cr, s, p.armR, false, true);
  cairo_restore(cr);
  // Head.
  double r = s.player ? 56 : 64;
  // There is no neck: the head sinks 0.15 r into the torso. For r 64 its centre is at -182.4, 54.4
  // above the shoulders.
  double headY = -torsoH - r * 0.85;
  DrawHead(cr, s, 0, headY, r, p);
  cairo_restore(cr);
  // The restore above has dropped every body transform, so the stars sit at fixed places in the
  // area, (60, 70), (170, 110) and (280, 70), however the figure moves.
  if (p.sparkle) {
    for (int i = 0; i < 3; ++i) {
      double x = 60 + i * 110, y = 70 + (i % 2) * 40;
      Star(cr, x, y, 20, 6, 4, 0);
      SetColor(cr, Lighter(s.accent, 0.4));
      cairo_fill(cr);
    }
  }
}

// Works in two passes: parts of the key choose style and colours first, then exact keys override
// them. An unknown key is not an error and yields a shaded gem figure.
FigureSpec FigureOf(const std::string& key) {
  FigureSpec s;
  s.key = key;
  bool flat = key.find("2D") != std::string::npos;
  s.style = flat ? FigureStyle::Flat : FigureStyle::Shaded;
  struct Colour {
    const char* word;
    unsigned body, accent;
  };
  static const Colour colours[] = {
      {"_Blue", 0x3b7dff, 0x9fe8ff},   {"_Green", 0x2fbf5f, 0xd8ff7a}, {"_Orange", 0xff8a1f, 0xffe08a},
      {"_Purple", 0x9246ff, 0xff9cf2}, {"_Pink", 0xff5cb4, 0xfff0a0},  {"_Yellow", 0xffcf2a, 0xff7a3a},
      {"_Red", 0xe2303a, 0xffc04a},    {"_Prism", 0xb8a8ff, 0xffffff},
  };
  // There is no break, so a key containing two of the words would take the later row.
  for (const auto& c : colours)
    if (key.find(c.word) != std::string::npos) {
      s.body = Hex(c.body);
      s.accent = Hex(c.accent);
    }
  s.rainbow = key == "Prism3D_Prism";
  if (key == "Prism2D_Blue_v1") {
    s.head = HeadKind::Diamond;
    s.body = Hex(0x2348b8);
    s.accent = Hex(0x38e0ff);
    s.scarf = true;
  } else if (key == "BfPrism3D") {
    s.head = HeadKind::Round;
    s.player = true;
    s.body = Hex(0x20bde0);
    s.accent = Hex(0xe8304a);
  } else if (key == "BfPrism2D") {
    s.head = HeadKind::Round;
    s.player = true;
    s.style = FigureStyle::Flat;
    s.body = Hex(0x8fdc2c);
    s.accent = Hex(0x3450e8);
    s.skin = Hex(0xf2c9a0);
  } else if (key == "BoxBf") {
    s.head = HeadKind::Box;
    s.player = true;
    s.body = Hex(0x48a89c);
    s.accent = Hex(0xffb020);
  } else if (key == "Boyfriend") {
    s.head = HeadKind::Round;
    s.player = true;
    // This key has no "2D" in it, so the flat style has to be set by hand.
    s.style = FigureStyle::Flat;
    s.body = Hex(0xf4f4f8);
    s.accent = Hex(0xd42a2a);
    s.skin = Hex(0xffe0c8);
  }
  return s;
}

std::vector<std::string> AllFigureKeys() {
  std::vector<std::string> keys = FigureKeys();
  keys.push_back("Boyfriend");
  return keys;
}

}  // namespace assetgen

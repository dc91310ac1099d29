// UI sprites under "UI/": button faces, round icon buttons, music switch, lock, badges, prize
// and capsule frames per reward type (0 background, 1 note skin, 2 hit effect, 3 song),
// countdown and judgement labels, health bar, panels, shine and flare, the claw crane's and
// the slot machine's parts; and the animated pieces with their sets and templates:
// "Prefabs/UI/Receptor" ("Receptor" + l, + " press", + " hit"), "Prefabs/UI/HitFlash"
// ("Flash" + l), "Prefabs/UI/GrabButton" ("Normal", "Pressed"), "Prefabs/UI/Prize" ("Idle",
// "Get reward"). tools/assetgen/README.md lists every name.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "rng.h"
#include "tasks.h"
#include "ui_art.h"

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;

// Colour of each reward type's frames.
Rgba RewardColour(int type) {
  const unsigned c[4] = {0x2ab8a8, 0x9a4cf0, 0xff8a2a, 0xffc21a};
  return Hex(c[type & 3]);
}

// A sprite to be drawn later: draw receives a context for a canvas of w by h pixels and the same
// two numbers, so shapes can be placed from them. The closure outlives the function that built it,
// so it must own what it captures.
struct Sprite {
  std::string path;
  int w, h;
  std::function<void(cairo_t*, int, int)> draw;
};

void Label(cairo_t* cr, int w, int h, const std::string& text, const Rgba& top, const Rgba& bottom, double size) {
  cairo_save(cr);
  double y = h * 0.5 + size * 0.36;
  DrawText(cr, text, w / 2.0 + 4, y + 6, size, true, {0, 0, 0, 0.35}, Align::Centre, size * 0.16, {0, 0, 0, 0.35});
  DrawText(cr, text, w / 2.0, y, size, true, top, Align::Centre, size * 0.16, Darker(bottom, 0.6));
  // Second pass clipped to the lower half gives the label a two-tone face.
  cairo_rectangle(cr, 0, h * 0.5, w, h * 0.5);
  // The clip would confine later drawing too, so the save and restore around the body are needed.
  cairo_clip(cr);
  DrawText(cr, text, w / 2.0, y, size, true, bottom);
  cairo_restore(cr);
}

// The dark disc reaches as far as the outlined face but sits 3 pixels lower, so a crescent of it
// shows below as a raised edge. At 128 pixels r is 60 and the disc ends at 127, just inside the
// canvas.
void RoundButton(cairo_t* cr, int w, int h, const Rgba& base, const std::string& glyph) {
  double r = std::min(w, h) / 2.0 - 4;
  cairo_arc(cr, w / 2.0, h / 2.0 + 3, r, 0, 2 * PI);
  SetColor(cr, Darker(base, 0.45));
  cairo_fill(cr);
  cairo_arc(cr, w / 2.0, h / 2.0, r - 2, 0, 2 * PI);
  SetVerticalGradient(cr, 0, Lighter(base, 0.3), h, Darker(base, 0.15));
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.9});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  Glyph(cr, glyph, w / 2.0, h / 2.0, r * 0.55, {1, 1, 1, 1});
}

// Draws either a capsule or a rectangular frame. The capsule takes its radius from w alone, so it
// needs a square canvas, and it ignores the radius argument.
void Frame(cairo_t* cr, int w, int h, const Rgba& c, double radius, bool capsule) {
  if (capsule) {
    // Cairo's y axis points down, so PI to 2 PI runs over the top: this is the lid, and closing
    // the path gives it a flat seam.
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 6, PI, 2 * PI);
    cairo_close_path(cr);
    SetVerticalGradient(cr, 0, Lighter(c, 0.4), h / 2.0, c);
    cairo_fill(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 6, 0, PI);
    cairo_close_path(cr);
    // The lower half is partly transparent, so what lies behind the capsule shows through.
    SetColor(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 6, 0, 2 * PI);
    SetColor(cr, Darker(c, 0.4));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, h / 2.0);
    cairo_line_to(cr, w - 6, h / 2.0);
    cairo_stroke(cr);
    Ellipse(cr, w * 0.35, h * 0.25, w * 0.12, h * 0.06);
    SetColor(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
    return;
  }
  // Inset by half the 12-pixel line, so the stroke's outer edge falls on the canvas edge and is
  // not cut.
  RoundRect(cr, 6, 6, w - 12, h - 12, radius);
  SetColor(cr, WithAlpha(Darker(c, 0.6), 0.55));
  cairo_fill_preserve(cr);
  SetColor(cr, c);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  RoundRect(cr, 16, 16, w - 32, h - 32, radius * 0.7);
  SetColor(cr, Lighter(c, 0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    // The low bit of k picks the right side and the high bit the bottom: k = 2 is the bottom left
    // corner.
    double x = k % 2 ? w - 18 : 18, y = k / 2 ? h - 18 : 18;
    Star(cr, x, y, 14, 6, 4, 0);
    SetColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
}

// The gradient's centre lies up and to the left, as does the small highlight, which makes the disc
// read as a lit sphere. The radius comes from w alone, so a caller with a tall canvas passes the
// width twice.
void Ball(cairo_t* cr, int w, int h, const Rgba& c) {
  double r = w / 2.0 - 3;
  cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * PI);
  SetRadialGradient(cr, w * 0.38, h * 0.35, r * 1.3, Lighter(c, 0.6), Darker(c, 0.35));
  cairo_fill_preserve(cr);
  SetColor(cr, Darker(c, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Ellipse(cr, w * 0.36, h * 0.3, r * 0.3, r * 0.16);
  SetColor(cr, {1, 1, 1, 0.7});
  cairo_fill(cr);
}

// Sixteen rays stand 22.5 degrees apart and are about 10 degrees wide, so gaps remain. They form
// one path and are filled together, so the translucent colour does not build up where they meet at
// the centre.
void Shine(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, R = w / 2.0;
  for (int k = 0; k < 16; ++k) {
    double a = k * PI / 8;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, R, a - 0.09, a + 0.09);
    cairo_close_path(cr);
  }
  // Alpha reaches zero at R, which hides the outer ends of the rays.
  SetRadialGradient(cr, cx, cy, R, Hex(0xfff6b0, 0.85), Hex(0xffd040, 0));
  cairo_fill(cr);
  SetRadialGradient(cr, cx, cy, R * 0.45, Hex(0xffffff, 0.8), Hex(0xfff0a0, 0));
  cairo_arc(cr, cx, cy, R * 0.45, 0, 2 * PI);
  cairo_fill(cr);
}

void Flare(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0;
  SetRadialGradient(cr, cx, cy, w / 2.0, Hex(0xffffff, 0.9), Hex(0xa0e0ff, 0));
  cairo_arc(cr, cx, cy, w / 2.0, 0, 2 * PI);
  cairo_fill(cr);
  Star(cr, cx, cy, w / 2.0 - 2, w * 0.06, 4, 0);
  SetColor(cr, {1, 1, 1, 1});
  cairo_fill(cr);
}

// Builds the list of names, sizes and drawing closures; nothing is painted here. The closures run
// after this function has returned, so they capture colours, texts and indices by value.
std::vector<Sprite> Sprites() {
  std::vector<Sprite> list;
  auto add = [&](std::string path, int w, int h, std::function<void(cairo_t*, int, int)> d) {
    list.push_back({"UI/" + path, w, h, std::move(d)});
  };
  const std::pair<const char*, unsigned> faces[] = {{"green", 0x3cc452}, {"yellow", 0xffc21a}, {"blue", 0x2f86ff},
                                                    {"red", 0xf03c4a},   {"purple", 0x9a4cf0}, {"grey", 0x8a8f9a}};
  for (const auto& [name, rgb] : faces) {
    Rgba c = Hex(rgb);
    add(std::string("button_") + name, 360, 128, [c](cairo_t* cr, int w, int h) { GlossyFace(cr, w, h, 56, c); });
  }
  // The name serves twice, as the end of the sprite path and as the glyph to draw, so a new entry
  // needs a glyph of that name.
  const std::pair<const char*, unsigned> icons[] = {
      {"back", 0x4a5ad8}, {"play", 0x3cc452},  {"pause", 0xffa01a}, {"retry", 0x2f86ff}, {"next", 0x4a5ad8},
      {"prev", 0x4a5ad8}, {"close", 0xf03c4a}, {"shop", 0xff6ab8},  {"gacha", 0x9a4cf0}, {"battle", 0xf03c4a},
      {"ad", 0xffc21a},   {"swap", 0x20b8c8},  {"auto", 0x3cc452},  {"home", 0x4a5ad8},  {"settings", 0x6a7a8c}};
  for (const auto& [name, rgb] : icons) {
    Rgba c = Hex(rgb);
    // A lambda cannot capture a structured binding before C++20, so the name goes into a variable
    // of its own.
    std::string g = name;
    add("btn_" + g, 128, 128, [c, g](cairo_t* cr, int w, int h) { RoundButton(cr, w, h, c, g); });
  }
  add("music_on", 128, 128, [](cairo_t* cr, int w, int h) { RoundButton(cr, w, h, Hex(0x3cc452), "music"); });
  add("music_off", 128, 128, [](cairo_t* cr, int w, int h) { RoundButton(cr, w, h, Hex(0x8a8f9a), "music_off"); });
  add("lock", 96, 96,
      [](cairo_t* cr, int w, int h) { Glyph(cr, "lock", w / 2.0, h / 2.0, w * 0.45, Hex(0xffd24a)); });
  add("lock_overlay", 300, 300, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, 30);
    SetColor(cr, {0.05, 0.03, 0.1, 0.62});
    cairo_fill(cr);
    Glyph(cr, "lock", w / 2.0, h / 2.0, w * 0.22, Hex(0xffd24a));
  });
  add("badge_new", 110, 56, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, 26);
    FillStroke(cr, Hex(0xf02a3a), {1, 1, 1, 1}, 4);
    DrawText(cr, "NEW", w / 2.0, h * 0.68, 28, true, {1, 1, 1, 1});
  });
  add("badge_dot", 40, 40, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 3, 0, 2 * PI);
    FillStroke(cr, Hex(0xf02a3a), {1, 1, 1, 1}, 4);
  });
  add("badge_owned", 64, 64, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 3, 0, 2 * PI);
    FillStroke(cr, Hex(0x3cc452), {1, 1, 1, 1}, 4);
    Glyph(cr, "check", w / 2.0, h / 2.0, w * 0.3, {1, 1, 1, 1});
  });
  add("token", 96, 96, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 4, 0, 2 * PI);
    SetRadialGradient(cr, w * 0.4, h * 0.35, w * 0.6, Hex(0xfff0a0), Hex(0xe8a010));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xa86a00));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Glyph(cr, "star", w / 2.0, h / 2.0, w * 0.28, Hex(0xfff8d0));
  });
  // One colour per reward type feeds both frames; the capsule gets radius 0 because that branch
  // does not read it.
  for (int t = 0; t < 4; ++t) {
    Rgba c = RewardColour(t);
    add("prize_frame" + std::to_string(t), 300, 300,
        [c](cairo_t* cr, int w, int h) { Frame(cr, w, h, c, 36, false); });
    add("capsule_frame" + std::to_string(t), 260, 260,
        [c](cairo_t* cr, int w, int h) { Frame(cr, w, h, c, 0, true); });
  }
  const char* counts[4] = {"3", "2", "1", "GO!"};
  const char* countNames[4] = {"countdown_3", "countdown_2", "countdown_1", "countdown_go"};
  for (int i = 0; i < 4; ++i) {
    std::string text = counts[i];
    add(countNames[i], 420, 300, [text](cairo_t* cr, int w, int h) {
      // GO! has three characters, so it is set at 150 where a single digit gets 230.
      Label(cr, w, h, text, Hex(0xffffff), Hex(0xffd24a), text.size() > 1 ? 150 : 230);
    });
  }
  // The three bar parts fit together when centred: the fill is 6 pixels smaller than the back on
  // each side and the frame 6 larger, which is the width of its line. Changing one size means
  // changing the others.
  add("healthbar_back", 800, 44, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    SetColor(cr, Hex(0x141020, 0.9));
    cairo_fill(cr);
  });
  add("healthbar_fill", 788, 32, [](cairo_t* cr, int w, int h) {  // white: the game tints it
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    SetVerticalGradient(cr, 0, {1, 1, 1, 1}, h, {0.82, 0.82, 0.86, 1});
    cairo_fill(cr);
  });
  add("healthbar_frame", 812, 56, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 3, 3, w - 6, h - 6, h / 2.0 - 3);
    SetColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
  add("panel", 600, 600, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 4, 4, w - 8, h - 8, 48);
    FillStroke(cr, Hex(0x1e1636, 0.92), Hex(0x8a70e0), 6);
  });
  // White rounded faces for a colour tint, each drawn at the size it is shown so the corners
  // stay round: the play / unlock panel and a mod list entry. A slightly darker rim keeps the
  // edge visible on a background of the same colour.
  auto tintFace = [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 3, 3, w - 6, h - 6, 40);
    FillStroke(cr, {1, 1, 1, 1}, {0.8, 0.8, 0.8, 1}, 5);
  };
  add("panel_tint", 760, 160, tintFace);
  add("entry_tint", 960, 156, tintFace);
  add("token_pill", 220, 84, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    FillStroke(cr, Hex(0x1e1636, 0.9), Hex(0x8a70e0), 3);
  });
  add("popup", 860, 1100, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 6, 6, w - 12, h - 12, 60);
    SetVerticalGradient(cr, 0, Hex(0x3a2a78), h, Hex(0x1a1238));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xffd24a));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    RoundRect(cr, 40, 20, w - 80, 120, 40);
    SetColor(cr, {1, 1, 1, 0.08});
    cairo_fill(cr);
  });
  add("overlay", 32, 32, [](cairo_t* cr, int, int) {
    SetColor(cr, {0, 0, 0, 1});
    cairo_paint(cr);
  });
  add("loading", 160, 160, [](cairo_t* cr, int w, int h) {
    for (int k = 0; k < 12; ++k) {
      // Twelve dots, 30 degrees apart, go clockwise from a quarter to full opacity, since y points
      // down; the jump from the last dot to the first marks the head of the ring.
      double a = k * PI / 6;
      cairo_arc(cr, w / 2.0 + 58 * std::cos(a), h / 2.0 + 58 * std::sin(a), 12, 0, 2 * PI);
      SetColor(cr, {1, 1, 1, 0.25 + 0.75 * k / 11.0});
      cairo_fill(cr);
    }
  });
  add("slider_back", 600, 36, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    SetColor(cr, Hex(0x2a2440));
    cairo_fill(cr);
  });
  add("slider_fill", 600, 36, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    SetVerticalGradient(cr, 0, Hex(0x9af07a), h, Hex(0x2ab84a));
    cairo_fill(cr);
  });
  add("slider_handle", 72, 72, [](cairo_t* cr, int w, int h) { Ball(cr, w, h, Hex(0xffffff)); });
  add("toggle_on", 120, 64, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    SetColor(cr, Hex(0x3cc452));
    cairo_fill(cr);
    // The knob sits half a height from the right end, at x 88; the off version has it at 32 with
    // the same radius, so swapping the two sprites moves it by 56 pixels.
    cairo_arc(cr, w - h / 2.0, h / 2.0, h / 2.0 - 8, 0, 2 * PI);
    SetColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  });
  add("toggle_off", 120, 64, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    SetColor(cr, Hex(0x6a6f7a));
    cairo_fill(cr);
    cairo_arc(cr, h / 2.0, h / 2.0, h / 2.0 - 8, 0, 2 * PI);
    SetColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  });
  add("shine", 600, 600, Shine);
  add("flare", 128, 128, Flare);
  // Claw crane.
  add("Claw/cabinet", 900, 1200, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, 60);
    SetVerticalGradient(cr, 0, Hex(0xff6ab8), h, Hex(0xb8306a));
    cairo_fill(cr);
    // The opening is 780 by 780 pixels, the size of Claw/glass, so the two must change together.
    RoundRect(cr, 60, 180, w - 120, h - 420, 30);  // the window is cut out
    // CLEAR erases to transparency inside the path. It has to be set back to OVER right after, or
    // the window frame, sign and lamps would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    RoundRect(cr, 60, 180, w - 120, h - 420, 30);
    SetColor(cr, Hex(0xffe0f0));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    RoundRect(cr, 120, 40, w - 240, 100, 40);
    SetColor(cr, Hex(0xffd24a));
    cairo_fill(cr);
    // The lamps run from x 80 to 821 in the strip between the sign, which ends at y 140, and the
    // window, which starts at 180.
    for (int k = 0; k < 14; ++k) {
      cairo_arc(cr, 80 + k * 57, 160, 8, 0, 2 * PI);
      SetColor(cr, Hsv(k * 40, 0.5, 1));
      cairo_fill(cr);
    }
  });
  add("Claw/glass", 780, 780, [](cairo_t* cr, int w, int h) {
    SetColor(cr, Hex(0xc8f0ff, 0.18));
    cairo_paint(cr);
    cairo_move_to(cr, w * 0.1, 0);
    cairo_line_to(cr, w * 0.3, 0);
    cairo_line_to(cr, 0, h * 0.45);
    cairo_line_to(cr, 0, h * 0.2);
    cairo_close_path(cr);
    SetColor(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
  });
  add("Claw/claw_base", 160, 90, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 10, 10, w - 20, h - 20, 20);
    SetVerticalGradient(cr, 0, Hex(0xe0e4f0), h, Hex(0x7a8098));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x3a3f50));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
  for (int side = 0; side < 2; ++side) {
    add(side ? "Claw/finger_right" : "Claw/finger_left", 70, 160, [side](cairo_t* cr, int w, int h) {
      // Mirrors the curve about the middle: the left finger bows out to the left and its tip ends
      // at x 55, while the right one ends at 15.
      double dir = side ? -1 : 1;
      cairo_move_to(cr, w / 2.0, 8);
      cairo_curve_to(cr, w / 2.0 - dir * 30, h * 0.4, w / 2.0 - dir * 20, h * 0.8, w / 2.0 + dir * 20, h - 10);
      SetColor(cr, Hex(0x3a3f50));
      cairo_set_line_width(cr, 22);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Keeps the curve for a second, narrower stroke; 14 over 22 leaves a dark rim 4 pixels wide.
      cairo_stroke_preserve(cr);
      SetColor(cr, Hex(0xc8ccd8));
      cairo_set_line_width(cr, 14);
      cairo_stroke(cr);
    });
  }
  add("Claw/rope", 16, 256, [](cairo_t* cr, int w, int h) {
    // A 10-pixel link and a 6-pixel gap repeat every 16 pixels, and 256 holds 16 whole repeats, so
    // copies placed end to end show no break.
    for (int y = 0; y < h; y += 16) {
      cairo_rectangle(cr, 3, y, w - 6, 10);
      SetColor(cr, Hex(0x9aa0b0));
      cairo_fill(cr);
    }
  });
  add("Claw/chute", 260, 200, [](cairo_t* cr, int w, int h) {
    RoundRect(cr, 0, 0, w, h, 24);
    SetVerticalGradient(cr, 0, Hex(0x3a2a58), h, Hex(0x120a20));
    cairo_fill(cr);
    DrawText(cr, "PRIZE", w / 2.0, h * 0.6, 44, true, Hex(0xffd24a));
  });
  add("Claw/shadow", 200, 60, [](cairo_t* cr, int w, int h) {
    SetRadialGradient(cr, w / 2.0, h / 2.0, w / 2.0, {0, 0, 0, 0.5}, {0, 0, 0, 0});
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    cairo_fill(cr);
  });
  add("Claw/lever_base", 160, 80, [](cairo_t* cr, int w, int h) {
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4);
    FillStroke(cr, Hex(0x2a2440), Hex(0x8a70e0), 4);
  });
  add("Claw/lever_stick", 60, 220, [](cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, w / 2.0 - 7, 50, 14, h - 50);
    SetColor(cr, Hex(0xb8bcc8));
    cairo_fill(cr);
    // Passing w twice confines the ball to the top 60 by 60 pixels; drawn last, it covers the
    // upper end of the stick at y 50.
    Ball(cr, w, w, Hex(0xf03c4a));
  });
  // Slot machine.
  add("Slot/drum", 700, 700, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 10, 0, 2 * PI);
    SetColor(cr, Hex(0xc8f0ff, 0.22));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xffd24a));
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    // From 198 to 252 degrees with y down, the arc lies at the upper left, a glint on the glass.
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 40, 1.1 * PI, 1.4 * PI);
    SetColor(cr, {1, 1, 1, 0.5});
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
  });
  add("Slot/stand", 520, 300, [](cairo_t* cr, int w, int h) {
    cairo_move_to(cr, 80, 0);
    cairo_line_to(cr, w - 80, 0);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetVerticalGradient(cr, 0, Hex(0xf03c4a), h, Hex(0x8a1424));
    cairo_fill(cr);
    RoundRect(cr, w / 2.0 - 90, 60, 180, 110, 20);
    SetColor(cr, Hex(0x120a20));
    cairo_fill(cr);
  });
  for (int i = 0; i < 6; ++i) {
    // Hues start at 10 and step by 60, so the six balls are spread evenly around the colour wheel.
    Rgba c = Hsv(i * 60 + 10, 0.75, 1);
    add("Slot/ball" + std::to_string(i), 80, 80, [c](cairo_t* cr, int w, int h) { Ball(cr, w, h, c); });
  }
  add("Slot/capsule", 180, 180, [](cairo_t* cr, int w, int h) { Frame(cr, w, h, Hex(0xff6ab8), 0, true); });
  return list;
}

// Receptors, hit flashes, the grab button and the prize object: small animated pieces.
void WriteAnimatedPieces(Output& out) {
  // Clockwise degrees from an arrow drawn pointing up: left, down, up, right.
  const double laneAngle[4] = {-90, 180, 0, 90};
  {
    SheetBuilder sheet("UI/receptors", 1024);
    std::vector<AnimState> states;
    for (int lane = 0; lane < 4; ++lane) {
      const char* kinds[3] = {"rest", "press", "hit"};
      for (int k = 0; k < 3; ++k) {
        // One frame for rest, two for press and three for hit make 6 per lane, 24 cells in all.
        int frames = k == 0 ? 1 : k == 1 ? 2 : 3;
        // Names come out as Receptor2, Receptor2 press and Receptor2 hit; rest has no suffix, and
        // the default state below relies on that.
        AnimState st{
            "Receptor" + std::to_string(lane) + (k == 0 ? "" : std::string(" ") + kinds[k]), 24, k == 0, {}};
        for (int f = 0; f < frames; ++f) {
          auto c = std::make_unique<Canvas>(160, 160);
          cairo_t* cr = c->cr();
          // Moves the origin to the middle of the cell first, so the turn and the scale act about
          // the arrow's centre and its outline can stay within -1 to 1.
          cairo_translate(cr, 80, 80);
          cairo_rotate(cr, laneAngle[lane] * PI / 180);
          // Press holds at 0.88; hit starts at 1.08 and shrinks through 1.04 back to 1, the size
          // of rest.
          double s = k == 1 ? 0.88 : k == 2 ? 1.08 - f * 0.04 : 1.0;
          cairo_scale(cr, 66 * s, 66 * s);
          cairo_move_to(cr, 0, -1);
          cairo_line_to(cr, 0.95, -0.05);
          cairo_line_to(cr, 0.42, -0.05);
          cairo_line_to(cr, 0.42, 0.92);
          cairo_line_to(cr, -0.42, 0.92);
          cairo_line_to(cr, -0.42, -0.05);
          cairo_line_to(cr, -0.95, -0.05);
          cairo_close_path(cr);
          Rgba fill = k == 0   ? Hex(0x8a90a8, 0.55)
                      : k == 1 ? Hex(0xc8cce0, 0.8)
                               : Hsv(lane * 90 + 200, 0.5, 1, 1 - f * 0.2);
          SetColor(cr, fill);
          cairo_fill_preserve(cr);
          SetColor(cr, k == 2 ? Rgba{1, 1, 1, 1} : Hex(0x2a2e40));
          // The width is in scaled units: 0.09 times 66 is about 6 pixels.
          cairo_set_line_width(cr, 0.09);
          cairo_stroke(cr);
          std::string name = "r" + std::to_string(lane) + "_" + kinds[k] + std::to_string(f);
          st.frames.push_back(sheet.Ref(name));
          // The canvas is handed over here, so cr must not be used after this.
          sheet.Add(name, std::move(c));
        }
        states.push_back(st);
      }
    }
    sheet.Write(out);
    WriteAnimationSet(out, "Prefabs/UI/Receptor", "Receptor2", states);
    // The picture is named by hand, so it must match the sheet and the frame name built above:
    // lane 2, rest, frame 0.
    nlohmann::json root = ImageNode("Receptor", "UI/receptors#r2_rest0", 160, 160);
    root["animator"] = {{"set", "Prefabs/UI/Receptor"}, {"state", "Receptor2"}};
    WriteTemplate(out, "Prefabs/UI/Receptor", root);
  }
  {
    SheetBuilder sheet("UI/hitflash", 1024);
    std::vector<AnimState> states;
    for (int lane = 0; lane < 4; ++lane) {
      AnimState st{"Flash" + std::to_string(lane), 24, false, {}};
      for (int f = 0; f < 4; ++f) {
        auto c = std::make_unique<Canvas>(220, 220);
        cairo_t* cr = c->cr();
        // Time runs from 0.25 to 1, so alpha goes 0.75, 0.5, 0.25, 0: the last frame shows nothing
        // and the flash ends without a cut.
        double t = (f + 1) / 4.0, a = 1 - t;
        Rgba col = Hsv(lane * 90 + 200, 0.45, 1);
        SetRadialGradient(cr, 110, 110, 60 + 50 * t, WithAlpha({1, 1, 1, 1}, a), WithAlpha(col, 0));
        cairo_arc(cr, 110, 110, 60 + 50 * t, 0, 2 * PI);
        cairo_fill(cr);
        cairo_arc(cr, 110, 110, 50 + 50 * t, 0, 2 * PI);
        SetColor(cr, WithAlpha(col, a));
        // The ring thins from 8.5 pixels to 1 as it widens; the added 1 keeps the width above
        // zero.
        cairo_set_line_width(cr, 10 * a + 1);
        cairo_stroke(cr);
        std::string name = "f" + std::to_string(lane) + "_" + std::to_string(f);
        st.frames.push_back(sheet.Ref(name));
        sheet.Add(name, std::move(c));
      }
      states.push_back(st);
    }
    sheet.Write(out);
    WriteAnimationSet(out, "Prefabs/UI/HitFlash", "Flash0", states);
  }
  {
    SheetBuilder sheet("UI/Claw/grab_button", 1024);
    for (int pressed = 0; pressed < 2; ++pressed) {
      auto c = std::make_unique<Canvas>(240, 240);
      cairo_t* cr = c->cr();
      // The cap, its darker side and the text shift down by 12 pixels while the base stays, which
      // shows the press.
      double drop = pressed ? 12 : 0;
      Ellipse(cr, 120, 150, 110, 70);
      SetColor(cr, Hex(0x2a2440));
      cairo_fill(cr);
      Ellipse(cr, 120, 118 + drop, 95, 62);
      SetColor(cr, Hex(pressed ? 0x9a1a28 : 0xb82030));
      cairo_fill(cr);
      Ellipse(cr, 120, 100 + drop, 95, 62);
      SetRadialGradient(cr, 100, 80 + drop, 110, Hex(pressed ? 0xff8a8a : 0xffb0b0),
                        Hex(pressed ? 0xc02030 : 0xf03c4a));
      cairo_fill(cr);
      DrawText(cr, "GRAB", 120, 114 + drop, 44, true, {1, 1, 1, 1}, Align::Centre, 5, Hex(0x8a1424));
      // Both names are repeated in the animation set below, and normal in the template too, so
      // they have to match.
      sheet.Add(pressed ? "pressed" : "normal", std::move(c));
    }
    sheet.Write(out);
    WriteAnimationSet(
        out, "Prefabs/UI/GrabButton", "Normal",
        {{"Normal", 12, true, {sheet.Ref("normal")}}, {"Pressed", 12, false, {sheet.Ref("pressed")}}});
    nlohmann::json root = ImageNode("GrabButton", sheet.Ref("normal"), 240, 240);
    root["image"]["raycastTarget"] = true;
    root["animator"] = {{"set", "Prefabs/UI/GrabButton"}, {"state", "Normal"}};
    WriteTemplate(out, "Prefabs/UI/GrabButton", root);
  }
  {
    // A gift box: "Idle" bobs, "Get reward" bursts open with light.
    SheetBuilder sheet("UI/prize", 2048);
    AnimState idle{"Idle", 8, true, {}}, get{"Get reward", 16, false, {}};
    // Frames 0 to 3 belong to Idle and 4 to 9 to Get reward, where t runs from 0 to 1 in steps of
    // 0.2.
    for (int f = 0; f < 10; ++f) {
      bool opening = f >= 4;
      double t = opening ? (f - 4) / 5.0 : 0;
      auto c = std::make_unique<Canvas>(260, 260);
      cairo_t* cr = c->cr();
      // The offsets go 0, 6, 0, -6, so the loop closes smoothly, and the box in frame 4 stands
      // where it does in frame 0.
      double bob = opening ? 0 : std::sin(f * PI / 2) * 6;
      // Painted first so the light lies behind the box and the lid.
      if (opening) {
        SetRadialGradient(cr, 130, 120, 40 + 90 * t, Hex(0xfff6b0, 0.9), Hex(0xffd040, 0));
        cairo_arc(cr, 130, 120, 40 + 90 * t, 0, 2 * PI);
        cairo_fill(cr);
      }
      RoundRect(cr, 50, 120 + bob, 160, 120, 12);
      FillStroke(cr, Hex(0x9a4cf0), Hex(0x4a1a90), 5);
      cairo_rectangle(cr, 118, 120 + bob, 24, 120);
      SetColor(cr, Hex(0xffd24a));
      cairo_fill(cr);
      // The lid gets its own origin, so it can rise by up to 70 pixels and tilt by 0.5 radians,
      // about 29 degrees, without moving the box.
      cairo_save(cr);
      cairo_translate(cr, 130, 120 + bob - t * 70);
      cairo_rotate(cr, -t * 0.5);
      RoundRect(cr, -92, -36, 184, 40, 10);
      FillStroke(cr, Hex(0xb070ff), Hex(0x4a1a90), 5);
      cairo_rectangle(cr, -12, -36, 24, 40);
      SetColor(cr, Hex(0xffd24a));
      cairo_fill(cr);
      cairo_restore(cr);
      std::string name = "p" + std::to_string(f);
      (opening ? get : idle).frames.push_back(sheet.Ref(name));
      sheet.Add(name, std::move(c));
    }
    sheet.Write(out);
    WriteAnimationSet(out, "Prefabs/UI/Prize", "Idle", {idle, get});
    nlohmann::json root = ImageNode("Prize", sheet.Ref("p0"), 260, 260);
    root["animator"] = {{"set", "Prefabs/UI/Prize"}, {"state", "Idle"}};
    WriteTemplate(out, "Prefabs/UI/Prize", root);
  }
}

}  // namespace

// The pictures are made when a task runs, not here. The task bodies capture nothing, so what they
// have in common is the Output passed in.
void AddUiTasks(TaskList& tasks) {
  tasks.push_back({"ui", "ui sprites", 3, [](Output& out) {
                     for (const auto& s : Sprites()) {
                       // A fresh canvas per sprite keeps settings such as line width or operator
                       // from leaking into the next.
                       Canvas c(s.w, s.h);
                       s.draw(c.cr(), s.w, s.h);
                       WriteSprite(out, s.path, c);
                     }
                   }});
  tasks.push_back({"ui", "ui animations", 2, [](Output& out) { WriteAnimatedPieces(out); }});
}

}  // namespace assetgen

/*
 * Paints button faces and symbols with Cairo from plain shapes, in order from back to front, so
 * each later fill or stroke covers what came before. The face works in canvas pixels, while the
 * symbols work in a unit space that is moved and scaled to the spot the caller asks for. A string
 * picks the symbol, and a string that matches no branch leaves the canvas as it was. Path, source
 * colour and line width live in the shared cairo_t, so the order of calls decides which shape gets
 * which style.
 */
#include "ui_art.h"

#include <cmath>

namespace assetgen {
namespace {
constexpr double PI = 3.14159265358979323846;
}

// With h = 100 the dark layer spans y 8 to 96 and the body 4 to 90, so a 6 pixel strip stays
// visible below as the drop edge. The gloss insets need w above 32 to keep a positive width.
void GlossyFace(cairo_t* cr, double w, double h, double radius, const Rgba& base) {
  // Drop edge, body gradient, top gloss, rim.
  RoundRect(cr, 4, 8, w - 8, h - 12, radius);
  SetColor(cr, Darker(base, 0.45));
  cairo_fill(cr);
  RoundRect(cr, 4, 4, w - 8, h - 14, radius);
  SetVerticalGradient(cr, 4, Lighter(base, 0.3), h - 10, Darker(base, 0.1));
  // Keeps the path after filling, so the rim stroke below follows the same outline.
  cairo_fill_preserve(cr);
  SetColor(cr, Darker(base, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The gloss covers 38 % of the body height: for h = 100 it runs from y 10 to about 42.7.
  RoundRect(cr, 16, 10, w - 32, (h - 14) * 0.38, radius * 0.7);
  SetColor(cr, {1, 1, 1, 0.3});
  cairo_fill(cr);
}

void Glyph(cairo_t* cr, const std::string& g, double cx, double cy, double r, const Rgba& colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r, r);
  SetColor(cr, colour);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Widths are in unit space too, so 0.2 with r = 50 strokes 10 pixels wide. Branches that need
  // another weight set it before their stroke, since Cairo reads the width only then.
  cairo_set_line_width(cr, 0.2);
  // dir is 1 for a tip on the right and -1 for the left. "back" passes x = 0.05, which puts the
  // tip at -0.3 and the arms at 0.3, centred.
  auto chevron = [&](double dir, double x) {
    cairo_move_to(cr, x - 0.25 * dir, -0.6);
    cairo_line_to(cr, x + 0.35 * dir, 0);
    cairo_line_to(cr, x - 0.25 * dir, 0.6);
    cairo_stroke(cr);
  };
  if (g == "back" || g == "prev") {
    chevron(-1, g == "back" ? 0.05 : 0.3);
    if (g == "prev") chevron(-1, -0.3);
  } else if (g == "next") {
    chevron(1, -0.3);
    chevron(1, 0.3);
  } else if (g == "play" || g == "auto") {
    cairo_move_to(cr, -0.45, -0.7);
    cairo_line_to(cr, 0.7, 0);
    cairo_line_to(cr, -0.45, 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (g == "auto") {
      // Radius 0.95 plus half the 0.1 line reaches exactly 1, the edge of the unit box.
      cairo_arc(cr, 0, 0, 0.95, 0, 2 * PI);
      cairo_set_line_width(cr, 0.1);
      cairo_stroke(cr);
    }
  } else if (g == "pause") {
    cairo_rectangle(cr, -0.55, -0.7, 0.35, 1.4);
    cairo_rectangle(cr, 0.2, -0.7, 0.35, 1.4);
    cairo_fill(cr);
  } else if (g == "retry" || g == "swap") {
    // Angles grow clockwise here because y points down. "retry" leaves a gap from 270 to 324
    // degrees at the upper right for its arrowhead; "swap" draws only the lower arc.
    cairo_arc(cr, 0, 0, 0.62, g == "retry" ? -0.2 * PI : 0.1 * PI, g == "retry" ? 1.5 * PI : 0.9 * PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.62, -0.55);
    cairo_line_to(cr, 0.62, 0.05);
    cairo_line_to(cr, 0.1, -0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (g == "swap") {
      // The second arc and arrowhead are the first pair turned by half a circle, so a change to
      // one needs the same change with both signs flipped in the other.
      cairo_arc(cr, 0, 0, 0.62, 1.1 * PI, 1.9 * PI);
      cairo_stroke(cr);
      cairo_move_to(cr, -0.62, 0.55);
      cairo_line_to(cr, -0.62, -0.05);
      cairo_line_to(cr, -0.1, 0.2);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  } else if (g == "close") {
    cairo_move_to(cr, -0.55, -0.55);
    cairo_line_to(cr, 0.55, 0.55);
    cairo_move_to(cr, 0.55, -0.55);
    cairo_line_to(cr, -0.55, 0.55);
    cairo_set_line_width(cr, 0.26);
    cairo_stroke(cr);
  } else if (g == "shop") {
    RoundRect(cr, -0.65, -0.3, 1.3, 1.05, 0.15);
    cairo_fill(cr);
    cairo_arc(cr, 0, -0.3, 0.35, PI, 2 * PI);
    cairo_stroke(cr);
  } else if (g == "gacha") {
    cairo_move_to(cr, 0, -0.9);
    cairo_line_to(cr, 0, -0.3);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.5, 0.5);
    cairo_curve_to(cr, -0.6, 0, -0.3, -0.3, 0, -0.3);
    cairo_curve_to(cr, 0.3, -0.3, 0.6, 0, 0.5, 0.5);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0.55, 0.25, 0, 2 * PI);
    cairo_fill(cr);
  } else if (g == "battle") {
    // s mirrors the two strokes in x, and the single stroke after the loop paints both halves.
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, -0.65 * s, -0.65);
      cairo_line_to(cr, 0.5 * s, 0.5);
      cairo_move_to(cr, 0.25 * s, 0.65);
      cairo_line_to(cr, 0.65 * s, 0.25);
    }
    cairo_stroke(cr);
  } else if (g == "ad") {
    RoundRect(cr, -0.8, -0.55, 1.6, 1.1, 0.2);
    cairo_set_line_width(cr, 0.14);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.2, -0.3);
    cairo_line_to(cr, 0.35, 0);
    cairo_line_to(cr, -0.2, 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (g == "settings") {
    // A gear: eight teeth round a ring.
    for (int t = 0; t < 8; ++t) {
      const double a = t * PI / 4.0;
      cairo_move_to(cr, 0.5 * std::cos(a), 0.5 * std::sin(a));
      cairo_line_to(cr, 0.82 * std::cos(a), 0.82 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.26);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 0.5, 0, 2 * PI);
    cairo_set_line_width(cr, 0.24);
    cairo_stroke(cr);
  } else if (g == "home") {
    cairo_move_to(cr, -0.75, -0.05);
    cairo_line_to(cr, 0, -0.75);
    cairo_line_to(cr, 0.75, -0.05);
    cairo_stroke(cr);
    cairo_rectangle(cr, -0.5, -0.1, 1.0, 0.8);
    cairo_fill(cr);
  } else if (g == "music" || g == "music_off") {
    // The second arc joins the first by a straight line, but closing the fill runs back along that
    // same line, so it adds no area.
    cairo_arc(cr, -0.35, 0.45, 0.25, 0, 2 * PI);
    cairo_arc(cr, 0.45, 0.3, 0.25, 0, 2 * PI);
    cairo_fill(cr);
    cairo_move_to(cr, -0.12, 0.45);
    cairo_line_to(cr, -0.12, -0.6);
    cairo_line_to(cr, 0.68, -0.75);
    cairo_line_to(cr, 0.68, 0.3);
    cairo_set_line_width(cr, 0.13);
    cairo_stroke(cr);
    if (g == "music_off") {
      cairo_move_to(cr, -0.8, -0.8);
      cairo_line_to(cr, 0.8, 0.8);
      SetColor(cr, Hex(0xff3040));
      cairo_set_line_width(cr, 0.2);
      cairo_stroke(cr);
    }
  } else if (g == "lock") {
    cairo_arc(cr, 0, -0.2, 0.4, PI, 2 * PI);
    cairo_line_to(cr, 0.4, 0.05);
    cairo_move_to(cr, -0.4, 0.05);
    cairo_line_to(cr, -0.4, -0.2);
    cairo_set_line_width(cr, 0.17);
    cairo_stroke(cr);
    // Drawn after the shackle, whose legs end at y = 0.05, so the body hides their ends.
    RoundRect(cr, -0.62, 0, 1.24, 0.85, 0.12);
    cairo_fill(cr);
  } else if (g == "check") {
    cairo_move_to(cr, -0.6, 0);
    cairo_line_to(cr, -0.15, 0.45);
    cairo_line_to(cr, 0.65, -0.45);
    cairo_set_line_width(cr, 0.26);
    cairo_stroke(cr);
  } else if (g == "star") {
    Star(cr, 0, 0.05, 0.9, 0.4, 5, 0);
    cairo_fill(cr);
  }
  // Undoes the transform, colour and line settings of whichever branch ran. Cairo does not save
  // the path, but each branch ends in a fill or stroke that clears it.
  cairo_restore(cr);
}

}  // namespace assetgen

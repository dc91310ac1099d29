// Note skins: 44 skins, each its own sheet "Prefabs/Skin/Notes/skin" + i with, per lane, the
// arrow, three pressed ("click") frames and a hold tail; the animation set and template
// "Prefabs/Skin/NoteSkin" carry the states "Note" + s + " " + l, "Note" + s + " " + l + " click"
// and "Tail" + s + " " + l.
//
// Skin s has shape s % 11 and treatment s / 11 (solid, glossy, patterned, neon), with its own
// palette. The game shows a few skins larger (its note-skin table); those are drawn smaller by the
// same factor so that every skin has the same size on screen and stays inside its lane.
#include <cmath>
#include <string>

#include "charts/note_skins.h"

#include "art.h"
#include "catalogue.h"
#include "skins.h"
#include "tasks.h"

namespace assetgen {

double NoteSkinScale(int skin) { return static_cast<double>(hymnal::NoteSkins::RestScale(skin)); }

namespace {

constexpr double PI = 3.14159265358979323846;

// Arrow outlines pointing up in a unit box (-1..1), by shape.
void ShapePath(cairo_t* cr, int shape) {
  cairo_new_path(cr);
  switch (shape) {
    case 0:  // arrow with a stem
      cairo_move_to(cr, 0, -1);
      cairo_line_to(cr, 0.95, -0.05);
      cairo_line_to(cr, 0.42, -0.05);
      cairo_line_to(cr, 0.42, 0.92);
      cairo_line_to(cr, -0.42, 0.92);
      cairo_line_to(cr, -0.42, -0.05);
      cairo_line_to(cr, -0.95, -0.05);
      break;
    case 1:  // plain triangle
      cairo_move_to(cr, 0, -0.95);
      cairo_line_to(cr, 0.95, 0.75);
      cairo_line_to(cr, -0.95, 0.75);
      break;
    case 2:  // rounded fat arrow
      cairo_move_to(cr, 0, -0.98);
      cairo_curve_to(cr, 0.5, -0.6, 0.95, -0.2, 0.95, 0.15);
      cairo_curve_to(cr, 0.95, 0.35, 0.7, 0.4, 0.5, 0.3);
      cairo_line_to(cr, 0.4, 0.85);
      cairo_curve_to(cr, 0.2, 0.98, -0.2, 0.98, -0.4, 0.85);
      cairo_line_to(cr, -0.5, 0.3);
      cairo_curve_to(cr, -0.7, 0.4, -0.95, 0.35, -0.95, 0.15);
      cairo_curve_to(cr, -0.95, -0.2, -0.5, -0.6, 0, -0.98);
      break;
    case 3:  // double chevron
      for (int k = 0; k < 2; ++k) {
        double y = -0.95 + k * 0.8;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 0.95, y + 0.8);
        cairo_line_to(cr, 0.6, y + 1.05);
        cairo_line_to(cr, 0, y + 0.45);
        cairo_line_to(cr, -0.6, y + 1.05);
        cairo_line_to(cr, -0.95, y + 0.8);
        cairo_close_path(cr);
      }
      return;
    case 4:  // disc with a notch: drawn as a circle; the glyph comes in the detail pass
      cairo_arc(cr, 0, 0, 0.95, 0, 2 * PI);
      break;
    case 5:  // gem diamond, taller than wide
      cairo_move_to(cr, 0, -1);
      cairo_line_to(cr, 0.8, -0.2);
      cairo_line_to(cr, 0.5, 0.9);
      cairo_line_to(cr, -0.5, 0.9);
      cairo_line_to(cr, -0.8, -0.2);
      break;
    case 6: {  // star with a long top point
      for (int i = 0; i < 10; ++i) {
        double a = -PI / 2 + i * PI / 5;
        double r = i % 2 ? 0.42 : (i == 0 ? 1.0 : 0.8);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a) + 0.1);
      }
      break;
    }
    case 7:  // heart, tip up
      cairo_move_to(cr, 0, -0.95);
      cairo_curve_to(cr, 0.3, -0.55, 1.0, -0.2, 0.95, 0.35);
      cairo_curve_to(cr, 0.9, 0.85, 0.3, 0.95, 0, 0.6);
      cairo_curve_to(cr, -0.3, 0.95, -0.9, 0.85, -0.95, 0.35);
      cairo_curve_to(cr, -1.0, -0.2, -0.3, -0.55, 0, -0.95);
      break;
    case 8: {  // blocky arrow on a 7 x 7 grid
      static const char* rows[7] = {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."};
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
          if (rows[y][x] == '#')
            cairo_rectangle(cr, -1 + x * 2 / 7.0, -1 + y * 2 / 7.0, 2 / 7.0 + 0.002, 2 / 7.0 + 0.002);
      return;
    }
    case 9:  // rounded square key
      RoundRect(cr, -0.9, -0.9, 1.8, 1.8, 0.35);
      return;
    default:  // needle: a slim arrow
      cairo_move_to(cr, 0, -1);
      cairo_line_to(cr, 0.6, -0.25);
      cairo_line_to(cr, 0.2, -0.3);
      cairo_line_to(cr, 0.2, 0.95);
      cairo_line_to(cr, -0.2, 0.95);
      cairo_line_to(cr, -0.2, -0.3);
      cairo_line_to(cr, -0.6, -0.25);
      break;
  }
  cairo_close_path(cr);
}

struct Look {
  int shape, treatment;
  Rgba fill, dark, light, line;
};

Look LookOf(int skin, int lane) {
  Look k;
  k.shape = skin % 11;
  k.treatment = skin / 11;
  double hue = std::fmod(skin * 47.0 + 200, 360.0);
  switch (k.treatment) {
    case 0:  // bold lane colours
      k.fill = Hsv(hue + lane * 90, 0.75, 0.95);
      k.line = Darker(k.fill, 0.7);
      break;
    case 1:  // glossy, analogous lane colours
      k.fill = Hsv(hue + lane * 28, 0.65, 1.0);
      k.line = Lighter(k.fill, 0.75);
      break;
    case 2:  // one hue per skin, lanes by lightness, patterned
      k.fill = Hsv(hue, 0.6, 0.55 + lane * 0.14);
      k.line = {1, 1, 1, 1};
      break;
    default:  // neon outline on a dark body
      k.fill = Hsv(hue + lane * 60, 0.9, 0.25);
      k.line = Hsv(hue + lane * 60, 0.8, 1.0);
      break;
  }
  k.dark = Darker(k.fill, 0.35);
  k.light = Lighter(k.fill, 0.5);
  return k;
}

// Direction of a lane's arrow, degrees clockwise from up.
double LaneAngle(int lane) {
  const double a[4] = {-90, 180, 0, 90};
  return a[lane & 3];
}

// One arrow in a 160 x 160 frame. `press` 0 is the arrow at rest; 1..3 are the click frames.
CanvasPtr Arrow(int skin, int lane, int press) {
  auto c = std::make_unique<Canvas>(NOTE_FRAME, NOTE_FRAME);
  cairo_t* cr = c->cr();
  Look k = LookOf(skin, lane);
  const double pressScale[4] = {1.0, 0.9, 1.08, 1.02};
  double r = NOTE_RADIUS / NoteSkinScale(skin) * pressScale[press];
  cairo_translate(cr, NOTE_FRAME / 2.0, NOTE_FRAME / 2.0);
  if (press == 2 || press == 3) {  // the glow of a hit
    SetRadialGradient(cr, 0, 0, r * 1.15, WithAlpha(k.light, press == 2 ? 0.9 : 0.5), WithAlpha(k.light, 0));
    cairo_arc(cr, 0, 0, r * 1.15, 0, 2 * PI);
    cairo_fill(cr);
  }
  bool rotates = k.shape != 4 && k.shape != 9;
  cairo_save(cr);
  if (rotates) cairo_rotate(cr, LaneAngle(lane) * PI / 180);
  cairo_scale(cr, r, r);
  ShapePath(cr, k.shape);
  cairo_restore(cr);
  // Body.
  switch (k.treatment) {
    case 1: {
      cairo_pattern_t* p = cairo_pattern_create_linear(0, -r, 0, r);
      cairo_pattern_add_color_stop_rgba(p, 0, k.light.r, k.light.g, k.light.b, 1);
      cairo_pattern_add_color_stop_rgba(p, 0.5, k.fill.r, k.fill.g, k.fill.b, 1);
      cairo_pattern_add_color_stop_rgba(p, 1, k.dark.r, k.dark.g, k.dark.b, 1);
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
      break;
    }
    default: SetColor(cr, k.fill); break;
  }
  cairo_fill_preserve(cr);
  // Pattern inside the body.
  if (k.treatment == 2) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    SetColor(cr, WithAlpha(Lighter(k.fill, 0.6), 0.55));
    int pattern = skin % 3;
    for (int i = -8; i <= 8; ++i) {
      if (pattern == 0) {  // diagonal stripes
        cairo_move_to(cr, i * r * 0.3 - r, -r);
        cairo_line_to(cr, i * r * 0.3 + r, r);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
      } else {
        for (int j = -8; j <= 8; ++j) {
          if (pattern == 1)
            cairo_arc(cr, i * r * 0.28, j * r * 0.28, r * 0.07, 0, 2 * PI);
          else if ((i + j) % 2 == 0)
            cairo_rectangle(cr, i * r * 0.25, j * r * 0.25, r * 0.25, r * 0.25);
          cairo_fill(cr);
        }
      }
    }
    cairo_restore(cr);
  }
  // Outline: a dark rim, a light double rim, a white rim or a neon tube.
  const double widths[4] = {0.12, 0.08, 0.09, 0.1};
  SetColor(cr, k.line);
  cairo_set_line_width(cr, r * widths[k.treatment]);
  cairo_set_line_join(cr, k.shape == 8 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  if (k.treatment == 3) {
    cairo_stroke_preserve(cr);
    SetColor(cr, WithAlpha(k.line, 0.35));
    cairo_set_line_width(cr, r * 0.24);
  }
  cairo_stroke(cr);
  // Details: a glyph on the disc and key shapes, a shine on the glossy ones, a ring on neon.
  if (k.shape == 4 || k.shape == 9) {
    cairo_save(cr);
    cairo_rotate(cr, LaneAngle(lane) * PI / 180);
    cairo_scale(cr, r * 0.55, r * 0.55);
    ShapePath(cr, 0);
    cairo_restore(cr);
    SetColor(cr, k.treatment == 3 ? k.line : Lighter(k.fill, 0.8));
    cairo_fill(cr);
  }
  if (k.treatment == 1) {
    Ellipse(cr, -r * 0.25, -r * 0.45, r * 0.28, r * 0.12);
    SetColor(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
  }
  if (k.treatment == 0 && skin % 2 == 1) {
    cairo_arc(cr, 0, 0, r * 0.18, 0, 2 * PI);
    SetColor(cr, Darker(k.fill, 0.3));
    cairo_fill(cr);
  }
  if (press == 1) {  // the pressed frame is washed white
    cairo_arc(cr, 0, 0, r * 1.05, 0, 2 * PI);
    SetColor(cr, {1, 1, 1, 0.45});
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  return c;
}

// The hold tail: a rounded strip in the lane colour, stretched by the game along the hold.
CanvasPtr Tail(int skin, int lane) {
  double w = TAIL_WIDTH / NoteSkinScale(skin);
  auto c = std::make_unique<Canvas>(int(std::ceil(w)) + 4, TAIL_HEIGHT);
  cairo_t* cr = c->cr();
  Look k = LookOf(skin, lane);
  double x = (c->width() - w) / 2;
  RoundRect(cr, x, 2, w, TAIL_HEIGHT - 4, k.shape == 8 || k.shape == 9 ? 2 : w / 2);
  Rgba body = k.treatment == 3 ? k.line : k.fill;
  SetVerticalGradient(cr, 0, WithAlpha(body, 0.95), TAIL_HEIGHT, WithAlpha(Lighter(body, 0.3), 0.7));
  cairo_fill_preserve(cr);
  SetColor(cr, WithAlpha(k.treatment == 0 ? k.line : Lighter(body, 0.7), 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return c;
}

std::string SheetPath(int skin) { return "Prefabs/Skin/Notes/skin" + std::to_string(skin); }
std::string FrameName(const char* kind, int lane, int i) {
  return std::string(kind) + std::to_string(lane) + "_" + std::to_string(i);
}

}  // namespace

void NoteShapePath(cairo_t* cr, int shape) { ShapePath(cr, shape); }
double NoteLaneAngle(int lane) { return LaneAngle(lane); }
Rgba NoteLaneColour(int skin, int lane) {
  const Look k = LookOf(skin, lane);
  return k.treatment == 3 ? k.line : k.fill;
}

void AddSkinTasks(TaskList& tasks) {
  for (int first = 0; first < NOTE_SKINS; first += 4) {
    tasks.push_back({"skins", "note skins " + std::to_string(first), 3, [first](Output& out) {
                       for (int s = first; s < first + 4 && s < NOTE_SKINS; ++s) {
                         SheetBuilder sheet(SheetPath(s), 1024);
                         for (int lane = 0; lane < 4; ++lane) {
                           for (int p = 0; p < 4; ++p)
                             sheet.Add(FrameName(p ? "click" : "note", lane, p), Arrow(s, lane, p));
                           sheet.Add(FrameName("tail", lane, 0), Tail(s, lane), 0.5, 0.0);
                         }
                         sheet.Write(out);
                       }
                     }});
  }
  tasks.push_back(
      {"skins", "note skin set", 1, [](Output& out) {
         std::vector<AnimState> states;
         for (int s = 0; s < NOTE_SKINS; ++s)
           for (int lane = 0; lane < 4; ++lane) {
             std::string sheet = SheetPath(s) + "#";
             std::string base = "Note" + std::to_string(s) + " " + std::to_string(lane);
             states.push_back({base, 12, true, {sheet + FrameName("note", lane, 0)}});
             states.push_back({base + " click",
                               24,
                               false,
                               {sheet + FrameName("click", lane, 1), sheet + FrameName("click", lane, 2),
                                sheet + FrameName("click", lane, 3)}});
             states.push_back({"Tail" + std::to_string(s) + " " + std::to_string(lane),
                               12,
                               true,
                               {sheet + FrameName("tail", lane, 0)}});
           }
         WriteAnimationSet(out, "Prefabs/Skin/NoteSkin", "Note0 2", states);
         nlohmann::json root =
             ImageNode("NoteSkin", SheetPath(0) + "#" + FrameName("note", 2, 0), NOTE_FRAME, NOTE_FRAME);
         root["animator"] = {{"set", "Prefabs/Skin/NoteSkin"}, {"state", "Note0 2"}};
         WriteTemplate(out, "Prefabs/Skin/NoteSkin", root);
       }});
}

}  // namespace assetgen

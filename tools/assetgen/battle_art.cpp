// The battle's own art: the receptors at the hit line and the judgement labels.
//
// Receptors: per note skin s a sheet "Prefabs/Skin/Receptors/skin" + s with, per lane, the hollow
// outline in the colour of the skin's arrows of that lane and three lit frames (a white flash,
// then the filled, glowing receptor held while the lane is pressed). The set and template
// "Prefabs/Skin/BattleReceptor" carry "Note" + s + " " + l and "Note" + s + " " + l + " click",
// so a receptor has the silhouette and the colour of the notes that fall into it.
//
// Judgement labels "Battle/judge_sick", "_good", "_bad", "_shit": the word on a dark rounded
// plate with a light rim, so it reads over any background and over falling notes.
#include <cmath>
#include <string>

#include "battle/lane_colours.h"

#include "art.h"
#include "catalogue.h"
#include "skins.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RIM = 9;  // pixels, width of the outline ring
constexpr int SHAPES = 11;

// The shape's path at radius r, turned to the lane; for the disc and the key also their glyph.
void ReceptorPath(cairo_t* cr, int shape, int lane, double r, bool glyph) {
  const bool rotates = shape != 4 && shape != 9;
  cairo_save(cr);
  if (rotates || glyph) cairo_rotate(cr, NoteLaneAngle(lane) * PI / 180);
  cairo_scale(cr, glyph ? r * 0.55 : r, glyph ? r * 0.55 : r);
  NoteShapePath(cr, glyph ? 0 : shape);
  cairo_restore(cr);
}

// A ring round the outside of the shape's union (inner lines of composite shapes cleared): a
// dark edge, then the colour, with the inside left as it was.
void OutsideRing(cairo_t* cr, int shape, int lane, double r, bool glyph, double width, const Rgba& colour) {
  ReceptorPath(cr, shape, lane, r, glyph);
  cairo_set_line_join(cr, shape == 8 && !glyph ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_push_group(cr);
  SetColor(cr, {0.02, 0.01, 0.05, 0.8});
  cairo_set_line_width(cr, 2 * width + 6);
  cairo_stroke_preserve(cr);
  SetColor(cr, colour);
  cairo_set_line_width(cr, 2 * width);
  cairo_stroke_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// frame 0: the receptor at rest; 1..3: lit, from the flash of the press to the held glow.
CanvasPtr Receptor(int skin, int lane, int frame) {
  const int shape = skin % SHAPES;
  auto c = std::make_unique<Canvas>(NOTE_FRAME, NOTE_FRAME);
  cairo_t* cr = c->cr();
  cairo_translate(cr, NOTE_FRAME / 2.0, NOTE_FRAME / 2.0);
  const Rgba lane_colour = NoteLaneColour(skin, lane);
  const double r = NOTE_RADIUS - RIM;
  if (frame == 0) {
    // Hollow: a faint dark socket inside the ring keeps the shape readable on a bright floor.
    ReceptorPath(cr, shape, lane, r, false);
    SetColor(cr, {0.02, 0.01, 0.05, 0.22});
    cairo_fill(cr);
    OutsideRing(cr, shape, lane, r, false, RIM, lane_colour);
    if (shape == 4 || shape == 9) OutsideRing(cr, shape, lane, r, true, RIM * 0.6, lane_colour);
    return c;
  }
  const double glowAlpha[4] = {0, 0.95, 0.8, 0.65};
  const double white[4] = {0, 0.7, 0.25, 0.1};
  const double outer = NOTE_FRAME / 2.0 - 1;
  SetRadialGradient(cr, 0, 0, outer, WithAlpha(Lighter(lane_colour, 0.5), glowAlpha[frame]),
                    WithAlpha(lane_colour, 0));
  cairo_arc(cr, 0, 0, outer, 0, 2 * PI);
  cairo_fill(cr);
  const Rgba body = Lighter(lane_colour, white[frame]);
  ReceptorPath(cr, shape, lane, r, false);
  SetVerticalGradient(cr, -r, Lighter(body, 0.35), r, body);
  cairo_fill(cr);
  OutsideRing(cr, shape, lane, r, false, RIM * 0.6, Lighter(body, 0.75));
  if (shape == 4 || shape == 9) {
    ReceptorPath(cr, shape, lane, r, true);
    SetColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
  return c;
}

std::string SheetPath(int skin) { return "Prefabs/Skin/Receptors/skin" + std::to_string(skin); }
std::string FrameName(int lane, int frame) {
  return "receptor" + std::to_string(lane) + "_" + std::to_string(frame);
}

// The word centred on a dark plate with a light rim, in the judgement's two colours.
void JudgementLabel(cairo_t* cr, int w, int h, const std::string& text, const Rgba& top, const Rgba& bottom) {
  const double size = h * 0.56;
  RoundRect(cr, 6, 10, w - 12, h - 20, (h - 20) / 2.0);
  FillStroke(cr, {0.04, 0.02, 0.09, 0.82}, WithAlpha(Lighter(top, 0.4), 0.95), 6);
  const double y = h * 0.5 + size * 0.36;
  DrawText(cr, text, w / 2.0 + 3, y + 4, size, true, {0, 0, 0, 0.5}, Align::Centre, size * 0.14, {0, 0, 0, 0.5});
  DrawText(cr, text, w / 2.0, y, size, true, top, Align::Centre, size * 0.14, Darker(bottom, 0.65));
  cairo_save(cr);
  cairo_rectangle(cr, 0, h * 0.5, w, h * 0.5);
  cairo_clip(cr);
  DrawText(cr, text, w / 2.0, y, size, true, bottom);
  cairo_restore(cr);
}

}  // namespace

void AddBattleArtTasks(TaskList& tasks) {
  tasks.push_back({"skins", "battle receptors", 2, [](Output& out) {
                     for (int skin = 0; skin < NOTE_SKINS; ++skin) {
                       SheetBuilder sheet(SheetPath(skin), 1024);
                       for (int lane = 0; lane < 4; ++lane)
                         for (int f = 0; f < 4; ++f) sheet.Add(FrameName(lane, f), Receptor(skin, lane, f));
                       sheet.Write(out);
                     }
                     std::vector<AnimState> states;
                     for (int s = 0; s < NOTE_SKINS; ++s)
                       for (int lane = 0; lane < 4; ++lane) {
                         const std::string sheet = SheetPath(s) + "#";
                         const std::string base = "Note" + std::to_string(s) + " " + std::to_string(lane);
                         states.push_back({base, 12, true, {sheet + FrameName(lane, 0)}});
                         states.push_back({base + " click",
                                           24,
                                           false,
                                           {sheet + FrameName(lane, 1), sheet + FrameName(lane, 2),
                                            sheet + FrameName(lane, 3)}});
                       }
                     const std::string path = hymnal::BattleLanes::RECEPTOR_TEMPLATE;
                     WriteAnimationSet(out, path, "Note0 2", states);
                     nlohmann::json root =
                         ImageNode("BattleReceptor", SheetPath(0) + "#" + FrameName(2, 0), NOTE_FRAME, NOTE_FRAME);
                     root["animator"] = {{"set", path}, {"state", "Note0 2"}};
                     WriteTemplate(out, path, root);
                   }});
  tasks.push_back({"ui", "judgement labels", 1, [](Output& out) {
                     struct Judgement {
                       const char* name;
                       const char* text;
                       unsigned top, bottom;
                     };
                     const Judgement judgements[] = {{"sick", "SICK!!", 0x7affff, 0x2a8cff},
                                                     {"good", "GOOD", 0xb8ff7a, 0x2ab84a},
                                                     {"bad", "BAD", 0xffd0a0, 0xff7a2a},
                                                     {"shit", "SHIT", 0xe8c8b8, 0xa05a32}};
                     for (const Judgement& j : judgements) {
                       Canvas c(420, 160);
                       JudgementLabel(c.cr(), c.width(), c.height(), j.text, Hex(j.top), Hex(j.bottom));
                       WriteSprite(out, std::string("Battle/judge_") + j.name, c);
                     }
                   }});
}

}  // namespace assetgen

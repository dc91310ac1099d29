// Backgrounds: seven scenes, each drawn as three full-canvas layers (sky, far, front) under
// "Background/Layers/week" + n + "_" + layer, put together by the template "Background/Week" + n
// as world sprites, plus the picture "Background/week" + n (a half-size view of all three).
//
// 0 chapel at dusk, 1 crystal cave, 2 city rooftop at night, 3 forest glade, 4 beach at sunset,
// 5 snowy peaks under an aurora, 6 neon stage.
#include <cmath>
#include <string>

#include "art.h"
#include "catalogue.h"
#include "rng.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;
// Cairo measures y downwards from the top edge, so a larger y is lower in the picture: 0 is the
// top of the sky and H the foot of the floor.
constexpr int W = 1080, H = 1920;

// Paints the whole canvas, so the two later layers can leave gaps and still have sky behind them.
// n indexes the seven-entry tables and must be 0..6. Glows go down before their discs, which would
// otherwise be veiled.
void Sky(cairo_t* cr, int n) {
  static const unsigned tops[7] = {0x2a1850, 0x060b1e, 0x0b1030, 0x6fc3e8, 0xff8a5a, 0x0a1a3a, 0x12001e};
  static const unsigned bottoms[7] = {0xf08a4a, 0x1c2a5a, 0x3a2a6a, 0xd8f0c0, 0xffd27a, 0x3a6a9a, 0x40105a};
  SetVerticalGradient(cr, 0, Hex(tops[n]), H, Hex(bottoms[n]));
  cairo_paint(cr);
  // Each layer function makes its own generator from its name and n, so a draw added here does not
  // shift the shapes of the other layers. It does shift whatever this function draws later for the
  // same scene.
  Rng rng("sky", uint64_t(n));
  if (n == 1 || n == 2 || n == 5 || n == 6) {  // stars
    for (int i = 0; i < 160; ++i) {
      cairo_arc(cr, rng.Range(0, W), rng.Range(0, H * 0.6), rng.Range(1, 3.2), 0, 2 * PI);
      SetColor(cr, {1, 1, 1, rng.Range(0.3, 0.9)});
      cairo_fill(cr);
    }
  }
  if (n == 2) {  // moon
    // The glow keeps one colour and only its alpha falls to 0, exactly at the radius of the arc
    // filled below, so no rim shows.
    SetRadialGradient(cr, 800, 330, 190, Hex(0xfff6d0, 0.5), Hex(0xfff6d0, 0));
    cairo_arc(cr, 800, 330, 190, 0, 2 * PI);
    cairo_fill(cr);
    cairo_arc(cr, 800, 330, 95, 0, 2 * PI);
    SetColor(cr, Hex(0xfff4c8));
    cairo_fill(cr);
  }
  if (n == 4 || n == 0) {  // sun low over the horizon
    // On the beach the disc spans y 900 to 1200, and the sea that Far paints from 1080 covers its
    // lower part, which makes the sun look half set.
    double y = n == 4 ? 1050 : 1180;
    SetRadialGradient(cr, 540, y, 420, Hex(0xfff2a0, 0.8), Hex(0xffb060, 0));
    cairo_arc(cr, 540, y, 420, 0, 2 * PI);
    cairo_fill(cr);
    cairo_arc(cr, 540, y, 150, 0, 2 * PI);
    SetColor(cr, Hex(0xfff0b0));
    cairo_fill(cr);
  }
  if (n == 5) {  // aurora curtains
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      // The upper edge runs left to right and the lower one back again, so the outline closes as a
      // ribbon without crossing itself. The 0.6 phase shift varies its height: for k = 0 at x = 0
      // it reaches from 300 to about 571.
      for (int x = 0; x <= W; x += 20) cairo_line_to(cr, x, 300 + k * 120 + 90 * std::sin(x * 0.006 + k));
      for (int x = W; x >= 0; x -= 20) cairo_line_to(cr, x, 520 + k * 120 + 90 * std::sin(x * 0.006 + k + 0.6));
      cairo_close_path(cr);
      SetVerticalGradient(cr, 250, Hsv(140 + k * 40, 0.7, 1, 0.0), 700, Hsv(140 + k * 40, 0.7, 1, 0.45));
      cairo_fill(cr);
    }
  }
  if (n == 3) {  // clouds
    for (int i = 0; i < 6; ++i) {
      double x = rng.Range(0, W), y = rng.Range(150, 700);
      // The four puffs form one path and are filled once, so the 0.75 alpha does not build up
      // where they overlap.
      for (int k = 0; k < 4; ++k) cairo_arc(cr, x + k * 55, y + (k % 2) * 18, 60 - k * 6, 0, 2 * PI);
      SetColor(cr, {1, 1, 1, 0.75});
      cairo_fill(cr);
    }
  }
}

// Draws only the middle distance and leaves the rest transparent for the sky. Front lays its floor
// over everything from y = 1420, so shapes here may run below that line to avoid a gap. Any n
// outside 0..5 gets the stage.
void Far(cairo_t* cr, int n) {
  Rng rng("far", uint64_t(n));
  switch (n) {
    case 0:  // chapel wall with stained-glass arches
      cairo_rectangle(cr, 0, 560, W, H - 560);
      SetColor(cr, Hex(0x3a2448));
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) {
        double x = 140 + i * 330, w = 200;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 1150);
        cairo_line_to(cr, x, 820);
        // With y pointing down, PI to 2 PI passes over the top, from the left post to the right
        // one. The radius of 100 puts the crown at y = 720.
        cairo_arc(cr, x + w / 2, 820, w / 2, PI, 2 * PI);
        cairo_line_to(cr, x + w, 1150);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x1a0e24));
        // The path is kept because the clip needs it too. This dark fill stays visible between the
        // panes as the leading.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        for (int k = 0; k < 12; ++k) {
          // Three columns by four rows, with 12 px between panes. For k = 7 the column is 1 and
          // the row 2, so the pane starts at x + 72.7, y = 936. The grid spans 700 to 1160,
          // slightly more than the arch, and the clip trims it.
          cairo_rectangle(cr, x + (k % 3) * w / 3 + 6, 700 + (k / 3) * 115 + 6, w / 3 - 12, 103);
          SetColor(cr, Hsv(k * 37 + i * 60, 0.7, 0.95, 0.85));
          cairo_fill(cr);
        }
        // Drops the clip. Clips only ever shrink, so without this the next arch would fall wholly
        // outside the current one and vanish.
        cairo_restore(cr);
      }
      break;
    case 1:  // crystal spikes from the cave walls
      for (int i = 0; i < 22; ++i) {
        double x = rng.Range(-50, W + 50), h = rng.Range(250, 700), w = rng.Range(50, 120);
        bool top = i % 2 == 0;
        // Even spikes hang from the top edge, odd ones rise from about y = 1498. That base lies
        // behind the floor, and the shortest spike still shows some 170 px above it.
        double y0 = top ? 0 : H * 0.78;
        cairo_move_to(cr, x - w / 2, y0);
        cairo_line_to(cr, x + w / 2, y0);
        cairo_line_to(cr, x, top ? y0 + h : y0 - h);
        cairo_close_path(cr);
        SetColor(cr, Hsv(190 + rng.Range(0, 80), 0.6, 0.8, 0.75));
        cairo_fill(cr);
      }
      break;
    case 2:  // skyline with lit windows
      for (int i = 0; i < 11; ++i) {
        // Towers start every 100 px but are 90 to 150 wide, so some overlap and others leave a
        // slit of sky.
        double x = i * 100 - 20, w = rng.Range(90, 150), top = rng.Range(700, 1150);
        cairo_rectangle(cr, x, top, w, H - top);
        SetColor(cr, Hex(0x151432));
        cairo_fill(cr);
        // Window columns stop 20 px before the right wall, enough for the 14 px pane. A tower 100
        // wide gets three, at 14, 44 and 74.
        for (double y = top + 30; y < 1500; y += 48)
          for (double wx = x + 14; wx < x + w - 20; wx += 30)
            if (rng.Chance(0.4)) {
              cairo_rectangle(cr, wx, y, 14, 22);
              SetColor(cr, Hex(0xffd86a, 0.9));
              cairo_fill(cr);
            }
      }
      break;
    case 3:  // rows of trees
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i) {
          double x = i * 135 + row * 60 + rng.Range(-20, 20), base = 1250 + row * 80, h = rng.Range(380, 560);
          cairo_rectangle(cr, x - 14, base - 120, 28, 160);
          SetColor(cr, Hex(0x5a3a22));
          cairo_fill(cr);
          // Tiers go from top to bottom, each over the foot of the one above. All are h - 200
          // tall, and the lowest ends at base - 20, leaving 60 px of trunk in view.
          for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, x, base - h + k * 90);
            cairo_line_to(cr, x + 110 - k * 10, base - 60 - (2 - k) * 90 + 40);
            cairo_line_to(cr, x - 110 + k * 10, base - 60 - (2 - k) * 90 + 40);
            cairo_close_path(cr);
            SetColor(cr, Hsv(120 + row * 15, 0.6, 0.45 + row * 0.12));
            cairo_fill(cr);
          }
        }
      break;
    case 4:  // sea bands with glints
      for (int k = 0; k < 10; ++k) {
        cairo_rectangle(cr, 0, 1080 + k * 42, W, 42);
        // Dividing by 9.0 avoids integer division and makes the tenth band exactly the second
        // colour.
        SetColor(cr, Mix(Hex(0xff9a6a), Hex(0x2a6aa0), k / 9.0));
        cairo_fill(cr);
      }
      for (int i = 0; i < 40; ++i) {
        cairo_rectangle(cr, rng.Range(300, 780), rng.Range(1090, 1400), rng.Range(20, 70), 4);
        SetColor(cr, Hex(0xfff0c0, 0.8));
        cairo_fill(cr);
      }
      break;
    case 5:  // mountains with snow caps
      for (int k = 0; k < 2; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        double x = 0;
        // The loop is steered by x, not i: it makes six peaks, at x = 120 to 1320, so the ridge
        // runs past the right edge instead of ending inside the picture.
        for (int i = 0; x <= W + 200; ++i) {
          double peak = 700 + k * 200 + rng.Range(-120, 120);
          cairo_line_to(cr, x + 120, peak);
          cairo_line_to(cr, x + 240, 1200 + k * 100);
          x += 240;
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        SetVerticalGradient(cr, 600, k ? Hex(0xe8f2ff) : Hex(0xc8d8f0), 1400, k ? Hex(0x5a7aa8) : Hex(0x3a5a88));
        cairo_fill(cr);
      }
      break;
    default:  // stage: spotlights and speaker stacks
      for (int i = 0; i < 4; ++i) {
        double x = 120 + i * 280;
        cairo_move_to(cr, x - 20, 0);
        cairo_line_to(cr, x + 20, 0);
        // The beams narrow and lean further left as i grows: the first lands on -20..380, the last
        // on 700..860.
        cairo_line_to(cr, x + 260 - i * 120, 1400);
        cairo_line_to(cr, x - 140 - i * 40, 1400);
        cairo_close_path(cr);
        SetVerticalGradient(cr, 0, Hsv(280 + i * 30, 0.7, 1, 0.55), 1400, Hsv(280 + i * 30, 0.7, 1, 0));
        cairo_fill(cr);
      }
      for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k) {
          double x = side ? W - 190 : 30, y = 900 + k * 170;
          RoundRect(cr, x, y, 160, 160, 12);
          SetColor(cr, Hex(0x18141e));
          cairo_fill(cr);
          cairo_arc(cr, x + 80, y + 80, 52, 0, 2 * PI);
          SetColor(cr, Hex(0x3a3448));
          cairo_fill(cr);
          cairo_arc(cr, x + 80, y + 80, 20, 0, 2 * PI);
          SetColor(cr, Hex(0xff3ad8, 0.8));
          cairo_fill(cr);
        }
      break;
  }
}

// Paints the floor from y = 1420 down and then the scene's nearest details, some of which reach
// above it. n indexes floors, so it must be 0..6.
void Front(cairo_t* cr, int n) {
  Rng rng("front", uint64_t(n));
  static const unsigned floors[7] = {0x5a3424, 0x1a2040, 0x2a2838, 0x3a7a2a, 0xf0d090, 0xf0f6ff, 0x1a1024};
  double top = 1420;
  SetVerticalGradient(cr, top, Hex(floors[n]), H, Darker(Hex(floors[n]), 0.45));
  cairo_rectangle(cr, 0, top, W, H - top);
  cairo_fill(cr);
  switch (n) {
    case 0:  // pews
      for (int k = 0; k < 3; ++k) {
        RoundRect(cr, 40, 1500 + k * 130, 380, 60, 10);
        RoundRect(cr, 660, 1500 + k * 130, 380, 60, 10);
        SetColor(cr, Hex(0x2a160e));
        cairo_fill(cr);
      }
      break;
    case 1:  // glowing floor crystals
      for (int i = 0; i < 14; ++i) {
        double x = rng.Range(0, W), y = rng.Range(1450, 1850), s = rng.Range(20, 50);
        Polygon(cr, x, y, s, 6, 0);
        SetColor(cr, Hsv(rng.Range(180, 280), 0.6, 1, 0.85));
        cairo_fill(cr);
      }
      break;
    case 2:  // rooftop rail
      cairo_rectangle(cr, 0, 1400, W, 16);
      SetColor(cr, Hex(0x8a8aa8));
      cairo_fill(cr);
      // The posts reuse the rail's colour, since filling clears the path but keeps the source.
      for (int x = 20; x < W; x += 90) {
        cairo_rectangle(cr, x, 1340, 10, 70);
        cairo_fill(cr);
      }
      break;
    case 3:  // grass tufts and fireflies
      for (int i = 0; i < 60; ++i) {
        double x = rng.Range(0, W), y = rng.Range(1430, 1900);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 8, y - 30);
        cairo_line_to(cr, x + 16, y);
        SetColor(cr, Hex(0x2a5a1a));
        cairo_fill(cr);
      }
      for (int i = 0; i < 25; ++i) {
        double x = rng.Range(0, W), y = rng.Range(900, 1500);
        // The gradient is placed in canvas coordinates, so each firefly needs its own.
        SetRadialGradient(cr, x, y, 16, Hex(0xf8ff9a, 0.9), Hex(0xf8ff9a, 0));
        cairo_arc(cr, x, y, 16, 0, 2 * PI);
        cairo_fill(cr);
      }
      break;
    case 4:  // shells and a palm shadow
      for (int i = 0; i < 10; ++i) {
        Ellipse(cr, rng.Range(50, W - 50), rng.Range(1480, 1880), 18, 12);
        SetColor(cr, Hex(0xffe8e0));
        cairo_fill(cr);
      }
      break;
    case 5:  // snowflakes over the field
      for (int i = 0; i < 140; ++i) {
        cairo_arc(cr, rng.Range(0, W), rng.Range(0, H), rng.Range(2, 6), 0, 2 * PI);
        SetColor(cr, {1, 1, 1, 0.8});
        cairo_fill(cr);
      }
      break;
    default:  // neon grid floor
      SetColor(cr, Hex(0xff3ad8, 0.6));
      cairo_set_line_width(cr, 3);
      for (int k = 0; k < 8; ++k) {
        // The power crowds the lines towards the horizon: the first gap is about 22 px, the last
        // about 109.
        double y = top + std::pow(k / 7.0, 1.6) * (H - top);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
      }
      // Spacing grows from 30 px at the horizon to 150 at the bottom edge, so the lines all point
      // to one vanishing point at (540, 1295).
      for (int k = -8; k <= 8; ++k) {
        cairo_move_to(cr, W / 2.0 + k * 30, top);
        cairo_line_to(cr, W / 2.0 + k * 150, H);
      }
      // One stroke for the whole grid keeps the 0.6 alpha even where lines cross.
      cairo_stroke(cr);
      break;
  }
}

// Draws each layer once and uses it twice: as a sprite of its own and, halved, as part of the
// preview. names and draw are matched by index and must run from back to front, because both the
// preview and the sort orders -30, -20, -10 follow the loop.
void WriteBackground(Output& out, int n) {
  const char* names[3] = {"sky", "far", "front"};
  void (*draw[3])(cairo_t*, int) = {Sky, Far, Front};
  Canvas picture(W / 2, H / 2);
  nlohmann::json children = nlohmann::json::array();
  for (int layer = 0; layer < 3; ++layer) {
    Canvas c(W, H);
    draw[layer](c.cr(), n);
    std::string path = "Background/Layers/week" + std::to_string(n) + "_" + names[layer];
    WriteSprite(out, path, c);
    children.push_back(SpriteNode(names[layer], path, 0, 0, -30 + layer * 10));
    cairo_save(picture.cr());
    // The scale must be set before the source, since cairo fixes a source to the coordinates in
    // force when it is set. The save and restore stop it from adding up, or the second layer would
    // be drawn at a quarter size.
    cairo_scale(picture.cr(), 0.5, 0.5);
    cairo_set_source_surface(picture.cr(), c.surface(), 0, 0);
    cairo_paint(picture.cr());
    cairo_restore(picture.cr());
  }
  // This path and the template's differ only in the case of the W, so keep the spelling exact in
  // references.
  WriteSprite(out, "Background/week" + std::to_string(n), picture);
  WriteTemplate(out, "Background/Week" + std::to_string(n),
                {{"name", "Week" + std::to_string(n)}, {"position", {0, 0, 0}}, {"children", children}});
}

}  // namespace

// Queues one independent task per background. n is captured by value because the task may run
// after the loop variable is gone. BG_SKINS may not exceed 7, the size of the colour tables in Sky
// and Front.
void AddBackgroundTasks(TaskList& tasks) {
  for (int n = 0; n < BG_SKINS; ++n)
    tasks.push_back(
        {"backgrounds", "background " + std::to_string(n), 4, [n](Output& out) { WriteBackground(out, n); }});
}

}  // namespace assetgen

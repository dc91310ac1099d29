// Icon sheets "icon", "iconv2", "iconv4" and "iconv7": a round badge with the character's
// head, sprite name = character key. The shaded opponents are in "icon", the flat ones in
// "iconv2", the player figures in "iconv4" and "Boyfriend" in "iconv7". The sheet "icon_ink" holds
// every key again as white ink for a tint: the badge's rim and the head, opaque where the picture
// is dark, so a black tint prints the face instead of covering a disc.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art.h"
#include "figures.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr int SIZE = 150;

std::string SheetOf(const std::string& key) {
  if (key == "Boyfriend") return "iconv7";
  if (FigureOf(key).player) return "iconv4";
  if (key.find("2D") != std::string::npos) return "iconv2";
  return "icon";
}

CanvasPtr Icon(const std::string& key) {
  auto c = std::make_unique<Canvas>(SIZE, SIZE);
  cairo_t* cr = c->cr();
  FigureSpec s = FigureOf(key);
  cairo_arc(cr, SIZE / 2.0, SIZE / 2.0, SIZE / 2.0 - 4, 0, 2 * 3.14159265358979);
  SetRadialGradient(cr, SIZE / 2.0, SIZE * 0.4, SIZE / 2.0, Lighter(s.accent, 0.5),
                    Darker(s.rainbow ? Hex(0x8a70e0) : s.body, 0.3));
  cairo_fill_preserve(cr);
  SetColor(cr, s.style == FigureStyle::Flat ? Rgba{0.07, 0.06, 0.1, 1} : Rgba{1, 1, 1, 0.9});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  Pose p;
  p.mouth = 0.4;
  DrawHead(cr, s, SIZE / 2.0, SIZE * 0.53, SIZE * 0.33, p);
  return c;
}

// The head without the disc, turned into white of the picture's darkness (at least a quarter
// opaque inside the head), under the badge's rim at full strength.
CanvasPtr InkIcon(const std::string& key) {
  auto c = std::make_unique<Canvas>(SIZE, SIZE);
  cairo_t* cr = c->cr();
  Pose p;
  p.mouth = 0.4;
  DrawHead(cr, FigureOf(key), SIZE / 2.0, SIZE * 0.53, SIZE * 0.33, p);
  cairo_surface_t* surface = c->surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < SIZE; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < SIZE; ++x) {
      const uint32_t px = row[x];
      const double a = (px >> 24) / 255.0;
      if (a <= 0) continue;
      // Premultiplied: the straight colour is the channel over alpha.
      const double r = ((px >> 16) & 255) / 255.0 / a, g = ((px >> 8) & 255) / 255.0 / a,
                   b = (px & 255) / 255.0 / a;
      const double light = std::clamp(0.299 * r + 0.587 * g + 0.114 * b, 0.0, 1.0);
      const auto v = static_cast<uint32_t>(std::lround(255.0 * a * (0.25 + 0.75 * (1.0 - light))));
      row[x] = v << 24 | v << 16 | v << 8 | v;
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_arc(cr, SIZE / 2.0, SIZE / 2.0, SIZE / 2.0 - 5, 0, 2 * 3.14159265358979);
  SetColor(cr, {1, 1, 1, 1});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  return c;
}

}  // namespace

void AddIconTasks(TaskList& tasks) {
  tasks.push_back({"icons", "icon sheets", 2, [](Output& out) {
                     for (const char* sheetName : {"icon", "iconv2", "iconv4", "iconv7"}) {
                       SheetBuilder sheet(sheetName, 1024);
                       for (const auto& key : AllFigureKeys())
                         if (SheetOf(key) == sheetName) sheet.Add(key, Icon(key));
                       sheet.Write(out);
                     }
                     SheetBuilder ink("icon_ink", 2048);
                     for (const auto& key : AllFigureKeys()) ink.Add(key, InkIcon(key));
                     ink.Write(out);
                   }});
}

}  // namespace assetgen

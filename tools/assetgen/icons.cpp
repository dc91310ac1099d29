// Icon sheets "icon", "iconv2", "iconv4" and "iconv7": a round badge with the character's
// head, sprite name = character key. The shaded opponents are in "icon", the flat ones in
// "iconv2", the player figures in "iconv4" and "Boyfriend" in "iconv7".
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

}  // namespace

void AddIconTasks(TaskList& tasks) {
  tasks.push_back({"icons", "icon sheets", 2, [](Output& out) {
                     for (const char* sheetName : {"icon", "iconv2", "iconv4", "iconv7"}) {
                       SheetBuilder sheet(sheetName, 1024);
                       for (const auto& key : AllFigureKeys())
                         if (SheetOf(key) == sheetName) sheet.Add(key, Icon(key));
                       sheet.Write(out);
                     }
                   }});
}

}  // namespace assetgen

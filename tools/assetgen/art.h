// Drawing kit for the art groups: colours, a cairo canvas that encodes to PNG bytes, common
// paths (rounded boxes, stars, arrows), text in the bundled font, and writers for the engine's
// sprite sheets, animation sets and template objects (docs/resource-formats.md).
#pragma once

#include <cairo.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "output.h"

namespace assetgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// Hue in degrees (any value), saturation and value 0..1.
Rgba Hsv(double hue, double sat, double val, double alpha = 1);
Rgba Hex(unsigned rgb, double alpha = 1);
Rgba Mix(const Rgba& a, const Rgba& b, double t);
Rgba Lighter(const Rgba& c, double amount);  // towards white, 0..1
Rgba Darker(const Rgba& c, double amount);   // towards black, 0..1
Rgba WithAlpha(const Rgba& c, double alpha);

// An ARGB image surface with its drawing context; transparent when created.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The picture as PNG bytes: no time stamp, so equal pixels give equal bytes.
  std::string Png() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

using CanvasPtr = std::unique_ptr<Canvas>;

void SetColor(cairo_t* cr, const Rgba& c);
// A vertical linear gradient from `top` at y0 to `bottom` at y1 as the source.
void SetVerticalGradient(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom);
// A radial gradient from `inner` at the centre to `outer` at radius r as the source.
void SetRadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg);
void Polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotDeg);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with `fill`, then strokes it with `line` of `width` (skipped when 0).
void FillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width);

enum class Align { Left, Centre, Right };
// Draws text in DejaVu Sans with its baseline centre/left/right at (x, y); optional outline.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, const Rgba& color,
              Align align = Align::Centre, double outline = 0, const Rgba& outlineColor = {0, 0, 0, 1});
// Width of a text as DrawText would draw it.
double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold);

// Writes a single picture as a sprite resource (path + ".png").
void WriteSprite(Output& out, const std::string& path, const Canvas& c);

// Collects named frames and writes them as one sprite sheet: path + ".png" and
// path + ".sheet.json", frames packed in rows in the order added, 2 px apart. A trimmed sheet
// cuts each frame down to its visible pixels and a transparent margin, with the pivot moved so
// the frame draws where it did, and packs the tallest frames first (the json keeps the order).
class SheetBuilder {
 public:
  explicit SheetBuilder(std::string path, int maxWidth = 2048) : path_(std::move(path)), maxWidth_(maxWidth) {}
  // Frames are trimmed to their pixels of any alpha and `margin` pixels around them.
  SheetBuilder& Trimmed(int margin = 2) {
    trimMargin_ = margin;
    return *this;
  }
  // pivot relative to the frame, (0, 0) bottom-left.
  void Add(const std::string& name, CanvasPtr frame, double pivotX = 0.5, double pivotY = 0.5);
  // The sprite reference of a frame added under that name ("path#name").
  std::string Ref(const std::string& name) const { return path_ + "#" + name; }
  const std::string& Path() const { return path_; }
  void Write(Output& out);

 private:
  struct Item {
    std::string name;
    CanvasPtr canvas;
    double pivotX, pivotY;
  };
  std::string path_;
  int maxWidth_;
  int trimMargin_ = -1;  // < 0: frames kept whole
  std::vector<Item> items_;
};

struct AnimState {
  std::string name;
  double fps = 12;
  bool loop = false;
  std::vector<std::string> frames;  // sprite references
};

// Writes path + ".anim.json".
void WriteAnimationSet(Output& out, const std::string& path, const std::string& defaultState,
                       const std::vector<AnimState>& states);
// Writes path + ".prefab.json" from a template object tree.
void WriteTemplate(Output& out, const std::string& path, const nlohmann::json& root);

// Template nodes in the engine's format.
nlohmann::json SpriteNode(const std::string& name, const std::string& sprite, double x, double y, int order);
nlohmann::json ImageNode(const std::string& name, const std::string& sprite, double w, double h);

}  // namespace assetgen

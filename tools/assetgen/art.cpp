/*
 * Draws art with cairo and writes it out as PNG sprites, packed sheets, animation sets and prefab
 * templates. A Canvas owns the surface and context; the shape helpers only add to the current
 * path, which FillStroke then paints and clears. Finished canvases are encoded to PNG and handed
 * to Output, which gets the bytes or JSON first and then an entry under the asset path. A sheet is
 * filled frame by frame with Add and packed by one Write, which empties it. Text drawing and
 * measuring share one mutex.
 */
#include "art.h"

#include <zlib.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;

// Cairo's text path goes through shared font caches; one drawer at a time keeps it simple.
std::mutex& TextMutex() {
  static std::mutex m;
  return m;
}

// Highest byte first, the order PNG uses for its integers: 258 becomes 0, 0, 1, 2.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data together, hence the
// joined body. The type must have at least four characters, since exactly four are read.
void Chunk(std::string& png, const char* type, const std::string& data) {
  PutU32(png, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  PutU32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// RGBA rows with the "up" filter, deflated at a fast level: the art is flat colour and soft
// gradients, which this keeps small at a fraction of the default encoder's time.
std::string EncodePng(cairo_surface_t* surface) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* px = cairo_image_surface_get_data(surface);
  // One byte more per row than the pixels need, for the filter type: 2 by 3 pixels take 3 * (8 +
  // 1) = 27 bytes.
  std::vector<unsigned char> raw(size_t(h) * (size_t(w) * 4 + 1));
  // The row above the first one counts as zeros, so the first row is stored unchanged.
  std::vector<unsigned char> prev(size_t(w) * 4, 0), cur(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by cairo's stride, which may be wider than w * 4. Reading whole 32-bit
    // words gives alpha in the top byte on either byte order.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[x];
      unsigned a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
      if (a != 0 && a != 255) {  // cairo stores premultiplied colour
        // Adding half the alpha rounds to nearest: alpha 128 with stored red 64 gives (16320 + 64)
        // / 128 = 128. Alpha 0 is kept out of this branch because it would divide by zero.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      } else if (a == 0) {
        r = g = b = 0;
      }
      unsigned char* c = &cur[size_t(x) * 4];
      c[0] = (unsigned char)r;
      c[1] = (unsigned char)g;
      c[2] = (unsigned char)b;
      c[3] = (unsigned char)a;
    }
    unsigned char* out = &raw[size_t(y) * (size_t(w) * 4 + 1)];
    out[0] = 2;  // up
    // The difference wraps modulo 256, and the decoder's addition wraps back: 10 under 250 is
    // stored as 16, and 250 + 16 = 266 reads as 10.
    for (size_t i = 0; i < cur.size(); ++i) out[i + 1] = (unsigned char)(cur[i] - prev[i]);
    prev.swap(cur);
  }
  // Worst-case room for the output; compress2 replaces size with the length it really used, and
  // the string is cut to that.
  uLongf size = compressBound(uLong(raw.size()));
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, raw.data(), uLong(raw.size()), 3) != Z_OK)
    throw std::runtime_error("PNG encoding failed");
  deflated.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutU32(ihdr, uint32_t(w));
  PutU32(ihdr, uint32_t(h));
  // The explicit length keeps the zero bytes, which would otherwise end the literal early.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filtered, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", deflated);
  Chunk(png, "IEND", "");
  return png;
}

// Changes the context's font state, so both callers wrap it in a save and restore.
void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace

// Hue is in degrees and wraps, so -30 becomes 330. The sixth of the circle picks which channels
// get the strongest part c and the middle part x, and m lifts all three. Hue 30 at full saturation
// and value gives c = 1, x = 0.5, m = 0: (1, 0.5, 0).
Rgba Hsv(double hue, double sat, double val, double alpha) {
  double h = std::fmod(hue, 360.0);
  if (h < 0) h += 360;
  double c = val * sat, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = val - c;
  double r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  return {r + m, g + m, b + m, alpha};
}

Rgba Hex(unsigned rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Alpha is blended along with the colour, and t is not clamped, so values outside 0 to 1
// overshoot.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white end carries the colour's own alpha, so the blend leaves alpha as it was.
Rgba Lighter(const Rgba& c, double amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darker(const Rgba& c, double amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Rgba WithAlpha(const Rgba& c, double alpha) { return {c.r, c.g, c.b, alpha}; }

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // Cairo reports a failed creation through the surface's status and not through a null pointer.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                             " canvas");
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::string Canvas::Png() const {
  // Pending drawing must reach the pixel memory before the encoder reads it directly.
  cairo_surface_flush(surface_);
  return EncodePng(surface_);
}

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void SetVerticalGradient(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so ours can go at once.
  cairo_pattern_destroy(p);
}

// Runs from inner at the centre to outer at r. The radius is kept at 0.01 or more so the two
// circles never coincide.
void SetRadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.01));
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// The radius is cut to half the shorter side, so a box 10 high asked for 8 gets 5 and the corners
// cannot overlap. Cairo joins the four arcs with straight edges; the new sub-path stops a line
// from any earlier point to the first arc.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
  cairo_close_path(cr);
}

// Visits twice as many corners as points, outer and inner in turn. The quarter turn back puts the
// first tip straight up at rotation 0; five points give steps of 36 degrees.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = rotDeg * PI / 180 - PI / 2 + i * PI / points;
    double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    double a = rotDeg * PI / 180 - PI / 2 + i * 2 * PI / sides;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Traces a unit circle under a scaled matrix. Restoring before any stroke keeps the line width
// even, and the path survives the restore. The 0.01 floor keeps the matrix invertible when a
// radius is 0.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void FillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
  SetColor(cr, fill);
  if (width > 0) {
    // Keeps the path for the stroke, which then clears it. The line is centred on the edge, so
    // half its width covers the fill.
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, const Rgba& color,
              Align align, double outline, const Rgba& outlineColor) {
  // The mutex is not recursive: calling TextWidth while it is held would lock it twice on one
  // thread.
  std::lock_guard<std::mutex> lock(TextMutex());
  cairo_save(cr);
  SelectFont(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // y is the baseline and x the anchor. An advance of 100 at x = 200 starts at 200, 150 or 100 for
  // left, centre and right.
  double x0 = align == Align::Left ? x : align == Align::Centre ? x - ext.x_advance / 2 : x - ext.x_advance;
  cairo_move_to(cr, x0, y);
  cairo_text_path(cr, text.c_str());
  if (outline > 0) {
    SetColor(cr, outlineColor);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes down first and the fill covers its inner half, so with an opaque colour a
    // width of 6 shows about 3 outside the letters.
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, color);
  cairo_fill(cr);
  cairo_restore(cr);
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
  std::lock_guard<std::mutex> lock(TextMutex());
  cairo_save(cr);
  SelectFont(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_restore(cr);
  return ext.x_advance;
}

void WriteSprite(Output& out, const std::string& path, const Canvas& c) {
  out.WriteBytes(path + ".png", c.Png());
  out.Add(path, "sprite", path + ".png");
}

// Takes over the frame and holds it until Write. The pivot is a fraction of the whole frame,
// before trimming.
void SheetBuilder::Add(const std::string& name, CanvasPtr frame, double pivotX, double pivotY) {
  items_.push_back({name, std::move(frame), pivotX, pivotY});
}

namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The pixels of any alpha with `margin` around them, inside the canvas; the whole canvas when
// it is fully transparent (a frame keeps its place).
Box VisibleBox(const Canvas& c, int margin) {
  cairo_surface_flush(c.surface());
  const unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  // The box starts inside out, so the first visible pixel sets every edge; x1 still at -1 means
  // none was found.
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < c.width(); ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
  }
  if (x1 < 0) return {0, 0, c.width(), c.height()};
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(c.width() - 1, x1 + margin);
  y1 = std::min(c.height() - 1, y1 + margin);
  // Both edges are inclusive, hence the + 1: columns 10 to 19 with margin 2 become 8 to 21, 14
  // wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

// Packs frames left to right in rows, paints them into one atlas and records each rectangle and
// pivot. An empty builder still writes a 1 by 1 image.
void SheetBuilder::Write(Output& out) {
  constexpr int GAP = 2;
  struct Place {
    int x = 0, y = 0;
    Box src;  // the part of the frame's canvas that goes in
  };
  std::vector<Place> places(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const Canvas& c = *items_[i].canvas;
    places[i].src = trimMargin_ >= 0 ? VisibleBox(c, trimMargin_) : Box{0, 0, c.width(), c.height()};
  }
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first puts frames of like height in one row, which wastes less space; the stable sort
  // keeps ties in the order added. Untrimmed sheets are packed in the order of Add.
  if (trimMargin_ >= 0)
    std::stable_sort(order.begin(), order.end(),
                     [&places](size_t a, size_t b) { return places[a].src.h > places[b].src.h; });
  int x = 0, y = 0, rowH = 0, width = 0;
  for (size_t i : order) {
    const int w = places[i].src.w, h = places[i].src.h;
    // With a limit of 100, widths 40 and 50 sit at 0 and 42; a 30 would start at 94 and end at
    // 124, so it opens a new row. The x > 0 test lets a frame wider than the limit have a row
    // without wrapping forever downwards.
    if (x > 0 && x + w > maxWidth_) {
      x = 0;
      y += rowH + GAP;
      rowH = 0;
    }
    places[i].x = x;
    places[i].y = y;
    x += w + GAP;
    rowH = std::max(rowH, h);
    width = std::max(width, x - GAP);
  }
  int height = y + rowH;
  Canvas atlas(std::max(width, 1), std::max(height, 1));
  nlohmann::json sprites = nlohmann::json::array();
  std::string file = path_.substr(path_.rfind('/') + 1) + ".png";
  // Goes by the order of Add, not of packing, so sorting does not reorder the sprite list.
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& it = items_[i];
    const Place& p = places[i];
    cairo_save(atlas.cr());
    cairo_rectangle(atlas.cr(), p.x, p.y, p.src.w, p.src.h);
    cairo_clip(atlas.cr());
    // Shifts the frame so its box corner lands on the place: box x 8 going to 42 puts the frame's
    // origin at 34. The clip confines the paint to that rectangle.
    cairo_set_source_surface(atlas.cr(), it.canvas->surface(), p.x - p.src.x, p.y - p.src.y);
    cairo_paint(atlas.cr());
    cairo_restore(atlas.cr());
    // The pivot stays on the same pixel of the frame: (0, 0) is the bottom-left corner.
    const double fullW = it.canvas->width(), fullH = it.canvas->height();
    const bool whole = p.src.w == it.canvas->width() && p.src.h == it.canvas->height();
    // Re-expresses the pivot in the trimmed box: 0.5 of a 100-wide frame, cut to 40 from x = 20,
    // is (50 - 20) / 40 = 0.75. It may fall outside 0 to 1 when the pivot lay in a trimmed part.
    const double pivotX = whole ? it.pivotX : (it.pivotX * fullW - p.src.x) / p.src.w;
    // Canvas rows count down but the pivot counts up, so the space trimmed below is subtracted:
    // height 100, box y 10 and height 60 leave 30 under it.
    const double pivotY = whole ? it.pivotY : (it.pivotY * fullH - (fullH - p.src.y - p.src.h)) / p.src.h;
    sprites.push_back(
        {{"name", it.name}, {"x", p.x}, {"y", p.y}, {"w", p.src.w}, {"h", p.src.h}, {"pivot", {pivotX, pivotY}}});
  }
  out.WriteBytes(path_ + ".png", atlas.Png());
  out.WriteJson(path_ + ".sheet.json", {{"image", file}, {"sprites", sprites}}, 0);
  out.Add(path_, "sheet", path_ + ".sheet.json");
  items_.clear();
}

void WriteAnimationSet(Output& out, const std::string& path, const std::string& defaultState,
                       const std::vector<AnimState>& states) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& s : states)
    list.push_back({{"name", s.name}, {"fps", s.fps}, {"loop", s.loop}, {"frames", s.frames}});
  out.WriteJson(path + ".anim.json", {{"default", defaultState}, {"states", list}}, 0);
  out.Add(path, "anim", path + ".anim.json");
}

void WriteTemplate(Output& out, const std::string& path, const nlohmann::json& root) {
  out.WriteJson(path + ".prefab.json", root, 1);
  out.Add(path, "prefab", path + ".prefab.json");
}

// The JSON library turns a braced list of pairs led by strings into an object and other lists into
// arrays, so the position becomes an array of three.
nlohmann::json SpriteNode(const std::string& name, const std::string& sprite, double x, double y, int order) {
  return {{"name", name},
          {"position", {x, y, 0}},
          {"sprite", {{"sprite", sprite}, {"color", {1, 1, 1, 1}}, {"order", order}}}};
}

// Centred on its pivot and set not to take the pointer.
nlohmann::json ImageNode(const std::string& name, const std::string& sprite, double w, double h) {
  return {{"name", name},
          {"rect", {{"size", {w, h}}, {"pivot", {0.5, 0.5}}}},
          {"image", {{"sprite", sprite}, {"color", {1, 1, 1, 1}}, {"raycastTarget", false}}}};
}

}  // namespace assetgen

/*
 * Builds one picture out of parts of PNG files, going through the sources from top to bottom once.
 * PackTrimmed copies each wanted rectangle aside as its rows pass, trims it when its last row is
 * in and puts it on a shelf of the new picture. FlattenLayers reads files of equal size in step
 * and blends each row from the bottom layer up. Both fill out at the very end, so a failure leaves
 * it as it was, while rects may be partly filled in by then.
 */
#include "platform/resources/picture_packing.h"

#include "platform/render/image_io.h"

#include <algorithm>
#include <memory>

namespace platform {

namespace {
constexpr int GAP = 1;  // transparent pixels between packed parts, so filtering never bleeds

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}
}  // namespace

bool PackTrimmed(const std::string& file, std::vector<PackedRect>& rects, Texture& out, std::string* error) {
  PngRows rows;
  if (!rows.Open(file, error)) return false;
  const int width = rows.width();
  int lastRow = 0;
  size_t heights = 0;
  int widest = 1;
  for (const PackedRect& r : rects) {
    // The far edges are tested by subtraction, so large values cannot overflow: in a picture 100
    // wide, a rectangle 40 wide may start at 60 at most. The copying below relies on this and has
    // no bounds test of its own.
    if (r.srcW <= 0 || r.srcH <= 0 || r.srcX < 0 || r.srcY < 0 || r.srcX > width - r.srcW ||
        r.srcY > rows.height() - r.srcH)
      return Fail(error, file + ": a packed rectangle lies outside the picture");
    lastRow = std::max(lastRow, r.srcY + r.srcH);
    // Adds up the case where each part stays untrimmed and has a shelf to itself, the tallest the
    // result can get.
    heights += static_cast<size_t>(r.srcH + GAP);
    widest = std::max(widest, r.srcW);
  }
  // Shelves as wide as the sheet. The pixels grow shelf by shelf inside room reserved for the
  // worst case, which is address space only until rows are written.
  const int atlasWidth = std::max(widest, std::min(width, 2048));
  const size_t stride = static_cast<size_t>(atlasWidth) * 4;
  std::vector<uint8_t> pixels;
  pixels.reserve(stride * heights);
  int shelfX = 0, shelfY = 0, shelfH = 0;

  struct Open {
    // Parts are finished in the order of their last rows, not in list order, so each remembers its
    // place in rects.
    size_t index;
    std::vector<uint8_t> rows;  // the whole source rectangle while it is read
  };
  std::vector<Open> open;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  for (int y = 0; y < lastRow; ++y) {
    if (!rows.Next(row.data(), error)) return false;
    // Rectangles may overlap or repeat: each has a buffer of its own, so one row can feed several.
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i].srcY == y)
        open.push_back({i, std::vector<uint8_t>(static_cast<size_t>(rects[i].srcW) * rects[i].srcH * 4)});
    for (auto it = open.begin(); it != open.end();) {
      PackedRect& r = rects[it->index];
      const size_t rectStride = static_cast<size_t>(r.srcW) * 4;
      std::copy_n(row.data() + static_cast<size_t>(r.srcX) * 4, rectStride,
                  it->rows.data() + rectStride * static_cast<size_t>(y - r.srcY));
      if (y != r.srcY + r.srcH - 1) {
        ++it;
        continue;
      }
      // The rectangle is complete: find what is visible of it and place that on a shelf.
      int x0 = r.srcW, y0 = r.srcH, x1 = -1, y1 = -1;
      for (int ry = 0; ry < r.srcH; ++ry) {
        const uint8_t* p = it->rows.data() + rectStride * static_cast<size_t>(ry);
        for (int rx = 0; rx < r.srcW; ++rx) {
          if (p[rx * 4 + 3] == 0) continue;
          x0 = std::min(x0, rx);
          x1 = std::max(x1, rx);
          y0 = std::min(y0, ry);
          y1 = std::max(y1, ry);
        }
      }
      // x1 is still -1 when no pixel has any alpha, and w and h then keep the zeros they start
      // with by default. Visible columns 2 to 5 and rows 3 to 7 give left 2, top 3, w 4 and h 5.
      if (x1 >= 0) {
        r.left = x0;
        r.top = y0;
        r.w = x1 - x0 + 1;
        r.h = y1 - y0 + 1;
        // In a picture 100 wide, a part of 60 moves shelfX to 61; a part of 40 would then end at
        // 101, so it opens a new shelf under the tallest part of this one.
        if (shelfX + r.w > atlasWidth) {
          shelfY += shelfH + GAP;
          shelfX = shelfH = 0;
        }
        r.x = shelfX;
        r.y = shelfY;
        shelfX += r.w + GAP;
        shelfH = std::max(shelfH, r.h);
        pixels.resize(std::max(pixels.size(), stride * static_cast<size_t>(shelfY + shelfH)));
        for (int ry = 0; ry < r.h; ++ry)
          std::copy_n(it->rows.data() + rectStride * static_cast<size_t>(y0 + ry) + static_cast<size_t>(x0) * 4,
                      static_cast<size_t>(r.w) * 4,
                      pixels.data() + stride * static_cast<size_t>(r.y + ry) + static_cast<size_t>(r.x) * 4);
      }
      it = open.erase(it);
    }
  }
  if (pixels.empty()) pixels.resize(4);  // nothing visible at all: one clear pixel
  out.width = atlasWidth;
  out.height = static_cast<int>(pixels.size() / stride);
  // Four bytes are less than a row of a wider picture, so the division gave 0; one by one is the
  // size that matches them.
  if (out.height == 0) {
    out.width = out.height = 1;
  }
  out.rgba = std::move(pixels);
  return true;
}

bool FlattenLayers(const std::vector<std::string>& files, Texture& out, std::string* error) {
  if (files.empty()) return Fail(error, "no layers to flatten");
  std::vector<std::unique_ptr<PngRows>> layers;
  for (const std::string& file : files) {
    layers.push_back(std::make_unique<PngRows>());
    if (!layers.back()->Open(file, error)) return false;
    if (layers.back()->width() != layers.front()->width() || layers.back()->height() != layers.front()->height())
      return Fail(error, file + ": the layers differ in size");
  }
  const int width = layers.front()->width();
  const int height = layers.front()->height();
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = pixels.data() + stride * static_cast<size_t>(y);
    // The bottom layer is decoded straight into the result, and the others are blended onto it
    // there.
    if (!layers.front()->Next(dst, error)) return false;
    for (size_t l = 1; l < layers.size(); ++l) {
      if (!layers[l]->Next(row.data(), error)) return false;
      for (int x = 0; x < width; ++x) {
        const uint8_t* s = row.data() + x * 4;
        uint8_t* d = dst + x * 4;
        const int sa = s[3];
        if (sa == 0) continue;
        if (sa == 255) {
          std::copy_n(s, 4, d);
          continue;
        }
        // Straight alpha: out = (s * sa + d * da * (1 - sa)) / outA, in 0..255 steps.
        const int da = d[3] * (255 - sa) / 255;
        const int oa = sa + da;
        // oa is at least sa, which is above 0 here, so the division is defined; oa / 2 rounds to
        // nearest. A color of 200 with alpha 128 over an opaque 100 gives da = 127, oa = 255 and
        // (25600 + 12700 + 127) / 255 = 150.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da + oa / 2) / oa);
        d[3] = static_cast<uint8_t>(oa);
      }
    }
  }
  out.width = width;
  out.height = height;
  out.rgba = std::move(pixels);
  return true;
}

}  // namespace platform

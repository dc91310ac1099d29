// The rasteriser on its own: the same pixels for any number of threads, sampling that never
// leaves the source rect, and quads far off or through the target's edges.
#include "platform/render/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

struct Picture {
  std::vector<uint8_t> rgba;
  RasterSource source;
  Picture(int w, int h, RasterSource::Format format = RasterSource::Format::Rgba) {
    const int bytes = format == RasterSource::Format::Rgba ? 4 : 1;
    rgba.assign(static_cast<size_t>(w * h * bytes), 0);
    source = {rgba.data(), w, h, format};
  }
  void Set(int x, int y, uint32_t rgbaWord) {
    std::memcpy(&rgba[static_cast<size_t>((y * source.width + x) * 4)], &rgbaWord, 4);
  }
};

constexpr uint32_t RED = 0xff0000ff, GREEN = 0xff00ff00;

RasterQuad Rect(float x, float y, float w, float h, const RasterSource* source = nullptr,
                glm::vec4 color = glm::vec4(1.0f)) {
  RasterQuad q;
  q.corners[0] = {x, y};
  q.corners[1] = {x + w, y};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x, y + h};
  q.source = source;
  q.color = color;
  return q;
}

RasterQuad Turned(RasterQuad q, float degrees) {
  const glm::vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  for (glm::vec2& p : q.corners) {
    const glm::vec2 d = p - centre;
    p = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
  return q;
}

uint32_t At(const std::vector<uint8_t>& px, int width, int x, int y) {
  uint32_t v;
  std::memcpy(&v, &px[static_cast<size_t>((y * width + x) * 4)], 4);
  return v;
}

std::vector<uint8_t> Draw(Rasterizer& r, int w, int h, const std::vector<RasterQuad>& quads,
                          glm::vec4 clear = {0, 0, 0, 1}) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 0xcd);
  r.Draw(w, h, clear, quads, px.data());
  return px;
}

TEST(Raster, SamePixelsForAnyNumberOfThreads) {
  Picture checker(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      checker.Set(x, y,
                  ((x + y) % 2) ? 0x80ff8000u : static_cast<uint32_t>(0xff000000u | (x * 16) | (y * 16 << 8)));
  Picture text(20, 8, RasterSource::Format::Coverage);
  for (size_t i = 0; i < text.rgba.size(); ++i) text.rgba[i] = static_cast<uint8_t>(i * 37);
  std::vector<RasterQuad> quads;
  for (int i = 0; i < 60; ++i) {
    const float f = static_cast<float>(i);
    RasterQuad q = Turned(Rect(std::fmod(f * 37.3f, 300.0f) - 40.0f, std::fmod(f * 53.1f, 400.0f) - 40.0f,
                               30.0f + f * 2.1f, 20.0f + f * 1.7f, i % 3 == 2 ? nullptr : &checker.source,
                               {1.0f, 0.2f + 0.013f * f, 0.7f, 0.3f + 0.011f * f}),
                          f * 17.0f);
    if (i % 5 == 0) q.clip = {true, 20, 30, 200, 250};
    if (i % 7 == 0) q.source = &text.source;
    quads.push_back(q);
  }
  Rasterizer one(1), two(2), eight(8);
  const std::vector<uint8_t> a = Draw(one, 257, 333, quads);
  EXPECT_EQ(a, Draw(two, 257, 333, quads));
  EXPECT_EQ(a, Draw(eight, 257, 333, quads));
  EXPECT_EQ(a, Draw(eight, 257, 333, quads));  // and again, with the pool warm
}

TEST(Raster, SamplingStaysInsideTheSourceRect) {
  // An atlas: a green cell between red ones, drawn magnified, turned and mirrored.
  Picture atlas(6, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) atlas.Set(x, y, (x == 2 || x == 3) && y == 1 ? GREEN : RED);
  Rasterizer r(2);
  for (float degrees : {0.0f, 30.0f, 180.0f}) {
    RasterQuad q = Turned(Rect(20.3f, 20.7f, 60.0f, 30.0f, &atlas.source), degrees);
    q.srcX = 2;
    q.srcY = 1;
    q.srcW = 2;
    q.srcH = 1;
    std::swap(q.corners[0], q.corners[1]);  // mirrored
    std::swap(q.corners[2], q.corners[3]);
    const std::vector<uint8_t> px = Draw(r, 100, 80, {q});
    int green = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t p = At(px, 100, x, y);
        EXPECT_EQ(p & 0xff, 0u) << degrees << " degrees, red at " << x << "," << y;
        green += p == GREEN ? 1 : 0;
      }
    EXPECT_NEAR(green, 60 * 30, 130) << degrees;
  }
}

TEST(Raster, EdgesSplitPixelsBetweenNeighbours) {
  // Two half-transparent quads that share an edge at a pixel centre: no pixel drawn twice or
  // missed, upright or turned.
  Rasterizer r(1);
  for (float degrees : {0.0f, 33.0f}) {
    RasterQuad left = Turned(Rect(10.5f, 10.5f, 30.0f, 40.0f, nullptr, {1, 1, 1, 0.5f}), 0);
    RasterQuad right = Rect(40.5f, 10.5f, 30.0f, 40.0f, nullptr, {1, 1, 1, 0.5f});
    const glm::vec2 centre{40.5f, 30.5f};
    for (RasterQuad* q : {&left, &right})
      for (glm::vec2& p : q->corners) {
        const float a = glm::radians(degrees);
        const glm::vec2 d = p - centre;
        p = centre + glm::vec2(std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y);
      }
    const std::vector<uint8_t> px = Draw(r, 90, 70, {left, right}, {0, 0, 0, 1});
    int twice = 0, once = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) {
        const uint32_t v = At(px, 90, x, y) & 0xff;
        twice += v > 150 ? 1 : 0;
        once += v > 100 && v < 150 ? 1 : 0;
      }
    EXPECT_EQ(twice, 0) << degrees;
    EXPECT_NEAR(once, 60 * 40, 40) << degrees;
  }
}

TEST(Raster, QuadsThroughAndFarOffTheEdgesDrawOnlyTheTarget) {
  // A 900 px textured quad turned across a corner of the target, and quads with corners far
  // out: only pixels of the target are written (the sanitizer builds check the reads).
  Picture tex(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      tex.Set(x, y, 0xff000000u | static_cast<uint32_t>(x * 4) | (static_cast<uint32_t>(y * 4) << 8));
  Rasterizer r(4);
  std::vector<RasterQuad> quads = {
      Turned(Rect(-450.0f, -300.0f, 900.0f, 700.0f, &tex.source), 37.0f),
      Turned(Rect(150.0f, 100.0f, 900.0f, 900.0f, &tex.source, {1, 1, 1, 0.5f}), -61.0f),
      Rect(-1e9f, -1e9f, 2e9f, 2e9f, &tex.source),
      Turned(Rect(-3e7f, 50.0f, 6e7f, 3.0f, &tex.source), 0.001f),
      Rect(1e9f, 0.0f, 10.0f, 10.0f),
  };
  RasterQuad thin = Rect(10.0f, 10.0f, 1e-7f, 100.0f, &tex.source);
  quads.push_back(thin);
  const int w = 200, h = 150;
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4) + 64, 0xcd);
  r.Draw(w, h, {0, 0, 0, 1}, quads, px.data());
  for (size_t i = static_cast<size_t>(w * h * 4); i < px.size(); ++i) ASSERT_EQ(px[i], 0xcd);
  EXPECT_EQ(At(px, w, 100, 75) >> 24, 255u);
}

TEST(Raster, SkipsWhatCannotBeDrawn) {
  Picture tex(4, 4);
  Rasterizer r(1);
  RasterQuad nan = Rect(0, 0, 50, 50);
  nan.corners[2].x = std::nanf("");
  RasterQuad inf = Rect(0, 0, 50, 50);
  inf.corners[1].y = INFINITY;
  RasterQuad flat = Rect(0, 0, 50, 0);
  RasterQuad clippedAway = Rect(0, 0, 50, 50);
  clippedAway.clip = {true, 60, 0, 60, 50};
  RasterQuad invisible = Rect(0, 0, 50, 50, nullptr, {1, 1, 1, 0});
  RasterQuad transparent = Rect(0, 0, 50, 50, &tex.source);  // every texel clear
  RasterQuad noPixels = Rect(0, 0, 50, 50);
  RasterSource empty{};
  noPixels.source = &empty;
  const std::vector<uint8_t> px = Draw(r, 64, 64, {nan, inf, flat, clippedAway, invisible, transparent, noPixels});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(px, 64, x, y), 0xff000000u) << x << "," << y;
}

TEST(Raster, BlendsPremultipliedOverWhatIsBelow) {
  Picture half(6, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) half.Set(x, y, 0x800000ffu);  // red at alpha 128, straight
  Rasterizer r(1);
  // Straight red at 50 % over white, drawn 1:1 (copied) and magnified (bilinear): the same.
  const std::vector<uint8_t> px =
      Draw(r, 40, 20, {Rect(0, 0, 6, 2, &half.source), Rect(10, 0, 20, 20, &half.source)}, {1, 1, 1, 1});
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 1}, std::pair{20, 10}}) {
    const uint32_t p = At(px, 40, x, y);
    EXPECT_EQ(p & 0xff, 255u);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 127, 1);
    EXPECT_EQ(p >> 24, 255u);
  }
  const uint32_t untouched = At(px, 40, 7, 5);
  EXPECT_EQ(untouched, 0xffffffffu);
}

TEST(Raster, OnlyAWholeOpaqueCoverHidesWhatIsUnder) {
  Picture opaque(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) opaque.Set(x, y, GREEN);
  opaque.source.opaque = true;
  Rasterizer r(2);
  const int w = 40, h = 40;
  const RasterQuad red = Rect(0, 0, w, h, nullptr, {1, 0, 0, 1});
  RasterQuad narrow = Rect(1, 0, w - 1, h, &opaque.source);  // leaves column 0
  RasterQuad tinted = Rect(0, 0, w, h, &opaque.source, {1, 1, 1, 0.5f});
  RasterQuad clipped = Rect(0, 0, w, h, &opaque.source);
  clipped.clip = {true, 0, 0, w, 20};
  RasterQuad turned = Turned(Rect(-20, -20, w + 40, h + 40, &opaque.source), 10);
  for (const RasterQuad& cover : {narrow, tinted, clipped}) {
    const std::vector<uint8_t> px = Draw(r, w, h, {red, cover});
    int redLeft = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) redLeft += (At(px, w, x, y) & 0xff) > 60 ? 1 : 0;
    EXPECT_GT(redLeft, 0);
  }
  // Leaning by a pixel over 10^12: its left edge stays right of column 0's centres, although its
  // area is within a millionth of its bounds'.
  RasterQuad leaning = Rect(0, 0, 0, 0, nullptr, {0, 1, 0, 1});
  leaning.corners[0] = {1, -40};
  leaning.corners[1] = {1e8f, -40};
  leaning.corners[2] = {1e8f, 1e12f};
  leaning.corners[3] = {-32, 1e12f};
  const std::vector<uint8_t> lean = Draw(r, w, h, {red, leaning});
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(At(lean, w, 0, y), RED) << y;
    ASSERT_EQ(At(lean, w, 1, y), GREEN) << y;
  }

  const std::vector<uint8_t> px = Draw(r, w, h, {red, turned, Rect(0, 0, w, h, nullptr, {0, 0, 1, 0.5f})});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = At(px, w, x, y);
      ASSERT_EQ(p & 0xff, 0u) << x << "," << y;
      ASSERT_NEAR(static_cast<int>((p >> 8) & 0xff), 127, 1);
      ASSERT_NEAR(static_cast<int>((p >> 16) & 0xff), 128, 1);
    }
}

TEST(Raster, AQuadWithACornerTwiceIsItsTriangle) {
  Rasterizer r(1);
  auto quad = [](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    RasterQuad q = Rect(0, 0, 0, 0, nullptr, {0, 1, 0, 1});
    q.corners[0] = a;
    q.corners[1] = b;
    q.corners[2] = c;
    q.corners[3] = d;
    return q;
  };
  const RasterQuad red = Rect(0, 0, 12, 40, nullptr, {1, 0, 0, 1});
  // Its far corner a million pixels out: the triangle covers the whole target.
  const std::vector<uint8_t> wide = Draw(r, 12, 40, {red, quad({0, 0}, {0, 40}, {1e6f, 20}, {1e6f, 20})});
  // A sliver along y = 28.5 that holds no pixel centre: though its corners are all on corners of
  // its bounds, it hides nothing of what is under it.
  const std::vector<uint8_t> over =
      Draw(r, 12, 40, {red, quad({-2.1e9f, -12}, {-2.1e9f, 28.5f}, {28.5f, 28.5f}, {28.5f, 28.5f})});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 12; ++x) {
      ASSERT_EQ(At(wide, 12, x, y), GREEN) << x << "," << y;
      ASSERT_EQ(At(over, 12, x, y), RED) << x << "," << y;
    }
}

TEST(Raster, ClearRunsSkipOnlyClearTexels) {
  // Lone texels at the ends of 32-texel runs, drawn 1:1 from a source rect that does not start
  // on a run: the same pixels with the runs as without.
  Picture tex(100, 3);
  for (int x : {0, 31, 32, 96, 97}) tex.Set(x, 1, x % 2 ? RED : 0x8000ff00u);
  RasterSource withRuns = tex.source;
  const std::vector<uint64_t> runs = AlphaRuns(tex.rgba.data(), 100, 3, 0, &withRuns.runWords);
  withRuns.clearRuns = runs.data();
  EXPECT_EQ(runs[0], 0xfu);  // row 0 is clear
  EXPECT_EQ(runs[1], 0x4u);  // row 1: only texels 64..95 are
  Rasterizer r(1);
  for (const RasterSource* source : {&tex.source, &withRuns}) {
    RasterQuad q = Rect(3, 0, 95, 3, source);  // pixel x shows texel x + 2
    q.srcX = 5;
    q.srcW = 95;
    q.srcH = 3;
    const std::vector<uint8_t> px = Draw(r, 110, 8, {q});
    EXPECT_EQ(At(px, 110, 29, 1), RED);
    EXPECT_EQ(At(px, 110, 30, 1) & 0xff00, 0x8000u);
    EXPECT_EQ(At(px, 110, 94, 1) & 0xff00, 0x8000u);
    EXPECT_EQ(At(px, 110, 95, 1), RED);
    EXPECT_EQ(At(px, 110, 60, 1), 0xff000000u);
  }
}

TEST(Raster, OpaqueRunsHideOnlyWhatLaterCopiesFill) {
  // Layers drawn 1:1 at offsets off the 32-pixel runs: a sky, a veil, and a layer of opaque,
  // half and clear stripes, clipped in part. Knowing the opaque runs changes no pixel.
  const int w = 150, h = 40;
  Picture sky(w, h), layer(w + 20, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      sky.Set(x, y, 0xff000000u | static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 8));
    for (int x = 0; x < w + 20; ++x) {
      const int band = (x + y) / 70 % 3;
      layer.Set(x, y, band == 0 ? 0xff00ff00u : band == 1 ? 0x80ff0000u : 0u);
    }
  }
  std::vector<std::vector<uint64_t>> runs;
  auto withRuns = [&](const Picture& pic) {
    RasterSource s = pic.source;
    runs.push_back(AlphaRuns(pic.rgba.data(), pic.source.width, pic.source.height, 0, &s.runWords));
    s.clearRuns = runs.back().data();
    runs.push_back(AlphaRuns(pic.rgba.data(), pic.source.width, pic.source.height, 255, &s.runWords));
    s.opaqueRuns = runs.back().data();
    return s;
  };
  const RasterSource skyRuns = withRuns(sky), layerRuns = withRuns(layer);
  EXPECT_NE(runs.back()[0], 0u);  // the layer has whole opaque runs
  auto list = [&](const RasterSource* s, const RasterSource* l) {
    RasterQuad front = Rect(-7, 3, w + 20, h, l);
    front.clip = {true, 0, 0, 120, h};
    return std::vector<RasterQuad>{Rect(0, 0, w, h, s), Rect(0, 0, w, h, nullptr, {0, 0, 1, 0.3f}),
                                   Rect(5, -2, w + 20, h, l), front};
  };
  Rasterizer r(2);
  EXPECT_EQ(Draw(r, w, h, list(&sky.source, &layer.source)), Draw(r, w, h, list(&skyRuns, &layerRuns)));
}

}  // namespace
}  // namespace platform

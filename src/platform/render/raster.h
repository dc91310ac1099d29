#pragma once
// A software rasteriser for what the game draws: solid and textured quads (four corners, any
// affine transform), tinted, alpha blended, clipped to a rect. The target is cut into bands of
// rows; a fixed pool of threads takes bands in turn and draws each band's quads back to front,
// so the pixels are the same whatever the number of threads.
//
// Textures are read where they are (straight-alpha RGBA8, or 8-bit coverage for rendered text)
// and premultiplied per sample; nothing is copied. Sampling is bilinear, clamped to the quad's
// source rect; a quad drawn 1:1 on whole pixels copies its texels. The target holds
// src + dst * (1 - src alpha) per channel, src premultiplied.
#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct RasterSource {
  enum class Format : uint8_t { Rgba, Coverage };
  const uint8_t* pixels = nullptr;  // width * height texels, rows top to bottom, tightly packed
  int width = 0, height = 0;
  Format format = Format::Rgba;
  bool opaque = false;  // every texel's alpha is 255: what it covers need not be drawn
  // Optional, Rgba only: a bit per run of ALPHA_RUN texels of a row, runWords 64-bit words a
  // row. clearRuns: every texel of the run has alpha 0, so the run is skipped unread;
  // opaqueRuns: every texel has alpha 255, so what a 1:1 quad puts there hides what is under it.
  const uint64_t* clearRuns = nullptr;
  const uint64_t* opaqueRuns = nullptr;
  int runWords = 0;

  static constexpr int ALPHA_RUN = 32;
};

// The run bits of straight RGBA8 pixels for RasterSource: a bit set for each run of ALPHA_RUN
// texels whose alphas are all `alpha`, runWords words a row.
std::vector<uint64_t> AlphaRuns(const uint8_t* rgba, int width, int height, uint8_t alpha, int* runWords);

// Whole pixels x0 <= x < x1, y0 <= y < y1 drawn at most; enabled false: no limit.
struct RasterClip {
  bool enabled = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct RasterQuad {
  // Output pixels, top-left, top-right, bottom-right, bottom-left of the source rect.
  glm::vec2 corners[4];
  const RasterSource* source = nullptr;        // null: a solid of `color`
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texels; srcW or srcH <= 0: the whole source
  glm::vec4 color{1.0f};                       // straight RGBA multiplier, 0..1
  RasterClip clip;
};

class Rasterizer {
 public:
  // threads <= 0: DefaultThreads().
  explicit Rasterizer(int threads = 0);
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // HYMNAL_RASTER_THREADS if set to 1..64, else the hardware's threads, at most 8.
  static int DefaultThreads();
  int threads() const;

  // Fills rgba (width * height * 4 bytes, RGBA) with clear and draws quads over it in order.
  // Quads with corners that are not finite, no area, or nothing on the target are skipped; the
  // sources must stay alive until it returns.
  void Draw(int width, int height, const glm::vec4& clear, const std::vector<RasterQuad>& quads, uint8_t* rgba);

  // Rows per band.
  static constexpr int BAND_ROWS = 16;

  struct Prim;

 private:
  struct Pool;
  void DrawBands(uint32_t frame);
  void DrawBand(int band);

  std::vector<Prim> prims_;
  int width_ = 0, height_ = 0;
  uint32_t clear_ = 0;
  uint8_t* target_ = nullptr;
  bool occlusion_ = false;         // some copy has opaque runs that may hide what is under it
  uint32_t frame_ = 0;             // frames drawn
  std::atomic<uint64_t> next_{0};  // frame << 32 | bands << 16 | the next band to take
  std::atomic<int> bandsDone_{0};
  std::unique_ptr<Pool> pool_;
};

}  // namespace platform

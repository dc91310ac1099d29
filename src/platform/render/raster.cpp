// Sections: quad set-up (edges, texel mapping, fast-path choice), the pool of threads, spans
// (solid, copied, bilinear, coverage).
#include "platform/render/raster.h"

#include "platform/util/assert.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

struct Rasterizer::Prim {
  enum class Kind : uint8_t { Solid, Copy, Bilinear, Coverage };
  Kind kind = Kind::Solid;
  bool plainTint = false;  // tint is opaque white: texels need no multiply
  bool hides = false;      // an upright rect of opaque pixels: what is under it is not drawn
  int edgeCount = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;             // pixels, half-open, inside the target and the clip
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // the corners' bounds, pixels
  // Inside where a * x + b * y + c >= 0 (> 0 on the edges that close the half-open rule).
  double ea[4], eb[4], ec[4];
  uint32_t color = 0;  // solid: premultiplied colour; textured: premultiplied tint
  const uint8_t* pixels = nullptr;
  int stride = 0;                          // texels per row
  int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;  // texels sampled, inclusive
  // Texel coordinates at a pixel's centre: s = s0 + dsdx * x + dsdy * y (x, y the pixel's
  // integer index; the centre's half is folded into s0, t0).
  double s0 = 0, dsdx = 0, dsdy = 0, t0 = 0, dtdx = 0, dtdy = 0;
  int copyDx = 0, copyDy = 0;  // copy: texel = (x + copyDx, y + copyDy)
  const uint64_t* clearRuns = nullptr;
  const uint64_t* opaqueRuns = nullptr;  // only where the tint is plain
  int runWords = 0;
};

namespace {

uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// x / 255 rounded, for x <= 255 * 255 + 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

uint32_t Premultiplied(const glm::vec4& c) {
  const uint32_t a = ToByte(c.a);
  return Pack(Div255(ToByte(c.r) * a), Div255(ToByte(c.g) * a), Div255(ToByte(c.b) * a), a);
}

// The first whole pixel whose centre is at or right of x.
inline double FirstCentre(double x) { return std::ceil(x - 0.5); }

int ClampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

struct Affine {
  double s0, dsdx, dsdy, t0, dtdx, dtdy;
};

// The affine map that takes points p[i] to texel coordinates uv[i]; false if the points are in a
// line.
bool SolveAffine(const glm::dvec2 p[3], const glm::dvec2 uv[3], Affine& out) {
  const glm::dvec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
  const double det = e1.x * e2.y - e1.y * e2.x;
  if (!(std::abs(det) > 1e-9)) return false;
  const glm::dvec2 f1 = uv[1] - uv[0], f2 = uv[2] - uv[0];
  // (x, y) - p0 = a * e1 + b * e2, uv = uv0 + a * f1 + b * f2.
  const double adx = e2.y / det, ady = -e2.x / det, bdx = -e1.y / det, bdy = e1.x / det;
  out.dsdx = f1.x * adx + f2.x * bdx;
  out.dsdy = f1.x * ady + f2.x * bdy;
  out.dtdx = f1.y * adx + f2.y * bdx;
  out.dtdy = f1.y * ady + f2.y * bdy;
  out.s0 = uv[0].x - out.dsdx * p[0].x - out.dsdy * p[0].y;
  out.t0 = uv[0].y - out.dtdx * p[0].x - out.dtdy * p[0].y;
  return true;
}

bool Near(double a, double b, double eps) { return std::abs(a - b) <= eps; }

bool IsWhole(double v) { return Near(v, std::round(v), 1.0 / 1024.0); }

}  // namespace

// ---- The pool of threads ------------------------------------------------------------------

// Workers sleep until a frame is published, then take bands with the calling thread. A band is
// claimed by a compare-and-swap on (frame, bands, next band), so a worker that wakes late finds
// its frame over and touches nothing; the caller waits for the bands, not for the workers.
struct Rasterizer::Pool {
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable wake, done;
  uint32_t frame = 0;
  bool quit = false;
  Rasterizer* owner = nullptr;

  Pool(Rasterizer* r, int count) : owner(r) {
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
  }
  void Work() {
    uint32_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return quit || frame != seen; });
        if (quit) return;
        seen = frame;
      }
      owner->DrawBands(seen);
    }
  }
  void BandsDone() {
    { std::lock_guard<std::mutex> lock(mutex); }
    done.notify_all();
  }
  // Draws the published frame's bands with the workers; returns when every band is drawn.
  void Run(uint32_t current, int bands) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      frame = current;
    }
    wake.notify_all();
    owner->DrawBands(current);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return owner->bandsDone_.load(std::memory_order_acquire) == bands; });
  }
};

std::vector<uint64_t> AlphaRuns(const uint8_t* rgba, int width, int height, uint8_t alpha, int* runWords) {
  const int runs = (width + RasterSource::ALPHA_RUN - 1) / RasterSource::ALPHA_RUN;
  const int words = (runs + 63) / 64;
  std::vector<uint64_t> bits(static_cast<size_t>(words) * static_cast<size_t>(std::max(height, 0)), 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int r = 0; r < runs; ++r) {
      const int x0 = r * RasterSource::ALPHA_RUN, x1 = std::min(width, x0 + RasterSource::ALPHA_RUN);
      bool all = true;
      for (int x = x0; x < x1 && all; ++x) all = row[x * 4 + 3] == alpha;
      if (all)
        bits[static_cast<size_t>(y) * static_cast<size_t>(words) + static_cast<size_t>(r / 64)] |= uint64_t{1}
                                                                                                   << (r % 64);
    }
  }
  *runWords = words;
  return bits;
}

int Rasterizer::DefaultThreads() {
  if (const char* env = std::getenv("HYMNAL_RASTER_THREADS")) {
    const int n = std::atoi(env);
    if (n >= 1 && n <= 64) return n;
  }
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hw, 1, 8);
}

Rasterizer::Rasterizer(int threads) {
  const int n = threads > 0 ? threads : DefaultThreads();
  pool_ = std::make_unique<Pool>(this, n - 1);
}

Rasterizer::~Rasterizer() = default;

int Rasterizer::threads() const { return static_cast<int>(pool_->workers.size()) + 1; }

// ---- Quad set-up ----------------------------------------------------------------------------

namespace {

// Edges of the convex polygon p[0..n) (either winding), oriented inside-positive, with the
// half-open rule: ties count on left and top edges only. Two corners at one point make no edge
// (a quad with a corner twice is its triangle). False if it has no area.
bool SetEdges(const glm::dvec2* p, int n, Rasterizer::Prim& prim) {
  double area = 0.0;
  for (int i = 0; i < n; ++i) {
    const glm::dvec2 a = p[i], b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  if (!(std::abs(area) > 1e-9)) return false;
  const double sign = area > 0 ? 1.0 : -1.0;
  int edges = 0;
  for (int i = 0; i < n; ++i) {
    const glm::dvec2 a = p[i], b = p[(i + 1) % n];
    if (a == b) continue;
    const double ea = -(b.y - a.y) * sign, eb = (b.x - a.x) * sign;
    prim.ea[edges] = ea;
    prim.eb[edges] = eb;
    prim.ec[edges] = -(ea * a.x + eb * a.y);
    ++edges;
  }
  prim.edgeCount = edges;
  return true;
}

}  // namespace

void Rasterizer::Draw(int width, int height, const glm::vec4& clear, const std::vector<RasterQuad>& quads,
                      uint8_t* rgba) {
  width_ = width;
  height_ = height;
  target_ = rgba;
  clear_ = Pack(ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  prims_.clear();
  if (width <= 0 || height <= 0) return;

  for (const RasterQuad& q : quads) {
    bool finite = true;
    for (const glm::vec2& c : q.corners) finite = finite && std::isfinite(c.x) && std::isfinite(c.y);
    if (!finite) continue;
    Prim prim;
    prim.x0 = 0;
    prim.y0 = 0;
    prim.x1 = width;
    prim.y1 = height;
    if (q.clip.enabled) {
      prim.x0 = std::max(prim.x0, q.clip.x0);
      prim.y0 = std::max(prim.y0, q.clip.y0);
      prim.x1 = std::min(prim.x1, q.clip.x1);
      prim.y1 = std::min(prim.y1, q.clip.y1);
    }
    double minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const glm::vec2& c : q.corners) {
      minX = std::min<double>(minX, c.x);
      maxX = std::max<double>(maxX, c.x);
      minY = std::min<double>(minY, c.y);
      maxY = std::max<double>(maxY, c.y);
    }
    prim.x0 = std::max(prim.x0, ClampToInt(std::ceil(minX - 0.5), -1, width));
    prim.x1 = std::min(prim.x1, ClampToInt(std::ceil(maxX - 0.5), -1, width));
    prim.y0 = std::max(prim.y0, ClampToInt(std::ceil(minY - 0.5), -1, height));
    prim.y1 = std::min(prim.y1, ClampToInt(std::ceil(maxY - 0.5), -1, height));
    if (prim.x0 >= prim.x1 || prim.y0 >= prim.y1) continue;
    prim.minX = minX;
    prim.minY = minY;
    prim.maxX = maxX;
    prim.maxY = maxY;

    const uint32_t tint = Premultiplied(q.color);
    if ((tint >> 24) == 0) continue;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    if (q.source) {
      const RasterSource& src = *q.source;
      if (!src.pixels || src.width <= 0 || src.height <= 0) continue;
      const bool whole = q.srcW <= 0 || q.srcH <= 0;
      sx = whole ? 0 : std::clamp(q.srcX, 0, src.width - 1);
      sy = whole ? 0 : std::clamp(q.srcY, 0, src.height - 1);
      sw = whole ? src.width : std::clamp(q.srcW, 1, src.width - sx);
      sh = whole ? src.height : std::clamp(q.srcH, 1, src.height - sy);
      prim.pixels = src.pixels;
      const bool rgba = src.format == RasterSource::Format::Rgba;
      prim.clearRuns = rgba ? src.clearRuns : nullptr;
      prim.opaqueRuns = rgba && tint == 0xffffffffu ? src.opaqueRuns : nullptr;
      prim.runWords = src.runWords;
      prim.stride = src.width;
      prim.sx0 = sx;
      prim.sy0 = sy;
      prim.sx1 = sx + sw - 1;
      prim.sy1 = sy + sh - 1;
      prim.color = tint;
      prim.plainTint = tint == 0xffffffffu;
      prim.kind = src.format == RasterSource::Format::Coverage ? Prim::Kind::Coverage : Prim::Kind::Bilinear;
    } else {
      prim.kind = Prim::Kind::Solid;
      prim.color = tint;
    }

    glm::dvec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = {q.corners[i].x, q.corners[i].y};
    const glm::dvec2 uv[4] = {{sx, sy}, {sx + sw, sy}, {sx + sw, sy + sh}, {sx, sy + sh}};
    const double size = std::max(maxX - minX, maxY - minY);
    const glm::dvec2 skew = p[0] + p[2] - p[1] - p[3];
    const bool parallelogram = std::abs(skew.x) + std::abs(skew.y) <= 1e-4 * std::max(1.0, size);
    if (parallelogram) {
      const glm::dvec2 e1 = p[1] - p[0], e2 = p[3] - p[0];
      const double area = std::abs(e1.x * e2.y - e1.y * e2.x), box = (maxX - minX) * (maxY - minY);
      const bool opaque = q.source ? q.source->opaque && prim.plainTint : (tint >> 24) == 255;
      // Upright: a parallelogram to a thousandth of a pixel with every corner on a corner of the
      // bounds. The area alone is not enough: far out, a lean of a whole pixel is a tiny part of
      // the box, and the test above takes a quad thousands of pixels wide with a corner twice
      // (a triangle) for a parallelogram.
      bool upright = std::abs(skew.x) + std::abs(skew.y) <= 1e-3;
      for (const glm::dvec2& c : p)
        upright = upright && (Near(c.x, minX, 1e-3) || Near(c.x, maxX, 1e-3)) &&
                  (Near(c.y, minY, 1e-3) || Near(c.y, maxY, 1e-3));
      prim.hides = opaque && upright && std::abs(area - box) <= 1e-6 * box;
    }
    // A quad that is not a parallelogram is drawn as two triangles, each with its own mapping.
    const int parts = parallelogram ? 1 : 2;
    for (int part = 0; part < parts; ++part) {
      Prim piece = prim;
      bool ok = false;
      Affine m{};
      if (parallelogram) {
        ok = SetEdges(p, 4, piece);
        const glm::dvec2 tp[3] = {p[0], p[1], p[3]}, tuv[3] = {uv[0], uv[1], uv[3]};
        ok = ok && (!q.source || SolveAffine(tp, tuv, m));
      } else {
        const int a = 0, b = part == 0 ? 1 : 2, c = part == 0 ? 2 : 3;
        const glm::dvec2 tp[3] = {p[a], p[b], p[c]}, tuv[3] = {uv[a], uv[b], uv[c]};
        ok = SetEdges(tp, 3, piece) && (!q.source || SolveAffine(tp, tuv, m));
      }
      if (!ok) continue;
      if (q.source) {
        piece.dsdx = m.dsdx;
        piece.dsdy = m.dsdy;
        piece.dtdx = m.dtdx;
        piece.dtdy = m.dtdy;
        piece.s0 = m.s0 + 0.5 * (m.dsdx + m.dsdy);
        piece.t0 = m.t0 + 0.5 * (m.dtdx + m.dtdy);
        // 1:1 on whole pixels: each pixel's centre is a texel's centre, so bilinear is a copy.
        if (piece.kind == Prim::Kind::Bilinear && Near(m.dsdx, 1.0, 1e-6) && Near(m.dtdy, 1.0, 1e-6) &&
            Near(m.dsdy, 0.0, 1e-6) && Near(m.dtdx, 0.0, 1e-6) && IsWhole(piece.s0 - 0.5) &&
            IsWhole(piece.t0 - 0.5)) {
          piece.kind = Prim::Kind::Copy;
          piece.copyDx = static_cast<int>(std::lround(piece.s0 - 0.5));
          piece.copyDy = static_cast<int>(std::lround(piece.t0 - 0.5));
        }
      }
      prims_.push_back(piece);
    }
  }

  occlusion_ = width <= 64 * RasterSource::ALPHA_RUN &&
               std::any_of(prims_.begin(), prims_.end(),
                           [](const Prim& p) { return p.kind == Prim::Kind::Copy && p.opaqueRuns; });
  const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
  HYMNAL_ASSERT(bands <= 0xffff, "a target of at most 65535 bands");
  ++frame_;
  bandsDone_.store(0, std::memory_order_relaxed);
  next_.store(uint64_t{frame_} << 32 | static_cast<uint64_t>(bands) << 16, std::memory_order_release);
  if (pool_->workers.empty()) {
    DrawBands(frame_);
  } else {
    pool_->Run(frame_, bands);
  }
}

void Rasterizer::DrawBands(uint32_t frame) {
  uint64_t v = next_.load(std::memory_order_acquire);
  for (;;) {
    if ((v >> 32) != frame) return;
    const int bands = static_cast<int>((v >> 16) & 0xffff), band = static_cast<int>(v & 0xffff);
    if (band >= bands) return;
    if (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    DrawBand(band);
    if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) pool_->BandsDone();
    v = next_.load(std::memory_order_acquire);
  }
}

// ---- Spans ----------------------------------------------------------------------------------

namespace {

inline uint32_t Blend(uint32_t src, uint32_t dst) {
  const uint32_t inv = 255 - (src >> 24);
  if (inv == 0) return src;
  const uint32_t r = (src & 0xff) + Div255((dst & 0xff) * inv);
  const uint32_t g = ((src >> 8) & 0xff) + Div255(((dst >> 8) & 0xff) * inv);
  const uint32_t b = ((src >> 16) & 0xff) + Div255(((dst >> 16) & 0xff) * inv);
  const uint32_t a = (src >> 24) + Div255((dst >> 24) * inv);
  return Pack(std::min(r, 255u), std::min(g, 255u), std::min(b, 255u), std::min(a, 255u));
}

inline uint32_t Multiply(uint32_t a, uint32_t b) {
  return Pack(Div255((a & 0xff) * (b & 0xff)), Div255(((a >> 8) & 0xff) * ((b >> 8) & 0xff)),
              Div255(((a >> 16) & 0xff) * ((b >> 16) & 0xff)), Div255((a >> 24) * (b >> 24)));
}

inline uint32_t PremultiplyTexel(uint32_t t) {
  const uint32_t a = t >> 24;
  if (a == 255) return t;
  return Pack(Div255((t & 0xff) * a), Div255(((t >> 8) & 0xff) * a), Div255(((t >> 16) & 0xff) * a), a);
}

#if defined(__SSE2__)

inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two texels widened to 16 bits a channel, premultiplied.
inline __m128i PremultiplyPair(__m128i px) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
  return Div255x8(_mm_mullo_epi16(px, a));
}

// Four premultiplied pixels over four target pixels.
inline __m128i Over4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s0 = _mm_unpacklo_epi8(src, zero), s1 = _mm_unpackhi_epi8(src, zero);
  const __m128i max = _mm_set1_epi16(255);
  const __m128i i0 = _mm_sub_epi16(
      max, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s0, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
  const __m128i i1 = _mm_sub_epi16(
      max, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s1, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
  const __m128i d0 = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), i0));
  const __m128i d1 = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), i1));
  return _mm_packus_epi16(_mm_add_epi16(s0, d0), _mm_add_epi16(s1, d1));
}

// Four straight texels premultiplied, then multiplied by tint (16 bits a channel, twice).
inline __m128i Premultiply4(__m128i t, bool plainTint, __m128i tint) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = PremultiplyPair(_mm_unpacklo_epi8(t, zero)), hi = PremultiplyPair(_mm_unpackhi_epi8(t, zero));
  if (!plainTint) {
    lo = Div255x8(_mm_mullo_epi16(lo, tint));
    hi = Div255x8(_mm_mullo_epi16(hi, tint));
  }
  return _mm_packus_epi16(lo, hi);
}

#endif

void SolidSpan(uint32_t* row, int x0, int x1, uint32_t color) {
  if ((color >> 24) == 255) {
    std::fill(row + x0, row + x1, color);
    return;
  }
  int x = x0;
#if defined(__SSE2__)
  const __m128i src = _mm_set1_epi32(static_cast<int>(color));
  for (; x + 4 <= x1; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(row + x);
    _mm_storeu_si128(at, Over4(src, _mm_loadu_si128(at)));
  }
#endif
  for (; x < x1; ++x) row[x] = Blend(color, row[x]);
}

void CopyRun(const Rasterizer::Prim& p, uint32_t* row, const uint32_t* texels, int x0, int x1) {
  int x = x0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u)), zero = _mm_setzero_si128();
  const __m128i tint = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p.color)), zero);
  const __m128i tint2 = _mm_unpacklo_epi64(tint, tint);
  for (; x + 4 <= x1; x += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + x));
    const __m128i a = _mm_and_si128(t, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
    auto* at = reinterpret_cast<__m128i*>(row + x);
    if (p.plainTint && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
      _mm_storeu_si128(at, t);
      continue;
    }
    _mm_storeu_si128(at, Over4(Premultiply4(t, p.plainTint, tint2), _mm_loadu_si128(at)));
  }
#endif
  for (; x < x1; ++x) {
    const uint32_t t = texels[x];
    const uint32_t a = t >> 24;
    if (a == 0) continue;
    if (a == 255 && p.plainTint) {
      row[x] = t;
      continue;
    }
    uint32_t s = PremultiplyTexel(t);
    if (!p.plainTint) s = Multiply(s, p.color);
    row[x] = Blend(s, row[x]);
  }
}

// [x0, x1) of a copy's row, skipping runs of clear texels unread.
void CopyClearRuns(const Rasterizer::Prim& p, uint32_t* row, const uint32_t* texels, int ty, int x0, int x1) {
  if (!p.clearRuns) return CopyRun(p, row, texels, x0, x1);
  const uint64_t* bits = p.clearRuns + static_cast<size_t>(ty) * static_cast<size_t>(p.runWords);
  constexpr int RUN = RasterSource::ALPHA_RUN;
  for (int x = x0; x < x1;) {
    const int run = (x + p.copyDx) / RUN;
    const int end = std::min(x1, (run + 1) * RUN - p.copyDx);
    if (!((bits[run / 64] >> (run % 64)) & 1)) CopyRun(p, row, texels, x, end);
    x = end;
  }
}

// hidden: the row's runs of ALPHA_RUN target pixels that later quads fill with opaque pixels.
void CopySpan(const Rasterizer::Prim& p, uint32_t* row, int y, int x0, int x1, uint64_t hidden) {
  const int ty = std::clamp(y + p.copyDy, p.sy0, p.sy1);
  // The span stays on the source rect's texels.
  x0 = std::max(x0, p.sx0 - p.copyDx);
  x1 = std::min(x1, p.sx1 + 1 - p.copyDx);
  const uint32_t* texels =
      reinterpret_cast<const uint32_t*>(p.pixels) + static_cast<size_t>(ty) * p.stride + p.copyDx;
  if (hidden == 0) return CopyClearRuns(p, row, texels, ty, x0, x1);
  constexpr int RUN = RasterSource::ALPHA_RUN;
  for (int x = x0; x < x1;) {
    const int k = x / RUN;
    const int end = std::min(x1, (k + 1) * RUN);
    if (!((hidden >> k) & 1)) CopyClearRuns(p, row, texels, ty, x, end);
    x = end;
  }
}

// The runs of ALPHA_RUN pixels of target row y that a copy fills with opaque texels, a pixel in
// from its edges; the target is at most 64 runs wide.
uint64_t OpaqueCover(const Rasterizer::Prim& p, int y) {
  const int ty = y + p.copyDy;
  if (y < p.y0 + 1 || y >= p.y1 - 1 || ty < p.sy0 || ty > p.sy1) return 0;
  const int xs = std::max(p.x0 + 1, p.sx0 - p.copyDx), xe = std::min(p.x1 - 1, p.sx1 + 1 - p.copyDx);
  constexpr int RUN = RasterSource::ALPHA_RUN;
  const uint64_t* bits = p.opaqueRuns + static_cast<size_t>(ty) * static_cast<size_t>(p.runWords);
  uint64_t cover = 0;
  for (int k = (xs + RUN - 1) / RUN; (k + 1) * RUN <= xe; ++k) {
    const int a = (k * RUN + p.copyDx) / RUN, b = (k * RUN + p.copyDx + RUN - 1) / RUN;
    if (((bits[a / 64] >> (a % 64)) & 1) && ((bits[b / 64] >> (b % 64)) & 1)) cover |= uint64_t{1} << k;
  }
  return cover;
}

// Fixed point with 16 fractional bits; sampling positions are clamped to the source rect, so
// no coordinate, however far off, reads outside it.
constexpr int64_t ONE = 1 << 16;

int64_t ToFixed(double v) { return static_cast<int64_t>(std::llround(std::clamp(v, -1e9, 1e9) * ONE)); }

#if defined(__SSE2__)

// The premultiplied bilinear mix of four straight texels, with weights fx, fy in 0..255.
// q holds four straight texels: top-left, top-right, bottom-left, bottom-right.
inline __m128i BilinearQuad(__m128i q, int fx, int fy, bool opaque) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(q, zero), bottom = _mm_unpackhi_epi8(q, zero);
  if (!opaque) {
    top = PremultiplyPair(top);
    bottom = PremultiplyPair(bottom);
  }
  // Low half (256 - f), high half f: ~f + 257 == 256 - f.
  const __m128i lowMask = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
  const __m128i lowAdd = _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257);
  const __m128i wx = _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(static_cast<int16_t>(fx)), lowMask), lowAdd);
  const __m128i wy = _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(static_cast<int16_t>(fy)), lowMask), lowAdd);
  top = _mm_mullo_epi16(top, wx);
  bottom = _mm_mullo_epi16(bottom, wx);
  __m128i h = _mm_add_epi16(_mm_unpacklo_epi64(top, bottom), _mm_unpackhi_epi64(top, bottom));
  h = _mm_mullo_epi16(_mm_srli_epi16(h, 8), wy);
  return _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
}

inline __m128i Bilinear(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, int fx, int fy, bool opaque) {
  return BilinearQuad(
      _mm_set_epi32(static_cast<int>(t11), static_cast<int>(t10), static_cast<int>(t01), static_cast<int>(t00)),
      fx, fy, opaque);
}

inline uint32_t Finish(__m128i s, bool plainTint, __m128i tint, uint32_t dst) {
  if (!plainTint) s = Div255x8(_mm_mullo_epi16(s, tint));
  __m128i sa = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), sa);
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_setzero_si128());
  const __m128i out = _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

#else

inline uint32_t Lerp(uint32_t a, uint32_t b, int f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
    out |= ((ca * static_cast<uint32_t>(256 - f) + cb * static_cast<uint32_t>(f)) >> 8) << shift;
  }
  return out;
}

inline uint32_t BilinearScalar(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, int fx, int fy,
                               const Rasterizer::Prim& p, uint32_t dst) {
  const uint32_t top = Lerp(PremultiplyTexel(t00), PremultiplyTexel(t01), fx);
  const uint32_t bottom = Lerp(PremultiplyTexel(t10), PremultiplyTexel(t11), fx);
  uint32_t src = Lerp(top, bottom, fy);
  if (!p.plainTint) src = Multiply(src, p.color);
  return Blend(src, dst);
}

#endif

void BilinearSpan(const Rasterizer::Prim& p, uint32_t* row, int y, int x0, int x1) {
  const auto* texels = reinterpret_cast<const uint32_t*>(p.pixels);
  const int64_t half = ONE / 2;
  int64_t s = ToFixed(p.s0 + p.dsdx * x0 + p.dsdy * y) - half;
  int64_t t = ToFixed(p.t0 + p.dtdx * x0 + p.dtdy * y) - half;
  const int64_t ds = ToFixed(p.dsdx), dt = ToFixed(p.dtdx);
  const int64_t smin = int64_t{p.sx0} * ONE, smax = int64_t{p.sx1} * ONE;
  const int64_t tmin = int64_t{p.sy0} * ONE, tmax = int64_t{p.sy1} * ONE;
#if defined(__SSE2__)
  const __m128i tint = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p.color)), _mm_setzero_si128());
#endif
  if (dt == 0) {
    // Upright: one pair of source rows for the whole span.
    const int64_t ct = std::clamp(t, tmin, tmax);
    const int iy = static_cast<int>(ct >> 16), iy1 = std::min(iy + 1, p.sy1);
    const int fy = static_cast<int>((ct >> 8) & 0xff);
    const uint32_t* r0 = texels + static_cast<size_t>(iy) * p.stride;
    const uint32_t* r1 = texels + static_cast<size_t>(iy1) * p.stride;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u)), zero = _mm_setzero_si128();
    for (int x = x0; x < x1; ++x, s += ds) {
      const int64_t cs = std::clamp(s, smin, smax);
      const int ix = static_cast<int>(cs >> 16);
      const int fx = static_cast<int>((cs >> 8) & 0xff);
      // Two neighbours of a row in one load, but never past the rect's last texel.
      const __m128i q = ix < p.sx1 ? _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + ix)),
                                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + ix)))
                                   : _mm_set_epi32(static_cast<int>(r1[ix]), static_cast<int>(r1[ix]),
                                                   static_cast<int>(r0[ix]), static_cast<int>(r0[ix]));
      const __m128i a = _mm_and_si128(q, alpha);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
      const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff;
      if (opaque && p.plainTint && fx == 0 && fy == 0) {
        row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(q));
        continue;
      }
      row[x] = Finish(BilinearQuad(q, fx, fy, opaque), p.plainTint, tint, row[x]);
    }
#else
    for (int x = x0; x < x1; ++x, s += ds) {
      const int64_t cs = std::clamp(s, smin, smax);
      const int ix = static_cast<int>(cs >> 16), ix1 = std::min(ix + 1, p.sx1);
      const int fx = static_cast<int>((cs >> 8) & 0xff);
      const uint32_t t00 = r0[ix], t01 = r0[ix1], t10 = r1[ix], t11 = r1[ix1];
      if (((t00 | t01 | t10 | t11) >> 24) == 0) continue;
      if (((t00 & t01 & t10 & t11) >> 24) == 255 && p.plainTint && fx == 0 && fy == 0) {
        row[x] = t00;
        continue;
      }
      row[x] = BilinearScalar(t00, t01, t10, t11, fx, fy, p, row[x]);
    }
#endif
    return;
  }
  for (int x = x0; x < x1; ++x, s += ds, t += dt) {
    const int64_t cs = std::clamp(s, smin, smax), ct = std::clamp(t, tmin, tmax);
    const int ix = static_cast<int>(cs >> 16), iy = static_cast<int>(ct >> 16);
    const int fx = static_cast<int>((cs >> 8) & 0xff), fy = static_cast<int>((ct >> 8) & 0xff);
    const int ix1 = std::min(ix + 1, p.sx1), iy1 = std::min(iy + 1, p.sy1);
    const uint32_t* r0 = texels + static_cast<size_t>(iy) * p.stride;
    const uint32_t* r1 = texels + static_cast<size_t>(iy1) * p.stride;
    const uint32_t t00 = r0[ix], t01 = r0[ix1], t10 = r1[ix], t11 = r1[ix1];
    const uint32_t alphaAll = t00 & t01 & t10 & t11, alphaAny = t00 | t01 | t10 | t11;
    if ((alphaAny >> 24) == 0) continue;
    const bool opaque = (alphaAll >> 24) == 255;
    if (opaque && p.plainTint && fx == 0 && fy == 0) {
      row[x] = t00;
      continue;
    }
#if defined(__SSE2__)
    row[x] = Finish(Bilinear(t00, t01, t10, t11, fx, fy, opaque), p.plainTint, tint, row[x]);
#else
    row[x] = BilinearScalar(t00, t01, t10, t11, fx, fy, p, row[x]);
#endif
  }
}

void CoverageSpan(const Rasterizer::Prim& p, uint32_t* row, int y, int x0, int x1) {
  const int64_t half = ONE / 2;
  int64_t s = ToFixed(p.s0 + p.dsdx * x0 + p.dsdy * y) - half;
  int64_t t = ToFixed(p.t0 + p.dtdx * x0 + p.dtdy * y) - half;
  const int64_t ds = ToFixed(p.dsdx), dt = ToFixed(p.dtdx);
  const int64_t smin = int64_t{p.sx0} * ONE, smax = int64_t{p.sx1} * ONE;
  const int64_t tmin = int64_t{p.sy0} * ONE, tmax = int64_t{p.sy1} * ONE;
  const uint32_t cr = p.color & 0xff, cg = (p.color >> 8) & 0xff, cb = (p.color >> 16) & 0xff, ca = p.color >> 24;
  for (int x = x0; x < x1; ++x, s += ds, t += dt) {
    const int64_t cs = std::clamp(s, smin, smax), ct = std::clamp(t, tmin, tmax);
    const int ix = static_cast<int>(cs >> 16), iy = static_cast<int>(ct >> 16);
    const uint32_t fx = static_cast<uint32_t>((cs >> 8) & 0xff), fy = static_cast<uint32_t>((ct >> 8) & 0xff);
    const int ix1 = std::min(ix + 1, p.sx1), iy1 = std::min(iy + 1, p.sy1);
    const uint8_t* r0 = p.pixels + static_cast<size_t>(iy) * p.stride;
    const uint8_t* r1 = p.pixels + static_cast<size_t>(iy1) * p.stride;
    const uint32_t c00 = r0[ix], c01 = r0[ix1], c10 = r1[ix], c11 = r1[ix1];
    if ((c00 | c01 | c10 | c11) == 0) continue;
    const uint32_t top = (c00 * (256 - fx) + c01 * fx) >> 8;
    const uint32_t bottom = (c10 * (256 - fx) + c11 * fx) >> 8;
    const uint32_t c = (top * (256 - fy) + bottom * fy) >> 8;
    if (c == 0) continue;
    const uint32_t src = Pack(Div255(cr * c), Div255(cg * c), Div255(cb * c), Div255(ca * c));
    row[x] = Blend(src, row[x]);
  }
}

}  // namespace

void Rasterizer::DrawBand(int band) {
  const int y0 = band * BAND_ROWS, y1 = std::min(height_, y0 + BAND_ROWS);
  auto* pixels = reinterpret_cast<uint32_t*>(target_);
  // The last quad that covers the whole band with opaque pixels hides every quad before it, and
  // the clear: its edges are at least a quarter pixel outside every pixel centre of the band.
  size_t first = prims_.size();
  for (size_t i = prims_.size(); i-- > 0;) {
    const Prim& p = prims_[i];
    if (p.hides && p.x0 == 0 && p.x1 == width_ && p.y0 <= y0 && p.y1 >= y1 && p.minX <= 0.25 &&
        p.maxX >= width_ - 0.25 && p.minY <= y0 + 0.25 && p.maxY >= y1 - 0.25) {
      first = i;
      break;
    }
  }
  if (first == prims_.size()) {
    first = 0;
    uint32_t* at = pixels + static_cast<size_t>(y0) * width_;
    const size_t count = static_cast<size_t>(y1 - y0) * static_cast<size_t>(width_);
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i clear = _mm_set1_epi32(static_cast<int>(clear_));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), clear);
#endif
    for (; i < count; ++i) at[i] = clear_;
  }
  // Where later copies fill whole runs of a row with opaque texels, earlier copies skip them:
  // each copy's hidden runs for the band's rows, the last copy's first.
  thread_local std::vector<uint64_t> hidden;
  hidden.clear();
  const bool occlude = occlusion_;
  if (occlude) {
    uint64_t cover[BAND_ROWS] = {};
    for (size_t i = prims_.size(); i-- > first;) {
      const Prim& p = prims_[i];
      if (p.kind != Prim::Kind::Copy) continue;
      hidden.insert(hidden.end(), cover, cover + BAND_ROWS);
      if (!p.opaqueRuns) continue;
      for (int y = std::max(y0, p.y0); y < std::min(y1, p.y1); ++y) cover[y - y0] |= OpaqueCover(p, y);
    }
  }
  size_t copies = hidden.size() / BAND_ROWS;
  for (size_t i = first; i < prims_.size(); ++i) {
    const Prim& p = prims_[i];
    const uint64_t* rowsHidden = nullptr;
    if (occlude && p.kind == Prim::Kind::Copy) rowsHidden = &hidden[--copies * BAND_ROWS];
    const int py0 = std::max(y0, p.y0), py1 = std::min(y1, p.y1);
    for (int y = py0; y < py1; ++y) {
      // The pixels of this row whose centres are inside every edge.
      const double yc = y + 0.5;
      double lo = p.x0, hi = p.x1;
      bool empty = false;
      for (int e = 0; e < p.edgeCount; ++e) {
        const double a = p.ea[e], v = p.eb[e] * yc + p.ec[e];
        if (a > 0.0) {
          lo = std::max(lo, FirstCentre(-v / a));
        } else if (a < 0.0) {
          hi = std::min(hi, FirstCentre(-v / a));
        } else if (p.eb[e] > 0.0 ? v < 0.0 : v <= 0.0) {
          empty = true;
        }
      }
      if (empty || !(lo < hi)) continue;
      const int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
      uint32_t* row = pixels + static_cast<size_t>(y) * width_;
      switch (p.kind) {
        case Prim::Kind::Solid: SolidSpan(row, x0, x1, p.color); break;
        case Prim::Kind::Copy: CopySpan(p, row, y, x0, x1, rowsHidden ? rowsHidden[y - y0] : 0); break;
        case Prim::Kind::Bilinear: BilinearSpan(p, row, y, x0, x1); break;
        case Prim::Kind::Coverage: CoverageSpan(p, row, y, x0, x1); break;
      }
    }
  }
}

}  // namespace platform

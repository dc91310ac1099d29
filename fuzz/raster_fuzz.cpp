// Random quads through the rasteriser: corners anywhere (huge, negative, NaN, infinite, in a line,
// on whole pixels for the copy path), any source rect of any picture, tints, clips, solids and
// sprites, on a small target so that executions stay fast. Each input is drawn by one thread and
// by several into targets that start with different bytes: the pixels must be the same, so no
// pixel may be left undrawn and none may depend on the threads.
#include "platform/render/raster.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using platform::RasterClip;
using platform::Rasterizer;
using platform::RasterQuad;
using platform::RasterSource;

struct Picture {
  std::vector<uint8_t> pixels;
  std::vector<uint64_t> clearRuns, opaqueRuns;
  RasterSource source;
};

float AnyFloat(FuzzedDataProvider& in, float span) {
  static constexpr float SPECIAL[] = {
      0.0f,
      -0.0f,
      0.5f,
      1.0f,
      -1.0f,
      1e9f,
      -1e9f,
      3e38f,
      -3e38f,
      1e-30f,
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::denorm_min(),
      2147483648.0f,
      -2147483904.0f,
  };
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return SPECIAL[in.ConsumeIntegralInRange<size_t>(0, std::size(SPECIAL) - 1)];
    case 1:  // whole and half pixels: the copy and edge-tie paths
      return static_cast<float>(in.ConsumeIntegralInRange<int>(-80, 160)) * 0.5f;
    case 2: return in.ConsumeFloatingPointInRange<float>(-span, 2.0f * span);
    default: return in.ConsumeFloatingPoint<float>();
  }
}

int AnyInt(FuzzedDataProvider& in) {
  static constexpr int SPECIAL[] = {
      0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1 << 30, -(1 << 30)};
  if (in.ConsumeBool()) return SPECIAL[in.ConsumeIntegralInRange<size_t>(0, std::size(SPECIAL) - 1)];
  return in.ConsumeIntegralInRange<int>(-40, 80);
}

glm::vec4 AnyColour(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return glm::vec4(1.0f);  // a plain tint: the fastest paths
  glm::vec4 c;
  for (int i = 0; i < 4; ++i) c[i] = in.ConsumeBool() ? AnyFloat(in, 1.0f) : in.ConsumeProbability<float>();
  return c;
}

void MakePicture(FuzzedDataProvider& in, Picture& p) {
  RasterSource& s = p.source;
  s.width = in.ConsumeIntegralInRange<int>(0, 70);  // past two alpha runs a row
  s.height = in.ConsumeIntegralInRange<int>(0, 20);
  s.format = in.ConsumeBool() ? RasterSource::Format::Rgba : RasterSource::Format::Coverage;
  const size_t texels = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
  const size_t bytes = texels * (s.format == RasterSource::Format::Rgba ? 4 : 1);
  p.pixels.assign(bytes, 0);
  // A fill (clear, opaque or a colour), then some bytes of the input over it.
  const int fill = in.ConsumeIntegralInRange<int>(0, 3);
  for (size_t i = 0; i < bytes; ++i) {
    const bool alpha = s.format == RasterSource::Format::Coverage || i % 4 == 3;
    p.pixels[i] = fill == 0   ? 0
                  : fill == 1 ? (alpha ? 255 : static_cast<uint8_t>(i * 37))
                              : static_cast<uint8_t>(i);
  }
  const size_t patch = in.ConsumeIntegralInRange<size_t>(0, std::min<size_t>(bytes, 64));
  if (patch > 0) {
    const size_t at = in.ConsumeIntegralInRange<size_t>(0, bytes - patch);
    std::vector<uint8_t> b = in.ConsumeBytes<uint8_t>(patch);
    std::memcpy(p.pixels.data() + at, b.data(), b.size());
  }
  s.pixels = p.pixels.empty() ? nullptr : p.pixels.data();
  s.opaque = false;
  s.clearRuns = s.opaqueRuns = nullptr;
  s.runWords = 0;
  if (s.format == RasterSource::Format::Rgba && texels > 0) {
    bool opaque = true;
    for (size_t i = 3; i < bytes && opaque; i += 4) opaque = p.pixels[i] == 255;
    s.opaque = opaque;
    if (in.ConsumeBool()) {
      p.clearRuns = platform::AlphaRuns(s.pixels, s.width, s.height, 0, &s.runWords);
      p.opaqueRuns = platform::AlphaRuns(s.pixels, s.width, s.height, 255, &s.runWords);
      s.clearRuns = p.clearRuns.data();
      s.opaqueRuns = p.opaqueRuns.data();
    }
  }
}

RasterQuad MakeQuad(FuzzedDataProvider& in, const std::vector<Picture>& pictures, int w, int h) {
  RasterQuad q;
  const float span = static_cast<float>(std::max(w, h));
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {  // an upright rect: the copy and hiding paths when on whole pixels
      const float x0 = AnyFloat(in, span), y0 = AnyFloat(in, span);
      const float x1 = AnyFloat(in, span), y1 = AnyFloat(in, span);
      q.corners[0] = {x0, y0};
      q.corners[1] = {x1, y0};
      q.corners[2] = {x1, y1};
      q.corners[3] = {x0, y1};
      break;
    }
    case 1: {  // a parallelogram: rotated, scaled or flat
      const glm::vec2 o{AnyFloat(in, span), AnyFloat(in, span)};
      const glm::vec2 a{AnyFloat(in, span), AnyFloat(in, span)}, b{AnyFloat(in, span), AnyFloat(in, span)};
      q.corners[0] = o;
      q.corners[1] = o + a;
      q.corners[2] = o + a + b;
      q.corners[3] = o + b;
      break;
    }
    default:
      for (glm::vec2& c : q.corners) c = {AnyFloat(in, span), AnyFloat(in, span)};
  }
  if (!pictures.empty() && in.ConsumeBool())
    q.source = &pictures[in.ConsumeIntegralInRange<size_t>(0, pictures.size() - 1)].source;
  if (in.ConsumeBool()) {
    q.srcX = AnyInt(in);
    q.srcY = AnyInt(in);
    q.srcW = AnyInt(in);
    q.srcH = AnyInt(in);
  }
  q.color = AnyColour(in);
  if (in.ConsumeBool()) q.clip = RasterClip{true, AnyInt(in), AnyInt(in), AnyInt(in), AnyInt(in)};
  return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rasterizer one(1);
  static Rasterizer several(3);
  FuzzedDataProvider in(data, size);
  const int w = in.ConsumeIntegralInRange<int>(0, 80);
  const int h = in.ConsumeIntegralInRange<int>(0, 50);  // up to four bands
  const glm::vec4 clear = AnyColour(in);
  std::vector<Picture> pictures(in.ConsumeIntegralInRange<size_t>(0, 3));
  for (Picture& p : pictures) MakePicture(in, p);
  std::vector<RasterQuad> quads;
  const size_t count = in.ConsumeIntegralInRange<size_t>(0, 24);
  for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) quads.push_back(MakeQuad(in, pictures, w, h));

  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  std::vector<uint8_t> a(bytes, 0xcd), b(bytes, 0xab);
  one.Draw(w, h, clear, quads, a.data());
  several.Draw(w, h, clear, quads, b.data());
  if (w > 0 && h > 0 && a != b) std::abort();  // the pixels must not depend on the threads
  return 0;
}

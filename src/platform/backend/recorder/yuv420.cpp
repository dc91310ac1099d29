#include "platform/backend/recorder/yuv420.h"

#include <cstring>

namespace platform {
namespace {

// BT.601 limited range in 16-bit fixed point: Y = 16 + 0.2568 R + 0.5041 G + 0.0979 B,
// U = 128 - 0.1482 R - 0.2910 G + 0.4392 B, V = 128 + 0.4392 R - 0.3678 G - 0.0714 B.
constexpr int YR = 16829, YG = 33039, YB = 6416;
constexpr int UR = -9714, UG = -19070, UB = 28784;
constexpr int VR = 28784, VG = -24103, VB = -4681;
constexpr int Y_OFFSET = (16 << 16) + (1 << 15);
// Chroma takes the sum of four pixels: two more bits of scale.
constexpr int C_OFFSET = (128 << 18) + (1 << 17);

uint32_t Pixel(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Two rows at a time; the loops are written for the vectoriser (32-bit lanes, no branches), and
// on x86-64 built twice so a CPU with AVX2 runs the wider copy.
#if defined(__x86_64__)
#define HYMNAL_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HYMNAL_ROW_CLONES
#endif
HYMNAL_ROW_CLONES void ConvertRowPair(const uint8_t* top, const uint8_t* bottom, int width, uint8_t* yTop,
                                      uint8_t* yBottom, uint8_t* u, uint8_t* v) {
  for (int x = 0; x < width; ++x) {
    const uint32_t a = Pixel(top + 4 * x), b = Pixel(bottom + 4 * x);
    const int ar = a & 0xff, ag = (a >> 8) & 0xff, ab = (a >> 16) & 0xff;
    const int br = b & 0xff, bg = (b >> 8) & 0xff, bb = (b >> 16) & 0xff;
    yTop[x] = static_cast<uint8_t>((YR * ar + YG * ag + YB * ab + Y_OFFSET) >> 16);
    yBottom[x] = static_cast<uint8_t>((YR * br + YG * bg + YB * bb + Y_OFFSET) >> 16);
  }
  for (int x = 0; x < width / 2; ++x) {
    const uint32_t p[4] = {Pixel(top + 8 * x), Pixel(top + 8 * x + 4), Pixel(bottom + 8 * x),
                           Pixel(bottom + 8 * x + 4)};
    int r = 0, g = 0, b = 0;
    for (uint32_t q : p) {
      r += q & 0xff;
      g += (q >> 8) & 0xff;
      b += (q >> 16) & 0xff;
    }
    u[x] = static_cast<uint8_t>((UR * r + UG * g + UB * b + C_OFFSET) >> 18);
    v[x] = static_cast<uint8_t>((VR * r + VG * g + VB * b + C_OFFSET) >> 18);
  }
}

}  // namespace

void RgbaToYuv420(const uint8_t* rgba, int width, int height, int rowBegin, int rowEnd, uint8_t* yuv) {
  const size_t w = static_cast<size_t>(width), lumaBytes = w * static_cast<size_t>(height);
  uint8_t* uPlane = yuv + lumaBytes;
  uint8_t* vPlane = uPlane + lumaBytes / 4;
  for (int y = rowBegin; y + 1 < rowEnd; y += 2) {
    const size_t row = static_cast<size_t>(y);
    ConvertRowPair(rgba + row * w * 4, rgba + (row + 1) * w * 4, width, yuv + row * w, yuv + (row + 1) * w,
                   uPlane + row / 2 * (w / 2), vPlane + row / 2 * (w / 2));
  }
}

}  // namespace platform

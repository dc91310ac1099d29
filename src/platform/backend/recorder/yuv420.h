#pragma once
// Straight RGBA8 pictures to planar 4:2:0 YUV (I420: the Y plane, then U, then V), BT.601 limited
// range, the matrix ffmpeg uses for an untagged picture. Alpha is dropped, not blended. Each
// chroma sample is the rounded mean of its 2x2 pixels.
#include <cstddef>
#include <cstdint>

namespace platform {

// Bytes of an I420 picture; width and height are even.
constexpr size_t Yuv420Bytes(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 3 / 2;
}

// Converts the pixel rows [rowBegin, rowEnd) of rgba (width * height * 4 bytes, rows top to
// bottom) into their part of yuv (Yuv420Bytes(width, height)). Width, height and both rows are
// even, so bands of one picture may be converted on different threads.
void RgbaToYuv420(const uint8_t* rgba, int width, int height, int rowBegin, int rowEnd, uint8_t* yuv);

}  // namespace platform

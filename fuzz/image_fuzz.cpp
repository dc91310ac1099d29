// Fuzzes the picture reader over any bytes: the whole-picture decoder and the row reader, which
// must agree on the size and on every pixel of what both read. The readers take a file, so each
// input is written to one temporary file. Inputs whose header asks for more than MAX_PIXELS are
// skipped: the reader takes far larger pictures, and a tiny header must not make each
// execution allocate and fill hundreds of MiB.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/image_io.h"
#include "platform/render/texture.h"
#include "platform/util/log.h"

namespace {

constexpr uint64_t MAX_PIXELS = uint64_t{1} << 20;

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return (std::filesystem::temp_directory_path() / "hymnal_fuzz_image.png").string();
  }();
  // The signature (8 bytes), then the header chunk's length and type (8), width and height.
  if (size >= 24 && uint64_t{BigEndian(data + 16)} * BigEndian(data + 20) > MAX_PIXELS) return 0;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  platform::Texture whole;
  const bool decoded = platform::DecodeImage(file, whole, &error);
  if (decoded && whole.rgba.size() != static_cast<size_t>(whole.width) * static_cast<size_t>(whole.height) * 4)
    __builtin_trap();

  platform::PngRows rows;
  if (!rows.Open(file, &error)) return 0;
  if (decoded && (rows.width() != whole.width || rows.height() != whole.height)) __builtin_trap();
  std::vector<uint8_t> row(static_cast<size_t>(rows.width()) * 4);
  for (int y = 0; y < rows.height(); ++y) {
    if (!rows.Next(row.data(), &error)) return 0;
    if (decoded &&
        std::memcmp(row.data(), whole.rgba.data() + static_cast<size_t>(y) * row.size(), row.size()) != 0)
      __builtin_trap();
  }
  return 0;
}

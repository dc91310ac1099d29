// PNG decoding and writing through libpng.
#include "platform/render/image_io.h"

#include "platform/util/log.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

// Largest file read (bytes) and picture decoded (pixels a side, pixels in all).
constexpr size_t MAX_FILE_BYTES = size_t{512} << 20;
constexpr uint32_t MAX_SIDE = 16384;
constexpr uint64_t MAX_PIXELS = uint64_t{64} << 20;

bool Fail(std::string* error, const std::string& message) {
  if (error) {
    *error = message;
  } else {
    Log::Error("image", "{}", message);
  }
  return false;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A PNG's chunks must each fit in the file, and its size must be sane. libpng itself would
// spend seconds checksumming a chunk that claims gigabytes past the end of a short file, and a
// huge declared size would try to allocate it. Empty for a good file, else what is wrong.
std::string CheckPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return {};  // not a PNG
  size_t pos = 8;
  bool first = true;
  while (pos + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(&bytes[pos]);
    const uint8_t* type = &bytes[pos + 4];
    if (length > bytes.size() - pos - 12) return "a PNG chunk runs past the end of the file";
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return "the PNG does not start with its header";
      const uint32_t w = BigEndian32(&bytes[pos + 8]);
      const uint32_t h = BigEndian32(&bytes[pos + 12]);
      if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE || uint64_t{w} * h > MAX_PIXELS) {
        return "the PNG is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, too large to load";
      }
      first = false;
    }
    if (std::memcmp(type, "IEND", 4) == 0) return {};
    pos += 12 + size_t{length};
  }
  return "the PNG is cut short";
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > MAX_FILE_BYTES) {
    std::fclose(file);
    why = ec ? "cannot tell the size of the file" : "the file is too large for a picture";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
  std::fclose(file);
  if (got != out.size()) {
    why = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace

bool DecodeImage(const std::string& filePath, Texture& out, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadFile(filePath, bytes, why)) return Fail(error, filePath + ": " + why);
  if (bytes.empty()) return Fail(error, filePath + ": the file is empty");
  why = CheckPng(bytes);
  if (!why.empty()) return Fail(error, filePath + ": " + why);
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return Fail(error, filePath + ": not a PNG picture");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return Fail(error, filePath + ": cannot decode the picture: " + image.message);
  }
  // 8-bit straight-alpha RGBA whatever the file holds (palette, grey, 16-bit).
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    return Fail(error, filePath + ": cannot decode the picture: " + message);
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  return true;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error) {
  // 32768 px a side keeps w * h * 4 far from overflowing an int pitch.
  if (w <= 0 || h <= 0 || w > 32768 || h > 32768) {
    return Fail(error, path + ": cannot write a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
  }
  if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    return Fail(error, path + ": " + std::to_string(rgba.size()) + " bytes of pixels for a " + std::to_string(w) +
                           "x" + std::to_string(h) + " picture");
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string temp = path + ".part";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, temp.c_str(), 0, rgba.data(), 0, nullptr)) {
    const std::string message = image.message;
    std::remove(temp.c_str());
    return Fail(error, path + ": cannot write the PNG: " + message);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Fail(error, path + ": cannot move the written PNG into place: " + std::strerror(errno));
  }
  return true;
}

}  // namespace platform

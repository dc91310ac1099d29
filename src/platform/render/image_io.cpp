// PNG decoding and writing through libpng.
#include "platform/render/image_io.h"

#include "platform/util/file_read.h"
#include "platform/util/log.h"

#include <png.h>

#include <unistd.h>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// Largest file read (bytes) and picture decoded (pixels a side, pixels in all). A stored PNG of
// the largest picture is at most about its 256 MiB of pixels; the file limit is twice that.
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
// `read(pos, n, out)` copies n bytes from pos of a file of `size` bytes; false past the end.
template <typename Read>
std::string CheckPng(size_t size, Read read) {
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  uint8_t head[16];
  if (size < 8 || !read(0, 8, head) || std::memcmp(head, SIGNATURE, 8) != 0) return {};  // not a PNG
  size_t pos = 8;
  bool first = true;
  while (pos + 12 <= size) {
    if (!read(pos, first && pos + 16 <= size ? 16 : 8, head)) return "the PNG is cut short";
    const uint32_t length = BigEndian32(head);
    const uint8_t* type = head + 4;
    if (length > size - pos - 12) return "a PNG chunk runs past the end of the file";
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return "the PNG does not start with its header";
      const uint32_t w = BigEndian32(head + 8);
      const uint32_t h = BigEndian32(head + 12);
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

// Opens a picture file for reading: only a regular file within MAX_FILE_BYTES, and never
// waiting on a FIFO or a device at the path. Null with the reason in why.
std::FILE* OpenPicture(const std::string& path, size_t& size, std::string& why) {
  FileRead verdict;
  const int fd = OpenRegularFile(path, MAX_FILE_BYTES, verdict, &size);
  if (fd < 0) {
    why = "the file " + verdict.error;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    why = std::string("cannot open the file: ") + std::strerror(errno);
    ::close(fd);
  }
  return file;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
  size_t size = 0;
  std::FILE* file = OpenPicture(path, size, why);
  if (!file) return false;
  out.resize(size);
  const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
  std::fclose(file);
  if (got != out.size()) {
    why = "cannot read the file";
    return false;
  }
  return true;
}

// The whole picture through libpng's simplified reader, which converts every colour type,
// depth and gamma to 8-bit sRGB RGBA.
bool DecodeWhole(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels, int& width, int& height,
                 std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    why = std::string("cannot decode the picture: ") + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    why = std::string("cannot decode the picture: ") + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace

// Plain 8-bit RGB or RGBA files without gamma or colour chunks (what the game's own tools
// write) are read row by row through libpng's progressive rows with the zlib checksum skipped
// (the chunk CRCs are still checked); anything else is decoded whole by the simplified reader
// and handed out a row at a time.
struct PngRows::State {
  std::FILE* file = nullptr;  // read as the rows are, so the compressed bytes are never all held
  size_t size = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int row = 0;
  bool rowByRow = false;
  std::vector<uint8_t> whole;
  char message[256] = {};

  ~State() {
    if (png) png_destroy_read_struct(&png, &info, nullptr);
    if (file) std::fclose(file);
  }
};

namespace {

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* s = static_cast<PngRows::State*>(png_get_io_ptr(png));
  if (std::fread(out, 1, count, s->file) != count) png_error(png, "the PNG is cut short");
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngRows::State*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// 1: read row by row; 0: a file for the simplified reader; -1: broken (message set). No C++
// object lives in this frame, so libpng's longjmp on an error skips no destructor.
int StartRows(PngRows::State& s) {
  if (setjmp(png_jmpbuf(s.png))) return -1;
  png_set_read_fn(s.png, &s, ReadBytes);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(s.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_set_user_limits(s.png, MAX_SIDE, MAX_SIDE);
  png_read_info(s.png, s.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  const bool plain = depth == 8 && (colour == PNG_COLOR_TYPE_RGBA || colour == PNG_COLOR_TYPE_RGB) &&
                     interlace == PNG_INTERLACE_NONE && !png_get_valid(s.png, s.info, PNG_INFO_tRNS) &&
                     !png_get_valid(s.png, s.info, PNG_INFO_gAMA) &&
                     !png_get_valid(s.png, s.info, PNG_INFO_iCCP) &&
                     !png_get_valid(s.png, s.info, PNG_INFO_sRGB) && !png_get_valid(s.png, s.info, PNG_INFO_cHRM);
  if (!plain) return 0;
  if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != size_t{w} * 4) return 0;
  s.width = static_cast<int>(w);
  s.height = static_cast<int>(h);
  return 1;
}

bool ReadRow(PngRows::State& s, uint8_t* row) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_row(s.png, row, nullptr);
  return true;
}

}  // namespace

PngRows::PngRows() : state_(std::make_unique<State>()) {}
PngRows::~PngRows() = default;

int PngRows::width() const { return state_->width; }
int PngRows::height() const { return state_->height; }

bool PngRows::Open(const std::string& filePath, std::string* error) {
  State& s = *state_;
  std::string why;
  s.file = OpenPicture(filePath, s.size, why);
  if (!s.file) return Fail(error, filePath + ": " + why);
  if (s.size == 0) return Fail(error, filePath + ": the file is empty");
  auto read = [&s](size_t pos, size_t n, uint8_t* out) {
    return std::fseek(s.file, static_cast<long>(pos), SEEK_SET) == 0 && std::fread(out, 1, n, s.file) == n;
  };
  why = CheckPng(s.size, read);
  if (!why.empty()) return Fail(error, filePath + ": " + why);
  uint8_t signature[8] = {};
  if (s.size < 8 || !read(0, 8, signature) || png_sig_cmp(signature, 0, 8) != 0) {
    return Fail(error, filePath + ": not a PNG picture");
  }
  std::rewind(s.file);
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnPngError, OnPngWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) return Fail(error, filePath + ": cannot decode the picture: out of memory");
  const int start = StartRows(s);
  if (start < 0) return Fail(error, filePath + ": cannot decode the picture: " + s.message);
  if (start > 0) {
    s.rowByRow = true;
    return true;
  }
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  std::fclose(s.file);
  s.file = nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadFile(filePath, bytes, why)) return Fail(error, filePath + ": " + why);
  if (!DecodeWhole(bytes, s.whole, s.width, s.height, why)) return Fail(error, filePath + ": " + why);
  return true;
}

bool PngRows::Next(uint8_t* row, std::string* error) {
  State& s = *state_;
  if (s.row >= s.height) return Fail(error, "no rows left in the picture");
  const size_t bytes = static_cast<size_t>(s.width) * 4;
  if (!s.rowByRow) {
    std::memcpy(row, s.whole.data() + static_cast<size_t>(s.row) * bytes, bytes);
  } else if (!ReadRow(s, row)) {
    return Fail(error, std::string("cannot decode the picture: ") + s.message);
  }
  ++s.row;
  return true;
}

bool DecodeImage(const std::string& filePath, Texture& out, std::string* error) {
  PngRows rows;
  std::string why;
  if (!rows.Open(filePath, &why)) return Fail(error, why);
  const size_t stride = static_cast<size_t>(rows.width()) * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(rows.height()));
  for (int y = 0; y < rows.height(); ++y)
    if (!rows.Next(pixels.data() + stride * static_cast<size_t>(y), &why))
      return Fail(error, filePath + ": " + why);
  out.width = rows.width();
  out.height = rows.height();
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

#pragma once
// Reading and writing pictures as straight-alpha RGBA8 pixels.
#include "platform/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Decodes a PNG file (any colour type and depth) into out.width, out.height and out.rgba
// (8-bit straight alpha, rows top to bottom); out.path and out.id are left alone.
// On failure returns false, leaves out untouched and puts the reason in *error; with no error
// string given, it logs the reason itself.
bool DecodeImage(const std::string& filePath, Texture& out, std::string* error);

// A PNG file read row by row as 8-bit straight-alpha RGBA, so a caller can keep only the rows
// or the parts of rows it wants without ever holding the whole picture.
class PngRows {
 public:
  PngRows();
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // Reads the file and its header. False, with the reason in *error, when it is not a PNG
  // picture this reader takes (the same checks as DecodeImage).
  bool Open(const std::string& filePath, std::string* error);
  int width() const;
  int height() const;
  // The next row, top to bottom, into width() * 4 bytes. False, with the reason in *error, past
  // the last row or when the data is broken.
  bool Next(uint8_t* row, std::string* error);

  struct State;  // libpng's reader and the file's bytes

 private:
  std::unique_ptr<State> state_;
};

// Writes w x h straight-alpha RGBA8 pixels (rows top to bottom) as a PNG file.
// False (with the reason in *error, or logged when error is null) if the size does not match
// the pixel count or the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace platform

#pragma once
// Reading and writing pictures as straight-alpha RGBA8 pixels.
#include "platform/render/texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Decodes a PNG file (any colour type and depth) into out.width, out.height and out.rgba
// (8-bit straight alpha, rows top to bottom); out.path and out.id are left alone.
// On failure returns false, leaves out untouched and puts the reason in *error; with no error
// string given, it logs the reason itself.
bool DecodeImage(const std::string& filePath, Texture& out, std::string* error);

// Writes w x h straight-alpha RGBA8 pixels (rows top to bottom) as a PNG file.
// False (with the reason in *error, or logged when error is null) if the size does not match
// the pixel count or the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace platform

#pragma once
// Pictures made from parts of picture files, read row by row so that no whole source picture
// is ever held: the frames a scene plays out of a sheet, and a stack of full-screen layers.
#include "platform/render/texture.h"
#include "platform/resources/picture_cache.h"

#include <string>
#include <vector>

namespace platform {

// Packs the rectangles (srcX, srcY, srcW, srcH of each entry) of a sheet's picture into one
// new picture, each trimmed of its fully transparent border; fills in where each kept part
// went (w = h = 0 for a rectangle with nothing visible). Rows below the last rectangle are not
// decoded. False, with the reason in *error, when the file cannot be read or a rectangle lies
// outside it.
bool PackTrimmed(const std::string& file, std::vector<PackedRect>& rects, Texture& out, std::string* error);

// Lays pictures of one size over each other, the first at the bottom, as straight-alpha
// "over" compositing does. False, with the reason in *error, when one cannot be read or the
// sizes differ.
bool FlattenLayers(const std::vector<std::string>& files, Texture& out, std::string* error);

}  // namespace platform

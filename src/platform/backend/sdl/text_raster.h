#pragma once
// Texts of a draw list as coverage quads for the rasteriser: rich-text runs, wrapping and
// alignment in the text's box as the window has always laid them out, each styled piece a
// string rendered once by SDL2_ttf and kept as 8-bit coverage (the colour is the quad's tint).
#include "platform/backend/sdl/font_cache.h"
#include "platform/render/draw_list.h"
#include "platform/render/raster.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TextRaster {
 public:
  // fontPath: a .ttf file; if it cannot be opened, the system DejaVu Sans is used instead.
  explicit TextRaster(std::string fontPath);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // Appends the quads of a text item (its clip included) to out; their sources live until
  // EndFrame evicts them.
  void AddQuads(const DrawItem& item, const RasterClip& clip, std::vector<RasterQuad>& out);
  // Frees rendered strings that no frame has drawn for a while.
  void EndFrame();

  size_t CachedStrings() const { return strings_.size(); }

  // Strings not drawn for this many frames are freed.
  static constexpr uint64_t EVICT_AFTER_FRAMES = 30;
  // Glyphs are rendered at most this tall (pixels); bigger texts are scaled up from it.
  static constexpr int MAX_PIXEL_SIZE = 512;

 private:
  struct StringKey {
    std::string text;
    int pixelSize;
    bool bold;
    bool operator==(const StringKey& o) const {
      return pixelSize == o.pixelSize && bold == o.bold && text == o.text;
    }
  };
  struct StringKeyHash {
    size_t operator()(const StringKey& k) const;
  };
  struct CachedString {
    std::vector<uint8_t> coverage;  // width * height
    RasterSource source;            // over coverage; no pixels when the string renders to nothing
    uint64_t lastFrame = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  const CachedString* Render(const std::string& text, int pixelSize, bool bold);

  FontCache fonts_;  // first, so it closes SDL_ttf last
  uint64_t frame_ = 1;
  std::unordered_map<StringKey, CachedString, StringKeyHash> strings_;
};

}  // namespace platform

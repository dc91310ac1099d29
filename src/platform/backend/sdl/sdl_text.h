#pragma once
// Texts of a draw list through SDL2_ttf onto an SDL_Renderer, for SdlDraw: rich-text runs,
// wrapping and alignment in the text's box, and a cache of rendered strings keyed by (string,
// pixel size, colour, bold). The game's own texts go through TextRaster, laid out the same way.
#include "platform/backend/sdl/font_cache.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlText {
 public:
  // fontPath: a .ttf file; if it cannot be opened, the system DejaVu Sans is used instead.
  SdlText(SDL_Renderer* renderer, std::string fontPath);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  void Draw(const DrawItem& item);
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
    uint32_t rgb;  // 0xRRGGBB; alpha is applied when drawing so fades do not re-render
    bool bold;
    bool operator==(const StringKey& o) const {
      return pixelSize == o.pixelSize && rgb == o.rgb && bold == o.bold && text == o.text;
    }
  };
  struct StringKeyHash {
    size_t operator()(const StringKey& k) const;
  };
  struct CachedString {
    SDL_Texture* texture = nullptr;  // null when the string renders to nothing
    int width = 0, height = 0;       // pixels
    uint64_t lastFrame = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  const CachedString* Render(const std::string& text, int pixelSize, uint32_t rgb, bool bold);

  SDL_Renderer* renderer_;
  FontCache fonts_;  // first, so it closes SDL_ttf last
  uint64_t frame_ = 1;
  std::unordered_map<StringKey, CachedString, StringKeyHash> strings_;
};

}  // namespace platform

#pragma once
// The fonts texts are drawn with, opened through SDL2_ttf once per (pixel size, bold) and
// closed when no frame has asked for them for a while.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontCache {
 public:
  // fontPath: a .ttf file; if it cannot be opened, the system DejaVu Sans is used instead.
  explicit FontCache(std::string fontPath);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at that size, marked as used in `frame`; null when SDL_ttf or the font file
  // failed (logged once, after which texts are skipped).
  TTF_Font* Font(int pixelSize, bool bold, uint64_t frame);
  // Closes the fonts last used more than `afterFrames` frames before `frame`.
  void Evict(uint64_t frame, uint64_t afterFrames);

 private:
  struct Entry {
    TTF_Font* font = nullptr;
    uint64_t lastFrame = 0;
  };

  std::string fontPath_;
  bool ttfReady_ = false;
  bool failed_ = false;
  std::map<std::pair<int, bool>, Entry> fonts_;
};

}  // namespace platform

/*
 * Opens fonts through SDL_ttf on demand and keeps them in a map by pixel size and bold flag. The
 * constructor starts the library and settles on one font path, which later opens reuse. A lookup
 * stamps its entry with the caller's frame number and eviction compares that stamp with the
 * current frame, so a returned pointer lasts only until its entry is evicted or the cache is
 * destroyed.
 */
#include "platform/backend/sdl/font_cache.h"

#include "platform/resources/resources.h"
#include "platform/util/file_read.h"
#include "platform/util/log.h"

#include <SDL_ttf.h>

namespace platform {
namespace {

constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// False, with the reason in why, when the font file cannot be used.
bool CanOpen(const std::string& path, std::string& why) {
  if (path.empty()) return false;
  // Looked at first: opening a FIFO would wait for a writer.
  if (FileRead found = CheckRegularFile(path, Resources::MAX_FONT_BYTES); !found.ok()) {
    why = found.error;
    return false;
  }
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) {
    why = TTF_GetError();
    return false;
  }
  TTF_CloseFont(probe);
  return true;
}

}  // namespace

FontCache::FontCache(std::string fontPath) {
  if (TTF_Init() != 0) {
    Log::Error("text", "cannot start SDL_ttf: {}", TTF_GetError());
    return;
  }
  ttfReady_ = true;
  if (std::string why; CanOpen(fontPath, why)) {
    fontPath_ = std::move(fontPath);
  } else {
    if (!fontPath.empty())
      Log::Warn("text", "{}: cannot open the font ({}), using {}", fontPath, why, SYSTEM_FONT);
    fontPath_ = SYSTEM_FONT;
  }
}

FontCache::~FontCache() {
  // The fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontCache::Font(int pixelSize, bool bold, uint64_t frame) {
  if (!ttfReady_ || failed_) return nullptr;
  auto it = fonts_.find({pixelSize, bold});
  if (it != fonts_.end()) {
    it->second.lastFrame = frame;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font) {
    Log::Error("text", "{}: cannot open the font: {}", fontPath_, TTF_GetError());
    // One failed open, at whatever size, makes later calls return null, even for sizes already in
    // the map.
    failed_ = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[{pixelSize, bold}] = {font, frame};
  return font;
}

void FontCache::Evict(uint64_t frame, uint64_t afterFrames) {
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // Adding to the stamp avoids the unsigned wrap of frame - afterFrames in early frames. With
    // lastFrame 10 and afterFrames 5, the font stays at frame 15 and goes at 16.
    if (it->second.lastFrame + afterFrames < frame) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform

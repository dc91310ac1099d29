#include "platform/render/texture.h"

#include <atomic>

namespace platform {

uint64_t Texture::NextId() {
  // Pictures may be decoded off the game thread (streamed loads), so the counter is atomic.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform

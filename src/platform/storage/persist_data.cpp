#include "platform/storage/persist_data.h"

#include <mutex>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

namespace platform {
namespace {
std::mutex hookMutex;
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void PersistData() {
  {
    std::lock_guard lock(hookMutex);
    if (Hook()) Hook()();
  }
#ifdef __EMSCRIPTEN__
  // The file system and IndexedDB belong to the page's thread: the copy is queued there and
  // never waited for, so a writer on a worker cannot block on a page thread waiting for it.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module['hymnalPersist']) Module['hymnalPersist']();
  });
#endif
}

std::function<void()> SetPersistDataHook(std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform

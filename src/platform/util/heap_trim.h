#pragma once
// Hands the heap's free pages back to the system after a large decode was freed, so a worker
// thread does not keep its largest decode's worth resident.
//
// Under AddressSanitizer the allocator is the sanitizer's own: glibc's heap is never used, and
// its malloc_trim would set that heap up lazily from whichever thread calls first, racing the
// other workers (a crash in the sanitizer build only). There it does nothing, and in the
// browser too, whose memory never shrinks.
#include <malloc.h>

namespace platform {

#if defined(__SANITIZE_ADDRESS__)
#define HYMNAL_HEAP_IS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HYMNAL_HEAP_IS_SANITIZED 1
#endif
#endif

inline void TrimHeap() {
#if defined(__GLIBC__) && !defined(HYMNAL_HEAP_IS_SANITIZED)
  malloc_trim(0);
#endif
}

}  // namespace platform

#pragma once
// The coroutine support types, under platform::coro whichever header the standard library keeps
// them in. Older libc++ (13 and before) has only <experimental/coroutine>, whose types clang
// accepts but warns about (-Wdeprecated-experimental-coroutine) at every coroutine it compiles,
// not at the include: with that header the warning is turned off for the rest of each file that
// includes this one, which are the files that write coroutines.
#if __has_include(<coroutine>)
#include <coroutine>

namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro

#else
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#include <experimental/coroutine>

namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro

#endif

// The small-buffer callable of delayed calls and tweens: where it keeps a callable, that it
// destroys each capture exactly once through moves, and that empty stays empty.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/object.h"
#include "platform/util/inline_function.h"

namespace platform {
namespace {

TEST(InlineFunction, SmallCapturesStayInlineAndLargeOnesGoToTheHeap) {
  Object a, b;
  Handle<Object> ha(&a), hb(&b);
  int calls = 0;
  // Two handles and a pointer: a judgement label's completion and then some.
  Callback small = [ha, hb, &calls] { calls += ha && hb ? 1 : 0; };
  std::array<char, 200> big{};
  big[0] = 3;
  Callback large = [big, &calls] { calls += big[0]; };
  EXPECT_FALSE(small.onHeap());
  EXPECT_TRUE(large.onHeap());
  small();
  large();
  EXPECT_EQ(calls, 4);
}

TEST(InlineFunction, MovesKeepTheCallableAndDestroyItsCapturesOnce) {
  for (bool heap : {false, true}) {
    SCOPED_TRACE(heap ? "on the heap" : "inline");
    auto token = std::make_shared<int>(7);
    std::array<char, 100> padding{};
    {
      InlineFunction<int(int)> f;
      if (heap)
        f = [token, padding](int x) { return *token + x + padding[0]; };
      else
        f = [token](int x) { return *token + x; };
      EXPECT_EQ(f.onHeap(), heap);
      InlineFunction<int(int)> g = std::move(f);
      EXPECT_FALSE(f);  // NOLINT(bugprone-use-after-move): moved-from is empty
      EXPECT_EQ(g(1), 8);
      InlineFunction<int(int)> h = [](int x) { return -x; };
      h = std::move(g);  // the old callable of h goes, the moved one stays
      EXPECT_EQ(h(2), 9);
      EXPECT_EQ(token.use_count(), 2);
      h = nullptr;
      EXPECT_EQ(token.use_count(), 1);
      h = [token](int) { return 0; };
    }
    EXPECT_EQ(token.use_count(), 1) << "a capture outlived its callable";
  }
}

TEST(InlineFunction, EmptyFunctionsStayEmptyAndThrowWhenCalled) {
  std::function<void()> none;
  void (*nothing)() = nullptr;
  Callback fromFunction = none, fromPointer = nothing, fromNull = nullptr;
  EXPECT_FALSE(fromFunction);
  EXPECT_FALSE(fromPointer);
  EXPECT_FALSE(fromNull);
  EXPECT_THROW(fromNull(), std::bad_function_call);
  int n = 0;
  Callback wrapped = std::function<void()>([&n] { ++n; });
  wrapped();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(wrapped.onHeap()) << "a std::function fits inline";
}

}  // namespace
}  // namespace platform

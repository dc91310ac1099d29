#pragma once
// A move-only callable that keeps small callables (a lambda with a few pointers or handles
// captured) inside itself instead of on the heap, for callbacks stored once per call: delayed
// calls, tween completions. A callable larger than `CAPACITY` bytes, over-aligned, or whose
// move may throw, is kept on the heap as std::function would.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {
namespace detail {
template <typename F>
inline constexpr bool IS_STD_FUNCTION = false;
template <typename S>
inline constexpr bool IS_STD_FUNCTION<std::function<S>> = true;
}  // namespace detail

template <typename Signature, size_t CAPACITY = 56>
class InlineFunction;

template <typename R, typename... Args, size_t CAPACITY>
class InlineFunction<R(Args...), CAPACITY> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  template <
      typename F, typename D = std::decay_t<F>,
      typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IS_STD_FUNCTION<D>)
      if (f == nullptr) return;  // empty stays empty
    if constexpr (FITS<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &INLINE_OPS<D>;
    } else {
      ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
      ops_ = &HEAP_OPS<D>;
    }
  }

  InlineFunction(InlineFunction&& other) noexcept { Take(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty one throws std::bad_function_call, as std::function does.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }
  // True when the callable lives on the heap (for tests and benchmarks).
  bool onHeap() const { return ops_ && ops_->heap; }

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*move)(void* from, void* to);  // move-constructs into `to` and destroys `from`
    void (*destroy)(void* storage);
    bool heap;
  };

  template <typename D>
  static constexpr bool FITS = sizeof(D) <= CAPACITY &&
                               alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  template <typename D>
  static constexpr Ops INLINE_OPS = {
      [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<D*>(s), std::forward<Args>(args)...); },
      [](void* from, void* to) {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* s) { static_cast<D*>(s)->~D(); },
      false,
  };
  template <typename D>
  static constexpr Ops HEAP_OPS = {
      [](void* s, Args&&... args) -> R { return std::invoke(**static_cast<D**>(s), std::forward<Args>(args)...); },
      [](void* from, void* to) { ::new (to) D*(*static_cast<D**>(from)); },
      [](void* s) { delete *static_cast<D**>(s); },
      true,
  };

  void Take(InlineFunction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.storage_, storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() noexcept {
    if (!ops_) return;
    const Ops* ops = ops_;
    ops_ = nullptr;
    ops->destroy(storage_);
  }

  alignas(std::max_align_t) unsigned char storage_[CAPACITY < sizeof(void*) ? sizeof(void*) : CAPACITY];
  const Ops* ops_ = nullptr;
};

// What delayed calls and tweens run when they are due or done: 64 bytes, room for two handles
// and a pointer inline.
using Callback = InlineFunction<void()>;
static_assert(sizeof(Callback) == 64);

}  // namespace platform

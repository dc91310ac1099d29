#pragma once
// Routines: C++20 coroutines hosted by a component and resumed by the frame loop.
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);  // game time
//     co_await NextFrame();
//   }
//   StartRoutine(Blink());
//
// A routine runs until its first wait when started, then resumes on the first frame at which
// its wait is over. Awaiting another Routine starts it and waits until it ends.
#include "platform/core/coroutine.h"

#include <exception>
#include <functional>
#include <memory>

namespace platform {

struct RoutineState;

// Refers to a started routine; knows when it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, GameTime, RealTime, Predicate, Routine };

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // What the routine waits for; set by the awaiters below.
    WaitKind wait = WaitKind::None;
    double until = 0.0;   // seconds of game or real time
    long long frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    std::exception_ptr error;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // co_await on a Routine inside a routine: start it under the same host and wait for it.
  bool await_ready() const noexcept { return false; }
  // False (go on at once) when the awaited routine ended before its first wait.
  bool await_suspend(Handle waiter);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept { return !routine.IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace platform

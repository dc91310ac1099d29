#pragma once
// Runs routines and named delayed calls for their host components.
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/util/inline_function.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;

struct RoutineState {
  Routine::Handle coroutine;
  Handle<Component> host;
  Component* hostKey = nullptr;  // identity for StopAll, valid only while host lives
  bool done = false;
  bool stopped = false;
  bool running = false;
  bool ownedByParent = false;          // started by co_await: stopped with its parent
  std::weak_ptr<RoutineState> waiter;  // the routine that co_awaits this one, if any
};

class Scheduler {
 public:
  ~Scheduler();

  RoutineHandle Start(Component* host, Routine routine);
  const std::vector<std::shared_ptr<RoutineState>>& routines() const { return routines_; }
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopAll(const Component* host);
  // Resumes every routine whose wait is over, in start order.
  void TickRoutines();
  size_t runningRoutines() const;

  // A delayed call neither copies its name nor, for a small callable, allocates: names are
  // kept once each in a table that only grows, and the record list keeps its capacity.
  void Invoke(Component* host, std::string_view name, double due, double period, Callback fn);
  void CancelInvoke(const Component* host, std::string_view name);
  void CancelInvoke(const Component* host);  // every call of the host
  bool IsInvoking(const Component* host, std::string_view name) const;
  // Calls every delayed call that is due, in the order they were asked for.
  void TickInvokes();

  // The routine being resumed right now (for nested starts), or null.
  RoutineState* current() const { return current_; }

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(RoutineState& state);
  bool Ready(const RoutineState& state) const;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  RoutineState* current_ = nullptr;

  static constexpr uint32_t NO_NAME = UINT32_MAX;
  uint32_t FindName(std::string_view name) const;  // NO_NAME when no call ever had it

  struct DelayedCall {
    Handle<Component> host;
    const Component* hostKey;
    uint32_t name;  // index in names_
    double due;
    double period;  // <= 0: once
    Callback fn;
    bool cancelled = false;
  };
  std::vector<DelayedCall> calls_;
  std::vector<std::string> names_;
};

}  // namespace platform

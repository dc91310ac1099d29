#pragma once
// Runs routines and named delayed calls for their host components.
#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <functional>
#include <memory>
#include <string>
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

  void Invoke(Component* host, const std::string& name, double due, double period, std::function<void()> fn);
  void CancelInvoke(const Component* host, const std::string* name);
  bool IsInvoking(const Component* host, const std::string& name) const;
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

  struct DelayedCall {
    Handle<Component> host;
    const Component* hostKey;
    std::string name;
    double due;
    double period;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<DelayedCall> calls_;
};

}  // namespace platform

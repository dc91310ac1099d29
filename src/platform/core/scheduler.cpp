/*
 * Runs coroutines and delayed calls for components, driven by the two tick methods. An awaiter
 * writes what its coroutine waits for into the promise; TickRoutines asks Ready about it, and
 * Resume runs the coroutine to its next wait or its end. In both lists, entries are only flagged
 * when they end and are erased after the pass, because callbacks may add or cancel entries while a
 * loop is walking them. Each entry holds a raw host key for matching and a handle that tells
 * whether the host still exists.
 */
#include "platform/core/scheduler.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/util/log.h"

#include <algorithm>

namespace platform {
namespace {
// Seconds by which a wait or a delayed call may be early. A window's frames start a fraction of a
// millisecond off their beat, so half a second of 30 fps frames can add up to a hair under 0.5 s
// and a call due then would fall a whole frame late; the sum of fixed headless steps rounds too.
constexpr double EPSILON = 1e-3;

TimeState& Clock() { return World::Current().time(); }
}  // namespace

// ---- Routine and awaiters -------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle waiter) {
  Scheduler& s = World::Current().scheduler();
  RoutineState* parent = s.current();
  Component* host = parent ? parent->host.Get() : nullptr;
  // Start runs the child up to its first wait before returning. The waiter link is made only
  // afterwards, so a child that ends in that first step does not resume the parent itself;
  // returning false below lets the parent go on instead.
  RoutineHandle child = s.Start(host, std::move(*this));
  if (child.state()) {
    // Lets Finish stop the child if the parent ends while waiting. WaitRoutine sets no such mark,
    // so the routine it waits for may outlive its waiter.
    child.state()->ownedByParent = true;
    if (parent)
      for (auto& r : s.routines())
        if (r.get() == parent) child.state()->waiter = r;
  }
  if (!child.state() || child.state()->done) return false;
  auto& p = waiter.promise();
  p.wait = WaitKind::Routine;
  p.child = child.state();
  p.frame = Clock().frameCount;
  return true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::NextFrame;
  h.promise().frame = Clock().frameCount;
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::GameTime;
  // The deadline is absolute: a wait of 0.5 begun at time 2.0 is due at 2.5, and Ready accepts it
  // from 2.499.
  h.promise().until = Clock().time + seconds;
  h.promise().frame = Clock().frameCount;
}
void WaitRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::RealTime;
  h.promise().until = Clock().realtimeSinceStartup + seconds;
  h.promise().frame = Clock().frameCount;
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::Predicate;
  h.promise().predicate = predicate;
  h.promise().frame = Clock().frameCount;
}
void WaitRoutine::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::Routine;
  h.promise().child = routine.state();
  h.promise().frame = Clock().frameCount;
}

// A routine stopped from inside its own code counts as ended at once, though its frame lives until
// it next suspends.
bool RoutineHandle::IsRunning() const { return state_ && !state_->done && !state_->stopped; }

// ---- Scheduler --------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r->coroutine) {
      r->coroutine.destroy();
      r->coroutine = {};
    }
}

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->coroutine = routine.Release();
  state->host = Handle<Component>(host);
  state->hostKey = host;
  if (!state->coroutine) {
    state->done = true;
    return RoutineHandle(state);
  }
  // Listed before the first step, because an await inside that step looks up its parent in this
  // list.
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  // Steps nest, as when one routine starts another, so the outer routine is put back as current
  // afterwards.
  RoutineState* outer = current_;
  current_ = state.get();
  // While this is set, Stop only raises the stopped flag, since destroying a coroutine that is
  // executing is undefined. The branches below finish it once it has suspended.
  state->running = true;
  state->coroutine.promise().wait = WaitKind::None;
  state->coroutine.resume();
  state->running = false;
  current_ = outer;
  if (state->coroutine.done()) {
    if (auto error = state->coroutine.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error("routine", "a routine failed: {}", e.what());
      } catch (...) {
        Log::Error("routine", "a routine failed");
      }
    }
    Finish(*state);
    // The routine that awaited this one goes on in the same frame, as soon as its wait ends.
    if (auto waiter = state->waiter.lock(); waiter && !waiter->done && !waiter->running && waiter->coroutine &&
                                            waiter->coroutine.promise().wait == WaitKind::Routine &&
                                            waiter->coroutine.promise().child == state)
      Resume(waiter);
  } else if (state->stopped) {
    Finish(*state);
  }
}

void Scheduler::Finish(RoutineState& state) {
  state.done = true;
  if (state.coroutine) {
    // Copied before the frame goes, as the promise lives in it. The done flag is already up, so a
    // stop that comes back to this routine returns at once.
    auto child = state.coroutine.promise().child;
    state.coroutine.destroy();
    state.coroutine = {};
    if (child && child->ownedByParent) Stop(child);
  }
}

void Scheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done) return;
  state->stopped = true;
  if (!state->running) Finish(*state);
}

void Scheduler::StopAll(const Component* host) {
  // Copy: stopping may stop children, which edits nothing in the list but their flags.
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto state = routines_[i];
    if (state->hostKey == host && !state->done) Stop(state);
  }
}

bool Scheduler::Ready(const RoutineState& state) const {
  const auto& p = state.coroutine.promise();
  const TimeState& t = World::Current().time();
  // A wait lasts at least until the next frame: WaitSeconds(0) begun in frame 10 resumes in frame
  // 11 at the earliest.
  if (t.frameCount <= p.frame) return false;
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return t.time + EPSILON >= p.until;
    case WaitKind::RealTime: return t.realtimeSinceStartup + EPSILON >= p.until;
    case WaitKind::Predicate: return !p.predicate || p.predicate();
    case WaitKind::Routine: return !p.child || p.child->done;
  }
  return true;
}

void Scheduler::TickRoutines() {
  size_t count = routines_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    auto state = routines_[i];
    if (state->done || state->running) continue;
    // A null key means the routine was started without a host, and that one runs on.
    if (state->hostKey && !state->host) {  // host destroyed
      Stop(state);
      continue;
    }
    if (Ready(*state)) Resume(state);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done && !s->running; }),
      routines_.end());
}

size_t Scheduler::runningRoutines() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

uint32_t Scheduler::FindName(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<uint32_t>(i);
  return NO_NAME;
}

void Scheduler::Invoke(Component* host, std::string_view name, double due, double period, Callback fn) {
  uint32_t id = FindName(name);
  if (id == NO_NAME) {
    id = static_cast<uint32_t>(names_.size());
    names_.emplace_back(name);
  }
  calls_.push_back({Handle<Component>(host), host, id, due, period, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component* host, std::string_view name) {
  const uint32_t id = FindName(name);
  if (id == NO_NAME) return;
  for (auto& c : calls_)
    if (c.hostKey == host && c.name == id) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Component* host) {
  for (auto& c : calls_)
    if (c.hostKey == host) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* host, std::string_view name) const {
  const uint32_t id = FindName(name);
  // The handle check leaves out calls whose host is gone but which no pass has removed yet.
  return id != NO_NAME && std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
           return !c.cancelled && c.hostKey == host && c.name == id && c.host;
         });
}

void Scheduler::TickInvokes() {
  double now = World::Current().time().time;
  size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled) continue;
    if (!calls_[i].host) {
      calls_[i].cancelled = true;
      continue;
    }
    if (now + EPSILON < calls_[i].due) continue;
    const bool repeats = calls_[i].period > 0.0;
    // The next time counts from the due time, not from now, so repeats do not drift. A pass runs a
    // call at most once: due 1.0 with period 0.5 at time 2.2 moves to 1.5 and runs again in the
    // next pass. A single call is flagged before it runs, so it no longer counts for IsInvoking
    // inside its own callback.
    if (repeats)
      calls_[i].due += calls_[i].period;
    else
      calls_[i].cancelled = true;
    // Out of the list while it runs: the call may add calls and move the vector. Nothing is
    // removed before the end of the pass, so index i is still this call's afterwards.
    Callback fn = std::move(calls_[i].fn);
    fn();
    // A repeating call that cancelled itself while running keeps its flag and is erased below.
    if (repeats) calls_[i].fn = std::move(fn);
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
               calls_.end());
}

}  // namespace platform

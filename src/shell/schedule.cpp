/*
 * Turns each request into a coroutine and starts it on the host, whose handle goes back to the
 * caller. The public functions differ in the clock they wait on and in the predicate and onQueue
 * step of the queued one. Without a host an error is logged, an empty handle comes back and the
 * callback never runs.
 */
#include "shell/schedule.h"

#include "platform/core/component.h"
#include "platform/util/log.h"

namespace hymnal {
namespace {

// The callback is taken by value, so the coroutine owns it across the wait, after the caller has
// returned.
platform::Routine After(float t, bool realTime, std::function<void()> callback) {
  if (realTime)
    co_await platform::WaitRealtime{t};
  else
    co_await platform::WaitSeconds{t};
  if (callback) callback();
}

platform::Routine Queued(float t, std::function<void()> callback, std::function<void()> onQueue,
                         std::function<bool()> predicate) {
  while (predicate && predicate()) co_await platform::NextFrame();
  if (onQueue) onQueue();
  // The delay counts from the moment the predicate gave way, not from the request.
  co_await platform::WaitSeconds{t};
  if (callback) callback();
}

bool CheckHost(platform::Component* host) {
  if (host) return true;
  platform::Log::Error("shell", "a timed call was asked for without a host object");
  return false;
}

}  // namespace

platform::RoutineHandle Schedule(platform::Component* host, float t, std::function<void()> callback) {
  if (!CheckHost(host)) return {};
  return host->StartRoutine(After(t, true, std::move(callback)));
}

platform::RoutineHandle ScheduleScaled(platform::Component* host, float t, std::function<void()> callback) {
  if (!CheckHost(host)) return {};
  return host->StartRoutine(After(t, false, std::move(callback)));
}

platform::RoutineHandle QueueSchedule(platform::Component* host, float t, std::function<void()> callback,
                                      std::function<void()> onQueue, std::function<bool()> predicate) {
  if (!CheckHost(host)) return {};
  if (!predicate) platform::Log::Warn("shell", "QueueSchedule without a predicate: not waiting for one");
  return host->StartRoutine(Queued(t, std::move(callback), std::move(onQueue), std::move(predicate)));
}

}  // namespace hymnal

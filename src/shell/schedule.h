#pragma once
// Timed calls hosted by a scene object: each starts a routine on the host, so it stops when
// the host is disabled or destroyed.
#include "platform/core/routine.h"

#include <functional>

namespace platform {
class Component;
}

namespace hymnal {

// Waits t seconds of real (unscaled) time, then calls callback (if given). Runs on while the
// game clock is paused or slowed.
platform::RoutineHandle Schedule(platform::Component* host, float t, std::function<void()> callback);
// The same with t seconds of game (scaled) time.
platform::RoutineHandle ScheduleScaled(platform::Component* host, float t, std::function<void()> callback);
// While predicate returns true, waits a frame and asks again; once it returns false calls
// onQueue (if given), waits t seconds of game time and calls callback (if given). Without a
// predicate it does not wait for one.
platform::RoutineHandle QueueSchedule(platform::Component* host, float t, std::function<void()> callback,
                                      std::function<void()> onQueue, std::function<bool()> predicate);

}  // namespace hymnal

#pragma once
// The analytics service, kept local: design events (an id with an optional value) and
// progression events (a status and an id) are appended as JSON lines to "analytics.jsonl" in
// the data directory and written to the log at debug level. One line per event:
//   {"time":12.5,"kind":"design","id":"click_Shop"}
//   {"time":40.1,"kind":"design","id":"test_song_end_stray echo","value":27.9}
//   {"time":93.0,"kind":"progression","id":"play_song_stray echo","status":"complete"}
// time is seconds of real time since the engine started.
#include <string>

namespace platform::Analytics {

enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Called once per launch before the first event; events sent earlier are kept all the same.
void Initialize();
bool IsInitialized();

void DesignEvent(const std::string& id);
void DesignEvent(const std::string& id, float value);
void ProgressionEvent(ProgressionStatus status, const std::string& id);

// The events file of the current engine's data directory.
std::string EventsFilePath();

}  // namespace platform::Analytics

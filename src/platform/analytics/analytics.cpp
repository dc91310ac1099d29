/*
 * Turns each event into one JSON line, sends it to the debug log and appends it to a file in the
 * engine's data directory. The public event calls only assemble fields; Append adds the time and
 * does the writing. Initialize just records the data directory, so events are written without it,
 * but without a current engine they are dropped.
 */
#include "platform/analytics/analytics.h"

#include "platform/engine/engine.h"
#include "platform/util/float_text.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace platform::Analytics {
namespace {

// The data folder the service was initialised for; a fresh engine (a new data folder) needs
// its own initialisation.
std::string& InitializedFor() {
  static std::string dir;
  return dir;
}

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    // With no default label, a value cast from outside the enum also ends up as "undefined".
    case ProgressionStatus::Undefined: break;
  }
  return "undefined";
}

void Append(nlohmann::ordered_json event) {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  nlohmann::ordered_json line;
  // Rounded to milliseconds, so 12.34567 is stored as 12.346. Set first because ordered_json keeps
  // insertion order.
  line["time"] = std::round(engine.time().realtimeSinceStartup * 1000.0) / 1000.0;
  for (auto& [key, value] : event.items()) line[key] = value;
  std::string text = line.dump();
  Log::Debug("analytics", "{}", text);
  std::string path = EventsFilePath();
  // Opened and closed for each event, so no handle is held between events. Binary mode keeps the
  // line end a bare '\n' on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text << '\n';
  // Flushed before the check so that a failed write shows in the stream's state.
  out.flush();
  if (!out) Log::Error("analytics", "{}: cannot append the event", path);
}

}  // namespace

void Initialize() {
  if (!Engine::HasCurrent()) return;
  InitializedFor() = Engine::Current().dataDir();
  Log::Debug("analytics", "initialised, events go to {}", EventsFilePath());
}

bool IsInitialized() { return Engine::HasCurrent() && InitializedFor() == Engine::Current().dataDir(); }

void DesignEvent(const std::string& id) { Append({{"kind", "design"}, {"id", id}}); }

void DesignEvent(const std::string& id, float value) {
  // The float's shortest text, so 27.9f is written as 27.9 and not as its double expansion.
  char text[32];
  auto end = FloatText::ToChars(text, text + sizeof text, value).ptr;
  // JSON has no NaN or infinity, so those are recorded as 0. Widening 27.9f directly would give
  // 27.899999618..., whereas parsing its short text gives the double nearest 27.9.
  double shortest = std::isfinite(value) ? std::strtod(std::string(text, end).c_str(), nullptr) : 0.0;
  Append({{"kind", "design"}, {"id", id}, {"value", shortest}});
}

void ProgressionEvent(ProgressionStatus status, const std::string& id) {
  Append({{"kind", "progression"}, {"id", id}, {"status", StatusName(status)}});
}

std::string EventsFilePath() {
  return Engine::HasCurrent() ? Engine::Current().dataDir() + "/analytics.jsonl" : "analytics.jsonl";
}

}  // namespace platform::Analytics

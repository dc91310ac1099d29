// Fuzzes the timed input script reader (--script) over any text: any input must give a script
// or a line-numbered error, never a crash, and a script's commands come sorted by a time that is
// a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/harness/script.h"
#include "platform/util/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = platform::ParseScript(text, &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (size_t i = 0; i < script->commands.size(); ++i) {
    const platform::ScriptCommand& c = script->commands[i];
    if (std::isnan(c.time) || std::isnan(c.seconds)) __builtin_trap();
    if (i > 0 && c.time < script->commands[i - 1].time) __builtin_trap();
  }
  return 0;
}

#pragma once
// Collects the log lines written while it lives, so tests can see what was reported.
#include "platform/util/log.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    // The engine's logger is made on first use and replaces the default one; make it now so the
    // sink goes on the logger that will write.
    Log::SetLevel(Log::Level::Info);
    sink_->set_pattern("%l %v");
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const { return sink_->last_formatted(); }
  // Lines that contain every one of the fragments.
  int Count(std::initializer_list<std::string> fragments) const {
    int n = 0;
    for (const std::string& line : Lines())
      if (std::all_of(fragments.begin(), fragments.end(),
                      [&](const std::string& f) { return line.find(f) != std::string::npos; }))
        ++n;
    return n;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace platform::testing

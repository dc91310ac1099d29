#include "platform/util/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <memory>

namespace platform::Log {
namespace {
std::atomic<int> errors{0};

std::shared_ptr<spdlog::logger> MakeDefault() {
  auto logger = spdlog::stderr_color_mt("hymnal");
  logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
  spdlog::set_default_logger(logger);
  return logger;
}
std::shared_ptr<spdlog::logger>& Shared() {
  static std::shared_ptr<spdlog::logger> logger = MakeDefault();
  return logger;
}
}  // namespace

spdlog::logger& Logger() { return *Shared(); }

void SetLevel(Level level) {
  static const spdlog::level::level_enum map[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                  spdlog::level::err, spdlog::level::off};
  Shared()->set_level(map[static_cast<int>(level)]);
}

void SetLogFile(const std::string& path) {
  auto& logger = Shared();
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    auto& sinks = logger->sinks();
    if (sinks.size() > 1) sinks.resize(1);
    sinks.push_back(sink);
  } catch (const spdlog::spdlog_ex& e) {
    Error("log", "{}: cannot open the log file: {}", path, e.what());
  }
}

int ErrorCount() { return errors.load(); }
void NoteError() { errors.fetch_add(1); }

}  // namespace platform::Log

#pragma once
// Levelled log to stderr and, once SetLogFile is called, to a file in the data directory.
// Each line starts with the module that writes it: Log::Error("resources", "{}: not found", path).
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace platform::Log {

enum class Level { Debug, Info, Warn, Error, Off };

// How a sink shows the rich-text tags a message may carry (<color=#rrggbbaa>, <color=name>,
// <b>, <i>, <size=n>, each with its closing tag).
enum class Markup {
  Strip,      // the text alone: log files, pipes
  TrueColor,  // ANSI 24-bit colour, bold and italic
  Palette,    // ANSI 256-colour palette, for terminals without 24-bit colour
};
// The message with its tags turned into ANSI codes or removed. A tag that is none of the above,
// a colour that does not parse or a stray closing tag stays as written.
std::string FormatMarkup(std::string_view text, Markup markup);

void SetLevel(Level level);
// Adds a file sink at path (appending). Safe to call again with another path. Warnings and errors
// are flushed as they are written, everything else at least once a second.
void SetLogFile(const std::string& path);
// Count of error lines written since start; tests use it to see that bad input was reported.
int ErrorCount();
void NoteError();
// The game's logger (also spdlog's default), made on first use.
spdlog::logger& Logger();

template <typename... Args>
void Debug(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
  Logger().debug("[{}] {}", module, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
  Logger().info("[{}] {}", module, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
  Logger().warn("[{}] {}", module, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
  NoteError();
  Logger().error("[{}] {}", module, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace platform::Log

#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <regex>

namespace hymnal {

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* exitCode) {
  CommandLine c;
  CLI::App app{"Hymnal: a portrait rhythm game. Without options it opens the game in a window."};
  app.add_option("--scene", c.scene, "Open this scene first (after the start-up seeding)");
  app.add_flag("--headless", c.headless, "Run without window or audio device, at full speed, on a fixed clock");
  app.add_option("--seconds", c.seconds, "End the run after this many seconds of frame time")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--frames", c.frames, "End the run after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--script", c.script, "Timed input script: '<seconds> <command> [args]' a line")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", c.screenshot, "Write a PNG of the last frame when the run ends");
  app.add_option("--record", c.record, "Write the mixed audio to this WAV file (headless)");
  app.add_option("--data-dir", c.dataDir, "Folder for saved progress, records, logs and analytics");
  app.add_option("--resources", c.resources, "Resource folder (default: build/resources next to the program)");
  app.add_option("--ads", c.ads, "Simulated ads: sim (realistic), test (test mode), none (never available)")
      ->check(CLI::IsMember({"sim", "test", "none"}));
  app.add_option("--seed", c.seed, "Fix the random generator for a repeatable run");
  std::string window;
  app.add_option("--window", window, "Window size WxH in pixels (default 540x960); headless: the screen size");
  app.add_flag("--fullscreen", c.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_option("--log-level", c.logLevel, "debug, info, warn or error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  try {
    app.parse(argc, argv);
    if (!window.empty()) {
      std::smatch m;
      static const std::regex size("([0-9]{2,5})x([0-9]{2,5})");
      if (!std::regex_match(window, m, size))
        throw CLI::ValidationError("--window", "expected WxH, for example 540x960");
      c.windowWidth = std::stoi(m[1]);
      c.windowHeight = std::stoi(m[2]);
    }
    if (c.seconds && c.frames) throw CLI::ValidationError("--seconds", "give --seconds or --frames, not both");
  } catch (const CLI::ParseError& e) {
    *exitCode = app.exit(e);
    return std::nullopt;
  }
  return c;
}

}  // namespace hymnal

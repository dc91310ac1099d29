/*
 * Turns argv into a CommandLine, or into an exit code when the program should stop. CLI11 writes
 * most options straight into the struct and checks the values that can be judged alone; the two
 * sizes are held as text and read afterwards by ParseWindowSize. Rules between options come last,
 * inside the same try block, and throw CLI11's own ValidationError. So a syntax error, a bad size,
 * a forbidden pairing and --help all end in one handler that prints and sets the exit code.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <regex>

namespace hymnal {

std::optional<WindowSize> ParseWindowSize(const std::string& text, std::string* error) {
  std::smatch m;
  // Static, so the pattern is compiled once. At most six digits a side keeps the std::stoi calls
  // below within int: the largest value is 999999.
  static const std::regex size("([0-9]{1,6})[xX]([0-9]{1,6})");
  // The whole text must match, so "540x960px" and " 540x960" are refused, not trimmed.
  if (!std::regex_match(text, m, size)) {
    *error = "'" + text + "' is not WxH, for example 540x960";
    return std::nullopt;
  }
  WindowSize s{std::stoi(m[1]), std::stoi(m[2])};
  // The limits apply to the shorter and the longer side, so orientation does not matter: 960x540
  // passes as 540x960 does, while 80x960 fails because 80 is below 90.
  if (std::min(s.width, s.height) < MIN_WINDOW_SIDE || std::max(s.width, s.height) > MAX_WINDOW_SIDE) {
    *error = text + " is not a usable size: each side must be " + std::to_string(MIN_WINDOW_SIDE) + " to " +
             std::to_string(MAX_WINDOW_SIDE) + " pixels";
    return std::nullopt;
  }
  return s;
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* exitCode) {
  // The options below bind to this object's fields, so it must outlive app.parse; a field whose
  // option is not given keeps its default.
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
  app.add_option("--record", c.record,
                 "Record the run: .mp4 (H.264/AAC), .mkv (H.264/AAC) or .webm (VP9/Opus) video with its sound, "
                 "or .wav for the mixed audio alone (headless)");
  // Kept as text until parsing is done, then read by ParseWindowSize. It stays empty when the
  // option is absent, which the size check further down relies on.
  std::optional<std::string> recordSize;
  app.add_option("--record-size", recordSize, "The recorded video's size WxH in pixels, even (default 1080x1920)");
  app.add_option("--record-fps", c.recordFps,
                 "The recorded video's frame rate (default the scene's: 60 in a battle, 30 elsewhere); headless "
                 "runs then step their clock at 1/N s")
      ->check(CLI::Range(MIN_RECORD_FPS, MAX_RECORD_FPS));
  app.add_option("--data-dir", c.dataDir, "Folder for saved progress, records, logs and analytics");
  app.add_option("--resources", c.resources, "Resource folder (default: build/resources next to the program)");
  app.add_option("--ads", c.ads, "Simulated ads: sim (realistic), test (test mode), none (never available)")
      ->check(CLI::IsMember({"sim", "test", "none"}));
  app.add_option("--seed", c.seed, "Fix the random generator for a repeatable run");
  std::optional<std::string> window;  // given empty too, so that `--window ''` is refused
  app.add_option("--window", window,
                 "Window size WxH in pixels (default 540x960); headless: the screen size (default 1080x1920)");
  app.add_flag("--fullscreen", c.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_option("--replay", c.replay,
                 "Play back a battle's replay file (headless the run ends with it; with --record, its video)");
  app.add_option("--log-level", c.logLevel, "debug, info, warn or error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  app.add_option("--monkey", c.monkey,
                 "Headless: a random player presses keys and buttons through every scene for this many seconds, "
                 "drawing every tenth frame, and logs its scene and resident memory each minute")
      ->check(CLI::PositiveNumber);
  app.add_option("--monkey-log", c.monkeyLog,
                 "With --monkey: write game seconds, wall seconds, scene, RSS MiB as CSV");
  app.add_option("--monkey-script", c.monkeyScript, "With --monkey: write every action as a script line");
  try {
    // Throws on --help as well as on bad input, so the checks after it run only on a command line
    // that parsed.
    app.parse(argc, argv);
    if (window) {
      std::string error;
      c.window = ParseWindowSize(*window, &error);
      if (!c.window) throw CLI::ValidationError("--window", error);
    }
    if (recordSize) {
      std::string error;
      c.recordSize = ParseWindowSize(*recordSize, &error);
      if (!c.recordSize) throw CLI::ValidationError("--record-size", error);
      // A size within range can still fail here: 1080x1921 leaves 1921 % 2 = 1.
      if (c.recordSize->width % 2 || c.recordSize->height % 2)
        throw CLI::ValidationError("--record-size", *recordSize + ": each side must be even");
    }
    // Asks whether the options were given, not for their values, so --seconds 0 still clashes with
    // --frames.
    if (c.seconds && c.frames) throw CLI::ValidationError("--seconds", "give --seconds or --frames, not both");
    if (!c.replay.empty() && !c.scene.empty())
      throw CLI::ValidationError("--replay", "a replay opens the battle: give --replay or --scene, not both");
    if (c.monkey && !c.headless) throw CLI::ValidationError("--monkey", "needs --headless");
    if (c.monkey && (c.seconds || c.frames || !c.script.empty() || !c.replay.empty()))
      throw CLI::ValidationError("--monkey",
                                 "sets the run's length and input itself: give it without --seconds, "
                                 "--frames, --script or --replay");
    // Both files record a monkey run, so either one without --monkey is refused rather than
    // silently ignored.
    if (!c.monkey && (!c.monkeyLog.empty() || !c.monkeyScript.empty()))
      throw CLI::ValidationError("--monkey-log", "--monkey-log and --monkey-script need --monkey");
#ifdef __EMSCRIPTEN__
    // A page has no files to record into, no program to encode with and no terminal to soak in.
    if (!c.record.empty()) throw CLI::ValidationError("--record", NOT_IN_BROWSER);
    if (c.monkey) throw CLI::ValidationError("--monkey", NOT_IN_BROWSER);
    if (c.headless) throw CLI::ValidationError("--headless", NOT_IN_BROWSER);
#endif
  } catch (const CLI::ParseError& e) {
    *exitCode = app.exit(e);
    // *exitCode is set only on this path; on success it is left as the caller had it.
    return std::nullopt;
  }
  return c;
}

}  // namespace hymnal

#pragma once
// The hymnal program's options.
#include <optional>
#include <string>

namespace hymnal {

struct WindowSize {
  int width = 0, height = 0;  // pixels
};
// The sides --window accepts, in pixels: the smallest window the game still lays out, the
// largest one an offscreen frame is drawn at.
constexpr int MIN_WINDOW_SIDE = 90, MAX_WINDOW_SIDE = 8192;
// The video rates --record-fps accepts, in frames a second.
constexpr int MIN_RECORD_FPS = 1, MAX_RECORD_FPS = 240;
// What the browser build answers an option or command it leaves out.
constexpr const char* NOT_IN_BROWSER = "not in the browser build";

struct CommandLine {
  std::string scene;  // empty: the first scene
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string script;
  std::string screenshot;                // written when the run ends
  std::string record;                    // .wav: the mixed audio (headless); .mp4, .mkv, .webm: a video
  std::optional<WindowSize> recordSize;  // the video's size; not given: the canvas, 1080x1920
  std::optional<int> recordFps;          // the video's rate; not given: the first scene's target rate
  std::string dataDir;
  std::string resources;
  std::string ads = "sim";
  std::optional<unsigned> seed;
  // --window: the window's size, or the screen's when headless. Not given: 540x960 for a window,
  // 1080x1920 headless.
  std::optional<WindowSize> window;
  bool fullscreen = false;
  std::string logLevel = "info";
  std::string replay;            // --replay: a battle's replay file to play back (app/replay_run.h)
  std::optional<double> monkey;  // --monkey: seconds of a random player (headless)
  std::string monkeyLog;         // its resident-memory curve as CSV
  std::string monkeyScript;      // its actions as script lines
};

// "WxH" within the sides above; otherwise nothing, with what is wrong in *error.
std::optional<WindowSize> ParseWindowSize(const std::string& text, std::string* error);

// Parses argv; on --help or an error prints and returns the exit code in *exitCode.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* exitCode);

}  // namespace hymnal

#pragma once
// The hymnal program's options.
#include <optional>
#include <string>

namespace hymnal {

struct CommandLine {
  std::string scene;  // empty: the first scene
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string script;
  std::string screenshot;  // written when the run ends
  std::string record;      // WAV of the mixed audio (headless)
  std::string dataDir;
  std::string resources;
  std::string ads = "sim";
  std::optional<unsigned> seed;
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  std::string logLevel = "info";
};

// Parses argv; on --help or an error prints and returns the exit code in *exitCode.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* exitCode);

}  // namespace hymnal

// hymnal: the game's program. Parses the command line, picks the backend, opens the first
// scene and runs the frame loop until the window closes, a script quits or the run's length
// is reached.
#include <cstdio>
#include <string>
#include <vector>

#include "app/chart_command.h"
#include "app/command_line.h"
#include "app/import_command.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
  // `hymnal chart FILE ...` prints how the game reads a chart and exits.
  if (argc > 1 && std::string(argv[1]) == "chart")
    return hymnal::RunChartCommand(std::vector<std::string>(argv + 2, argv + argc));
  // `hymnal import FILE ...` makes a playable song of an audio file and exits.
  if (argc > 1 && std::string(argv[1]) == "import") {
#ifdef __EMSCRIPTEN__
    std::fprintf(stderr, "hymnal import: %s\n", hymnal::NOT_IN_BROWSER);
    return 2;
#else
    return hymnal::RunImportCommand(std::vector<std::string>(argv + 2, argv + argc));
#endif
  }
  int exitCode = 0;
  auto options = hymnal::ParseCommandLine(argc, argv, &exitCode);
  if (!options) return exitCode;
  return hymnal::RunGame(*options);
}

// hymnal: the game's program. Parses the command line, picks the backend, opens the first
// scene and runs the frame loop until the window closes, a script quits or the run's length
// is reached.
#include "app/command_line.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = hymnal::ParseCommandLine(argc, argv, &exitCode);
  if (!options) return exitCode;
  return hymnal::RunGame(*options);
}

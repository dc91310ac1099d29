#pragma once
#include "app/command_line.h"

namespace hymnal {

// Runs the game with these options; returns the process exit code.
int RunGame(const CommandLine& options);

}  // namespace hymnal

#pragma once
// --monkey: the random player set up for this game's scenes.
#include "app/command_line.h"
#include "platform/harness/monkey.h"

namespace hymnal {

platform::MonkeyOptions GameMonkeyOptions(const CommandLine& c);

}  // namespace hymnal

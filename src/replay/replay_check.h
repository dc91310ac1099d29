#pragma once
// Whether a replay can be played back here: its mod is in the catalogue and the chart the
// battle of that mod reads is, byte for byte, the one it was made with.
#include "replay/replay_file.h"

#include <string>
#include <string_view>

namespace hymnal {

// SHA-256 of bytes, 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
// The hash of the chart the battle of modKey reads (through the resource folders, as the
// battle finds it); "" when there is none that reads.
std::string ChartHash(const std::string& modKey);
// "" when the replay can be played; otherwise what differs, as a line that follows the
// replay's name: "is of the mod \"x\", which this game does not have", "was made with another
// chart of \"stray echo\": it has changed since (…)".
std::string WhyNotPlayable(const Replay& replay);

}  // namespace hymnal

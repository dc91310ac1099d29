/*
 * Looks the replay's mod up in GameConfig::listSong, then hashes that mod's chart as it stands now
 * and compares the digest with the one the replay carries. Failures travel as empty strings: no
 * digest, no file and a failed read each make ChartHash return "".
 */
#include "replay/replay_check.h"

#include "charts/song_reader.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/crypto/crypto_library.h"
#include "platform/resources/resources.h"
#include "platform/util/file_read.h"

#include <fmt/format.h>

#include <algorithm>

namespace hymnal {

std::string Sha256Hex(std::string_view bytes) {
  const auto digest = platform::Crypto().Sha256(bytes);
  if (!digest) return "";
  std::string hex;
  hex.reserve(digest->size() * 2);
  for (unsigned char byte : *digest) fmt::format_to(std::back_inserter(hex), "{:02x}", byte);
  return hex;
}

std::string ChartHash(const std::string& modKey) {
  const std::string file = platform::Resources::Get().FindFile(SongResources::ChartPath(modKey), {".json"});
  if (file.empty()) return "";
  std::string bytes;
  // The read is capped, so a chart above MAX_CHART_BYTES counts as one that does not read.
  if (!platform::ReadRegularFile(file, SongReader::MAX_CHART_BYTES, bytes).ok()) return "";
  return Sha256Hex(bytes);
}

std::string WhyNotPlayable(const Replay& replay) {
  const auto& mods = GameConfig::listSong;
  if (std::find(mods.begin(), mods.end(), replay.modKey) == mods.end())
    return fmt::format("is of the mod \"{}\", which this game does not have", replay.modKey);
  const std::string now = ChartHash(replay.modKey);
  // Tested before the comparison, so that an unreadable chart is not reported as a changed one.
  if (now.empty()) return fmt::format("cannot be checked: the chart of \"{}\" does not read", replay.modKey);
  if (now != replay.chartHash)
    return fmt::format("was made with another chart of \"{}\": the chart has changed since (SHA-256 {}…, now {}…)",
                       replay.modKey, replay.chartHash.substr(0, 12), now.substr(0, 12));
  return "";
}

}  // namespace hymnal

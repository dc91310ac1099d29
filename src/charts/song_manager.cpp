/*
 * Answers lookups by exact name from listSong; the first match ends the walk.
 */
#include "charts/song_manager.h"

#include "platform/util/log.h"

#include <nlohmann/json.hpp>

namespace hymnal {

void SongManager::Awake() {
  ManagerSingleton<SongManager>::Awake();
  // A duplicate stops here, so it logs no song count.
  if (IsDuplicate()) return;
  platform::Log::Debug("charts", "song catalogue initialised with {} songs", listSong.size());
}

std::shared_ptr<platform::AudioClip> SongManager::GetSong(const std::string& name) const {
  for (const SongClip& s : listSong)
    if (s.name == name) return s.clip;
  return nullptr;
}

std::shared_ptr<const std::string> SongManager::GetData(const std::string& name) const {
  for (const SongClip& s : listSong)
    if (s.name == name) return s.data;
  // Null can also mean that the matching entry has no text; later entries of that name are not
  // tried.
  return nullptr;
}

std::string SongManager::DumpState() const {
  nlohmann::json names = nlohmann::json::array();
  for (const SongClip& s : listSong) names.push_back(s.name);
  return nlohmann::json{{"songs", names}}.dump();
}

}  // namespace hymnal

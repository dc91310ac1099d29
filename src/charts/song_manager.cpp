#include "charts/song_manager.h"

#include "platform/core/game_object.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

namespace hymnal {

platform::Handle<SongManager> SongManager::instance;

void SongManager::Awake() {
  if (instance && !instance.Is(this)) {
    platform::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  platform::GameObject::DontDestroyOnLoad(gameObject());
  platform::Log::Debug("charts", "song catalogue initialised with {} songs", listSong.size());
}

void SongManager::OnDestroy() {
  if (instance.Is(this)) instance = platform::Handle<SongManager>();
}

std::shared_ptr<platform::AudioClip> SongManager::GetSong(const std::string& name) const {
  for (const SongClip& s : listSong)
    if (s.name == name) return s.clip;
  return nullptr;
}

std::shared_ptr<const std::string> SongManager::GetData(const std::string& name) const {
  for (const SongClip& s : listSong)
    if (s.name == name) return s.data;
  return nullptr;
}

std::string SongManager::DumpState() const {
  nlohmann::json names = nlohmann::json::array();
  for (const SongClip& s : listSong) names.push_back(s.name);
  return nlohmann::json{{"songs", names}}.dump();
}

}  // namespace hymnal

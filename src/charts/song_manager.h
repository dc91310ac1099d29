#pragma once
// The song catalogue: a process-wide list of named songs with their audio and chart text.
// The first catalogue object created registers itself as SongManager::instance() and survives
// scene loads; a catalogue object created while one is registered removes itself at once. Nothing is cached:
// lookups walk the list from the start, so a duplicate name shadows later entries.
#include "nib/manager_singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioClip;
}

namespace hymnal {

struct SongClip {
  std::string name;  // the lookup key (exact, case-sensitive)
  std::shared_ptr<platform::AudioClip> clip;
  std::shared_ptr<const std::string> data;  // chart text
};

class SongManager : public Nib::ManagerSingleton<SongManager> {
 public:
  std::vector<SongClip> listSong;  // designer data, in the order set on the object

  // The first entry's clip / chart text by name; null when none has that name.
  std::shared_ptr<platform::AudioClip> GetSong(const std::string& name) const;
  std::shared_ptr<const std::string> GetData(const std::string& name) const;

  void Awake() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "SongManager"; }
};

}  // namespace hymnal

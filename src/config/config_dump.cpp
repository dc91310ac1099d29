// Adds the game's shared state to every scene dump: every GameConfig field, and the stored
// keys of the saved-progress schema that the game has written.
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/engine/dump_sections.h"
#include "platform/engine/engine.h"
#include "platform/storage/prefs.h"

namespace hymnal {
namespace {

struct ConfigDumpRegistration {
  ConfigDumpRegistration() {
    platform::AddDumpSection("gameConfig", [] { return GameConfig::DumpJson(); });
    platform::AddDumpSection("storedKeys", [] {
      if (!platform::Engine::HasCurrent()) return std::string("{}");
      return StoredKeysJson(platform::Engine::Current().prefs());
    });
  }
};
const ConfigDumpRegistration registration;

}  // namespace
}  // namespace hymnal

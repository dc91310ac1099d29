#pragma once
// The Play scene under the headless harness with a small fixture chart in place of the mod's
// own: a resource folder of links to the build's resources in which "Prefabs/Data/stray echo"
// is the fixture, and the mod "stray echo" selected. The launch steps run first (switcher, ads
// facade in test mode, seeding), as a run that opens the scene directly does.
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "nib/audio.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/haptics/haptics.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "play/play_scene_controller.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace hymnal::test {

inline const std::string FIXTURE_MOD = "stray echo";  // mod 12; its chart is replaced
inline constexpr int FIXTURE_MOD_ID = 12;

// A resource folder that is the build's, except for the chart of FIXTURE_MOD.
class FixtureResources {
 public:
  explicit FixtureResources(const std::string& chartFixture) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "hymnal-play-res-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    const fs::path build = platform::DefaultResourceDir();
    for (const auto& entry : fs::directory_iterator(build))
      if (entry.path().filename() != "Prefabs")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    fs::create_directory(root_ / "Prefabs");
    for (const auto& entry : fs::directory_iterator(build / "Prefabs"))
      if (entry.path().filename() != "Data")
        fs::create_directory_symlink(entry.path(), root_ / "Prefabs" / entry.path().filename());
    const fs::path data = root_ / "Prefabs" / "Data";
    fs::create_directory(data);
    for (const auto& entry : fs::directory_iterator(build / "Prefabs" / "Data"))
      if (entry.path().filename() != FIXTURE_MOD + ".json")
        fs::create_symlink(entry.path(), data / entry.path().filename());
    fs::copy_file(fs::path(HYMNAL_FIXTURE_DIR) / "play" / chartFixture, data / (FIXTURE_MOD + ".json"));
  }
  ~FixtureResources() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);  // links only, not their targets
  }
  FixtureResources(const FixtureResources&) = delete;
  FixtureResources& operator=(const FixtureResources&) = delete;
  std::string dir() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

class PlaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    Nib::Audio::Reset();
    platform::Haptics::ClearRecord();
  }
  void TearDown() override {
    h.reset();
    resources.reset();
    GameConfig::ResetToDefaults();
    Nib::Audio::Reset();
  }

  // A fresh engine on the fixture chart, with the launch steps done; the scene is not open yet.
  // Without a data folder the engine gets a fresh one of its own.
  // recordPath: a WAV of the mixed audio, complete once the engine goes.
  void Prepare(const std::string& chartFixture = "rows.json", int modId = FIXTURE_MOD_ID,
               const std::string& dataDir = "", const std::string& recordPath = "") {
    h.reset();  // one engine at a time
    resources.reset();
    GameConfig::ResetToDefaults();
    Nib::Audio::Reset();
    resources = std::make_unique<FixtureResources>(chartFixture);
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.resourceDir = resources->dir(), .dataDir = dataDir, .recordPath = recordPath});
    PrepareLaunch();
    IronSourceManager::Instance()->isTest = true;  // every ad callback at once
    GameConfig::SelectingModId = modId;
  }
  // Opens the scene and waits until the figures are loaded.
  void Open() {
    h->Open("PlayScene");
    h->Seconds(0.6);
  }
  void Start(const std::string& chartFixture = "rows.json") {
    Prepare(chartFixture);
    Open();
  }

  platform::Prefs& Store() { return h->engine().prefs(); }
  int Stored(const std::string& key) { return Store().GetInt(key, 0); }
  void SetStored(const std::string& key, int value) { Store().SetInt(key, value); }
  std::string Mod(const std::string& suffix) const { return FIXTURE_MOD + suffix; }

  PlaySceneController& C() {
    auto* c = h->Get<PlaySceneController>("PlaySceneController");
    EXPECT_NE(c, nullptr);
    return *c;
  }
  platform::GameObject* Find(const std::string& path) { return h->Find(path); }
  bool Shown(const std::string& path) {
    platform::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    auto* t = h->Get<platform::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
  }
  int Events(const std::string& id) { return CountEvents(h->dataDir(), id); }
  // Taps the arrow key of a lane (0 left, 1 down, 2 up, 3 right).
  void Lane(int lane) {
    static const platform::Key KEYS[4] = {platform::Key::A, platform::Key::S, platform::Key::W, platform::Key::D};
    h->Tap(KEYS[lane]);
  }
  // Taps the lanes of the visible row in order, waiting `gap` seconds after each.
  void PlayRow(double gap = 0.1) {
    Section row = C().currentListNotes;
    for (const Note& n : row) {
      Lane(n.direct % 4);
      h->Seconds(gap);
    }
  }

  std::unique_ptr<FixtureResources> resources;
  std::unique_ptr<platform::SceneHarness> h;
};

}  // namespace hymnal::test

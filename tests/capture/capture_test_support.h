#pragma once
// The capture scenes under the headless harness. The mod "stray echo" (mod 12) is selected and,
// when a fixture is given, its chart "Prefabs/Data/stray echo" is that fixture: the resource
// folder is links to the build's resources but for that one file. The launch steps run first,
// as a run that opens a capture scene with --scene does.
#include "capture/video_cap.h"
#include "capture/video_cap_xx.h"
#include "config/game_config.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/harness/scene_harness.h"
#include "shell/launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace hymnal::test {

inline constexpr int FIXTURE_MOD_ID = 12;
inline const std::string FIXTURE_MOD = "stray echo";

class ChartOverlay {
 public:
  explicit ChartOverlay(const std::string& fixture) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "hymnal-capture-res-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    const fs::path build = platform::DefaultResourceDir();
    LinkAllBut(build, root_, "Prefabs");
    LinkAllBut(build / "Prefabs", root_ / "Prefabs", "Data");
    LinkAllBut(build / "Prefabs" / "Data", root_ / "Prefabs" / "Data", FIXTURE_MOD + ".json");
    fs::copy_file(fs::path(HYMNAL_FIXTURE_DIR) / "capture" / fixture,
                  root_ / "Prefabs" / "Data" / (FIXTURE_MOD + ".json"));
  }
  ~ChartOverlay() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);  // links only, not their targets
  }
  ChartOverlay(const ChartOverlay&) = delete;
  ChartOverlay& operator=(const ChartOverlay&) = delete;
  std::string dir() const { return root_.string(); }

 private:
  static void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::string& except) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != except) fs::create_symlink(entry.path(), to / entry.path().filename());
  }
  std::filesystem::path root_;
};

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    platform::Haptics::ClearRecord();
    VideoCapXX::number = 1;
  }
  void TearDown() override {
    h.reset();
    overlay.reset();
    GameConfig::ResetToDefaults();
    VideoCapXX::number = 1;
  }

  // Opens `scene` on mod `modId`; with a fixture, the fixture mod's chart is replaced.
  void Open(const std::string& scene, int modId, const std::string& fixture = "") {
    h.reset();
    overlay.reset();
    GameConfig::ResetToDefaults();
    std::string resourceDir;
    if (!fixture.empty()) {
      overlay = std::make_unique<ChartOverlay>(fixture);
      resourceDir = overlay->dir();
    }
    h = std::make_unique<platform::SceneHarness>(platform::HarnessOptions{.resourceDir = resourceDir});
    PrepareLaunch();
    GameConfig::SelectingModId = modId;
    h->Open(scene);
    h->Frames(2);
  }

  VideoCap& Cap() {
    auto* c = h->Get<VideoCap>("VideoCap");
    EXPECT_NE(c, nullptr);
    return *c;
  }
  VideoCapXX& Crowd() {
    auto* c = h->Get<VideoCapXX>("VideoCapXX");
    EXPECT_NE(c, nullptr);
    return *c;
  }

  std::unique_ptr<ChartOverlay> overlay;
  std::unique_ptr<platform::SceneHarness> h;
};

}  // namespace hymnal::test

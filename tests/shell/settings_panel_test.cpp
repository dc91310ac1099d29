// The settings panel: its switches mute the sources they govern, and every setting outlives the
// process.
#include "shell/settings_panel.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "shell/calibration.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace hymnal {
namespace {

// Settings live in static objects that outlast a harness, so Forget clears them around each test.
// Between two harnesses on one data folder it stands in for a restart: whatever is still set
// afterwards must have come from the store.
class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  // What a new process would start from.
  static void Forget() {
    GameConfig::ResetToDefaults();
    Nib::Audio::Reset();
    Nib::Audio::Data::ResetInstance();
  }
};

TEST_F(SettingsPanelTest, EverySettingSurvivesARestart) {
  // The process id keeps runs at the same time out of each other's folder. It is emptied first
  // because a failed ASSERT returns before the removal at the end.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("hymnal-settings-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  {
    platform::SceneHarness h({.dataDir = dir});
    h.Open("SelectMod");
    ASSERT_TRUE(h.Click("Canvas/topBar/btnSettings"));
    auto* panel = h.Get<SettingsPanel>("Canvas/popupSettings");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    ASSERT_TRUE(h.Click("Canvas/popupSettings/card/btnMusic"));
    ASSERT_TRUE(h.Click("Canvas/popupSettings/card/btnSound"));
    // Three presses give the +15 ms checked below, so each one adds 5 ms.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.Click("Canvas/popupSettings/card/btnOffsetUp"));
    panel->SetVolume(40);
    // The volume is a percentage and the mixer takes a fraction: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(h.engine().mixer().masterGain(), 0.4f);
    EXPECT_EQ(panel->txtOffset->text, "+15 ms");
    EXPECT_EQ(panel->txtMusic->text, "Off");
    // The record is on disk at the change, not only at quit.
    Nib::Audio::Data::ResetInstance();
    EXPECT_FALSE(Nib::Audio::Data::instance().enableMusic);
    EXPECT_FALSE(Nib::Audio::Data::instance().enableSound);
  }
  Forget();
  {
    platform::SceneHarness h({.dataDir = dir});
    // Opens the start scene and never touches the panel, so the saved volume has to reach the
    // mixer during start-up.
    h.Open("Start");
    h.Frames(2);
    EXPECT_FALSE(Nib::Audio::Data::instance().enableMusic);
    EXPECT_FALSE(Nib::Audio::Data::instance().enableSound);
    EXPECT_EQ(Store().GetInt(StoredKeys::MASTER_VOLUME), 40);
    EXPECT_FLOAT_EQ(h.engine().mixer().masterGain(), 0.4f);
    EXPECT_EQ(StoredKeys::AudioOffsetMs(Store()), 15);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SettingsPanelTest, OffsetStopsAtItsLimits) {
  platform::SceneHarness h;
  h.Open("SelectMod");
  auto* panel = h.Get<SettingsPanel>("Canvas/popupSettings");
  ASSERT_NE(panel, nullptr);
  panel->SetOffset(260);
  // Read back from the store, so the limit must hold for what is saved and not just for what is
  // shown.
  EXPECT_EQ(StoredKeys::AudioOffsetMs(Store()), StoredKeys::AUDIO_OFFSET_MS_LIMIT);
  panel->SetOffset(-999);
  EXPECT_EQ(StoredKeys::AudioOffsetMs(Store()), -StoredKeys::AUDIO_OFFSET_MS_LIMIT);
}

// In the battle, music off mutes both song tracks and leaves the countdown's voice; sound off
// mutes that; a battle opened with music off starts muted.
TEST_F(SettingsPanelTest, SwitchesMuteTheSourcesTheyGovern) {
  GameConfig::SelectingModId = 12;
  platform::SceneHarness h;
  h.Open("BattleScene");
  h.Frames(2);
  auto* panel = h.Get<SettingsPanel>("ScreenCanvas/popupSettings");
  ASSERT_NE(panel, nullptr);
  auto* voice = h.Get<platform::AudioSource>("tracks/voice");
  auto* inst = h.Get<platform::AudioSource>("tracks/inst");
  auto* countdown = h.Get<platform::AudioSource>("Canvas/hud/imgStart");
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(inst, nullptr);
  ASSERT_NE(countdown, nullptr);
  panel->ToggleMusic();
  EXPECT_TRUE(voice->mute());
  EXPECT_TRUE(inst->mute());
  EXPECT_FALSE(countdown->mute());
  panel->ToggleSound();
  EXPECT_TRUE(countdown->mute());
  panel->ToggleSound();
  EXPECT_FALSE(countdown->mute());

  // Music is still off from the toggle above. Opening the scene again replaces its objects, so the
  // sources are looked up afresh rather than through the earlier pointers.
  h.Open("BattleScene");
  h.Frames(2);
  EXPECT_TRUE(h.Get<platform::AudioSource>("tracks/voice")->mute());
  EXPECT_TRUE(h.Get<platform::AudioSource>("tracks/inst")->mute());
}

// Taps 30 ms after each click, by the track's own clock, store an offset of +30 ms.
TEST_F(SettingsPanelTest, CalibrationStoresTheOffsetOfTapsOnTheAudioClock) {
  platform::SceneHarness h;
  h.Open("SelectMod");
  auto* panel = h.Get<SettingsPanel>("Canvas/popupSettings");
  ASSERT_NE(panel, nullptr);
  h.Frames(2);
  panel->gameObject()->SetActive(true);
  panel->Calibrate();
  CalibrationView* view = panel->calibration;
  ASSERT_TRUE(view->running());
  auto* preview = h.Get<platform::AudioSource>("voice");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->mute());  // only the clicks are heard meanwhile
  const double lateMs = 30.0;
  // Length of a frame in milliseconds, about 33.3 at 30 frames a second; track time and real time
  // are in seconds, hence the factors of 1000 below.
  const double dt = 1000.0 / h.engine().time().targetFrameRate;
  for (double click : Calibration::ClickTimes()) {
    const double at = click + lateMs;
    while (view->source->time() * 1000.0 < at) h.Frames(1);
    // The track reads where the next frame starts; the press came `past` before that.
    const double past = view->source->time() * 1000.0 - at;
    // If the wanted moment is 530 ms and the track already reads 550, past is 20, and the press is
    // stamped 20 ms before the next frame starts. Stamped with the frame itself, taps would be
    // late by a varying part of a frame and the spread would exceed 1 ms.
    const double nextFrame = h.engine().time().realtimeSinceStartup + dt / 1000.0;
    h.engine().InjectEvent({platform::InputEventType::KeyDown, platform::Key::S, {}, nextFrame - past / 1000.0});
    h.Frames(1);
    // Released before the next click so that each tap is a fresh press and not a key still held.
    h.KeyUp(platform::Key::S);
  }
  // The view finishes by itself some time after the last click; the cap turns a run that never
  // ends into a failed check instead of a hang.
  for (int i = 0; i < 120 && view->running(); ++i) h.Frames(1);
  ASSERT_FALSE(view->running());
  // The preview was muted only for the run, so its sound must be back once the view stops.
  EXPECT_FALSE(preview->mute());
  EXPECT_EQ(view->taps().size(), 16u);
  EXPECT_TRUE(view->result().accepted) << view->result().message;
  EXPECT_LE(view->result().spreadMs, 1.0);
  // The result is stored without a further confirming step, and the panel's label has to follow
  // it.
  EXPECT_EQ(StoredKeys::AudioOffsetMs(Store()), 30);
  EXPECT_EQ(panel->txtOffset->text, "+30 ms");
}

}  // namespace
}  // namespace hymnal

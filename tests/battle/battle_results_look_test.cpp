// Pictures of the result screens and of the feedback while playing, for a person to look at:
// written only when HYMNAL_BATTLE_SHOTS names a folder.
#include "battle/battle_scene_controller.h"
#include "battle/note_spawn_controller.h"
#include "charts/note.h"
#include "config/game_config.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace hymnal {
namespace {

using platform::Key;

// Key i plays lane i, so a note's lane number indexes this table directly.
constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};

// A battle of `notes` notes spread over `fraction` of the song, pressed early, late and on time
// by a fixed pattern, every seventh note let pass.
void PlayScripted(platform::SceneHarness& h, BattleSceneController* c, int notes, double fraction,
                  const std::string& shotMidway) {
  // The caller must have opened the scene but not yet let the song start, because the chart is
  // replaced here before the wait for startGame.
  NoteSpawnController* lanes = c->noteSpawnController;
  const double lengthMs = c->voice->clip()->length() * 1000.0;
  c->song.bfNotes.clear();
  for (int i = 0; i < notes; ++i) {
    Note n;
    // Notes start at 3000 ms and are evenly spaced. In a 100 s song, 80 notes over 0.95 of it
    // stand (95000 - 3000) / 80 = 1150 ms apart, the last at 93850 ms.
    n.time = static_cast<float>(3000.0 + (lengthMs * fraction - 3000.0) * i / notes);
    n.direct = i % 4;
    c->song.bfNotes.push_back(n);
  }
  for (int i = 0; i < 600 && !c->startGame; ++i) h.Frames(1);
  // Milliseconds added to the note's moment on the line, so negative is early. Thirteen offsets
  // against a gap at every seventh note keep the skipped notes from falling on the same offset
  // each time.
  const double pattern[] = {-12.0, 25.0, 8.0, -60.0, 40.0, 105.0, 0.0, -130.0, 18.0, 70.0, -30.0, 150.0, 33.0};
  const double dt = 1000.0 / 60.0;
  for (int i = 0; i < notes; ++i) {
    if (i % 7 == 6) continue;
    const double at = lanes->LineTime(c->song.bfNotes[static_cast<size_t>(i)].time) + pattern[i % 13];
    while (lanes->laneMs() + dt <= at) h.Frames(1);
    // The loop stops when the moment lies within the next frame, and the event carries the exact
    // time: at lane time 1000, a press due at 1010 is stamped 10 ms from now.
    const double real = h.engine().time().realtimeSinceStartup + (at - lanes->laneMs()) / 1000.0;
    h.engine().InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[i % 4], {}, real});
    h.Frames(2);
    // The press is stamped at most 16.7 ms ahead, so this release is at most 46.7 ms ahead, before
    // the third frame ends at 50 ms.
    h.engine().InjectEvent({platform::InputEventType::KeyUp, LANE_KEYS[i % 4], {}, real + 0.03});
    h.Frames(1);
    // A skipped note does not reach this line. Of 80 notes the middle one is number 40, and 40 % 7
    // is 5, so it is pressed and the picture is taken.
    if (i == notes / 2 && !shotMidway.empty()) {
      EXPECT_TRUE(h.Screenshot(shotMidway));
    }
  }
  h.Seconds(0.6);
}

TEST(BattleResultsLook, Screenshots) {
  const char* dir = std::getenv("HYMNAL_BATTLE_SHOTS");
  if (!dir) GTEST_SKIP() << "set HYMNAL_BATTLE_SHOTS to a folder to write the pictures";
  const std::string out = dir;
  // A 9:16 and a taller 9:20 screen, to show how the layout stretches.
  for (glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{1080, 2400}}) {
    const std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    for (bool win : {true, false}) {
      GameConfig::ResetToDefaults();
      GameConfig::SelectingModId = 12;
      platform::SceneHarness h(platform::HarnessOptions{.screen = screen, .targetFrameRate = 60});
      h.Open("BattleScene");
      auto* c = h.Get<BattleSceneController>("Canvas/BattleSceneController");
      ASSERT_NE(c, nullptr);
      // The loss is played over less than half of the song, so its screen shows a battle broken
      // off midway.
      PlayScripted(h, c, win ? 80 : 40, win ? 0.95 : 0.45, win ? out + "/playing_" + size + ".png" : "");
      if (win) {
        // The win screen is called up directly, so the song and the battle are halted by hand
        // first. The loss needs no such call: the controller sees the negative health on its next
        // frame.
        c->voice->Pause();
        GameConfig::BattlePause = true;
        c->ShowWinCanvas();
      } else {
        c->health = -1.0f;
      }
      h.Seconds(0.5);
      EXPECT_TRUE(h.Screenshot(out + (win ? "/win_" : "/lose_") + size + ".png"));
    }
  }
  // GameConfig is static and outlives the scene, so later tests would otherwise inherit these
  // settings.
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal

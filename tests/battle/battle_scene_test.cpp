// The battle controller in its scene: health, judgements, holds, pause and resume, poses,
// the win and the loss, and a whole battle played by a scripted player.
#include "battle_test_support.h"

#include "battle/battle_rules.h"
#include "battle/battle_scene_controller.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object_pool.h"
#include "platform/harness/scene_harness.h"
#include "platform/harness/script.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hymnal {
namespace {

using platform::Key;
using test::MakeNote;

// Used both as the selected mod and as the index into GameConfig::listSong. Its chart gives the
// counts of 99 and 139 notes expected below.
constexpr int STRAY_ECHO = 12;
constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};

// SetUp prepares the config but opens no scene, so a test can first change the config or choose a
// frame rate and screen, then call Open itself. Tests drive the controller either directly through
// OnNoteDown and OnNoteUp, which bypasses the canvas, or through injected keys and pointers, which
// take the player's route.
class BattleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = STRAY_ECHO;
  }
  // The scene is destroyed before the static config is put back, so the config is reset with no
  // battle running on it.
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }
  void Open(int frameRate = 60, glm::ivec2 screen = {1080, 1920}) {
    // Assigning alone would not do: make_unique builds the new harness before the assignment
    // destroys the old one. Notes and controllers taken from an earlier Open are gone after this.
    h.reset();  // one engine at a time
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.screen = screen, .targetFrameRate = frameRate});
    h->Open("BattleScene");
    h->engine().time().targetFrameRate = frameRate;  // the scene asked for 60; tests may step finer
    platform::GameObject* o = h->Find("Canvas/BattleSceneController");
    ASSERT_NE(o, nullptr);
    c = o->GetComponent<BattleSceneController>();
  }
  // A note of the lane made by the spawner, put at y and made hittable.
  NoteItem* Place(int lane, float y, float lengthMs = 0.0f) {
    // The note time of 0 does not matter, since the position is overwritten below. The spawner
    // appends to the lane's list, so the new note is at its back. Its status is set by hand
    // because a note put near the line is not hittable until the battle has marked it so.
    c->noteSpawnController->Spawn(MakeNote(0.0f, lane, lengthMs));
    NoteItem* note = c->listNoteItem[static_cast<size_t>(lane)].back();
    note->SetPosition(y);
    note->status = NoteItemStatus::CANEAT;
    return note;
  }
  // The figures come in after the scene opens, so tests wait 0.6 s before asking for one; at()
  // throws if the list is still too short.
  platform::Animator* Dad() const { return c->listDadAnim.at(static_cast<size_t>(c->dadIdx)); }
  platform::Animator* Bf() const { return c->listBfAnim.at(static_cast<size_t>(c->bfIdx)); }
  template <typename F>
  bool FramesUntil(F done, int limit) {
    // The condition is tested before each frame, so nothing runs if it already holds. The limit
    // counts frames, not time: 400 frames are 6.7 s at 60 a second but 1.6 s at 256.
    for (int i = 0; i < limit && !done(); ++i) h->Frames(1);
    return done();
  }
  // Counted from the harness's data folder, so a test can tell an outcome recorded once from one
  // recorded again on later frames.
  int Fails() const { return test::CountProgression(h->dataDir(), "play_song_stray echo", "fail"); }
  int Completes() const { return test::CountProgression(h->dataDir(), "play_song_stray echo", "complete"); }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(BattleSceneTest, EntryReadsTheChartAndWaitsForTheMusic) {
  Open();
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  EXPECT_EQ(GameConfig::LastScene, "BattleScene");
  EXPECT_EQ(c->health, 5.0f);
  EXPECT_FLOAT_EQ(c->timeStartMusic, 1.34375f);
  EXPECT_EQ(c->song.bfNotes.size(), 99u);
  EXPECT_EQ(c->song.dadNotes.size(), 139u);
  // The group keeps taps from the lanes until the music plays.
  EXPECT_FALSE(c->canvasGroup->blocksRaycasts);
  h->Seconds(0.55);
  EXPECT_EQ(c->listDadName.front(), "Prism2D_Blue_v1");
  EXPECT_EQ(c->listBfName.front(), "BfPrism2D");
  // Countdown 5 s, then the music 1.34375 s later.
  h->Seconds(5.0 + 1.25);
  // 6.8 s have passed since opening, and the song starts within the next 0.1 s. As countdown and
  // lead take 6.34 s together, the countdown must begin about half a second in. This is why other
  // tests wait 7 s for a running song.
  EXPECT_FALSE(c->startGame);
  // Spawning runs ahead of the music, since a note needs time to travel to the line.
  EXPECT_TRUE(c->noteSpawnController->startSpawn);
  h->Seconds(0.1);
  EXPECT_TRUE(c->startGame);
  EXPECT_TRUE(c->voice->isPlaying());
  EXPECT_TRUE(c->canvasGroup->blocksRaycasts);
}

TEST_F(BattleSceneTest, LaneTapAreasAnswerOnlyOnceTheMusicPlays) {
  Open();
  const glm::vec2 lane2 = platform::CanvasCentre(h->Find("Canvas/BattleSceneController/btnLane2"));
  // The tap goes through the canvas on purpose: calling OnNoteDown would pass by the group that
  // blocks it.
  h->PointerDown(lane2);
  EXPECT_EQ(c->listNote[2]->currentState(), "Note0 2");  // the group lets no tap through yet
  h->PointerUp(lane2);
  h->Seconds(7.0);
  ASSERT_TRUE(c->startGame);
  h->PointerDown(lane2);
  EXPECT_EQ(c->listNote[2]->currentState(), "Note0 2 click");
  h->PointerUp(lane2);
  EXPECT_EQ(c->listNote[2]->currentState(), "Note0 2");
}

TEST_F(BattleSceneTest, HealthIsCappedAndLostBelowZeroOnce) {
  Open();
  // Ten SICK hits of 0.2 would reach 11.5; the cap is met at the third, after 9.7 and 9.9.
  c->health = 9.5f;
  for (int i = 0; i < 10; ++i) {
    Place(1, test::HitLine());
    c->OnNoteDown(1);
    h->Frames(1);
  }
  EXPECT_FLOAT_EQ(c->health, 10.0f);
  EXPECT_FLOAT_EQ(c->sldHealth->value(), 10.0f);

  // Exactly zero still plays on; the loss needs health below zero.
  c->health = 0.0f;
  h->Frames(3);
  EXPECT_FALSE(c->loseCanvas->activeSelf());
  EXPECT_EQ(Fails(), 0);
  c->health = -0.01f;
  h->Frames(1);
  EXPECT_TRUE(c->loseCanvas->activeSelf());
  EXPECT_FALSE(c->startGame);
  EXPECT_EQ(Fails(), 1);
  // Health drops again after the loss was handled, and half a second of frames must not record a
  // second one.
  c->health = -1.0f;
  h->Frames(30);
  EXPECT_EQ(Fails(), 1);
}

TEST_F(BattleSceneTest, PressesOnAMovingNoteOrAnEmptyLaneOnlyAnimate) {
  Open();
  NoteItem* moving = Place(1, test::HitLine() + 220.0f);  // 172 ms early: not yet hittable
  moving->status = NoteItemStatus::MOVING;
  // A label shown is taken from this pool, so an unchanged inactive count proves that the press
  // showed none.
  const int labels = c->listPoolEatEffect[1]->inactiveCount();
  // Lane 0 is empty and lane 1 holds the moving note; both must answer a press with the animation
  // alone.
  for (int lane : {0, 1}) {
    c->OnNoteDown(lane);
    EXPECT_EQ(c->listNote[static_cast<size_t>(lane)]->currentState(), "Note0 " + std::to_string(lane) + " click");
    EXPECT_FLOAT_EQ(c->listNote[static_cast<size_t>(lane)]->transform()->localScale().x, 1.2f);
    EXPECT_EQ(c->listEffect[static_cast<size_t>(lane)]->currentState(), "effect0 " + std::to_string(lane));
  }
  EXPECT_EQ(c->health, 5.0f);
  EXPECT_EQ(moving->status, NoteItemStatus::MOVING);
  EXPECT_EQ(c->listNoteItem[1].size(), 1u);
  EXPECT_EQ(c->listPoolEatEffect[1]->inactiveCount(), labels);

  // A release with nothing held resets the receptor and still brings the idle pose.
  h->Seconds(0.6);  // the figures are in
  // A pose other than idle is set by hand, so that the return to idle can be seen.
  Bf()->Play("3");
  c->OnNoteUp(0);
  EXPECT_EQ(c->listNote[0]->currentState(), "Note0 0");
  EXPECT_FLOAT_EQ(c->listNote[0]->transform()->localScale().x, 1.0f);
  // Together with the next wait this brackets the return: the pose still stands 0.25 s after the
  // release and is gone at 0.35 s.
  h->Seconds(0.25);
  EXPECT_EQ(Bf()->currentState(), "3");
  h->Seconds(0.1);
  EXPECT_EQ(Bf()->currentState(), "idle");
}

TEST_F(BattleSceneTest, ShortNotesJudgedByDistanceAboveAndBelowTheLine) {
  Open();
  struct Row {
    float offset, health;
    EatType type;
  };
  // The offsets lie on or just past the label bounds of 60, 120 and 180 pixels. 60 pixels are
  // 46.875 ms and still SICK; 61 are 47.66 ms and GOOD. Even 181 pixels below the line is short of
  // the miss bound at 210, so the late side can still be hit.
  for (Row r : {Row{60, 0.2f, EatType::SICK}, Row{61, 0.1f, EatType::GOOD}, Row{121, -0.02f, EatType::BAD},
                Row{181, -0.05f, EatType::SHIT}}) {
    for (float side : {1.0f, -1.0f}) {
      // Health is put back for each row, so gains do not add up or run into the cap.
      c->health = 5.0f;
      NoteItem* note = Place(2, test::HitLine() + side * r.offset);
      c->OnNoteDown(2);
      EXPECT_NEAR(c->health - 5.0f, r.health, 1e-5) << side * r.offset << " px from the line";
      EXPECT_EQ(note->status, NoteItemStatus::ATE);
      EXPECT_FALSE(note->gameObject()->activeSelf());
      EXPECT_TRUE(c->listNoteItem[2].empty());
      // The label of the judgement shows on the lane, on top.
      platform::Transform* labels = c->listPoolEatEffect[2]->transform();
      platform::GameObject* label = labels->GetChild(labels->childCount() - 1)->gameObject();
      EXPECT_TRUE(label->activeSelf());
      EXPECT_EQ(label->GetComponent<platform::Image>()->sprite,
                c->listEatEffectSprite[static_cast<size_t>(r.type)]);
    }
  }
  h->Seconds(0.6);  // labels rise, fade and go back to their pool
  EXPECT_EQ(c->listPoolEatEffect[2]->inactiveCount(), c->listPoolEatEffect[2]->totalCount());
}

TEST_F(BattleSceneTest, HoldPressedOnTheLineScoredByTheTimeHeld) {
  // At 256 frames a second a note moves exactly 5 pixels a frame and meets the line on a frame.
  struct Row {
    float lengthMs, health;
  };
  // The two lengths differ by 5 ms, little more than one frame of 3.9 ms, and fall on either side
  // of the bound between SICK and GOOD.
  for (Row r : {Row{375.0f, 0.2f}, Row{370.0f, 0.1f}}) {
    Open(256);
    c->noteSpawnController->Spawn(MakeNote(0.0f, 3, r.lengthMs));
    NoteItem* note = c->listNoteItem[3].front();
    // The small tolerance absorbs rounding in the position; without it the loop could stop a frame
    // late, 5 pixels past the line.
    ASSERT_TRUE(FramesUntil([&] { return note->position() <= test::HitLine() + 1e-2f; }, 400));
    ASSERT_NEAR(note->position(), test::HitLine(), 1e-2);
    // Pressed at this frame's moment, though the event is read with the next frame.
    h->engine().InjectEvent(
        {platform::InputEventType::KeyDown, LANE_KEYS[3], {}, h->engine().time().realtimeSinceStartup});
    h->Frames(1);
    EXPECT_EQ(note->status, NoteItemStatus::EATING);
    EXPECT_EQ(c->health, 5.0f);  // the press alone is worth nothing
    EXPECT_TRUE(c->listMask[3]->enabled());
    // No key release is injected: the hold ends by itself when its time is up, and its health is
    // paid then.
    ASSERT_TRUE(FramesUntil([&] { return note->status == NoteItemStatus::ATE; }, 200));  // released by itself
    EXPECT_NEAR(c->health - 5.0f, r.health, 1e-5) << r.lengthMs << " ms";
    EXPECT_FALSE(c->listMask[3]->enabled());
    EXPECT_TRUE(c->listNoteItem[3].empty());
  }
}

TEST_F(BattleSceneTest, HoldPressedAndReleasedAtOnceCostsTheLeast) {
  Open();
  NoteItem* note = Place(0, test::HitLine(), 1000.0f);
  // A hold shows the label of its press at once, but its health waits for the release. Let go with
  // nothing held, it earns the SHIT amount of -0.05, however well it was pressed.
  const int labels = c->listPoolEatEffect[0]->inactiveCount();
  c->OnNoteDown(0);
  EXPECT_EQ(c->health, 5.0f);
  EXPECT_EQ(c->listPoolEatEffect[0]->inactiveCount(), labels - 1);  // the label showed
  c->OnNoteUp(0);
  EXPECT_NEAR(c->health, 4.95f, 1e-5);
  EXPECT_EQ(note->status, NoteItemStatus::ATE);
}

TEST_F(BattleSceneTest, HoldOutlastingItsTravelLeavesTheLaneFree) {
  Open();
  // This hold is not pressed at all. It must leave the list when its travel ends, or it would stay
  // at the front and take the presses meant for the note behind it.
  c->noteSpawnController->Spawn(MakeNote(0.0f, 0, 2000.0f));
  NoteItem* hold = c->listNoteItem[0].front();
  h->Seconds(2.0);
  c->noteSpawnController->Spawn(MakeNote(0.0f, 0));
  NoteItem* next = c->listNoteItem[0].back();
  ASSERT_TRUE(FramesUntil([&] { return !hold->travelling(); }, 120));
  // One miss costs 0.05; the SICK hit on the next note then adds 0.2, giving 5.15.
  EXPECT_NEAR(c->health, 4.95f, 1e-5);
  ASSERT_EQ(c->listNoteItem[0].size(), 1u);
  EXPECT_EQ(c->listNoteItem[0].front(), next);
  // A note moves 21.3 pixels a frame, so the first frame at or below 11 pixels above the line is
  // at most about 10.4 below it, well inside the 60 pixels for SICK.
  ASSERT_TRUE(FramesUntil([&] { return next->position() <= test::HitLine() + 11.0f; }, 120));
  h->KeyDown(LANE_KEYS[0]);
  EXPECT_EQ(next->status, NoteItemStatus::ATE);
  EXPECT_NEAR(c->health, 5.15f, 1e-5);
}

TEST_F(BattleSceneTest, JudgedOnTheLineTheReceptorsAreDrawnAt) {
  for (glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{1080, 2400}}) {
    Open(60, screen);
    // From here to the end of the loop body h is the screen height and hides the harness of the
    // same name.
    const float h = GameUtils::GetScreeHeight();
    // Canvas coordinates have their origin at the centre, y up.
    const float receptorFromTop = h / 2.0f - platform::CanvasCentre(c->listNote[1]->gameObject()).y;
    ASSERT_NEAR(receptorFromTop, h - 95.0f, 1e-3) << screen.y;
    // The 60 design pixels are converted for the screen in use, so the notes below are placed one
    // pixel inside the SICK bound on either screen.
    const float sick = GameUtils::ConvertHeightWithCurrentScreen(60.0f);
    for (float side : {1.0f, -1.0f}) {
      c->health = 5.0f;
      // Lane positions count from the top and fall as the note moves down, hence the minus sign.
      // The note is placed from the drawn receptor rather than from HitLine, so a judging line
      // that drifts from the picture fails here.
      Place(1, -receptorFromTop + side * (sick - 1.0f));
      c->OnNoteDown(1);
      EXPECT_NEAR(c->health - 5.0f, 0.2f, 1e-5) << screen.y << " high, " << side * (sick - 1.0f) << " px";
    }
  }
}

TEST_F(BattleSceneTest, MissBehindAHeldNoteKeepsTheHold) {
  Open();
  NoteItem* hold = Place(0, test::HitLine(), 1000.0f);
  c->OnNoteDown(0);
  ASSERT_EQ(hold->status, NoteItemStatus::EATING);
  // 300 pixels below the line is 234 ms late, beyond the 164 ms after which a note is missed. It
  // sits behind the hold in the list, so removing the front note instead of the missed one would
  // drop the hold.
  NoteItem* late = Place(0, test::HitLine() - 300.0f);  // past its miss line: missed on the next frame
  h->Frames(1);
  EXPECT_EQ(late->status, NoteItemStatus::MISS);
  ASSERT_EQ(c->listNoteItem[0].size(), 1u);
  EXPECT_EQ(c->listNoteItem[0].front(), hold);
  EXPECT_NEAR(c->health, 4.95f, 1e-5);
  ASSERT_TRUE(FramesUntil([&] { return hold->status == NoteItemStatus::ATE; }, 300));  // released by itself
  // The miss took 0.05 and the full hold gives 0.2: 5 - 0.05 + 0.2 = 5.15.
  EXPECT_NEAR(c->health, 5.15f, 1e-5);
  EXPECT_TRUE(c->listNoteItem[0].empty());
}

TEST_F(BattleSceneTest, HundredMissesFromFiveLeaveTheBattleRunningAtZero) {
  Open();  // during the countdown no note of the chart is missed by itself
  c->health = BattleRules::HEALTH_START;
  // The signal stands in for notes passing the line, spread over the four lanes. A hundred misses
  // of 0.05 take exactly 5, but repeated float subtraction can end slightly off zero, and that
  // rounding must not count as a loss.
  for (int i = 0; i < 100; ++i) platform::SignalHub::Get<RemoveNoteSignal>().Dispatch(i % 4);
  h->Frames(2);
  EXPECT_NEAR(c->health, 0.0f, 1e-5);
  EXPECT_FALSE(c->lossHandled());
  EXPECT_FALSE(c->loseCanvas->activeSelf());
  // One more miss takes health clearly below zero.
  platform::SignalHub::Get<RemoveNoteSignal>().Dispatch(0);
  h->Frames(1);
  EXPECT_TRUE(c->loseCanvas->activeSelf());
}

TEST_F(BattleSceneTest, CountdownAfterResumeTakesNoTaps) {
  Open();
  h->Seconds(7.0);
  ASSERT_TRUE(c->startGame);
  c->OnPauseClick();
  c->OnResumeClick();
  // Well inside the 5 s countdown, so the battle is still paused though the pause screen has been
  // left.
  h->Seconds(1.5);
  ASSERT_TRUE(GameConfig::BattlePause);
  // A hittable note on the line makes a tap that slips through visible, as it would be eaten and
  // change the health.
  NoteItem* note = Place(2, test::HitLine());
  const glm::vec2 lane2 = platform::CanvasCentre(h->Find("Canvas/BattleSceneController/btnLane2"));
  h->PointerDown(lane2);
  h->PointerUp(lane2);
  EXPECT_EQ(note->status, NoteItemStatus::CANEAT);
  EXPECT_EQ(c->health, 5.0f);
  // The chart's own notes may already be in the lane, so the placed note is looked for at the
  // back.
  EXPECT_EQ(c->listNoteItem[2].back(), note);
  EXPECT_EQ(c->listNote[2]->currentState(), "Note0 2");
}

TEST_F(BattleSceneTest, OpponentHoldsEachPoseAtLeast300Ms) {
  Open();
  h->Seconds(0.6);
  // The first note has no length and tests the shortest pose; the second lasts 500 ms, longer than
  // that minimum, and so sets the length of its own pose.
  c->song.dadNotes = {MakeNote(1000.0f, 1), MakeNote(2000.0f, 3, 500.0f)};
  c->startGame = true;  // the battle clock runs; the song is far from its end
  // Song time is lane time minus songZeroMs, so this makes it zero now, without waiting for the
  // countdown or the music.
  c->noteSpawnController->songZeroMs = c->noteSpawnController->laneMs();  // and starts now
  // The pose of the first frame whose song time is at least ms (frames 16.67 ms apart).
  auto poseAt = [&](float ms) {
    FramesUntil([&] { return c->time >= ms; }, 400);
    return Dad()->currentState();
  };
  // The first pose must run from 1000 to 1300 ms and the second from 2000 to 2500. The probes
  // leave margins of at least 10 ms around these moments, because poseAt may stop up to one frame
  // after the time asked for.
  EXPECT_EQ(poseAt(980.0f), "idle");
  EXPECT_EQ(poseAt(1030.0f), "1");
  EXPECT_EQ(poseAt(1290.0f), "1");
  EXPECT_EQ(poseAt(1320.0f), "idle");
  EXPECT_EQ(poseAt(2020.0f), "3");
  EXPECT_EQ(poseAt(2490.0f), "3");
  EXPECT_EQ(poseAt(2520.0f), "idle");
  // The index has moved past both notes, so neither can set its pose again.
  EXPECT_EQ(c->dadNoteIdx, 2);
}

TEST_F(BattleSceneTest, TugOWarHitsPoseTheOpponent) {
  // The song's name, not its number, brings the special poses, and it is changed before Open so
  // that the scene starts with it.
  GameConfig::listSong[STRAY_ECHO] = "tug o war";
  Open();
  h->Seconds(0.6);
  Place(2, test::HitLine());
  c->OnNoteDown(2);
  // The player's hit shows on the opponent's figure under a state name of its own, while the
  // player's figure does not take the usual lane pose.
  EXPECT_EQ(Dad()->currentState(), "2 bf");
  EXPECT_NE(Bf()->currentState(), "2");
  c->OnNoteUp(2);
  h->Seconds(0.35);
  EXPECT_EQ(Dad()->currentState(), "idle");
}

TEST_F(BattleSceneTest, ResumeRunsTheCountdownWithNotesFrozen) {
  Open();
  h->Seconds(7.0);
  ASSERT_TRUE(c->startGame);
  ASSERT_TRUE(FramesUntil([&] { return !c->listNoteItem[3].empty(); }, 1200));
  // A few frames let the fresh note get under way, so standing still after the pause means
  // something.
  h->Frames(10);
  NoteItem* note = c->listNoteItem[3].front();
  c->OnPauseClick();
  // One frame lets the pause take hold before the values to compare are read.
  h->Frames(1);
  const float y = note->position();
  const double song = c->voice->time();
  const float clock = c->time;
  c->OnResumeClick();
  // Just short of the 5 s countdown: everything must still stand exactly where it stood, and the
  // further 0.15 s carries it past the end.
  h->Seconds(4.9);
  EXPECT_TRUE(GameConfig::BattlePause);
  EXPECT_EQ(note->position(), y);
  EXPECT_EQ(c->time, clock);
  EXPECT_FALSE(c->voice->isPlaying());
  EXPECT_NEAR(c->voice->time(), song, 1e-3);
  h->Seconds(0.15);
  EXPECT_FALSE(GameConfig::BattlePause);
  EXPECT_TRUE(c->voice->isPlaying());
  h->Frames(2);
  EXPECT_LT(note->position(), y);
  EXPECT_GT(c->voice->time(), song);
  // The song goes on from where it stopped; a clock that had run through the countdown would be
  // about 5 s ahead.
  EXPECT_LT(c->voice->time(), song + 0.2);
}

// Escape, Space and P each pause as the pause button does, and on the pause screen resume
// through the countdown.
TEST_F(BattleSceneTest, PauseKeysPauseAndResumeThroughTheCountdown) {
  // The scene is opened anew for each key, so no pause or countdown carries over from the key
  // before.
  for (Key key : {Key::Escape, Key::Space, Key::P}) {
    SCOPED_TRACE(platform::KeyName(key));
    Open();
    h->Seconds(7.0);
    ASSERT_TRUE(c->startGame);
    h->Tap(key);
    EXPECT_TRUE(GameConfig::BattlePause);
    EXPECT_TRUE(c->pauseCanvas->activeSelf());
    EXPECT_FALSE(c->voice->isPlaying());
    const float clock = c->time;
    h->Seconds(1.0);
    EXPECT_EQ(c->time, clock);
    h->Tap(key);
    EXPECT_FALSE(c->pauseCanvas->activeSelf());
    h->Seconds(4.8);
    EXPECT_TRUE(GameConfig::BattlePause);  // counting down
    h->Tap(key);                           // keys wait for the countdown, like the pause button
    EXPECT_FALSE(c->pauseCanvas->activeSelf());
    // About 5.1 s after the resume. The tap during the countdown must have neither restarted it
    // nor paused again, or the battle would still be stopped here.
    h->Seconds(0.3);
    EXPECT_FALSE(GameConfig::BattlePause);
    EXPECT_TRUE(c->voice->isPlaying());
    EXPECT_GT(c->time, clock);
  }
}

// Ten seconds away from the game cost nothing: the song, its clock, the notes and the health
// stand still, and the player comes back to the pause screen.
TEST_F(BattleSceneTest, FocusLossFreezesTheBattleUntilResumedThroughTheCountdown) {
  Open();
  h->Seconds(7.0);
  ASSERT_TRUE(FramesUntil([&] { return !c->listNoteItem[3].empty(); }, 1200));
  NoteItem* note = c->listNoteItem[3].front();
  // This event tells the engine that the game went to the background; Resume below tells it that
  // the game came back, which alone must not restart the song.
  h->engine().InjectEvent({platform::InputEventType::Pause});
  h->Frames(1);
  // The values are compared exactly later on: while paused, not even a fraction of a frame may
  // pass.
  const float y = note->position(), clock = c->time, health = c->health;
  const double song = c->voice->time();
  h->Seconds(10.0);
  EXPECT_TRUE(c->pauseCanvas->activeSelf());
  EXPECT_FALSE(c->voice->isPlaying());
  EXPECT_NEAR(c->voice->time(), song, 1e-3);
  EXPECT_EQ(c->time, clock);
  EXPECT_EQ(c->health, health);
  EXPECT_EQ(note->position(), y);
  h->engine().InjectEvent({platform::InputEventType::Resume});
  h->Seconds(1.0);
  EXPECT_TRUE(c->pauseCanvas->activeSelf());  // the pause screen waits for the player
  EXPECT_EQ(c->time, clock);
  h->Tap(Key::Escape);
  // Escape leaves the pause screen, and the 5 s countdown still has to run before the notes move
  // again.
  h->Seconds(5.1);
  EXPECT_FALSE(GameConfig::BattlePause);
  EXPECT_TRUE(c->voice->isPlaying());
  EXPECT_LT(note->position(), y);
}

// Away before the song starts or during the resume countdown: the song does not go on unseen.
TEST_F(BattleSceneTest, FocusLossBeforeTheSongOrInTheCountdownEndsOnThePauseScreen) {
  Open();
  h->engine().InjectEvent({platform::InputEventType::Pause});
  // The song is due about 6.8 s after opening, so 8 s take the battle past that moment while it is
  // out of focus. It does start, since startGame is set, but pauses at once with under 0.1 s of
  // the voice played.
  h->Seconds(8.0);
  EXPECT_TRUE(c->startGame);
  EXPECT_TRUE(GameConfig::BattlePause);
  EXPECT_TRUE(c->pauseCanvas->activeSelf());
  EXPECT_FALSE(c->voice->isPlaying());
  EXPECT_LT(c->voice->time(), 0.1);
  h->engine().InjectEvent({platform::InputEventType::Resume});
  h->Frames(1);
  h->Tap(Key::P);
  // Two seconds into the resume countdown focus goes again. The 5 s that follow outlast the rest
  // of it, so the countdown must end on the pause screen instead of in the song.
  h->Seconds(2.0);
  h->engine().InjectEvent({platform::InputEventType::Pause});
  h->Seconds(5.0);
  EXPECT_TRUE(GameConfig::BattlePause);
  EXPECT_TRUE(c->pauseCanvas->activeSelf());
  EXPECT_FALSE(c->voice->isPlaying());
}

// Escape is listed for the loss but not for the pause, where it resumes the battle instead of
// leaving it.
TEST_F(BattleSceneTest, BackKeysLeaveThePauseAndTheEndScreensForThePlayScene) {
  struct Case {
    const char* screen;
    Key key;
  } cases[] = {{"pause", Key::Backspace}, {"loss", Key::Backspace}, {"loss", Key::Escape}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.screen) + " " + platform::KeyName(k.key));
    Open();
    h->Seconds(7.0);
    if (std::string(k.screen) == "pause") {
      h->Tap(Key::Space);
      ASSERT_TRUE(c->pauseCanvas->activeSelf());
    } else {
      c->health = -1.0f;
      h->Frames(1);
      ASSERT_TRUE(c->loseCanvas->activeSelf());
    }
    h->Tap(k.key);
    // The change of scene takes effect over the following frames. The battle's controller is not
    // to be used after it; the next case gets a new one from Open.
    h->Frames(3);
    EXPECT_EQ(h->engine().activeSceneName(), "PlayScene");
  }
}

TEST_F(BattleSceneTest, WinAddsTwoStoredTokensOnce) {
  Open();
  // The count lives both in memory and in the store. Both start at 7, so a win that updated just
  // one of them, or added to a stale value, would show.
  GameConfig::GachaToken = 7;
  Store().SetInt(StoredKeys::GACHA_TOKEN, 7);
  h->Seconds(7.0);
  ASSERT_TRUE(c->startGame);
  // The win comes while the clip still has about 0.4 s to run, so the battle does not wait for its
  // very end.
  c->voice->SetTime(c->voice->clip()->length() - 0.45);
  h->Frames(2);
  EXPECT_TRUE(c->winCanvas->activeSelf());
  EXPECT_TRUE(GameConfig::BattlePause);
  EXPECT_FALSE(c->startGame);
  EXPECT_EQ(GameConfig::GachaToken, 9);
  // The default of 5 differs from the expected 9, so a missing key cannot pass for a stored count.
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN, 5), 9);
  // Half a second of further frames runs beyond the song's remaining time, when a second award
  // would show.
  h->Frames(30);
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN, 5), 9);
  EXPECT_EQ(Completes(), 1);
}

// Presses each lane's first note on the frame it is nearest the line, holds long notes until
// they release themselves, and lets go of short ones on the next frame.
TEST_F(BattleSceneTest, ScriptedPlayerWinsStrayEcho) {
  Open();
  // Pixels a note moves in one frame: two thirds of 1920 a second is 1280, and a sixtieth of that
  // is 21.33.
  const float step = 2.0f * 1920.0f / 3.0f / 60.0f;
  std::array<NoteItem*, 4> held{};
  std::array<bool, 4> down{};
  int hits = 0;
  // The limit is two minutes of game time, so a battle that is not won ends in a failed check
  // rather than an endless loop.
  for (int frame = 0; frame < 60 * 120 && !c->winCanvas->activeSelf(); ++frame) {
    for (int lane = 0; lane < 4; ++lane) {
      const size_t i = static_cast<size_t>(lane);
      auto& queue = c->listNoteItem[i];
      // A key stays down only while its hold is at the front of the lane and still being eaten. A
      // short note leaves held null, so its key goes up on the next frame.
      if (down[i] &&
          !(held[i] && !queue.empty() && queue.front() == held[i] && held[i]->status == NoteItemStatus::EATING)) {
        h->engine().InjectEvent({platform::InputEventType::KeyUp, LANE_KEYS[lane]});
        down[i] = false;
        held[i] = nullptr;
        // The lane rests for this frame, so a release and a new press of one key do not fall
        // together.
        continue;
      }
      if (down[i] || queue.empty()) continue;
      NoteItem* note = queue.front();
      if (note->status != NoteItemStatus::CANEAT) continue;
      // Positions are 21.33 pixels apart, so one frame always falls within half a step of the
      // line. The error is at most 10.67 pixels, or 8.3 ms, which is SICK. The small extra covers
      // rounding when two frames are equally near.
      if (std::fabs(note->position() - test::HitLine()) <= step / 2.0f + 1e-3f) {
        h->engine().InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[lane]});
        down[i] = true;
        held[i] = note->type == NoteItemType::LONG ? note : nullptr;
        ++hits;
      }
    }
    h->Frames(1);
  }
  EXPECT_TRUE(c->winCanvas->activeSelf())
      << "song at " << c->voice->time() << " s of " << c->voice->clip()->length() << ", health " << c->health
      << ", " << hits << " hits";
  EXPECT_FALSE(c->loseCanvas->activeSelf());
  // One hit for each of the player's 99 notes in the chart. As they are pressed well inside the
  // SICK bound, health climbs to the cap and ends there.
  EXPECT_EQ(hits, 99);
  EXPECT_FLOAT_EQ(c->health, 10.0f);
  EXPECT_EQ(Completes(), 1);
  EXPECT_EQ(Fails(), 0);
}

}  // namespace
}  // namespace hymnal

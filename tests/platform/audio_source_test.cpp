// AudioSource components in a headless engine, whose frames pump the mixer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/audio_test_files.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"

namespace platform {
namespace {

using audiotest::RATE;
constexpr double FRAME_SECONDS = 1600.0 / RATE;  // audio of one headless frame at 30 per second

// Mono and already at the mixer's rate, so played time is a plain count of frames. The name "tone"
// is what the dump test looks for.
std::shared_ptr<AudioClip> Tone(double seconds) {
  return AudioClip::FromSamples("tone", audiotest::Sine(440, seconds, RATE), 1, RATE);
}

AudioSource* MakeSource(const char* name, std::shared_ptr<AudioClip> clip) {
  auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  return s;
}

TEST(AudioSource, SourcesStartedInOneFrameShareTheirStartSampleOnTheAudioClock) {
  SceneHarness h;
  auto clip = Tone(2.0);
  AudioSource* a = MakeSource("a", clip);
  AudioSource* b = MakeSource("b", clip);
  AudioSource* late = MakeSource("late", clip);
  h.Frames(1);
  a->Play();
  b->Play();
  h.Frames(1);
  late->Play();
  h.Frames(2);
  // a was started before the last three frames and late before the last two, so at 1600 samples a
  // frame they stand at 4800 and 3200 samples.
  EXPECT_EQ(a->time(), 3 * FRAME_SECONDS);
  EXPECT_EQ(b->time(), a->time());
  EXPECT_EQ(late->time(), 2 * FRAME_SECONDS);

  a->Pause();
  h.Frames(2);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->time(), 3 * FRAME_SECONDS);
  // Set while paused, the position is where Play picks up, so one frame later the clock reads 1.0
  // s plus 1600 samples.
  a->SetTime(1.0);
  a->Play();
  h.Frames(1);
  EXPECT_EQ(a->time(), 1.0 + FRAME_SECONDS);
  b->Stop();
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(b->time(), 0.0);
}

TEST(AudioSource, DisablingStopsItAndDestroyingFreesEveryVoice) {
  SceneHarness h;
  Mixer& mixer = h.engine().mixer();
  // Far longer than the seven frames rendered below, so a falling voice count comes from disabling
  // or destroying, not from a clip running out.
  auto clip = Tone(2.0);
  AudioSource* s = MakeSource("s", clip);
  // The component was added before this flag is set, so the first start needs the explicit Play;
  // the flag matters at the reactivation below.
  s->playOnAwake = true;
  s->Play();
  s->PlayOneShot(clip, 0.5f);
  s->PlayOneShot(clip, 0.5f);
  h.Frames(3);
  // The source's own voice plus one for each one-shot.
  EXPECT_EQ(mixer.voicesInUse(), 3);

  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  // One frame is 1600 samples, enough for the 144-sample stop fade to finish and the one-shots'
  // voices to come back. The source keeps its own voice while disabled.
  h.Frames(1);
  EXPECT_EQ(mixer.voicesInUse(), 1);  // the one-shots went with it

  s->gameObject()->SetActive(true);  // plays on becoming active again
  h.Frames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), FRAME_SECONDS);

  GameObject::Destroy(s->gameObject());
  h.Frames(2);
  EXPECT_EQ(mixer.voicesInUse(), 0);
}

TEST(AudioSource, VolumeIsClampedAndTheDumpShowsTheState) {
  SceneHarness h;
  AudioSource* s = MakeSource("s", Tone(1.0));
  // 0.25 comes last because the dump below is checked against it, and it is exact in binary, so
  // equality holds.
  for (auto [asked, kept] : std::vector<std::pair<float, float>>{{3.0f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}}) {
    s->SetVolume(asked);
    EXPECT_EQ(s->volume(), kept) << asked;
  }
  s->Play();
  h.Frames(3);
  auto dump = nlohmann::json::parse(s->DumpState());
  EXPECT_EQ(dump["clip"], "tone");
  EXPECT_EQ(dump["time"].get<double>(), 3 * FRAME_SECONDS);
  EXPECT_EQ(dump["isPlaying"], true);
  EXPECT_EQ(dump["volume"].get<float>(), 0.25f);

  AudioSource* empty = GameObject::Create("empty")->AddComponent<AudioSource>();
  empty->Play();  // no clip: nothing, and no voice taken
  empty->SetTime(3.0);
  EXPECT_FALSE(empty->isPlaying());
  // A missing clip is dumped as an empty string, not as null or an absent key.
  EXPECT_EQ(nlohmann::json::parse(empty->DumpState())["clip"], "");
}

}  // namespace
}  // namespace platform

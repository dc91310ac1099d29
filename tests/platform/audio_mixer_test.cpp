// The mixer on resident clips made in code: the audio clock, batches per frame, pause/stop/
// seek, fades, one-shots, loops, volume and the voice handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/frame_carry.h"
#include "platform/audio/mixer.h"
#include "platform/audio_test_files.h"

namespace platform {
namespace {

constexpr int RATE = 48000;
constexpr int FADE = 144;  // 3 ms at 48 kHz

std::vector<float> Render(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

// Renders on another thread, as a device callback would: nothing is committed for it.
std::vector<float> RenderOnDevice(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  std::thread([&] { m.Render(out.data(), frames); }).join();
  return out;
}

// Mono; frame i holds i / frames * 0.5, so an output sample tells which frame it came from.
std::shared_ptr<AudioClip> RampClip(int frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i) / frames;
  return AudioClip::FromSamples("ramp", std::move(s), 1, RATE);
}

std::shared_ptr<AudioClip> Constant(float value, int frames) {
  return AudioClip::FromSamples("dc", std::vector<float>(static_cast<size_t>(frames), value), 1, RATE);
}

float RampAt(int frame, int frames) { return 0.5f * static_cast<float>(frame) / frames; }

using audiotest::StartGain;

VoiceHandle Voice(Mixer& m, std::shared_ptr<AudioClip> clip) {
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, std::move(clip));
  return v;
}

TEST(FrameCarry, WholeFramesPerSpanNeverDriftFromTheClock) {
  struct Case {
    int rate, fps, spans;
  };
  for (Case c : {Case{48000, 30, 90}, Case{44100, 60, 180}, Case{48000, 7, 21}, Case{44100, 144, 432}}) {
    FrameCarry carry;
    int64_t total = 0, least = INT64_MAX, most = 0;
    for (int i = 0; i < c.spans; ++i) {
      const int64_t n = carry.Take(1.0 / c.fps, c.rate);
      total += n;
      least = std::min(least, n);
      most = std::max(most, n);
    }
    const int64_t seconds = c.spans / c.fps;
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(seconds * c.rate), 1.0)
        << c.rate << " / " << c.fps;
    EXPECT_LE(most - least, 1) << c.rate << " / " << c.fps;  // the fraction is spread, not bunched
    EXPECT_GE(carry.owed, 0.0);
    EXPECT_LT(carry.owed, 1.0);
  }

  FrameCarry carry;
  EXPECT_EQ(carry.Take(0.5 / 48000.0, 48000), 0);  // half a frame is owed, not lost
  for (double nothing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(carry.Take(nothing, 48000), 0) << nothing;
  EXPECT_EQ(carry.Take(0.5 / 48000.0, 48000), 1);
}

TEST(AudioMixer, TimeCountsRenderedFramesExactlyAndOutputFollowsTheClip) {
  Mixer m(RATE);
  const int len = RATE;
  VoiceHandle v = Voice(m, RampClip(len));
  m.Play(v);
  int done = 0;
  for (int n : {1600, 1601, 7, 4096, 1, 1599}) {
    std::vector<float> out = Render(m, n);
    for (int k = 0; k < n; ++k) {
      ASSERT_FLOAT_EQ(out[2 * size_t(k)], RampAt(done + k, len) * StartGain(done + k)) << done + k;
      ASSERT_FLOAT_EQ(out[2 * size_t(k) + 1], RampAt(done + k, len) * StartGain(done + k));
    }
    done += n;
    EXPECT_EQ(m.Time(v), double(done) / RATE);
  }
  EXPECT_EQ(m.framesRendered(), done);
}

TEST(AudioMixer, OneFramesCommandsStartOnTheSameSampleEvenWhenTheDeviceRendersBetween) {
  Mixer m(RATE);
  std::vector<float> click(64, 0.0f);
  click[0] = 0.4f;
  auto clip = AudioClip::FromSamples("click", click, 1, RATE);
  VoiceHandle a = Voice(m, clip);
  VoiceHandle b = Voice(m, clip);
  m.CommitFrame();
  RenderOnDevice(m, 256);

  m.Play(a);
  // The device renders in the middle of the frame: nothing of it is heard yet.
  std::vector<float> early = RenderOnDevice(m, 256);
  for (float s : early) ASSERT_EQ(s, 0.0f);
  m.Play(b);
  m.CommitFrame();
  std::vector<float> out = RenderOnDevice(m, 256);
  EXPECT_FLOAT_EQ(out[0], 0.8f * StartGain(0));  // both clicks on the first sample of the buffer
  for (size_t i = 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(m.Time(a), m.Time(b));
}

TEST(AudioMixer, PauseStopAndSeekMoveTheClockAsAsked) {
  Mixer m(RATE);
  VoiceHandle v = Voice(m, RampClip(RATE));  // 1 s
  m.Play(v);
  Render(m, 4800);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.1);

  m.Pause(v);
  EXPECT_FALSE(m.IsPlaying(v));
  Render(m, 4800);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.1);
  m.Play(v);
  EXPECT_TRUE(m.IsPlaying(v));
  Render(m, 2400);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.15);

  // A jump while playing reads back at once, and plays on from there.
  m.SetTime(v, 0.5);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.5);
  std::vector<float> out = Render(m, 480);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.51);
  EXPECT_FLOAT_EQ(out[2 * 479], RampAt(24000 + 479, RATE));

  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.Time(v), 0.0);
  Render(m, 480);
  m.Play(v);
  out = Render(m, 10);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 9], RampAt(9, RATE) * StartGain(9));

  struct Case {
    double asked, expected;
  } cases[] = {{-3.0, 0.0},
               {99.0, 1.0},
               {std::numeric_limits<double>::quiet_NaN(), 0.0},
               {0.25, 0.25},
               {1.0 / 3.0, 16000.0 / RATE}};
  m.Pause(v);
  for (const Case& c : cases) {
    m.SetTime(v, c.asked);
    Render(m, 100);  // paused: the audio thread takes the position and keeps it
    EXPECT_DOUBLE_EQ(m.Time(v), c.expected) << c.asked;
  }
}

TEST(AudioMixer, EveryWayOfStartingFadesInFromZero) {
  struct Case {
    const char* what;
    void (*start)(Mixer&, VoiceHandle, std::shared_ptr<AudioClip>);
  } cases[] = {
      {"play from 0", [](Mixer& m, VoiceHandle v, auto) { m.Play(v); }},
      {"play from a position",
       [](Mixer& m, VoiceHandle v, auto) {
         m.SetTime(v, 0.25);
         m.Play(v);
       }},
      {"unpause",
       [](Mixer& m, VoiceHandle v, auto) {
         m.Play(v);
         Render(m, 1000);
         m.Pause(v);
         Render(m, 1000);
         m.Play(v);
       }},
      {"play after a stop",
       [](Mixer& m, VoiceHandle v, auto) {
         m.Play(v);
         Render(m, 1000);
         m.Stop(v);
         Render(m, 1000);
         m.Play(v);
       }},
      {"slice",
       [](Mixer& m, VoiceHandle v, auto) {
         m.SetTime(v, 0.5);
         m.PauseAt(v, 0.6);
         m.Play(v);
       }},
      {"one-shot",
       [](Mixer& m, VoiceHandle, std::shared_ptr<AudioClip> clip) { m.PlayOneShot(std::move(clip), 1.0f); }},
  };
  for (const Case& c : cases) {
    Mixer m(RATE);
    auto clip = Constant(0.5f, RATE);
    VoiceHandle v = Voice(m, clip);
    c.start(m, v, clip);
    std::vector<float> out = Render(m, 2 * FADE);
    EXPECT_LE(out[0], 0.5f / FADE + 1e-6f) << c.what;
    for (int k = 1; k < FADE; ++k) ASSERT_GT(out[2 * size_t(k)], out[2 * size_t(k - 1)]) << c.what << " " << k;
    EXPECT_FLOAT_EQ(out[2 * FADE], 0.5f) << c.what;
  }
}

TEST(AudioMixer, StartsMidClipPausesAndVolumeChangesRampInsteadOfClicking) {
  Mixer m(RATE);
  VoiceHandle v = Voice(m, Constant(0.5f, RATE));
  m.SetTime(v, 0.5);
  m.Play(v);
  std::vector<float> in = Render(m, 400);
  EXPECT_LT(in[0], 0.01f);
  for (int k = 1; k < FADE; ++k) ASSERT_GE(in[2 * size_t(k)], in[2 * size_t(k - 1)]);
  EXPECT_FLOAT_EQ(in[2 * FADE], 0.5f);

  m.Pause(v);
  std::vector<float> out = Render(m, 400);
  EXPECT_GT(out[0], 0.45f);
  for (int k = 1; k < FADE; ++k) ASSERT_LE(out[2 * size_t(k)], out[2 * size_t(k - 1)]);
  for (int k = FADE; k < 400; ++k) ASSERT_EQ(out[2 * size_t(k)], 0.0f) << k;

  m.Play(v);
  Render(m, 400);
  m.SetParams(v, 0.2f, false, false);
  std::vector<float> soft = Render(m, 400);
  EXPECT_GT(soft[0], 0.45f);
  EXPECT_FLOAT_EQ(soft[2 * 399], 0.1f);
}

// Renders until the voice has stood still for a while, in buffers of `buffer` frames, and
// returns the left channel from the first buffer on.
std::vector<float> RenderLeft(Mixer& m, int frames, int buffer) {
  std::vector<float> left;
  for (int done = 0; done < frames; done += buffer) {
    std::vector<float> out = Render(m, buffer);
    for (int i = 0; i < buffer; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
  }
  return left;
}

TEST(AudioMixer, PauseAtEndsOnItsSampleWithAFadeWhateverTheBuffer) {
  // Played from 0.1 s for 0.441 s: 21168 frames, then the stop's fade.
  const int sliceFrames = 21168;
  for (int buffer : {1, 64, 441, 512, 1000, 21168, 30000}) {
    Mixer m(RATE);
    VoiceHandle v = Voice(m, Constant(0.5f, RATE));
    m.SetTime(v, 0.1);
    m.Play(v);
    m.PauseAt(v, 0.1 + 0.441);
    std::vector<float> left = RenderLeft(m, 2 * RATE / 3, buffer);
    int last = -1;
    for (int i = 0; i < static_cast<int>(left.size()); ++i)
      if (left[static_cast<size_t>(i)] != 0.0f) last = i;
    EXPECT_EQ(left[sliceFrames - 1], 0.5f) << buffer;  // full level up to the end
    EXPECT_GT(last, sliceFrames) << buffer;            // then a fade, not a cut
    EXPECT_LT(last, sliceFrames + FADE) << buffer;
    for (int k = sliceFrames + 1; k < sliceFrames + FADE; ++k)
      ASSERT_LE(left[static_cast<size_t>(k)], left[static_cast<size_t>(k - 1)]) << buffer;
    EXPECT_FALSE(m.IsPlaying(v)) << buffer;
    EXPECT_DOUBLE_EQ(m.Time(v), (4800.0 + sliceFrames) / RATE) << buffer;
  }
}

TEST(AudioMixer, PauseAtKeepsThePlaceAndGivesWayToLaterRequests) {
  Mixer m(RATE);
  VoiceHandle v = Voice(m, RampClip(RATE));
  m.Play(v);
  m.PauseAt(v, 0.01);
  Render(m, 960);
  EXPECT_DOUBLE_EQ(m.Time(v), 0.01);
  // Play goes on from the end of the slice, with nothing scheduled any more.
  m.Play(v);
  std::vector<float> out = Render(m, 960);
  EXPECT_TRUE(m.IsPlaying(v));
  EXPECT_FLOAT_EQ(out[2 * 959], RampAt(480 + 959, RATE));

  // A jump drops the scheduled pause; a later PauseAt replaces an earlier one.
  m.PauseAt(v, 0.05);
  m.SetTime(v, 0.2);
  Render(m, 4800);
  EXPECT_TRUE(m.IsPlaying(v));
  m.PauseAt(v, 0.4);
  m.PauseAt(v, 0.35);
  Render(m, 9600);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_DOUBLE_EQ(m.Time(v), 0.35);

  // A place already passed pauses at once; one past the clip pauses at its end.
  m.Play(v);
  m.PauseAt(v, 0.1);
  Render(m, 480);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_DOUBLE_EQ(m.Time(v), 0.35);
  m.Play(v);
  m.PauseAt(v, 5.0);
  Render(m, RATE);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_DOUBLE_EQ(m.Time(v), 1.0);
}

TEST(AudioMixer, OneShotsOverlapAndFreeTheirVoicesWhenDone) {
  Mixer m(RATE);
  auto clip = Constant(0.3f, 1000);
  VoiceHandle first = m.PlayOneShot(clip, 1.0f);
  Render(m, 400);
  VoiceHandle second = m.PlayOneShot(clip, 0.5f);
  EXPECT_EQ(m.voicesInUse(), 2);
  std::vector<float> out = Render(m, 1000);
  EXPECT_FLOAT_EQ(out[0], 0.3f + 0.3f * StartGain(0, 0.5f));
  EXPECT_FLOAT_EQ(out[2 * 599], 0.45f);
  EXPECT_FLOAT_EQ(out[2 * 600], 0.15f);
  Render(m, 400);
  m.CommitFrame();
  EXPECT_EQ(m.voicesInUse(), 0);
  EXPECT_FALSE(m.IsLive(first));
  EXPECT_FALSE(m.IsLive(second));
  m.Stop(first);  // stale: ignored
  EXPECT_FALSE(m.PlayOneShot(nullptr, 1.0f).valid());
}

TEST(AudioMixer, CountsTheVoicesItSetsPlayingAndNotTheRequestsThatChangeNothing) {
  Mixer m(RATE);
  auto clip = Constant(0.3f, 1000);
  VoiceHandle v = Voice(m, clip);
  m.Play(v);
  m.Play(v);  // already playing
  EXPECT_EQ(m.voicesStarted(), 1);
  m.Pause(v);
  m.Play(v);  // an unpause starts it again
  m.PlayOneShot(clip, 1.0f);
  m.PlayOneShot(nullptr, 1.0f);
  m.Play(Voice(m, nullptr));  // nothing to play
  EXPECT_EQ(m.voicesStarted(), 3);
}

TEST(AudioMixer, LoopWrapsWithoutAGapAndStopsAtTheEndOnceTurnedOff) {
  Mixer m(RATE);
  const int len = 1000;
  VoiceHandle v = Voice(m, RampClip(len));
  m.SetParams(v, 1.0f, false, true);
  m.Play(v);
  std::vector<float> out = Render(m, 2500);
  for (int k = 0; k < 2500; ++k) ASSERT_FLOAT_EQ(out[2 * size_t(k)], RampAt(k % len, len) * StartGain(k)) << k;
  EXPECT_DOUBLE_EQ(m.Time(v), 500.0 / RATE);
  EXPECT_TRUE(m.IsPlaying(v));

  m.SetParams(v, 1.0f, false, false);
  out = Render(m, 1000);
  EXPECT_FLOAT_EQ(out[2 * 499], RampAt(999, len));
  EXPECT_EQ(out[2 * 500], 0.0f);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.Time(v), 0.0);  // an ended clip is back at its start
}

TEST(AudioMixer, VolumeIsClampedAndMuteKeepsTheClockRunning) {
  struct Case {
    float volume;
    bool mute;
    float heard;  // of a 0.5 signal
  } cases[] = {{2.0f, false, 0.5f},
               {1.0f, false, 0.5f},
               {0.5f, false, 0.25f},
               {-1.0f, false, 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
               {1.0f, true, 0.0f}};
  for (const Case& c : cases) {
    Mixer m(RATE);
    VoiceHandle v = Voice(m, Constant(0.5f, RATE));
    m.SetParams(v, c.volume, c.mute, false);
    m.Play(v);
    std::vector<float> out = Render(m, 480);
    // The start's fade climbs to the clamped volume.
    EXPECT_FLOAT_EQ(out[0], 0.5f * StartGain(0, c.heard / 0.5f)) << c.volume << " " << c.mute;
    EXPECT_FLOAT_EQ(out[2 * 479], c.heard);
    EXPECT_DOUBLE_EQ(m.Time(v), 0.01);
  }
}

TEST(AudioMixer, ALoudSumIsBentBelowFullScale) {
  Mixer m(RATE);
  auto clip = Constant(0.5f, RATE);
  for (int i = 0; i < 8; ++i) m.Play(Voice(m, clip));
  Render(m, FADE);
  std::vector<float> out = Render(m, 64);
  for (float s : out) {
    ASSERT_GT(s, Mixer::SOFT_CLIP_KNEE);
    ASSERT_LE(s, 1.0f);
  }
}

TEST(AudioMixer, StaleHandlesNeverReachTheSlotsNextUser) {
  Mixer m(RATE);
  auto clip = Constant(0.5f, RATE);
  VoiceHandle a = Voice(m, clip);
  VoiceHandle oldA = a;
  m.Play(a);
  Render(m, 100);
  m.ReleaseVoice(a);
  EXPECT_FALSE(a.valid());
  Render(m, 400);  // faded out and freed
  m.CommitFrame();
  EXPECT_EQ(m.voicesInUse(), 0);

  VoiceHandle b = m.AcquireVoice();  // the slot a had, for a new user
  ASSERT_EQ(b.slot, oldA.slot);
  ASSERT_NE(b.generation, oldA.generation);
  m.SetClip(b, clip);
  m.Play(b);
  m.Stop(oldA);
  m.SetParams(oldA, 0.0f, true, false);
  m.SetTime(oldA, 0.5);
  std::vector<float> out = Render(m, 200);
  EXPECT_TRUE(m.IsPlaying(b));
  EXPECT_FLOAT_EQ(out[2 * 199], 0.5f);
  EXPECT_DOUBLE_EQ(m.Time(b), 200.0 / RATE);
  EXPECT_FALSE(m.IsLive(oldA));

  for (int i = 1; i < Mixer::MAX_VOICES; ++i) ASSERT_TRUE(m.AcquireVoice().valid()) << i;
  EXPECT_FALSE(m.AcquireVoice().valid());  // all taken: refused, not crashed
  EXPECT_FALSE(m.PlayOneShot(clip, 1.0f).valid());
}

// The master gain scales the whole sum, is clamped to 0..1, and takes effect with the next buffer.
TEST(Mixer, MasterGainScalesTheMix) {
  Mixer m(RATE);
  VoiceHandle v = Voice(m, Constant(0.4f, RATE));
  m.Play(v);
  Render(m, FADE * 2);  // past the fade-in
  const struct {
    float set, want;
  } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    m.SetMasterGain(c.set);
    EXPECT_FLOAT_EQ(m.masterGain(), c.want) << c.set;
    const std::vector<float> out = Render(m, 64);
    EXPECT_NEAR(out[0], 0.4f * c.want, 1e-6f) << c.set;
    EXPECT_NEAR(out[127], 0.4f * c.want, 1e-6f) << c.set;
  }
}

}  // namespace
}  // namespace platform

// Long clips stream: each playing voice reads its own place from the clip's one decoder and its shared pages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"
#include "platform/audio_test_files.h"

namespace platform {
namespace {

using namespace audiotest;

constexpr int FADE = 144;

std::vector<float> Render(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

std::vector<float> RenderOnDevice(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  std::thread([&] { m.Render(out.data(), frames); }).join();
  return out;
}

struct LongFile {
  TempDir dir;
  std::string path;
  std::vector<float> decoded;  // stereo, as libsndfile reads the file
  std::shared_ptr<AudioClip> clip;

  LongFile(double seconds, int format = FLAC_16, int rate = RATE, const char* name = "long.flac") {
    path = dir.File(name);
    auto frames = static_cast<size_t>(seconds * rate);
    if (!WriteSound(path, Ramp(frames), 2, rate, format)) return;
    decoded = ReadSound(path);
    clip = AudioClip::Load(path, "long");
  }
  float At(int64_t frame, int channel = 0) const { return decoded[static_cast<size_t>(2 * frame + channel)]; }
};

TEST(AudioStream, AStreamedClipPlaysTheFileExactlyAndLetsItsDecoderGoAtTheEnd) {
  LongFile f(6.0);
  ASSERT_TRUE(f.clip);
  ASSERT_TRUE(f.clip->streamed());
  Mixer m(RATE);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, f.clip);
  m.Play(v);
  EXPECT_EQ(m.streamsOpen(), 1u);
  std::vector<float> heard;
  while (heard.size() < f.decoded.size() + 3200) {
    std::vector<float> out = Render(m, 1600);  // a headless frame at 30 per second
    heard.insert(heard.end(), out.begin(), out.end());
  }
  heard.resize(f.decoded.size());
  std::vector<float> faded = f.decoded;
  for (size_t i = 0; i < 2 * FADE; ++i) faded[i] *= StartGain(int(i / 2));
  EXPECT_EQ(heard, faded);
  EXPECT_EQ(m.underruns(), 0);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.Time(v), 0.0);
  m.CommitFrame();
  EXPECT_EQ(m.streamsOpen(), 0u);

  // And again from the start.
  m.Play(v);
  std::vector<float> again = Render(m, 100);
  EXPECT_EQ(again, std::vector<float>(faded.begin(), faded.begin() + 200));
}

// Reads `frames` frames from a cursor, filling it as the streaming thread would.
std::vector<float> Drain(audio::StreamCursor& c, int64_t frames) {
  std::vector<float> out;
  while (static_cast<int64_t>(out.size()) < 2 * frames) {
    c.Fill();
    const int64_t n = std::min(c.Readable(), frames - static_cast<int64_t>(out.size()) / 2);
    if (n == 0) break;
    for (int64_t k = 0; k < n; ++k) {
      const float* f = c.FrameAt(c.readIndex() + static_cast<uint64_t>(k));
      out.insert(out.end(), f, f + 2);
    }
    c.Consume(n);
  }
  return out;
}

TEST(AudioStream, CursorsOfOneClipReadTheFileExactlyFromPagesDecodedOnceBetweenThem) {
  LongFile f(30.0);
  ASSERT_TRUE(f.clip && f.clip->streamed());
  const auto& pages = *f.clip->pages();
  constexpr int64_t SPAN = RATE;  // each cursor reads a second
  // Twenty cursors a twentieth of a second apart, as a crowd of one song; then one far away,
  // past what the cache keeps, and one back at the start once the far one has pushed it out.
  std::vector<int64_t> starts;
  for (int i = 0; i < 20; ++i) starts.push_back(RATE + i * RATE / 20);
  for (int64_t start : starts) {
    auto c = audio::StreamCursor::Open(*f.clip, RATE, start, false);
    ASSERT_TRUE(c);
    std::vector<float> heard = Drain(*c, SPAN);
    ASSERT_EQ(heard.size(), static_cast<size_t>(2 * SPAN));
    EXPECT_EQ(heard, std::vector<float>(f.decoded.begin() + 2 * start, f.decoded.begin() + 2 * (start + SPAN)))
        << "from frame " << start;
  }
  // Two seconds of the file, read more than the 20 cursors' worth over again, decoded once.
  const int64_t span = 2 * RATE + RATE / 20 + audio::StreamCursor::RING_FRAMES;
  EXPECT_LE(pages.pagesDecoded(), span / audio::DecodedPages::PAGE_FRAMES + 2);

  for (int64_t start : {int64_t{25} * RATE, int64_t{RATE}}) {
    auto c = audio::StreamCursor::Open(*f.clip, RATE, start, false);
    std::vector<float> heard = Drain(*c, SPAN);
    EXPECT_EQ(heard, std::vector<float>(f.decoded.begin() + 2 * start, f.decoded.begin() + 2 * (start + SPAN)))
        << "from frame " << start;
  }
}

TEST(AudioStream, SeekAndPlayInOneFrameIsHeardAtOnceEvenFromTheDevice) {
  LongFile f(20.0);
  ASSERT_TRUE(f.clip);
  Mixer m(RATE);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, f.clip);
  m.Play(v);
  m.CommitFrame();
  RenderOnDevice(m, 256);

  m.SetTime(v, 12.5);
  m.CommitFrame();
  // The device renders at once, before the streaming thread need have done anything.
  std::vector<float> out = RenderOnDevice(m, 256);
  const int64_t at = 12 * RATE + RATE / 2;
  for (int k = FADE; k < 256; ++k) {
    ASSERT_EQ(out[2 * size_t(k)], f.At(at + k)) << k;
    ASSERT_EQ(out[2 * size_t(k) + 1], f.At(at + k, 1)) << k;
  }
  EXPECT_EQ(m.underruns(), 0);
  EXPECT_DOUBLE_EQ(m.Time(v), 12.5 + 256.0 / RATE);

  // Paused there and played on: the sound goes on from the same frame.
  m.Pause(v);
  m.CommitFrame();
  RenderOnDevice(m, 512);
  m.Play(v);
  m.CommitFrame();
  out = RenderOnDevice(m, 512);
  for (int k = FADE; k < 512; ++k) ASSERT_EQ(out[2 * size_t(k)], f.At(at + 256 + k)) << k;
  EXPECT_EQ(m.underruns(), 0);
}

TEST(AudioStream, SeekAndPlayInAnOggTrackIsHeardAtOnce) {
  TempDir dir;
  std::string path = dir.File("song.ogg");
  ASSERT_TRUE(WriteSound(path, Sine(330, 8.0, RATE, 2), 2, RATE, OGG));
  auto clip = AudioClip::Load(path, "song");
  ASSERT_TRUE(clip && clip->streamed());
  Mixer m(RATE);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, clip);
  m.SetTime(v, 6.0);
  m.Play(v);
  m.CommitFrame();
  std::vector<float> out = RenderOnDevice(m, 512);
  double energy = 0.0;
  for (size_t i = 2 * FADE; i < out.size(); ++i) energy += out[i] * out[i];
  EXPECT_GT(energy / double(out.size() - 2 * FADE), 0.1);  // a 0.5 sine has 0.125
  EXPECT_EQ(m.underruns(), 0);
}

TEST(AudioStream, ALoopingStreamWrapsToTheStart) {
  LongFile f(6.0);
  ASSERT_TRUE(f.clip);
  const auto len = static_cast<int64_t>(f.decoded.size() / 2);
  Mixer m(RATE);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, f.clip);
  m.SetTime(v, double(len - 1000) / RATE);
  m.Play(v);  // its first block reaches the end of the file
  m.SetParams(v, 1.0f, false, true);
  std::vector<float> out = Render(m, 3000);
  for (int k = FADE; k < 3000; ++k) ASSERT_EQ(out[2 * size_t(k)], f.At((len - 1000 + k) % len)) << k;
  EXPECT_DOUBLE_EQ(m.Time(v), 2000.0 / RATE);
  EXPECT_TRUE(m.IsPlaying(v));
}

TEST(AudioStream, AMono44kStreamPlaysAtTheMixerRateForItsLength) {
  TempDir dir;
  std::string path = dir.File("tone.flac");  // the game's tracks are mono at 44.1 kHz
  ASSERT_TRUE(WriteSound(path, Sine(441, 6.0, 44100, 1), 1, 44100, FLAC_16));
  auto clip = AudioClip::Load(path, "tone");
  ASSERT_TRUE(clip && clip->streamed());
  Mixer m(RATE);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, clip);
  m.Play(v);
  std::vector<float> heard;
  for (int i = 0; i < 179; ++i) {  // 5.966 s
    std::vector<float> out = Render(m, 1600);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  EXPECT_TRUE(m.IsPlaying(v));
  int cycles = 0;
  for (size_t i = 1; i < 48000; ++i) cycles += heard[2 * (i + 96000 - 1)] < 0 && heard[2 * (i + 96000)] >= 0;
  EXPECT_GE(cycles, 440);
  EXPECT_LE(cycles, 442);
  for (size_t i = 0; i < heard.size(); i += 2) ASSERT_EQ(heard[i], heard[i + 1]) << i;
  Render(m, 1600);
  EXPECT_FALSE(m.IsPlaying(v));  // ended near 6 s of the mixer's clock
}

// The game thread's calls and the device's renders, interleaved as they come: every sound
// stays inside its clip and full scale, and every voice comes back once released.
TEST(AudioStream, GameCallsWhileTheDeviceRendersKeepEverySoundInBounds) {
  LongFile f(6.0);
  ASSERT_TRUE(f.clip);
  auto shortClip = AudioClip::FromSamples("short", Sine(880, 0.05, RATE), 1, RATE);
  Mixer m(RATE);
  std::atomic<bool> quit{false}, bad{false};
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    while (!quit.load()) {
      m.Render(out.data(), 256);
      for (float s : out)
        if (!(std::fabs(s) <= 1.0f)) bad.store(true);
      std::this_thread::yield();
    }
  });
  std::mt19937 random(11);
  std::vector<VoiceHandle> voices;
  for (int i = 0; i < 6; ++i) {
    voices.push_back(m.AcquireVoice());
    m.SetClip(voices.back(), i % 2 ? f.clip : shortClip);
  }
  for (int frame = 0; frame < 600; ++frame) {
    for (int call = 0; call < 4; ++call) {
      VoiceHandle v = voices[random() % voices.size()];
      switch (random() % 7) {
        case 0: m.Play(v); break;
        case 1: m.Pause(v); break;
        case 2: m.Stop(v); break;
        case 3: m.SetTime(v, double(random() % 7000) / 1000.0); break;
        case 4: m.SetParams(v, float(random() % 100) / 100.0f, random() % 5 == 0, random() % 2 == 0); break;
        case 5: m.PlayOneShot(random() % 2 ? shortClip : f.clip, 0.3f); break;
        case 6: m.SetClip(v, random() % 2 ? shortClip : f.clip); break;
      }
      double t = m.Time(v);
      ASSERT_GE(t, 0.0);
      ASSERT_LE(t, 6.0);
    }
    m.CommitFrame();
    if (frame % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (VoiceHandle& v : voices) m.ReleaseVoice(v);
  m.CommitFrame();
  quit.store(true);
  device.join();
  EXPECT_FALSE(bad.load());
  // Whatever still plays (one-shots of the long clip) ends or fades; the rest are back.
  std::vector<float> out(2 * 4096);
  for (int i = 0; i < 100 && m.voicesInUse() > 0; ++i) {
    m.Render(out.data(), 4096);
    m.CommitFrame();
  }
  EXPECT_EQ(m.voicesInUse(), 0);
  EXPECT_EQ(m.streamsOpen(), 0u);
}

}  // namespace
}  // namespace platform

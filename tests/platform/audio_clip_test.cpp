// Loading clips from files: formats, resampling to the mixer rate, and bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/audio_test_files.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"

// libsndfile 1.2.0 keeps the Vorbis setup it allocated when it refuses a malformed Ogg Vorbis
// file (5.6 KiB a refused open); the game cannot free it, so leak checks of sanitized builds
// leave it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace platform {
namespace {

using namespace audiotest;

TEST(AudioClip, LoadsWavFlacAndOggAtTheirRatesAndLengths) {
  TempDir dir;
  struct Case {
    const char* file;
    int format, channels, rate;
    double seconds;
    bool lossless;
  } cases[] = {
      {"a.wav", WAV_FLOAT, 2, 48000, 0.5, true},
      {"b.flac", FLAC_16, 1, 48000, 1.25, true},
      {"c.ogg", OGG, 2, 48000, 1.0, false},
      {"d.flac", FLAC_16, 2, 22050, 0.5, false},  // resampled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = dir.File(c.file);
    ASSERT_TRUE(WriteSound(path, Sine(440, c.seconds, c.rate, c.channels), c.channels, c.rate, c.format));
    auto clip = AudioClip::Load(path, "name");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "name");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
    EXPECT_FALSE(clip->streamed());
    auto pcm = clip->PcmAt(48000);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_NEAR(double(pcm->frames), c.seconds * 48000, 1.0);
    if (c.lossless) {
      EXPECT_EQ(pcm->samples, ReadSound(path));
    }
  }
}

// Rising zero crossings of channel 0 between two frames.
int Crossings(const std::vector<float>& s, int channels, int64_t from, int64_t to) {
  int n = 0;
  for (int64_t i = from + 1; i < to; ++i)
    n += s[size_t((i - 1) * channels)] < 0.0f && s[size_t(i * channels)] >= 0.0f;
  return n;
}

TEST(AudioClip, A44kClipIsResampledOnceToTheSameLengthAndPitch) {
  TempDir dir;
  std::string path = dir.File("tone.wav");
  ASSERT_TRUE(WriteSound(path, Sine(441, 1.0, 44100), 1, 44100, WAV_FLOAT));
  auto clip = AudioClip::Load(path, "tone");
  ASSERT_TRUE(clip);
  auto pcm = clip->PcmAt(48000);
  EXPECT_EQ(pcm, clip->PcmAt(48000));  // kept, not redone
  EXPECT_NEAR(double(pcm->frames), 48000.0, 1.0);
  // 0.8 s in the middle holds 352.8 cycles of 441 Hz (at the wrong rate it would be 384).
  int cycles = Crossings(pcm->samples, 1, 4800, 4800 + 38400);
  EXPECT_GE(cycles, 352);
  EXPECT_LE(cycles, 353);

  // Played, it lasts one second of the mixer's clock.
  Mixer m(48000);
  VoiceHandle v = m.AcquireVoice();
  m.SetClip(v, clip);
  m.Play(v);
  std::vector<float> out(2 * 47990);
  m.Render(out.data(), 47990);
  EXPECT_TRUE(m.IsPlaying(v));
  m.Render(out.data(), 20);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioClip, MissingOrBrokenFilesGiveNullWithOneErrorLine) {
  TempDir dir;
  std::string good = dir.File("good.wav");
  ASSERT_TRUE(WriteSound(good, Sine(440, 0.2, 48000), 1, 48000, WAV_FLOAT));
  std::string wavBytes;
  {
    std::ifstream in(good, std::ios::binary);
    wavBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string bytes;  // written unless the file is meant to be missing
    bool write;
  } cases[] = {
      {"missing.ogg", "", false},
      {"empty.ogg", "", true},
      {"text.ogg", "this is not a sound file at all, only some words", true},
      {"header-only.wav", wavBytes.substr(0, 44), true},
      {"cut-header.wav", wavBytes.substr(0, 20), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(c.name);
    if (c.write) std::ofstream(path, std::ios::binary) << c.bytes;
    int errors = Log::ErrorCount();
    EXPECT_EQ(AudioClip::Load(path, c.name), nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
  }

  std::filesystem::create_directory(dir.File("folder.ogg"));
  int before = Log::ErrorCount();
  EXPECT_EQ(AudioClip::Load(dir.File("folder.ogg"), "folder"), nullptr);
  EXPECT_EQ(Log::ErrorCount(), before + 1);

  // Through the resource loader: null, one line, and no second line when asked again.
  std::ofstream(dir.File("broken.ogg"), std::ios::binary) << "OggS but nothing after";
  Resources resources(dir.File(""));
  int errors = Log::ErrorCount();
  EXPECT_EQ(resources.LoadAudio("broken"), nullptr);
  EXPECT_EQ(resources.LoadAudio("broken"), nullptr);
  EXPECT_EQ(resources.LoadAudio("nowhere"), nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 2);
  EXPECT_TRUE(resources.LoadAudio("good"));
}

// Files found by fuzzing, each refused with one error line: a few hundred frames at hundreds of
// MHz, less than one frame at the mixer rate, which the resampler used to be handed as an empty
// output and crash on; and an Ogg Vorbis file whose setup header is damaged.
TEST(AudioClip, FuzzedFilesAreRefusedWithOneErrorLine) {
  for (const char* name : {"shorter_than_a_frame_1.wav", "shorter_than_a_frame_2.wav",
                           "shorter_than_a_frame_3.wav", "vorbis_setup_damaged.ogg"}) {
    const std::string path = std::string(HYMNAL_FIXTURE_DIR) + "/audio/" + name;
    SCOPED_TRACE(path);
    const int errors = Log::ErrorCount();
    EXPECT_EQ(AudioClip::Load(path, "fuzzed"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
  }
  EXPECT_TRUE(audio::ResampleAll(std::vector<float>(600, 0.5f), 1, 1'442'860'000, 48000).empty());
  EXPECT_EQ(audio::ResampleAll(std::vector<float>(2 * 600, 0.5f), 2, 480'000, 48000).size(), 2u * 60u);
}

}  // namespace
}  // namespace platform

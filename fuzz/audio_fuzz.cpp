// Fuzzes the sound decoder and the streamer's page cache over any bytes, written to one
// temporary file per input (both read through an open file). The decoder reads the start as
// stored and as stereo, then seeks past the middle; the page cache reads at the start, across
// a page edge, near the claimed end and past it. A clip long enough to stream is also played
// through stream cursors: at its own rate and resampled to a few mixer rates, from the start,
// across a page edge, near the end and past it, looping or not, and turned to loop once ended
// so that the cursor starts over. Reads stop after MAX_FRAMES frames, since a tiny header can
// claim hours of sound. Any input must decode or be refused, never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/sound_file.h"
#include "platform/util/log.h"

// libsndfile 1.2.0 keeps the Vorbis setup it allocated when it refuses a malformed Ogg Vorbis
// file (5.6 KiB a refused open); the game cannot free it, so leak checks of sanitized builds
// leave it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace {

using platform::AudioClip;
using platform::audio::DecodedPages;
using platform::audio::FileData;
using platform::audio::SoundFile;
using platform::audio::StreamCursor;

constexpr int64_t MAX_FRAMES = 3 * DecodedPages::PAGE_FRAMES;
constexpr int MAX_CHANNELS = 1024;

void Decode(const platform::audio::FileBytes& bytes) {
  SoundFile file;
  std::string error;
  if (!file.Open(bytes, error)) return;
  if (file.channels() <= 0 || file.channels() > MAX_CHANNELS) return;
  const auto channels = static_cast<size_t>(file.channels());
  std::vector<float> stored(channels * 1024), stereo(2 * 1024), scratch(channels * 1024);
  int64_t total = 0;
  while (total < MAX_FRAMES) {
    const int64_t got = file.Read(stored.data(), 1024);
    if (got <= 0) break;
    if (got > 1024) __builtin_trap();
    total += got;
  }
  if (file.Seek(file.frames() / 2)) (void)file.ReadStereo(stereo.data(), 1024, scratch.data());
  if (file.Seek(0)) (void)file.ReadStereo(stereo.data(), 1024, scratch.data());
}

void Stream(const platform::audio::FileBytes& bytes) {
  std::string error;
  auto pages = DecodedPages::Open(bytes, error);
  if (!pages) return;
  const int64_t count = 512;
  std::vector<float> out(static_cast<size_t>(pages->channels()) * count);
  const int64_t end = pages->frames();
  for (int64_t from : {int64_t{0}, DecodedPages::PAGE_FRAMES - count / 2, end / 2, end - count / 2, end, end + 1})
    if (from >= 0) {
      const int64_t got = pages->Read(from, out.data(), count);
      if (got < 0 || got > count) __builtin_trap();
    }
}

// Plays a cursor as the mixer would, in small fills, until it ends or MAX_FRAMES frames went by;
// once ended it is turned to loop, which starts it over.
void Play(StreamCursor& cursor) {
  int64_t played = 0;
  bool relooped = false;
  while (played < MAX_FRAMES) {
    cursor.Fill(2048);
    if (cursor.Ended()) {
      if (relooped) break;
      cursor.SetLoop(true);
      relooped = true;
      continue;
    }
    const int64_t ready = cursor.Readable();
    if (ready <= 0 || ready > StreamCursor::RING_FRAMES) __builtin_trap();
    float sum = 0.0f;
    const uint64_t at = cursor.readIndex();
    for (int64_t k = 0; k < ready; ++k)
      sum += cursor.FrameAt(at + static_cast<uint64_t>(k))[cursor.channels() - 1];
    (void)sum;
    cursor.Consume(ready);
    played += ready;
  }
}

void Cursors(const std::string& path) {
  auto clip = AudioClip::Load(path, "fuzz");
  if (!clip || !clip->streamed()) return;
  const int fileRate = clip->sampleRate();
  struct Start {
    int mixerRate;
    int64_t frame;  // at the mixer rate; past the end for the last
    bool loop;
  };
  auto frames = [&](int rate) { return clip->FramesAt(rate); };
  const Start starts[] = {
      {fileRate, 0, false},
      {48000, DecodedPages::PAGE_FRAMES - 100, false},
      {44100, frames(44100) - 300, true},
      {fileRate / 2 + 1, frames(fileRate / 2 + 1) + 10, true},
  };
  for (const Start& s : starts) {
    if (s.mixerRate <= 0 || s.frame < 0) continue;
    auto cursor = StreamCursor::Open(*clip, s.mixerRate, s.frame, s.loop);
    if (cursor) Play(*cursor);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return (std::filesystem::temp_directory_path() / "hymnal_fuzz_audio.bin").string();
  }();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  auto bytes = FileData::Open(path, error);
  if (!bytes) return 0;
  Decode(bytes);
  Stream(bytes);
  Cursors(path);
  return 0;
}

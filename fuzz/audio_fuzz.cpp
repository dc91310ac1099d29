// Fuzzes the sound decoder and the streamer's page cache over any bytes, written to one
// temporary file per input (both read through an open file). The decoder reads the start as
// stored and as stereo, then seeks past the middle; the page cache reads at the start, across
// a page edge, near the claimed end and past it. Reads stop after MAX_FRAMES frames, since a
// tiny header can claim hours of sound. Any input must decode or be refused, never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audio/sound_file.h"
#include "platform/util/log.h"

namespace {

using platform::audio::DecodedPages;
using platform::audio::FileData;
using platform::audio::SoundFile;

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
  return 0;
}

#pragma once
// Sound files for the audio tests, written at test time with libsndfile into a fresh
// temporary folder, and a few signals that make positions visible in the mixed output.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace platform::audiotest {

constexpr int RATE = 48000;
constexpr int FLAC_16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int OGG = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int WAV_FLOAT = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// The gain the mixer gives the k-th frame after a voice starts: it climbs from 0 by 1/144 (3 ms
// at 48 kHz) a frame to the voice's volume, summed as the mixer sums it.
inline float StartGain(int k, float volume = 1.0f) {
  const float step = 1.0f / 144.0f;
  float g = 0.0f;
  for (int i = 0; i <= k && g != volume; ++i) g = std::min(volume, g + step);
  return g;
}

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("hymnal-audio-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes interleaved samples; false when libsndfile refuses.
inline bool WriteSound(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                       int format) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  sf_close(f);
  return ok;
}

// The whole file as interleaved floats, as libsndfile decodes it.
inline std::vector<float> ReadSound(const std::string& path, int* channels = nullptr) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<float> out(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(f, out.data(), info.frames);
  sf_close(f);
  if (channels) *channels = info.channels;
  return out;
}

// A sine, the same on every channel.
inline std::vector<float> Sine(double hz, double seconds, int rate, int channels = 1, float amplitude = 0.5f) {
  auto frames = static_cast<size_t>(std::llround(seconds * rate));
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    auto s = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
    for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
  }
  return out;
}

// Stereo frames whose left channel climbs and right channel falls, in steps a lossless file
// keeps exactly: where a frame sits in the output shows which frame of the file it is.
inline std::vector<float> Ramp(size_t frames, size_t period = 4096) {
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    float v = static_cast<float>(i % period) / static_cast<float>(period) * 0.5f;
    out[2 * i] = v;
    out[2 * i + 1] = -v;
  }
  return out;
}

}  // namespace platform::audiotest

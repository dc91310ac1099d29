#pragma once
// A sound loaded from a file (WAV, FLAC, Ogg Vorbis). Short clips decode once at load into
// float samples at the mixer rate; long ones keep the file open and stream: one decoder per
// clip fills a small cache of decoded pages, from which each playing source copies at its own
// position, so any number of sources of one clip read the file and decode it once.
#include "platform/audio/sound_file.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace audio {
class DecodedPages;
}

// Decoded samples of a resident clip at one rate.
struct AudioPcm {
  std::vector<float> samples;  // interleaved, `channels` floats a frame
  int channels = 1;            // 1 or 2
  int64_t frames = 0;
  int sampleRate = 0;  // Hz
};

class AudioClip {
 public:
  // Clips at least this long stream instead of decoding whole; seconds.
  static constexpr double STREAM_MIN_SECONDS = 5.0;
  // Rate resident clips are decoded to at load (the mixer's usual rate); Hz.
  static constexpr int DECODE_RATE = 48000;

  // Loads a file. A missing or unreadable file logs one line naming it and returns null.
  static std::shared_ptr<AudioClip> Load(const std::string& filePath, const std::string& name);
  // A resident clip from samples made in code: interleaved, 1 or 2 channels, at sampleRate.
  static std::shared_ptr<AudioClip> FromSamples(const std::string& name, std::vector<float> samples, int channels,
                                                int sampleRate);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int channels() const { return channels_; }      // of the file
  int sampleRate() const { return sampleRate_; }  // of the file; Hz
  int64_t frames() const { return frames_; }      // at sampleRate
  double length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
  bool streamed() const { return bytes_ != nullptr; }

  // Resident clips: the samples at `rate` (resampled once and kept when it is not the
  // decode rate). Null for streamed clips.
  std::shared_ptr<const AudioPcm> PcmAt(int rate) const;
  // Streamed clips: the open file, shared by every decoder. Null for resident clips.
  const audio::FileBytes& fileData() const { return bytes_; }
  // Streamed clips: the one decoder and its cache of decoded pages. Null for resident clips.
  const std::shared_ptr<audio::DecodedPages>& pages() const { return pages_; }
  // Length in frames at another rate (a streamed clip decodes to the mixer's rate).
  int64_t FramesAt(int rate) const;

 private:
  AudioClip() = default;

  std::string name_;
  std::string path_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
  audio::FileBytes bytes_;
  std::shared_ptr<audio::DecodedPages> pages_;
  std::shared_ptr<const AudioPcm> pcm_;
  mutable std::mutex otherRateMutex_;
  mutable std::shared_ptr<const AudioPcm> otherRate_;
};

}  // namespace platform

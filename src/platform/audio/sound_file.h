#pragma once
// Decoding helpers over libsndfile and libsoxr, shared by clip loading and streaming.
// A SoundFile reads through a FileData (sf_open_virtual), so every decoder of one clip shares
// the clip's open file, and the OS keeps one cached copy of its bytes however many read it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;
struct soxr;

namespace platform::audio {

// An open file, read at any offset from any thread (pread); closed with its last owner.
class FileData {
 public:
  // Largest sound file opened: 20 minutes of 16-bit 48 kHz stereo PCM is 220 MiB, and our
  // compressed tracks are a small part of that.
  static constexpr size_t MAX_BYTES = size_t{256} << 20;

  // Null, with the reason in error ("is a folder", "is larger than N bytes", ...), when the path
  // is not a regular file within MAX_BYTES or cannot be opened. Never waits on a FIFO.
  static std::shared_ptr<const FileData> Open(const std::string& path, std::string& error);
  ~FileData();
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  int64_t size() const { return size_; }
  // Copies up to n bytes from offset; returns the count (0 at the end or on a read error).
  int64_t Read(int64_t offset, void* out, int64_t n) const;

 private:
  FileData() = default;
  int fd_ = -1;
  int64_t size_ = 0;
};

using FileBytes = std::shared_ptr<const FileData>;

class SoundFile {
 public:
  SoundFile() = default;
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // Opens the file's data as a sound file (WAV, FLAC, Ogg Vorbis, ... whatever libsndfile
  // reads). False, with the reason in error, when it is not one.
  bool Open(FileBytes bytes, std::string& error);
  bool isOpen() const { return file_ != nullptr; }

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const { return frames_; }

  // Moves the read position to a frame of the file; false when the file cannot seek there.
  bool Seek(int64_t frame);
  // Reads up to `frames` frames as stored (interleaved, channels() floats a frame). Returns
  // frames read; 0 at the end of the data or on a decoding error.
  int64_t Read(float* out, int64_t frames);
  // Reads up to `frames` frames as interleaved stereo floats (mono is doubled, channels past
  // the second are dropped). scratch must hold frames * channels() floats. Returns frames
  // read; 0 at the end of the data or on a decoding error.
  int64_t ReadStereo(float* out, int64_t frames, float* scratch);

 private:
  struct Cursor {
    FileBytes bytes;
    int64_t position = 0;
  };
  Cursor cursor_;
  sf_private_tag* file_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
};

// Streaming resampler of interleaved frames (libsoxr, high quality), fed block by block.
class Resampler {
 public:
  Resampler(int inputRate, int outputRate, int channels = 2);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  bool ok() const { return soxr_ != nullptr; }
  double ratio() const { return ratio_; }
  // Forgets the signal so far (after a seek).
  void Clear();
  // Converts `inFrames` frames (null with 0 at the end of the input, to drain) into at
  // most `outCapacity` frames. Returns frames written; inUsed gets the input frames taken.
  int64_t Process(const float* in, int64_t inFrames, int64_t& inUsed, float* out, int64_t outCapacity);

 private:
  soxr* soxr_ = nullptr;
  double ratio_ = 1.0;
};

// Converts a whole interleaved buffer of `channels` channels from one rate to another. Empty when
// the conversion fails or the buffer is shorter than one frame at the new rate.
std::vector<float> ResampleAll(const std::vector<float>& in, int channels, int inputRate, int outputRate);

}  // namespace platform::audio

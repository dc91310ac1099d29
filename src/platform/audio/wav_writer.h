#pragma once
// A WAV file of 32-bit float frames, written as they come. The header is the plain IEEE float
// one with its extension size (0) and a fact chunk, the form audio tools read without a warning;
// its sizes are filled in when the file is closed.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
 public:
  // The header's length in bytes: RIFF, an 18-byte fmt chunk and a fact chunk, then "data".
  static constexpr int HEADER_BYTES = 58;

  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False, with the reason in *error, when the file cannot be made.
  bool Open(const std::string& path, int sampleRate, int channels, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  // Appends interleaved frames of `channels` floats.
  bool Write(const float* samples, int64_t frames);
  // Writes the sizes into the header and closes the file; false when a write failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace platform

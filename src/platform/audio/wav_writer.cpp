/*
 * Streams float samples to disk behind a fixed-size header. Open writes that header for zero
 * frames, Write appends samples and counts frames, and Close seeks back to overwrite the header
 * with the final sizes. A failed write sets a flag that lasts until the next Open, and Close
 * reports it.
 */
#include "platform/audio/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t FORMAT_IEEE_FLOAT = 3;
constexpr int BYTES_PER_SAMPLE = 4;

// Little-endian fields written one after another.
struct HeaderBytes {
  std::array<uint8_t, WavWriter::HEADER_BYTES> bytes{};
  size_t at = 0;
  // Keeps only the low 16 bits of v, low byte first.
  void Put16(uint32_t v) {
    bytes[at++] = static_cast<uint8_t>(v);
    bytes[at++] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(uint32_t v) {
    Put16(v & 0xffff);
    Put16(v >> 16);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) bytes[at++] = static_cast<uint8_t>(tag[i]);
  }
};

// The header of a file holding `frames` frames. Sizes past 4 GiB cannot be written; they stop there.
std::array<uint8_t, WavWriter::HEADER_BYTES> Header(int sampleRate, int channels, int64_t frames) {
  const uint32_t block = static_cast<uint32_t>(channels * BYTES_PER_SAMPLE);
  const uint64_t dataBytes = static_cast<uint64_t>(frames) * block;
  // Leaves room for the RIFF size below, which adds 50 to data: at the limit it is 0xfffffff7, so
  // it cannot wrap.
  const uint64_t limit = 0xffffffffull - WavWriter::HEADER_BYTES;
  const uint32_t data = static_cast<uint32_t>(dataBytes < limit ? dataBytes : limit);
  HeaderBytes h;
  h.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes: 48000 stereo frames give 384000
  // + 50 = 384050.
  h.Put32(WavWriter::HEADER_BYTES - 8 + data);
  h.Tag("WAVE");
  h.Tag("fmt ");
  h.Put32(18);
  h.Put16(FORMAT_IEEE_FLOAT);
  h.Put16(static_cast<uint32_t>(channels));
  h.Put32(static_cast<uint32_t>(sampleRate));
  h.Put32(static_cast<uint32_t>(sampleRate) * block);
  h.Put16(block);
  h.Put16(BYTES_PER_SAMPLE * 8);
  h.Put16(0);  // no extension
  h.Tag("fact");
  h.Put32(4);
  h.Put32(data / block);  // frames
  h.Tag("data");
  h.Put32(data);
  return h.bytes;
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    *error = std::strerror(errno);
    return false;
  }
  sampleRate_ = sampleRate;
  channels_ = channels;
  frames_ = 0;
  failed_ = false;
  const auto header = Header(sampleRate_, channels_, 0);
  // A failure here still lets Open return true; it shows in the result of Close.
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return true;
}

bool WavWriter::Write(const float* samples, int64_t frames) {
  if (!file_ || frames <= 0) return file_ != nullptr;
  const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  if constexpr (std::endian::native == std::endian::little) {
    failed_ |= std::fwrite(samples, sizeof(float), count, file_) != count;
  } else {
    // WAV samples are little-endian, so a big-endian host swaps a copy and leaves the caller's
    // buffer untouched.
    std::vector<uint32_t> swapped(count);
    std::memcpy(swapped.data(), samples, count * sizeof(float));
    for (uint32_t& v : swapped) v = __builtin_bswap32(v);
    failed_ |= std::fwrite(swapped.data(), sizeof(uint32_t), count, file_) != count;
  }
  frames_ += frames;
  return !failed_;
}

bool WavWriter::Close() {
  if (!file_) return true;
  const auto header = Header(sampleRate_, channels_, frames_);
  // The header's length never varies, so rewriting it leaves the samples after it intact.
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failed_ = true;
  // fclose flushes what stdio still buffers, so a full disk may show only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace platform

#include "audio_io.h"
#include <algorithm>

#include <sndfile.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "rng.h"

namespace assetgen {
namespace {

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, no reflection, zero start.
uint32_t OggCrc(const unsigned char* data, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

// Every track starts and ends on a zero sample, so neither its start nor its end clicks: a
// half-cosine ramp over RAMP_SECONDS at each end. A lossy track is silent for QUIET_SECONDS
// before and after the ramps, since its decoded edge would otherwise ring; a lossless one is
// not, so that a short sound is heard at once.
constexpr double QUIET_SECONDS = 0.002, RAMP_SECONDS = 0.004;

void FadeEnds(Buffer& b, bool lossy) {
  const size_t quiet = lossy ? size_t(QUIET_SECONDS * SAMPLE_RATE) : 0;
  const size_t ramp = size_t(RAMP_SECONDS * SAMPLE_RATE);
  const size_t n = b.size();
  for (size_t i = 0; i < std::min(n, quiet + ramp); ++i) {
    const double g = i < quiet ? 0.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * double(i - quiet) / double(ramp));
    // Both ends at once; in a track shorter than two fades the middle gets both.
    b[i] = float(b[i] * g);
    b[n - 1 - i] = float(b[n - 1 - i] * g);
  }
}

std::string ReadAll(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

void FixOggSerial(std::string& bytes, uint32_t serial) {
  size_t pos = 0;
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  while (pos + 27 <= bytes.size()) {
    if (std::memcmp(data + pos, "OggS", 4) != 0) throw std::runtime_error("broken Ogg page");
    size_t segments = data[pos + 26];
    if (pos + 27 + segments > bytes.size()) throw std::runtime_error("short Ogg page");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
    size_t len = 27 + segments + body;
    if (pos + len > bytes.size()) throw std::runtime_error("short Ogg page");
    for (int i = 0; i < 4; ++i) data[pos + 14 + i] = (serial >> (8 * i)) & 0xff;
    std::memset(data + pos + 22, 0, 4);
    uint32_t crc = OggCrc(data + pos, len);
    for (int i = 0; i < 4; ++i) data[pos + 22 + i] = (crc >> (8 * i)) & 0xff;
    pos += len;
  }
}

AudioFormat ChooseFormat(const Buffer& mono) {
  return mono.size() > size_t(SAMPLE_RATE) * 20 ? AudioFormat::Ogg : AudioFormat::Flac;
}

void WriteAudio(Output& out, const std::string& path, const Buffer& mono, AudioFormat fmt) {
  std::string ext = fmt == AudioFormat::Ogg ? ".ogg" : ".flac";
  std::string rel = path + ext;
  std::string file = out.Prepare(rel).string();
  SF_INFO info{};
  info.samplerate = SAMPLE_RATE;
  info.channels = 1;
  info.format = fmt == AudioFormat::Ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!sf) throw std::runtime_error("cannot write " + file + ": " + sf_strerror(nullptr));
  if (fmt == AudioFormat::Ogg) {
    double quality = 0.45;  // libsndfile's 0..1 scale; about 80 kbit/s for mono music
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  } else {
    double level = 1.0;
    sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
  }
  // Clip to the 16-bit range ourselves so no encoder sees values beyond full scale.
  Buffer clipped(mono);
  for (float& v : clipped) v = v > 0.999f ? 0.999f : v < -0.999f ? -0.999f : v;
  FadeEnds(clipped, fmt == AudioFormat::Ogg);
  // The Vorbis encoder behind libsndfile crashes on very large single writes: feed it blocks.
  sf_count_t written = 0;
  for (size_t at = 0; at < clipped.size(); at += 8192) {
    sf_count_t n = sf_count_t(std::min<size_t>(8192, clipped.size() - at));
    written += sf_write_float(sf, clipped.data() + at, n);
  }
  sf_close(sf);
  if (written != sf_count_t(clipped.size())) throw std::runtime_error("short write " + file);
  if (fmt == AudioFormat::Ogg) {
    std::string bytes = ReadAll(file);
    FixOggSerial(bytes, uint32_t(Rng::Hash(path)));
    out.WriteBytes(rel, bytes);
  }
  out.NoteFile(rel);
  out.Add(path, "audio", rel);
}

Buffer ReadAudioFile(const std::string& file, int* rate) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return {};
  std::vector<float> inter(size_t(info.frames) * size_t(info.channels));
  sf_readf_float(sf, inter.data(), info.frames);
  sf_close(sf);
  Buffer mono(size_t(info.frames));
  for (size_t i = 0; i < mono.size(); ++i) {
    double s = 0;
    for (int c = 0; c < info.channels; ++c) s += inter[i * size_t(info.channels) + size_t(c)];
    mono[i] = float(s / info.channels);
  }
  if (rate) *rate = info.samplerate;
  return mono;
}

}  // namespace assetgen

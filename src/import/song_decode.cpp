/*
 * Identifies a sound file by its first bytes, then decodes it block by block into averaged mono
 * samples. The path overload opens the file and passes it to the other, which does the work. The
 * format check comes before the decoder is opened, so other formats are refused even if the
 * decoder could read them.
 */
#include "import/song_decode.h"

#include <algorithm>

namespace hymnal {

std::string SoundFormatOf(const std::string& b) {
  auto starts = [&](std::string_view magic) { return b.compare(0, magic.size(), magic) == 0; };
  if (starts("OggS")) return "ogg";
  if (starts("fLaC")) return "flac";
  // RIFF also begins other kinds of file, so the type at byte 8 decides. The size test comes first
  // because compare() throws when its start lies past the end.
  if ((starts("RIFF") || starts("RF64")) && b.size() >= 12 && b.compare(8, 4, "WAVE") == 0) return "wav";
  if (starts("ID3")) return "mp3";
  // An MPEG audio frame without a tag: eleven set sync bits, layer III.
  if (b.size() >= 2 && (unsigned char)b[0] == 0xFF && ((unsigned char)b[1] & 0xE6) == 0xE2) return "mp3";
  return "";
}

std::optional<DecodedSong> DecodeSong(const std::string& path, std::string& error,
                                      const std::function<void(double)>& progress) {
  auto bytes = platform::audio::FileData::Open(path, error);
  if (!bytes) return std::nullopt;
  return DecodeSong(bytes, error, progress);
}

std::optional<DecodedSong> DecodeSong(const platform::audio::FileBytes& bytes, std::string& error,
                                      const std::function<void(double)>& progress) {
  std::string head(16, '\0');
  // Cut to what was read; a failed read leaves it empty, which then matches no format.
  head.resize(size_t(std::max<int64_t>(0, bytes->Read(0, head.data(), int64_t(head.size())))));
  DecodedSong song;
  song.extension = SoundFormatOf(head);
  if (song.extension.empty()) {
    error = "not an Ogg, FLAC, WAV or MP3 file";
    return std::nullopt;
  }
  platform::audio::SoundFile file;
  if (!file.Open(bytes, error)) return std::nullopt;
  if (file.channels() < 1 || file.sampleRate() < 8000) {
    error = "no sound in it";
    return std::nullopt;
  }
  song.sampleRate = file.sampleRate();
  const int channels = file.channels();
  constexpr int64_t BLOCK = 16384;
  // BLOCK counts frames, and a frame holds one interleaved sample per channel, so stereo needs
  // 32768 floats.
  std::vector<float> block(size_t(BLOCK * channels));
  if (file.frames() > 0) song.mono.reserve(size_t(file.frames()));
  // Ends on zero or a negative count, keeping what was decoded until then.
  for (int64_t read; (read = file.Read(block.data(), BLOCK)) > 0;) {
    for (int64_t f = 0; f < read; ++f) {
      float sum = 0.0f;
      for (int c = 0; c < channels; ++c) sum += block[size_t(f * channels + c)];
      song.mono.push_back(sum / float(channels));
    }
    // Capped, since more frames may decode than frames() announced.
    if (progress && file.frames() > 0) progress(std::min(1.0, double(song.mono.size()) / double(file.frames())));
  }
  if (song.mono.empty()) {
    error = "it does not decode";
    return std::nullopt;
  }
  return song;
}

}  // namespace hymnal

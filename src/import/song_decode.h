#pragma once
// Decodes a player's audio file (Ogg Vorbis, FLAC, WAV, or MP3 through libsndfile's mpg123
// decoder) into one channel for the analysis.
#include "platform/audio/sound_file.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hymnal {

struct DecodedSong {
  std::vector<float> mono;  // the channels averaged
  int sampleRate = 0;       // Hz
  std::string extension;    // the file's format as a file extension: "ogg", "flac", "wav" or "mp3"
  double Seconds() const { return sampleRate > 0 ? double(mono.size()) / sampleRate : 0.0; }
};

// The format of a sound file's first bytes as an extension, or "" for none of the four.
std::string SoundFormatOf(const std::string& firstBytes);

// Decodes the file at path. No song, with the reason in error, when the path is not a
// regular file of at most platform::audio::FileData::MAX_BYTES, is none of the four formats
// or does not decode. progress gets the share decoded, 0..1.
std::optional<DecodedSong> DecodeSong(const std::string& path, std::string& error,
                                      const std::function<void(double)>& progress = {});
// The same for a file already open.
std::optional<DecodedSong> DecodeSong(const platform::audio::FileBytes& bytes, std::string& error,
                                      const std::function<void(double)>& progress = {});

}  // namespace hymnal

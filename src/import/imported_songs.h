#pragma once
// The player's imported songs as the game keeps them across runs: the folders that
// ImportSong writes under <data folder>/imported/, in the order of the list file
// <data folder>/imported/songs.json ({"songs": [id, ...]}, in import order). Each song's own
// song.json holds its details, so a lost or broken list file loses only the order: folders it
// does not name follow it by id.
#include "import/chart_builder.h"

#include <string>
#include <string_view>
#include <vector>

namespace hymnal {

struct ImportedSongEntry {
  std::string id;        // the folder's name: 16 lowercase hexadecimal digits
  std::string title;     // as shown
  std::string file;      // the song's audio in the folder: "song." + ogg, flac, wav or mp3
  double seconds = 0.0;  // length
  double bpm = 0.0;
  // The part the mod selection previews, seconds: its busiest bars, or its opening bars when
  // song.json does not say.
  double previewStart = 0.0;
  double previewEnd = 0.0;
};

// Whether a name is one ImportSong makes for a folder.
bool IsImportedSongId(std::string_view id);

// Every imported song whose folder holds its details, audio and three charts; an entry that
// does not is left out with one log line.
std::vector<ImportedSongEntry> LoadImportedSongs(const std::string& dataDir);
// Puts id at the end of the list file, or leaves it where it is; the file is replaced whole
// (written aside, then renamed). False, with the reason, when it cannot be written.
bool AddToImportedList(const std::string& dataDir, const std::string& id, std::string& error);

// Where an imported song's files are.
std::string ImportedSongFolder(const std::string& dataDir, const std::string& id);
std::string ImportedChartFile(const std::string& dataDir, const std::string& id, Difficulty difficulty);
std::string ImportedAudioFile(const std::string& dataDir, const ImportedSongEntry& song);

}  // namespace hymnal

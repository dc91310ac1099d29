#pragma once
// The imported song the Play and battle scenes play when GameConfig::SelectingImportedSong
// names one: where its chart and audio are, and the key its progress is stored under.
#include "charts/note.h"
#include "charts/song_for_battle.h"
#include "import/imported_songs.h"

#include <optional>
#include <string>

namespace hymnal {

// Stored progress of an imported song uses its own mod key, "imported " + id, as the prefix
// of the per-mod keys: no catalogue key starts so.
inline constexpr const char* IMPORTED_KEY_PREFIX = "imported ";

struct ImportedSelection {
  ImportedSongEntry song;
  Difficulty difficulty = Difficulty::Normal;
  std::string modKey;     // IMPORTED_KEY_PREFIX + id
  std::string chartFile;  // the chart of the difficulty
  std::string audioFile;  // the song's own file, its voice track
};

// The selected imported song in dataDir. None, with error empty, when none is selected; none,
// with the reason in error, when the selected one is not there (removed, broken) or its id is
// no folder name the import makes.
std::optional<ImportedSelection> SelectedImportedSong(const std::string& dataDir, std::string& error);

// Its chart as the section reader and the battle reader read it; none, with the reason, when
// the file cannot be read or the section reader rejects it.
std::optional<Song> ReadImportedSong(const ImportedSelection& selection, std::string& error);
std::optional<SongForBattle> ReadImportedBattleSong(const ImportedSelection& selection, std::string& error);

}  // namespace hymnal

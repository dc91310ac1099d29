/*
 * Resolves the song id and difficulty held in GameConfig to a song on disk, and reads that song's
 * chart. SelectedImportedSong comes first; the selection it returns carries the paths and key that
 * the two read functions work from. Both load the file through ReadChartText and differ in the
 * reader they pass the text to.
 */
#include "import/imported_selection.h"

#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/util/file_read.h"
#include "platform/util/json.h"

#include <algorithm>

namespace hymnal {
namespace {

bool ReadChartText(const ImportedSelection& selection, std::string& text, std::string& error) {
  platform::FileRead read = platform::ReadRegularFile(selection.chartFile, SongReader::MAX_CHART_BYTES, text);
  if (!read.ok()) error = selection.chartFile + ": " + read.error;
  return read.ok();
}

}  // namespace

std::optional<ImportedSelection> SelectedImportedSong(const std::string& dataDir, std::string& error) {
  // Cleared first, so that an empty error with no selection means nothing was chosen.
  error.clear();
  const std::string& id = GameConfig::SelectingImportedSong;
  if (id.empty()) return std::nullopt;
  // Checked before the id becomes part of a path or key.
  if (!IsImportedSongId(id)) {
    error = "no imported song \"" + id + "\"";
    return std::nullopt;
  }
  std::vector<ImportedSongEntry> songs = LoadImportedSongs(dataDir);
  // Looks among the loadable songs, so one whose folder exists but lacks a chart also ends up as
  // not found.
  auto it = std::find_if(songs.begin(), songs.end(), [&](const ImportedSongEntry& s) { return s.id == id; });
  if (it == songs.end()) {
    error = "the imported song " + id + " is no longer in " + ImportedSongFolder(dataDir, id);
    return std::nullopt;
  }
  ImportedSelection selection;
  selection.song = *it;
  // Clamped because the configured number indexes DIFFICULTIES directly: 7 selects entry 2, -1
  // entry 0.
  selection.difficulty = DIFFICULTIES[std::clamp(GameConfig::SelectingImportedDifficulty, 0, 2)];
  selection.modKey = IMPORTED_KEY_PREFIX + id;
  selection.chartFile = ImportedChartFile(dataDir, id, selection.difficulty);
  selection.audioFile = ImportedAudioFile(dataDir, selection.song);
  return selection;
}

std::optional<Song> ReadImportedSong(const ImportedSelection& selection, std::string& error) {
  std::string text;
  if (!ReadChartText(selection, text, error)) return std::nullopt;
  return SongReader::ReadText(text, selection.modKey, selection.chartFile, &error);
}

std::optional<SongForBattle> ReadImportedBattleSong(const ImportedSelection& selection, std::string& error) {
  std::string text;
  if (!ReadChartText(selection, text, error)) return std::nullopt;
  auto doc = platform::JsonDocument::Parse(text, &error);
  if (!doc) {
    // The right side is built before the assignment, so the parser's own message survives at the
    // end.
    error = selection.chartFile + ": malformed JSON: " + error;
    return std::nullopt;
  }
  return SongReader::ParseSongDataForBattle(doc->Root());
}

}  // namespace hymnal

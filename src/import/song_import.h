#pragma once
// Imports a player's own audio file as a playable song: decodes and analyses it, builds a
// chart at each difficulty, checks each with both chart readers and writes the song into the
// data folder's imported-songs folder:
//
//   <data folder>/imported/<id>/song.<ogg|flac|wav|mp3>   the file's bytes as they were
//   <data folder>/imported/<id>/easy.json, normal.json, hard.json   the charts
//   <data folder>/imported/<id>/song.json   {"title", "seconds", "bpm", "file", "notes": {...},
//                                            "preview": [start, end]}
//
// and adds it to the list of imported songs (imported_songs.h).
// <id> is made from the file's bytes, so importing a file again replaces its own entry and
// nothing a player types ever becomes part of a path.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace hymnal {

// A song shorter than this is refused; seconds.
inline constexpr double MIN_SONG_SECONDS = 20.0;
inline constexpr const char* IMPORTED_FOLDER = "imported";
// Longest title kept, bytes (cut at a character boundary).
inline constexpr size_t MAX_TITLE_BYTES = 80;

enum class ImportStage { Decoding, Analysing, Writing };

struct ImportedSong {
  std::string id;      // folder name under the imported-songs folder
  std::string title;   // as shown
  double seconds = 0;  // length
  double bpm = 0;
  std::string folder;                // where it was written
  std::map<std::string, int> notes;  // note count by difficulty name
};

struct ImportResult {
  std::optional<ImportedSong> song;
  std::string error;  // one line, why the file was refused, when there is no song
};

// title empty: the file's name without its extension. progress gets the stage and the share
// of it done, 0..1.
ImportResult ImportSong(const std::string& file, const std::string& title, const std::string& dataDir,
                        const std::function<void(ImportStage, double)>& progress = {});

// The title as stored: control characters dropped, surrounding spaces trimmed, at most
// MAX_TITLE_BYTES of whole UTF-8 characters; "Untitled" when nothing is left.
std::string CleanTitle(const std::string& title);

}  // namespace hymnal

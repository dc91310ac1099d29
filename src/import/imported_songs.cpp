/*
 * Keeps the collection of imported songs on disk: a list file that gives the order, and a folder
 * for each song that holds its content. Loading merges the listed ids with folders found by
 * scanning, then ReadEntry checks each candidate and drops those that cannot be played. Adding a
 * song reuses that loading to restore ids missing from the list, then swaps in a new file by
 * rename. Ids are checked with IsImportedSongId when they come from the list or the scan, before
 * they are joined to a path.
 */
#include "import/imported_songs.h"

#include "import/song_import.h"
#include "import/song_preview.h"
#include "platform/storage/persist_data.h"
#include "platform/util/file_read.h"
#include "platform/util/log.h"

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace hymnal {
namespace fs = std::filesystem;
namespace {

constexpr const char* LIST_FILE = "songs.json";
// The list and a song's details are a few kilobytes; bytes.
constexpr size_t MAX_LIST_BYTES = size_t{1} << 20;
constexpr const char* AUDIO_FILES[] = {"song.ogg", "song.flac", "song.wav", "song.mp3"};

fs::path Root(const std::string& dataDir) { return fs::path(dataDir) / IMPORTED_FOLDER; }

// Gives null for a file that cannot be read and a discarded value for malformed JSON. Neither is
// an object, so callers need just the is_object() test.
nlohmann::json ReadJson(const fs::path& path) {
  std::string text;
  if (!platform::ReadRegularFile(path.string(), MAX_LIST_BYTES, text).ok()) return nullptr;
  // The last argument turns exceptions off, so a parse error comes back as a value.
  return nlohmann::json::parse(text, nullptr, false);
}

// Keeps the file's order and the first of repeated ids, and skips entries that are no valid id. A
// missing or malformed list gives an empty result, not an error.
std::vector<std::string> ListedIds(const std::string& dataDir) {
  std::vector<std::string> ids;
  nlohmann::json list = ReadJson(Root(dataDir) / LIST_FILE);
  if (!list.is_object() || !list.contains("songs") || !list["songs"].is_array()) return ids;
  for (const auto& id : list["songs"])
    if (id.is_string() && IsImportedSongId(id.get<std::string>()) &&
        std::find(ids.begin(), ids.end(), id.get<std::string>()) == ids.end())
      ids.push_back(id.get<std::string>());
  return ids;
}

// A field of the details, or empty (0) when it is missing or of another type: a garbled file
// must not throw.
std::string StringAt(const nlohmann::json& info, const char* key) {
  auto it = info.find(key);
  return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}
double NumberAt(const nlohmann::json& info, const char* key) {
  auto it = info.find(key);
  return it != info.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The song's details, or why its folder is no song the game can play.
std::string ReadEntry(const std::string& dataDir, const std::string& id, ImportedSongEntry& song) {
  const fs::path folder = Root(dataDir) / id;
  nlohmann::json info = ReadJson(folder / "song.json");
  if (!info.is_object()) return "no readable song.json";
  song.id = id;
  song.title = StringAt(info, "title");
  song.file = StringAt(info, "file");
  song.seconds = NumberAt(info, "seconds");
  song.bpm = NumberAt(info, "bpm");
  // The name comes from song.json, so it must match one of the fixed names before it is joined to
  // the folder's path; something like "../song.ogg" is refused here.
  if (std::find(std::begin(AUDIO_FILES), std::end(AUDIO_FILES), song.file) == std::end(AUDIO_FILES))
    return "no song file named";
  // With an error code the file tests return false on failure instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(folder / song.file, ec)) return song.file + " is missing";
  for (Difficulty d : DIFFICULTIES)
    if (!fs::is_regular_file(ImportedChartFile(dataDir, id, d), ec))
      return fmt::format("the {} chart is missing", DifficultyName(d));
  // NumberAt gives 0 for a missing number, so absent fields fail here too. OpeningBars below thus
  // gets a positive tempo and length.
  if (song.title.empty() || !(song.seconds > 0.0) || !(song.bpm > 0.0)) return "song.json lacks its details";
  // The fallback, replaced only by a stored window that lies within the song. For a song of 100 s,
  // [30, 45] is taken, while [95, 110] leaves the opening bars in place.
  SongPreview preview = OpeningBars(song.bpm, song.seconds);
  const auto window = info.find("preview");
  if (window != info.end() && window->is_array() && window->size() == 2 && (*window)[0].is_number() &&
      (*window)[1].is_number()) {
    const double start = (*window)[0].get<double>(), end = (*window)[1].get<double>();
    if (start >= 0.0 && end > start && end <= song.seconds) preview = {start, end};
  }
  song.previewStart = preview.start;
  song.previewEnd = preview.end;
  return "";
}

}  // namespace

// Uppercase digits are refused, so an id has one spelling and can be compared as plain text.
bool IsImportedSongId(std::string_view id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ImportedSongFolder(const std::string& dataDir, const std::string& id) {
  return (Root(dataDir) / id).string();
}

std::string ImportedChartFile(const std::string& dataDir, const std::string& id, Difficulty difficulty) {
  return (Root(dataDir) / id / (std::string(DifficultyName(difficulty)) + ".json")).string();
}

std::string ImportedAudioFile(const std::string& dataDir, const ImportedSongEntry& song) {
  return (Root(dataDir) / song.id / song.file).string();
}

std::vector<ImportedSongEntry> LoadImportedSongs(const std::string& dataDir) {
  std::vector<std::string> ids = ListedIds(dataDir);
  std::vector<std::string> unlisted;
  std::error_code ec;
  // If the folder does not exist, ec is set and the loop body never runs. increment(ec) is used
  // because ++ would throw on a failure midway.
  for (fs::directory_iterator it(Root(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsImportedSongId(name) && std::find(ids.begin(), ids.end(), name) == ids.end()) unlisted.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the unlisted songs in the same order from run to
  // run.
  std::sort(unlisted.begin(), unlisted.end());
  ids.insert(ids.end(), unlisted.begin(), unlisted.end());

  std::vector<ImportedSongEntry> songs;
  for (const std::string& id : ids) {
    ImportedSongEntry song;
    if (std::string why = ReadEntry(dataDir, id, song); !why.empty()) {
      platform::Log::Warn("import", "{}: left out: {}", ImportedSongFolder(dataDir, id), why);
      continue;
    }
    songs.push_back(std::move(song));
  }
  return songs;
}

// Starts from the ids already listed, even those whose songs fail to load, so a broken song keeps
// its place. With A listed, B found only as a folder and C being added, the new list is A, B, C.
bool AddToImportedList(const std::string& dataDir, const std::string& id, std::string& error) {
  std::vector<std::string> ids = ListedIds(dataDir);
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
  // Songs the list lost stay in the order they are shown now.
  for (const ImportedSongEntry& song : LoadImportedSongs(dataDir))
    if (std::find(ids.begin(), ids.end(), song.id) == ids.end() && song.id != id) ids.push_back(song.id);
  ids.push_back(id);
  const fs::path list = Root(dataDir) / LIST_FILE;
  // In the same folder as the list, so the rename stays within one file system. The process id
  // keeps two running games from writing the same temporary file, and the name is no song id, so
  // the scan passes over it.
  const fs::path aside = Root(dataDir) / fmt::format(".{}.{}", LIST_FILE, getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << nlohmann::json({{"songs", ids}}).dump(2) << "\n";
    // Forces buffered data out so that a write error shows in the stream's state before the old
    // list is replaced.
    out.flush();
    if (!out) {
      error = fmt::format("cannot write {}", aside.string());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(aside, list, ec);
  if (ec) {
    error = fmt::format("cannot replace {}: {}", list.string(), ec.message());
    // Reuses ec, so the message above has to be built first.
    fs::remove(aside, ec);
    return false;
  }
  // Called after the rename, once the new list is in place.
  platform::PersistData();
  return true;
}

}  // namespace hymnal

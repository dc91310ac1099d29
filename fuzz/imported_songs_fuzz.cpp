// Fuzzes the readers of the player's imported songs: the list file (imported/songs.json) and a
// song's details (imported/<id>/song.json), as LoadImportedSongs finds them in a data folder.
// The input up to its first NUL byte is the list, the rest the details of the one song folder
// (no NUL: no list). Any input must give songs or leave them out, never throw or crash; a song
// given holds what the mod selection and the scenes rely on.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "import/imported_songs.h"
#include "import/song_import.h"
#include "platform/util/log.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* ID = "0123456789abcdef";

// The data folder of this run, never destroyed, so the exit handler can still remove it.
const fs::path& DataDir() {
  static const fs::path* dir = [] {
    auto* d = new fs::path(fs::temp_directory_path() / ("hymnal-fuzz-imported-" + std::to_string(getpid())));
    fs::create_directories(*d / hymnal::IMPORTED_FOLDER / ID);
    for (const char* file : {"song.ogg", "song.wav", "easy.json", "normal.json", "hard.json"})
      std::ofstream(*d / hymnal::IMPORTED_FOLDER / ID / file) << "x";
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*dir, ec);
    });
    return d;
  }();
  return *dir;
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const fs::path root = DataDir() / hymnal::IMPORTED_FOLDER;
  const size_t cut = input.find('\0');
  std::error_code ec;
  if (cut == std::string::npos) {
    fs::remove(root / "songs.json", ec);
    Write(root / ID / "song.json", input);
  } else {
    Write(root / "songs.json", input.substr(0, cut));
    Write(root / ID / "song.json", input.substr(cut + 1));
  }
  std::set<std::string> ids;
  for (const hymnal::ImportedSongEntry& song : hymnal::LoadImportedSongs(DataDir().string())) {
    if (!hymnal::IsImportedSongId(song.id) || !ids.insert(song.id).second) __builtin_trap();
    if (song.title.empty() || (song.file != "song.ogg" && song.file != "song.wav")) __builtin_trap();
    if (!(song.seconds > 0.0) || !(song.bpm > 0.0) || !std::isfinite(song.seconds)) __builtin_trap();
    if (!(song.previewStart >= 0.0) || !(song.previewEnd > song.previewStart) || song.previewEnd > song.seconds)
      __builtin_trap();
  }
  return 0;
}

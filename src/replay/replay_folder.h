#pragma once
// The replays of the data folder: "<data>/replays/", one file a battle, named by the game from
// the battle's date, a counter and its mod key, never from outside input. Only the newest
// KEEP are kept: saving a replay removes the oldest past that number.
#include "replay/replay_file.h"

#include <string>
#include <vector>

namespace hymnal::ReplayFolder {

inline constexpr size_t KEEP = 200;
// The mod selection lists this many replays of a mod.
inline constexpr size_t LISTED = 20;
inline constexpr const char* FOLDER_NAME = "replays";
inline constexpr const char* EXTENSION = ".replay";

// "<data>/replays" of the running engine.
std::string Path();

// "20270104-153451-01-stray-echo.replay": the date of the replay (as it stores it), a counter
// 1..99 that keeps names of the same second apart, and the mod key as lower-case letters,
// digits and dashes, at most 40 of them.
std::string FileName(const std::string& date, int counter, const std::string& modKey);
// True for a name FileName makes: the only files the folder lists and prunes.
bool IsReplayName(const std::string& name);

// Writes the replay into folder (made when missing) under a new name, whole or not at all,
// then keeps the newest KEEP. The file's path, or "" with the reason in *error.
std::string Save(const std::string& folder, const Replay& replay, std::string* error);
// Removes the oldest replay files of folder past `keep`, by the dates of their names; other
// files stay. Returns how many went.
size_t Prune(const std::string& folder, size_t keep);

struct Entry {
  std::string path;
  Replay replay;
};
// The newest `limit` readable replays of modKey, newest first; a file that does not read is
// left out with one warning.
std::vector<Entry> ListForMod(const std::string& folder, const std::string& modKey, size_t limit = LISTED);

}  // namespace hymnal::ReplayFolder

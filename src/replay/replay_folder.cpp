/*
 * Keeps replays as files whose names sort by age. Save takes the first free counter, writes a
 * temporary file, gives it its final name and calls Prune. Prune and ListForMod both start from
 * ReplayNames, the sorted names that IsReplayName accepts. Since a name opens with date, time and
 * counter in fixed width, text order is time order and no file is opened to find the oldest.
 */
#include "replay/replay_folder.h"

#include "platform/engine/engine.h"
#include "platform/storage/persist_data.h"
#include "platform/util/log.h"
#include "platform/util/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hymnal::ReplayFolder {
namespace {

namespace fs = std::filesystem;

// IsReplayName applies the same limit, so lowering it would hide files already saved under longer
// names.
constexpr size_t MOD_PART_MAX = 40;
constexpr int COUNTER_MAX = 99;
// "20270104-153451-01-": date, time, counter.
constexpr size_t STAMP_LENGTH = 19;

// Each run of other characters becomes one dash, with none at the ends: "Stray  Echo!" gives
// "stray-echo". Non-ASCII bytes count as other characters, so a key made only of them gives "mod".
// Different keys can therefore share a part.
std::string ModPart(const std::string& modKey) {
  std::string part;
  for (char ch : modKey) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) && c < 0x80)
      part += static_cast<char>(std::tolower(c));
    else if (!part.empty() && part.back() != '-')
      part += '-';
    if (part.size() >= MOD_PART_MAX) break;
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "mod" : part;
}

// "2027-01-04T15:34:51Z" -> "20270104-153451"
std::string Stamp(const std::string& date) {
  std::string digits;
  for (char ch : date)
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  // Padded or cut to 14 digits, so the name keeps its fixed width whatever date holds; an empty
  // date gives "00000000-000000".
  digits.resize(14, '0');
  return digits.substr(0, 8) + "-" + digits.substr(8, 6);
}

// The errors of link() on a file system that has no hard links.
bool NoHardLinks(int err) { return err == EPERM || err == EMLINK || err == ENOSYS || err == EOPNOTSUPP; }

// write() may take fewer bytes than offered, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The game's replay files of folder, oldest first.
std::vector<std::string> ReplayNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors land in ec and are not thrown: a missing folder gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsReplayName(name) && it->is_regular_file(ec)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string Path() { return (fs::path(platform::Engine::Current().dataDir()) / FOLDER_NAME).string(); }

// The clamp holds the counter to two digits, which STAMP_LENGTH counts on.
std::string FileName(const std::string& date, int counter, const std::string& modKey) {
  return fmt::format("{}-{:02}-{}{}", Stamp(date), std::clamp(counter, 0, COUNTER_MAX), ModPart(modKey),
                     EXTENSION);
}

bool IsReplayName(const std::string& name) {
  const std::string_view ext = EXTENSION;
  // The <= asks for at least one character of mod part and makes the indexing below stay inside
  // the name.
  if (name.size() <= STAMP_LENGTH + ext.size() || !name.ends_with(ext)) return false;
  for (size_t i = 0; i < STAMP_LENGTH; ++i) {
    // Positions 0-7 hold the date, 9-14 the time and 16-17 the counter.
    const bool dash = i == 8 || i == 15 || i == 18;
    if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  const std::string_view mod =
      std::string_view(name).substr(STAMP_LENGTH, name.size() - STAMP_LENGTH - ext.size());
  if (mod.size() > MOD_PART_MAX) return false;
  return std::all_of(mod.begin(), mod.end(),
                     [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-'; });
}

std::string Save(const std::string& folder, const Replay& replay, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::string();
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("cannot make the folder " + folder + ": " + ec.message());
  const std::string text = WriteReplay(replay);
  for (int counter = 1; counter <= COUNTER_MAX; ++counter) {
    const std::string path = (fs::path(folder) / FileName(replay.date, counter, replay.modKey)).string();
    if (fs::exists(fs::symlink_status(path, ec))) continue;
    // Written beside its place under a name the folder never lists, flushed, then linked to
    // its name: the name never shows a part of a file and never replaces another.
    const std::string temporary =
        (fs::path(folder) / ("." + FileName(replay.date, counter, replay.modKey) + ".tmp")).string();
    // The leading dot is what makes IsReplayName refuse this name. O_TRUNC empties a leftover of
    // an earlier run, and O_NOFOLLOW makes the open fail when the name is a symbolic link.
    platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) return fail(fmt::format("cannot write {}: {}", temporary, std::strerror(errno)));
    bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    // Saved at once, since closing the descriptor may change errno.
    int writeErr = errno;
    // Some file systems report a failed write only at close, so a failed close counts as one; an
    // earlier error keeps its own code.
    if (!fd.Close() && written) {
      written = false;
      writeErr = errno;
    }
    if (!written) {
      ::unlink(temporary.c_str());
      return fail(fmt::format("cannot write {}: {}", temporary, std::strerror(writeErr)));
    }
    // link() fails with EEXIST when the name is taken, where rename() would replace the file.
    int linked = ::link(temporary.c_str(), path.c_str());
    int linkErr = errno;
    if (linked != 0 && NoHardLinks(linkErr)) {
      // A file system without hard links (the browser's, FAT): moved to its name, which was
      // free a moment ago.
      if (fs::exists(fs::symlink_status(path, ec))) {
        // linked stays non-zero, so this goes on to the next counter just as a link() that found
        // the name taken.
        linkErr = EEXIST;
      } else {
        linked = ::rename(temporary.c_str(), path.c_str());
        linkErr = errno;
      }
    }
    ::unlink(temporary.c_str());
    if (linked != 0) {
      if (linkErr == EEXIST) continue;  // taken meanwhile by another game on the same folder
      return fail(fmt::format("cannot name {}: {}", path, std::strerror(linkErr)));
    }
    // The fsync above covered the file's bytes; this one covers the folder's entry for the new
    // name. Its failure is ignored, as the replay is already in place.
    platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    Prune(folder, KEEP);
    platform::PersistData();
    return path;
  }
  return fail(fmt::format("every name of {} in {} is taken", FileName(replay.date, 1, replay.modKey), folder));
}

size_t Prune(const std::string& folder, size_t keep) {
  const std::vector<std::string> names = ReplayNames(folder);
  if (names.size() <= keep) return 0;
  size_t removed = 0;
  // With 203 names and keep 200, i runs over 0, 1 and 2, the three oldest.
  for (size_t i = 0; i + keep < names.size(); ++i) {
    std::error_code ec;
    if (fs::remove(fs::path(folder) / names[i], ec)) ++removed;
  }
  if (removed > 0) platform::PersistData();
  platform::Log::Info("replay", "kept the newest {} replays of {}: {} older ones removed", keep, folder, removed);
  return removed;
}

std::vector<Entry> ListForMod(const std::string& folder, const std::string& modKey, size_t limit) {
  std::vector<Entry> entries;
  const std::vector<std::string> names = ReplayNames(folder);
  const std::string part = ModPart(modKey);
  for (auto it = names.rbegin(); it != names.rend() && entries.size() < limit; ++it) {
    const std::string& name = *it;
    // The name is compared first, so files of other mods are not opened. Skipped files do not
    // count towards limit, and the walk goes on to older ones.
    if (name.substr(STAMP_LENGTH, name.size() - STAMP_LENGTH - std::string_view(EXTENSION).size()) != part)
      continue;
    const std::string path = (fs::path(folder) / name).string();
    std::string error;
    auto replay = ReadReplayFile(path, &error);
    if (!replay) {
      platform::Log::Warn("replay", "{}: {}", path, error);
      continue;
    }
    if (replay->modKey != modKey) continue;  // another mod of the same name in files
    entries.push_back({path, std::move(*replay)});
  }
  return entries;
}

}  // namespace hymnal::ReplayFolder

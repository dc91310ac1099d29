/*
 * Puts generated files under the root and keeps two lists behind one mutex: the files written and
 * the manifest entries. WriteJson goes through WriteBytes, which creates the folder, writes, then
 * notes the file. Add lists an entry without touching the disk.
 */
#include "output.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {

std::filesystem::path Output::Prepare(const std::string& relFile) const {
  std::filesystem::path p = root_ / relFile;
  std::filesystem::create_directories(p.parent_path());
  return p;
}

void Output::WriteBytes(const std::string& relFile, const std::string& bytes) const {
  std::filesystem::path p = Prepare(relFile);
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this check covers it; throwing here
  // keeps the path out of Files().
  if (!f) throw std::runtime_error("cannot write " + p.string());
  NoteFile(relFile);
}

void Output::NoteFile(const std::string& relFile) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A file written twice is listed once.
  if (std::find(files_.begin(), files_.end(), relFile) == files_.end()) files_.push_back(relFile);
}

std::vector<std::string> Output::Files() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> sorted = files_;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

void Output::WriteJson(const std::string& relFile, const nlohmann::json& j, int indent) const {
  std::string text = j.dump(indent);
  text += '\n';
  WriteBytes(relFile, text);
}

void Output::Add(const std::string& path, const std::string& kind, const std::string& file) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({path, kind, file});
}

std::vector<ManifestEntry> Output::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ManifestEntry> sorted = entries_;
  // Sorts the copy, so entries_ itself stays in the order of the Add calls.
  std::sort(sorted.begin(), sorted.end(),
            [](const ManifestEntry& a, const ManifestEntry& b) { return a.file < b.file; });
  return sorted;
}

}  // namespace assetgen

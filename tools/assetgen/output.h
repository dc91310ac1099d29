// Writing resources under the output root and recording each in the manifest.
#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

// One resource as the game names it: its path without extension and its kind
// ("text", "audio", "sprite", "sheet", "prefab", "anim", "asset", "font").
struct ManifestEntry {
  std::string path;
  std::string kind;
  std::string file;  // the written file, relative to the root
};

class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Abs(const std::string& relFile) const { return root_ / relFile; }

  // Writes bytes to root/relFile (creating folders); throws on failure.
  void WriteBytes(const std::string& relFile, const std::string& bytes) const;
  // Writes JSON: compact when indent < 0.
  void WriteJson(const std::string& relFile, const nlohmann::json& j, int indent = -1) const;
  // Makes sure the folder of relFile exists and returns the absolute file path.
  std::filesystem::path Prepare(const std::string& relFile) const;

  // Records a resource in the manifest (thread-safe).
  void Add(const std::string& path, const std::string& kind, const std::string& file);
  std::vector<ManifestEntry> Entries() const;
  // Every file written, relative to the root, sorted.
  std::vector<std::string> Files() const;
  // Records a file written by other means (an encoder writing straight to disk).
  void NoteFile(const std::string& relFile) const;

 private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::vector<ManifestEntry> entries_;
  mutable std::vector<std::string> files_;
};

}  // namespace assetgen

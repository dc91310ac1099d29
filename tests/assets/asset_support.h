#pragma once
// Shared helpers of the asset checks: the generated resource folder, its manifest and the
// generator program.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace assets_test {

inline std::filesystem::path ResourceDir() { return HYMNAL_RESOURCE_DIR; }

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline nlohmann::json ReadJson(const std::filesystem::path& p) { return nlohmann::json::parse(ReadFile(p)); }

struct Entry {
  std::string path, kind, file;
};

// Every resource the generator wrote, from its manifest.
inline std::vector<Entry> Manifest() {
  std::vector<Entry> list;
  const nlohmann::json manifest = ReadJson(ResourceDir() / "manifest.json");
  for (const auto& e : manifest.at("resources")) list.push_back({e.at("path"), e.at("kind"), e.at("file")});
  return list;
}

// The generator program: HYMNAL_ASSETGEN when the build names it, else beside the game
// program (both land in the build folder's root).
inline std::filesystem::path GeneratorPath() {
#ifdef HYMNAL_ASSETGEN
  return HYMNAL_ASSETGEN;
#else
  return std::filesystem::path(HYMNAL_BINARY).parent_path() / "hymnal_assetgen";
#endif
}

}  // namespace assets_test

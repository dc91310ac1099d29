// hymnal_assetgen --out DIR [--only GROUP,GROUP...] [--jobs N]
// Writes every resource the game loads into DIR, deterministically: the same bytes on every
// run. Groups: charts, songs, voices, sfx, characters, backgrounds, skins, effects, icons,
// ui, settings, font, contact (the review sheet; needs the art groups).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tasks.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Selects asset tasks from the command line, runs them on a pool of threads and, if none failed,
// draws the contact sheet and writes the manifest. The manifest is also what the next full run
// reads to delete earlier files, so that deletion has to come before any task writes. The workers
// share the task counter, the error list and one Output, which therefore has to cope with calls
// from several threads.
std::set<std::string> SplitList(const std::string& s) {
  std::set<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ','))
    if (!item.empty()) out.insert(item);
  return out;
}

void WriteManifest(Output& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : out.Entries()) list.push_back({{"path", e.path}, {"kind", e.kind}, {"file", e.file}});
  std::vector<std::string> files = out.Files();
  // The manifest is not yet written when the list is taken, so it adds itself; a later full run
  // then removes it along with the rest.
  files.push_back("manifest.json");
  out.WriteJson("manifest.json", {{"resources", list}, {"files", files}}, 1);
}

// Removes the files an earlier run listed in its manifest, so renamed or dropped resources
// leave nothing behind. Only files named there are touched, never anything else in the folder.
void RemoveEarlierRun(const fs::path& dir) {
  std::ifstream f(dir / "manifest.json");
  if (!f) return;
  // With exceptions turned off, broken JSON gives a discarded value that fails the is_object test,
  // and nothing is deleted.
  nlohmann::json old = nlohmann::json::parse(f, nullptr, false);
  if (!old.is_object() || !old.contains("files") || !old["files"].is_array()) return;
  std::error_code ec;
  for (const auto& file : old["files"]) {
    if (!file.is_string()) continue;
    fs::path rel(file.get<std::string>());
    // Joining an absolute path to dir would replace dir altogether, so such entries are skipped.
    if (rel.is_absolute() || rel.empty()) continue;
    bool safe = true;
    for (const auto& part : rel)
      if (part == "..") safe = false;
    if (safe) fs::remove(dir / rel, ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = "resources";
  std::set<std::string> only;
  // hardware_concurrency may return 0 when the count is unknown.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last without its value matches no branch below and ends as an unknown
    // argument.
    bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue)
      outDir = argv[++i];
    else if (arg == "--only" && hasValue)
      only = SplitList(argv[++i]);
    else if (arg == "--jobs" && hasValue)
      jobs = unsigned(std::max(1, std::atoi(argv[++i])));
    else if (arg == "--help") {
      std::printf("usage: hymnal_assetgen --out DIR [--only GROUP,...] [--jobs N]\n");
      return 0;
    } else {
      std::fprintf(stderr, "assetgen: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }

  TaskList all;
  AddFontTasks(all);
  AddSettingsTasks(all);
  AddChartTasks(all);
  AddSongTasks(all);
  AddVoiceTasks(all);
  AddSfxTasks(all);
  AddCharacterTasks(all);
  AddBackgroundTasks(all);
  AddSkinTasks(all);
  AddBattleArtTasks(all);
  AddEffectTasks(all);
  AddIconTasks(all);
  AddUiTasks(all);

  TaskList tasks;
  for (auto& t : all)
    if (only.empty() || only.count(t.group)) tasks.push_back(std::move(t));
  // Long tasks start first, so that one does not begin last and keep a single thread busy alone.
  // Equal costs keep their order of registration.
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.cost > b.cost; });

  auto start = std::chrono::steady_clock::now();
  Output out(outDir);
  std::error_code ec;
  // A run limited by --only leaves the other groups' files in place.
  if (only.empty()) RemoveEarlierRun(outDir);
  fs::create_directories(outDir, ec);

  std::atomic<size_t> next{0};
  std::mutex errorMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      try {
        // An exception leaving a thread would end the program, so it becomes an error entry and
        // the worker goes on.
        tasks[i].run(out);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errorMutex);
        errors.push_back(tasks[i].name + ": " + e.what());
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  // Runs after all workers have joined, because it needs their finished art.
  if (errors.empty() && (only.empty() || only.count("contact"))) {
    try {
      WriteContactSheet(out);
    } catch (const std::exception& e) {
      errors.push_back(std::string("contact sheet: ") + e.what());
    }
  }
  for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  WriteManifest(out);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: %zu tasks, %zu resources in %.1f s on %u threads\n", tasks.size(), out.Entries().size(),
              secs, jobs);
  return 0;
}

// The saved-progress store: the cost of a write when the store is free and when another
// process holds it (a frame must not wait: target ≤ 0.1 ms per write while locked), the cost of
// opening a player's store (its check included), and a sweep of random damage over a 39-key
// store that counts rows still readable in the damaged file but not kept (target: 0).
#include "platform/storage/prefs.h"
#include "platform/util/log.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {
namespace fs = std::filesystem;

// Names a store in a per-process directory and deletes whatever stood under that name, so each
// caller starts with no file. Calling it again with the same name wipes the earlier store, so that
// one must be closed first.
std::string BenchDb(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("hymnal-prefs-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / name;
  // The empty suffix is the database itself. Its side files go too, since SQLite could take a
  // leftover -wal as belonging to the new file.
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(path.string() + side);
  return path.string();
}

// 3 named keys and 36 "mod" keys make 39. No value is negative, which lets the damage sweep use -1
// to mean "absent".
std::map<std::string, int> PlayerKeys() {
  std::map<std::string, int> keys = {{"GachaToken", 4145}, {"note", 3}, {"background", 2}};
  for (int i = 0; i < 36; ++i) keys["mod " + std::to_string(i) + " unlock"] = i % 3 == 0 ? 0 : 1;
  return keys;
}

void BM_PrefsWriteFree(benchmark::State& state) {
  platform::Prefs p;
  p.Open(BenchDb("free.sqlite"));
  int i = 0;
  // The value changes on each pass, so no write repeats what is already stored.
  for (auto _ : state) p.SetInt("GachaToken", ++i);
}
BENCHMARK(BM_PrefsWriteFree)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteLocked(benchmark::State& state) {
  const std::string path = BenchDb("locked.sqlite");
  platform::Prefs p;
  p.Open(path);
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  // IMMEDIATE takes SQLite's write lock at once rather than at a first write. A second connection
  // is enough to hold it against the store.
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  platform::Log::SetLevel(platform::Log::Level::Error);
  int i = 0;
  for (auto _ : state) p.SetInt("GachaToken", ++i);
  // Read while the lock is still held, before anything waiting could be written out.
  state.counters["queued"] = p.queued();
  // Closing the connection rolls back its open transaction and frees the lock, so it comes before
  // the store's own Close.
  sqlite3_close(other);
  p.Close();
  platform::Log::SetLevel(platform::Log::Level::Info);
}
BENCHMARK(BM_PrefsWriteLocked)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_PrefsOpenPlayerStore(benchmark::State& state) {
  const std::string path = BenchDb("open.sqlite");
  {
    platform::Prefs p;
    p.Open(path);
    const auto keys = PlayerKeys();
    p.SetInts(platform::Prefs::IntEntries(keys.begin(), keys.end()));
  }
  // The filling store above is already destroyed. Each pass times construction, Open and
  // destruction together.
  for (auto _ : state) {
    platform::Prefs p;
    benchmark::DoNotOptimize(p.Open(path));
  }
}
BENCHMARK(BM_PrefsOpenPlayerStore)->Unit(benchmark::kMicrosecond);

// Rows of the file readable one by one by rowid, without the store's code.
std::map<std::string, long long> Readable(const std::string& path) {
  std::map<std::string, long long> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE rowid = ?1 AND typeof(value) = 'integer'", -1, &s,
                         nullptr) == SQLITE_OK)
    for (int rowid = 1; rowid <= 60; ++rowid) {
      // A stepped statement must be reset before SQLite accepts a new binding. Looking up one
      // rowid at a time means an unreadable page costs only the rows that need it, where a full
      // scan would stop at the first error.
      sqlite3_reset(s);
      sqlite3_bind_int(s, 1, rowid);
      if (sqlite3_step(s) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

void BM_PrefsDamageSweep(benchmark::State& state) {
  const std::string pristine = BenchDb("pristine.sqlite");
  const auto keys = PlayerKeys();
  {
    platform::Prefs p;
    p.Open(pristine);
    p.SetInts(platform::Prefs::IntEntries(keys.begin(), keys.end()));
  }
  const auto size = static_cast<std::streamoff>(fs::file_size(pristine));
  platform::Log::SetLevel(platform::Log::Level::Off);
  // The fixed seed makes the damage sequence repeatable.
  std::mt19937 random(2026);
  int runs = 0, damaged = 0, keptRows = 0, readableRows = 0, silentLosses = 0, wrong = 0;
  for (auto _ : state) {
    for (int run = 0; run < 200; ++run, ++runs) {
      const std::string path = BenchDb("swept.sqlite");
      // BenchDb leaves these set-aside copies in place. One surviving from an earlier run would
      // make a sound store look damaged below.
      for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        if (e.path().filename().string().rfind("swept.sqlite.damaged", 0) == 0) fs::remove(e.path());
      fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
      {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        const int hits = 1 + static_cast<int>(random() % 4);
        for (int h = 0; h < hits; ++h) {
          // Starting at most 16 bytes before the end keeps the file's size unchanged, as a hit
          // writes 1 to 16 bytes.
          f.seekp(std::uniform_int_distribution<std::streamoff>(0, size - 16)(random));
          for (int b = 0; b < 1 + static_cast<int>(random() % 16); ++b) f.put(static_cast<char>(random()));
        }
      }
      platform::Prefs p;
      p.Open(path);
      std::string aside;
      for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        if (const std::string name = e.path().filename().string();
            name.rfind("swept.sqlite.damaged-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
          aside = e.path().string();
      // Judged sound: every value must read as written; damaged: every row still readable.
      const std::map<std::string, long long> readable =
          aside.empty() ? std::map<std::string, long long>(keys.begin(), keys.end()) : Readable(aside);
      damaged += !aside.empty();
      for (const auto& [key, value] : readable) {
        // Damage can alter a key's text; a key that was never written is not counted.
        if (!keys.count(key)) continue;
        ++readableRows;
        const int got = p.GetInt(key, -1);
        // Compared with what the damaged copy yields, not with what was written: if 4145 now reads
        // there as 4146, then 4146 counts as kept, -1 as lost and anything else as wrong.
        if (got == value)
          ++keptRows;
        else if (got == -1)
          ++silentLosses;
        else
          ++wrong;
      }
    }
  }
  platform::Log::SetLevel(platform::Log::Level::Info);
  state.counters["runs"] = runs;
  state.counters["damaged"] = damaged;
  state.counters["readable"] = readableRows;
  state.counters["kept"] = keptRows;
  state.counters["lost"] = silentLosses;
  state.counters["wrong"] = wrong;
}
BENCHMARK(BM_PrefsDamageSweep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

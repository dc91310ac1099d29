// The saved-progress store: values survive a reopen, and a writer killed mid-run loses
// nothing it had already been told was stored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log_capture.h"
#include "platform/persist_watch.h"
#include "platform/storage/prefs.h"
#include "platform/util/log.h"

namespace platform {
namespace {

std::string TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("hymnal-prefs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
  std::filesystem::remove(path.string() + "-journal");
  return path.string();
}

// Runs write(prefs, i) for i = 1, 2, ... in a child process on the store at path, telling the
// parent after each step; kills the child with SIGKILL once it has reported at least `before`
// steps. Returns the last step reported (0 when the child could not run).
void Sql(sqlite3* db, const std::string& sql) {
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
}

void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  Sql(db, sql);
  sqlite3_close(db);
}

// The rows of the file at path, each read on its own by rowid, without the store's code; a row
// that fails to read is left out, and so is a value that is not an integer.
std::map<std::string, int64_t> ReadableRows(const std::string& path, int maxRowid) {
  std::map<std::string, int64_t> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE rowid = ?1 AND typeof(value) = 'integer'", -1, &s,
                         nullptr) == SQLITE_OK) {
    for (int rowid = 1; rowid <= maxRowid; ++rowid) {
      sqlite3_reset(s);
      sqlite3_bind_int(s, 1, rowid);
      if (sqlite3_step(s) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// Rows per key and the quick check's verdict of the file at path.
struct FileState {
  std::map<std::string, int> copies;
  std::string check;
};
FileState Inspect(const std::string& path) {
  FileState state;
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    state.check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  if (sqlite3_prepare_v2(db, "SELECT key FROM prefs NOT INDEXED", -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW) ++state.copies[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))];
  sqlite3_finalize(s);
  sqlite3_close(db);
  return state;
}

// The closed store at path checks clean, holds each key once, and reads key back as value.
void ExpectSoundAndHolding(const std::string& path, const std::string& key, int value) {
  const FileState fresh = Inspect(path);
  EXPECT_EQ(fresh.check, "ok");
  for (const auto& [k, copies] : fresh.copies) EXPECT_EQ(copies, 1) << k;
  Prefs again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt(key), value);
}

// Files beside path whose names start with path's name and then `infix`.
std::vector<std::string> Beside(const std::string& path, const std::string& infix) {
  std::vector<std::string> found;
  const std::filesystem::path p(path);
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    if (e.path().filename().string().rfind(p.filename().string() + infix, 0) == 0) found.push_back(e.path());
  return found;
}

// Waits (up to a generous bound) for the store's queue to drain.
bool Drained(const Prefs& p) {
  for (int i = 0; i < 1000 && p.queued() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return p.queued() == 0;
}

// What the store's files read as when copied now, the file with its journal or log beside it:
// the browser copies the data folder this way at each flush point. Read like the next run
// would, which rolls back a journal left by a commit that did not finish.
std::map<std::string, int64_t> CopyAndRead(const std::string& path) {
  const std::string copy = path + ".copy";
  for (const char* side : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(copy + side);
    if (std::string(side) != "-shm" && std::filesystem::exists(path + side))
      std::filesystem::copy_file(path + side, copy + side);
  }
  std::map<std::string, int64_t> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW)
      rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

constexpr Prefs::Locking LOCKINGS[] = {Prefs::Locking::Shared, Prefs::Locking::Exclusive};
const char* Name(Prefs::Locking locking) { return locking == Prefs::Locking::Shared ? "shared" : "exclusive"; }

template <typename Write>
int KillWriterAfter(const std::string& path, int before, Write write,
                    Prefs::Locking locking = Prefs::Locking::Shared) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    close(fds[0]);
    Prefs p(locking);
    if (!p.Open(path)) _exit(3);
    for (int i = 1;; ++i) {
      if (!write(p, i)) _exit(5);
      // Only now does the parent learn that step i is stored.
      if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(fds[1]);
  int reported = 0, value = 0;
  while (reported < before && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
  kill(child, SIGKILL);
  while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return reported;
}

TEST(Prefs, GetSetHasDeleteAndReopen) {
  const std::string path = TempDb("basic.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    EXPECT_EQ(p.GetInt("GachaToken", 7), 7);
    EXPECT_FALSE(p.HasKey("GachaToken"));
    p.SetInt("GachaToken", 12);
    p.SetInt("GachaToken", -3);
    p.SetInt("mod it's \"quoted\"; DROP TABLE prefs", 1);
    p.SetInt("gone", 5);
    p.DeleteKey("gone");
    p.DeleteKey("never there");
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken", 7), -3);
  EXPECT_TRUE(p.HasKey("GachaToken"));
  EXPECT_EQ(p.GetInt("mod it's \"quoted\"; DROP TABLE prefs"), 1);
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("gone", 9), 9);
}

TEST(Prefs, UnopenableFileIsReportedAndValuesStayInMemory) {
  Prefs p;
  std::string error;
  EXPECT_FALSE(p.Open("/proc/definitely/not/here.sqlite", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(p.saving());
  EXPECT_TRUE(p.TakeUnsavedNotice());
  EXPECT_FALSE(p.TakeUnsavedNotice());
  EXPECT_TRUE(p.SetInt("a", 4));
  EXPECT_EQ(p.GetInt("a"), 4);
  EXPECT_TRUE(p.SetInts({{"a", 5}, {"b", 6}}));
  EXPECT_EQ(p.GetInt("a"), 5);
  EXPECT_EQ(p.GetInt("b"), 6);
}

TEST(Prefs, SeveralKeysCommitTogetherAndAReopenSeesThemAll) {
  const std::string path = TempDb("batch.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInt("GachaToken", 12);
    EXPECT_TRUE(p.SetInts({{"GachaToken", 7}, {"note3_unlock", 1}, {"twice", 1}, {"twice", 2}}));
    EXPECT_TRUE(p.SetInts({}));
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 7);
  EXPECT_EQ(p.GetInt("note3_unlock"), 1);
  EXPECT_EQ(p.GetInt("twice"), 2);
}

// A row that the database refuses in the middle of a batch: nothing of the batch is stored,
// the failure is reported, and the store takes the next write as usual.
TEST(Prefs, RefusedBatchStoresNothingAndIsReported) {
  const std::string path = TempDb("refused.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInt("GachaToken", 12);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const int errorsBefore = Log::ErrorCount();
    EXPECT_FALSE(p.SetInts({{"GachaToken", 2}, {"note3_unlock", 1}, {"refused", 1}}));
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    EXPECT_FALSE(p.SetInt("refused", 1));
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 2);
    EXPECT_EQ(p.GetInt("GachaToken"), 12);
    EXPECT_FALSE(p.HasKey("note3_unlock"));
    EXPECT_TRUE(p.SetInts({{"GachaToken", 2}, {"note3_unlock", 1}}));
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 2);
  EXPECT_EQ(p.GetInt("note3_unlock"), 1);
  EXPECT_FALSE(p.HasKey("refused"));
}

// Killed at any instant, the files are as a copy of the folder taken then would find them (the
// browser's exclusive store is copied that way). The exclusive store makes no shared memory.
TEST(Prefs, WriterKilledWithSigkillLosesNoCommittedWrite) {
  for (Prefs::Locking locking : LOCKINGS) {
    SCOPED_TRACE(Name(locking));
    const std::string path = TempDb("killed.sqlite");
    const int reported = KillWriterAfter(
        path, 300,
        [](Prefs& p, int i) {
          p.SetInt("key" + std::to_string(i), i);
          p.SetInt("last", i);
          return true;
        },
        locking);
    ASSERT_GE(reported, 300);
    if (locking == Prefs::Locking::Exclusive) {
      EXPECT_TRUE(Beside(path, "-shm").empty());
      EXPECT_TRUE(Beside(path, "-wal").empty());
    }

    Prefs p(locking);
    ASSERT_TRUE(p.Open(path));
    EXPECT_GE(p.GetInt("last"), reported);
    for (int i = 1; i <= reported; ++i) ASSERT_EQ(p.GetInt("key" + std::to_string(i), -1), i) << i;
  }
}

// Each batch spends one token and stores what it bought: whenever the kill lands, the balance
// and the purchases agree, and every batch reported stored is there.
TEST(Prefs, BatchWriterKilledWithSigkillLeavesWholeBatches) {
  for (Prefs::Locking locking : LOCKINGS) {
    SCOPED_TRACE(Name(locking));
    const std::string path = TempDb("killed-batch.sqlite");
    constexpr int START = 100000;
    const int reported = KillWriterAfter(
        path, 300,
        [](Prefs& p, int i) {
          return p.SetInts({{"bought" + std::to_string(i), 1}, {"GachaToken", START - i}});
        },
        locking);
    ASSERT_GE(reported, 300);

    Prefs p(locking);
    ASSERT_TRUE(p.Open(path));
    const int spent = START - p.GetInt("GachaToken", START);
    EXPECT_GE(spent, reported);
    for (int i = 1; i <= spent; ++i) ASSERT_EQ(p.GetInt("bought" + std::to_string(i)), 1) << i;
    EXPECT_FALSE(p.HasKey("bought" + std::to_string(spent + 1)));
  }
}

// Each write the store reports as stored reaches the flush point once, with the write already in
// the files: a copy taken at that moment holds it. So does the rebuild of a damaged file.
TEST(Prefs, EveryStoredWriteReachesTheFlushPointInPlace) {
  for (Prefs::Locking locking : LOCKINGS) {
    SCOPED_TRACE(Name(locking));
    const std::string path = TempDb("flushed.sqlite");
    Prefs p(locking);
    ASSERT_TRUE(p.Open(path));
    std::map<std::string, int64_t> copied;
    testing::PersistWatch watch([&] { copied = CopyAndRead(path); });
    struct Step {
      const char* what;
      std::function<void()> write;
      std::map<std::string, int64_t> copy;
    };
    const Step steps[] = {
        {"set", [&] { p.SetInt("GachaToken", 5); }, {{"GachaToken", 5}}},
        {"batch",
         [&] {
           p.SetInts({{"GachaToken", 4}, {"note3_unlock", 1}});
         },
         {{"GachaToken", 4}, {"note3_unlock", 1}}},
        {"delete", [&] { p.DeleteKey("note3_unlock"); }, {{"GachaToken", 4}}},
        {"clear", [&] { p.DeleteAll(); }, {}},
    };
    for (const Step& step : steps) {
      const int before = watch.calls();
      step.write();
      EXPECT_EQ(watch.calls(), before + 1) << step.what;
      EXPECT_EQ(copied, step.copy) << step.what;
    }
    p.Close();

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a store at all, and long enough to be read";
    const int before = watch.calls();
    ASSERT_TRUE(p.Open(path));
    EXPECT_GT(watch.calls(), before);
    EXPECT_FALSE(Beside(path, ".damaged-").empty());
    for (const std::string& aside : Beside(path, ".damaged-")) std::filesystem::remove(aside);
  }
}

// A file SQLite can read but not write (here its log file cannot be made; on a player's machine
// a read-only folder): the progress in it is shown, writes last the session, the file is kept.
TEST(Prefs, UnwritableFileIsReadAndLeftAsItWas) {
  const std::string path = TempDb("unwritable.sqlite");
  Sql(path, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);") +
                "INSERT INTO prefs VALUES('GachaToken', 4145), ('note3_unlock', 1);");
  std::filesystem::create_directory(path + "-wal");
  {
    Prefs p;
    std::string error;
    EXPECT_FALSE(p.Open(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(p.saving());
    EXPECT_TRUE(p.TakeUnsavedNotice());
    EXPECT_EQ(p.GetInt("GachaToken"), 4145);
    EXPECT_EQ(p.GetInt("note3_unlock"), 1);
    EXPECT_TRUE(p.SetInt("GachaToken", 10));
    EXPECT_EQ(p.GetInt("GachaToken"), 10);
  }
  std::filesystem::remove(path + "-wal");
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 4145);
  EXPECT_FALSE(p.TakeUnsavedNotice());
}

// Values the store never writes (a real, an int64 past int's range, text, a blob) read as the
// default, each logged once, and a new write replaces them.
TEST(Prefs, ValuesOfTheWrongTypeReadAsTheDefault) {
  const std::string path = TempDb("types.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInt("fine", 7);
  }
  Sql(path,
      "INSERT INTO prefs VALUES('real', 1.9), ('wide', 4294967301), ('low', -2147483649), ('text', 'abc'), "
      "('blob', x'0102'), ('edge', 2147483647);");
  testing::LogCapture log;
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  for (const char* key : {"real", "wide", "low", "text", "blob"}) {
    EXPECT_EQ(p.GetInt(key, 0), 0) << key;
    EXPECT_EQ(p.GetInt(key, -5), -5) << key;
    EXPECT_EQ(log.Count({"warn", std::string(key) + " holds"}), 1) << key;
  }
  EXPECT_EQ(p.GetInt("fine"), 7);
  EXPECT_EQ(p.GetInt("edge"), 2147483647);
  EXPECT_EQ(log.Count({"fine"}) + log.Count({"edge"}), 0);
  EXPECT_TRUE(p.SetInt("real", 1));
  EXPECT_EQ(p.GetInt("real"), 1);
}

// A store like a player's after a while: 39 keys, the token balance among them.
std::map<std::string, int> MakePlayerStore(const std::string& path) {
  std::map<std::string, int> keys = {{"GachaToken", 4145}, {"note", 3}, {"background", 2}};
  for (int i = 0; i < 36; ++i) keys["mod " + std::to_string(i) + " unlock"] = i % 3 == 0 ? 0 : 1;
  Prefs p;
  EXPECT_TRUE(p.Open(path));
  p.SetInts(Prefs::IntEntries(keys.begin(), keys.end()));
  p.SetInt("GachaToken", 4145);
  return keys;
}

void Scribble(const std::string& path, std::streamoff offset, int length, std::mt19937& random) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  for (int i = 0; i < length; ++i) f.put(static_cast<char>(random() & 0xff));
}

// A damaged file: the damaged one is kept beside it, every row that can still be read is kept
// in a fresh, sound store, one line says so, and later writes make no second row for a key.
TEST(Prefs, DamagedFileKeepsEveryReadableRow) {
  struct Damage {
    const char* name;
    std::streamoff offset;  // -1: seeded random offsets over the whole file
    int length;
    unsigned seed;
    bool allKept;  // nothing of the table itself is touched
  };
  constexpr std::streamoff PAGE = 4096;
  const Damage cases[] = {
      {"the whole key index", 2 * PAGE, PAGE, 1, true},
      {"the index page header", 2 * PAGE, 12, 2, true},
      {"the table's cells", PAGE + PAGE - 700, 64, 3, false},
      {"the table page header", PAGE, 12, 4, false},
      {"the file header", 0, 16, 5, false},
      {"random bytes 1", -1, 24, 11, false},
      {"random bytes 2", -1, 24, 12, false},
      {"random bytes 3", -1, 24, 13, false},
      {"random bytes 4", -1, 24, 14, false},
      {"random bytes 5", -1, 24, 15, false},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    const std::string path = TempDb("damaged.sqlite");
    for (const std::string& old : Beside(path, ".damaged")) std::filesystem::remove(old);
    const std::map<std::string, int> keys = MakePlayerStore(path);
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(path));
    ASSERT_EQ(size, 3 * PAGE);  // the schema, the table, the key index
    std::mt19937 random(d.seed);
    if (d.offset >= 0) {
      Scribble(path, d.offset, d.length, random);
    } else {
      for (int i = 0; i < 3; ++i)
        Scribble(path, std::uniform_int_distribution<std::streamoff>(0, size - 8)(random), 8, random);
    }

    testing::LogCapture log;
    Prefs p;
    const bool opened = p.Open(path);
    std::vector<std::string> aside = Beside(path, ".damaged-");
    std::erase_if(aside, [](const std::string& f) { return f.ends_with("-wal") || f.ends_with("-shm"); });
    if (aside.empty()) {
      // Judged sound: then every key reads as written.
      EXPECT_TRUE(opened);
      for (const auto& [key, value] : keys) EXPECT_EQ(p.GetInt(key, -1), value) << key;
      continue;
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(opened);
    EXPECT_EQ(log.Count({"err", "damaged", aside[0]}), 1);
    const std::map<std::string, int64_t> readable = ReadableRows(aside[0], 60);
    if (d.allKept) {
      EXPECT_EQ(readable.size(), keys.size());
    }
    for (const auto& [key, value] : readable) {
      if (keys.count(key)) {
        EXPECT_EQ(p.GetInt(key, -1), value) << key;
      }
    }

    p.SetInt("GachaToken", 4000);  // what the launch and a purchase write
    for (const auto& [key, value] : keys) p.SetInt(key, p.GetInt(key, value));
    p.Close();
    ExpectSoundAndHolding(path, "GachaToken", 4000);
  }
}

// Stores damaged so that the scan by rowid fails at once wherever it starts again (found by
// fuzzing: the scan used to go round the same rows until its step bound, minutes at start-up).
// Each is set aside, keeps every row that reads on its own by rowid, and takes new writes.
TEST(Prefs, DamagedFilesWhoseScanCannotResumeAreSetAsideAndKeepTheirRows) {
  const std::string fixtures = std::string(HYMNAL_FIXTURE_DIR) + "/prefs";
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "stalled_scan_" + std::to_string(n) + ".sqlite";
    SCOPED_TRACE(name);
    const std::string path = TempDb("stalled.sqlite");
    for (const std::string& old : Beside(path, ".damaged")) std::filesystem::remove(old);
    std::filesystem::copy_file(fixtures + "/" + name, path, std::filesystem::copy_options::overwrite_existing);

    testing::LogCapture log;
    Prefs p;
    EXPECT_TRUE(p.Open(path));
    std::vector<std::string> aside = Beside(path, ".damaged-");
    std::erase_if(aside, [](const std::string& f) { return f.ends_with("-wal") || f.ends_with("-shm"); });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(log.Count({"err", "damaged", aside[0]}), 1);
    for (const auto& [key, value] : ReadableRows(aside[0], 1000)) {
      if (value >= INT32_MIN && value <= INT32_MAX) {
        EXPECT_TRUE(p.HasKey(key)) << key;
      }
    }

    ASSERT_TRUE(p.SetInt("GachaToken", 4000));
    p.Close();
    ExpectSoundAndHolding(path, "GachaToken", 4000);
  }
}

// Another connection holds a write transaction: writes return at once, reads see them, and they
// reach the file in order once it is free. Close waits a bounded time for a store still held,
// and names what it could not store.
TEST(Prefs, WritesToALockedStoreWaitInOrderAndLand) {
  const std::string path = TempDb("locked.sqlite");
  auto lock = [&] {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Sql(db, "BEGIN IMMEDIATE");
    return db;
  };
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInts({{"GachaToken", 4145}, {"gone", 1}});
    testing::LogCapture log;
    testing::PersistWatch watch;
    sqlite3* other = lock();
    EXPECT_TRUE(p.SetInt("GachaToken", 4000));
    EXPECT_TRUE(p.SetInts({{"GachaToken", 3990}, {"note3_unlock", 1}}));
    p.DeleteKey("gone");
    EXPECT_EQ(p.queued(), 3);
    EXPECT_EQ(p.GetInt("GachaToken"), 3990);
    EXPECT_EQ(p.GetInt("note3_unlock"), 1);
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(log.Count({"warn", "locked"}), 1);
    EXPECT_EQ(watch.calls(), 0);  // nothing is in the file yet
    sqlite3_close(other);
    ASSERT_TRUE(Drained(p));
    EXPECT_EQ(Inspect(path).copies, (std::map<std::string, int>{{"GachaToken", 1}, {"note3_unlock", 1}}));
    EXPECT_EQ(watch.calls(), 3);  // one flush per write that waited, from the thread that stored it

    // Freed while Close waits: stored.
    other = lock();
    p.SetInt("late", 1);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      sqlite3_close(other);
    });
    p.Close();
    release.join();
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 3990);
  EXPECT_EQ(p.GetInt("late"), 1);

  // Held past the wait: named in the log, not stored.
  testing::LogCapture log;
  sqlite3* other = lock();
  p.SetInt("never", 1);
  p.Close();
  EXPECT_EQ(log.Count({"err", "not stored", "never"}), 1);
  sqlite3_close(other);
  ASSERT_TRUE(p.Open(path));
  EXPECT_FALSE(p.HasKey("never"));
}

// A store another process holds exclusively from before the game starts: after a short wait the
// game shows the progress on disk and writes nothing over it this session.
TEST(Prefs, StoreHeldExclusivelyAtOpenIsReadAndNotWritten) {
  const std::string path = TempDb("held.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInts({{"GachaToken", 4145}, {"note3_unlock", 1}});
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  Sql(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
  {
    Prefs p;
    std::string error;
    EXPECT_FALSE(p.Open(path, &error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_TRUE(p.TakeUnsavedNotice());
    EXPECT_EQ(p.GetInt("GachaToken"), 4145);
    EXPECT_EQ(p.GetInt("note3_unlock"), 1);
    EXPECT_TRUE(p.SetInt("GachaToken", 5));
    EXPECT_EQ(p.GetInt("GachaToken"), 5);
  }
  sqlite3_close(other);
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 4145);
}

}  // namespace
}  // namespace platform

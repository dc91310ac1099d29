#include "platform/storage/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/storage/persist_data.h"
#include "platform/util/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
// Retries of a locked store start this far apart and back off to the longest.
constexpr std::chrono::milliseconds RETRY_FIRST{10};
constexpr std::chrono::milliseconds RETRY_LONGEST{250};

bool IsLock(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A row as the file holds it, whatever the type of its value.
struct Row {
  int64_t rowid = 0;
  std::string key;
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0.0;
  std::string bytes;
};

// Every row that can still be read, in rowid order; failures counts the reads that failed.
// The table is read by rowid without its index, so a damaged index loses nothing; past a row
// or page that fails, the scan picks up again further on. The index then names rows the scan
// could not reach, each looked up on its own.
std::vector<Row> ReadRows(sqlite3* db, int* failures) {
  std::map<int64_t, Row> rows;
  // A key the store cannot have written (not text: the column makes numbers text) comes from a
  // damaged cell, and so does the second row of a rowid unless the first had no int value.
  auto take = [&](sqlite3_stmt* s) {
    auto seen = rows.find(sqlite3_column_int64(s, 0));
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT ||
        (seen != rows.end() &&
         (seen->second.type == SQLITE_INTEGER || sqlite3_column_type(s, 2) != SQLITE_INTEGER))) {
      ++*failures;
      return;
    }
    Row r;
    r.rowid = sqlite3_column_int64(s, 0);
    r.key = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    r.type = sqlite3_column_type(s, 2);
    if (r.type == SQLITE_INTEGER) r.integer = sqlite3_column_int64(s, 2);
    if (r.type == SQLITE_FLOAT) r.real = sqlite3_column_double(s, 2);
    if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB) {
      const void* data =
          r.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2)) : sqlite3_column_blob(s, 2);
      r.bytes.assign(static_cast<const char*>(data ? data : ""), static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    }
    rows[r.rowid] = std::move(r);
  };

  sqlite3_stmt* scan = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid", -1, &scan, nullptr);
  if (rc != SQLITE_OK) {
    // No table yet (an SQL error) is an empty store; a file that cannot be read is a failure.
    if ((rc & 0xff) != SQLITE_ERROR) ++*failures;
    return {};
  }
  // Each pass starts past every rowid read so far and past where the one before started, so
  // damage that makes the cursor go back, or a seek that lands where a pass fails, cannot keep
  // the scan going; the step count (seeks included) bounds a cursor sent round in a loop. A row
  // a pass steps over is looked up on its own below.
  constexpr long MAX_STEPS = 1L << 22;
  long steps = 0;
  int64_t after = 0;
  for (;;) {
    sqlite3_reset(scan);
    sqlite3_bind_int64(scan, 1, after);
    int64_t last = after;
    while (++steps < MAX_STEPS && (rc = sqlite3_step(scan)) == SQLITE_ROW) {
      last = std::max<int64_t>(last, sqlite3_column_int64(scan, 0));
      take(scan);
    }
    if (rc == SQLITE_DONE || steps >= MAX_STEPS) break;
    ++*failures;
    // Seek ever further past the last row read until a row reads again.
    bool resumed = false;
    for (int64_t step = 1; step <= (int64_t{1} << 40) && last <= INT64_MAX - step && ++steps < MAX_STEPS;
         step <<= 1) {
      sqlite3_reset(scan);
      sqlite3_bind_int64(scan, 1, last + step - 1);
      rc = sqlite3_step(scan);
      if (rc == SQLITE_ROW && sqlite3_column_int64(scan, 0) > last && sqlite3_column_int64(scan, 0) - 1 > after) {
        after = sqlite3_column_int64(scan, 0) - 1;
        resumed = true;
        break;
      }
      if (rc == SQLITE_DONE) break;
    }
    if (!resumed) break;
  }
  sqlite3_finalize(scan);

  sqlite3_stmt* index = nullptr;
  sqlite3_stmt* lookup = nullptr;
  std::vector<std::pair<int64_t, std::string>> named;  // rowid, key as the index has them
  if (sqlite3_prepare_v2(db, "SELECT rowid, key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key", -1,
                         &index, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs WHERE rowid = ?1", -1, &lookup, nullptr) ==
          SQLITE_OK) {
    while (sqlite3_step(index) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(index, 1);
      named.emplace_back(sqlite3_column_int64(index, 0), key ? reinterpret_cast<const char*>(key) : "");
    }
    auto lookUp = [&](int64_t rowid) {
      if (rows.count(rowid)) return;
      sqlite3_reset(lookup);
      sqlite3_bind_int64(lookup, 1, rowid);
      if (sqlite3_step(lookup) == SQLITE_ROW) take(lookup);
    };
    for (const auto& [rowid, key] : named) lookUp(rowid);
    // The store's rowids run from 1 with few gaps: after damage, try each one the scan may have
    // jumped over (a damaged cell can claim any rowid, hence the bound on the range), the first
    // ones even when the scan read none.
    constexpr int64_t SWEEP_MIN = 1024;
    if (*failures > 0) {
      const int64_t end = rows.empty() ? SWEEP_MIN
                                       : std::min<int64_t>(rows.rbegin()->first,
                                                           4 * static_cast<int64_t>(rows.size()) + SWEEP_MIN);
      for (int64_t rowid = 1; rowid <= end; ++rowid) lookUp(rowid);
    }
  }
  sqlite3_finalize(index);
  sqlite3_finalize(lookup);

  std::vector<Row> out;
  out.reserve(rows.size());
  std::map<std::string, int> keys;
  for (auto& [rowid, row] : rows) {
    ++keys[row.key];
    out.push_back(std::move(row));
  }
  // A row whose key the index names otherwise was damaged in one of the two: keep its value
  // under the index's key as well, unless a row of that key was read.
  std::vector<Row> aliases;
  for (const auto& [rowid, key] : named) {
    auto it =
        std::lower_bound(out.begin(), out.end(), rowid, [](const Row& r, int64_t id) { return r.rowid < id; });
    if (key.empty() || keys.count(key) || it == out.end() || it->rowid != rowid || it->key == key) continue;
    aliases.push_back(*it);
    aliases.back().key = key;
    keys[key] = 1;
  }
  for (Row& alias : aliases) out.push_back(std::move(alias));
  return out;
}

std::string Describe(const Row& r) {
  switch (r.type) {
    case SQLITE_INTEGER: return fmt::format("the integer {}", r.integer);
    case SQLITE_FLOAT: return fmt::format("the real {}", r.real);
    case SQLITE_TEXT: return fmt::format("the text \"{}\"", r.bytes.substr(0, 40));
    case SQLITE_BLOB: return fmt::format("a blob of {} bytes", r.bytes.size());
    default: return "null";
  }
}

// A batch of sets, one delete, or the clearing of every key: one transaction.
struct Change {
  enum class Kind { Set, Delete, Clear } kind = Kind::Set;
  Prefs::IntEntries entries;
  std::string key;
};

std::string KeysOf(const Change& c) {
  switch (c.kind) {
    case Change::Kind::Set: {
      std::string keys;
      for (const auto& [key, value] : c.entries) keys += (keys.empty() ? "" : ", ") + key;
      return keys;
    }
    case Change::Kind::Delete: return "delete " + c.key;
    case Change::Kind::Clear: return "clear all";
  }
  return "";
}

enum class Outcome { Stored, Locked, Failed };

// A path as an SQLite URI: the characters a URI gives a meaning to are escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
      uri += fmt::format("%{:02x}", c);
    else
      uri += static_cast<char>(c);
  }
  return uri;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Copies the damaged file, with the files SQLite keeps beside it, to a dated name beside it.
bool SetAside(const std::string& path, std::string* aside, std::string* why) {
  std::string name = path + ".damaged-" + UtcStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec); ++n) name = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  fs::copy_file(path, name, ec);
  for (const char* side : SIDE_FILES)
    if (!ec && fs::exists(path + side)) fs::copy_file(path + side, name + side, ec);
  if (ec) {
    *why = "cannot keep a copy of the damaged file: " + ec.message();
    return false;
  }
  *aside = name;
  return true;
}

// Replaces the file at path by a fresh store that holds rows (a later rowid wins a key given
// twice). Returns the keys stored, or -1 with the reason in why.
int BuildFresh(const std::string& path, const std::vector<Row>& rows, std::string* why) {
  const std::string fresh = path + ".new";
  std::error_code ec;
  fs::remove(fresh, ec);
  fs::remove(fresh + "-journal", ec);
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  int kept = -1;
  auto failed = [&](const char* what) {
    *why = fmt::format("cannot write a fresh store: {}: {}", what, db ? sqlite3_errmsg(db) : "out of memory");
  };
  if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key,value) VALUES(?1,?2)", -1, &insert, nullptr) !=
          SQLITE_OK) {
    failed("open");
  } else {
    for (const Row& r : rows) {
      sqlite3_reset(insert);
      sqlite3_bind_text(insert, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
      switch (r.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(insert, 2, r.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(insert, 2, r.real); break;
        case SQLITE_TEXT:
          sqlite3_bind_text(insert, 2, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
          break;
        case SQLITE_BLOB:
          sqlite3_bind_blob(insert, 2, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
          break;
        default: sqlite3_bind_null(insert, 2); break;
      }
      sqlite3_step(insert);  // a row the schema refuses (a null value) is left out
    }
    sqlite3_finalize(insert);
    insert = nullptr;
    sqlite3_stmt* count = nullptr;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      failed("commit");
    } else if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
               sqlite3_step(count) == SQLITE_ROW) {
      kept = sqlite3_column_int(count, 0);
    } else {
      failed("count");
    }
    sqlite3_finalize(count);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  if (kept < 0) {
    fs::remove(fresh, ec);
    return -1;
  }
  // The damaged file's journal files must not be applied to the fresh one.
  for (const char* side : SIDE_FILES) fs::remove(path + side, ec);
  fs::rename(fresh, path, ec);
  if (ec) {
    *why = "cannot put the fresh store in place: " + ec.message();
    return -1;
  }
  PersistData();  // the damaged copy beside it, and the fresh store
  return kept;
}

}  // namespace

struct Prefs::State {
  Locking locking = DEFAULT_LOCKING;
  std::string path;
  // The rows read at open and every value read or written since: what reads see without a
  // writable file, or when the file cannot be read. Empty: a stored value that is no usable int.
  std::map<std::string, std::optional<int>> values;
  std::set<std::string> reported;  // keys whose unusable value or failed read was logged
  bool unsavedNotice = false;

  // Guards everything below: the retrying thread shares the connection.
  mutable std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* del = nullptr;
  std::deque<Change> queue;  // in the order the writes were made
  bool warned = false;       // the store was found locked and the queue not yet drained
  bool stopping = false;
  std::condition_variable wake;
  std::thread retrier;

  // The connection at path for writing, with values read; on failure none and the reason in
  // why. A damaged file is left open so that it can be set aside as it is.
  enum class Opened { Ok, Damaged, Failed };
  Opened OpenWritable(std::vector<Row>* rows, std::string* why);
  void Load(const std::vector<Row>& rows);
  Outcome Attempt(const Change& c, std::string* error);
  bool FlushQueue();
  void Enqueue(Change c);
  void Retry();
  void Release();
  bool Write(Change c);
  // Whether key is stored, and its value (empty when it is no usable int).
  struct Found {
    bool stored = false;
    std::optional<int> value;
  };
  Found Find(const std::string& key);
  std::optional<int> Usable(const std::string& key, int type, int64_t value, const std::string& shown);
};

namespace {
void Apply(std::map<std::string, std::optional<int>>& values, const Change& c) {
  switch (c.kind) {
    case Change::Kind::Set:
      for (const auto& [key, value] : c.entries) values[key] = value;
      break;
    case Change::Kind::Delete: values.erase(c.key); break;
    case Change::Kind::Clear: values.clear(); break;
  }
}
}  // namespace

Prefs::State::Opened Prefs::State::OpenWritable(std::vector<Row>* rows, std::string* why) {
  auto fail = [&](const char* what, int rc) {
    *why = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (db && IsDamage(rc)) return Opened::Damaged;
    Release();
    return Opened::Failed;
  };
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  if (sqlite3_db_readonly(db, "main") == 1) {
    *why = "the file is read-only";
    Release();
    return Opened::Failed;
  }
  sqlite3_busy_timeout(db, OPEN_WAIT_MS);
  const bool exclusive = locking == Locking::Exclusive;
  // The locking mode comes first: a connection that enters WAL shared keeps its index in
  // shared memory.
  if (exclusive &&
      (rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("cannot set up", rc);
  sqlite3_stmt* mode = nullptr;
  rc = sqlite3_prepare_v2(db, exclusive ? "PRAGMA journal_mode=TRUNCATE" : "PRAGMA journal_mode=WAL", -1, &mode,
                          nullptr);
  std::string journal;
  if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
    journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(mode);
  if (rc != SQLITE_OK) return fail("cannot set up", rc);
  // Where the log file cannot be made (a read-only folder) SQLite stays in its old mode.
  if (journal != (exclusive ? "truncate" : "wal")) {
    *why =
        (exclusive ? "cannot make its journal (journal mode " : "cannot make its write-ahead log (journal mode ") +
        journal + ")";
    Release();
    return Opened::Failed;
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("cannot set up", rc);

  sqlite3_stmt* check = nullptr;
  // The full check: unlike the quick one it also finds an index that disagrees with its table,
  // which would hide a key from a scan and give the next write to it a second row.
  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) return fail("cannot check", rc);
  int failures = 0;
  *rows = ReadRows(db, &failures);
  if (verdict != "ok" || failures > 0) {
    *why = verdict != "ok" ? verdict : fmt::format("{} reads failed", failures);
    std::replace(why->begin(), why->end(), '\n', ' ');
    return Opened::Damaged;
  }
  rc = sqlite3_prepare_v2(db,
                          "INSERT INTO prefs(key,value) VALUES(?1,?2) "
                          "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                          -1, &set, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key=?1", -1, &del, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &get, nullptr);
  if (rc != SQLITE_OK) return fail("cannot prepare", rc);
  // From now on a locked store fails at once: the write is queued, no frame waits.
  sqlite3_busy_timeout(db, 0);
  Load(*rows);
  return Opened::Ok;
}

void Prefs::State::Load(const std::vector<Row>& rows) {
  values.clear();
  for (const Row& r : rows) values[r.key] = Usable(r.key, r.type, r.integer, Describe(r));
}

std::optional<int> Prefs::State::Usable(const std::string& key, int type, int64_t value,
                                        const std::string& shown) {
  if (type == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
  if (reported.insert(key).second)
    Log::Warn("prefs", "{}: {} holds {}, not an int; it reads as the default", path, key, shown);
  return std::nullopt;
}

Prefs::State::Found Prefs::State::Find(const std::string& key) {
  auto inMemory = [&] {
    auto it = values.find(key);
    return it == values.end() ? Found{} : Found{true, it->second};
  };
  if (!db) return inMemory();
  std::lock_guard lock(mutex);
  // A write still waiting for the store wins over the file.
  for (auto c = queue.rbegin(); c != queue.rend(); ++c) {
    if (c->kind == Change::Kind::Clear || (c->kind == Change::Kind::Delete && c->key == key)) return {};
    if (c->kind != Change::Kind::Set) continue;
    for (auto e = c->entries.rbegin(); e != c->entries.rend(); ++e)
      if (e->first == key) return {true, e->second};
  }
  sqlite3_reset(get);
  sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get);
  Found found;
  if (rc == SQLITE_ROW) {
    const int type = sqlite3_column_type(get, 0);
    std::string shown;
    if (type != SQLITE_INTEGER) {
      const unsigned char* text = sqlite3_column_text(get, 0);
      shown = fmt::format("\"{}\"", std::string(text ? reinterpret_cast<const char*>(text) : "").substr(0, 40));
    }
    found = {true, Usable(key, type, sqlite3_column_int64(get, 0), shown)};
    values[key] = found.value;
  } else if (rc == SQLITE_DONE) {
    values.erase(key);
  } else {
    // Never taken for a missing key: the value last read or written stands.
    if (reported.insert(key).second)
      Log::Error("prefs", "{}: cannot read {}: {}; the value known before stands", path, key, sqlite3_errmsg(db));
    found = inMemory();
  }
  sqlite3_reset(get);
  return found;
}

void Prefs::State::Release() {
  for (sqlite3_stmt** s : {&get, &set, &del}) {
    if (*s) sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

Outcome Prefs::State::Attempt(const Change& c, std::string* error) {
  auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  auto failed = [&](int rc, const std::string& what) {
    *error = what.empty() ? sqlite3_errmsg(db) : what + ": " + sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) exec("ROLLBACK");
    return IsLock(rc) ? Outcome::Locked : Outcome::Failed;
  };
  // IMMEDIATE takes the write lock up front, so a locked store fails here, before any row.
  int rc = exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return failed(rc, "");
  auto step = [&](sqlite3_stmt* s) {
    const int r = sqlite3_step(s);
    sqlite3_reset(s);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };
  switch (c.kind) {
    case Change::Kind::Set:
      for (const auto& [key, value] : c.entries) {
        sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(set, 2, value);
        if ((rc = step(set)) != SQLITE_OK) return failed(rc, key);
      }
      break;
    case Change::Kind::Delete:
      sqlite3_bind_text(del, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
      if ((rc = step(del)) != SQLITE_OK) return failed(rc, c.key);
      break;
    case Change::Kind::Clear:
      if ((rc = exec("DELETE FROM prefs")) != SQLITE_OK) return failed(rc, "");
      break;
  }
  if ((rc = exec("COMMIT")) != SQLITE_OK) return failed(rc, "commit");
  PersistData();
  return Outcome::Stored;
}

// Stores the queued changes in order until the store turns out locked (false). A change the
// store refuses for another reason is logged and dropped, as it would have been unqueued.
bool Prefs::State::FlushQueue() {
  while (!queue.empty()) {
    std::string error;
    const Outcome o = Attempt(queue.front(), &error);
    if (o == Outcome::Locked) return false;
    if (o == Outcome::Failed) Log::Error("prefs", "{}: cannot store {}: {}", path, KeysOf(queue.front()), error);
    queue.pop_front();
  }
  if (warned) {
    Log::Info("prefs", "{}: free again; the writes that waited are stored", path);
    warned = false;
  }
  return true;
}

void Prefs::State::Enqueue(Change c) {
  queue.push_back(std::move(c));
  if (!warned) {
    Log::Warn("prefs", "{}: locked by another process; writes wait in memory and are retried", path);
    warned = true;
  }
  if (!retrier.joinable()) retrier = std::thread([this] { Retry(); });
  wake.notify_all();
}

void Prefs::State::Retry() {
  std::unique_lock lock(mutex);
  auto delay = RETRY_FIRST;
  while (!stopping) {
    if (queue.empty()) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      delay = RETRY_FIRST;
      continue;
    }
    if (wake.wait_for(lock, delay, [&] { return stopping; })) break;
    if (!FlushQueue()) delay = std::min(delay * 2, RETRY_LONGEST);
  }
}

Prefs::Prefs(Locking locking) : state_(std::make_unique<State>()) { state_->locking = locking; }
Prefs::~Prefs() { Close(); }

bool Prefs::Open(const std::string& path, std::string* error) {
  Close();
  State& s = *state_;
  s.path = path;
  s.values.clear();
  s.reported.clear();
  s.unsavedNotice = false;
  std::vector<Row> rows;
  std::string why;
  State::Opened opened = s.OpenWritable(&rows, &why);
  if (opened == State::Opened::Ok) return true;

  if (opened == State::Opened::Damaged) {
    std::string aside, lost;
    // The damaged file stays as it is: no checkpoint writes into it on close.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (rows.empty()) {
      int failures = 0;
      rows = ReadRows(s.db, &failures);
    }
    const bool setAside = SetAside(path, &aside, &lost);
    s.Release();
    const int kept = setAside ? BuildFresh(path, rows, &lost) : -1;
    if (kept >= 0) {
      Log::Error("prefs",
                 "{}: damaged ({}); kept the {} keys still readable in a fresh store, the damaged file is {}",
                 path, why, kept, aside);
      opened = s.OpenWritable(&rows, &why);
      if (opened == State::Opened::Ok) return true;
      s.Release();
      opened = State::Opened::Failed;
    } else {
      why += "; " + lost;
      s.Load(rows);
    }
  }

  // Show what can be read; the session's writes stay in memory.
  if (opened == State::Opened::Failed) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int failures = 0;
    if (rc == SQLITE_OK) rows = ReadRows(db, &failures);
    sqlite3_close(db);
    // A file in WAL mode cannot be read where its shared-memory file cannot be made: read it
    // as it is on disk.
    if (rc != SQLITE_OK || failures > 0) {
      db = nullptr;
      int immutableFailures = 0;
      if (sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                          nullptr) == SQLITE_OK) {
        std::vector<Row> read = ReadRows(db, &immutableFailures);
        if (rc != SQLITE_OK || read.size() > rows.size()) rows = std::move(read);
        rc = SQLITE_OK;
      }
      sqlite3_close(db);
    }
    if (rc == SQLITE_OK) s.Load(rows);
  }
  Log::Error("prefs", "{}: {}; {} keys read, progress will not be saved this session", path, why, s.values.size());
  s.unsavedNotice = true;
  if (error) *error = why;
  return false;
}

void Prefs::Close() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_all();
  if (s.retrier.joinable()) s.retrier.join();
  std::lock_guard lock(s.mutex);
  s.stopping = false;
  if (s.db && !s.queue.empty()) {
    sqlite3_busy_timeout(s.db, CLOSE_WAIT_MS);
    if (!s.FlushQueue()) {
      std::string keys;
      for (const Change& c : s.queue) keys += (keys.empty() ? "" : "; ") + KeysOf(c);
      Log::Error("prefs", "{}: still locked at close; not stored: {}", s.path, keys);
      s.queue.clear();
    }
  }
  s.warned = false;
  s.Release();
}

bool Prefs::IsOpen() const { return state_->db != nullptr; }
const std::string& Prefs::path() const { return state_->path; }
bool Prefs::saving() const { return state_->db != nullptr; }

bool Prefs::TakeUnsavedNotice() {
  const bool notice = state_->unsavedNotice;
  state_->unsavedNotice = false;
  return notice;
}

int Prefs::queued() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->queue.size());
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return state_->Find(key).value.value_or(defaultValue);
}

bool Prefs::HasKey(const std::string& key) { return state_->Find(key).stored; }

// The one way every write goes: straight to the file while it is free, queued while another
// process holds it, memory only without a writable file. False when the file refused it.
bool Prefs::State::Write(Change c) {
  if (!db) {
    Apply(values, c);
    return true;
  }
  std::lock_guard lock(mutex);
  if (!queue.empty()) {
    // Behind the writes that wait, in order; stored now if the store is free again.
    Apply(values, c);
    queue.push_back(std::move(c));
    FlushQueue();
    return true;
  }
  std::string error;
  switch (Attempt(c, &error)) {
    case Outcome::Stored: Apply(values, c); return true;
    case Outcome::Locked:
      Apply(values, c);
      Enqueue(std::move(c));
      return true;
    case Outcome::Failed: break;
  }
  const size_t keys = c.kind == Change::Kind::Set ? c.entries.size() : 0;
  if (keys > 1)
    Log::Error("prefs", "{}: cannot store {} keys, none stored: {}", path, keys, error);
  else
    Log::Error("prefs", "{}: cannot store {}: {}", path, KeysOf(c), error);
  return false;
}

bool Prefs::SetInt(const std::string& key, int value) {
  return state_->Write({.kind = Change::Kind::Set, .entries = {{key, value}}, .key = {}});
}

bool Prefs::SetInts(const IntEntries& entries) {
  if (entries.empty()) return true;
  return state_->Write({.kind = Change::Kind::Set, .entries = entries, .key = {}});
}

void Prefs::DeleteKey(const std::string& key) {
  state_->Write({.kind = Change::Kind::Delete, .entries = {}, .key = key});
}

void Prefs::DeleteAll() { state_->Write({.kind = Change::Kind::Clear, .entries = {}, .key = {}}); }

}  // namespace platform

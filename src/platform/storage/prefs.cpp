#include "platform/storage/prefs.h"

#include <sqlite3.h>

#include <map>

#include "platform/util/log.h"

namespace platform {

struct Prefs::Memory {
  std::map<std::string, int> values;
};

Prefs::Prefs() : memory_(std::make_unique<Memory>()) {}
Prefs::~Prefs() { Close(); }

bool Prefs::Open(const std::string& path, std::string* error) {
  Close();
  auto fail = [&](const char* what) {
    std::string message = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    Log::Error("prefs", "{}: {}", path, message);
    if (error) *error = message;
    Finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    return false;
  };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail("cannot open");
  sqlite3_busy_timeout(db_, 2000);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot set up");
  if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key=?1", -1, &get_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs(key,value) VALUES(?1,?2) "
                         "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                         -1, &set_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &del_, nullptr) != SQLITE_OK)
    return fail("cannot prepare");
  path_ = path;
  memory_->values.clear();
  return true;
}

void Prefs::Finalize() {
  for (sqlite3_stmt** s : {&get_, &set_, &del_}) {
    if (*s) sqlite3_finalize(*s);
    *s = nullptr;
  }
}

void Prefs::Close() {
  Finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  if (!db_) {
    auto it = memory_->values.find(key);
    return it == memory_->values.end() ? defaultValue : it->second;
  }
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int value = defaultValue;
  if (sqlite3_step(get_) == SQLITE_ROW) value = sqlite3_column_int(get_, 0);
  sqlite3_reset(get_);
  return value;
}

bool Prefs::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool Prefs::Upsert(const std::string& key, int value, std::string* error) {
  sqlite3_reset(set_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(set_, 2, value);
  const bool done = sqlite3_step(set_) == SQLITE_DONE;
  if (!done) *error = sqlite3_errmsg(db_);
  sqlite3_reset(set_);
  return done;
}

bool Prefs::SetInt(const std::string& key, int value) {
  if (!db_) {
    memory_->values[key] = value;
    return true;
  }
  std::string error;
  if (Upsert(key, value, &error)) return true;
  Log::Error("prefs", "{}: cannot store {}: {}", path_, key, error);
  return false;
}

bool Prefs::SetInts(const IntEntries& entries) {
  if (!db_) {
    for (const auto& [key, value] : entries) memory_->values[key] = value;
    return true;
  }
  if (entries.empty()) return true;
  // IMMEDIATE takes the write lock up front, so a busy database fails here, before any row.
  if (!Exec("BEGIN IMMEDIATE")) {
    Log::Error("prefs", "{}: cannot store {} keys: {}", path_, entries.size(), sqlite3_errmsg(db_));
    return false;
  }
  std::string error;
  for (const auto& [key, value] : entries) {
    if (Upsert(key, value, &error)) continue;
    Log::Error("prefs", "{}: cannot store {} keys, none stored: {}: {}", path_, entries.size(), key, error);
    Exec("ROLLBACK");
    return false;
  }
  if (Exec("COMMIT")) return true;
  Log::Error("prefs", "{}: cannot commit {} keys, none stored: {}", path_, entries.size(), sqlite3_errmsg(db_));
  Exec("ROLLBACK");
  return false;
}

bool Prefs::HasKey(const std::string& key) {
  if (!db_) return memory_->values.count(key) != 0;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  return found;
}

void Prefs::DeleteKey(const std::string& key) {
  if (!db_) {
    memory_->values.erase(key);
    return;
  }
  sqlite3_reset(del_);
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(del_) != SQLITE_DONE)
    Log::Error("prefs", "{}: cannot delete {}: {}", path_, key, sqlite3_errmsg(db_));
  sqlite3_reset(del_);
}

void Prefs::DeleteAll() {
  memory_->values.clear();
  if (db_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Error("prefs", "{}: cannot clear: {}", path_, sqlite3_errmsg(db_));
}

}  // namespace platform

#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The persistent integer key-value store of saved progress. SQLite in WAL
// mode; every set, or batch of sets, is one committed transaction, so a crash
// or kill never loses a write that returned.
class Prefs {
 public:
  using IntEntries = std::vector<std::pair<std::string, int>>;

  Prefs();
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool Open(const std::string& path, std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int GetInt(const std::string& key, int defaultValue = 0);
  // False (and one logged line) when the value could not be stored.
  bool SetInt(const std::string& key, int value);
  // Stores every entry in one transaction: after a failure, a crash or a kill either all of
  // them are stored or none is. A key given twice keeps its last value. False (and one logged
  // line) when nothing was stored.
  bool SetInts(const IntEntries& entries);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();

 private:
  void Finalize();
  bool Exec(const char* sql);
  // Runs the upsert statement; on failure false, with SQLite's message in error.
  bool Upsert(const std::string& key, int value, std::string* error);
  // Without an open database (headless runs that opt out, or a failed
  // open) values live in memory for the session.
  struct Memory;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  std::string path_;
  std::unique_ptr<Memory> memory_;
};

}  // namespace platform

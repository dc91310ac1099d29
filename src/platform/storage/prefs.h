#pragma once
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The persistent integer key-value store of saved progress. SQLite in WAL
// mode; every set is its own committed transaction, so a crash or kill never
// loses a write that returned.
class Prefs {
 public:
  Prefs();
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool Open(const std::string& path, std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();

 private:
  void Finalize();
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

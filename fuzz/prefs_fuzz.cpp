// Fuzzes the key-value store of saved progress over any file contents. The input is written as
// prefs.sqlite in a fresh folder; from the first write-ahead log header in it on (magic
// 377f0682 or 377f0683 past the first byte), the rest becomes prefs.sqlite-wal, so a store
// with its log concatenated is one input. The store is opened, its keys are read, one key is
// set, and the store is closed and opened again:
//   - every key that a separate connection reads as an int reads the same through the store,
//     and a key it finds missing is missing there too (while the store is saving);
//   - a key the store calls missing while SQLite failed to read it was reported as an error,
//     never taken silently for a missing key;
//   - a value set while the store said it was saving reads back after reopening.
// Any input must open or be set aside, never crash, hang or leak.
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/prefs.h"
#include "platform/util/log.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* SET_KEY = "fuzz_set_key";
constexpr int SET_VALUE = 0x5eed;
constexpr int MISSING = INT_MIN + 7;  // a default no stored value in the tests takes
constexpr int MAX_KEYS = 24;

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where the log starts in the input: the first log header past the first byte, else none.
size_t WalStart(std::string_view bytes) {
  for (size_t at = 1; at + 4 <= bytes.size(); ++at)
    if (bytes[at] == '\x37' && bytes[at + 1] == '\x7f' && bytes[at + 2] == '\x06' &&
        (bytes[at + 3] == '\x82' || bytes[at + 3] == '\x83'))
      return at;
  return bytes.size();
}

// What a separate read-only connection finds for a key.
struct Direct {
  enum class Kind { Int, Missing, Other, Error } kind = Kind::Error;
  int value = 0;
};

// A separate read-only connection to the file, as another reader would open it.
class DirectReader {
 public:
  explicit DirectReader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    sqlite3_prepare_v2(db_, "SELECT key FROM prefs LIMIT ?1", -1, &list_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key=?1", -1, &get_, nullptr);
  }
  ~DirectReader() {
    sqlite3_finalize(list_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  DirectReader(const DirectReader&) = delete;
  DirectReader& operator=(const DirectReader&) = delete;

  // The keys of the file, at most MAX_KEYS of them.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    if (!list_) return keys;
    sqlite3_bind_int(list_, 1, MAX_KEYS);
    while (sqlite3_step(list_) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(list_, 0);
      if (text) keys.emplace_back(reinterpret_cast<const char*>(text));
    }
    sqlite3_reset(list_);
    return keys;
  }

  Direct Read(const std::string& key) {
    Direct d;
    if (!get_) return d;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) {
      d.kind = Direct::Kind::Missing;
    } else if (rc == SQLITE_ROW) {
      const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
      if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX) {
        d.kind = Direct::Kind::Int;
        d.value = static_cast<int>(v);
      } else {
        d.kind = Direct::Kind::Other;
      }
      // A second row of the key (an index that disagrees with its table) makes it ambiguous.
      if (sqlite3_step(get_) != SQLITE_DONE) d.kind = Direct::Kind::Error;
    }
    sqlite3_reset(get_);
    return d;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

// Errors SQLite itself reported (damage, I/O) since start, whichever connection met them.
int sqliteErrors = 0;
void CountSqliteError(void*, int rc, const char*) {
  rc &= 0xff;
  if (rc != SQLITE_OK && rc != SQLITE_NOTICE && rc != SQLITE_WARNING && rc != SQLITE_SCHEMA) ++sqliteErrors;
}

void CheckKeys(platform::Prefs& prefs, const std::string& path) {
  DirectReader direct(path);
  std::vector<std::string> keys = direct.Keys();
  keys.insert(keys.end(), {SET_KEY, "background", "note0_unlock", ""});
  std::set<std::string> reportedKeys;
  for (const std::string& key : keys) {
    const int errorsBefore = platform::Log::ErrorCount();
    const int failedBefore = sqliteErrors;
    const bool has = prefs.HasKey(key);
    const int value = prefs.GetInt(key, MISSING);
    if (platform::Log::ErrorCount() > errorsBefore) reportedKeys.insert(key);
    // A read that failed and gave "missing" without a word about it.
    if (sqliteErrors > failedBefore && !has && !reportedKeys.count(key)) __builtin_trap();
    if (!prefs.saving()) continue;  // read-only fallback: the file is the damaged one
    const Direct d = direct.Read(key);
    switch (d.kind) {
      case Direct::Kind::Int:
        if (!has || value != d.value) __builtin_trap();
        break;
      case Direct::Kind::Missing:
        if (has) __builtin_trap();
        break;
      case Direct::Kind::Other:
        if (!has || value != MISSING) __builtin_trap();
        break;
      case Direct::Kind::Error: break;  // the store may know the value from before
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    sqlite3_config(SQLITE_CONFIG_LOG, CountSqliteError, nullptr);
    return fs::temp_directory_path() / ("hymnal_fuzz_prefs_" + std::to_string(getpid()));
  }();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) std::abort();
  const std::string path = (dir / "prefs.sqlite").string();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t wal = WalStart(bytes);
  WriteFile(path, bytes.substr(0, wal));
  if (wal < size) WriteFile(path + "-wal", bytes.substr(wal));

  bool stored = false;
  {
    platform::Prefs prefs;
    std::string error;
    const bool writable = prefs.Open(path, &error);
    if (writable != prefs.saving()) __builtin_trap();
    if (!writable && error.empty()) __builtin_trap();  // a store that will not save says why
    CheckKeys(prefs, path);
    const bool said = prefs.SetInt(SET_KEY, SET_VALUE);
    if (prefs.GetInt(SET_KEY, MISSING) != SET_VALUE && said) __builtin_trap();
    stored = said && prefs.saving() && prefs.queued() == 0;
    prefs.Close();
  }
  {
    platform::Prefs prefs;
    const bool writable = prefs.Open(path);
    if (stored && prefs.GetInt(SET_KEY, MISSING) != SET_VALUE) __builtin_trap();
    if (writable) CheckKeys(prefs, path);
  }
  fs::remove_all(dir, ec);
  return 0;
}

#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The persistent integer key-value store of saved progress, in SQLite. Every set, or batch of
// sets, is one committed transaction, so a crash or kill never loses a write that returned
// while the store was free; each commit then reaches the flush point of saved data
// (persist_data.h).
//
// A write that finds the store locked by another process is queued, in order,
// and retried off the calling thread; reads see the queued values first, and
// a read that fails gives the value last known, never a missing key. Close
// flushes what is left of the queue with a bounded wait. A damaged file is set aside (dated copy beside it) and
// its readable rows go into a fresh store. A file that cannot be written is read and then kept in memory: see
// saving() and TakeUnsavedNotice().
class Prefs {
 public:
  using IntEntries = std::vector<std::pair<std::string, int>>;

  // How long Close waits for a locked store before giving up on the queued writes.
  static constexpr int CLOSE_WAIT_MS = 2000;
  // How long Open waits for another process to let go of the file.
  static constexpr int OPEN_WAIT_MS = 1000;

  // How the file is shared with other connections.
  // Shared: WAL with its shared-memory index, so other processes may read while the game
  // writes (the desktop).
  // Exclusive: the connection holds the file from its first read to Close, with a rollback
  // journal emptied after each commit and no shared memory (the browser, which has none to
  // give). A copy of the folder taken in the middle of a commit holds the journal that undoes
  // it, and what each copy carries is the file itself, not a log that grows with every write.
  enum class Locking { Shared, Exclusive };
#ifdef __EMSCRIPTEN__
  static constexpr Locking DEFAULT_LOCKING = Locking::Exclusive;
#else
  static constexpr Locking DEFAULT_LOCKING = Locking::Shared;
#endif

  explicit Prefs(Locking locking = DEFAULT_LOCKING);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // True when the store is open for writing. False (with one logged line and the reason in
  // error) when it is not: what could be read stays readable, and writes last the session.
  bool Open(const std::string& path, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;
  const std::string& path() const;
  // Writes reach the disk (now or, while locked, from the queue).
  bool saving() const;
  // True once after an Open that could not make the store writable: the player should be told
  // that progress will not be saved.
  bool TakeUnsavedNotice();
  // Writes waiting for a locked store.
  int queued() const;

  // A value stored with the wrong type or out of int range reads as defaultValue (logged once
  // per key).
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
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform

#pragma once
// Decoded pictures by file, shared by every sprite cut from them.
//
// Decoding may start ahead on worker threads (Prefetch). A load that finds its picture still
// decoding waits for that one picture, so a sprite always comes with every pixel of its picture
// and what a frame shows never depends on how fast the workers were: a headless run gives the
// same frames whether a decode finished early or was waited for.
//
// Pictures nothing uses any more are kept for a while, so that a scene opened again does not
// decode them again: Release (at a scene switch) keeps the most recently used ones while live
// and kept pictures together stay within keepBytes, and frees the rest; every new decode frees
// kept pictures, oldest first, until live + kept + the new one fit in keepBytes again. A scene
// whose own pictures pass the bound therefore holds none kept, and a scene with few holds at
// most keepBytes of them.
#include "platform/render/texture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Where a sprite cut from a made picture lies in it: the rectangle it was given in its source,
// and what of it is kept (its fully transparent border trimmed off) and where that went.
struct PackedRect {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // in the source picture
  int left = 0, top = 0;                       // of the kept part within the source rectangle
  int x = 0, y = 0, w = 0, h = 0;              // the kept part in the made picture; w = h = 0 when none
};

// A picture and, when it was packed from parts of others, where each part went.
struct Picture {
  std::shared_ptr<Texture> texture;
  std::shared_ptr<const std::vector<PackedRect>> rects;
};

class PictureCache {
 public:
  static constexpr size_t DEFAULT_KEEP_BYTES = size_t{48} << 20;
  // Makes a picture (on a worker or the game thread): false with the reason in *error.
  using Recipe = std::function<bool(Texture& out, std::vector<PackedRect>& rects, std::string* error)>;
  // The recipe of a plain picture file.
  static Recipe FileRecipe(const std::string& file);

  explicit PictureCache(size_t keepBytes = DEFAULT_KEEP_BYTES, int workers = 0);
  ~PictureCache();  // waits for the decodes under way
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Starts making the picture of a key (a file, or a file and how it is packed) on a worker
  // unless it is made, kept or under way already.
  void Prefetch(const std::string& key, const std::string& resourcePath, Recipe recipe);
  // The picture of the key: the shared one when it is in use or kept, the prefetched one
  // (waiting for it when it is under way), else made now. A null texture, with the reason in
  // *error, when it cannot be made or is empty.
  Picture Get(const std::string& key, const std::string& resourcePath, const Recipe& recipe, std::string* error);
  // A plain file's picture.
  std::shared_ptr<Texture> Get(const std::string& file, const std::string& resourcePath, std::string* error) {
    return Get(file, resourcePath, FileRecipe(file), error).texture;
  }
  void Prefetch(const std::string& file, const std::string& resourcePath) {
    Prefetch(file, resourcePath, FileRecipe(file));
  }
  // Pictures nothing outside the cache holds: the most recently used are kept within the bound,
  // the rest freed. Finished prefetches nobody took count as unused.
  void Release();
  // Frees every kept picture.
  void DropKept();

  struct Entry {
    std::string path;  // resource path
    size_t bytes = 0;
    bool inUse = false;  // held outside the cache
  };
  // Every decoded picture held, in use or kept; for the memory breakdown and tests.
  std::vector<Entry> Entries() const;
  size_t keptBytes() const { return keptBytes_; }
  size_t keepBytes() const { return keepBytes_; }
  // Decodes run since the cache was made, prefetched or not; for tests.
  int64_t decodes() const { return decodes_; }

 private:
  struct Job {
    Recipe recipe;
    std::string path;
    Picture picture;  // set when done, a null texture on failure
    std::string error;
    bool done = false;
  };
  struct Held {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const std::vector<PackedRect>> rects;
    uint64_t lastUse = 0;
    bool kept = false;  // unused at the last Release and kept
  };

  void Run();
  static Picture Make(const Recipe& recipe, const std::string& resourcePath, std::string* error);
  size_t LiveBytes() const;
  // Frees kept pictures, least recently used first, until live + kept + extra <= keepBytes.
  void MakeRoom(size_t extra);
  Picture Take(Held& held);
  Picture Insert(const std::string& key, Picture picture);

  size_t keepBytes_;
  size_t keptBytes_ = 0;
  uint64_t uses_ = 0;
  int64_t decodes_ = 0;
  std::map<std::string, Held, std::less<>> held_;  // by file; game thread only

  int workerCount_;
  std::mutex mutex_;  // guards the queue and every job's fields
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> pending_;  // by file; game thread only
  std::vector<std::thread> workers_;
  bool quit_ = false;
};

}  // namespace platform

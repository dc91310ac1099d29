/*
 * Keeps decoded pictures by key and decodes new ones, on worker threads ahead of need or on the
 * caller's thread when asked. Prefetch queues a job; Get answers from the held pictures, then from
 * a pending job, and else decodes on the spot. Release finds the pictures held by nobody else and
 * keeps the latest used within keepBytes_; Get evicts from those to make room. The mutex covers
 * the queue, the quit flag and the job results; the maps and counters are used without it, so
 * Prefetch, Get and Release must not overlap.
 */
#include "platform/resources/picture_cache.h"

#include "platform/render/image_io.h"
#include "platform/util/heap_trim.h"

#include <pthread.h>

#include <algorithm>

namespace platform {

namespace {
int DefaultWorkers() {
  // Pictures of one scene decode side by side; the game thread and the audio keep a core.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // The lower bound also covers hardware_concurrency() returning 0 when it cannot tell: 0 gives 1
  // worker, 4 cores give 3, 16 give 4.
  return std::clamp(cores - 1, 1, 4);
}
}  // namespace

PictureCache::PictureCache(size_t keepBytes, int workers)
    : keepBytes_(keepBytes), workerCount_(workers > 0 ? workers : DefaultWorkers()) {}

// Drops the jobs not started; one being decoded is finished before join returns.
PictureCache::~PictureCache() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

PictureCache::Recipe PictureCache::FileRecipe(const std::string& file) {
  return
      [file](Texture& out, std::vector<PackedRect>&, std::string* error) { return DecodeImage(file, out, error); };
}

// Touches no member of the cache, so workers may run it unlocked. A failure gives a Picture
// without a texture, which is what callers test.
Picture PictureCache::Make(const Recipe& recipe, const std::string& resourcePath, std::string* error) {
  auto texture = std::make_shared<Texture>();
  auto rects = std::make_shared<std::vector<PackedRect>>();
  if (!recipe(*texture, *rects, error)) return {};
  if (texture->width <= 0 || texture->height <= 0) {
    if (error) *error = "the picture is empty";
    return {};
  }
  texture->path = resourcePath;
  return {std::move(texture), rects->empty() ? nullptr : std::move(rects)};
}

void PictureCache::Run() {
#ifdef __GLIBC__
  pthread_setname_np(pthread_self(), "pictures");  // a GNU extension, for the debugger
#endif
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    if (quit_) return;
    std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    std::string error;
    Picture picture = Make(job->recipe, job->path, &error);
    // A decode's scratch (rows, packed parts) is freed into this thread's heap; hand its pages
    // back, or every worker would keep its largest decode's worth resident.
    platform::TrimHeap();
    lock.lock();
    job->picture = std::move(picture);
    job->error = std::move(error);
    job->done = true;
    finished_.notify_all();
  }
}

void PictureCache::Prefetch(const std::string& key, const std::string& resourcePath, Recipe recipe) {
  if (held_.count(key) || pending_.count(key)) return;
  auto job = std::make_shared<Job>();
  job->recipe = std::move(recipe);
  job->path = resourcePath;
  pending_[key] = job;
  // Counted here, so a Get that picks up this job does not count it again.
  ++decodes_;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    // Threads start with the first prefetch, so a cache used only through Get has none.
    if (workers_.empty())
      for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { Run(); });
  }
  wake_.notify_one();
}

Picture PictureCache::Take(Held& held) {
  held.lastUse = ++uses_;
  // Back in use: its bytes move from the kept total to the live one.
  if (held.kept) {
    held.kept = false;
    keptBytes_ -= held.texture->rgba.size();
  }
  return {held.texture, held.rects};
}

Picture PictureCache::Insert(const std::string& key, Picture picture) {
  if (!picture.texture) return {};
  // Before the picture enters held_, or its own bytes would count twice.
  MakeRoom(picture.texture->rgba.size());
  Held& held = held_[key];
  held.texture = std::move(picture.texture);
  held.rects = std::move(picture.rects);
  return Take(held);
}

Picture PictureCache::Get(const std::string& key, const std::string& resourcePath, const Recipe& recipe,
                          std::string* error) {
  if (auto it = held_.find(key); it != held_.end()) return Take(it->second);
  if (auto it = pending_.find(key); it != pending_.end()) {
    std::shared_ptr<Job> job = it->second;
    pending_.erase(it);
    std::unique_lock lock(mutex_);
    if (auto queued = std::find(queue_.begin(), queue_.end(), job); queued != queue_.end()) {
      // Not started yet: decoding it here is sooner than waiting for a worker.
      queue_.erase(queued);
      lock.unlock();
      return Insert(key, Make(job->recipe, resourcePath, error));
    }
    finished_.wait(lock, [&job] { return job->done; });
    lock.unlock();
    if (!job->picture.texture && error) *error = job->error;
    return Insert(key, std::move(job->picture));
  }
  ++decodes_;
  return Insert(key, Make(recipe, resourcePath, error));
}

// Goes by the kept flag, not by use counts, so a picture given up since the last Release still
// counts as live.
size_t PictureCache::LiveBytes() const {
  size_t bytes = 0;
  for (const auto& [file, held] : held_)
    if (!held.kept) bytes += held.texture->rgba.size();
  return bytes;
}

void PictureCache::MakeRoom(size_t extra) {
  if (keptBytes_ == 0) return;
  const size_t live = LiveBytes();
  bool freed = false;
  // Live pictures are not evicted, so the total may pass the limit. With a limit of 100, 60 live,
  // 30 kept and 20 extra, 110 is too much, and the longest unused kept one goes.
  while (keptBytes_ > 0 && live + keptBytes_ + extra > keepBytes_) {
    auto oldest = held_.end();
    for (auto it = held_.begin(); it != held_.end(); ++it)
      if (it->second.kept && (oldest == held_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    if (oldest == held_.end()) break;
    keptBytes_ -= oldest->second.texture->rgba.size();
    held_.erase(oldest);
    freed = true;
  }
  if (freed) platform::TrimHeap();
}

void PictureCache::Release() {
  // Prefetches that finished but were never asked for join the unused pictures.
  for (auto it = pending_.begin(); it != pending_.end();) {
    std::shared_ptr<Job> job = it->second;
    bool done;
    {
      std::lock_guard lock(mutex_);
      // Once done is seen, the worker no longer touches the result, so it can be moved out below
      // unlocked.
      done = job->done;
    }
    if (!done) {
      ++it;
      continue;
    }
    if (job->picture.texture) {
      Held& held = held_[it->first];
      held.texture = std::move(job->picture.texture);
      held.rects = std::move(job->picture.rects);
      held.lastUse = ++uses_;
    }
    it = pending_.erase(it);
  }

  std::vector<std::map<std::string, Held>::iterator> unused;
  size_t live = 0;
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->second.texture.use_count() == 1)
      unused.push_back(it);
    else
      live += it->second.texture->rgba.size();
  }
  std::sort(unused.begin(), unused.end(), [](auto a, auto b) { return a->second.lastUse > b->second.lastUse; });
  keptBytes_ = 0;
  bool freed = false;
  for (auto it : unused) {
    const size_t bytes = it->second.texture->rgba.size();
    // Newest first, but a picture that does not fit is passed over and older ones are still tried:
    // limit 100, 50 live and unused of 30, 40 and 15 keep 30 (80), drop 40 (120) and keep 15 (95).
    if (live + keptBytes_ + bytes <= keepBytes_) {
      it->second.kept = true;
      keptBytes_ += bytes;
    } else {
      held_.erase(it);
      freed = true;
    }
  }
  // Pictures are large: hand the pages of the freed ones back at once.
  if (freed) platform::TrimHeap();
}

// Only what the last Release marked goes; pictures in use stay.
void PictureCache::DropKept() {
  for (auto it = held_.begin(); it != held_.end();) it = it->second.kept ? held_.erase(it) : std::next(it);
  keptBytes_ = 0;
  platform::TrimHeap();
}

std::vector<PictureCache::Entry> PictureCache::Entries() const {
  std::vector<Entry> out;
  for (const auto& [file, held] : held_)
    out.push_back({held.texture->path, held.texture->rgba.size(), held.texture.use_count() > 1});
  return out;
}

}  // namespace platform

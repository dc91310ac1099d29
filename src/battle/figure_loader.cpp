/*
 * Runs a queue of jobs on one worker thread, in the order queued, and keeps a map from path to
 * loaded template. Prefetch adds a pending entry and a job that fills it, while Take either waits
 * on that entry or loads on the caller's thread. Forget removes the entry and passes its template
 * to Retire, whose job releases it on the worker. The mutex guards the map, the queue and the stop
 * flag, and changed_ signals both new work and finished loads.
 */
#include "battle/figure_loader.h"

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/util/heap_trim.h"

namespace hymnal {

FigureLoader::FigureLoader(std::string resourceDir, std::string overlayDir)
    : resourceDir_(std::move(resourceDir)), overlayDir_(std::move(overlayDir)) {}

FigureLoader::~FigureLoader() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

void FigureLoader::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Checked before the queue, so a stop wins over jobs still waiting.
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked: a load job takes mutex_ itself, and callers can go on queueing meanwhile.
    job();
  }
}

std::shared_ptr<const platform::Template> FigureLoader::Load(const std::string& path) const {
  platform::Resources own(resourceDir_, overlayDir_);
  return own.LoadTemplate(path);
}

void FigureLoader::StartWorker() {
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
}

void FigureLoader::Prefetch(const std::string& path) {
  StartWorker();
  {
    std::lock_guard lock(mutex_);
    if (entries_.count(path)) return;
    // The pending entry goes in before the job, so a second Prefetch returns early and Take knows
    // to wait.
    entries_[path] = Entry{};
    jobs_.push_back([this, path] {
      std::shared_ptr<const platform::Template> figure = Load(path);
      std::lock_guard lock(mutex_);
      auto it = entries_.find(path);
      // An entry already done was filled by Take or by an earlier job for the same path; that
      // result stays.
      if (it == entries_.end() || it->second.done) return;  // forgotten meanwhile: dropped here
      it->second.done = true;
      it->second.figure = std::move(figure);
      changed_.notify_all();
    });
  }
  changed_.notify_all();
}

std::shared_ptr<const platform::Template> FigureLoader::Take(const std::string& path) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    // Never asked for: load it here rather than wait behind the worker's queue.
    lock.unlock();
    std::shared_ptr<const platform::Template> figure = Load(path);
    lock.lock();
    entries_[path] = Entry{true, figure};
    return figure;
  }
  changed_.wait(lock, [&] {
    // Looked up again on each wake, because the entry may have been erased while the lock was
    // released.
    it = entries_.find(path);
    return it == entries_.end() || it->second.done;
  });
  return it == entries_.end() ? nullptr : it->second.figure;
}

void FigureLoader::Forget(const std::string& path) {
  // Declared outside the locked block because Retire locks mutex_ again.
  std::shared_ptr<const platform::Template> figure;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return;
    figure = std::move(it->second.figure);
    entries_.erase(it);
  }
  Retire(std::move(figure));
}

void FigureLoader::Retire(std::shared_ptr<const platform::Template> figure) {
  if (!figure) return;
  StartWorker();
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // The job holds the last reference the game thread gave up; it ends on the worker, which
    // hands the freed pages back (a freed sheet would otherwise stay resident in the heap).
    jobs_.push_back([held = std::move(figure)]() mutable {
      held.reset();
      platform::TrimHeap();
    });
  }
  changed_.notify_all();
}

bool FigureLoader::Has(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return entries_.count(path) != 0;
}

bool FigureLoader::Ready(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(path);
  return it != entries_.end() && it->second.done;
}

}  // namespace hymnal

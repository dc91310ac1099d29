#pragma once
// Figure templates loaded on a worker thread, each through a resource cache of its own: the
// sheet its frames share is decoded off the game thread, and it is freed with the figure (no
// cache keeps it). The game thread asks ahead (Prefetch) and takes the template when the figure
// must show (Take), waiting only when the worker has not finished it yet.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
class Template;
}

namespace hymnal {

class FigureLoader {
 public:
  FigureLoader(std::string resourceDir, std::string overlayDir);
  ~FigureLoader();  // waits for the load under way; the rest are dropped
  FigureLoader(const FigureLoader&) = delete;
  FigureLoader& operator=(const FigureLoader&) = delete;

  // Starts loading the template at path (a resource path) unless it is loaded or loading.
  void Prefetch(const std::string& path);
  // The template, waiting for a load under way or loading it now when it was never asked for;
  // null when it is missing or broken (reported by the worker's cache).
  std::shared_ptr<const platform::Template> Take(const std::string& path);
  // Forgets the template at path (a load under way is dropped when it ends).
  void Forget(const std::string& path);
  // Lets go of a template on the worker, so that its pictures are freed there once nothing
  // else holds them.
  void Retire(std::shared_ptr<const platform::Template> figure);
  // Asked for and not forgotten since: loaded or loading.
  bool Has(const std::string& path) const;
  // Loaded and waiting to be taken.
  bool Ready(const std::string& path) const;

 private:
  struct Entry {
    bool done = false;
    std::shared_ptr<const platform::Template> figure;
  };

  void StartWorker();  // on the first job: a battle without swaps starts no thread
  void Run();
  std::shared_ptr<const platform::Template> Load(const std::string& path) const;

  const std::string resourceDir_;
  const std::string overlayDir_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::map<std::string, Entry> entries_;  // by path
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace hymnal

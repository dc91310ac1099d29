#include "nib/file_delegate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace Nib {

void FileDelegate::OnApplicationPause(bool paused) {
  std::vector<std::pair<int, PauseHandler>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = onPause_;
  }
  for (auto& [id, handler] : snapshot) handler(paused);
}

void FileDelegate::OnApplicationQuit() {
  std::vector<std::pair<int, QuitHandler>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = onQuit_;
  }
  for (auto& [id, handler] : snapshot) handler();
}

int FileDelegate::AddPauseHandler(PauseHandler handler) {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  onPause_.emplace_back(id, std::move(handler));
  return id;
}

int FileDelegate::AddQuitHandler(QuitHandler handler) {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  onQuit_.emplace_back(id, std::move(handler));
  return id;
}

void FileDelegate::RemovePauseHandler(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(onPause_, [id](const auto& entry) { return entry.first == id; });
}

void FileDelegate::RemoveQuitHandler(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(onQuit_, [id](const auto& entry) { return entry.first == id; });
}

size_t FileDelegate::PauseHandlerCount() const {
  std::lock_guard lock(mutex_);
  return onPause_.size();
}

size_t FileDelegate::QuitHandlerCount() const {
  std::lock_guard lock(mutex_);
  return onQuit_.size();
}

bool FileDelegate::AddOpenedFile(const std::string& path, const std::string& jsonData) {
  std::lock_guard lock(mutex_);
  bool known =
      std::any_of(openedFiles_.begin(), openedFiles_.end(), [&path](const Data& d) { return d.path == path; });
  if (known) return false;
  openedFiles_.push_back({path, jsonData});
  return true;
}

std::vector<FileDelegate::Data> FileDelegate::openedFiles() const {
  std::lock_guard lock(mutex_);
  return openedFiles_;
}

std::string FileDelegate::DumpState() const {
  std::lock_guard lock(mutex_);
  nlohmann::json files = nlohmann::json::array();
  for (const auto& d : openedFiles_) files.push_back(d.path);
  nlohmann::json state = {{"openedFiles", files}, {"onPause", onPause_.size()}, {"onQuit", onQuit_.size()}};
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Nib

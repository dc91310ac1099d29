#pragma once
// The file store's listener of app events: one scene object, "----------FileDelegate----------",
// created by the first File::Open and kept across scene loads. The engine tells it when the app
// goes to the background or comes back (OnApplicationPause) and when it quits
// (OnApplicationQuit); the store's save handlers run from there, on the game thread, in the
// order they were added.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "nib/scripton.h"

namespace Nib {

class FileDelegate : public Scripton<FileDelegate> {
 public:
  static constexpr std::string_view TYPE_NAME = "Nib.FileDelegate";

  // One opened record file: its path and its JSON when it was opened.
  struct Data {
    std::string path;
    std::string jsonData;
  };

  using PauseHandler = std::function<void(bool paused)>;
  using QuitHandler = std::function<void()>;

  // Raised by the engine: paused is true when the app goes to the background.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Handlers are added and removed atomically; raising calls a snapshot of the list, so a
  // handler may add or remove handlers. Each Add returns an id for Remove.
  int AddPauseHandler(PauseHandler handler);
  int AddQuitHandler(QuitHandler handler);
  void RemovePauseHandler(int id);
  void RemoveQuitHandler(int id);
  size_t PauseHandlerCount() const;
  size_t QuitHandlerCount() const;

  // Adds (path, jsonData) unless that path was opened before; true when it was added.
  bool AddOpenedFile(const std::string& path, const std::string& jsonData);
  std::vector<Data> openedFiles() const;

  const char* TypeName() const override { return "FileDelegate"; }
  std::string DumpState() const override;

 private:
  mutable std::mutex mutex_;
  int nextId_ = 1;
  std::vector<std::pair<int, PauseHandler>> onPause_;
  std::vector<std::pair<int, QuitHandler>> onQuit_;
  std::vector<Data> openedFiles_;
};

}  // namespace Nib

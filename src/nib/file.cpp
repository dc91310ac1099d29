#include "nib/file.h"

#include <exception>
#include <filesystem>
#include <mutex>

#include "nib/file_delegate.h"
#include "nib/file_io.h"
#include "platform/engine/engine.h"
#include "platform/util/log.h"

namespace Nib {
namespace {

struct StoreState {
  std::mutex directoryMutex;
  std::string dataDirectory;  // empty: the engine's
  // Held by the worker of each store operation: one operation at a time.
  std::mutex operationMutex;
};
StoreState& Store() {
  static StoreState state;
  return state;
}

// Runs one store operation on a worker thread and waits for it.
void RunOperation(const std::function<void()>& fn) {
  FileIo::RunOnWorker([&fn] {
    std::lock_guard lock(Store().operationMutex);
    fn();
  });
}

// Writes the record's file; the caller holds the operation lock. Logs a failure.
bool WriteRecordLocked(const SerializableBase& record, const Device& device) {
  std::string error;
  auto bytes = File::RecordBytes(record, device, error);
  if (bytes && FileIo::WriteAtomic(record.path(), *bytes, error)) return true;
  platform::Log::Error("Nib", "{}: cannot save the record: {}", record.path(), error);
  return false;
}

void LogUnreadable(const Device& device, const std::string& path, const std::string& reason) {
  // Always reported, as bad data is; with the Error flag in the store's own wording.
  if (device.HasLog(LogType::Error)) {
    platform::Log::Error("Nib",
                         "{}: Can't deserialize, file format not found.\nAttemping create another "
                         "file. \n{}",
                         path, reason);
  } else {
    platform::Log::Error("Nib", "{}: unreadable record file replaced by the default record: {}", path, reason);
  }
}

// A save raised by an app event ("OnApplicationQuit", "OnApplicationPause(True)").
void SaveOnEvent(const SerializableBase& record, std::string_view event) {
  FileIo::RunOnWorker([&] {
    if (Device::instance().HasLog(LogType::Info)) {
      platform::Log::Info("Nib", "File saved, event {}\n{}", event, record.path());
    }
    File::Save(record);
  });
}

bool HasBadCharacter(std::string_view text) {
  return text.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

}  // namespace

void File::SetDataDirectory(std::string directory) {
  std::lock_guard lock(Store().directoryMutex);
  Store().dataDirectory = std::move(directory);
}

std::string File::DataDirectory() {
  {
    std::lock_guard lock(Store().directoryMutex);
    if (!Store().dataDirectory.empty()) return Store().dataDirectory;
  }
  if (platform::Engine::HasCurrent()) return platform::Engine::Current().dataDir();
  return ".";
}

std::optional<std::string> File::PathFor(std::string_view fullTypeName, std::string_view fileName,
                                         const Device& device) {
  std::string name = "(" + std::string(fullTypeName) + ")" + std::string(fileName) + device.fileType;
  if (HasBadCharacter(fullTypeName) || HasBadCharacter(fileName) || HasBadCharacter(device.fileType)) {
    platform::Log::Error("Nib", "{}: a record file name may not hold a path separator", name);
    return std::nullopt;
  }
  return (std::filesystem::path(DataDirectory()) / name).string();
}

bool File::Save(const SerializableBase& record) {
  if (record.path().empty()) {
    platform::Log::Error("Nib", "({}): cannot save a record that was never opened", record.FullTypeName());
    return false;
  }
  Device device = Device::instance();
  bool saved = false;
  RunOperation([&] { saved = WriteRecordLocked(record, device); });
  return saved;
}

bool File::Delete(const std::string& path) {
  std::error_code ec;
  RunOperation([&] { std::filesystem::remove(path, ec); });
  if (ec) platform::Log::Error("Nib", "{}: cannot delete: {}", path, ec.message());
  return !ec;
}

std::shared_ptr<SerializableBase> File::OpenRecord(std::string_view fullTypeName, std::string_view fileName,
                                                   const Factory& make) {
  Device device = Device::instance();
  std::shared_ptr<SerializableBase> record = make();
  FileDelegate::Init();
  auto path = PathFor(fullTypeName, fileName, device);
  if (!path) return record;  // a default record bound to no file
  record->SetPath(*path);

  RunOperation([&] {
    std::string bytes, error;
    FileIo::ReadResult result = FileIo::ReadResult::Failed;
    try {
      result = FileIo::ReadWhole(*path, MAX_FILE_BYTES, bytes, error);
    } catch (const std::exception& e) {
      error = std::string("cannot read: ") + e.what();
    }
    if (result == FileIo::ReadResult::Missing) {
      WriteRecordLocked(*record, device);
      return;
    }
    if (result == FileIo::ReadResult::Ok) {
      auto loaded = make();
      if (ReadRecord(bytes, device, *loaded, error)) {
        loaded->SetPath(*path);
        record = std::move(loaded);
        return;
      }
    }
    // Unreadable: the default record's file takes its place (atomically, like any save).
    LogUnreadable(device, *path, error);
    WriteRecordLocked(*record, device);
  });

  if (FileDelegate* delegate = FileDelegate::instance();
      delegate && delegate->AddOpenedFile(*path, record->ToJson())) {
    delegate->AddQuitHandler([record] { SaveOnEvent(*record, "OnApplicationQuit"); });
    if (device.SavesOnPause()) {
      delegate->AddPauseHandler([record](bool paused) {
        if (paused) SaveOnEvent(*record, "OnApplicationPause(True)");
      });
    }
  }
  if (device.HasLog(LogType::Info)) platform::Log::Info("Nib", "File Openned.\n{}", *path);
  return record;
}

}  // namespace Nib

/*
 * Opens, saves and deletes record files, one operation at a time. OpenRecord makes a default
 * record, tries to fill a second one from the file and, when the file is damaged or was written
 * with earlier secrets, sets it aside before anything is written over it. The path a record
 * carries is what binds it: Save writes there and refuses an empty one. File work goes through
 * RunOperation, which waits for a worker holding the operation mutex, so code already running
 * inside it has to call WriteRecordLocked, not Save or Delete, which would wait for that same
 * mutex.
 */
#include "nib/file.h"

#include <exception>
#include <filesystem>
#include <mutex>

#include "nib/file_delegate.h"
#include "nib/file_io.h"
#include "nib/record_json.h"
#include "platform/engine/engine.h"
#include "platform/storage/persist_data.h"
#include "platform/util/file_read.h"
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
  // The bytes are made in full before the file is touched, so a record that cannot be turned into
  // bytes leaves the old file as it was.
  auto bytes = File::RecordBytes(record, device, error);
  if (bytes && FileIo::WriteAtomic(record.path(), *bytes, error)) return true;
  platform::Log::Error("Nib", "{}: cannot save the record: {}", record.path(), error);
  return false;
}

void LogUnreadable(const Device& device, const std::string& path, const std::string& reason,
                   const std::string& outcome) {
  // Always reported, as bad data is; with the Error flag in the store's own wording.
  if (device.HasLog(LogType::Error)) {
    platform::Log::Error("Nib",
                         "{}: Can't deserialize, file format not found.\nAttemping create another "
                         "file. \n{}\n{}",
                         path, reason, outcome);
  } else {
    platform::Log::Error("Nib", "{}: unreadable record file: {}; {}", path, reason, outcome);
  }
}

void LogSkipped(const std::string& path, const RecordJson::Skipped& skipped, const std::string& outcome) {
  std::string reasons;
  for (const std::string& r : skipped.reasons) {
    if (!reasons.empty()) reasons += "; ";
    reasons += r.starts_with('.') ? r.substr(1) : r;
  }
  // The count may exceed the reasons held: 5 skipped entries with 3 reasons end in "; and 2 more".
  if (skipped.count > skipped.reasons.size()) {
    reasons += "; and " + std::to_string(skipped.count - skipped.reasons.size()) + " more";
  }
  platform::Log::Error("Nib", "{}: {} unreadable {} left out ({}); {}", path, skipped.count,
                       skipped.count == 1 ? "entry" : "entries", reasons, outcome);
}

// A save raised by an app event ("OnApplicationQuit", "OnApplicationPause(True)").
void SaveOnEvent(const SerializableBase& record, std::string_view event) {
  // Save starts its own operation from in here, which works because this worker does not hold the
  // operation mutex.
  FileIo::RunOnWorker([&] {
    if (Device::instance().HasLog(LogType::Info)) {
      platform::Log::Info("Nib", "File saved, event {}\n{}", event, record.path());
    }
    File::Save(record);
  });
}

bool HasBadCharacter(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set; a view made from the literal alone would end
  // before it.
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
  // Without a directory set by hand the engine's is used, and the current directory when no engine
  // runs.
  if (platform::Engine::HasCurrent()) return platform::Engine::Current().dataDir();
  return ".";
}

std::optional<std::string> File::PathFor(std::string_view fullTypeName, std::string_view fileName,
                                         const Device& device) {
  // Type "Game.Score" and file name "main" with the default extension give "(Game.Score)main.ea".
  // The name is put together before the check so that the error can show it.
  std::string name = "(" + std::string(fullTypeName) + ")" + std::string(fileName) + device.fileType;
  if (HasBadCharacter(fullTypeName) || HasBadCharacter(fileName) || HasBadCharacter(device.fileType)) {
    platform::Log::Error("Nib", "{}: a record file name may not hold a path separator", name);
    return std::nullopt;
  }
  return (std::filesystem::path(DataDirectory()) / name).string();
}

bool File::Save(const SerializableBase& record) {
  if (record.path().empty()) {
    platform::Log::Error("Nib", "({}): cannot save a record that is bound to no file", record.FullTypeName());
    return false;
  }
  Device device = Device::instance();
  bool saved = false;
  RunOperation([&] { saved = WriteRecordLocked(record, device); });
  return saved;
}

bool File::Delete(const std::string& path) {
  std::error_code ec;
  bool removed = false;
  // Removing a file that is not there sets no error and returns false, so Delete still reports
  // success but skips PersistData.
  RunOperation([&] { removed = std::filesystem::remove(path, ec); });
  if (ec) platform::Log::Error("Nib", "{}: cannot delete: {}", path, ec.message());
  if (removed) platform::PersistData();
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

  bool bound = true;
  RunOperation([&] {
    std::string bytes;
    platform::FileRead read;
    // An exception becomes a failed read, so the file is handled as an unreadable one and does not
    // pass for a missing one, which would be replaced by defaults.
    try {
      read = platform::ReadRegularFile(*path, MAX_FILE_BYTES, bytes);
    } catch (const std::exception& e) {
      read = {platform::FileReadStatus::Failed, std::string("cannot read: ") + e.what()};
    }
    if (read.status == platform::FileReadStatus::Missing) {
      // A failed first write is only logged; the record stays bound, so a later save tries again.
      WriteRecordLocked(*record, device);
      return;
    }
    std::string error = read.error;
    RecordJson::Skipped skipped;
    // Filled apart from `record`, so a read that fails halfway leaves the default record
    // untouched.
    auto loaded = make();
    bool readable = read.ok() && ReadRecord(bytes, device, *loaded, error, &skipped);
    if (readable && skipped.count == 0) {
      loaded->SetPath(*path);
      record = std::move(loaded);
      return;
    }
    // A file that earlier builds encrypted with other secrets made of the same asset.
    bool earlierKey = false;
    if (read.ok() && !readable && device.earlier) {
      auto again = make();
      RecordJson::Skipped skippedAgain;
      // The second attempt has its own message, so the log still gives the reason the current
      // settings failed.
      std::string why;
      if (ReadRecord(bytes, device.WithEarlierSecrets(), *again, why, &skippedAgain)) {
        loaded = std::move(again);
        skipped = std::move(skippedAgain);
        readable = earlierKey = true;
      }
    }
    // What is there is not overwritten before it is kept aside; a folder, FIFO or device is
    // not the store's to move.
    std::optional<std::string> aside;
    std::string why;
    if (read.status != platform::FileReadStatus::Folder && read.status != platform::FileReadStatus::NotRegular) {
      aside = FileIo::KeepAside(*path, why);
    } else {
      why = "it is left as it is";
    }
    // What could be read is used even when the file could not be set aside; only the binding is
    // lost then.
    if (readable) {
      loaded->SetPath(*path);
      record = std::move(loaded);
    }
    std::string outcome = why + "; this run saves nothing over it";
    if (aside) {
      outcome = "kept as " + std::filesystem::path(*aside).filename().string() +
                (!readable       ? "; the default record takes its place"
                 : skipped.count ? "; the entries that read are saved in its place"
                                 : "; saved again with the current settings");
    }
    if (earlierKey) {
      platform::Log::Warn("Nib", "{}: read with the key earlier builds made of the settings; {}", *path, outcome);
    }
    if (!readable) {
      LogUnreadable(device, *path, error, outcome);
    } else if (skipped.count > 0) {
      LogSkipped(*path, skipped, outcome);
    }
    if (aside) {
      // By now `record` is the default one or the one that was read, and `device` holds the
      // current settings, so the new file no longer depends on the earlier secrets.
      WriteRecordLocked(*record, device);
    } else {
      bound = false;
    }
  });
  if (!bound) {
    // The empty path makes later Save calls fail, and returning here also leaves out the quit and
    // pause handlers.
    record->SetPath("");
    return record;
  }

  if (FileDelegate* delegate = FileDelegate::instance();
      delegate && delegate->AddOpenedFile(*path, record->ToJson())) {
    // The handlers hold the shared pointer, so the record stays alive for the event save even if
    // the caller drops it.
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

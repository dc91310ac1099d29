#pragma once
// Whole-file reads and atomic replacement of record files (internal to the file store).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Nib::FileIo {

// The temporary file a save writes before it takes the record's place.
std::string TemporaryPath(const std::string& path);

// Replaces the file at path with bytes so that it holds either the old or the new content,
// never a mix: the bytes go to the temporary file in the same folder, which is flushed to the
// disk and renamed over path (then the folder itself is flushed). The folder is created when
// missing. On failure the temporary file is removed, the old file is left as it was, and
// `error` gives the reason.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error);

// Keeps the file at path under a dated name beside it, "<name>.unreadable-20261230T094046Z"
// (with "-2", "-3"... when that name is taken), before the file store puts another record in
// its place: a second link to the same bytes where the file system allows one, else the file
// is moved there. The new name, or nullopt with a reason.
std::optional<std::string> KeepAside(const std::string& path, std::string& error);

// Runs fn on a worker thread and waits for it (falls back to the calling thread when no thread
// can be started). An exception thrown by fn reaches the caller.
void RunOnWorker(const std::function<void()>& fn);

}  // namespace Nib::FileIo

#pragma once
// Whole-file reads and atomic replacement of record files (internal to the file store).
#include <functional>
#include <string>
#include <string_view>

namespace Nib::FileIo {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole regular file at path. Missing when nothing is there; Failed (with a reason)
// when it cannot be read, is not a regular file or is longer than maxBytes.
ReadResult ReadWhole(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// The temporary file a save writes before it takes the record's place.
std::string TemporaryPath(const std::string& path);

// Replaces the file at path with bytes so that it holds either the old or the new content,
// never a mix: the bytes go to the temporary file in the same folder, which is flushed to the
// disk and renamed over path (then the folder itself is flushed). The folder is created when
// missing. On failure the temporary file is removed, the old file is left as it was, and
// `error` gives the reason.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error);

// Runs fn on a worker thread and waits for it (falls back to the calling thread when no thread
// can be started). An exception thrown by fn reaches the caller.
void RunOnWorker(const std::function<void()>& fn);

}  // namespace Nib::FileIo

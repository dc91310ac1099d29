#pragma once
// Whole reads of files that come from outside the program (charts, settings assets, saved
// records): only regular files, only up to a limit, and never blocking on what is not a file.
// A path that names a folder, a FIFO, a socket or a device (also through a link) is reported
// as what it is and never opened for reading, so `/dev/zero` or a FIFO with no writer cannot
// hold a reader up.
//
//   std::string text;
//   platform::FileRead read = platform::ReadRegularFile(path, 8 << 20, text);
//   if (!read.ok()) Log::Error("charts", "{}: {}", path, read.error);
#include <cstddef>
#include <string>

namespace platform {

enum class FileReadStatus {
  Ok,
  Missing,     // nothing at the path (or a link to nothing)
  Folder,      // "is a folder"
  NotRegular,  // "is not a regular file": a FIFO, socket or device
  TooLarge,    // "is larger than N bytes"
  Failed,      // cannot be opened or read: the reason from the system
};

struct FileRead {
  FileReadStatus status = FileReadStatus::Failed;
  // What was found, in words that follow the path: "is a folder", "is larger than 100 bytes",
  // "does not exist", "cannot open: Permission denied". Empty when the read succeeded.
  std::string error;

  bool ok() const { return status == FileReadStatus::Ok; }
};

// Reads the whole regular file at path into out (replacing its content). A file longer than
// maxBytes is not read (also one that grows past it while being read); out is then cleared.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out);

// What is at path, without opening it: Ok for a regular file within maxBytes, otherwise the
// verdict a read would give.
FileRead CheckRegularFile(const std::string& path, size_t maxBytes);

// For readers that read a file their own way (pictures, sounds): opens the regular file at path
// after the same checks, never waiting on what is not a file. Returns the descriptor, which the
// caller closes, with its size in *size; or -1 with the verdict in result.
int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& result, size_t* size = nullptr);

}  // namespace platform

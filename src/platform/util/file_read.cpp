/*
 * Opens and reads regular files under a byte limit, turning each refusal into a status and a
 * phrase. The limit is tested on the path, again on the opened descriptor, and once more as bytes
 * arrive, because the file can change between these stages.
 */
#include "platform/util/file_read.h"

#include "platform/util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

FileRead Result(FileReadStatus status, std::string error) { return FileRead{status, std::move(error)}; }

FileRead SystemError(const char* what, int err) {
  // stat follows links, so a link whose target is gone ends up here too.
  if (err == ENOENT) return Result(FileReadStatus::Missing, "does not exist");
  return Result(FileReadStatus::Failed, std::string(what) + ": " + std::strerror(err));
}

std::string LargerThan(size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

// The verdict on what a stat found; Ok when it is a regular file within the limit.
FileRead Check(const struct stat& info, size_t maxBytes) {
  if (S_ISDIR(info.st_mode)) return Result(FileReadStatus::Folder, "is a folder");
  if (!S_ISREG(info.st_mode)) return Result(FileReadStatus::NotRegular, "is not a regular file");
  // The limit is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
  // TooLarge.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return Result(FileReadStatus::TooLarge, LargerThan(maxBytes));
  }
  return Result(FileReadStatus::Ok, "");
}

}  // namespace

FileRead CheckRegularFile(const std::string& path, size_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return SystemError("cannot open", errno);
  return Check(info, maxBytes);
}

int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& result, size_t* size) {
  // Looked at before it is opened: opening a FIFO waits for a writer and opening a device may
  // act on it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    result = SystemError("cannot open", errno);
    return -1;
  }
  if (result = Check(info, maxBytes); !result.ok()) return -1;

  // Non-blocking, in case something else took the file's place since the stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result = SystemError("cannot open", errno);
    return -1;
  }
  // Describes the file that was really opened, which may not be the one the path named a moment
  // ago. The size handed to the caller comes from this call.
  if (::fstat(fd, &info) != 0) {
    result = SystemError("cannot open", errno);
  } else {
    result = Check(info, maxBytes);
  }
  if (!result.ok()) {
    ::close(fd);
    return -1;
  }
  if (size) *size = static_cast<size_t>(info.st_size);
  return fd;
}

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  FileRead opened;
  size_t size = 0;
  platform::UniqueFd fd(OpenRegularFile(path, maxBytes, opened, &size));
  if (fd.get() < 0) return opened;

  // Only saves reallocations; the loop runs to end of file, whatever size was reported.
  out.reserve(size);
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A signal arrived before any data was read, so the same read is simply tried again.
      if (errno == EINTR) continue;
      // Saved first, since later calls may overwrite errno.
      const int err = errno;
      out.clear();
      return Result(FileReadStatus::Failed, std::string("cannot read: ") + std::strerror(err));
    }
    if (n == 0) break;
    // out never exceeds maxBytes, so the subtraction cannot wrap, whereas adding n to the size
    // could overflow for a huge limit. With a limit of 100 and 90 bytes held, 10 more are accepted
    // and 11 are refused.
    if (static_cast<size_t>(n) > maxBytes - out.size()) {
      out.clear();
      return Result(FileReadStatus::TooLarge, LargerThan(maxBytes));
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  return Result(FileReadStatus::Ok, "");
}

}  // namespace platform

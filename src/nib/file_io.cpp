#include "nib/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

namespace Nib::FileIo {
namespace {

std::string Reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a late write error shows up here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

ReadResult ReadWhole(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = Reason("cannot open", errno);
    return ReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = Reason("cannot stat", errno);
    return ReadResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return ReadResult::Failed;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = "longer than " + std::to_string(maxBytes) + " bytes";
    return ReadResult::Failed;
  }
  out.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason("cannot read", errno);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > maxBytes) {
      error = "longer than " + std::to_string(maxBytes) + " bytes";
      return ReadResult::Failed;
    }
  }
  return ReadResult::Ok;
}

std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }

bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) {
  std::filesystem::path target(path);
  auto folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder: " + ec.message();
    return false;
  }
  const std::string temporary = TemporaryPath(path);
  Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    error = Reason("cannot create the temporary file", errno);
    return false;
  }
  auto fail = [&](const char* what) {
    int err = errno;
    ::unlink(temporary.c_str());
    error = Reason(what, err);
    return false;
  };
  if (!WriteAll(fd.get(), bytes)) return fail("cannot write");
  if (::fsync(fd.get()) != 0) return fail("cannot flush");
  if (!fd.Close()) return fail("cannot close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace the file");
  // Flush the folder so the rename itself survives a power loss; failing here loses nothing.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

void RunOnWorker(const std::function<void()>& fn) {
  std::exception_ptr thrown;
  auto body = [&] {
    try {
      fn();
    } catch (...) {
      thrown = std::current_exception();
    }
  };
  std::thread worker;
  try {
    worker = std::thread(body);
  } catch (const std::system_error&) {
    body();  // no thread could be started
  }
  if (worker.joinable()) worker.join();
  if (thrown) std::rethrow_exception(thrown);
}

}  // namespace Nib::FileIo

#include "nib/file_io.h"

#include "platform/storage/persist_data.h"
#include "platform/util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

namespace Nib::FileIo {
namespace {

std::string Reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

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
  platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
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
  platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  platform::PersistData();
  return true;
}

std::optional<std::string> KeepAside(const std::string& path, std::string& error) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path + ".unreadable-" + stamp;
  for (int n = 1; n <= 100; n++) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) continue;  // taken
    if (::link(path.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = Reason("cannot keep the file aside", errno);
        return std::nullopt;
      }
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    platform::UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    platform::PersistData();
    return aside;
  }
  error = "cannot keep the file aside: every dated name is taken";
  return std::nullopt;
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

// The log file of a run that is killed: what it wrote is in the file, warnings at once and
// everything else within a second.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/util/log.h"

namespace platform {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, AKilledRunLeavesItsLinesInTheFile) {
  const auto path =
      std::filesystem::temp_directory_path() / ("hymnal-log-kill-" + std::to_string(getpid()) + ".log");
  std::filesystem::remove(path);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Log::SetLogFile(path.string());
    Log::Info("test", "before the warning");
    Log::Warn("test", "the warning");
    char step = 1;
    if (write(fds[1], &step, 1) != 1) _exit(4);
    Log::Info("test", "after the warning");
    step = 2;
    if (write(fds[1], &step, 1) != 1) _exit(4);
    for (;;) pause();
  }
  close(fds[1]);
  char step = 0;
  ASSERT_EQ(read(fds[0], &step, 1), 1);
  // Written by the warning's flush before the child went on.
  const std::string early = ReadFile(path);
  EXPECT_NE(early.find("[test] before the warning"), std::string::npos) << early;
  EXPECT_NE(early.find("[test] the warning"), std::string::npos) << early;
  ASSERT_EQ(read(fds[0], &step, 1), 1);
  // A line of no weight reaches the file on the periodic flush; the wait is only a safety bound.
  std::string late;
  for (int i = 0; i < 100 && late.find("after the warning") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    late = ReadFile(path);
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_NE(ReadFile(path).find("[test] after the warning"), std::string::npos) << ReadFile(path);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform

// Tokens earned by the real program survive a SIGKILL that lands right after the earning: the
// run reports the stored balance on its log, the test kills it there, and a second run on the
// same data folder starts with that balance.
#include "app/program_dir_test.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Starts the program with its stdout and stderr on a pipe.
pid_t Start(const std::vector<std::string>& args, int* output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HYMNAL_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(HYMNAL_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  *output = fds[0];
  return child;
}

// Reads the pipe until marker has been seen (true) or the program closed it (false).
bool ReadUntil(int fd, const std::string& marker, std::string* seen) {
  char buf[4096];
  ssize_t n;
  while (seen->find(marker) == std::string::npos) {
    if ((n = read(fd, buf, sizeof buf)) <= 0) return false;
    seen->append(buf, static_cast<size_t>(n));
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  return all;
}

using TokensKillTest = ProgramDirTest;

TEST_F(TokensKillTest, BalanceEarnedJustBeforeASigkillIsReadAtTheNextStart) {
  const std::string data = (dir / "data").string();
  // From the start-up: choose a locked mod, unlock it (test ads reward at once), and in the
  // Play scene unlock Bf, which pays 2 tokens on top of the first launch's 5.
  const std::string earn = Write("earn.txt",
                                 "3.0 click //hollow hymn green\n"
                                 "3.5 click //btnUnlock\n"
                                 "7.0 click //btnUnlockSwapChar\n");
  int output = -1;
  const pid_t run = Start(
      {"--headless", "--ads", "test", "--seed", "5", "--data-dir", data, "--script", earn, "--seconds", "30"},
      &output);
  ASSERT_GT(run, 0);
  std::string log;
  const bool earned = ReadUntil(output, "[tokens] earned 2, balance 7 stored", &log);
  kill(run, SIGKILL);
  close(output);
  int status = 0;
  waitpid(run, &status, 0);
  ASSERT_TRUE(earned) << log;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << log;

  const std::string dump = (dir / "after.json").string();
  const std::string look = Write("look.txt", "0.5 dump " + dump + "\n0.6 quit\n");
  int second = -1;
  const pid_t again = Start({"--headless", "--scene", "SelectMod", "--data-dir", data, "--script", look}, &second);
  ASSERT_GT(again, 0);
  const std::string log2 = ReadAll(second);
  close(second);
  waitpid(again, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log2;

  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << log2;
  EXPECT_EQ(state["gameConfig"]["GachaToken"], 7) << state["gameConfig"].dump();
  EXPECT_EQ(state["storedKeys"]["GachaToken"], 7);
}

}  // namespace

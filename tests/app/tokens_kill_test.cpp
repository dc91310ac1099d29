// Tokens earned or spent by the real program survive a SIGKILL that lands right after the
// change: the run reports the stored balance on its log, the test kills it there, and a second
// run on the same data folder starts with that balance (and with what the tokens bought).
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

class TokensKillTest : public ProgramDirTest {
 protected:
  // Runs the program with args until its log shows marker, then SIGKILLs it.
  void RunAndKillOn(const std::vector<std::string>& args, const std::string& marker) {
    int output = -1;
    const pid_t run = Start(args, &output);
    ASSERT_GT(run, 0);
    std::string log;
    const bool seen = ReadUntil(output, marker, &log);
    kill(run, SIGKILL);
    close(output);
    int status = 0;
    waitpid(run, &status, 0);
    ASSERT_TRUE(seen) << log;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << log;
  }
  // Starts the program again on the data folder and returns its state dump.
  nlohmann::json StateAfterRestart(const std::string& data) {
    const std::string dump = (dir / "after.json").string();
    const std::string look = Write("look.txt", "0.5 dump " + dump + "\n0.6 quit\n");
    int second = -1;
    const pid_t again =
        Start({"--headless", "--scene", "SelectMod", "--data-dir", data, "--script", look}, &second);
    EXPECT_GT(again, 0);
    const std::string log2 = ReadAll(second);
    close(second);
    int status = 0;
    waitpid(again, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log2;
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << log2;
    return state;
  }
};

TEST_F(TokensKillTest, BalanceEarnedJustBeforeASigkillIsReadAtTheNextStart) {
  const std::string data = (dir / "data").string();
  // From the start-up: choose a locked mod, unlock it (test ads reward at once), and in the
  // Play scene unlock Bf, which pays 2 tokens on top of the first launch's 5.
  const std::string earn = Write("earn.txt",
                                 "3.0 click //hollow hymn green\n"
                                 "3.5 click //btnUnlock\n"
                                 "7.0 click //btnUnlockSwapChar\n");
  RunAndKillOn(
      {"--headless", "--ads", "test", "--seed", "5", "--data-dir", data, "--script", earn, "--seconds", "30"},
      "[tokens] earned 2, balance 7 stored");
  if (HasFatalFailure()) return;

  const nlohmann::json state = StateAfterRestart(data);
  EXPECT_EQ(state["gameConfig"]["GachaToken"], 7) << state["gameConfig"].dump();
  EXPECT_EQ(state["storedKeys"]["GachaToken"], 7);
}

// A skin bought with the first launch's 5 tokens: the run is killed as soon as the purchase is
// logged, and the next start finds the lower balance and the owned, selected skin together.
TEST_F(TokensKillTest, SkinBoughtJustBeforeASigkillIsOwnedAndPaidAtTheNextStart) {
  const std::string data = (dir / "data").string();
  const std::string buy = Write("buy.txt",
                                "1.0 click //btnSkin\n"
                                "1.3 click //tabNote\n"
                                "1.6 click //btnNextNote\n"
                                "1.9 click //btnUnlockNote\n");
  RunAndKillOn({"--headless", "--ads", "test", "--scene", "PlayScene", "--data-dir", data, "--script", buy,
                "--seconds", "30"},
               "[tokens] spent 5, balance 0 stored");
  if (HasFatalFailure()) return;

  const nlohmann::json state = StateAfterRestart(data);
  EXPECT_EQ(state["gameConfig"]["GachaToken"], 0) << state["gameConfig"].dump();
  EXPECT_EQ(state["storedKeys"]["GachaToken"], 0);
  EXPECT_EQ(state["storedKeys"]["note43_unlock"], 1) << state["storedKeys"].dump();
  EXPECT_EQ(state["storedKeys"]["note"], 43);
}

}  // namespace

// Tokens earned or spent by the real program survive a SIGKILL that lands right after the
// change: the run reports the stored balance on its log, the test kills it there, and a second
// run on the same data folder starts with that balance (and with what the tokens bought).
#include "app/program_dir_test.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/storage/prefs.h"
#include "prizes/claw_crane.h"
#include "services/prize_keys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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
  std::string RunAndKillOn(const std::vector<std::string>& args, const std::string& marker) {
    int output = -1;
    const pid_t run = Start(args, &output);
    EXPECT_GT(run, 0);
    std::string log;
    if (run <= 0) return log;
    const bool seen = ReadUntil(output, marker, &log);
    kill(run, SIGKILL);
    close(output);
    int status = 0;
    waitpid(run, &status, 0);
    EXPECT_TRUE(seen) << log;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << log;
    return log;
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

// A data folder holding a token balance, and every prize owned when asked (so every grab is a
// duplicate).
void Seed(const std::string& data, int tokens, bool ownEverything, bool equipOnGacha = true) {
  std::filesystem::create_directories(data);
  hymnal::GameConfig::ResetToDefaults();
  platform::Prefs store;
  ASSERT_TRUE(store.Open(data + "/prefs.sqlite"));
  platform::Prefs::IntEntries entries = {{hymnal::StoredKeys::GACHA_TOKEN, tokens},
                                         {hymnal::StoredKeys::EQUIPT_ON_GACHA, equipOnGacha ? 1 : 0}};
  for (int type = 0; ownEverything && type < hymnal::PrizeKeys::TYPES; ++type) {
    const auto [low, high] = hymnal::PrizeBooth::ClawCrane::IdRange(type);
    for (int id = low; id <= high; ++id) entries.emplace_back(hymnal::PrizeKeys::OwnedKey(type, id), 1);
  }
  ASSERT_TRUE(store.SetInts(entries));
  store.Close();
}

// The prize a run's log says its grab drew (type, id), or (-1, -1).
std::pair<int, int> DrawnPrize(const std::string& log) {
  std::smatch m;
  if (!std::regex_search(log, m, std::regex(R"(grab paid: prize type (\d) id (\d+))"))) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// A grab killed as soon as it is paid is settled at the next start: a new prize owned and
// badged, a duplicate refunded.
TEST_F(TokensKillTest, GrabPaidJustBeforeASigkillIsSettledAtTheNextStart) {
  for (bool duplicate : {false, true}) {
    SCOPED_TRACE(duplicate ? "duplicate" : "new");
    const std::string data = (dir / (duplicate ? "dup" : "new")).string();
    Seed(data, 30, duplicate);
    if (HasFatalFailure()) return;
    const std::string grab = Write("grab.txt", "1.0 click //moveDownButton\n");
    const std::string log = RunAndKillOn({"--headless", "--scene", "GachaScene", "--seed", "3", "--data-dir", data,
                                          "--script", grab, "--seconds", "30"},
                                         "[gacha] grab paid");
    const auto [type, id] = DrawnPrize(log);
    ASSERT_GE(type, 0) << log;
    const std::string key = hymnal::PrizeKeys::OwnedKey(type, id);
    // A prize owned from the first start (the default skins and mod) is a duplicate too.
    const bool owned = duplicate || log.find(", owned") != std::string::npos;

    const nlohmann::json state = StateAfterRestart(data);
    const nlohmann::json& keys = state["storedKeys"];
    EXPECT_EQ(keys["PendingGrabType"], -1) << keys.dump();
    EXPECT_EQ(keys[key], 1) << key;
    const int refund = owned ? hymnal::PrizeKeys::DismantleRefund(type) : 0;
    EXPECT_EQ(keys["GachaToken"], 20 + refund);
    EXPECT_EQ(state["gameConfig"]["GachaToken"], 20 + refund);
    if (!owned) {
      static const char* LISTS[] = {"listNewBg", "listNewNotes", "listNewEffects", "listNewSongs"};
      EXPECT_EQ(state["gameConfig"][LISTS[type]], nlohmann::json::array({id})) << state["gameConfig"].dump();
    }
  }
}

// Killed with the dismantle popup open (the window closed, the button not pressed), the next
// start pays the refund once.
TEST_F(TokensKillTest, DuplicateKilledBeforeItsDismantleButtonIsRefundedAtTheNextStart) {
  const std::string data = (dir / "data").string();
  // Equipping off: an equipped song would leave for the Play scene instead of the dismantle.
  Seed(data, 10, true, false);
  if (HasFatalFailure()) return;
  // The window's claim button closes it; the dismantle popup follows.
  const std::string grab = Write("grab.txt", "1.0 click //moveDownButton\n9.0 click //rewardWindow/btnClaim\n");
  const std::string log = RunAndKillOn({"--headless", "--scene", "GachaScene", "--seed", "4", "--data-dir", data,
                                        "--script", grab, "--seconds", "30"},
                                       "[gacha] dismantle offered");
  const auto [type, id] = DrawnPrize(log);
  ASSERT_GE(type, 0) << log;
  const int refund = hymnal::PrizeKeys::DismantleRefund(type);
  const nlohmann::json state = StateAfterRestart(data);
  EXPECT_EQ(state["storedKeys"]["PendingGrabType"], -1);
  EXPECT_EQ(state["storedKeys"]["GachaToken"], refund) << "type " << type << " id " << id;
  EXPECT_EQ(state["gameConfig"]["GachaToken"], refund);
}

}  // namespace

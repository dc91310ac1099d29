// The random player (--monkey) run as a soak runs it: from start-up, through the scene switcher.
#include "app/program_dir_test.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

RunResult Hymnal(const std::string& args) { return RunHymnal(args); }

// The count after a name in the summary line ("... BattleScene 2 ..."), 0 if absent.
long long Count(const std::string& summary, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(summary, m, std::regex(" " + name + " ([0-9]+)"))) return 0;
  return std::stoll(m[1]);
}

class MonkeyTest : public ProgramDirTest {
 protected:
  RunResult Monkey(const std::string& name, const std::string& seconds = "120") {
    return Hymnal("--headless --monkey " + seconds + " --seed 3 --window 270x480 --data-dir '" +
                  (dir / name).string() + "' --monkey-script '" + (dir / (name + ".txt")).string() +
                  "' --monkey-log '" + (dir / (name + ".csv")).string() + "'");
  }
};

TEST_F(MonkeyTest, PlaysThroughTheScenesDrawsAndRepeatsItsActionsForOneSeed) {
  RunResult a = Monkey("a");
  ASSERT_EQ(a.code, 0) << a.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a.output, m, std::regex("monkey: 120 of 120 s;[^\n]*"))) << a.output;
  const std::string summary = m[0];
  for (const char* scene : {"SelectMod", "PlayScene", "BattleScene"})
    EXPECT_GT(Count(summary, scene), 0) << scene << " not visited: " << summary;
  EXPECT_GT(Count(summary, "steps"), 50) << summary;
  EXPECT_GT(Count(summary, "click"), 0) << summary;
  // Every tenth frame is drawn.
  std::smatch frames;
  ASSERT_TRUE(std::regex_search(summary, frames, std::regex("frames ([0-9]+), drawn ([0-9]+)"))) << summary;
  EXPECT_EQ(std::stoll(frames[2]), std::stoll(frames[1]) / 10) << summary;
  // The memory curve: a header, a row a minute and one at the end.
  const std::string csv = Read("a.csv");
  EXPECT_EQ(csv.rfind("game_seconds,wall_seconds,scene,rss_mib\n0.00,", 0), 0u) << csv;
  EXPECT_TRUE(std::regex_search(csv, std::regex("\n60\\.[0-9]+,[0-9.]+,[A-Za-z]+,[0-9.]+\n"))) << csv;
  EXPECT_TRUE(std::regex_search(csv, std::regex("\n120\\.00,[0-9.]+,[A-Za-z]+,[0-9.]+\n$"))) << csv;

  RunResult b = Monkey("b");
  ASSERT_EQ(b.code, 0) << b.output;
  // A saved replay is listed under its file name, which holds the wall-clock time it was saved.
  const std::regex savedAt("[0-9]{8}-[0-9]{6}-");
  const std::string actions = std::regex_replace(Read("a.txt"), savedAt, "SAVED-");
  EXPECT_GT(std::count(actions.begin(), actions.end(), '\n'), 50);
  EXPECT_EQ(actions, std::regex_replace(Read("b.txt"), savedAt, "SAVED-"));
}

TEST_F(MonkeyTest, RefusesWhatItCannotRunWith) {
  const std::string data = " --data-dir '" + (dir / "d").string() + "'";
  for (const char* args :
       {"--monkey 10", "--headless --monkey 10 --seconds 5", "--headless --monkey 10 --frames 5",
        "--headless --monkey 0", "--headless --monkey 10 --replay x.replay",
        "--headless --seconds 1 --monkey-log x.csv"}) {
    RunResult run = Hymnal(args + data);
    EXPECT_NE(run.code, 0) << args << "\n" << run.output;
    EXPECT_EQ(run.output.find("(wall "), std::string::npos) << args << " ran:\n" << run.output;
  }
}

}  // namespace

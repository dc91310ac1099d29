// hymnal --replay FILE as a player runs it: a battle that was left plays back to where it was
// left and the run ends by itself; a file that is cut, garbled, from another version or not a
// replay at all gives one line on stderr and nothing else.
#include "app/program_dir_test.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

struct ProgramRun {
  int code = -1;
  std::string out, err;
};

class ReplayCommandTest : public ProgramDirTest {
 protected:
  ProgramRun Hymnal(const std::string& args) {
    const std::string command = std::string("'") + HYMNAL_BINARY + "' " + args + " >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "'";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read("out");
    run.err = Read("err");
    return run;
  }
  std::string Data(const std::string& name) { return "--data-dir '" + (dir / name).string() + "' "; }
};

TEST_F(ReplayCommandTest, ALeftBattlePlaysBackToWhereItWasLeftAndTheRunEnds) {
  // Presses on every lane through the first 12 s of the song, then the game is closed.
  std::string script;
  for (int i = 0; i < 52; ++i) {
    const double t = 7.0 + 0.23 * i;
    const char key = "ASWD"[i % 4];
    script += std::to_string(t) + " key down " + key + "\n" + std::to_string(t + 0.09) + " key up " + key + "\n";
  }
  const std::string path = Write("s.txt", script);
  ProgramRun played =
      Hymnal("--headless --seed 1 --scene BattleScene --seconds 20 " + Data("player") + "--script '" + path + "'");
  ASSERT_EQ(played.code, 0) << played.err;
  std::string replay;
  for (const auto& entry : fs::directory_iterator(dir / "player" / "replays")) replay = entry.path().string();
  ASSERT_FALSE(replay.empty());

  ProgramRun back = Hymnal("--headless --replay '" + replay + "' " + Data("viewer"));
  EXPECT_EQ(back.code, 0) << back.err;
  EXPECT_NE(back.err.find("played back as it was recorded: left"), std::string::npos) << back.err;
  EXPECT_FALSE(fs::exists(dir / "viewer" / "replays"));  // watching makes no replay

  ProgramRun both = Hymnal("--headless --scene BattleScene --replay '" + replay + "' " + Data("viewer"));
  EXPECT_NE(both.code, 0);
  EXPECT_NE(both.err.find("give --replay or --scene, not both"), std::string::npos) << both.err;
}

TEST_F(ReplayCommandTest, ABadFileGivesOneLineAndNothingElse) {
  const std::string fixtures = std::string(HYMNAL_FIXTURE_DIR) + "/battle/replays/";
  fs::create_directories(dir / "folder.replay");
  const struct {
    std::string path;
    std::string why;
  } rows[] = {
      {fixtures + "cut.replay", "is cut short in line 9: 7 of its 8 presses and releases"},
      {fixtures + "other_version.replay", "is from another version of Hymnal (replay format 2; this one reads 1)"},
      {Write("chart.replay", "{\"song\":{\"notes\":[]}}\n"), "is not a Hymnal replay"},
      {(dir / "folder.replay").string(), "is a folder"},
      {(dir / "none.replay").string(), "does not exist"},
  };
  for (const auto& row : rows) {
    ProgramRun run = Hymnal("--headless --replay '" + row.path + "' " + Data("data"));
    EXPECT_EQ(run.code, 2) << row.path;
    EXPECT_EQ(run.err, "hymnal: replay " + row.path + " " + row.why + "\n");
    EXPECT_EQ(run.out, "") << row.path;
  }
}

}  // namespace

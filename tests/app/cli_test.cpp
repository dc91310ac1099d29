// The hymnal program run as a player or a script would: headless runs, scripts, dumps.
#include "app/program_dir_test.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Runs the program, in the working folder cwd when one is given.
RunResult Hymnal(const std::string& args, const std::string& cwd = "") { return RunHymnal(args, cwd); }

class CliTest : public ProgramDirTest {
 protected:
  std::string Headless(const std::string& data) {
    return "--headless --scene Demo --seed 7 --data-dir '" + (dir / data).string() + "' ";
  }
};

TEST_F(CliTest, SameScriptAndSeedGiveTheSameDump) {
  const std::string script = Write("s.txt",
                                   "# lanes and a click\n"
                                   "0.2 key down A\n0.3 key up A\n0.5 key tap W\n"
                                   "0.7 click Canvas/btnPlay\n1.0 click //pad3\n"
                                   "1.2 dump " +
                                       (dir / "DUMP").string() + "\n1.3 quit\n");
  for (const char* name : {"a", "b"}) {
    std::string text = Read("s.txt");
    text.replace(text.find("DUMP"), 4, std::string(name) + ".json");
    Write(std::string(name) + ".txt", text);
    RunResult run = Hymnal(Headless(name) + "--script '" + (dir / (std::string(name) + ".txt")).string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
  }
  const std::string a = Read("a.json");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, Read("b.json"));
  EXPECT_NE(a.find("\"notesPlayed\": 4"), std::string::npos) << a.substr(0, 2000);
  EXPECT_NE(a.find("\"scene\": \"Demo\""), std::string::npos);
  (void)script;
}

TEST_F(CliTest, GameRunsFromStartUpRepeatWithTheSameSeed) {
  // The whole launch (start-up scene, switch, mod selection) twice on the same fresh data
  // folder: the dumps must match byte for byte, random draws included.
  const fs::path data = dir / "data";
  std::string dumps[2];
  for (std::string& dump : dumps) {
    fs::remove_all(data);
    const std::string script = Write("g.txt", "3.0 dump " + (dir / "g.json").string() + "\n3.1 quit\n");
    RunResult run = Hymnal("--headless --seed 11 --data-dir '" + data.string() + "' --script '" + script + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    dump = Read("g.json");
  }
  ASSERT_NE(dumps[0].find("\"scene\": \"SelectMod\""), std::string::npos) << dumps[0].substr(0, 400);
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(CliTest, PlayerGoesFromStartUpThroughPlayToBattle) {
  // What a player does first: the start-up scene, PLAY on the chosen mod, two taps, the
  // battle button. Each scene must be the active one when its dump is taken.
  const std::string script = Write("flow.txt",
                                   "3.0 click //btnPlay\n"
                                   "6.0 dump " +
                                       (dir / "play.json").string() +
                                       "\n"
                                       "6.5 key tap S\n7.0 key tap D\n"
                                       "8.0 click //btnBattle\n"
                                       "11.0 dump " +
                                       (dir / "battle.json").string() + "\n11.1 quit\n");
  RunResult run =
      Hymnal("--headless --seed 3 --data-dir '" + (dir / "data").string() + "' --script '" + script + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(Read("play.json").find("\"scene\": \"PlayScene\""), std::string::npos);
  EXPECT_NE(Read("battle.json").find("\"scene\": \"BattleScene\""), std::string::npos);
}

// Whether a dump shows the object at path as active; false when the dump has no such object.
bool ShownInDump(const std::string& dump, const std::string& path) {
  const nlohmann::json j = nlohmann::json::parse(dump, nullptr, false);
  if (j.is_discarded()) return false;
  for (const auto& o : j.value("objects", nlohmann::json::array()))
    if (o.value("path", "") == path) return o.value("activeInHierarchy", false);
  return false;
}

TEST_F(CliTest, KeyboardAloneGoesFromStartUpToABattleAndBackAndQuits) {
  const std::string script = Write("keys.txt",
                                   "3.0 key tap RETURN\n"  // PLAY on the chosen mod
                                   "6.0 dump play.json\n"
                                   "6.5 key tap RETURN\n"   // Battle
                                   "14.0 key tap ESCAPE\n"  // the song plays: pause
                                   "14.5 dump paused.json\n"
                                   "15.0 key tap BACKSPACE\n"  // back to the Play scene
                                   "18.0 dump back.json\n"
                                   "18.5 key tap ESCAPE\n"  // back to the mod selection
                                   "21.0 dump select.json\n"
                                   "21.5 key tap ESCAPE\n"  // "Quit Hymnal?"
                                   "22.0 dump quit.json\n"
                                   "22.5 key tap RETURN\n"  // Quit
                                   "30.0 dump late.json\n");
  // The dumps land in the working folder.
  RunResult run =
      Hymnal("--headless --ads test --seed 5 --seconds 40 --data-dir data --script keys.txt", dir.string());
  ASSERT_EQ(run.code, 0) << run.output;
  struct Stop {
    const char* dump;
    const char* scene;
    const char* shown;  // an object that must be showing, or null
  } stops[] = {{"play.json", "PlayScene", nullptr},
               {"paused.json", "BattleScene", "ScreenCanvas/pauseCanvas"},
               {"back.json", "PlayScene", nullptr},
               {"select.json", "SelectMod", nullptr},
               {"quit.json", "SelectMod", "Canvas/popupQuit"}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.dump);
    const std::string dump = Read(stop.dump);
    EXPECT_NE(dump.find(std::string("\"scene\": \"") + stop.scene + "\""), std::string::npos)
        << dump.substr(0, 200);
    if (stop.shown) {
      EXPECT_TRUE(ShownInDump(dump, stop.shown));
    }
  }
  EXPECT_FALSE(ShownInDump(Read("select.json"), "Canvas/popupQuit"));
  EXPECT_FALSE(fs::exists(dir / "late.json"));  // the program had quit
}

// The example script of the README, as it stands there, runs from start-up without a fault.
TEST_F(CliTest, ReadmeExampleScriptRuns) {
  std::ifstream readme(fs::path(HYMNAL_FIXTURE_DIR) / ".." / ".." / "README.md");
  ASSERT_TRUE(readme) << "no README.md";
  std::string line, example;
  bool seen = false, inBlock = false;
  while (std::getline(readme, line)) {
    if (!seen) {
      seen = line.find("A script is one command a line") != std::string::npos;
    } else if (line.rfind("```", 0) == 0) {
      if (inBlock) break;
      inBlock = true;
    } else if (inBlock) {
      example += line + "\n";
    }
  }
  ASSERT_NE(example.find("quit"), std::string::npos) << example;
  Write("example.txt", example);
  // Its screenshot and dump land in the working folder.
  RunResult run = Hymnal("--headless --seconds 60 --data-dir data --script example.txt", dir.string());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output.find("no object at"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir / "select.png"));
  EXPECT_NE(Read("select.json").find("\"scene\": \"SelectMod\""), std::string::npos);
}

TEST_F(CliTest, BadScriptsAreReportedWithTheirLineAndFail) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"0.1 key down A\n0.2 jump high\n", "line 2"},
      {"0.1 key down NOPE\n", "line 1"},
      {"abc click Canvas/btnPlay\n", "line 1"},
      {"# fine\n\n0.1 click Canvas/noSuchButton\n", "line 3"},
  };
  for (const Case& c : cases) {
    const std::string file = Write("bad.txt", c.script);
    RunResult run = Hymnal(Headless("d") + "--seconds 1 --script '" + file + "'");
    EXPECT_NE(run.code, 0) << c.script;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.script << " -> " << run.output;
  }
  // A hidden button is refused rather than pressed through to what lies under it: the UNLOCK
  // button of the free first mod.
  const std::string file = Write("hidden.txt", "4.0 click Canvas/details/unlockPlayPanel/btnUnlock\n");
  RunResult run = Hymnal("--headless --ads test --seed 7 --seconds 4.5 --data-dir '" + (dir / "h").string() +
                         "' --script '" + file + "'");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.output.find("line 1: 'Canvas/details/unlockPlayPanel/btnUnlock' is not shown"), std::string::npos)
      << run.output;
}

TEST_F(CliTest, ScreenshotAndUnknownSceneAndBadOptions) {
  const std::string png = (dir / "shot.png").string();
  RunResult run = Hymnal(Headless("d") + "--frames 10 --screenshot '" + png + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_GT(fs::file_size(png), 1000u);
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  run = Hymnal("--headless --scene NoSuchScene --frames 1 --data-dir '" + (dir / "d").string() + "'");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find("NoSuchScene"), std::string::npos);
  run = Hymnal("--headless --window 12by34");
  EXPECT_NE(run.code, 0);
  run = Hymnal("--help");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.output.find("--script"), std::string::npos);
}

TEST_F(CliTest, WindowSizeIsHonouredOrRefusedWithAReason) {
  struct Case {
    const char* option;
    int width, height;    // of the screenshot; 0: refused
    const char* message;  // on a refusal
  } cases[] = {
      {"", 1080, 1920, ""},
      {"--window 540x960", 540, 960, ""},
      {"--window 541x961", 541, 961, ""},
      {"--window 1080x2400", 1080, 2400, ""},
      {"--window 0x0", 0, 0, "not a usable size"},
      {"--window 89x960", 0, 0, "not a usable size"},
      {"--window 540x99999", 0, 0, "not a usable size"},
      {"--window 540by960", 0, 0, "not WxH"},
      {"--window x", 0, 0, "not WxH"},
      {"--window ''", 0, 0, "not WxH"},
  };
  const std::string png = (dir / "size.png").string();
  for (const Case& c : cases) {
    fs::remove(png);
    RunResult run = Hymnal(Headless("d") + "--frames 1 --screenshot '" + png + "' " + c.option);
    if (c.width == 0) {
      EXPECT_NE(run.code, 0) << c.option;
      EXPECT_NE(run.output.find(c.message), std::string::npos) << c.option << " -> " << run.output;
      EXPECT_FALSE(fs::exists(png)) << c.option;
      continue;
    }
    ASSERT_EQ(run.code, 0) << c.option << " -> " << run.output;
    const std::string bytes = Read("size.png");
    ASSERT_GT(bytes.size(), 24u) << c.option;
    auto be32 = [&](size_t at) {
      uint32_t v = 0;
      for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
      return static_cast<int>(v);
    };
    EXPECT_EQ(be32(16), c.width) << c.option;  // the PNG header's width and height
    EXPECT_EQ(be32(20), c.height) << c.option;
  }
}

// The log file is in place before the saved progress opens: a store that cannot be opened is
// reported there, not only on the terminal.
TEST_F(CliTest, AStoreThatCannotBeOpenedIsReportedInTheLogFile) {
  fs::create_directories(dir / "data" / "prefs.sqlite");  // a folder where the file should be
  RunResult run = Hymnal(Headless("data") + "--frames 2");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string log = Read("data/hymnal.log");
  EXPECT_NE(log.find("error [prefs]"), std::string::npos) << log;
  EXPECT_NE(log.find("will not be saved"), std::string::npos) << log;
}

}  // namespace

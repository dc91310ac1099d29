// The replay file: what the writer writes reads back to the last bit, and a file that is cut,
// garbled or from another version reads as nothing with one line that says which; the folder
// names its files itself, lists a mod's newest first and keeps only the newest 200.
#include "replay/replay_file.h"
#include "replay/replay_folder.h"

#include "platform/persist_watch.h"
#include "platform/util/file_read.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace hymnal {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(platform::ReadRegularFile(std::string(HYMNAL_FIXTURE_DIR) + "/battle/replays/" + name,
                                        Replay::MAX_BYTES, text)
                  .ok());
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

Replay Sample(const std::string& date, const std::string& mod = "stray echo") {
  Replay r;
  r.modKey = mod;
  r.chartHash = std::string(64, 'a');
  r.date = date;
  r.result = ReplayResult::Lost;
  r.events = {{.songMs = 1.0, .lane = 1, .down = true, .leadMs = 0.5}};
  return r;
}

class ReplayFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("hymnal-replays-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST(ReplayFile, WhatIsWrittenReadsBackToTheLastBit) {
  // The fixture is the writer's own text: read and written again it is the same bytes.
  const std::string text = Fixture("won.replay");
  std::string error;
  const auto read = ParseReplay(text, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(WriteReplay(*read), text);
  EXPECT_EQ(read->modKey, "stray echo");
  EXPECT_EQ(read->result, ReplayResult::Won);
  EXPECT_EQ(read->audioOffsetMs, 35);
  EXPECT_EQ(read->counts, (std::array<int, 5>{3, 1, 0, 0, 1}));
  ASSERT_EQ(read->events.size(), 8u);
  EXPECT_EQ(read->events[1], (ReplayEvent{.songMs = 1523.4166666666667, .lane = 2, .down = true, .leadMs = 9.75}));

  // Times that print long or small, a mod key that needs escaping, every result.
  Replay r = Sample("1999-12-31T23:59:59Z", "a \"quoted\" mod\\");
  r.health = -0.050000012f;
  r.accuracy = 2.0 / 3.0;
  r.endMs = -1343.75;
  r.events = {{.songMs = 0.1 + 0.2, .lane = 0, .down = true, .leadMs = -2.125},
              {.songMs = 86399999.99999999, .lane = 3, .down = false, .leadMs = 0.0},
              {.songMs = 5e-324, .lane = 1, .down = true, .leadMs = 16.667}};
  for (ReplayResult result : {ReplayResult::Won, ReplayResult::Lost, ReplayResult::Left}) {
    r.result = result;
    const auto back = ParseReplay(WriteReplay(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
  }

  // Minus zero (a lead that rounds to it, say) is written as 0, so written again it is the same
  // text: a reader takes "-0" for the integer 0.
  r.health = -0.0f;
  r.events = {{.songMs = -0.0, .lane = 2, .down = false, .leadMs = -0.0004}};
  const std::string once = WriteReplay(r);
  const auto back = ParseReplay(once, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(WriteReplay(*back), once);
}

TEST(ReplayFile, ABadFileGivesOneLineThatSaysWhy) {
  const std::string good = Fixture("won.replay");
  const struct {
    const char* what;
    std::string text;
    std::string line;  // what the error starts with
  } rows[] = {
      {"empty", "", "is empty"},
      {"another kind of file", "{\"song\":{}}\n", "is not a Hymnal replay"},
      {"cut in the header", good.substr(0, 60), "is cut short in its header"},
      {"cut between lines", Fixture("cut.replay").substr(0, good.find("[2000,1")), "is cut short: 3 of its 8"},
      {"cut in a line", Fixture("cut.replay"), "is cut short in line 9"},
      {"without its last newline", good.substr(0, good.size() - 1), "is cut short in line 9"},
      {"another version", Fixture("other_version.replay"), "is from another version of Hymnal (replay format 2"},
      {"no version", Replaced(good, "\"version\":1", "\"version\":\"one\""),
       "is garbled: its header has no version"},
      {"header not JSON", Replaced(good, "\"won\"", "won"), "is garbled: its header does not read"},
      {"lane 4", Replaced(good, "[2000,1,1", "[2000,4,1"), "is garbled at line 5"},
      {"press neither down nor up", Replaced(good, "[2000,1,1", "[2000,1,2"), "is garbled at line 5"},
      {"a time out of range", Replaced(good, "[2000,1,1", "[1e300,1,1"), "is garbled at line 5"},
      {"three members", Replaced(good, "[2000,1,1,16.667]", "[2000,1,1]"), "is garbled at line 5"},
      {"a line too many", good + "[4000,0,1,0]\n", "is garbled at line 10: more lines"},
      {"an unknown result", Replaced(good, "\"won\"", "\"drawn\""), "is garbled: its header's \"result\""},
      {"a hash of another shape", Replaced(good, "3f3f", "3F3F"), "is garbled: its header's \"chart\""},
      {"a count below 0", Replaced(good, "\"good\":1", "\"good\":-1"), "is garbled: its header's \"good\""},
      {"accuracy over 1", Replaced(good, "0.7333333333333333", "1.5"), "is garbled: its header's \"accuracy\""},
      {"more events than allowed", Replaced(good, "\"events\":8", "\"events\":200001"),
       "is garbled: its header's \"events\""},
      {"a date of another shape", Replaced(good, "2027-01-04T15:34:51Z", "yesterday"),
       "is garbled: its header's \"date\""},
  };
  for (const auto& row : rows) {
    std::string error;
    EXPECT_FALSE(ParseReplay(row.text, &error)) << row.what;
    EXPECT_TRUE(error.starts_with(row.line)) << row.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << row.what;
  }
}

TEST_F(ReplayFolderTest, FilesAreNamedByTheGameAndTheFolderKeepsTheNewest) {
  EXPECT_EQ(ReplayFolder::FileName("2027-01-04T15:34:51Z", 1, "hollow hymn 2D blue"),
            "20270104-153451-01-hollow-hymn-2d-blue.replay");
  // Nothing of a mod key leads out of the folder or out of the pattern.
  EXPECT_EQ(ReplayFolder::FileName("2027-01-04T15:34:51Z", 2, "../../etc/passwd"),
            "20270104-153451-02-etc-passwd.replay");
  EXPECT_EQ(ReplayFolder::FileName("2027-01-04T15:34:51Z", 3, "///"), "20270104-153451-03-mod.replay");
  for (const char* name : {"20270104-153451-01-stray-echo.replay", "20270104-153451-99-a.replay"})
    EXPECT_TRUE(ReplayFolder::IsReplayName(name)) << name;
  for (const char* name : {"notes.txt", ".20270104-153451-01-a.replay.tmp", "20270104-153451-01-A.replay",
                           "2027014-153451-01-a.replay", "20270104-153451-01-.replay"})
    EXPECT_FALSE(ReplayFolder::IsReplayName(name)) << name;

  // Two battles of one second get two names; a file of the player's own stays.
  std::string error;
  const std::string first = ReplayFolder::Save(folder.string(), Sample("2027-01-04T15:34:51Z"), &error);
  const std::string second = ReplayFolder::Save(folder.string(), Sample("2027-01-04T15:34:51Z"), &error);
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  std::ofstream(folder / "my notes.txt") << "keep me";
  for (int i = 0; i < 205; ++i) {
    const std::string date = fmt::format("2027-02-{:02}T10:{:02}:{:02}Z", 1 + i / 60, i % 60, i % 60);
    ASSERT_FALSE(ReplayFolder::Save(folder.string(), Sample(date), &error).empty()) << error;
  }
  size_t replays = 0;
  for (const auto& entry : fs::directory_iterator(folder)) replays += entry.path().extension() == ".replay";
  EXPECT_EQ(replays, ReplayFolder::KEEP);
  EXPECT_FALSE(fs::exists(first));  // the oldest went first
  EXPECT_TRUE(fs::exists(folder / "my notes.txt"));
  EXPECT_TRUE(fs::exists(folder / "20270204-100404-01-stray-echo.replay"));
}

// A replay is under its name, and the folder pruned, before the flush point: a copy taken then
// has it, no temporary file, and no more than KEEP replays.
TEST_F(ReplayFolderTest, ASavedReplayReachesTheFlushPointInPlace) {
  std::vector<std::string> replays;
  bool temporary = false;
  platform::testing::PersistWatch watch([&] {
    replays.clear();
    temporary = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (ReplayFolder::IsReplayName(name)) replays.push_back(name);
      temporary |= name.ends_with(".tmp");
    }
  });
  std::string error;
  for (size_t i = 0; i <= ReplayFolder::KEEP; ++i) {
    const int before = watch.calls();
    const fs::path path = ReplayFolder::Save(
        folder.string(), Sample(fmt::format("2027-04-{:02}T10:{:02}:{:02}Z", 1 + i / 60, i % 60, i % 60)), &error);
    ASSERT_FALSE(path.empty()) << error;
    ASSERT_GT(watch.calls(), before) << i;
    ASSERT_FALSE(temporary) << i;
    ASSERT_NE(std::find(replays.begin(), replays.end(), path.filename().string()), replays.end()) << i;
    ASSERT_LE(replays.size(), ReplayFolder::KEEP) << i;
  }
}

TEST_F(ReplayFolderTest, AModsListIsItsNewestReadableReplaysNewestFirst) {
  std::string error;
  for (int i = 0; i < 25; ++i)
    ASSERT_FALSE(
        ReplayFolder::Save(folder.string(), Sample(fmt::format("2027-03-01T10:00:{:02}Z", i)), &error).empty());
  ASSERT_FALSE(
      ReplayFolder::Save(folder.string(), Sample("2027-03-02T10:00:00Z", "hollow hymn red"), &error).empty());
  // A file that was cut, and one of another mod whose name reads as this mod's.
  std::ofstream(folder / "20270303-100000-01-stray-echo.replay") << Fixture("cut.replay");
  std::ofstream(folder / "20270303-100001-01-stray-echo.replay")
      << WriteReplay(Sample("2027-03-03T10:00:01Z", "Stray Echo"));

  const auto list = ReplayFolder::ListForMod(folder.string(), "stray echo");
  ASSERT_EQ(list.size(), ReplayFolder::LISTED);
  EXPECT_EQ(list.front().replay.date, "2027-03-01T10:00:24Z");
  EXPECT_EQ(list.back().replay.date, "2027-03-01T10:00:05Z");
  for (const auto& entry : list) EXPECT_EQ(entry.replay.modKey, "stray echo");
  EXPECT_EQ(ReplayFolder::ListForMod(folder.string(), "hollow hymn red").size(), 1u);
  EXPECT_TRUE(ReplayFolder::ListForMod((folder / "none").string(), "stray echo").empty());
}

}  // namespace
}  // namespace hymnal

// The saved-progress store: values survive a reopen, and a writer killed mid-run loses
// nothing it had already been told was stored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/prefs.h"
#include "platform/util/log.h"

namespace platform {
namespace {

std::string TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("hymnal-prefs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
  return path.string();
}

// Runs write(prefs, i) for i = 1, 2, ... in a child process on the store at path, telling the
// parent after each step; kills the child with SIGKILL once it has reported at least `before`
// steps. Returns the last step reported (0 when the child could not run).
template <typename Write>
int KillWriterAfter(const std::string& path, int before, Write write) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    close(fds[0]);
    Prefs p;
    if (!p.Open(path)) _exit(3);
    for (int i = 1;; ++i) {
      if (!write(p, i)) _exit(5);
      // Only now does the parent learn that step i is stored.
      if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(fds[1]);
  int reported = 0, value = 0;
  while (reported < before && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
  kill(child, SIGKILL);
  while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return reported;
}

TEST(Prefs, GetSetHasDeleteAndReopen) {
  const std::string path = TempDb("basic.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    EXPECT_EQ(p.GetInt("GachaToken", 7), 7);
    EXPECT_FALSE(p.HasKey("GachaToken"));
    p.SetInt("GachaToken", 12);
    p.SetInt("GachaToken", -3);
    p.SetInt("mod it's \"quoted\"; DROP TABLE prefs", 1);
    p.SetInt("gone", 5);
    p.DeleteKey("gone");
    p.DeleteKey("never there");
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken", 7), -3);
  EXPECT_TRUE(p.HasKey("GachaToken"));
  EXPECT_EQ(p.GetInt("mod it's \"quoted\"; DROP TABLE prefs"), 1);
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("gone", 9), 9);
}

TEST(Prefs, UnopenableFileIsReportedAndValuesStayInMemory) {
  Prefs p;
  std::string error;
  EXPECT_FALSE(p.Open("/proc/definitely/not/here.sqlite", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(p.SetInt("a", 4));
  EXPECT_EQ(p.GetInt("a"), 4);
  EXPECT_TRUE(p.SetInts({{"a", 5}, {"b", 6}}));
  EXPECT_EQ(p.GetInt("a"), 5);
  EXPECT_EQ(p.GetInt("b"), 6);
}

TEST(Prefs, SeveralKeysCommitTogetherAndAReopenSeesThemAll) {
  const std::string path = TempDb("batch.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInt("GachaToken", 12);
    EXPECT_TRUE(p.SetInts({{"GachaToken", 7}, {"note3_unlock", 1}, {"twice", 1}, {"twice", 2}}));
    EXPECT_TRUE(p.SetInts({}));
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 7);
  EXPECT_EQ(p.GetInt("note3_unlock"), 1);
  EXPECT_EQ(p.GetInt("twice"), 2);
}

// A row that the database refuses in the middle of a batch: nothing of the batch is stored,
// the failure is reported, and the store takes the next write as usual.
TEST(Prefs, RefusedBatchStoresNothingAndIsReported) {
  const std::string path = TempDb("refused.sqlite");
  {
    Prefs p;
    ASSERT_TRUE(p.Open(path));
    p.SetInt("GachaToken", 12);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const int errorsBefore = Log::ErrorCount();
    EXPECT_FALSE(p.SetInts({{"GachaToken", 2}, {"note3_unlock", 1}, {"refused", 1}}));
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    EXPECT_FALSE(p.SetInt("refused", 1));
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 2);
    EXPECT_EQ(p.GetInt("GachaToken"), 12);
    EXPECT_FALSE(p.HasKey("note3_unlock"));
    EXPECT_TRUE(p.SetInts({{"GachaToken", 2}, {"note3_unlock", 1}}));
  }
  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_EQ(p.GetInt("GachaToken"), 2);
  EXPECT_EQ(p.GetInt("note3_unlock"), 1);
  EXPECT_FALSE(p.HasKey("refused"));
}

TEST(Prefs, WriterKilledWithSigkillLosesNoCommittedWrite) {
  const std::string path = TempDb("killed.sqlite");
  const int reported = KillWriterAfter(path, 300, [](Prefs& p, int i) {
    p.SetInt("key" + std::to_string(i), i);
    p.SetInt("last", i);
    return true;
  });
  ASSERT_GE(reported, 300);

  Prefs p;
  ASSERT_TRUE(p.Open(path));
  EXPECT_GE(p.GetInt("last"), reported);
  for (int i = 1; i <= reported; ++i) ASSERT_EQ(p.GetInt("key" + std::to_string(i), -1), i) << i;
}

// Each batch spends one token and stores what it bought: whenever the kill lands, the balance
// and the purchases agree, and every batch reported stored is there.
TEST(Prefs, BatchWriterKilledWithSigkillLeavesWholeBatches) {
  const std::string path = TempDb("killed-batch.sqlite");
  constexpr int START = 100000;
  const int reported = KillWriterAfter(path, 300, [](Prefs& p, int i) {
    return p.SetInts({{"bought" + std::to_string(i), 1}, {"GachaToken", START - i}});
  });
  ASSERT_GE(reported, 300);

  Prefs p;
  ASSERT_TRUE(p.Open(path));
  const int spent = START - p.GetInt("GachaToken", START);
  EXPECT_GE(spent, reported);
  for (int i = 1; i <= spent; ++i) ASSERT_EQ(p.GetInt("bought" + std::to_string(i)), 1) << i;
  EXPECT_FALSE(p.HasKey("bought" + std::to_string(spent + 1)));
}

}  // namespace
}  // namespace platform

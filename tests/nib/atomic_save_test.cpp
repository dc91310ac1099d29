// Saves replace a record file atomically: a write that fails, or a process killed in the middle
// of a save, leaves the previous file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "nib/file_io.h"
#include "nib_test_support.h"
#include "test_records.h"

namespace {

using nibtest::Progress;

class AtomicSave : public nibtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Progress::ResetInstance();
  }
  void TearDown() override {
    Progress::ResetInstance();
    StoreTest::TearDown();
  }
  std::filesystem::path RecordPath() const { return PathOf("(NibTest.Progress).ea"); }
};

// Lowers the largest file size the process may write, so writes past it fail (EFBIG).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(AtomicSave, FailedWriteKeepsThePreviousFile) {
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "plain");
    Nib::Device device;
    device.encrypt = encrypt;
    UseDevice(device);
    Progress& p = Progress::instance();
    p.gold = 5;
    ASSERT_TRUE(Progress::Save());
    const std::string before = nibtest::ReadBytes(RecordPath());

    p.gold = 6;
    p.title = std::string(4000, 't');
    nibtest::LogCapture log;
    {
      FileSizeLimit limit(64);
      EXPECT_FALSE(Progress::Save());
    }
    EXPECT_EQ(nibtest::ReadBytes(RecordPath()), before);
    EXPECT_FALSE(std::filesystem::exists(Nib::FileIo::TemporaryPath(RecordPath().string())));
    EXPECT_EQ(log.Count(spdlog::level::err, RecordPath().string()), 1);

    // The record in memory is untouched and the next save goes through.
    ASSERT_TRUE(Progress::Save());
    Progress::ResetInstance();
    Restart();
    EXPECT_EQ(Progress::instance().gold, 6);
    std::filesystem::remove(RecordPath());
    Progress::ResetInstance();
  }
}

// A child process saves in a loop, alternating short and long records, until it is killed.
// Whenever the kill lands, the file holds one whole record.
TEST_F(AtomicSave, KilledDuringASaveLoopLeavesAWholeRecord) {
  Progress& p = Progress::instance();  // opened here: the child inherits the open record
  std::mt19937 random(7);
  int landedAfterSaves = 0;
  for (int round = 0; round < 25; round++) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 1;; i++) {
        p.gold = i;
        p.title = std::string(i % 2 == 0 ? 20000 : 3, 'a' + static_cast<char>(i % 26));
        Nib::File::Save(p);
      }
    }
    // Let the child save a few times, then kill it somewhere in its loop.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 8000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Progress back;
    std::string error;
    ASSERT_TRUE(Nib::File::ReadRecord(nibtest::ReadBytes(RecordPath()), Nib::Device::instance(), back, error))
        << "round " << round << ": " << error;
    if (back.gold == 0) continue;  // killed before its first save ended
    landedAfterSaves++;
    EXPECT_EQ(back.title.size(), back.gold % 2 == 0 ? 20000u : 3u) << "round " << round;
    EXPECT_EQ(back.title.front(), 'a' + back.gold % 26) << "round " << round;
  }
  EXPECT_GT(landedAfterSaves, 0);

  // A temporary file left by a kill does not disturb the next run.
  Progress::ResetInstance();
  Restart();
  nibtest::LogCapture log;
  Progress::instance();
  EXPECT_TRUE(Progress::Save());
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

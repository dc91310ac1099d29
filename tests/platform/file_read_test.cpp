// Whole-file reads with a limit: what each kind of path gives, and that neither a FIFO nor a
// device holds the reader up.
#include "platform/util/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every test gets a directory of its own, made before it and deleted after it, so fixed names such
// as "ten" cannot meet leftovers of another run.
class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string, and dir can be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "file_read_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  fs::path dir;
};

TEST_F(FileReadTest, EachKindOfPathIsNamed) {
  Write("ten", "0123456789");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: opening it would wait
  // /dev/zero never reports an end, so it has to be refused by its kind; waiting for the end of
  // the data would never finish.
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "nothing", dir / "dangling");
  fs::create_symlink(dir / "ten", dir / "link");

  struct Case {
    const char* name;
    size_t limit;
    FileReadStatus status;
    const char* error;
    const char* content;
  };
  // The limit is inclusive: the ten bytes of "ten" pass with a limit of 10 and fail with 9. Links
  // are judged by their target, so "dangling" counts as missing.
  const Case cases[] = {
      {"ten", 10, FileReadStatus::Ok, "", "0123456789"},
      {"link", 100, FileReadStatus::Ok, "", "0123456789"},
      {"ten", 9, FileReadStatus::TooLarge, "is larger than 9 bytes", ""},
      {"folder", 100, FileReadStatus::Folder, "is a folder", ""},
      {"fifo", 100, FileReadStatus::NotRegular, "is not a regular file", ""},
      {"zero", 100, FileReadStatus::NotRegular, "is not a regular file", ""},
      {"missing", 100, FileReadStatus::Missing, "does not exist", ""},
      {"dangling", 100, FileReadStatus::Missing, "does not exist", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "old" shows that a refused read empties the output and a good one replaces it
    // instead of appending.
    std::string out = "old";
    FileRead read = ReadRegularFile((dir / c.name).string(), c.limit, out);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(out, c.content);
  }
}

}  // namespace
}  // namespace platform

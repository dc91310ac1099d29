// `hymnal chart FILE` on what is not a chart file: each is named, and none is read without end
// or holds the command up.
#include "app/program_dir_test.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

RunResult Chart(const std::string& file) { return RunHymnal("chart '" + file + "'"); }

class ChartCommandTest : public ProgramDirTest {};

TEST_F(ChartCommandTest, NamesWhatItFoundInsteadOfAChart) {
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::resize_file(Write("huge.json", ""), (size_t{8} << 20) + 1);  // sparse

  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "is not a regular file"},
      {(dir / "zero").string(), "is not a regular file"},
      {(dir / "fifo").string(), "is not a regular file"},
      {(dir / "folder").string(), "is a folder"},
      {(dir / "huge.json").string(), "is larger than 8388608 bytes"},
      {(dir / "missing.json").string(), "does not exist"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    RunResult run = Chart(file);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.output, "hymnal chart: " + file + ": " + reason + "\n");
  }
}

}  // namespace

// Two runs of the generator write the same files with the same bytes, whatever the number of
// threads, and the same as the build's own resources.
#include "assets/asset_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace assets_test;
namespace fs = std::filesystem;

// Starts the generator (no shell) writing into dir; returns its process id.
pid_t StartGenerator(const fs::path& dir, int jobs) {
  std::string program = GeneratorPath().string(), out = dir.string(), threads = std::to_string(jobs);
  pid_t pid = fork();
  if (pid == 0) {
    // Font libraries keep caches for the process lifetime; in a sanitizer build they would
    // read as leaks and fail the generator for nothing.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(program.c_str(), program.c_str(), "--out", out.c_str(), "--jobs", threads.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Relative path -> bytes of every file under dir.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadFile(e.path());
  return files;
}

void ExpectSameTrees(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b,
                     const std::string& what) {
  EXPECT_EQ(a.size(), b.size()) << what;
  for (const auto& [path, bytes] : a) {
    auto it = b.find(path);
    if (it == b.end()) {
      ADD_FAILURE() << what << ": " << path << " missing";
      continue;
    }
    EXPECT_TRUE(it->second == bytes) << what << ": " << path << " differs";
  }
}

TEST(Generator, TwoRunsWriteIdenticalBytes) {
  ASSERT_TRUE(fs::exists(GeneratorPath())) << GeneratorPath();
  fs::path base = fs::temp_directory_path() / ("hymnal_assetgen_" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::path one = base / "one", two = base / "two";
  // Different thread counts, so the order of the work differs between the runs.
  pid_t a = StartGenerator(one, 1 + int(std::max(1u, std::thread::hardware_concurrency()) / 2));
  pid_t b = StartGenerator(two, 2);
  ASSERT_EQ(Wait(a), 0);
  ASSERT_EQ(Wait(b), 0);
  auto treeOne = Tree(one);
  ASSERT_GT(treeOne.size(), 300u);
  ExpectSameTrees(treeOne, Tree(two), "second run");
  ExpectSameTrees(treeOne, Tree(ResourceDir()), "build resources");
  fs::remove_all(base);
}

}  // namespace

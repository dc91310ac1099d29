// The real program's simulated ad network as a player meets it right after launch.
#include "app/program_dir_test.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

class AdsRunTest : public ProgramDirTest {};

TEST_F(AdsRunTest, FirstUnlockAfterLaunchPaysOutWhateverTheSeed) {
  // A locked mod, its UNLOCK button, the whole rewarded video, then the Play scene it opens.
  const std::string script = Write("unlock.txt",
                                   "3.0 click //hollow hymn green\n"
                                   "3.5 click //btnUnlock\n"
                                   "11.0 dump " +
                                       (dir / "after.json").string() + "\n11.1 quit\n");
  for (const char* seed : {"1", "7", "2026"}) {
    SCOPED_TRACE(seed);
    const std::string data = (dir / (std::string("data") + seed)).string();
    const std::string command = std::string("'") + HYMNAL_BINARY + "' --headless --ads sim --seed " + seed +
                                " --data-dir '" + data + "' --script '" + script + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("out.txt");
    const std::string dump = Read("after.json");
    EXPECT_NE(dump.find("\"scene\": \"PlayScene\""), std::string::npos) << dump.substr(0, 400);
  }
}

}  // namespace

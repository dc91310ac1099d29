// Pictures of the machine for a person to look at: written only when HYMNAL_PRIZE_SHOTS names a
// folder.
#include "prize_test_support.h"

#include <cstdlib>

namespace hymnal::test {
namespace {

TEST_F(SlotMachineTest, Screenshots) {
  const char* dir = std::getenv("HYMNAL_PRIZE_SHOTS");
  if (!dir) GTEST_SKIP() << "set HYMNAL_PRIZE_SHOTS to a folder to write the pictures";
  const std::string out = dir;
  machine->SetData(1, 0, 2, 3, nullptr);
  h->Seconds(1.0);
  EXPECT_TRUE(h->Screenshot(out + "/drum_at_rest.png"));
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  h->Seconds(0.4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(h->Screenshot(out + "/shake_" + std::to_string(i) + ".png"));
    h->Seconds(0.1);
  }
  h->Seconds(0.45);
  EXPECT_TRUE(h->Screenshot(out + "/capsule_dropping.png"));
  ASSERT_TRUE(WaitForWindow());
  h->Seconds(0.6);
  EXPECT_TRUE(h->Screenshot(out + "/reward_window.png"));
  ClaimWindow();
  ASSERT_TRUE(WaitForWindow());
  h->Seconds(0.6);
  EXPECT_TRUE(h->Screenshot(out + "/reward_window_background.png"));
}

}  // namespace
}  // namespace hymnal::test

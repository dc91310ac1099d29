/*
 * Checks both sides of the contract macros: a broken condition or null reference ends the process
 * with a message naming the culprit, while a kept one never evaluates its message expression.
 */
#include "platform/util/assert.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Assert, ABrokenContractLogsWhereAndWhyThenAborts) {
#ifdef HYMNAL_NO_ASSERTS
  GTEST_SKIP() << "contracts are compiled out";
#endif
  // The threadsafe style runs the test binary anew for each death check instead of only forking
  // it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int lanes = 5;
  EXPECT_DEATH(HYMNAL_ASSERT(lanes == 4, "four lanes expected"),
               R"(assert_test\.cpp:[0-9]+: `lanes == 4` failed: four lanes expected)");
  const int* present = &lanes;
  const int* missing = nullptr;
  EXPECT_DEATH(HYMNAL_ASSERT_REFS("Probe", HYMNAL_REF(present), HYMNAL_REF(missing)),
               "Probe: the layout did not set missing");
}

TEST(Assert, AKeptContractCostsNoMessage) {
  int built = 0;
  auto message = [&] {
    ++built;
    return std::string("never needed");
  };
  HYMNAL_ASSERT(built == 0, message());
  const int lanes = 4;
  const int* present = &lanes;
  HYMNAL_ASSERT_REFS("Probe", HYMNAL_REF(present));
  EXPECT_EQ(built, 0);
}

}  // namespace
}  // namespace platform

// The typed settings store: get-with-default, set, delete, the independence of the per-type
// lists, the key-value list operations and the record's file.
#include "nib/player_prefs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "nib_test_support.h"

namespace {

using Nib::PlayerPrefs;

// The store is one instance shared by the whole process, so it is forgotten on both sides of each
// test; otherwise keys of one test would show up in the next.
class Prefs : public nibtest::StoreTest {
 protected:
  // The base class goes first: it sets the default Device and starts the engine on an empty
  // directory, which the next use of the store then works with.
  void SetUp() override {
    StoreTest::SetUp();
    PlayerPrefs::ResetInstance();
  }
  void TearDown() override {
    PlayerPrefs::ResetInstance();
    StoreTest::TearDown();
  }
};

TEST_F(Prefs, GetCreatesTheKeyWithItsDefaultOnce) {
  Nib::Device device;
  device.logType = static_cast<int>(Nib::LogType::Info);
  UseDevice(device);
  nibtest::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("lives", 7), 7);
  // The first call stored 7, so the new default 9 is ignored and no second "Created key" line
  // appears.
  EXPECT_EQ(PlayerPrefs::GetInt("lives", 9), 7);
  EXPECT_EQ(PlayerPrefs::instance().Int.Keys, std::vector<std::string>{"lives"});
  EXPECT_EQ(log.Count(spdlog::level::info, "[PlayerPrefs]Created key [lives]"), 1);

  EXPECT_EQ(PlayerPrefs::GetFloat("speed", 1.5f), 1.5f);
  EXPECT_TRUE(PlayerPrefs::GetBool("shown", true));
  EXPECT_EQ(PlayerPrefs::GetString("name", "kit"), "kit");
  EXPECT_EQ(PlayerPrefs::GetString("name", "other"), "kit");
}

TEST_F(Prefs, CreatedKeyIsNotLoggedWithoutInfo) {
  // The capture lowers the logger to Debug, so a missing line here comes from the store's own log
  // setting and not from the logger's level.
  nibtest::LogCapture log;
  PlayerPrefs::GetInt("quiet", 1);
  EXPECT_FALSE(log.Contains("[PlayerPrefs]"));
}

TEST_F(Prefs, SetStoresOnceAndChangesInPlace) {
  PlayerPrefs::SetInt("coins", 3);
  PlayerPrefs::SetInt("coins", 4);
  const auto& list = PlayerPrefs::instance().Int;
  EXPECT_EQ(list.Keys.size(), 1u);
  EXPECT_EQ(list.Values, std::vector<int>{4});
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 4);
}

TEST_F(Prefs, SameKeyInTwoTypesHoldsTwoValues) {
  PlayerPrefs::SetInt("k", 5);
  PlayerPrefs::SetString("k", "five");
  PlayerPrefs::SetBool("k", true);
  EXPECT_EQ(PlayerPrefs::GetInt("k", 0), 5);
  EXPECT_EQ(PlayerPrefs::GetString("k", ""), "five");
  EXPECT_TRUE(PlayerPrefs::GetBool("k", false));
  // The float list has no "k" yet, so the default comes back, although three other lists hold that
  // key.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);  // a new key of its own type
}

TEST_F(Prefs, DeleteKeyEmptiesEveryListHoldingIt) {
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::SetFloat("k", 1.0f);
  // InitKey puts the entry straight into its list; the deletion below has to reach this list as
  // well as the int and float ones.
  PlayerPrefs::instance().Vector3.InitKey("k", glm::vec3(1, 2, 3));
  PlayerPrefs::SetInt("other", 2);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_FALSE(PlayerPrefs::instance().Vector3.HasKey("k"));
  EXPECT_TRUE(PlayerPrefs::HasKey("other"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

TEST(KeyValuePair, ListOperations) {
  // A bare list needs no engine or file. The repeated "a" shows which entry each operation picks:
  // Get takes the first, Set changes both, and Delete drops index 2 together with its value.
  Nib::PrefsType::IntPrefs list;
  list.Keys = {"a", "b", "a"};
  list.Values = {1, 2, 3};
  EXPECT_EQ(list.Get("a"), 1);  // the first entry
  EXPECT_THROW(list.Get("missing"), std::out_of_range);
  list.Set("a", 9);  // every entry of the key
  EXPECT_EQ(list.Values, (std::vector<int>{9, 2, 9}));
  list.Set("missing", 4);  // not added
  EXPECT_FALSE(list.HasKey("missing"));
  list.Delete("a");  // the last entry of the key
  EXPECT_EQ(list.Keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.Values, (std::vector<int>{9, 2}));
  list.Delete("missing");
  EXPECT_EQ(list.Keys.size(), 2u);
  list.Clear();
  EXPECT_TRUE(list.Keys.empty() && list.Values.empty());
}

TEST_F(Prefs, EveryListReachesTheFileAndComesBack) {
  auto& p = PlayerPrefs::instance();
  PlayerPrefs::SetInt("i", -4);
  PlayerPrefs::SetString("s", "t\"x");
  // The fractions used here, 0.25 and 0.5, are exact in binary, so the values read back can be
  // compared with ==.
  PlayerPrefs::SetFloat("f", 0.25f);
  PlayerPrefs::SetBool("b", true);
  p.Quaternion.InitKey("q", glm::quat(1, 0, 0, 0));
  p.Vector2.InitKey("v2", glm::vec2(1, 2));
  p.Vector3.InitKey("v3", glm::vec3(1, 2, 3));
  p.Sprite.InitKey("sp", {"UI/icon#Dad"});
  p.Color.InitKey("c", glm::vec4(1, 0.5f, 0, 1));
  p.Color32.InitKey("c32", glm::u8vec4(255, 128, 0, 255));
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string json = nibtest::ReadBytes(PathOf("(Nib.PlayerPrefs).ea"));
  EXPECT_TRUE(json.starts_with(R"({"Int":{"Keys":["i"],"Values":[-4]},"String":{"Keys":["s"])")) << json;

  // Forgetting the instance makes the next access read the file. The defaults passed below differ
  // from the saved values, so a lost key cannot pass for a restored one.
  PlayerPrefs::ResetInstance();
  Restart();
  auto& back = PlayerPrefs::instance();
  EXPECT_EQ(PlayerPrefs::GetInt("i", 0), -4);
  EXPECT_EQ(PlayerPrefs::GetString("s", ""), "t\"x");
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 0), 0.25f);
  EXPECT_TRUE(PlayerPrefs::GetBool("b", false));
  EXPECT_EQ(back.Quaternion.Get("q"), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(back.Vector2.Get("v2"), glm::vec2(1, 2));
  EXPECT_EQ(back.Vector3.Get("v3"), glm::vec3(1, 2, 3));
  EXPECT_EQ(back.Sprite.Get("sp").path, "UI/icon#Dad");
  EXPECT_EQ(back.Color.Get("c"), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(back.Color32.Get("c32"), glm::u8vec4(255, 128, 0, 255));
}

// One bad entry costs only itself: the others are kept, the file as it was is kept aside and
// the entries that read are saved in its place.
TEST_F(Prefs, BadEntriesAreLeftOutAndTheRestIsKept) {
  const std::string file = "(Nib.PlayerPrefs).ea";
  // Six faults, one for each way an entry can fail: a wrong value type, a wrong key type, a list
  // that is no object, a key without a value, keys that are no array, and a colour channel out of
  // range.
  const std::string bytes = R"({"Int":{"Keys":["a","b","c"],"Values":[1,"two",3]},)"
                            R"("String":{"Keys":["s",5],"Values":["x","y"]},)"
                            R"("Float":"oops",)"
                            R"("Bool":{"Keys":["t","u"],"Values":[true]},)"
                            R"("Vector2":{"Keys":"v","Values":[]},)"
                            R"("Color32":{"Keys":["c"],"Values":[{"r":300}]}})";
  // Written before the first access to the instance, since that access is what loads the file.
  nibtest::WriteBytes(PathOf(file), bytes);
  nibtest::LogCapture log;
  auto& p = PlayerPrefs::instance();
  // "b" goes together with its value "two", so the remaining keys and values still line up by
  // index.
  EXPECT_EQ(p.Int.Keys, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(p.Int.Values, (std::vector<int>{1, 3}));
  EXPECT_EQ(PlayerPrefs::GetString("s", ""), "x");
  EXPECT_TRUE(PlayerPrefs::GetBool("t", false));
  // HasKey is asked because GetBool would create the missing key.
  EXPECT_FALSE(PlayerPrefs::HasKey("u"));
  EXPECT_TRUE(p.Color32.Keys.empty());
  // All six faults share a single error line.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(
      log.Contains(PathOf(file).string() +
                   ": 6 unreadable entries left out (Int.Values[1] (key \"b\") is "
                   "not a 32-bit integer; String.Keys[1] is not a string; Float is not an object of keys "
                   "and values; Bool.Keys[1] has no value; Vector2.Keys is not an array; Color32.Values[0] "
                   "(key \"c\").r is not an integer from 0 to 255)"))
      << log.Lines().back();

  auto aside = KeptAside(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(nibtest::ReadBytes(aside[0]), bytes);
  // The next run reads the saved entries without a complaint and keeps nothing more aside.
  PlayerPrefs::ResetInstance();
  Restart();
  // Drops the error of the first load, so the count below covers only the load that GetInt
  // triggers.
  log.Clear();
  EXPECT_EQ(PlayerPrefs::GetInt("c", 0), 3);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(KeptAside(file).size(), 1u);
}

}  // namespace

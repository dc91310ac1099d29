// The token balance: every change is stored before it is signalled, a spend that cannot be
// paid or stored changes nothing, and a spend stores what it bought with the balance.
#include "services/tokens.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "services/signals.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

namespace hymnal {
namespace {

using platform::SignalHub;

class TokensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::GachaToken = 5;
    // What a counter would read at the signal: the live balance and the stored one.
    SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, [this] {
      seen.push_back({GameConfig::GachaToken, store().GetInt(StoredKeys::GACHA_TOKEN, -1)});
    });
  }
  void TearDown() override {
    SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this);
    GameConfig::ResetToDefaults();
  }
  platform::Prefs& store() { return h.engine().prefs(); }
  // Makes the store refuse any new row under key, as a full disk would.
  void Refuse(const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().path().c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                            "' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  struct Seen {
    int live, stored;
    bool operator==(const Seen&) const = default;
  };
  platform::SceneHarness h;
  std::vector<Seen> seen;
};

TEST_F(TokensTest, EarningStoresThenSignals) {
  EXPECT_TRUE(Tokens::Add(2));
  EXPECT_TRUE(Tokens::Add(15));
  EXPECT_EQ(Tokens::Count(), 22);
  EXPECT_EQ(seen, (std::vector<Seen>{{7, 7}, {22, 22}}));

  GameConfig::GachaToken = INT_MAX - 1;
  EXPECT_TRUE(Tokens::Add(5));
  EXPECT_EQ(store().GetInt(StoredKeys::GACHA_TOKEN), INT_MAX);

  seen.clear();
  EXPECT_FALSE(Tokens::Add(-2));
  EXPECT_EQ(Tokens::Count(), INT_MAX);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TokensTest, SpendingStoresTheBalanceAndThePurchaseTogether) {
  const platform::Prefs::IntEntries bought = {{StoredKeys::NoteUnlock(3), 1}, {StoredKeys::NOTE, 3}};
  EXPECT_TRUE(Tokens::TrySpend(5, bought));
  EXPECT_EQ(Tokens::Count(), 0);
  EXPECT_EQ(store().GetInt(StoredKeys::NoteUnlock(3)), 1);
  EXPECT_EQ(store().GetInt(StoredKeys::NOTE), 3);
  EXPECT_EQ(seen, (std::vector<Seen>{{0, 0}}));
  EXPECT_TRUE(Tokens::TrySpend(0));
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TokensTest, SpendThatCannotBePaidOrStoredChangesNothing) {
  store().SetInt(StoredKeys::GACHA_TOKEN, 5);
  const platform::Prefs::IntEntries bought = {{StoredKeys::NoteUnlock(3), 1}};
  EXPECT_FALSE(Tokens::TrySpend(6, bought));
  EXPECT_FALSE(Tokens::TrySpend(-1, bought));
  Refuse(StoredKeys::NoteUnlock(3));
  EXPECT_FALSE(Tokens::TrySpend(5, bought));
  EXPECT_EQ(Tokens::Count(), 5);
  EXPECT_EQ(store().GetInt(StoredKeys::GACHA_TOKEN), 5);
  EXPECT_FALSE(store().HasKey(StoredKeys::NoteUnlock(3)));
  EXPECT_TRUE(seen.empty());
}

// Any balance the store may hold, at either end of the int range: the stored balance never
// wraps to the other end.
TEST_F(TokensTest, BalanceAtTheLimitsNeverWraps) {
  struct Case {
    int balance;
    int earn;   // earned when >= 0
    int spend;  // else spent
    int stored;
    bool done;
  };
  const Case cases[] = {
      {INT_MAX, 1, -1, INT_MAX, true},  // a win at the top stays at the top
      {INT_MAX, INT_MAX, -1, INT_MAX, true}, {INT_MAX - 1, 5, -1, INT_MAX, true},
      {INT_MIN, INT_MAX, -1, -1, true},  // a broken negative balance is summed, not wrapped
      {-5, INT_MAX, -1, INT_MAX - 5, true},  {INT_MIN, -1, 0, INT_MIN, false},  // short of even nothing
      {INT_MAX, -1, INT_MAX, 0, true},       {0, -1, INT_MAX, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.balance << (c.earn >= 0 ? " + " : " - ")
                                      << (c.earn >= 0 ? c.earn : c.spend));
    GameConfig::GachaToken = c.balance;
    store().SetInt(StoredKeys::GACHA_TOKEN, c.balance);
    const bool done = c.earn >= 0 ? Tokens::Add(c.earn) : Tokens::TrySpend(c.spend);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(Tokens::Count(), c.stored);
    EXPECT_EQ(store().GetInt(StoredKeys::GACHA_TOKEN), c.stored);
  }
}

// The player keeps what was earned for the session; the failure is reported, not hidden.
TEST_F(TokensTest, EarningTheStoreRefusesIsReported) {
  Refuse(StoredKeys::GACHA_TOKEN);
  EXPECT_FALSE(Tokens::Add(2));
  EXPECT_EQ(Tokens::Count(), 7);
  EXPECT_EQ(seen, (std::vector<Seen>{{7, -1}}));
}

// An earning that settles something (a refund closing a record) stores both or neither.
TEST_F(TokensTest, EarningStoresWhatItSettlesInTheSameTransaction) {
  EXPECT_TRUE(Tokens::Add(60, {{"settled", 1}}));
  EXPECT_EQ(store().GetInt("settled"), 1);
  EXPECT_EQ(seen, (std::vector<Seen>{{65, 65}}));

  Refuse("refused");
  EXPECT_FALSE(Tokens::Add(2, {{"refused", 1}}));
  EXPECT_EQ(Tokens::Count(), 67);
  EXPECT_EQ(store().GetInt(StoredKeys::GACHA_TOKEN), 65);
  EXPECT_FALSE(store().HasKey("refused"));
}

}  // namespace
}  // namespace hymnal

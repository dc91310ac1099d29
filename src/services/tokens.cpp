/*
 * Earning and spending build one batch of entries, the caller's own first and the new balance
 * last, and hand it to the store in a single SetInts call. They differ in order: Add changes the
 * live balance before the write and signals either way, while TrySpend writes first and touches
 * the live balance only after the store accepted.
 */
#include "services/tokens.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/signals/signal_hub.h"
#include "platform/util/log.h"
#include "services/signals.h"

#include <algorithm>
#include <climits>

namespace hymnal::Tokens {

namespace {
// a + b held to the int range, whatever the stored balance: a balance at a limit stays there.
int SaturatedSum(long long a, long long b) {
  // The sum is taken in long long, so two int values cannot overflow before the clamp: INT_MAX and
  // 5 give INT_MAX.
  return static_cast<int>(std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}
}  // namespace

int Count() { return GameConfig::GachaToken; }

bool Add(int n) { return Add(n, {}); }

bool Add(int n, const platform::Prefs::IntEntries& alsoStore) {
  if (n < 0) {
    platform::Log::Error("tokens", "cannot earn {} tokens", n);
    return false;
  }
  GameConfig::GachaToken = SaturatedSum(GameConfig::GachaToken, n);
  platform::Prefs::IntEntries entries = alsoStore;
  entries.emplace_back(StoredKeys::GACHA_TOKEN, GameConfig::GachaToken);
  const bool stored = Store().SetInts(entries);
  if (stored) platform::Log::Info("tokens", "earned {}, balance {} stored", n, GameConfig::GachaToken);
  // Raised even after a refused write, because the live balance has changed and the displays must
  // follow it.
  platform::SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();
  return stored;
}

bool TrySpend(int cost, const platform::Prefs::IntEntries& alsoStore) {
  if (cost < 0) {
    platform::Log::Error("tokens", "cannot spend {} tokens", cost);
    return false;
  }
  if (GameConfig::GachaToken < cost) return false;
  const int balance = SaturatedSum(GameConfig::GachaToken, -static_cast<long long>(cost));
  platform::Prefs::IntEntries entries = alsoStore;
  entries.emplace_back(StoredKeys::GACHA_TOKEN, balance);
  // The live balance is still untouched here, so a refused write needs no rollback.
  if (!Store().SetInts(entries)) return false;
  GameConfig::GachaToken = balance;
  platform::Log::Info("tokens", "spent {}, balance {} stored", cost, balance);
  platform::SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();
  return true;
}

}  // namespace hymnal::Tokens

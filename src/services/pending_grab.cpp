/*
 * Keeps one paid but unsettled grab in the stored preferences and settles it on request. The entry
 * builders return key and value pairs instead of writing them, so that the payment or refund can
 * store them together with the token change. Finish reads the record and takes one of four ways
 * out, each of which also removes it, so a second call finds nothing and pays nothing twice.
 */
#include "services/pending_grab.h"

#include "config/stored_keys.h"
#include "platform/signals/signal_hub.h"
#include "platform/util/log.h"
#include "services/prize_keys.h"
#include "services/signals.h"
#include "services/tokens.h"

#include <algorithm>

namespace hymnal::PendingGrab {

platform::Prefs::IntEntries RecordEntries(const Grab& grab) {
  return {{StoredKeys::PENDING_GRAB_TYPE, grab.type},
          {StoredKeys::PENDING_GRAB_ID, grab.id},
          {StoredKeys::PENDING_GRAB_OWNED, grab.owned ? 1 : 0}};
}

platform::Prefs::IntEntries ClearEntries() {
  // Marking the type is enough: Read checks it first, so a stale id or owned flag is not looked
  // at.
  return {{StoredKeys::PENDING_GRAB_TYPE, StoredKeys::PENDING_GRAB_NONE}};
}

std::optional<Grab> Read() {
  platform::Prefs& store = Store();
  const int type = store.GetInt(StoredKeys::PENDING_GRAB_TYPE, StoredKeys::PENDING_GRAB_NONE);
  // TYPES is 4, so only 0 to 3 count as a grab; any other stored number reads as none pending.
  if (type < 0 || type >= PrizeKeys::TYPES) return std::nullopt;
  return Grab{type, store.GetInt(StoredKeys::PENDING_GRAB_ID, 0),
              store.GetInt(StoredKeys::PENDING_GRAB_OWNED, 0) == 1};
}

void Clear() { Store().SetInts(ClearEntries()); }

bool Finish() {
  const std::optional<Grab> grab = Read();
  if (!grab) return false;
  if (grab->owned) {
    const int refund = PrizeKeys::DismantleRefund(grab->type);
    // Refund and removal go in together: a duplicate background adds 60 tokens and clears the
    // record in the same call, so an interruption cannot leave it to be refunded again.
    Tokens::Add(refund, ClearEntries());
    platform::Log::Info("gacha", "finished an unsettled grab: duplicate of type {} id {} dismantled for {}",
                        grab->type, grab->id, refund);
    return true;
  }
  const std::string key = PrizeKeys::OwnedKey(grab->type, grab->id);
  // There is no key to store the prize under, so the record is dropped; left in place, it would
  // turn up again at each call.
  if (key.empty()) {
    Clear();
    platform::Log::Error("gacha", "dropped an unsettled grab of song {}: not in the catalogue", grab->id);
    return true;
  }
  // The reward window stores the prize at its reveal, before the record is removed: a prize
  // found owned was shown, and only the record is left.
  if (Store().GetInt(key, 0) == 1) {
    Clear();
    platform::Log::Info("gacha", "finished an unsettled grab: type {} id {} was stored already", grab->type,
                        grab->id);
    return true;
  }
  platform::Prefs::IntEntries entries = ClearEntries();
  entries.emplace_back(key, 1);
  Store().SetInts(entries);
  std::vector<int>& newItems = PrizeKeys::NewItems(grab->type);
  if (std::find(newItems.begin(), newItems.end(), grab->id) == newItems.end()) newItems.push_back(grab->id);
  // Sent after the list has changed, so listeners that read it find the new item.
  platform::SignalHub::Get<UpdateListNewItemSignal>().Dispatch();
  platform::Log::Info("gacha", "finished an unsettled grab: type {} id {} stored as owned", grab->type, grab->id);
  return true;
}

}  // namespace hymnal::PendingGrab

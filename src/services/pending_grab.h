#pragma once
// A claw-crane grab that is paid but whose prize is not settled yet. The record is written in
// the same transaction as the payment and removed in the same transaction as what settles it
// (the dismantle refund of a duplicate), or right after a new prize is stored as owned. A grab
// cut short (the scene left, the program closed or killed) is finished at the next entry to
// the gacha scene or the next launch, so paid tokens are never lost.
//
//   Tokens::TrySpend(10, PendingGrab::RecordEntries({type, id, owned}));
//   Tokens::Add(refund, PendingGrab::ClearEntries());
#include "platform/storage/prefs.h"

#include <optional>

namespace hymnal::PendingGrab {

struct Grab {
  int type = 0;
  int id = 0;
  bool owned = false;  // the prize was owned at the press: a duplicate
  bool operator==(const Grab&) const = default;
};

// The keys that record the grab, for the payment's transaction.
platform::Prefs::IntEntries RecordEntries(const Grab& grab);
// The keys that mark no grab pending, for the settling transaction.
platform::Prefs::IntEntries ClearEntries();

// The grab on record, if any.
std::optional<Grab> Read();
// Removes the record (after a new prize was stored).
void Clear();

// Settles a grab on record: a new prize is stored as owned and joins its list of new items
// (no equipping; one the window stored already is left as it is); a duplicate pays its
// dismantle refund. One log line. False when none was pending.
bool Finish();

}  // namespace hymnal::PendingGrab

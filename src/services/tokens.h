#pragma once
// The one owner of the token balance. Every earning and every spending goes through here: it
// changes GameConfig::GachaToken, stores "GachaToken" in the same step and then raises
// UpdateGachaTokenSignal, so a quit or a crash never loses a change the player has seen.
// Counters only display the balance.
//
//   Tokens::Add(UNLOCK_TOKENS);
//   if (!Tokens::TrySpend(NOTE_PRICE, {{StoredKeys::NoteUnlock(3), 1}}))
//     SignalHub::Get<NotEnoughTokenSignal>().Dispatch();
#include "platform/storage/prefs.h"

namespace hymnal::Tokens {

// The live balance.
int Count();

// Earns n tokens (n >= 0; the balance stops at INT_MAX). The balance changes for the session
// even when the store refuses the write (reported by the store, and false here): the next
// stored change writes the whole balance again.
bool Add(int n);
// Earns n tokens and stores alsoStore (what the earning settles) with the new balance in one
// transaction. When the store refuses it, the balance still changes for the session and
// alsoStore is not written.
bool Add(int n, const platform::Prefs::IntEntries& alsoStore);

// Spends cost tokens if the balance holds them, storing the new balance and alsoStore (what the
// tokens bought) in one transaction. False, with nothing changed, stored or signalled, when the
// balance is short, the cost is negative or the store refuses the transaction.
bool TrySpend(int cost, const platform::Prefs::IntEntries& alsoStore = {});

}  // namespace hymnal::Tokens

#pragma once
// The game's eleven event signals, each one process-wide instance on the signal hub:
//   platform::SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();
// Listeners register in the creation or enable step of their object and remove themselves in
// the matching destroy or disable step.
#include "platform/render/texture.h"
#include "platform/signals/signal_hub.h"

#include <string>

namespace hymnal {

class NoteItem;       // a falling battle note (battle)
class SelectModItem;  // a mod entry of the selection list (select)

// A mod was unlocked; mod entries re-read their lock state.
class UpdateUISignal : public platform::Signal<> {};
// The lists of newly won items of GameConfig changed; badges re-read them.
class UpdateListNewItemSignal : public platform::Signal<> {};
// GameConfig::GachaToken changed; counters and buttons re-read it.
class UpdateGachaTokenSignal : public platform::Signal<> {};
// A purchase failed for lack of tokens; the get-token popup opens.
class NotEnoughTokenSignal : public platform::Signal<> {};
// A battle note was spawned and initialised.
class AddNewNoteSignal : public platform::Signal<NoteItem*> {};
// A battle note left the screen unhit (lane 0-3).
class RemoveNoteSignal : public platform::Signal<int> {};
// The tail of a held battle note reached its end line (lane 0-3).
class OnEatLongNoteSignal : public platform::Signal<int> {};
// A battle note carrying a character swap crossed its trigger line (character name).
class SwapBfCharSignal : public platform::Signal<std::string> {};
// A mod entry was chosen in the selection list (mod key, its icon).
class OnSelectModItemClick : public platform::Signal<std::string, platform::SpritePtr> {};
// A mod entry asks for its music preview between two times (mod key, start s, end s).
class OnModItemPlayBgMusic : public platform::Signal<std::string, float, float> {};
// Tells every mod entry which one is now chosen.
class OnUnlockPlayPanelHide : public platform::Signal<SelectModItem*> {};

}  // namespace hymnal

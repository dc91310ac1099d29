/*
 * Keeps one mod's entry in step with the stored unlocks, the new-song list and the current choice.
 * Entries don't know each other: a click tints its own entry and dispatches signals, and the
 * others, subscribed since Awake, reset themselves on the last one. Awake must come before Start,
 * which already refreshes the entry and may click it.
 */
#include "select/select_mod_item.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/util/assert.h"
#include "services/signals.h"
#include "shell/scene_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

using platform::SignalHub;

const std::string& SelectModItem::key() const { return gameObject()->name; }

platform::Image* SelectModItem::background() const { return gameObject()->GetComponent<platform::Image>(); }

void SelectModItem::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(imgNewSong), HYMNAL_REF(overlay), HYMNAL_REF(icon));
  // Fallback for an entry whose builder set no plain picture; it must be taken before any Tint
  // swaps the icon's sprite.
  if (!plainIcon) plainIcon = icon->sprite;
  SignalHub::Get<UpdateUISignal>().AddListener(this, &SelectModItem::UpdateUI);
  SignalHub::Get<hymnal::OnUnlockPlayPanelHide>().AddListener(this, &SelectModItem::OnUnlockPlayPanelHide);
  if (auto* button = gameObject()->GetComponent<platform::Button>()) {
    // The handler goes through a handle and checks it, so a tap does nothing once the entry is
    // gone.
    platform::Handle<SelectModItem> self(this);
    button->AddListener([self] {
      if (SelectModItem* item = self.Get()) item->OnClick();
    });
  }
}

// Mirrors the two subscriptions of Awake; a signal dispatched later would otherwise call into a
// destroyed entry.
void SelectModItem::OnDestroy() {
  SignalHub::Get<UpdateUISignal>().RemoveListener(this, &SelectModItem::UpdateUI);
  SignalHub::Get<hymnal::OnUnlockPlayPanelHide>().RemoveListener(this, &SelectModItem::OnUnlockPlayPanelHide);
}

void SelectModItem::Start() {
  if (transform()->childCount() > 1) overlay = transform()->GetChild(1)->gameObject();
  UpdateUI();
  // The mod last played is chosen on arrival, unless an imported song was (its entry chooses itself).
  if (key() == GameConfig::SelectedModKey() && GameConfig::SelectingImportedSong.empty()) OnClick();
}

// A stored value of 0, also the default for a mod with no record, means locked. The badge is
// driven by the mod's index in listSong: finding it in listNewSongs uses it up and lights the
// badge, which later refreshes leave on. A key outside listSong gets just the overlay.
void SelectModItem::UpdateUI() {
  overlay->SetActive(Store().GetInt(StoredKeys::ModUnlock(key()), 0) == 0);
  auto& songs = GameConfig::listSong;
  auto at = std::find(songs.begin(), songs.end(), key());
  if (at == songs.end()) return;
  const int index = static_cast<int>(at - songs.begin());
  auto& fresh = GameConfig::listNewSongs;
  if (auto seen = std::find(fresh.begin(), fresh.end(), index); seen != fresh.end()) {
    fresh.erase(seen);
    imgNewSong->SetActive(true);
  }
}

void SelectModItem::OnClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->overlayIcon->sprite = plainIcon;
  Tint(CHOSEN_ICON, CHOSEN_BACKGROUND);
  const std::string mod = key();  // the listeners may not keep a reference to the name
  platform::SpritePtr sprite = plainIcon;
  SignalHub::Get<OnModItemPlayBgMusic>().Dispatch(mod, startTime, endTime);
  SignalHub::Get<OnSelectModItemClick>().Dispatch(mod, sprite);
  SignalHub::Get<hymnal::OnUnlockPlayPanelHide>().Dispatch(this);
}

void SelectModItem::OnUnlockPlayPanelHide(SelectModItem* item) {
  // The clicked entry receives its own signal as well; this test keeps its chosen tint.
  if (item != this) Tint(OTHER_ICON, OTHER_BACKGROUND);
}

void SelectModItem::Tint(const glm::vec4& iconColour, const glm::vec4& backgroundColour) {
  // The icon colour doubles as the state flag, so CHOSEN_ICON must be passed exactly for the ink
  // picture to appear.
  const bool chosen = iconColour == CHOSEN_ICON;
  icon->sprite = chosen && chosenIcon ? chosenIcon : plainIcon;
  icon->color = iconColour;
  if (platform::Image* back = background()) back->color = backgroundColour;
}

// The references are checked here, so a dump also works before they are set.
std::string SelectModItem::DumpState() const {
  return nlohmann::json{{"startTime", startTime},
                        {"endTime", endTime},
                        {"locked", overlay && overlay->activeSelf()},
                        {"newBadge", imgNewSong && imgNewSong->activeSelf()}}
      .dump();
}

}  // namespace hymnal

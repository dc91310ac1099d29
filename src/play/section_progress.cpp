// Progress by sections: the sections each side has reached, the completion popup and the
// background music that finishing both sides unlocks.
#include "play/play_scene_controller.h"

#include "config/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "services/tokens.h"

#include <algorithm>

namespace hymnal {

void PlaySceneController::AddTokens(int tokens) { Tokens::Add(tokens); }

// Runs before ResetSection in both section routines: that call wraps a currentSection past the
// last row to 0, and the end of the side would go unnoticed here.
void PlaySceneController::UpdateProgress() {
  platform::Prefs& store = Store();
  // Taking the maximum keeps the progress when an earlier row is played again.
  if (turnOnBf) {
    lastestBfSection = std::max(lastestBfSection, currentSection);
  } else {
    lastestDadSection = std::max(lastestDadSection, currentSection);
  }

  const int dadSections = static_cast<int>(song.dadNotes.size());
  const int bfSections = static_cast<int>(song.bfNotes.size());
  // A side without rows has nothing to finish: a chart without notes pays nothing.
  const bool visibleSideHasRows = !currentCharaterNotes.empty();
  // A side is complete when its value equals the row count, one past the last index: with 5 rows
  // that is 5, not 4. A side without rows is complete at 0.
  const bool bothComplete = lastestDadSection == dadSections && lastestBfSection == bfSections;
  if (visibleSideHasRows && bothComplete && store.GetInt(StoredKeys::UnlockBgMusic(ModKey()), 0) == 0) {
    OnPauseClick();
    UnlockBgMusic();
  } else if (visibleSideHasRows) {
    platform::SpritePtr icon;
    bool finished = false;
    if (turnOnBf && currentSection == bfSections) {
      icon = bfIcon;
      finished = true;
    } else if (!turnOnBf && currentSection == dadSections &&
               store.GetInt(StoredKeys::UnlockBf(ModKey()), 0) == 1) {
      icon = dadIcon;
      finished = true;
    }
    if (finished) {
      OnPauseClick();
      // While this popup is active, AutoPlayNextSection returns without playing the next row.
      if (completeSectionPopup) completeSectionPopup->SetActive(true);
      if (iconSectionComplete) {
        iconSectionComplete->SetSprite(icon);
        iconSectionComplete->SetNativeSize();
      }
      AddTokens(UNLOCK_TOKENS);
    }
  }

  // Written from the fields that hold the maximum, not from currentSection, which OnPauseClick may
  // have wrapped to 0 by now.
  store.SetInt(StoredKeys::LastestDadSection(ModKey()), lastestDadSection);
  store.SetInt(StoredKeys::LastestBfSection(ModKey()), lastestBfSection);
}

void PlaySceneController::OnCompleteSectionOkClick() {
  if (completeSectionPopup) completeSectionPopup->SetActive(false);
}

}  // namespace hymnal

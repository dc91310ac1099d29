/*
 * Presents a won prize, records it as owned and puts everything back when the player claims it.
 * ShowReward keeps the prize and its callback and starts OnShow, which borrows the prize object,
 * moves it to the target, plays its animation, then reveals the claim button and stores ownership.
 * Hide equips the prize if the toggle asks for it, returns the object to the parent and pose saved
 * by OnShow, and calls back. A won song that is to be equipped leaves for the Play scene instead.
 */
#include "prizes/reward_window.h"

#include "charts/icon_lookup.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/scene_loader.h"

#include <algorithm>

namespace hymnal::PrizeBooth {
namespace {

platform::Prefs& Store() { return platform::Engine::Current().prefs(); }

// Drops every copy of the id; an id that is not in the list changes nothing.
void Remove(std::vector<int>& list, int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

void SetActive(platform::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void PlayIfPresent(platform::GameObject* object, const std::string& state) {
  auto* animator = object ? object->GetComponent<platform::Animator>() : nullptr;
  if (animator && animator->HasState(state)) animator->Play(state);
}

}  // namespace

void RewardWindow::Awake() {
  // A source for the scene name that was set beforehand is kept; the active scene is only the
  // default.
  if (!activeSceneName) activeSceneName = [] { return platform::SceneManager::ActiveSceneName(); };
  if (tglEquipt) {
    platform::Handle<RewardWindow> self(this);
    tglEquipt->onValueChanged.push_back([self](bool on) {
      if (RewardWindow* w = self.Get()) w->OnTglEquiptValueChange(on);
    });
  }
}

bool RewardWindow::InGacha() const { return activeSceneName && activeSceneName() == GACHA_SCENE; }

void RewardWindow::ShowReward(platform::GameObject* object, std::function<void()> complete, int type, int id) {
  // While a prize is still being presented, a further call is dropped whole: its callback is not
  // kept and the listeners are not told.
  if (rewardCoroutine.IsRunning()) return;
  for (auto& listener : onShown) listener();
  rewardObject = object;
  onComplete = std::move(complete);
  rewardType = type;
  rewardId = id;
  if (group) {
    group->alpha = 1.0f;
    group->blocksRaycasts = true;
  }
  rewardCoroutine = StartRoutine(OnShow());
}

platform::Routine RewardWindow::OnShow() {
  SetActive(flares, false);
  SetActive(btnClaim, false);
  if (tglEquipt) tglEquipt->gameObject()->SetActive(false);
  if (!rewardObject) co_return;
  platform::Transform* prize = rewardObject->transform();
  // Parent and local scale are read before the move to this window, because keeping the world pose
  // can change the local scale. Hide needs the original values.
  initialRewardObjectParent = prize->parent();
  initialRewardScale = prize->localScale();
  prize->SetParent(transform(), true);
  if (rewardTargetPosition) prize->SetSiblingIndex(rewardTargetPosition->GetSiblingIndex() + 1);
  initialRewardPosition = prize->position();
  initialRewardRotation = prize->rotation();

  if (rewardTargetPosition) {
    const glm::vec3 targetPosition = rewardTargetPosition->position();
    const glm::quat targetRotation = rewardTargetPosition->rotation();
    const glm::vec3 targetScale = rewardTargetPosition->localScale();
    for (float t = 0.0f; t < 1.0f;) {
      // Progress is a share of moveDuration: at 0.5 seconds, a frame of 0.1 adds 0.2, so the move
      // takes five frames. A duration of zero or less gets there in one step, and k caps the last
      // overshoot at the target.
      t += moveDuration > 0.0f ? platform::Time::deltaTime() / moveDuration : 1.0f;
      const float k = std::min(t, 1.0f);
      prize->SetPosition(initialRewardPosition + (targetPosition - initialRewardPosition) * k);
      prize->SetRotation(glm::slerp(initialRewardRotation, targetRotation, k));
      prize->SetLocalScale(initialRewardScale + (targetScale - initialRewardScale) * k);
      co_await platform::NextFrame();
    }
  }

  for (auto& listener : onRewardAnimation) listener();
  PlayIfPresent(rewardObject, "Get reward");
  co_await platform::WaitSeconds{animationDuration};

  SetActive(flares, true);
  // Nothing waits between here and SetInts below, so the prize is already stored by the time a
  // claim can come in.
  SetActive(btnClaim, true);

  const std::string key = PrizeKeys::OwnedKey(rewardType, rewardId);
  if (InGacha()) {
    // Read before the store below writes 1 under the same key; afterwards every prize would look
    // owned and the toggle would stay hidden.
    const bool owned = !key.empty() && Store().GetInt(key, 0) == 1;
    if (tglEquipt) {
      tglEquipt->gameObject()->SetActive(!owned);
      // Set without notifying, so that showing the saved choice does not run
      // OnTglEquiptValueChange and write it again.
      tglEquipt->SetIsOnWithoutNotify(GameConfig::EquiptOnGacha);
    }
    LabelClaim(!owned && tglEquipt && tglEquipt->isOn());
  }
  if (!key.empty()) {
    // What the caller settles with the prize goes to the store in the same transaction.
    platform::Prefs::IntEntries entries =
        alsoStoreWithPrize ? alsoStoreWithPrize() : platform::Prefs::IntEntries{};
    entries.emplace_back(key, 1);
    Store().SetInts(entries);
  }

  // The claim button is already active during this fade, so Hide may stop the routine here.
  co_await ChangeVisibility(shineGroup, shineGroupAppearDuration, true);
  rewardCoroutine = {};
}

// Without equipping, the button reads "claim" in green. With it, a song gives "play" in yellow and
// the other types "cool!" in blue.
void RewardWindow::LabelClaim(bool equip) {
  const bool song = rewardType == REWARD_SONG;
  if (txtBtnClaim) txtBtnClaim->text = !equip ? "claim" : song ? "play" : "cool!";
  if (btnClaimImg) btnClaimImg->SetSprite(!equip ? greenBtn : song ? yellowBtn : blueBtn);
}

void RewardWindow::OnTglEquiptValueChange(bool value) {
  GameConfig::EquiptOnGacha = value;
  Store().SetInt(StoredKeys::EQUIPT_ON_GACHA, value ? 1 : 0);
  // The choice is saved in any case, but the label follows only while the toggle is visible.
  if (!tglEquipt || !tglEquipt->gameObject()->activeInHierarchy()) return;
  LabelClaim(value);
}

// Stores the prize as the current one of its kind and takes it off the list of new items. Songs
// fall through to the default because Hide deals with them.
void RewardWindow::Equip() {
  switch (rewardType) {
    case REWARD_BACKGROUND:
      Store().SetInt(StoredKeys::BACKGROUND, rewardId);
      Remove(GameConfig::listNewBg, rewardId);
      break;
    case REWARD_NOTE:
      Store().SetInt(StoredKeys::NOTE, rewardId);
      Remove(GameConfig::listNewNotes, rewardId);
      break;
    case REWARD_EFFECT:
      Store().SetInt(StoredKeys::EFFECT, rewardId);
      Remove(GameConfig::listNewEffects, rewardId);
      break;
    default: break;
  }
}

void RewardWindow::Hide() {
  if (InGacha() && tglEquipt && tglEquipt->isOn()) {
    // The scene change takes the place of closing the window, so the steps below, onComplete
    // included, are skipped.
    if (rewardType == REWARD_SONG) {
      GameConfig::TurnOnBf = false;
      GameConfig::SelectingModId = rewardId;
      GameConfig::SelectingImportedSong.clear();  // the won song is the one played
      Remove(GameConfig::listNewSongs, rewardId);
      if (SceneLoader* loader = SceneLoader::instance()) {
        if (loader->overlayIcon && rewardId >= 0 && rewardId < static_cast<int>(GameConfig::listChar.size()))
          loader->overlayIcon->SetSprite(GameUtils::LoadIcon(GameConfig::listChar[rewardId]));
        loader->LoadScene("PlayScene");
      }
      return;
    }
    Equip();
  }
  // Stopped before the fade-out, since a shine fade still running would go on writing the same
  // group's alpha.
  StopRoutine(rewardCoroutine);
  rewardCoroutine = {};
  if (group) {
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
  }
  StartRoutine(ChangeVisibility(shineGroup, 0.0f, false));
  if (rewardObject) {
    platform::Transform* prize = rewardObject->transform();
    // The parent comes first, so that the local scale set below applies under the original parent.
    prize->SetParent(initialRewardObjectParent, true);
    prize->SetPosition(initialRewardPosition);
    prize->SetRotation(initialRewardRotation);
    prize->SetLocalScale(initialRewardScale);
    PlayIfPresent(rewardObject, "Idle");
  }
  if (onComplete) {
    // Calls a copy, so the running function stays alive if it sets onComplete anew, as a call to
    // ShowReward does.
    std::function<void()> complete = onComplete;
    complete();
  }
}

platform::Routine RewardWindow::ChangeVisibility(platform::CanvasGroup* target, float duration, bool state) {
  if (!target) co_return;
  // Raycasts switch at once, while alpha follows over the duration: fading out, a quarter of the
  // way gives 0.75.
  target->blocksRaycasts = state;
  if (duration <= 0.0f) {
    target->alpha = state ? 1.0f : 0.0f;
    co_return;
  }
  for (float p = 0.0f; p < 1.0f;) {
    p = std::clamp(p + platform::Time::deltaTime() / duration, 0.0f, 1.0f);
    target->alpha = state ? p : 1.0f - p;
    if (p >= 1.0f) break;
    co_await platform::NextFrame();
  }
  target->alpha = state ? 1.0f : 0.0f;
}

}  // namespace hymnal::PrizeBooth

/*
 * Offers a prize for dismantling and pays its refund on the click. Show keeps the id and the
 * refund in rewardId and dismantleToken, which the preview routine and GetDismantleClick read
 * later, so Show has to come first. The drawing itself is left to HidePrize and ShowPrize.
 */
#include "prizes/dismantle_popup_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "services/pending_grab.h"
#include "services/prize_keys.h"
#include "services/tokens.h"

#include <nlohmann/json.hpp>

namespace hymnal::PrizeBooth {

void DismantlePopupController::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(frame), HYMNAL_REF(songReward), HYMNAL_REF(bgReward),
                     HYMNAL_REF(noteReward), HYMNAL_REF(effectReward), HYMNAL_REF(txtDismantleCount));
}

void DismantlePopupController::Show(int rewardType, int id) {
  rewardId = id;
  // Comes before the preview starts, because PlayPreviewEffect ends as soon as it finds the effect
  // inactive in the hierarchy.
  gameObject()->SetActive(true);
  if (rewardType >= 0 && rewardType < static_cast<int>(listFrameSprite.size()))
    frame->sprite = listFrameSprite[static_cast<size_t>(rewardType)];
  dismantleToken = PrizeKeys::DismantleRefund(rewardType);
  // Clears the view left by an earlier prize, which may be of another type.
  HidePrize(Display());
  ShowPrize(Display(), rewardType, id);
  if (rewardType == PrizeKeys::EFFECT) StartRoutine(PlayPreviewEffect(effectReward));
  txtDismantleCount->SetText("+" + std::to_string(dismantleToken));
  platform::Log::Info("gacha", "dismantle offered: type {} id {} for {}", rewardType, id, dismantleToken);
}

void DismantlePopupController::GetDismantleClick() {
  HidePrize(Display());
  gameObject()->SetActive(false);
  Tokens::Add(dismantleToken, PendingGrab::ClearEntries());
}

platform::Routine DismantlePopupController::PlayPreviewEffect(platform::Animator* effect) {
  while (effect->gameObject()->activeInHierarchy()) {
    co_await platform::WaitSeconds{1.0f};
    // Checked again because the popup can close during the wait.
    if (!effect->gameObject()->activeInHierarchy()) break;
    effect->Play(EffectState(rewardId));
  }
}

std::string DismantlePopupController::DumpState() const {
  return nlohmann::json{{"rewardId", rewardId}, {"dismantleToken", dismantleToken}}.dump();
}

}  // namespace hymnal::PrizeBooth

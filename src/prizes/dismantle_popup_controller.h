#pragma once
// The popup that turns a duplicate claw-crane prize into tokens: it shows the prize and its
// worth ("+" and the refund) and pays the refund on its one button. The prize stays owned.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/texture.h"
#include "prizes/claw_prize_display.h"

#include <vector>

namespace platform {
class Text;
}

namespace hymnal::PrizeBooth {

class DismantlePopupController : public platform::Component {
 public:
  std::vector<platform::SpritePtr> listFrameSprite;  // per prize type 0-3
  platform::Image* frame = nullptr;
  platform::Image* songReward = nullptr;
  platform::Image* bgReward = nullptr;
  platform::Animator* noteReward = nullptr;
  platform::Animator* effectReward = nullptr;
  platform::Text* txtDismantleCount = nullptr;
  int rewardId = 0;
  int dismantleToken = 0;

  // Opens the popup for that prize.
  void Show(int rewardType, int rewardId);
  // The popup's button: pays the refund, settling the grab it came from.
  void GetDismantleClick();
  // Replays the effect once a second while its display shows.
  platform::Routine PlayPreviewEffect(platform::Animator* effect);

  void Awake() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "DismantlePopupController"; }

 private:
  PrizeDisplay Display() const { return {frame, songReward, bgReward, noteReward, effectReward}; }
};

}  // namespace hymnal::PrizeBooth

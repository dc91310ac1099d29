#pragma once
// The window that reveals a won prize: it borrows the prize object, flies it to its display spot,
// plays its reveal, stores it as owned and, in the gacha scene, offers to equip it at once.
// Hidden it stays active at opacity 0 and lets every tap through.
#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/storage/prefs.h"
#include "services/prize_keys.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <vector>

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace platform

namespace hymnal::PrizeBooth {

// Reward type codes, those of saved progress; -1 is no prize.
inline constexpr int REWARD_NONE = -1;
inline constexpr int REWARD_BACKGROUND = PrizeKeys::BACKGROUND;
inline constexpr int REWARD_NOTE = PrizeKeys::NOTE_SKIN;
inline constexpr int REWARD_EFFECT = PrizeKeys::EFFECT;
inline constexpr int REWARD_SONG = PrizeKeys::SONG;

inline const std::string GACHA_SCENE = "GachaScene";

class RewardWindow : public platform::Component {
 public:
  std::vector<std::function<void()>> onShown;
  std::vector<std::function<void()>> onRewardAnimation;

  platform::Transform* rewardTargetPosition = nullptr;
  float moveDuration = 0.5f;        // s
  float animationDuration = 0.25f;  // s
  platform::CanvasGroup* group = nullptr;
  platform::CanvasGroup* shineGroup = nullptr;
  float shineGroupAppearDuration = 0.5f;  // s
  platform::GameObject* flares = nullptr;
  platform::GameObject* btnClaim = nullptr;
  platform::Toggle* tglEquipt = nullptr;
  platform::Text* txtBtnClaim = nullptr;
  platform::Image* btnClaimImg = nullptr;
  platform::SpritePtr greenBtn, yellowBtn, blueBtn;

  platform::GameObject* rewardObject = nullptr;
  platform::RoutineHandle rewardCoroutine;
  glm::vec3 initialRewardPosition{0.0f};
  glm::quat initialRewardRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 initialRewardScale{1.0f};
  platform::Transform* initialRewardObjectParent = nullptr;
  std::function<void()> onComplete;
  // Keys stored in the same transaction as the prize at its reveal (the gacha settles its paid
  // grab with it); unset: the prize alone.
  std::function<platform::Prefs::IntEntries()> alsoStoreWithPrize;
  int rewardType = REWARD_NONE;
  int rewardId = 0;

  // The active scene's name; the gacha-only steps run when it is GACHA_SCENE.
  std::function<std::string()> activeSceneName;

  void Awake() override;
  void ShowReward(platform::GameObject* rewardObject, std::function<void()> onComplete, int rewardType,
                  int rewardId);
  void Hide();
  void OnTglEquiptValueChange(bool value);
  platform::Routine ChangeVisibility(platform::CanvasGroup* group, float duration, bool state);
  platform::Routine OnShow();

  const char* TypeName() const override { return "RewardWindow"; }

 private:
  bool InGacha() const;
  void LabelClaim(bool equip);
  void Equip();
};

}  // namespace hymnal::PrizeBooth

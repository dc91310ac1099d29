#pragma once
// The Play scene's prize drum. It does not choose prizes: it is handed up to two (type, id)
// pairs, and on a claim paid with a rewarded ad it shakes its balls (real 2D physics bodies) and
// drops one capsule per prize, each revealed by the reward window in turn.
#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/util/curve.h"
#include "prizes/option.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Rigidbody2D;
class Transform;
}  // namespace platform

namespace hymnal::PrizeBooth {

class RewardWindow;

class SlotMachine : public platform::Component {
 public:
  static constexpr float CLOSE_BUTTON_DELAY = 3.0f;  // s after SetData
  inline static const std::string CLAIM_WATCH_LINE = "Watch to the end to claim";

  std::vector<std::function<void()>> onRewardDroppedOff;
  // Every kick of the shake: its number and the power factor it used.
  std::vector<std::function<void(int kick, float power)>> onShuffle;

  std::vector<Option> options;  // by reward type code
  int shufflesCount = 5;
  float shufflesInterval = 0.2f;  // s
  float minShuffleSpeed = 5.0f;   // world units/s
  float maxShuffleSpeed = 9.0f;
  platform::AnimationCurve powerOverIteration;
  platform::AnimationCurve dropAnimationCurve;
  float dropSpeed = 1.0f;  // time progress per second
  platform::Transform* startDropPosition = nullptr;
  platform::Transform* endDropPosition = nullptr;
  platform::Image* shadow = nullptr;
  platform::AnimationCurve shadowAlphaOverDrop;
  RewardWindow* rewardWindow = nullptr;
  std::shared_ptr<platform::AudioClip> hitSound;
  std::vector<platform::Rigidbody2D*> balls;
  std::map<platform::Rigidbody2D*, float> gravityByBody;
  platform::RoutineHandle rewardCoroutine;
  platform::GameObject* btnClaim = nullptr;
  platform::GameObject* btnClose = nullptr;
  std::vector<platform::SpritePtr> listFrameSprite;  // by reward type code
  std::vector<int> rewardTypes{-1, -1};
  std::vector<int> rewardIds{0, 0};
  std::vector<int> ballIdx{-1, -1};
  std::function<void()> onComplete;
  int turn = 0;
  platform::AudioSource* audioSource = nullptr;  // the drum sound

  // Run by the close button; the scene decides what closing does.
  std::function<void()> onClose;

  void Awake() override;
  void SetData(int rewardType0, int rewardType1, int rewardId0, int rewardId1, std::function<void()> onComplete);
  void OnClaimClick();
  void OnCloseClick();
  void Engage();
  platform::Routine GetReward();
  void ResetOptions();
  void HideShadow();
  void ShowBtnClose();
  platform::Routine PlayPreviewEffect0(platform::Animator* effect);

  const char* TypeName() const override { return "SlotMachine"; }

 private:
  void OnClaimRewarded();
  void FillCapsule(const Option& option, int type, int id);
  void SetShadowAlpha(float alpha);
};

}  // namespace hymnal::PrizeBooth

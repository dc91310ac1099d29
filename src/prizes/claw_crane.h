#pragma once
// The claw-crane machine of the gacha scene. The lever steers the carriage over the machine
// (sideways `position`, depth `positionZ`, both 0..1, depth shown by scale); the grab button
// pays 10 tokens, draws the prize at once and stages it: the claw drops, closes, lifts, returns
// to the start corner, opens and lets the prize fall into the chute, then the reward window
// shows it. The claw's path has no say in the prize.
//
// The grab is recorded as pending with its payment and settled when the prize is stored or
// dismantled (PendingGrab), so leaving or closing mid-grab never loses the tokens.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/texture.h"
#include "platform/util/curve.h"
#include "prizes/claw_prize_display.h"

#include <functional>
#include <vector>

namespace platform {
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace platform

namespace hymnal::PrizeBooth {

class ClawCraneButton;
class DismantlePopupController;
class Lever;

class ClawCrane : public platform::Component {
 public:
  static constexpr int GRAB_COST = 10;  // tokens
  static constexpr const char* COST_AFFORDABLE = "cost:  <color=green>10";
  static constexpr const char* COST_SHORT = "cost:  <color=red>10";

  // One prize display, one per prize type.
  struct Option {
    platform::Transform* Visualization = nullptr;
    platform::Image* frame = nullptr;
    platform::Image* songReward = nullptr;
    platform::Image* bgReward = nullptr;
    platform::Animator* noteReward = nullptr;
    platform::Animator* effectReward = nullptr;
    PrizeDisplay Display() const { return {frame, songReward, bgReward, noteReward, effectReward}; }
  };

  struct Prize {
    int type = 0;
    int id = 0;
  };
  // The prize type of a draw r in [0, 100]: a background under 3, an effect under 10, a note
  // skin under 55, else a song.
  static int PrizeTypeFor(float r);
  // The lowest and highest id (inclusive) of a prize type.
  static std::pair<int, int> IdRange(int type);
  // r and the id from the shared generator.
  static Prize Draw();

  std::vector<Option> options;  // indexed by prize type 0-3
  platform::Transform* claw = nullptr;
  platform::Transform* clawExtention = nullptr;
  platform::Transform* firstPosition = nullptr;
  platform::Transform* secondPosition = nullptr;
  platform::Transform* rewardHandPosition = nullptr;
  platform::Transform* rewardTargetPosition = nullptr;
  platform::Transform* leftClaw = nullptr;
  platform::Transform* rightClaw = nullptr;
  platform::Transform* optionsRoot = nullptr;
  float clawGrabAngle = 30.0f;  // degrees
  Lever* lever = nullptr;
  float moveSpeed = 10.0f;        // travel per second at full input
  float speedOverDepth = 10.0f;   // depth per second at full input
  float rotationScaler = 3.0f;    // degrees of tilt per unit of sideways speed
  float grabDuration = 1.0f;      // s: the drop and the lift take half each
  float grabStopDuration = 0.5f;  // s at the bottom
  float grabShift = 50.0f;        // drop, local units
  float returnSpeed = 0.6f;       // travel per second back to the start corner
  float fallSpeed = 10.0f;        // fraction of the fall per second
  platform::AnimationCurve scaleOverZ = platform::AnimationCurve::Constant(1.0f);
  ClawCraneButton* moveDownButton = nullptr;
  platform::Image* rewardShadow = nullptr;
  platform::AnimationCurve shadowTransparencyOverRatio = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float clawRotationDuration = 0.1f;  // s
  platform::CanvasGroup* moveTutorialGroup = nullptr;
  platform::CanvasGroup* pressTutorialGroup = nullptr;
  platform::AudioSource* clawMoveSound = nullptr;
  platform::AudioSource* rewardFallSound = nullptr;
  float position = 0.0f;
  float positionZ = 0.0f;
  platform::RoutineHandle grabRoutine;
  bool pressTutorialHasBeenShown = false;
  bool movingBack = false;
  platform::Text* txtCost = nullptr;
  std::vector<platform::SpritePtr> listFrameSprite;  // per prize type
  DismantlePopupController* dismanPopup = nullptr;
  int rewardType = 0;
  int rewardId = 0;
  bool rewardIsNew = false;  // the prize was not owned when it was drawn

  // The reward window: shows the prize object, stores the prize as owned, and calls onComplete
  // when it closes. The scene's layout sets it.
  std::function<void(platform::GameObject* rewardObject, std::function<void()> onComplete, int rewardType,
                     int rewardId)>
      showReward;

  // Listener of UpdateGachaTokenSignal: the cost label.
  void UpdateTokenSignal();
  // The grab button's handler.
  void OnGrabClick();
  platform::Routine Grab();
  platform::Routine RotateClaws(float angle);
  platform::Routine PlayPreviewEffect(platform::Animator* effect);
  void HideShadow();
  void ResetOptions();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "ClawCrane"; }

 private:
  void OnRewardClosed();
};

}  // namespace hymnal::PrizeBooth

#pragma once
// Plays the states of an animation set on the Image or SpriteRenderer of its own object:
// each time the frame changes it sets that graphic's sprite. The frame loop ticks every
// active animator after the tweens.
//
// Play(state) restarts a state from its first frame; SetTrigger(name) plays the state of that
// name. A state the set lacks logs one warning per name (per set) and shows nothing: the
// sprite is cleared and an Image hides. A state that does not loop holds its last frame.
//
// Enabling the animator restarts its start state, unless a state was asked for while it was
// inactive: that one plays instead.
#include "platform/animation/animation_set.h"
#include "platform/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Image;
class SpriteRenderer;
class Animator;

// The live animators in the order they woke; the frame loop ticks them after the tweens.
class AnimatorRegistry {
 public:
  // Makes `registry` the one animators join when they wake; returns the one before.
  static AnimatorRegistry* Install(AnimatorRegistry* registry);
  static AnimatorRegistry* Installed();

  void Register(Animator* animator);
  void Unregister(Animator* animator);
  // Advances every active and enabled animator by deltaTime seconds of game time.
  void Tick(float deltaTime);
  // Forgets the slots of animators gone since the last call; at the end of a frame.
  void Compact();

 private:
  std::vector<Animator*> animators_;  // null slots: gone this frame
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimationSet> animationSet;
  // State played when the animator starts; "" plays the set's default.
  std::string startState;
  float speed = 1.0f;  // playback rate; 1 = the states' own frame rates, 0 = paused

  ~Animator() override;

  // Takes another set (another template's) and plays its start state.
  void SetAnimationSet(std::shared_ptr<const AnimationSet> set);
  void Play(const std::string& state);
  void SetTrigger(const std::string& name) { Play(name); }

  // Name of the state playing; "" before any has played.
  const std::string& currentState() const { return state_; }
  // Index of the frame shown; -1 when the state is missing or has no frames.
  int currentFrame() const { return frame_; }
  // Seconds since the state started, times speed.
  float stateTime() const { return elapsed_; }
  // True once a state that does not loop shows its last frame (and for a missing state).
  bool isFinished() const;
  bool HasState(const std::string& name) const;

  // Advances the state by deltaTime seconds of game time; called by the frame loop.
  void Tick(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "Animator"; }

 private:
  void Show(int frame);
  void SetSprite(SpritePtr sprite);
  void FindGraphic();
  void PlayStart();

  const AnimationState* playing_ = nullptr;         // points into animationSet; null when missing
  std::shared_ptr<const AnimationSet> playingSet_;  // the set playing_ belongs to
  std::string state_;
  int frame_ = -1;
  float elapsed_ = 0.0f;
  bool registered_ = false;
  bool enabledNow_ = false;          // between OnEnable and OnDisable
  bool askedWhileInactive_ = false;  // Play ran while not enabled: OnEnable keeps that state
  bool warnedNoSet_ = false;
  Handle<Image> image_;
  Handle<SpriteRenderer> spriteRenderer_;
};

}  // namespace platform

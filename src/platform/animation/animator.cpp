#include "platform/animation/animator.h"

#include "platform/core/game_object.h"
#include "platform/core/service_slot.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Frame times sit on exact multiples of 1/fps; a float sum of frame deltas can land a hair
// short of one, which would show the previous frame for one more tick.
constexpr double FRAME_EPSILON = 1e-4;
}  // namespace

AnimatorRegistry* AnimatorRegistry::Install(AnimatorRegistry* registry) {
  return ServiceSlot<AnimatorRegistry>::Install(registry);
}

AnimatorRegistry* AnimatorRegistry::Installed() { return ServiceSlot<AnimatorRegistry>::Get(); }

void AnimatorRegistry::Register(Animator* animator) { animators_.push_back(animator); }

void AnimatorRegistry::Unregister(Animator* animator) {
  std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
}

void AnimatorRegistry::Tick(float deltaTime) {
  size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (a && a->isActiveAndEnabled()) a->Tick(deltaTime);
  }
}

void AnimatorRegistry::Compact() {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

Animator::~Animator() {
  if (AnimatorRegistry* registry = AnimatorRegistry::Installed(); registered_ && registry)
    registry->Unregister(this);
}

void Animator::Awake() {
  FindGraphic();
  if (AnimatorRegistry* registry = AnimatorRegistry::Installed(); !registered_ && registry) {
    registry->Register(this);
    registered_ = true;
  }
}

void Animator::OnEnable() {
  enabledNow_ = true;
  if (!askedWhileInactive_) PlayStart();
  askedWhileInactive_ = false;
}

void Animator::OnDisable() {
  enabledNow_ = false;
  askedWhileInactive_ = false;
}

void Animator::FindGraphic() {
  if (!gameObject()) return;
  image_ = gameObject()->GetComponent<Image>();
  spriteRenderer_ = gameObject()->GetComponent<SpriteRenderer>();
}

void Animator::SetAnimationSet(std::shared_ptr<const AnimationSet> set) {
  animationSet = std::move(set);
  PlayStart();
}

void Animator::PlayStart() {
  std::string state = startState;
  if (animationSet && !state.empty() && !animationSet->Find(state)) {
    // A start state the set lacks (another template's set, usually) falls back to its default.
    if (animationSet->FirstMissing(state))
      Log::Warn("animation", "{}: animation set {} has no start state \"{}\"; \"{}\" plays instead",
                gameObject() ? gameObject()->Path() : std::string("?"), animationSet->path, state,
                animationSet->defaultState);
    state.clear();
  }
  if (animationSet && state.empty()) state = animationSet->defaultState;
  if (!animationSet || state.empty()) {
    // Nothing to play: no set (its load already reported) or a set without states.
    playing_ = nullptr;
    playingSet_ = animationSet;
    state_ = state;
    frame_ = -1;
    elapsed_ = 0.0f;
    SetSprite(nullptr);
    return;
  }
  Play(state);
}

void Animator::Play(const std::string& state) {
  // Also before the first OnEnable (a layout setting up objects that wake together).
  if (!enabledNow_) askedWhileInactive_ = true;
  state_ = state;
  elapsed_ = 0.0f;
  frame_ = -1;
  playingSet_ = animationSet;
  playing_ = animationSet ? animationSet->Find(state) : nullptr;
  if (!playing_) {
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    if (!animationSet) {
      if (!warnedNoSet_) Log::Warn("animation", "{}: no animation set; state \"{}\" shows nothing", where, state);
      warnedNoSet_ = true;
    } else if (animationSet->FirstMissing(state)) {
      Log::Warn("animation", "{}: animation set {} has no state \"{}\"; it shows nothing", where,
                animationSet->path.empty() ? std::string("(built in code)") : animationSet->path, state);
    }
    SetSprite(nullptr);
    return;
  }
  if (playing_->frames.empty()) {
    SetSprite(nullptr);
    return;
  }
  Show(0);
}

bool Animator::isFinished() const {
  if (!playing_ || playing_->frames.empty()) return true;
  return !playing_->loop && frame_ == static_cast<int>(playing_->frames.size()) - 1;
}

bool Animator::HasState(const std::string& name) const { return animationSet && animationSet->Find(name); }

void Animator::Tick(float deltaTime) {
  // The set was swapped by assignment: playing_ points into the old one, so restart.
  if (animationSet != playingSet_) PlayStart();
  if (!playing_ || playing_->frames.empty()) return;
  elapsed_ += deltaTime * speed;
  if (elapsed_ < 0.0f) elapsed_ = 0.0f;
  const int count = static_cast<int>(playing_->frames.size());
  double position = std::floor(static_cast<double>(elapsed_) * playing_->fps + FRAME_EPSILON);
  int frame;
  if (playing_->loop) {
    frame = static_cast<int>(std::fmod(position, static_cast<double>(count)));
  } else {
    frame = position >= count - 1 ? count - 1 : static_cast<int>(position);
  }
  if (frame != frame_) Show(frame);
}

void Animator::Show(int frame) {
  frame_ = frame;
  SetSprite(playing_->frames[static_cast<size_t>(frame)]);
}

void Animator::SetSprite(SpritePtr sprite) {
  if (!image_ && !spriteRenderer_) FindGraphic();
  if (Image* image = image_.Get()) {
    // A driven image shows nothing for a missing state or frame, not a blank rect.
    image->hideWithoutSprite = true;
    image->sprite = sprite;
  }
  if (SpriteRenderer* renderer = spriteRenderer_.Get()) renderer->sprite = std::move(sprite);
}

std::string Animator::DumpState() const {
  return nlohmann::ordered_json{{"state", state_}, {"frame", frame_}}.dump();
}

}  // namespace platform

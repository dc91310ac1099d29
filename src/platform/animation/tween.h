#pragma once
// Tweens of scale, fade, move and rotation, with completion callbacks. Game time unless asked
// otherwise. The start value is taken when the tween starts (after its delay). A tween of 0 s
// applies its end value at once; its completion runs in the frame's tween step.
#include "platform/core/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Transform;
class Graphic;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine, OutCubic };
float ApplyEase(Ease ease, float t);

struct TweenData;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenData> d) : data_(std::move(d)) {}
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetUnscaled(bool unscaled = true);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::weak_ptr<TweenData> data_;
};

struct TweenData {
  const void* target = nullptr;
  Handle<Object> life;  // the object that owns the target; the tween dies with it
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false;
  bool finished = false;  // end value applied, completion pending
  bool dead = false;
  glm::vec4 from{0.0f}, to{0.0f};
  std::function<glm::vec4()> get;
  std::function<void(glm::vec4)> set;
  std::function<void()> onComplete;
};

class TweenManager {
 public:
  // Makes `manager` the one the Tween functions use; returns the one before.
  static TweenManager* Install(TweenManager* manager);

  TweenHandle Add(const void* target, Handle<Object> life, float duration, glm::vec4 to,
                  std::function<glm::vec4()> get, std::function<void(glm::vec4)> set);
  void Tick(float deltaTime, float unscaledDeltaTime);
  // Stops the target's tweens; with complete, applies their end values and runs completions.
  void Kill(const void* target, bool complete);
  void KillAll(bool complete);
  void DropDead();
  size_t activeCount() const;

 private:
  static void Complete(TweenData& t);
  std::vector<std::shared_ptr<TweenData>> tweens_;
};

namespace Tween {
TweenHandle Scale(Transform* t, glm::vec3 to, float seconds);
TweenHandle Scale(Transform* t, float to, float seconds);
TweenHandle Move(Transform* t, glm::vec3 to, float seconds);       // world position
TweenHandle MoveLocal(Transform* t, glm::vec3 to, float seconds);  // local position
TweenHandle MoveX(Transform* t, float x, float seconds, bool local = false);
TweenHandle MoveY(Transform* t, float y, float seconds, bool local = false);
TweenHandle MoveAnchored(Transform* t, glm::vec2 to, float seconds);
TweenHandle RotateZ(Transform* t, float degrees, float seconds);  // local z angle, unwrapped
TweenHandle Fade(Graphic* g, float alpha, float seconds);
TweenHandle Fade(CanvasGroup* g, float alpha, float seconds);
// Any float: set(value) each frame from `from` to `to`.
TweenHandle Value(const void* target, Handle<Object> life, float from, float to, float seconds,
                  std::function<void(float)> set);
void Kill(const void* target, bool complete = false);
void KillAll(bool complete = false);
}  // namespace Tween

}  // namespace platform

#pragma once
// Tweens of scale, fade, move and rotation, with completion callbacks. Game time unless asked
// otherwise. The start value is taken when the tween starts (after its delay). A tween of 0 s
// applies its end value at once; its completion runs in the frame's tween step.
#include "platform/core/object.h"
#include "platform/util/inline_function.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Transform;
class Graphic;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine, OutCubic };
float ApplyEase(Ease ease, float t);

struct TweenData;
struct TweenPool;

// Refers to one tween; goes inactive when the tween ends or its record is reused for another.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::weak_ptr<TweenPool> pool, TweenData* data, uint32_t generation)
      : pool_(std::move(pool)), data_(data), generation_(generation) {}
  TweenHandle& OnComplete(Callback fn);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetUnscaled(bool unscaled = true);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  // The record while it is still this tween's (dead or not), else null; `keep` holds the pool.
  TweenData* Lock(std::shared_ptr<TweenPool>& keep) const;

  std::weak_ptr<TweenPool> pool_;
  TweenData* data_ = nullptr;
  uint32_t generation_ = 0;
};

using TweenGetter = InlineFunction<glm::vec4()>;
using TweenSetter = InlineFunction<void(glm::vec4)>;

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
  uint32_t generation = 0;  // bumped each time the record goes back to the pool
  glm::vec4 from{0.0f}, to{0.0f};
  TweenGetter get;
  TweenSetter set;
  Callback onComplete;
};

// Records of ended tweens are reused, so a tween started once the pool is warm allocates
// nothing (with callbacks small enough to be kept inline).
struct TweenPool {
  std::vector<std::unique_ptr<TweenData>> records;
  std::vector<TweenData*> free;
};

class TweenManager {
 public:
  // Makes `manager` the one the Tween functions use; returns the one before.
  static TweenManager* Install(TweenManager* manager);

  TweenHandle Add(const void* target, Handle<Object> life, float duration, glm::vec4 to, TweenGetter get,
                  TweenSetter set);
  void Tick(float deltaTime, float unscaledDeltaTime);
  // Stops the target's tweens; with complete, applies their end values and runs completions.
  void Kill(const void* target, bool complete);
  void KillAll(bool complete);
  // Returns the records of dead tweens to the pool; not while a tick or a kill is going on.
  void DropDead();
  size_t activeCount() const;
  // Records made so far, live or free (for tests and benchmarks).
  size_t pooledRecords() const { return pool_->records.size(); }

 private:
  static void Complete(TweenData& t);
  std::shared_ptr<TweenPool> pool_ = std::make_shared<TweenPool>();
  std::vector<TweenData*> tweens_;  // live records in the order they were added
  int busy_ = 0;                    // inside Tick, Kill or KillAll: records stay where they are until it ends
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
                  InlineFunction<void(float), 40> set);
void Kill(const void* target, bool complete = false);
void KillAll(bool complete = false);
}  // namespace Tween

}  // namespace platform

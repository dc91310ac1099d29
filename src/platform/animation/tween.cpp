/*
 * Moves values over time: each tween holds a getter, a setter and an end value, all carried as
 * vec4. The functions in Tween wrap a transform, graphic or float in such a pair and hand it to
 * the installed manager, whose Add takes a record from the pool. Tick then reads the start value,
 * eases towards the end, calls the setter and finally runs the completion. Ended records are only
 * marked dead; DropDead later resets them and raises their generation, which is how an old
 * TweenHandle notices that its record has moved on.
 */
#include "platform/animation/tween.h"

#include "platform/core/game_object.h"
#include "platform/core/service_slot.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Maps progress to an eased fraction, clamped on input but not on output. OutBack goes past 1
// before settling: at t = 0.5, u is -0.5 and the result is about 1.088, so setters can receive
// values beyond the end value. The two halves of InOutQuad meet at 0.5 when t = 0.5.
float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1.0f;
      float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1.0f) * 0.5f;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
  }
  return t;
}

// ---- Handle -----------------------------------------------------------------------------

namespace {
// Runs a tween's completion once: taken out of the record first, so the record may be reused
// or the handle given a new completion while it runs.
void RunCompletion(TweenData& t) {
  if (!t.onComplete) return;
  Callback fn = std::move(t.onComplete);
  t.onComplete = nullptr;
  fn();
}
}  // namespace

// The pool owns the records, so data_ may be read only once the weak pointer has been locked, and
// the caller's `keep` must outlive its use of the result. A default handle has no pool and stops
// before data_ is touched.
TweenData* TweenHandle::Lock(std::shared_ptr<TweenPool>& keep) const {
  keep = pool_.lock();
  return keep && data_->generation == generation_ ? data_ : nullptr;
}

TweenHandle& TweenHandle::OnComplete(Callback fn) {
  std::shared_ptr<TweenPool> keep;
  if (TweenData* d = Lock(keep)) d->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  std::shared_ptr<TweenPool> keep;
  if (TweenData* d = Lock(keep)) d->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  std::shared_ptr<TweenPool> keep;
  // A delay counts only before the start. A tween of 0 s is marked started inside Add, so setting
  // a delay on it changes nothing.
  if (TweenData* d = Lock(keep); d && !d->started) d->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  std::shared_ptr<TweenPool> keep;
  if (TweenData* d = Lock(keep)) d->unscaled = unscaled;
  return *this;
}
void TweenHandle::Kill(bool complete) {
  std::shared_ptr<TweenPool> keep;
  TweenData* d = Lock(keep);
  if (!d || d->dead) return;
  // Marked dead before the setter and completion run, so a completion that kills the same handle
  // again returns early. The record stays in the manager's list until the next DropDead.
  d->dead = true;
  if (complete && d->life) {
    // A finished tween already had its end value applied in Add; only its completion is still
    // owed.
    if (!d->finished) d->set(d->to);
    RunCompletion(*d);
  }
}
bool TweenHandle::IsActive() const {
  std::shared_ptr<TweenPool> keep;
  TweenData* d = Lock(keep);
  return d && !d->dead;
}

// ---- Manager ----------------------------------------------------------------------------

TweenHandle TweenManager::Add(const void* target, Handle<Object> life, float duration, glm::vec4 to,
                              TweenGetter get, TweenSetter set) {
  TweenPool& pool = *pool_;
  TweenData* t;
  if (pool.free.empty()) {
    // Records are held by unique_ptr, so their addresses stay valid for handles and tweens_ when
    // this vector grows.
    pool.records.push_back(std::make_unique<TweenData>());
    t = pool.records.back().get();
  } else {
    t = pool.free.back();
    pool.free.pop_back();
  }
  // Delay, elapsed, ease and the flags are not set here: they hold their defaults because the
  // record is new or was reset by DropDead.
  t->target = target;
  t->life = std::move(life);
  t->duration = std::max(0.0f, duration);
  t->to = to;
  t->get = std::move(get);
  t->set = std::move(set);
  if (t->duration <= 0.0f) {
    // Applies at once; the completion runs in the tween step (after OnComplete is attached).
    t->started = true;
    t->set(t->to);
    t->finished = true;
  }
  tweens_.push_back(t);
  return TweenHandle(pool_, t, t->generation);
}

void TweenManager::Complete(TweenData& t) {
  // Dead first, so that a Kill of the same target from within the completion passes over this
  // tween.
  t.dead = true;
  RunCompletion(t);
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
  ++busy_;
  size_t count = tweens_.size();  // tweens added by completions start next frame
  // Goes by index because completions and setters may add tweens, which can reallocate tweens_.
  for (size_t i = 0; i < count; ++i) {
    TweenData* t = tweens_[i];  // records keep their place while tweens are added
    if (t->dead) continue;
    // The owner is gone, so the tween ends without calling its setter or its completion, whose
    // captures may point into that owner.
    if (!t->life) {
      t->dead = true;
      continue;
    }
    if (t->finished) {
      Complete(*t);
      continue;
    }
    float dt = t->unscaled ? unscaledDeltaTime : deltaTime;
    if (!t->started) {
      if (t->delay > 0.0f) {
        t->delay -= dt;
        if (t->delay > 0.0f) continue;
        // With 0.1 s of delay left and a frame of 0.25 s, delay becomes -0.15 and the tween
        // advances 0.15 s in this same frame.
        dt = -t->delay;  // the part of this frame after the delay
      }
      t->started = true;
      // Read only now, so a delayed tween sets off from wherever the value is after the delay, not
      // from where it was when added.
      t->from = t->get();
      if (t->duration <= 0.0f) {
        t->set(t->to);
        Complete(*t);
        continue;
      }
    }
    t->elapsed += dt;
    float p = ApplyEase(t->ease, t->elapsed / t->duration);
    if (t->elapsed >= t->duration) {
      // Sets the exact end value rather than an interpolated one, so no rounding error remains.
      t->set(t->to);
      Complete(*t);
    } else {
      // From 0 to 10 over 1 s with OutQuad, at 0.5 s p is 0.5 * 1.5 = 0.75 and the setter gets
      // 7.5.
      t->set(t->from + (t->to - t->from) * p);
    }
  }
  --busy_;
  DropDead();
}

// Matches by address alone. The list's size is read again on each pass, so unlike in Tick, tweens
// added by a completion are reached in the same call. Records are only marked here, and go back to
// the pool at a later DropDead.
void TweenManager::Kill(const void* target, bool complete) {
  ++busy_;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenData* t = tweens_[i];
    if (t->dead || t->target != target) continue;
    t->dead = true;
    if (complete && t->life) {
      if (!t->finished) t->set(t->to);
      RunCompletion(*t);
    }
  }
  --busy_;
}

void TweenManager::KillAll(bool complete) {
  ++busy_;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenData* t = tweens_[i];
    if (t->dead) continue;
    t->dead = true;
    if (complete && t->life) {
      if (!t->finished) t->set(t->to);
      RunCompletion(*t);
    }
  }
  --busy_;
}

// Closes the gaps in place, keeping the order of the live tweens. Does nothing while busy_ is
// above 0, since the loops in Tick and Kill index into this list.
void TweenManager::DropDead() {
  if (busy_ > 0) return;
  TweenPool& pool = *pool_;
  size_t kept = 0;
  for (TweenData* t : tweens_) {
    if (!t->dead) {
      tweens_[kept++] = t;
      continue;
    }
    // Saved across the reset, which would put it back to 0. If it was 3 it becomes 4, and a handle
    // holding 3 no longer locks the record.
    const uint32_t generation = t->generation + 1;
    *t = TweenData{};  // lets go of the target's handle and the callbacks' captures
    t->generation = generation;
    pool.free.push_back(t);
  }
  tweens_.resize(kept);
}

size_t TweenManager::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenData* t) { return !t->dead; }));
}

// ---- Facade -----------------------------------------------------------------------------

TweenManager* TweenManager::Install(TweenManager* manager) { return ServiceSlot<TweenManager>::Install(manager); }

namespace Tween {
namespace {
// A manager must be installed before any function below is called; the pointer is used without a
// check.
TweenManager& M() { return *ServiceSlot<TweenManager>::Get(); }
glm::vec4 V(glm::vec3 v) { return {v, 0.0f}; }
glm::vec3 V3(glm::vec4 v) { return glm::vec3(v); }
}  // namespace

// The lambdas hold a bare Transform pointer. The game object passed as `life` guards it: once that
// is gone, the manager no longer calls them.
TweenHandle Scale(Transform* t, glm::vec3 to, float seconds) {
  return M().Add(
      t, t->gameObject(), seconds, V(to), [t] { return V(t->localScale()); },
      [t](glm::vec4 v) { t->SetLocalScale(V3(v)); });
}
TweenHandle Scale(Transform* t, float to, float seconds) { return Scale(t, glm::vec3(to), seconds); }

TweenHandle Move(Transform* t, glm::vec3 to, float seconds) {
  return M().Add(
      t, t->gameObject(), seconds, V(to), [t] { return V(t->position()); },
      [t](glm::vec4 v) { t->SetPosition(V3(v)); });
}
TweenHandle MoveLocal(Transform* t, glm::vec3 to, float seconds) {
  return M().Add(
      t, t->gameObject(), seconds, V(to), [t] { return V(t->localPosition()); },
      [t](glm::vec4 v) { t->SetLocalPosition(V3(v)); });
}
TweenHandle MoveX(Transform* t, float x, float seconds, bool local) {
  auto get = [t, local] { return V(local ? t->localPosition() : t->position()); };
  // Calls the getter for a full vector, but only x matters: the setter reads the current position
  // each time and replaces x alone. That lets MoveX and MoveY run on one transform together.
  glm::vec4 to = get();
  to.x = x;
  return M().Add(t, t->gameObject(), seconds, to, std::move(get), [t, local](glm::vec4 v) {
    glm::vec3 p = local ? t->localPosition() : t->position();
    p.x = v.x;
    local ? t->SetLocalPosition(p) : t->SetPosition(p);
  });
}
TweenHandle MoveY(Transform* t, float y, float seconds, bool local) {
  auto get = [t, local] { return V(local ? t->localPosition() : t->position()); };
  glm::vec4 to = get();
  to.y = y;
  return M().Add(t, t->gameObject(), seconds, to, std::move(get), [t, local](glm::vec4 v) {
    glm::vec3 p = local ? t->localPosition() : t->position();
    p.y = v.y;
    local ? t->SetLocalPosition(p) : t->SetPosition(p);
  });
}
TweenHandle MoveAnchored(Transform* t, glm::vec2 to, float seconds) {
  return M().Add(
      t, t->gameObject(), seconds, glm::vec4(to, 0, 0), [t] { return glm::vec4(t->anchoredPosition(), 0, 0); },
      [t](glm::vec4 v) { t->SetAnchoredPosition(glm::vec2(v)); });
}
// Interpolates the plain number without taking the shorter way round: from 350 to 10 it turns back
// through 180. The setter writes 0 to the x and y angles.
TweenHandle RotateZ(Transform* t, float degrees, float seconds) {
  return M().Add(
      t, t->gameObject(), seconds, glm::vec4(degrees, 0, 0, 0),
      [t] { return glm::vec4(t->localEulerAngles().z, 0, 0, 0); },
      [t](glm::vec4 v) {
        t->SetLocalEulerAngles({0.0f, 0.0f, v.x});
      });
}
// The graphic is both target and owner, so killing by its Transform's address does not stop a
// fade; pass the graphic itself.
TweenHandle Fade(Graphic* g, float alpha, float seconds) {
  return M().Add(
      g, g, seconds, glm::vec4(alpha), [g] { return glm::vec4(g->color.a); },
      [g](glm::vec4 v) { g->color.a = v.x; });
}
TweenHandle Fade(CanvasGroup* g, float alpha, float seconds) {
  return M().Add(
      g, g, seconds, glm::vec4(alpha), [g] { return glm::vec4(g->alpha); }, [g](glm::vec4 v) { g->alpha = v.x; });
}
// The getter returns the fixed `from`, so this tween does not pick up a current value at its
// start. `target` is only compared in Kill, never dereferenced.
TweenHandle Value(const void* target, Handle<Object> life, float from, float to, float seconds,
                  InlineFunction<void(float), 40> set) {
  return M().Add(
      target, std::move(life), seconds, glm::vec4(to), [from] { return glm::vec4(from); },
      [set = std::move(set)](glm::vec4 v) { set(v.x); });
}
void Kill(const void* target, bool complete) { M().Kill(target, complete); }
void KillAll(bool complete) { M().KillAll(complete); }
}  // namespace Tween

}  // namespace platform

// Frame update CPU of a synthetic scene: 2,000 animated objects, 200 running tweens and 100
// routines, everything but drawing (headless runs draw only when asked). Target ≤ 1 ms median.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/animation_set.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/harness/scene_harness.h"
#include "platform/render/sprite_renderer.h"

namespace {
using namespace platform;

// Builds three states of four frames each, all cut from one opaque white texture at x = 0, 64, 128
// and 192. At 24 frames a second a state's four frames last a sixth of a second.
std::shared_ptr<AnimationSet> MakeSet() {
  auto texture = std::make_shared<Texture>();
  texture->width = 256;
  texture->height = 64;
  texture->rgba.assign(256 * 64 * 4, 255);
  auto set = std::make_shared<AnimationSet>();
  set->defaultState = "idle";
  for (const char* name : {"idle", "0", "1"}) {
    AnimationState state;
    state.name = name;
    state.fps = 24.0f;
    for (int f = 0; f < 4; ++f) {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = texture;
      sprite->x = f * 64;
      sprite->w = sprite->h = 64;
      state.frames.push_back(sprite);
    }
    set->states.push_back(std::move(state));
  }
  return set;
}

class Spinner : public Component {
 public:
  void Start() override { StartRoutine(Spin()); }
  // Never finishes, so the number of routines stays constant. The wait of 0.05 s is three frames
  // at 60 a second, so most frames only check the wait and do not turn the object.
  Routine Spin() {
    for (;;) {
      transform()->SetLocalEulerAngles({0, 0, angle += 3.0f});
      co_await WaitSeconds(0.05f);
    }
  }
  float angle = 0;
};

void BM_FrameUpdate(benchmark::State& state) {
  SceneHarness h({.targetFrameRate = 60});
  auto set = MakeSet();
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = GameObject::Create("anim" + std::to_string(i));
    // Lays the objects out 40 to a row; integer division gives the row, so object 85 sits in
    // column 5 of row 2, at (1.0, 0.4).
    o->transform()->SetLocalPosition({float(i % 40) * 0.2f, float(i / 40) * 0.2f, 0});
    o->AddComponent<SpriteRenderer>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetAnimationSet(set);
    animator->Play(i % 3 == 0 ? "0" : "idle");
  }
  for (int i = 0; i < 100; ++i) GameObject::Create("spin" + std::to_string(i))->AddComponent<Spinner>();
  std::vector<GameObject*> tweened;
  for (int i = 0; i < 200; ++i) tweened.push_back(GameObject::Create("tween" + std::to_string(i)));
  // Two untimed frames keep first-frame work, such as starting the routines, out of the measure.
  h.Frames(2);
  int frame = 0;
  for (auto _ : state) {
    // Keep 200 tweens alive: restart a batch every frame so the count stays steady.
    if (frame++ % 30 == 0)
      for (GameObject* o : tweened) {
        // Without this, tweens could pile up on one transform. The new one lasts 0.5 s, which is
        // 30 frames at 60 a second and so matches the restart interval.
        Tween::Kill(o->transform());
        Tween::Scale(o->transform(), glm::vec3(frame % 60 ? 2.0f : 1.0f), 0.5f);
      }
    h.Frames(1);
  }
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

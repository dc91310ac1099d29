/*
 * Builds the prize drum's panel, inactive, and wires it to a SlotMachine component that runs it.
 * Behind the pictures lies a small physics scene: a ring of static walls and loose round bodies,
 * whose movement BodyFollower copies to full-size ball images. Around it come one capsule per
 * reward type, the markers for the drop, the shadow and the reward window. The component is added
 * after these parts and receives them along with its curves, sounds and buttons. The onClose
 * callback and the prizes are left for the caller to set.
 */
#include "prizes/slot_machine_layout.h"

#include "nib/audio_state.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "prizes/reward_window.h"
#include "prizes/reward_window_layout.h"
#include "prizes/slot_machine.h"
#include "shell/ui_kit.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace hymnal::PrizeBooth {
namespace {

using platform::GameObject;
using platform::Transform;

// Box2D moves a body at most 2 world units a step, so the drum simulates at 1 unit per 100
// canvas pixels under a shrunk root, and each ball's picture follows its body at full size.
constexpr float PIXELS_PER_UNIT = 100.0f;
constexpr float DRUM_SIZE = 700.0f;   // canvas pixels
// The drum picture has a radius of 350, so 32 pixels are left for its rim.
constexpr float DRUM_INNER = 318.0f;  // radius the balls roll on
constexpr float WALL_THICKNESS = 40.0f;
constexpr int WALL_COUNT = 28;
// Laid out five to a row, this makes rows of 5, 5 and 4.
constexpr int BALL_COUNT = 14;
constexpr float BALL_SIZE = 76.0f;
constexpr float DRUM_Y = 330.0f;
// The stand reaches from y = -300 to 0, so the capsule starts near its foot and falls 310 pixels
// to the end point.
constexpr float DROP_START_Y = -250.0f;
constexpr float DROP_END_Y = -560.0f;
constexpr float CAPSULE_SIZE = 260.0f;
constexpr float CAPSULE_TILT = -18.0f;  // degrees: the capsule rights itself on its way to the window

// Puts a picture where its body is (in the drum's pixels) and turns it with the body.
class BodyFollower : public platform::Component {
 public:
  // The physics body to copy; while it is null the picture stays where it is.
  Transform* body = nullptr;

  void Update() override {
    if (!body) return;
    // The shrinking scale sits on the body's parent, so the local position is still in canvas
    // pixels and needs no conversion. It also counts from the drum's centre, as the picture's own
    // position does.
    const glm::vec3 p = body->localPosition();
    transform()->SetAnchoredPosition({p.x, p.y});
    transform()->SetLocalRotation(body->localRotation());
  }
  const char* TypeName() const override { return "BodyFollower"; }
};

// Layers the drum from back to front: the drum picture, the ball images, then a faint copy of the
// drum. The bodies have no pictures themselves; they live under their own shrunk root.
void BuildDrum(Transform* panel) {
  Transform* drum = ui::Image({.name = "drum",
                               .parent = panel,
                               .sprite = "UI/Slot/drum",
                               .position = {0, DRUM_Y},
                               .size = {DRUM_SIZE, DRUM_SIZE}})
                        ->transform();
  ui::Image({.name = "stand",
             .parent = panel,
             .sprite = "UI/Slot/stand",
             .position = {0, DRUM_Y - 480},
             .size = {520, 300}});
  GameObject* bodies = GameObject::Create("bodies", drum);
  bodies->transform()->SetLocalPosition({0, 0, 0});
  // Children keep pixel values while the simulation sees a hundredth of them: a ball of radius 38
  // becomes 0.38 units. Shuffle speeds are in world units, so 9 units/s looks like 900 canvas
  // pixels/s.
  bodies->transform()->SetLocalScale(1.0f / PIXELS_PER_UNIT);

  const float pi = 3.14159265f;
  // The radius to the middle of a wall, 318 + 20 = 338, which puts its inner face at DRUM_INNER.
  const float wallRadius = DRUM_INNER + WALL_THICKNESS / 2;
  // An equal share of the circle is 2 * pi * 338 / 28, about 75.8 pixels. The extra 15% makes it
  // about 87.2, so neighbouring straight boxes overlap and leave no gap at their outer corners.
  const float wallLength = 2 * pi * wallRadius / WALL_COUNT * 1.15f;
  for (int i = 0; i < WALL_COUNT; ++i) {
    const float angle = 2 * pi * i / WALL_COUNT;
    GameObject* wall = GameObject::Create("wall" + std::to_string(i), bodies->transform());
    wall->transform()->SetLocalPosition({std::cos(angle) * wallRadius, std::sin(angle) * wallRadius, 0});
    // The quarter turn lays the box's long side along the circle. Wall 0, at {338, 0}, therefore
    // stands upright.
    wall->transform()->SetLocalRotation(glm::angleAxis(angle + pi / 2, glm::vec3(0, 0, 1)));
    // Static walls hold still under the balls' impacts, and the type is also what makes the shake
    // pass them over.
    wall->AddComponent<platform::Rigidbody2D>()->SetBodyType(platform::BodyType2D::Static);
    auto* box = wall->AddComponent<platform::BoxCollider2D>();
    box->size = {wallLength, WALL_THICKNESS};
    box->friction = 0.3f;
  }
  for (int i = 0; i < BALL_COUNT; ++i) {
    // Rows from the bottom of the drum up, as if they had settled there.
    const int row = i / 5, column = i % 5;
    // The last term lifts the outer columns to follow the curve of the drum, and odd rows shift by
    // 20 to sit between the balls below. Ball 0 gets x = -2 * 80 = -160 and y = -318 + 45.6 + 60 =
    // -212.4; its far edge is then about 304 from the centre, inside the 318 limit.
    const glm::vec2 at{(column - 2) * (BALL_SIZE + 4) + (row % 2) * 20.0f,
                       -DRUM_INNER + BALL_SIZE * (0.6f + row * 0.95f) + std::abs(column - 2) * 30.0f};
    GameObject* body = GameObject::Create("ball" + std::to_string(i), bodies->transform());
    body->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* rigidbody = body->AddComponent<platform::Rigidbody2D>();
    rigidbody->SetAngularDrag(0.5f);
    auto* circle = body->AddComponent<platform::CircleCollider2D>();
    // Half the picture's size, so balls appear to touch exactly when their bodies do.
    circle->radius = BALL_SIZE / 2;
    circle->bounciness = 0.55f;
    circle->friction = 0.2f;
    // Parented to the drum and not to the body, or it would shrink with the physics root. It
    // starts at the body's position, so it is in place before the first Update. The six ball
    // pictures repeat in turn.
    auto* look = ui::Image({.name = "ballImage" + std::to_string(i),
                            .parent = drum,
                            .sprite = "UI/Slot/ball" + std::to_string(i % 6),
                            .position = at,
                            .size = {BALL_SIZE, BALL_SIZE}})
                     ->gameObject()
                     ->AddComponent<BodyFollower>();
    look->body = body->transform();
  }
  // The drum's rim over the balls.
  ui::Image({.name = "rim",
             .parent = drum,
             .sprite = "UI/Slot/drum",
             .size = {DRUM_SIZE, DRUM_SIZE},
             .colour = {1, 1, 1, 0.35f}});
}

// Makes a capsule with all four kinds of content inside, each inactive, so that SlotMachine can
// fill it later by switching one on. A showing with two prizes of the same type uses the same
// capsule twice.
Option BuildCapsule(Transform* panel, int type) {
  Option option;
  GameObject* capsule = ui::Panel({.name = "option" + std::to_string(type),
                                   .parent = panel,
                                   .position = {0, DROP_START_Y},
                                   .size = {CAPSULE_SIZE, CAPSULE_SIZE}});
  option.Visuals = capsule->transform();
  option.Visuals->SetLocalEulerAngles({0, 0, CAPSULE_TILT});
  option.frame = ui::Image({.name = "frame",
                            .parent = option.Visuals,
                            .sprite = "UI/capsule_frame" + std::to_string(type),
                            .size = {CAPSULE_SIZE, CAPSULE_SIZE}});
  // One number fills both sides: 260 * 0.62 = 161.2 pixels, which leaves the frame visible around
  // the content.
  const glm::vec2 inner{CAPSULE_SIZE * 0.62f};
  option.bgReward = ui::Image(
      {.name = "bgReward", .parent = option.Visuals, .size = inner, .preserveAspect = true, .active = false});
  // A song may have no icon, and then the empty image must not show as a blank square.
  option.songReward = ui::Image({.name = "songReward",
                                 .parent = option.Visuals,
                                 .size = inner,
                                 .preserveAspect = true,
                                 .hideWithoutSprite = true,
                                 .active = false});
  // The sprite comes from the animation that the Animator plays, so until a clip runs there is
  // nothing to draw.
  option.noteReward = ui::Image({.name = "noteReward",
                                 .parent = option.Visuals,
                                 .size = inner,
                                 .preserveAspect = true,
                                 .hideWithoutSprite = true,
                                 .active = false})
                          ->gameObject()
                          ->AddComponent<platform::Animator>();
  option.effectReward = ui::Image({.name = "effectReward",
                                   .parent = option.Visuals,
                                   .size = inner,
                                   .preserveAspect = true,
                                   .hideWithoutSprite = true,
                                   .active = false})
                            ->gameObject()
                            ->AddComponent<platform::Animator>();
  return option;
}

}  // namespace

// Returns the machine with its panel still inactive. The caller shows the panel and passes the
// prizes to SetData.
SlotMachine* BuildSlotMachine(Transform* parent) {
  // Nearly opaque: the scene's title and figures would show through the glass of the drum.
  GameObject* panel = ui::Panel({.name = "craneObject",
                                 .parent = parent,
                                 .colour = glm::vec4(0.03f, 0.02f, 0.07f, 0.93f),
                                 .stretch = true,
                                 .hits = true,
                                 .active = false});
  Transform* t = panel->transform();
  ui::Text({.name = "txtTitle",
            .parent = t,
            .text = "Prize drum",
            .position = {0, 780},
            .size = {900, 120},
            .fontSize = 84,
            .colour = ui::GOLD,
            .bold = true});
  BuildDrum(t);

  auto* startDrop =
      ui::Panel({.name = "startDropPosition", .parent = t, .position = {0, DROP_START_Y}})->transform();
  auto* endDrop = ui::Panel({.name = "endDropPosition", .parent = t, .position = {0, DROP_END_Y}})->transform();
  // A ball picture pressed flat and dark makes the soft oval under the capsule.
  platform::Image* shadow = ui::Image({.name = "shadow",
                                       .parent = t,
                                       .sprite = "UI/Slot/ball0",
                                       .position = {0, DROP_END_Y - CAPSULE_SIZE * 0.45f},
                                       .size = {240, 56},
                                       .colour = {0, 0, 0, 0}});

  std::vector<Option> options;
  // Pushed in type order, because SlotMachine uses the reward type itself as the index into this
  // list.
  for (int type = 0; type < 4; ++type) options.push_back(BuildCapsule(t, type));

  RewardWindow* window = BuildRewardWindow(t);

  // The machine wakes when the panel is first shown, with every part above in place.
  auto* machine = panel->AddComponent<SlotMachine>();
  machine->options = options;
  machine->startDropPosition = startDrop;
  machine->endDropPosition = endDrop;
  machine->shadow = shadow;
  machine->rewardWindow = window;
  machine->powerOverIteration = platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  // A fall with one bounce: at 0.6 the capsule reaches the end, at 0.8 it has sprung back a tenth
  // of the way, 31 of the 310 pixels, and at 1 it rests.
  machine->dropAnimationCurve = platform::AnimationCurve(
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.6f, 1.0f, 3.3f, -1.2f}, {0.8f, 0.9f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.2f, 0.0f}});
  // Read by drop progress, so the shadow darkens as the capsule comes down: 0.54 at the top of the
  // bounce, where progress is 0.9, and 0.6 at rest.
  machine->shadowAlphaOverDrop = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.6f);
  platform::Resources& resources = platform::Resources::Get();
  // The same order as the capsules, since FillCapsule looks frames up by reward type.
  for (int type = 0; type < 4; ++type)
    machine->listFrameSprite.push_back(resources.LoadSprite("UI/capsule_frame" + std::to_string(type)));
  machine->hitSound = resources.LoadAudio("Sounds/slot_hit");
  machine->audioSource = panel->AddComponent<platform::AudioSource>();
  panel->AddComponent<Nib::AudioState>();
  machine->audioSource->SetClip(resources.LoadAudio("Sounds/slot_drum"));
  // Looped, so the drum sound does not run out before the prizes do.
  machine->audioSource->SetLoop(true);

  // Both buttons reach the machine through this handle, so a click after it is gone has no effect.
  platform::Handle<SlotMachine> self(machine);
  machine->btnClaim = ui::WideButton({.name = "btnClaim",
                                      .parent = t,
                                      .sprite = "UI/button_green",
                                      .caption = "Claim",
                                      .icon = "UI/btn_ad",
                                      .position = {0, -760},
                                      .size = {520, 150},
                                      .onClick = [self] {
                                        if (SlotMachine* m = self.Get()) m->OnClaimClick();
                                      }});
  // Sits 100 pixels left of and 180 below the panel's top right corner. It starts inactive because
  // SetData brings it in after a delay.
  machine->btnClose = ui::RoundButton({.name = "btnClose",
                                       .parent = t,
                                       .sprite = "UI/btn_close",
                                       .anchor = {1, 1},
                                       .position = {-100, -180},
                                       .size = 120,
                                       .onClick =
                                           [self] {
                                             if (SlotMachine* m = self.Get()) m->OnCloseClick();
                                           },
                                       .active = false});
  // The buttons were added after the window, so it is moved to the end again to lie over them when
  // a prize is revealed.
  window->transform()->SetAsLastSibling();
  return machine;
}

}  // namespace hymnal::PrizeBooth

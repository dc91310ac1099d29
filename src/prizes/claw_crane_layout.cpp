// The scene "GachaScene", built in code: a claw-crane cabinet filling the middle of a portrait
// screen, its carriage on a rail along the top of the window (depth shown by the carriage's
// scale), a pile of prizes at the bottom and the chute at the front right; the lever and the
// grab button under the window with their hints and the cost label; the top bar with the way
// out, the title and the token counter; the dismantle and get-token popups.
//
// Canvas pixels, 1080 x 1920 at the design shape, origin at the centre, y up.
#include "nib/audio_state.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "prizes/claw_crane.h"
#include "prizes/claw_crane_button.h"
#include "prizes/dismantle_popup_controller.h"
#include "prizes/gacha_scene_controller.h"
#include "prizes/gacha_token_controller.h"
#include "prizes/lever.h"
#include "prizes/reward_window.h"
#include "prizes/reward_window_layout.h"
#include "services/pending_grab.h"
#include "services/prize_keys.h"
#include "shell/menu_button_controller.h"
#include "shell/token_counter.h"
#include "shell/ui_kit.h"

#include <functional>
#include <string>
#include <utility>

namespace hymnal {

using namespace platform;
using PrizeBooth::ClawCrane;

namespace {

constexpr float BANNER = 150.0f;  // kept free for the ad banner
// Measured from the top edge, as the bar's parts are anchored there: -225 is the centre of a bar
// 150 high, which therefore spans -150 to -300, right under the banner.
constexpr float BAR_Y = -BANNER - 75.0f;
// The cabinet sprite is 900 x 1200 with a 780 x 780 window whose centre sits 30 pixels over
// the sprite's centre.
const glm::vec2 CABINET{0.0f, 80.0f};
// Comes to (0, 110) on the canvas.
const glm::vec2 WINDOW{CABINET.x, CABINET.y + 30.0f};
constexpr float WINDOW_HALF = 390.0f;
// 310 over the window's centre, which leaves 80 pixels between the rail and the window's upper
// edge.
constexpr float RAIL_Y = WINDOW_HALF - 80.0f;  // over the window's centre
constexpr float PRIZE_SIZE = 220.0f;
// The cabinet's lower edge is at 80 - 600 = -520, so the controls' line runs 200 pixels under it.
constexpr float CONTROLS_Y = -720.0f;

// Stretches the rope from the carriage down to the claw it holds.
class Rope : public Component {
 public:
  // Must be set before the first Update, which reads it without a null check.
  Transform* extension = nullptr;
  // The claw hangs at a negative y, so its negation is the length: 70 at rest, 490 after a drop of
  // 420. The maximum with 0 keeps the size from going negative should the claw rise over the
  // carriage.
  void Update() override { transform()->SetSizeDelta({16.0f, std::max(0.0f, -extension->localPosition().y)}); }
  const char* TypeName() const override { return "Rope"; }
};

// The group sits on the panel that holds the text, so the crane can fade the whole hint through
// one alpha.
CanvasGroup* Hint(Transform* parent, const std::string& name, const std::string& line, glm::vec2 position) {
  GameObject* o = ui::Panel({.name = name, .parent = parent, .position = position, .size = {420.0f, 90.0f}});
  ui::Text({.name = "txtHint",
            .parent = o->transform(),
            .text = line,
            .size = {420.0f, 90.0f},
            .fontSize = 44.0f,
            .colour = ui::GOLD,
            .bold = true});
  return o->AddComponent<CanvasGroup>();
}

// The carriage and what hangs from it; returns the crane's references through c.
void BuildClaw(ClawCrane* c, Transform* machine) {
  // The root of the moving parts: ClawCrane::Update places, scales and tilts this one object, and
  // rope, claw and a held prize follow as its descendants.
  GameObject* carriage = ui::Panel({.name = "claw", .parent = machine, .size = {120.0f, 40.0f}});
  ui::Image({.name = "trolley",
             .parent = carriage->transform(),
             .size = {120.0f, 40.0f},
             .colour = {0.23f, 0.25f, 0.31f, 1.0f}});
  // The pivot at the top edge pins the rope to the carriage, so a growing height extends it
  // downwards alone.
  Image* rope = ui::Image({.name = "rope",
                           .parent = carriage->transform(),
                           .sprite = "UI/Claw/rope",
                           .position = {0.0f, -10.0f},
                           .size = {16.0f, 60.0f},
                           .pivot = {0.5f, 1.0f}});
  // Its resting y of -70 is what Grab reads as the start of the drop and comes back to after the
  // lift.
  GameObject* extension =
      ui::Panel({.name = "clawExtention", .parent = carriage->transform(), .position = {0.0f, -70.0f}});
  // Added here, not with the rope's image, because the extension it follows has to exist first.
  rope->gameObject()->AddComponent<Rope>()->extension = extension->transform();
  // Pivoted at the top centre, so RotateClaws swings a finger about its upper end like a hinge,
  // not about its middle.
  auto finger = [&](const char* name, const char* sprite, float x) {
    return ui::Image({.name = name,
                      .parent = extension->transform(),
                      .sprite = sprite,
                      .position = {x, -10.0f},
                      .size = {70.0f, 160.0f},
                      .pivot = {0.5f, 1.0f}})
        ->transform();
  };
  c->leftClaw = finger("leftClaw", "UI/Claw/finger_left", -48.0f);
  c->rightClaw = finger("rightClaw", "UI/Claw/finger_right", 48.0f);
  ui::Image({.name = "clawBase",
             .parent = extension->transform(),
             .sprite = "UI/Claw/claw_base",
             .size = {160.0f, 90.0f}});
  // A held prize becomes a child of this point, 150 under the extension's origin, and so rides
  // along through the lift and the return without code of its own.
  c->rewardHandPosition =
      ui::Panel({.name = "rewardHandPosition", .parent = extension->transform(), .position = {0.0f, -150.0f}})
          ->transform();
  // Prizes hang behind the fingers.
  c->rewardHandPosition->SetAsFirstSibling();
  // The two levels are driven separately: Update moves claw, while Grab moves clawExtention inside
  // it. The drop thus shrinks with the carriage's scale: 420 units at scale 0.7 look like 294.
  c->claw = carriage->transform();
  c->clawExtention = extension->transform();
}

// One option: a frame and its four views, resting in the pile.
ClawCrane::Option BuildOption(Transform* optionsRoot, int type) {
  GameObject* o = ui::Panel(
      {.name = "option" + std::to_string(type), .parent = optionsRoot, .size = {PRIZE_SIZE, PRIZE_SIZE}});
  PrizeBooth::PrizeDisplay d = PrizeBooth::BuildPrizeDisplay(o->transform(), PRIZE_SIZE);
  d.frame->sprite = Resources::Get().LoadSprite("UI/prize_frame" + std::to_string(type));
  // The values are matched by position, so their order must be that of Option's fields. Several
  // neighbours share a type, and the compiler would not notice two images swapped.
  return {o->transform(), d.frame, d.songReward, d.bgReward, d.noteReward, d.effectReward};
}

// Takes the frames by value: the caller's list is copied and the copy moved into the controller,
// so the crane keeps its own.
PrizeBooth::DismantlePopupController* BuildDismantlePopup(Transform* root, std::vector<SpritePtr> frames) {
  ui::PopupParts popup = ui::Popup(
      {.name = "dismanPopup",
       .parent = root,
       .title = "Already yours",
       .line = "Dismantle it for tokens",
       .icon = "",
       .style = {.cardSize = {820.0f, 900.0f}, .titlePosition = {0.0f, 370.0f}, .linePosition = {0.0f, -150.0f}}});
  // The prize view of the popup is separate from the crane's options, so showing a duplicate here
  // does not take the option's object out of the machine.
  GameObject* prize =
      ui::Panel({.name = "prize", .parent = popup.card, .position = {0.0f, 120.0f}, .size = {300.0f, 300.0f}});
  PrizeBooth::PrizeDisplay d = PrizeBooth::BuildPrizeDisplay(prize->transform(), 300.0f);
  ui::Image({.name = "token",
             .parent = popup.card,
             .sprite = "UI/token",
             .position = {-60.0f, -240.0f},
             .size = {72.0f, 72.0f}});
  Text* count = ui::Text({.name = "txtDismantleCount",
                          .parent = popup.card,
                          .position = {40.0f, -240.0f},
                          .size = {200.0f, 80.0f},
                          .fontSize = 60.0f,
                          .colour = ui::GOLD,
                          .bold = true});
  // Created before the button because the click handler captures it.
  auto* c = popup.root->AddComponent<PrizeBooth::DismantlePopupController>();
  ui::WideButton({.name = "btnDismantle",
                  .parent = popup.card,
                  .sprite = "UI/button_green",
                  .caption = "Dismantle",
                  .position = {0.0f, -360.0f},
                  .size = {440.0f, 128.0f},
                  .bounce = true,
                  .onClick = [c] { c->GetDismantleClick(); }});
  c->listFrameSprite = std::move(frames);
  c->frame = d.frame;
  c->songReward = d.songReward;
  c->bgReward = d.bgReward;
  c->noteReward = d.noteReward;
  c->effectReward = d.effectReward;
  c->txtDismantleCount = count;
  return c;
}

// Within a parent, later siblings are drawn over earlier ones, so the order of the calls is also
// the layering; moving a block changes what covers what. The references that ClawCrane::Awake
// asserts have to be wired in here as well.
void BuildGachaScene() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Transform* root = canvas->transform();
  ui::Panel({.name = "backdrop", .parent = root, .colour = glm::vec4(0.09f, 0.05f, 0.16f, 1.0f), .stretch = true});
  // Needed first, since the handlers of the menu and back buttons capture it.
  auto* scene = GameObject::Create("GachaSceneController")->AddComponent<GachaSceneController>();

  // ---- Top bar: the way out (menu or back), title, tokens -----------------------------------
  ui::Panel({.name = "topBar",
             .parent = root,
             .colour = ui::SHADE,
             .anchor = {0.5f, 1.0f},
             .position = {0.0f, BAR_Y},
             .size = {1080.0f, 150.0f}});
  GameObject* menu = ui::RoundButton({.name = "btnMenu",
                                      .parent = root,
                                      .sprite = "UI/btn_home",
                                      .anchor = {0.5f, 1.0f},
                                      .position = {-460.0f, BAR_Y},
                                      .size = 120.0f,
                                      .onClick = [scene] { scene->OnMenuClick(); }});
  menu->AddComponent<MenuButtonController>()->newSongNotiImg = ui::Badge({.name = "newSongNotiImg",
                                                                          .parent = menu->transform(),
                                                                          .sprite = "UI/badge_new",
                                                                          .position = {-6.0f, -4.0f},
                                                                          .size = {80.0f, 40.0f}});
  // Takes exactly the place of btnMenu, so the two are alternatives; the scene controller receives
  // both.
  GameObject* back = ui::RoundButton({.name = "btnBack",
                                      .parent = root,
                                      .sprite = "UI/btn_back",
                                      .anchor = {0.5f, 1.0f},
                                      .position = {-460.0f, BAR_Y},
                                      .size = 120.0f,
                                      .onClick = [scene] { scene->OnBackClick(); }});
  scene->btnMenu = menu;
  scene->btnBack = back;
  ui::Text({.name = "txtTitle",
            .parent = root,
            .text = "Claw Crane",
            .anchor = {0.5f, 1.0f},
            .position = {-60.0f, BAR_Y},
            .size = {520.0f, 110.0f},
            .fontSize = 68.0f,
            .colour = ui::GOLD,
            .bold = true});
  // Kept for the token setup at the end, which needs the counter as well as the canvas.
  TokenCounter* counter = BuildTokenCounter({.parent = root, .anchor = {0.5f, 1.0f}, .position = {390.0f, BAR_Y}});

  // ---- The machine -------------------------------------------------------------------------
  auto* crane = GameObject::Create("ClawCrane")->AddComponent<ClawCrane>();
  GameObject* machine =
      ui::Panel({.name = "machine", .parent = root, .position = CABINET, .size = {900.0f, 1200.0f}});
  // The positions below are relative to the cabinet's centre, not to the canvas.
  Transform* m = machine->transform();
  // Works out as (0, 30), whatever the value of CABINET, because WINDOW is defined from it.
  const glm::vec2 w = WINDOW - CABINET;  // the window's centre in the machine
  // 10 pixels larger than the window, so 5 on each side lie under the cabinet's edge and leave no
  // gap.
  ui::Image({.name = "machineBack",
             .parent = m,
             .position = w,
             .size = {790.0f, 790.0f},
             .colour = {0.16f, 0.10f, 0.27f, 1.0f}});
  // Back rows of the pile first, so that the front ones cover them.
  const float pileY = w.y - WINDOW_HALF + 110.0f;
  // x and y are the capsule's centre relative to the machine's centre line and to pileY, which is
  // 30 - 390 + 110 = -250. The last entry, with y -75, therefore lies at -325.
  const struct {
    float x, y, size;
    // Becomes the number at the end of the sprite's name.
    int colour;
  } pile[] = {{-300, 70, 150, 1}, {-160, 80, 160, 3}, {-20, 75, 150, 0},   {120, 85, 150, 2},   {-230, 0, 170, 2},
              {-80, -10, 180, 1}, {70, 0, 170, 3},    {-320, -60, 160, 0}, {-160, -70, 170, 3}, {10, -75, 160, 1}};
  for (size_t i = 0; i < std::size(pile); ++i)
    ui::Image({.name = "pile" + std::to_string(i),
               .parent = m,
               .sprite = "UI/capsule_frame" + std::to_string(pile[i].colour),
               .position = {pile[i].x, pileY + pile[i].y},
               .size = {pile[i].size, pile[i].size}});
  // The scale of 0.6 shows a resting option of 220 pixels at 132. In the hand or the chute an
  // option has another parent and is free of this factor, so it looks larger there.
  crane->optionsRoot =
      ui::Panel({.name = "optionsRoot", .parent = m, .position = {-120.0f, pileY + 20.0f}, .scale = 0.6f})
          ->transform();
  // Pushed in the order of the types, since the crane finds an option by using its type as the
  // index.
  for (int type = 0; type < PrizeKeys::TYPES; ++type)
    crane->options.push_back(BuildOption(crane->optionsRoot, type));

  // Comes to (240, -250) in the machine: near the right side of the window, level with the pile.
  const glm::vec2 chute{w.x + WINDOW_HALF - 150.0f, w.y - WINDOW_HALF + 110.0f};
  ui::Image(
      {.name = "chute", .parent = m, .sprite = "UI/Claw/chute", .position = chute, .size = {260.0f, 200.0f}});
  // Stays at full alpha until ClawCrane::Start hides it; from then on Grab raises the alpha with
  // the fall.
  crane->rewardShadow = ui::Image({.name = "rewardShadow",
                                   .parent = m,
                                   .sprite = "UI/Claw/shadow",
                                   .position = {chute.x, chute.y - 60.0f},
                                   .size = {200.0f, 60.0f}});
  // Created after the shadow, so a falling prize, which becomes a child of this point, is drawn in
  // front of it.
  crane->rewardTargetPosition =
      ui::Panel({.name = "rewardTargetPosition", .parent = m, .position = {chute.x, chute.y + 10.0f}})
          ->transform();
  // Lies at y 30 + 310 = 340, the same height as both ends of the travel.
  ui::Image({.name = "rail",
             .parent = m,
             .position = {w.x, w.y + RAIL_Y},
             .size = {760.0f, 14.0f},
             .colour = {0.62f, 0.64f, 0.72f, 1.0f}});
  // The start corner is over the chute; the far end of the travel is at the left.
  crane->firstPosition =
      ui::Panel({.name = "firstPosition", .parent = m, .position = {chute.x, w.y + RAIL_Y}})->transform();
  // At x -390 + 110 = -280, against 240 for the start corner: the full travel is 520 pixels. At
  // the greatest depth the scale of 0.7 cuts the reach to 364, ending at x -124.
  crane->secondPosition =
      ui::Panel({.name = "secondPosition", .parent = m, .position = {w.x - WINDOW_HALF + 110.0f, w.y + RAIL_Y}})
          ->transform();
  // Built after the pile, the options and the rail, so that the claw passes in front of them.
  BuildClaw(crane, m);
  // Matches position 0, where the crane starts. Local positions can be copied because both objects
  // are children of the machine.
  crane->claw->SetLocalPosition(crane->firstPosition->localPosition());
  // Drawn after the claw and the prizes, so the cabinet's front covers whatever reaches past the
  // window.
  ui::Image({.name = "cabinet", .parent = m, .sprite = "UI/Claw/cabinet", .size = {900.0f, 1200.0f}});
  ui::Image({.name = "glass", .parent = m, .sprite = "UI/Claw/glass", .position = w, .size = {780.0f, 780.0f}});

  // ---- Controls ------------------------------------------------------------------------------
  ui::Image({.name = "leverBase",
             .parent = root,
             .sprite = "UI/Claw/lever_base",
             .position = {-250.0f, CONTROLS_Y},
             .size = {160.0f, 80.0f}});
  // The pivot at the lower end sets the stick's foot on the middle of leverBase and makes it the
  // point of rotation.
  Image* stick = ui::Image({.name = "lever",
                            .parent = root,
                            .sprite = "UI/Claw/lever_stick",
                            .position = {-250.0f, CONTROLS_Y},
                            .size = {60.0f, 220.0f},
                            .pivot = {0.5f, 0.0f}});
  // A wider grip than the stick's sprite.
  ui::Image(
      {.name = "grip", .parent = stick->transform(), .size = {260.0f, 300.0f}, .colour = ui::CLEAR, .hits = true});
  // The Lever belongs to the stick, although it is the stick's child, the grip, that is marked to
  // take hits.
  crane->lever = stick->gameObject()->AddComponent<PrizeBooth::Lever>();

  Image* grab = ui::Image({.name = "moveDownButton",
                           .parent = root,
                           .position = {250.0f, CONTROLS_Y + 60.0f},
                           .size = {240.0f, 240.0f},
                           .hits = true,
                           .hideWithoutSprite = true});
  auto* grabAnimator = grab->gameObject()->AddComponent<Animator>();
  grabAnimator->SetAnimationSet(Resources::Get().LoadAnimationSet("Prefabs/UI/GrabButton"));
  // The same name as the trigger that ClawCraneButton::Release sets, so the button begins as it
  // looks after a press.
  grabAnimator->startState = "Normal";
  auto* button = grab->gameObject()->AddComponent<PrizeBooth::ClawCraneButton>();
  // ClawCraneButton::Awake asserts this reference.
  button->animator = grabAnimator;
  crane->moveDownButton = button;
  scene->grabButton = button;
  // Has no text yet; ClawCrane::Start fills it through UpdateTokenSignal, which picks the colour
  // by the token count.
  crane->txtCost = ui::Text({.name = "txtCost",
                             .parent = root,
                             .position = {250.0f, CONTROLS_Y - 120.0f},
                             .size = {360.0f, 70.0f},
                             .fontSize = 48.0f,
                             .colour = ui::LIGHT,
                             .bold = true});
  // Both hints are built alike; ClawCrane::Start shows this one and hides the other until the
  // first lever movement.
  crane->moveTutorialGroup = Hint(root, "moveTutorialGroup", "Move the lever", {-250.0f, CONTROLS_Y + 290.0f});
  crane->pressTutorialGroup = Hint(root, "pressTutorialGroup", "Press to grab!", {250.0f, CONTROLS_Y + 230.0f});

  // ---- Designer values -----------------------------------------------------------------------
  crane->moveSpeed = 0.7f;  // the whole travel in about 1.4 s at full tilt
  // Equal to the sideways speed, so the full depth takes about 1.4 s too.
  crane->speedOverDepth = 0.7f;
  crane->rotationScaler = 10.0f;  // 7 degrees of swing at full speed
  // At scale 1 the hand ends at 340 - 70 - 420 - 150 = -300, among the capsule centres, which lie
  // between -325 and -165.
  crane->grabShift = 420.0f;      // from the rail down into the pile
  // One second down and one up, without the stop at the bottom.
  crane->grabDuration = 2.0f;
  // The prize falls for 1 / 2.5 = 0.4 s.
  crane->fallSpeed = 2.5f;
  // Full size at depth 0 and 0.7 at depth 1; halfway in, the scale is 0.85. ClawCrane::Update uses
  // the same value to shorten the sideways travel.
  crane->scaleOverZ = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.7f);
  crane->shadowTransparencyOverRatio = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Must be filled before the dismantle popup is built below, because that takes a copy of the
  // list.
  for (int type = 0; type < PrizeKeys::TYPES; ++type)
    crane->listFrameSprite.push_back(Resources::Get().LoadSprite("UI/prize_frame" + std::to_string(type)));

  auto source = [&](const std::string& name, const std::string& clip) {
    // Parented to the crane's object, so the sounds share its lifetime.
    auto* s = GameObject::Create(name, crane->transform())->AddComponent<AudioSource>();
    s->gameObject()->AddComponent<Nib::AudioState>();
    s->SetClip(Resources::Get().LoadAudio(clip));
    return s;
  };
  crane->clawMoveSound = source("clawMoveSound", "Sounds/claw_motor");
  crane->rewardFallSound = source("rewardFallSound", "Sounds/claw_land");
  crane->rewardFallSound->SetVolume(0.8f);  // the knock peaks at full scale; the motor still hums under it

  // ---- Popups --------------------------------------------------------------------------------
  // The reward window reveals each prize; a new one is stored with the end of its paid grab in
  // one transaction, a duplicate stays on record until its dismantle refund.
  PrizeBooth::RewardWindow* window = PrizeBooth::BuildRewardWindow(root);
  scene->rewardWindow = window;
  crane->showReward = [crane, window](GameObject* prize, std::function<void()> done, int type, int id) {
    // The window outlives a single prize, so the hook of the previous one has to be dropped;
    // otherwise a duplicate drawn after a new prize would clear its pending record too early.
    window->alsoStoreWithPrize = nullptr;
    // Relies on Grab having refreshed rewardIsNew just before the call.
    if (crane->rewardIsNew) window->alsoStoreWithPrize = [] { return PendingGrab::ClearEntries(); };
    window->ShowReward(prize, std::move(done), type, id);
  };
  crane->dismanPopup = BuildDismantlePopup(root, crane->listFrameSprite);
  // Comes last, so what it adds to the canvas lies over the machine and the controls.
  BuildGachaTokens({.canvas = root, .counter = counter});
}

// Nothing refers to this object by name; its construction at static initialisation is what ties
// the scene's name to its builder.
const SceneRegistration registration(GachaSceneController::SCENE, &BuildGachaScene);

}  // namespace
}  // namespace hymnal

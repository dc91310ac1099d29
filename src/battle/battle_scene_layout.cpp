// Builds "BattleScene": the world (camera, background and figure holders) and the portrait
// canvas: four lanes whose notes fall from the top to the receptors 95 design pixels above
// the bottom, the health bar with both icons at the top, the countdown in the middle, and the
// pause, win and lose screens with their buttons.
#include "battle/battle_scene_layout.h"

#include "battle/battle_scene_controller.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hymnal {
namespace {

using namespace platform;

constexpr float LANE_X[4] = {-405.0f, -135.0f, 135.0f, 405.0f};  // canvas pixels from the centre
constexpr float LANE_WIDTH = 270.0f;                              // the four tap columns fill the width
constexpr float HIT_LINE_FROM_BOTTOM = 95.0f;                     // design pixels
constexpr float LABEL_FROM_BOTTOM = 330.0f;
constexpr int NOTE_PREWARM = 32;
constexpr int LABEL_PREWARM = 4;
const glm::vec4 LANE_COLOURS[4] = {{0.76f, 0.29f, 0.98f, 1.0f},
                                   {0.0f, 0.85f, 1.0f, 1.0f},
                                   {0.07f, 0.98f, 0.36f, 1.0f},
                                   {0.98f, 0.22f, 0.33f, 1.0f}};

GameObject* Rect(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return GameObject::CreateUI(name, parent, anchor, position, size);
}

Image* AddImage(GameObject* o, const std::string& sprite, glm::vec4 colour = glm::vec4(1.0f), bool hits = false) {
  auto* image = o->AddComponent<Image>();
  if (!sprite.empty()) image->sprite = Resources::Get().LoadSprite(sprite);
  image->color = colour;
  image->raycastTarget = hits;
  image->hideWithoutSprite = !sprite.empty();
  return image;
}

Text* AddText(GameObject* o, const std::string& text, float size, glm::vec4 colour = glm::vec4(1.0f)) {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  return t;
}

std::shared_ptr<const AnimationSet> SetOf(const std::string& templatePath) {
  auto t = Resources::Get().LoadTemplate(templatePath);
  return t ? t->FindAnimationSet() : nullptr;
}

Animator* AddAnimator(GameObject* o, std::shared_ptr<const AnimationSet> set, const std::string& state) {
  auto* a = o->AddComponent<Animator>();
  a->animationSet = std::move(set);
  a->startState = state;
  return a;
}

// A round icon button with a caption under it.
Button* RoundButton(const std::string& name, Transform* parent, glm::vec2 position, const std::string& sprite,
                    const std::string& caption, std::function<void()> onClick) {
  GameObject* o = Rect(name, parent, {0.5f, 0.5f}, position, {180.0f, 180.0f});
  AddImage(o, sprite, glm::vec4(1.0f), true)->preserveAspect = true;
  auto* button = o->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  if (!caption.empty()) AddText(Rect("txtCaption", o->transform(), {0.5f, 0.0f}, {0.0f, -50.0f}, {320.0f, 70.0f}), caption, 44.0f);
  return button;
}

// A full-screen result or pause screen: a dim layer, a panel, a title and a line under it.
GameObject* Screen(const std::string& name, Transform* parent, const std::string& title, glm::vec4 titleColour,
                   const std::string& line) {
  GameObject* screen = GameObject::CreateUI(name, parent);
  screen->transform()->Stretch();
  AddImage(screen, "", {0.02f, 0.01f, 0.06f, 0.72f}, true);  // takes the taps of the lanes under it
  GameObject* panel = Rect("panel", screen->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 860.0f});
  AddImage(panel, "UI/panel");
  AddText(Rect("txtTitle", panel->transform(), {0.5f, 1.0f}, {0.0f, -150.0f}, {840.0f, 160.0f}), title, 120.0f,
          titleColour)
      ->bold = true;
  AddText(Rect("txtLine", panel->transform(), {0.5f, 1.0f}, {0.0f, -290.0f}, {840.0f, 90.0f}), line, 52.0f);
  screen->SetActive(false);
  return screen;
}

GameObject* BuildLabel(Transform* parent) {
  GameObject* label = GameObject::CreateUI("EatEffect", parent);
  label->transform()->SetSizeDelta({336.0f, 128.0f});
  AddImage(label, "")->hideWithoutSprite = true;
  label->GetComponent<Image>()->preserveAspect = true;
  return label;
}

void BuildBattleScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->AddComponent<Camera>()->backgroundColor = {0.05f, 0.03f, 0.1f, 1.0f};

  GameObject* bgHolder = GameObject::Create("bgHolder");
  GameObject* dadHolder = GameObject::Create("dadHolder");
  dadHolder->transform()->SetLocalPosition({-2.7f, 1.0f, 0.0f});
  dadHolder->transform()->SetLocalScale(1.1f);
  GameObject* charHolder = GameObject::Create("charHolder");
  GameObject* bfHolder = GameObject::Create("bfHolder");
  bfHolder->transform()->SetLocalPosition({2.7f, 1.0f, 0.0f});
  bfHolder->transform()->SetLocalScale(1.1f);

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();

  // The controller's object holds the lanes: its group keeps taps out until the music starts.
  GameObject* root = GameObject::CreateUI("BattleSceneController", canvas->transform());
  root->transform()->Stretch();
  auto* group = root->AddComponent<CanvasGroup>();
  auto* c = root->AddComponent<BattleSceneController>();
  c->canvasGroup = group;
  c->bgHolder = bgHolder->transform();
  c->dadHolder = dadHolder->transform();
  c->charHolder = charHolder->transform();
  c->bfHolder = bfHolder->transform();

  GameObject* backdrop = GameObject::CreateUI("laneBackdrop", root->transform());
  backdrop->transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  backdrop->transform()->SetSizeDelta({LANE_WIDTH * 4.0f - 40.0f, 0.0f});
  AddImage(backdrop, "", {0.0f, 0.0f, 0.0f, 0.28f});

  auto noteSet = SetOf(SongResources::NOTE_SKIN_TEMPLATE);
  auto effectSet = SetOf(SongResources::EFFECT_TEMPLATE);
  auto& resources = Resources::Get();
  std::array<Transform*, 4> anchors{};
  for (int lane = 0; lane < 4; ++lane) {
    const std::string l = std::to_string(lane);
    const size_t i = static_cast<size_t>(lane);
    const float x = LANE_X[lane];

    GameObject* tapArea = GameObject::CreateUI("btnLane" + l, root->transform());
    tapArea->transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    tapArea->transform()->SetAnchoredPosition({x, 0.0f});
    tapArea->transform()->SetSizeDelta({LANE_WIDTH, 0.0f});
    AddImage(tapArea, "", glm::vec4(0.0f), true);  // invisible, takes the taps
    auto* trigger = tapArea->AddComponent<EventTrigger>();
    trigger->onDown.push_back([c, lane] { c->OnNoteDown(lane); });
    trigger->onUp.push_back([c, lane] { c->OnNoteUp(lane); });
    trigger->onClick.push_back([c, lane] { c->OnNoteClicking(lane); });

    GameObject* mask = Rect("listMask" + l, root->transform(), {0.5f, 0.0f}, {x, 0.0f}, {LANE_WIDTH - 50.0f, 420.0f});
    mask->transform()->SetPivot({0.5f, 0.0f});
    glm::vec4 glow = LANE_COLOURS[lane];
    glow.a = 0.3f;
    c->listMask[i] = AddImage(mask, "", glow);
    c->listMask[i]->SetEnabled(false);

    GameObject* receptor = Rect("listNote" + l, root->transform(), {0.5f, 0.0f}, {x, HIT_LINE_FROM_BOTTOM}, {160.0f, 160.0f});
    AddImage(receptor, "")->hideWithoutSprite = true;
    c->listNote[i] = AddAnimator(receptor, noteSet, "Note0 " + l);

    GameObject* anchor = Rect("listTrans" + l, root->transform(), {0.5f, 1.0f}, {x, 0.0f}, {0.0f, 0.0f});
    anchors[i] = anchor->transform();

    GameObject* flash = Rect("listEffect" + l, root->transform(), {0.5f, 0.0f}, {x, HIT_LINE_FROM_BOTTOM}, {192.0f, 192.0f});
    flash->transform()->SetLocalScale(1.5f);
    Image* flashImage = AddImage(flash, "");
    flashImage->hideWithoutSprite = true;
    flashImage->SetEnabled(false);  // nothing shows before the first press
    c->listEffect[i] = AddAnimator(flash, effectSet, "");

    GameObject* labels = Rect("listPoolEatEffect" + l, root->transform(), {0.5f, 0.0f}, {x, LABEL_FROM_BOTTOM}, {0.0f, 0.0f});
    labels->transform()->SetLocalScale(0.62f);
    auto* pool = labels->AddComponent<ObjectPool>();
    pool->factory = &BuildLabel;
    pool->prewarmCount = LABEL_PREWARM;
    c->listPoolEatEffect[i] = pool;
  }
  static const char* const JUDGEMENTS[4] = {"sick", "good", "bad", "shit"};  // by EatType
  for (size_t i = 0; i < 4; ++i) c->listEatEffectSprite[i] = resources.LoadSprite(std::string("UI/judge_") + JUDGEMENTS[i]);

  GameObject* spawnerObject = GameObject::CreateUI("NoteSpawnController", canvas->transform());
  auto* notePool = spawnerObject->AddComponent<ObjectPool>();
  notePool->factory = &BuildNoteObject;
  notePool->prewarmCount = NOTE_PREWARM;
  auto* spawner = spawnerObject->AddComponent<NoteSpawnController>();
  spawner->listTrans = anchors;
  c->noteSpawnController = spawner;

  // Top bar, under the ad banner: title and pause, then the health bar between the icons.
  GameObject* hud = GameObject::CreateUI("hud", canvas->transform());
  hud->transform()->Stretch();
  AddText(Rect("txtSong", hud->transform(), {0.5f, 1.0f}, {-60.0f, -215.0f}, {840.0f, 80.0f}),
          GameConfig::SelectedModKey(), 50.0f, {1.0f, 0.92f, 0.55f, 1.0f})
      ->bold = true;
  GameObject* bar = Rect("sldHealth", hud->transform(), {0.5f, 1.0f}, {0.0f, -330.0f}, {740.0f, 44.0f});
  AddImage(bar, "UI/healthbar_back", {0.95f, 0.32f, 0.36f, 1.0f});
  GameObject* fillArea = GameObject::CreateUI("fillArea", bar->transform());
  fillArea->transform()->Stretch();
  fillArea->transform()->SetSizeDelta({-12.0f, -12.0f});
  GameObject* fill = GameObject::CreateUI("fill", fillArea->transform());
  AddImage(fill, "UI/healthbar_fill", {0.35f, 0.95f, 0.45f, 1.0f});
  AddImage(Rect("frame", bar->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {752.0f, 56.0f}), "UI/healthbar_frame");
  auto* slider = bar->AddComponent<Slider>();
  slider->minValue = 0.0f;
  slider->maxValue = 10.0f;
  slider->interactable = false;
  slider->fillRect = fill->transform();
  slider->SetValueWithoutNotify(5.0f);
  c->sldHealth = slider;
  GameObject* dadIcon = Rect("dadIcon", hud->transform(), {0.5f, 1.0f}, {-430.0f, -330.0f}, {150.0f, 150.0f});
  c->dadIcon = AddImage(dadIcon, "");
  c->dadIcon->hideWithoutSprite = true;
  GameObject* bfIcon = Rect("bfIcon", hud->transform(), {0.5f, 1.0f}, {430.0f, -330.0f}, {150.0f, 150.0f});
  c->bfIcon = AddImage(bfIcon, "");
  c->bfIcon->hideWithoutSprite = true;

  GameObject* start = Rect("imgStart", hud->transform(), {0.5f, 0.5f}, {0.0f, 120.0f}, {420.0f, 300.0f});
  c->imgStart = AddImage(start, "");
  c->imgStart->hideWithoutSprite = true;
  start->transform()->SetLocalScale(0.0f);
  start->AddComponent<AudioSource>();
  c->listSpriteStart = {resources.LoadSprite("UI/countdown_go"), resources.LoadSprite("UI/countdown_1"),
                        resources.LoadSprite("UI/countdown_2")};
  c->listSoundStart = {resources.LoadAudio("Sounds/Countdown/go"), resources.LoadAudio("Sounds/Countdown/one"),
                       resources.LoadAudio("Sounds/Countdown/two"), resources.LoadAudio("Sounds/Countdown/three")};

  GameObject* tracks = GameObject::Create("tracks");
  c->voice = GameObject::Create("voice", tracks->transform())->AddComponent<AudioSource>();
  c->inst = GameObject::Create("inst", tracks->transform())->AddComponent<AudioSource>();

  // Screens over everything, with their own canvas.
  GameObject* screens = GameObject::Create("ScreenCanvas");
  screens->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* pause = Screen("pauseCanvas", screens->transform(), "Paused", {1.0f, 1.0f, 1.0f, 1.0f},
                             "The notes wait for you");
  GameObject* win = Screen("winCanvas", screens->transform(), "You won!", {0.45f, 1.0f, 0.55f, 1.0f},
                           "+" + std::to_string(BattleSceneController::WIN_TOKENS) + " tokens");
  GameObject* lose = Screen("loseCanvas", screens->transform(), "You lost", {1.0f, 0.4f, 0.42f, 1.0f},
                            "Health ran out");
  c->pauseCanvas = pause;
  c->winCanvas = win;
  c->loseCanvas = lose;
  Transform* pausePanel = pause->transform()->Find("panel");
  RoundButton("btnResume", pausePanel, {-260.0f, -170.0f}, "UI/btn_play", "Resume", [c] { c->OnResumeClick(); });
  RoundButton("btnRetry", pausePanel, {0.0f, -170.0f}, "UI/btn_retry", "Retry", [c] { c->OnResetClick(); });
  RoundButton("btnBack", pausePanel, {260.0f, -170.0f}, "UI/btn_back", "Back", [c] { c->OnBackClick(); });
  for (GameObject* result : {win, lose}) {
    Transform* panel = result->transform()->Find("panel");
    RoundButton("btnRetry", panel, {-170.0f, -170.0f}, "UI/btn_retry", "Retry", [c] { c->OnResetClick(); });
    RoundButton("btnBack", panel, {170.0f, -170.0f}, "UI/btn_back", "Back", [c] { c->OnBackClick(); });
  }

  // Pausing only while the song plays: before the music, after a win or a loss there is
  // nothing to hold.
  RoundButton("btnPause", hud->transform(), {0.0f, 0.0f}, "UI/btn_pause", "", [c, pause] {
    if (!c->startGame || GameConfig::BattlePause) return;
    c->OnPauseClick();
    pause->SetActive(true);
  });
  GameObject* pauseButton = hud->transform()->Find("btnPause")->gameObject();
  pauseButton->transform()->SetAnchor({1.0f, 1.0f});
  pauseButton->transform()->SetAnchoredPosition({-80.0f, -215.0f});
  pauseButton->transform()->SetSizeDelta({110.0f, 110.0f});
}

const SceneRegistration registration("BattleScene", &BuildBattleScene);

}  // namespace

platform::GameObject* BuildNoteObject(platform::Transform* parent) {
  using namespace platform;
  auto set = SetOf(SongResources::NOTE_SKIN_TEMPLATE);
  GameObject* root = GameObject::CreateUI("NoteItem", parent);
  root->transform()->SetSizeDelta({160.0f, 160.0f});
  // The tail grows upwards from the arrow's centre and is drawn under it.
  GameObject* tail = Rect("tail", root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {52.0f, 0.0f});
  tail->transform()->SetPivot({0.5f, 0.0f});
  AddImage(tail, "")->hideWithoutSprite = true;
  GameObject* arrow = Rect("arrow", root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
  AddImage(arrow, "")->hideWithoutSprite = true;
  auto* item = root->AddComponent<NoteItem>();
  item->tail = AddAnimator(tail, set, "");
  item->arrow = AddAnimator(arrow, set, "");
  return root;
}

}  // namespace hymnal

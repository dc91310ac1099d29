// Builds "BattleScene": the world (camera, background and figure holders) and the portrait
// canvas: under the ad strip a HUD of two rows (title and pause, then the health bar between
// both icons), below it the note field where the notes fall from the spawn line to the
// receptors 95 design pixels above the bottom, the judgement labels over the lanes, the
// countdown in the middle, and the pause, win and lose screens with their buttons and results.
#include "battle/battle_scene_layout.h"

#include "battle/battle_results.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene_controller.h"
#include "battle/lane_colours.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "battle/skin_states.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "import/imported_selection.h"
#include "nib/audio_state.h"
#include "nib/music_state.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/settings_panel.h"
#include "shell/ui_kit.h"

#include <functional>
#include <string>

namespace hymnal {
namespace {

using namespace platform;

constexpr float LANE_X[4] = {-405.0f, -135.0f, 135.0f, 405.0f};  // canvas pixels from the centre
constexpr float LANE_WIDTH = 270.0f;                             // the four tap columns fill the width
constexpr float LABEL_FROM_BOTTOM = 330.0f;
constexpr float LABEL_SCALE = 0.8f;  // a label is 269 x 102 canvas pixels, about a lane wide
constexpr int NOTE_PREWARM = 32;
constexpr int LABEL_PREWARM = 4;

// The HUD in canvas pixels down from the top, under the ad strip (150 high): the title and the
// pause button in one row, the health bar with the icons at its ends in the next, apart.
constexpr float TITLE_Y = 205.0f;
constexpr float PAUSE_SIZE = 100.0f;
constexpr float PAUSE_FROM_RIGHT = 80.0f;
constexpr float BAR_Y = 345.0f;
// The combo and the accuracy so far, small, in the gap between the title and the health bar.
constexpr float FEEDBACK_Y = 284.0f;
constexpr float ICON_SIZE = 150.0f;  // the icons' native size
constexpr float ICON_X = 430.0f;
constexpr float HUD_BOTTOM = BAR_Y + ICON_SIZE / 2.0f;
constexpr float REPLAY_Y = BAR_Y + 72.0f;  // a playback's mark, under the health bar between the icons
// The note field starts here: notes come into view below the HUD and stay in view to the bottom.
constexpr float FIELD_TOP = HUD_BOTTOM + 12.0f;

glm::vec4 LaneColour(int lane, float alpha) {
  const BattleLanes::Rgb& c = BattleLanes::LANE_COLOURS[static_cast<size_t>(lane)];
  return {c.r, c.g, c.b, alpha};
}

Animator* AddAnimator(GameObject* o, std::shared_ptr<const AnimationSet> set, const std::string& state) {
  auto* a = o->AddComponent<Animator>();
  a->animationSet = std::move(set);
  a->startState = state;
  return a;
}

// The pause, win and lose screens: a panel with a big title at its top and a line under it.
const ui::PopupStyle SCREEN{.dim = {0.02f, 0.01f, 0.06f, 0.72f},
                            .cardName = "panel",
                            .card = "UI/panel",
                            .cardPosition = {0.0f, 0.0f},
                            .cardSize = {900.0f, 860.0f},
                            .cardHits = false,
                            .cardHideWithoutSprite = true,
                            .titleAnchor = {0.5f, 1.0f},
                            .titlePosition = {0.0f, -150.0f},
                            .titleSize = {840.0f, 160.0f},
                            .titleFontSize = 120.0f,
                            .lineAnchor = {0.5f, 1.0f},
                            .linePosition = {0.0f, -290.0f},
                            .lineSize = {840.0f, 90.0f}};

// The win and lose screens: taller, for the results between the line and the buttons.
const ui::PopupStyle RESULT_SCREEN = [] {
  ui::PopupStyle s = SCREEN;
  s.cardSize = {960.0f, 1540.0f};
  return s;
}();
constexpr float RESULT_BUTTON_FROM_BOTTOM = 230.0f;
constexpr float RESULT_BUTTON_SPACING = 300.0f;  // between the centres of the result screens' buttons

// A round icon button on a screen's panel, with its caption under it.
void ScreenButton(const std::string& name, Transform* panel, float x, const std::string& sprite,
                  const std::string& caption, std::function<void()> onClick, bool atBottom = false) {
  ui::RoundButton({.name = name,
                   .parent = panel,
                   .sprite = sprite,
                   .caption = caption,
                   .anchor = {0.5f, atBottom ? 0.0f : 0.5f},
                   .position = {x, atBottom ? RESULT_BUTTON_FROM_BOTTOM : -170.0f},
                   .hideWithoutSprite = true,
                   .onClick = std::move(onClick)});
}

GameObject* BuildLabel(Transform* parent) {
  return ui::Image({.name = "EatEffect",
                    .parent = parent,
                    .size = {336.0f, 128.0f},
                    .preserveAspect = true,
                    .hideWithoutSprite = true})
      ->gameObject();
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
  GameObject* root = ui::Panel({.name = "BattleSceneController", .parent = canvas->transform(), .stretch = true});
  auto* group = root->AddComponent<CanvasGroup>();
  auto* c = root->AddComponent<BattleSceneController>();
  c->canvasGroup = group;
  c->bgHolder = bgHolder->transform();
  c->dadHolder = dadHolder->transform();
  c->charHolder = charHolder->transform();
  c->bfHolder = bfHolder->transform();

  ui::Panel({.name = "laneBackdrop",
             .parent = root->transform(),
             .colour = glm::vec4(0.0f, 0.0f, 0.0f, 0.28f),
             .anchor = {0.5f, 0.0f},
             .anchorMax = glm::vec2(0.5f, 1.0f),
             .size = {LANE_WIDTH * 4.0f - 40.0f, -FIELD_TOP},
             .pivot = {0.5f, 0.0f}});

  // Only the stored skins' states: the sets hold every skin, each skin a sheet of its own.
  const int noteSkin = Store().GetInt(StoredKeys::NOTE, 0);
  auto receptorSet = LoadSkinStates(BattleLanes::RECEPTOR_TEMPLATE, NoteSkinStates(noteSkin, false));
  auto effectSet =
      LoadSkinStates(SongResources::EFFECT_TEMPLATE, EffectSkinStates(Store().GetInt(StoredKeys::EFFECT, 0)));
  auto& resources = Resources::Get();
  for (int lane = 0; lane < 4; ++lane) {
    const std::string l = std::to_string(lane);
    const size_t i = static_cast<size_t>(lane);
    const float x = LANE_X[lane];

    // Invisible, takes the taps.
    GameObject* tapArea = ui::Panel({.name = "btnLane" + l,
                                     .parent = root->transform(),
                                     .colour = ui::CLEAR,
                                     .anchor = {0.5f, 0.0f},
                                     .anchorMax = glm::vec2(0.5f, 1.0f),
                                     .position = {x, 0.0f},
                                     .size = {LANE_WIDTH, 0.0f},
                                     .hits = true});
    auto* trigger = tapArea->AddComponent<EventTrigger>();
    trigger->onDown.push_back([c, lane] { c->OnNoteDownAt(lane, Input::PointerTimestamp()); });
    trigger->onUp.push_back([c, lane] { c->OnNoteUpAt(lane, Input::PointerTimestamp()); });
    trigger->onClick.push_back([c, lane] { c->OnNoteClicking(lane); });

    c->listMask[i] = ui::Image({.name = "listMask" + l,
                                .parent = root->transform(),
                                .anchor = {0.5f, 0.0f},
                                .position = {x, 0.0f},
                                .size = {LANE_WIDTH - 50.0f, 420.0f},
                                .pivot = {0.5f, 0.0f},
                                .colour = LaneColour(lane, 0.3f),
                                .enabled = false});

    Image* receptor = ui::Image({.name = "listNote" + l,
                                 .parent = root->transform(),
                                 .anchor = {0.5f, 0.0f},
                                 .position = {x, BattleRules::HIT_LINE_FROM_BOTTOM},
                                 .size = {160.0f, 160.0f},
                                 .hideWithoutSprite = true});
    c->listNote[i] = AddAnimator(receptor->gameObject(), receptorSet, "Note" + std::to_string(noteSkin) + " " + l);
  }

  // The notes fall over the receptors and are drawn only inside the field, so neither a note
  // nor a hold's tail ever shows under the HUD. The anchors sit at the top of the canvas, so a
  // note's offset from its anchor means the same on every layout.
  GameObject* field = ui::Panel({.name = "noteField",
                                 .parent = root->transform(),
                                 .stretch = true,
                                 .size = {0.0f, -FIELD_TOP},
                                 .pivot = {0.5f, 0.0f}});
  field->AddComponent<RectMask>();
  std::array<Transform*, 4> anchors{};
  for (int lane = 0; lane < 4; ++lane)
    anchors[static_cast<size_t>(lane)] = ui::Panel({.name = "listTrans" + std::to_string(lane),
                                                    .parent = field->transform(),
                                                    .anchor = {0.5f, 1.0f},
                                                    .position = {LANE_X[lane], FIELD_TOP}})
                                             ->transform();

  for (int lane = 0; lane < 4; ++lane) {
    // Nothing shows before the first press.
    Image* flash = ui::Image({.name = "listEffect" + std::to_string(lane),
                              .parent = root->transform(),
                              .anchor = {0.5f, 0.0f},
                              .position = {LANE_X[lane], BattleRules::HIT_LINE_FROM_BOTTOM},
                              .size = {192.0f, 192.0f},
                              .scale = 1.5f,
                              .hideWithoutSprite = true,
                              .enabled = false});
    c->listEffect[static_cast<size_t>(lane)] = AddAnimator(flash->gameObject(), effectSet, "");
  }

  // Over the notes, the flashes and the receptors of every lane: nothing in the field covers a label.
  GameObject* labelLayer = ui::Panel({.name = "labels", .parent = root->transform(), .stretch = true});
  for (int lane = 0; lane < 4; ++lane) {
    GameObject* labels = ui::Panel({.name = "listPoolEatEffect" + std::to_string(lane),
                                    .parent = labelLayer->transform(),
                                    .anchor = {0.5f, 0.0f},
                                    .position = {LANE_X[lane], LABEL_FROM_BOTTOM},
                                    .scale = LABEL_SCALE});
    auto* pool = labels->AddComponent<ObjectPool>();
    pool->factory = &BuildLabel;
    pool->prewarmCount = LABEL_PREWARM;
    c->listPoolEatEffect[static_cast<size_t>(lane)] = pool;
  }
  static const char* const JUDGEMENTS[4] = {"sick", "good", "bad", "shit"};  // by EatType
  for (size_t i = 0; i < 4; ++i)
    c->listEatEffectSprite[i] = resources.LoadSprite(std::string("Battle/judge_") + JUDGEMENTS[i]);

  GameObject* spawnerObject = ui::Panel({.name = "NoteSpawnController", .parent = canvas->transform()});
  auto* notePool = spawnerObject->AddComponent<ObjectPool>();
  notePool->factory = &BuildNoteObject;
  notePool->prewarmCount = NOTE_PREWARM;
  auto* spawner = spawnerObject->AddComponent<NoteSpawnController>();
  spawner->listTrans = anchors;
  spawner->spawnLine = FIELD_TOP;
  c->noteSpawnController = spawner;

  // Top bar, under the ad banner: title and pause, then the health bar between the icons. An
  // imported song shows its own title.
  std::string importedError;
  auto imported = SelectedImportedSong(platform::Engine::Current().dataDir(), importedError);
  GameObject* hud = ui::Panel({.name = "hud", .parent = canvas->transform(), .stretch = true});
  ui::Text({.name = "txtSong",
            .parent = hud->transform(),
            .text = imported ? imported->song.title : GameConfig::SelectedModKey(),
            .anchor = {0.5f, 1.0f},
            .position = {-70.0f, -TITLE_Y},
            .size = {760.0f, 80.0f},
            .fontSize = 50.0f,
            .colour = {1.0f, 0.92f, 0.55f, 1.0f},
            .bold = true});
  GameObject* bar = ui::Image({.name = "sldHealth",
                               .parent = hud->transform(),
                               .sprite = "UI/healthbar_back",
                               .anchor = {0.5f, 1.0f},
                               .position = {0.0f, -BAR_Y},
                               .size = {740.0f, 44.0f},
                               .colour = {0.95f, 0.32f, 0.36f, 1.0f},
                               .hideWithoutSprite = true})
                        ->gameObject();
  GameObject* fillArea =
      ui::Panel({.name = "fillArea", .parent = bar->transform(), .stretch = true, .size = {-12.0f, -12.0f}});
  Image* fill = ui::Image({.name = "fill",
                           .parent = fillArea->transform(),
                           .sprite = "UI/healthbar_fill",
                           .colour = {0.35f, 0.95f, 0.45f, 1.0f},
                           .hideWithoutSprite = true});
  ui::Image({.name = "frame",
             .parent = bar->transform(),
             .sprite = "UI/healthbar_frame",
             .size = {752.0f, 56.0f},
             .hideWithoutSprite = true});
  auto* slider = bar->AddComponent<Slider>();
  slider->minValue = 0.0f;
  slider->maxValue = 10.0f;
  slider->interactable = false;
  slider->fillRect = fill->gameObject()->transform();
  slider->SetValueWithoutNotify(5.0f);
  c->sldHealth = slider;
  c->txtReplay = ui::Text({.name = "txtReplay",
                           .parent = hud->transform(),
                           .text = "REPLAY",
                           .anchor = {0.5f, 1.0f},
                           .position = {0.0f, -REPLAY_Y},
                           .size = {600.0f, 56.0f},
                           .fontSize = 44.0f,
                           .colour = ui::GOLD,
                           .bold = true,
                           .active = false});
  c->txtFeedback = ui::Text({.name = "txtFeedback",
                             .parent = hud->transform(),
                             .anchor = {0.5f, 1.0f},
                             .position = {0.0f, -FEEDBACK_Y},
                             .size = {600.0f, 40.0f},
                             .fontSize = 34.0f,
                             .colour = ui::MUTED});
  c->dadIcon = ui::Image({.name = "dadIcon",
                          .parent = hud->transform(),
                          .anchor = {0.5f, 1.0f},
                          .position = {-ICON_X, -BAR_Y},
                          .size = {ICON_SIZE, ICON_SIZE},
                          .hideWithoutSprite = true});
  c->bfIcon = ui::Image({.name = "bfIcon",
                         .parent = hud->transform(),
                         .anchor = {0.5f, 1.0f},
                         .position = {ICON_X, -BAR_Y},
                         .size = {ICON_SIZE, ICON_SIZE},
                         .hideWithoutSprite = true});

  // The countdown grows in from nothing.
  c->imgStart = ui::Image({.name = "imgStart",
                           .parent = hud->transform(),
                           .position = {0.0f, 120.0f},
                           .size = {420.0f, 300.0f},
                           .scale = 0.0f,
                           .hideWithoutSprite = true});
  c->imgStart->gameObject()->AddComponent<AudioSource>();
  c->imgStart->gameObject()->AddComponent<Nib::AudioState>();
  c->listSpriteStart = {resources.LoadSprite("UI/countdown_go"), resources.LoadSprite("UI/countdown_1"),
                        resources.LoadSprite("UI/countdown_2")};
  c->listSoundStart = {resources.LoadAudio("Sounds/Countdown/go"), resources.LoadAudio("Sounds/Countdown/one"),
                       resources.LoadAudio("Sounds/Countdown/two"), resources.LoadAudio("Sounds/Countdown/three")};

  GameObject* tracks = GameObject::Create("tracks");
  c->voice = GameObject::Create("voice", tracks->transform())->AddComponent<AudioSource>();
  c->inst = GameObject::Create("inst", tracks->transform())->AddComponent<AudioSource>();
  c->sfx = GameObject::Create("sfx", tracks->transform())->AddComponent<AudioSource>();
  c->missSound = resources.LoadAudio("Sounds/miss");
  c->voice->gameObject()->AddComponent<Nib::MusicState>();
  c->inst->gameObject()->AddComponent<Nib::MusicState>();

  // Screens over everything, with their own canvas.
  GameObject* screens = GameObject::Create("ScreenCanvas");
  screens->AddComponent<Canvas>()->sortingOrder = 10;
  ui::PopupParts pause = ui::Popup({.name = "pauseCanvas",
                                    .parent = screens->transform(),
                                    .title = "Paused",
                                    .line = "The notes wait for you",
                                    .titleColour = ui::WHITE,
                                    .icon = "",
                                    .style = SCREEN});
  ui::PopupParts win = ui::Popup({.name = "winCanvas",
                                  .parent = screens->transform(),
                                  .title = "You won!",
                                  .line = "+" + std::to_string(BattleSceneController::WIN_TOKENS) + " tokens",
                                  .titleColour = {0.45f, 1.0f, 0.55f, 1.0f},
                                  .icon = "",
                                  .style = RESULT_SCREEN});
  ui::PopupParts lose = ui::Popup({.name = "loseCanvas",
                                   .parent = screens->transform(),
                                   .title = "You lost",
                                   .line = "Health ran out",
                                   .titleColour = {1.0f, 0.4f, 0.42f, 1.0f},
                                   .icon = "",
                                   .style = RESULT_SCREEN});
  c->pauseCanvas = pause.root;
  c->winCanvas = win.root;
  c->loseCanvas = lose.root;
  ScreenButton("btnResume", pause.card, -260.0f, "UI/btn_play", "Resume", [c] { c->OnResumeClick(); });
  ScreenButton("btnRetry", pause.card, 0.0f, "UI/btn_retry", "Retry", [c] { c->OnResetClick(); });
  ScreenButton("btnBack", pause.card, 260.0f, "UI/btn_back", "Back", [c] { c->OnBackClick(); });
  GameObject* settings = BuildSettingsPanel(screens->transform());
  ui::WideButton(
      {.name = "btnSettings",
       .parent = pause.card,
       .sprite = "UI/button_grey",
       .caption = "Settings",
       .icon = "UI/btn_settings",
       .position = {0.0f, 20.0f},
       .size = {440.0f, 110.0f},
       .captionStyle =
           {.name = "label", .position = {36.0f, 4.0f}, .size = {340.0f, 100.0f}, .fontSize = 50.0f, .bold = true},
       .onClick = [settings] { settings->SetActive(true); }});
  // Watch replay shows once the battle's replay is saved.
  for (size_t i = 0; i < 2; ++i) {
    Transform* card = (i == 0 ? win : lose).card;
    ScreenButton(
        "btnRetry", card, -RESULT_BUTTON_SPACING, "UI/btn_retry", "Retry", [c] { c->OnResetClick(); }, true);
    ScreenButton(
        "btnWatchReplay", card, 0.0f, "UI/btn_play", "Watch replay", [c] { c->OnWatchReplayClick(); }, true);
    ScreenButton(
        "btnBack", card, RESULT_BUTTON_SPACING, "UI/btn_back", "Back", [c] { c->OnBackClick(); }, true);
    c->listBtnWatchReplay[i] = card->Find("btnWatchReplay")->gameObject();
    c->listBtnWatchReplay[i]->SetActive(false);
    c->listTxtResultLine[i] = card->Find("txtLine")->gameObject()->GetComponent<Text>();
  }
  c->txtLoseTitle = lose.card->Find("txtTitle")->gameObject()->GetComponent<Text>();
  c->winResults = BuildBattleResults(win.card);
  c->loseResults = BuildBattleResults(lose.card);

  // Pausing only while the song plays: before the music, after a win or a loss there is
  // nothing to hold.
  GameObject* pauseScreen = pause.root;
  ui::RoundButton({.name = "btnPause",
                   .parent = hud->transform(),
                   .sprite = "UI/btn_pause",
                   .anchor = {1.0f, 1.0f},
                   .position = {-PAUSE_FROM_RIGHT, -TITLE_Y},
                   .size = PAUSE_SIZE,
                   .hideWithoutSprite = true,
                   .onClick = [c, pauseScreen] {
                     if (!c->startGame || GameConfig::BattlePause) return;
                     c->OnPauseClick();
                     pauseScreen->SetActive(true);
                   }});
}

const SceneRegistration registration("BattleScene", &BuildBattleScene);

}  // namespace

platform::GameObject* BuildNoteObject(platform::Transform* parent) {
  using namespace platform;
  GameObject* root = ui::Panel({.name = "NoteItem", .parent = parent, .size = {160.0f, 160.0f}});
  // The tail grows upwards from the arrow's centre and is drawn under it.
  Image* tail = ui::Image({.name = "tail",
                           .parent = root->transform(),
                           .size = {52.0f, 0.0f},
                           .pivot = {0.5f, 0.0f},
                           .hideWithoutSprite = true});
  Image* arrow = ui::Image(
      {.name = "arrow", .parent = root->transform(), .size = {160.0f, 160.0f}, .hideWithoutSprite = true});
  auto* item = root->AddComponent<NoteItem>();
  // The spawner gives each note its skin's set as it places it.
  item->tail = AddAnimator(tail->gameObject(), nullptr, "");
  item->arrow = AddAnimator(arrow->gameObject(), nullptr, "");
  return root;
}

}  // namespace hymnal

// The Play scene built in code, for a portrait screen (canvas 1080 wide, 1920 or more high):
//   world   camera, the background holders, the character holder
//   top     back, song name, gacha; under it the music switch with its figure (right), the
//           Battle button (right), the swap button of the mode shown (left)
//   middle  the visible character on its background
//   bottom  section mode: row counter, the row's arrows on a shaded band, reset and auto-play;
//           voice pad mode: the four pads; below both the mode toggle
//   over    the completion popup, the two unlock popups, the chart error message
// Objects are named after the controller fields that hold them.
#include "play/play_scene_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <functional>
#include <string>

namespace hymnal {
namespace {
using namespace platform;

const glm::vec4 WHITE{1.0f};
const glm::vec4 SHADE{0.03f, 0.02f, 0.08f, 0.55f};
const glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.7f};
const glm::vec4 GOLD{1.0f, 0.84f, 0.35f, 1.0f};
const glm::vec4 MUTED{0.85f, 0.85f, 0.95f, 1.0f};

constexpr float BANNER_HEIGHT = 150.0f;  // canvas pixels kept free at the top for the ad banner
constexpr float SIDE_X = 430.0f;         // canvas pixels from the centre to the side columns
constexpr float CONTROLS_Y = 275.0f;     // reset and auto-play, above the bottom edge
constexpr float TOGGLE_Y = 80.0f;        // the mode toggle, above the bottom edge
constexpr float ROW_BAND_Y = 560.0f;     // centre of the arrows' band above the bottom edge
constexpr float ARROW_SIZE = 124.0f;     // canvas pixels
constexpr float PAD_SIZE = 210.0f;
constexpr float PAD_PITCH = 240.0f;
constexpr float CHARACTER_FEET_Y = -0.75f;  // world units (100 canvas pixels each)
constexpr float CHARACTER_SCALE = 1.5f;

GameObject* Ui(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return GameObject::CreateUI(name, parent, anchor, position, size);
}

Image* AddImage(GameObject* o, const std::string& sprite, glm::vec4 color = WHITE) {
  auto* image = o->AddComponent<Image>();
  if (!sprite.empty()) image->sprite = Resources::Get().LoadSprite(sprite);
  image->color = color;
  image->preserveAspect = true;
  return image;
}

Text* AddText(const std::string& name, Transform* parent, const std::string& s, float size, glm::vec2 position,
              glm::vec2 box, glm::vec2 anchor = {0.5f, 0.5f}) {
  GameObject* o = Ui(name, parent, anchor, position, box);
  auto* text = o->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  return text;
}

// A round button of a UI sprite with a caption under it.
GameObject* RoundButton(const std::string& name, Transform* parent, const std::string& sprite, glm::vec2 anchor,
                        glm::vec2 position, float size, const std::string& caption, std::function<void()> onClick) {
  GameObject* o = Ui(name, parent, anchor, position, {size, size});
  AddImage(o, sprite);
  o->AddComponent<Button>()->AddListener(std::move(onClick));
  if (!caption.empty()) {
    Text* label = AddText("label", o->transform(), caption, 32.0f, {0.0f, -size / 2 - 24.0f}, {260.0f, 44.0f});
    label->color = MUTED;
  }
  return o;
}

// A wide button of a coloured face with its text.
GameObject* WideButton(const std::string& name, Transform* parent, const std::string& face, glm::vec2 position,
                       const std::string& caption, std::function<void()> onClick) {
  GameObject* o = Ui(name, parent, {0.5f, 0.5f}, position, {360.0f, 128.0f});
  AddImage(o, face);
  o->AddComponent<Button>()->AddListener(std::move(onClick));
  AddText("label", o->transform(), caption, 56.0f, {0.0f, 4.0f}, {340.0f, 110.0f})->bold = true;
  return o;
}

// A full-screen popup: a dimmed screen, a card with a title, an icon, a line and an OK button.
struct Popup {
  GameObject* root;
  Image* icon;
};
Popup MakePopup(const std::string& name, Transform* canvas, const std::string& title, const std::string& line,
                std::function<void()> onOk) {
  GameObject* root = GameObject::CreateUI(name, canvas);
  root->transform()->Stretch();
  AddImage(root, "", DIM)->preserveAspect = false;  // takes the taps meant for the scene below
  GameObject* card = Ui("card", root->transform(), {0.5f, 0.5f}, {0.0f, 40.0f}, {820.0f, 1000.0f});
  AddImage(card, "UI/popup")->preserveAspect = false;
  Text* heading = AddText("txtTitle", card->transform(), title, 64.0f, {0.0f, 428.0f}, {760.0f, 100.0f});
  heading->bold = true;
  heading->color = GOLD;
  GameObject* iconObject = Ui("icon", card->transform(), {0.5f, 0.5f}, {0.0f, 80.0f}, {260.0f, 260.0f});
  Image* icon = AddImage(iconObject, "");
  icon->hideWithoutSprite = true;
  icon->raycastTarget = false;
  AddText("txtLine", card->transform(), line, 52.0f, {0.0f, -170.0f}, {760.0f, 90.0f});
  WideButton("btnOk", card->transform(), "UI/button_green", {0.0f, -360.0f}, "OK", std::move(onOk));
  root->SetActive(false);
  return {root, icon};
}

// An arrow with its hit effect as the only child; taps answer on press. The controller gives
// both their animation sets (the equipped note skin's and hit effect's states).
Animator* MakeArrow(const std::string& name, Transform* parent, float size, std::function<void()> onPress) {
  GameObject* o = Ui(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
  o->AddComponent<Image>()->hideWithoutSprite = true;
  auto* animator = o->AddComponent<Animator>();
  GameObject* fx = Ui("effect", o->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 1.5f, size * 1.5f});
  auto* fxImage = fx->AddComponent<Image>();
  fxImage->hideWithoutSprite = true;
  fxImage->raycastTarget = false;
  fx->AddComponent<Animator>();
  fx->SetActive(false);  // shown by its first hit
  o->AddComponent<EventTrigger>()->onDown.push_back(std::move(onPress));
  return animator;
}

void BuildPlayScene() {
  GameObject* controllerObject = GameObject::Create("PlaySceneController");
  auto* c = controllerObject->AddComponent<PlaySceneController>();
  c->voice = GameObject::Create("voice", controllerObject->transform())->AddComponent<AudioSource>();
  c->inst = GameObject::Create("inst", controllerObject->transform())->AddComponent<AudioSource>();

  // ---- World -------------------------------------------------------------------------
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.05f, 0.04f, 0.1f, 1.0f};
  c->bgHolder1 = GameObject::Create("bgHolder1")->transform();
  GameObject* preview = GameObject::Create("bgHolder2");
  preview->SetActive(false);  // the skin browser's preview
  c->bgHolder2 = preview->transform();
  GameObject* holder = GameObject::Create("charHolder");
  holder->transform()->SetLocalPosition({0.0f, CHARACTER_FEET_Y, 0.0f});
  holder->transform()->SetLocalScale(CHARACTER_SCALE);
  c->charHolder = holder->transform();

  // ---- Canvas ------------------------------------------------------------------------
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = canvasObject->transform();
  const glm::vec2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};

  GameObject* topBar = Ui("topBar", canvas, top, {0.0f, -BANNER_HEIGHT - 75.0f}, {1080.0f, 150.0f});
  AddImage(topBar, "", SHADE)->preserveAspect = false;
  topBar->GetComponent<Image>()->raycastTarget = false;
  RoundButton("btnBack", canvas, "UI/btn_back", top, {-460.0f, -BANNER_HEIGHT - 75.0f}, 120.0f, "", [c] { c->OnBackClick(); });
  c->txtSongName = AddText("txtSongName", canvas, "", 64.0f, {0.0f, -BANNER_HEIGHT - 75.0f}, {760.0f, 100.0f}, top);
  c->txtSongName->bold = true;
  RoundButton("btnGacha", canvas, "UI/btn_gacha", top, {460.0f, -BANNER_HEIGHT - 75.0f}, 120.0f, "", [c] { c->OnGachaClick(); });

  // Right column: music switch with its figure, its unlock over it, the Battle button.
  c->btnBgMusic = RoundButton("btnBgMusic", canvas, "", top, {SIDE_X, -BANNER_HEIGHT - 270.0f}, 150.0f, "Music",
                              [c] { c->OnBgMusicClick(); });
  c->btnBgMusic->GetComponent<Image>()->color = SHADE;
  GameObject* signal = Ui("bgMusicSignal", c->btnBgMusic->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {128.0f, 128.0f});
  c->bgMusicSignal = AddImage(signal, "UI/music_off");
  c->bgMusicSignal->raycastTarget = false;
  c->spriteBgMusicOn = Resources::Get().LoadSprite("UI/music_on");
  c->spriteBgMusicOff = Resources::Get().LoadSprite("UI/music_off");
  c->txtProgressBgMusic = AddText("txtProgressBgMusic", canvas, "0.00%", 40.0f, {SIDE_X, -BANNER_HEIGHT - 420.0f}, {240.0f, 56.0f}, top);
  c->txtProgressBgMusic->color = GOLD;
  c->btnUnlockBgMusic = RoundButton("btnUnlockBgMusic", canvas, "UI/lock_overlay", top, {SIDE_X, -BANNER_HEIGHT - 270.0f}, 170.0f,
                                    "", [c] { c->OnUnlockBgMusicClick(); });
  AddImage(Ui("lock", c->btnUnlockBgMusic->transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {84.0f, 84.0f}), "UI/lock")
      ->raycastTarget = false;
  AddImage(Ui("ad", c->btnUnlockBgMusic->transform(), {0.5f, 0.5f}, {56.0f, -56.0f}, {64.0f, 64.0f}), "UI/btn_ad")
      ->raycastTarget = false;
  c->btnBattle = RoundButton("btnBattle", canvas, "UI/btn_battle", top, {SIDE_X, -BANNER_HEIGHT - 580.0f}, 140.0f, "Battle",
                             [c] { c->OnBtnBattleClick(); });

  // Shaded band behind the arrows and the pads, and the mode toggle under it.
  GameObject* band = Ui("band", canvas, bottom, {0.0f, ROW_BAND_Y + 60.0f}, {1080.0f, 540.0f});
  AddImage(band, "", SHADE)->preserveAspect = false;
  band->GetComponent<Image>()->raycastTarget = false;

  auto swapButtons = [&](Transform* panel, const std::string& swapName, const std::string& iconName,
                         const std::string& unlockName, std::function<void()> onSwap, std::function<void()> onUnlock,
                         Image** icon, GameObject** swap, GameObject** unlock) {
    *swap = RoundButton(swapName, panel, "", top, {-SIDE_X, -BANNER_HEIGHT - 270.0f}, 150.0f, "Swap", std::move(onSwap));
    (*swap)->GetComponent<Image>()->color = SHADE;
    GameObject* iconObject = Ui(iconName, (*swap)->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    *icon = AddImage(iconObject, "");
    (*icon)->hideWithoutSprite = true;
    (*icon)->raycastTarget = false;
    AddImage(Ui("swapMark", (*swap)->transform(), {0.5f, 0.5f}, {56.0f, -56.0f}, {60.0f, 60.0f}), "UI/btn_swap")
        ->raycastTarget = false;
    *unlock = RoundButton(unlockName, panel, "UI/lock_overlay", top, {-SIDE_X, -BANNER_HEIGHT - 270.0f}, 170.0f, "",
                          std::move(onUnlock));
    AddImage(Ui("lock", (*unlock)->transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {84.0f, 84.0f}), "UI/lock")->raycastTarget =
        false;
    AddImage(Ui("ad", (*unlock)->transform(), {0.5f, 0.5f}, {56.0f, -56.0f}, {64.0f, 64.0f}), "UI/btn_ad")
        ->raycastTarget = false;
  };

  // ---- Section mode ------------------------------------------------------------------
  GameObject* sectionPanel = GameObject::CreateUI("test2", canvas);
  sectionPanel->transform()->Stretch();
  c->test2 = sectionPanel;
  Transform* test2 = sectionPanel->transform();
  swapButtons(test2, "btnSwapChar", "charIcon", "btnUnlockSwapChar", [c] { c->OnSwapCharClick(); },
              [c] { c->OnUnlockSwapCharClick(); }, &c->charIcon, &c->btnSwapChar, &c->btnUnlockSwapChar);
  AddText("txtRowCaption", test2, "ROW", 30.0f, {0.0f, ROW_BAND_Y + 250.0f}, {300.0f, 40.0f}, bottom)->color = MUTED;
  c->txtSection = AddText("txtSection", test2, "", 60.0f, {0.0f, ROW_BAND_Y + 205.0f}, {400.0f, 70.0f}, bottom);
  c->txtSection->bold = true;
  GameObject* row = Ui("row", test2, bottom, {0.0f, ROW_BAND_Y}, {1080.0f, 360.0f});
  for (int i = 0; i < PlaySceneController::NOTE_OBJECTS; ++i) {
    Animator* arrow = MakeArrow("note" + std::to_string(i), row->transform(), ARROW_SIZE,
                                [c, i] { c->NewOnNoteClick(i); });
    arrow->gameObject()->SetActive(false);  // the first row shows them
    c->listNoteNeedClick.push_back(arrow);
  }
  RoundButton("btnReset", test2, "UI/btn_retry", bottom, {-300.0f, CONTROLS_Y}, 130.0f, "Restart",
              [c] { c->OnResetClick(); });
  c->btnAutoPlay = RoundButton("btnAutoPlay", test2, "UI/btn_auto", bottom, {0.0f, CONTROLS_Y}, 160.0f, "Auto-play",
                               [c] { c->OnAutoPlayClick(); });
  c->btnPause = RoundButton("btnPause", test2, "UI/btn_pause", bottom, {0.0f, CONTROLS_Y}, 160.0f, "Pause",
                            [c] { c->OnPauseClick(); });
  AddText("txtHint", test2, "Tap the arrows\nin order: A S W D", 30.0f, {300.0f, CONTROLS_Y}, {360.0f, 90.0f}, bottom)
      ->color = MUTED;

  // ---- Voice pad mode ----------------------------------------------------------------
  GameObject* padPanel = GameObject::CreateUI("test1", canvas);
  padPanel->transform()->Stretch();
  c->test1 = padPanel;
  Transform* test1 = padPanel->transform();
  swapButtons(test1, "btnBfTest1", "charIconTest1", "btnUnlockSwapCharTest1", [c] { c->OnSwapCharClick(); },
              [c] { c->OnUnlockBfTest1Click(); }, &c->charIconTest1, &c->btnBfTest1, &c->btnUnlockSwapCharTest1);
  AddText("txtPadCaption", test1, "VOICE PAD", 30.0f, {0.0f, ROW_BAND_Y + 250.0f}, {400.0f, 40.0f}, bottom)->color =
      MUTED;
  GameObject* pads = Ui("pads", test1, bottom, {0.0f, ROW_BAND_Y}, {1080.0f, 360.0f});
  for (int lane = 0; lane < 4; ++lane) {
    Animator* pad = MakeArrow("pad" + std::to_string(lane), pads->transform(), PAD_SIZE,
                              [c, lane] { c->OnVoiceClick(lane); });
    pad->transform()->SetAnchoredPosition({(static_cast<float>(lane) - 1.5f) * PAD_PITCH, 0.0f});
    c->listNoteTest1.push_back(pad);
  }
  AddText("txtHint", test1, "Tap a pad to sing: A S W D", 30.0f, {0.0f, CONTROLS_Y}, {700.0f, 60.0f}, bottom)->color =
      MUTED;
  padPanel->SetActive(false);  // the scene opens in section mode

  // ---- Mode toggle -------------------------------------------------------------------
  GameObject* toggleObject = Ui("test1Toggle", canvas, bottom, {0.0f, TOGGLE_Y}, {180.0f, 96.0f});
  AddImage(toggleObject, "UI/toggle_off");
  GameObject* check = Ui("checkmark", toggleObject->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 96.0f});
  AddImage(check, "UI/toggle_on")->raycastTarget = false;
  auto* toggle = toggleObject->AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->onValueChanged.push_back([c](bool) { c->OnTest1Click(); });
  c->test1Toggle = toggle;
  AddText("txtModeRows", canvas, "Rows", 40.0f, {-210.0f, TOGGLE_Y}, {220.0f, 60.0f}, bottom)->alignment =
      TextAlign::Right;
  AddText("txtModePad", canvas, "Voice pad", 40.0f, {230.0f, TOGGLE_Y}, {260.0f, 60.0f}, bottom)->alignment =
      TextAlign::Left;

  // ---- Popups ------------------------------------------------------------------------
  Popup complete = MakePopup("completeSectionPopup", canvas, "Side complete!", "+2 tokens",
                             [c] { c->OnCompleteSectionOkClick(); });
  c->completeSectionPopup = complete.root;
  c->iconSectionComplete = complete.icon;
  Popup music = MakePopup("popupUnlockBgMusic", canvas, "Music unlocked!", "+2 tokens",
                          [c] { c->OnUnlockBgMusicOkClick(); });
  music.icon->sprite = c->spriteBgMusicOn;
  c->popupUnlockBgMusic = music.root;
  Popup singer = MakePopup("popupUnlockBf", canvas, "Singer unlocked!", "+2 tokens", [c] { c->OnUnlockBfOkClick(); });
  singer.icon->gameObject()->name = "bfIconUnlockNotice";
  c->popupUnlockBf = singer.root;
  c->bfIconUnlockNotice = singer.icon;

  // ---- The message shown instead of the scene when its chart cannot be read -----------
  GameObject* errorPanel = GameObject::CreateUI("chartErrorPanel", canvas);
  errorPanel->transform()->Stretch();
  AddImage(errorPanel, "", {0.06f, 0.05f, 0.11f, 1.0f})->preserveAspect = false;
  Text* errorTitle = AddText("txtTitle", errorPanel->transform(), "Cannot open this song", 72.0f, {0.0f, 300.0f},
                             {1000.0f, 120.0f});
  errorTitle->bold = true;
  errorTitle->color = GOLD;
  c->txtChartError = AddText("txtChartError", errorPanel->transform(), "", 44.0f, {0.0f, 60.0f}, {960.0f, 320.0f});
  WideButton("btnBack", errorPanel->transform(), "UI/button_red", {0.0f, -250.0f}, "Back",
             [c] { c->OnChartErrorBackClick(); });
  errorPanel->SetActive(false);
  c->chartErrorPanel = errorPanel;
}

const SceneRegistration registration("PlayScene", &BuildPlayScene);

}  // namespace
}  // namespace hymnal

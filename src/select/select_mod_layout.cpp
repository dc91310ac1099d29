// The scene "SelectMod", built in code: the world behind (stage picture and the two bars that
// the camera pins to the screen edges), the canvas with the top bar and its gacha button, the
// details panel of the chosen mod, the play / unlock panel, the scrolling list of the 13 mod
// entries and the bottom bar, and the two preview sources.
//
// Canvas pixels, 1080 wide and 1920 high at the design shape (taller on tall screens: the bars
// follow the top and bottom edges and the list takes the extra height). World: 100 pixels a
// unit, so the design screen is 10.8 x 19.2 units.
#include "select/select_mod_layout.h"

#include "charts/icon_lookup.h"
#include "config/game_config.h"
#include "nib/music_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/signals/signal_hub.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "select/select_mod_item.h"
#include "select/select_mod_scene_controller.h"
#include "services/signals.h"
#include "shell/button_effect.h"
#include "shell/camera_scale.h"
#include "shell/face.h"
#include "shell/self_rotate.h"

#include <memory>

namespace hymnal {

using namespace platform;

const std::vector<PreviewWindow>& PreviewWindows() {
  // The busiest eight bars (most notes of both sides) of each colour's own stretch of the
  // shared recording, bar-aligned (a bar is 240 / 136 s in the hymns, 1.6 s in stray echo):
  // each variant previews the part its colour sings.
  static const std::vector<PreviewWindow> windows = {
      {"hollow hymn blue", 15.882f, 30.000f},       {"hollow hymn green", 49.412f, 63.529f},
      {"hollow hymn orange", 98.824f, 112.941f},    {"hollow hymn purple", 158.824f, 172.941f},
      {"hollow hymn pink", 273.529f, 287.647f},     {"hollow hymn yellow", 307.059f, 321.176f},
      {"hollow hymn red", 455.294f, 469.412f},      {"hollow hymn prism", 517.059f, 531.176f},
      {"hollow hymn 2D blue", 8.824f, 22.941f},     {"hollow hymn 2D green", 47.647f, 61.765f},
      {"hollow hymn 2D orange", 111.176f, 125.294f}, {"hollow hymn 2D purple", 134.118f, 148.235f},
      {"stray echo", 35.200f, 48.000f},
  };
  return windows;
}

namespace {

// Vertical budget at the design height, from the top: the ad banner's strip, the top bar,
// the details, the play panel hanging under them, the list, the bottom bar.
constexpr float BANNER = 150.0f;      // canvas pixels kept free for the ad banner
constexpr float TOP_BAR = BANNER + 170.0f;
constexpr float BOTTOM_BAR = 150.0f;
constexpr float ENTRY_WIDTH = 960.0f;
constexpr float ENTRY_HEIGHT = 156.0f;
constexpr float ICON = 132.0f;
constexpr float DETAILS_TOP = TOP_BAR + 16.0f;
constexpr float DETAILS_HEIGHT = 440.0f;
constexpr float PANEL_HEIGHT = 160.0f;
// The panel's centre sits 100 pixels under the details (its rest position).
constexpr float LIST_TOP = DETAILS_TOP + DETAILS_HEIGHT + 100.0f + PANEL_HEIGHT * 0.5f + 16.0f;

const glm::vec4 BAR_COLOUR{0.07f, 0.05f, 0.13f, 0.94f};
const glm::vec4 INK{0.10f, 0.07f, 0.16f, 1.0f};  // text on the entries' light backgrounds
const glm::vec4 LIGHT{0.97f, 0.95f, 1.0f, 1.0f};

// The gacha button's badge: shown while one grab (10 tokens) is affordable.
class GachaTokenBadge : public Component {
 public:
  static constexpr int GRAB_COST = 10;
  GameObject* enoughTokenNoti = nullptr;

  void Awake() override { SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, &GachaTokenBadge::Refresh); }
  void Start() override { Refresh(); }
  void OnDestroy() override {
    SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this, &GachaTokenBadge::Refresh);
  }
  void Refresh() {
    if (enoughTokenNoti) enoughTokenNoti->SetActive(GameConfig::GachaToken >= GRAB_COST);
  }
  const char* TypeName() const override { return "GachaTokenBadge"; }
};

// A one-pixel white sprite for flat world shapes, tinted and scaled (1 unit at scale 1).
SpritePtr WhitePixel() {
  static const SpritePtr pixel = [] {
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    texture->rgba = {255, 255, 255, 255};
    texture->path = "select/white";
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "white";
    sprite->texture = texture;
    sprite->w = sprite->h = 1;
    sprite->pixelsPerUnit = 1.0f;
    return SpritePtr(sprite);
  }();
  return pixel;
}

GameObject* UI(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return GameObject::CreateUI(name, parent, anchor, position, size);
}

Image* AddImage(GameObject* o, const std::string& sprite, glm::vec4 colour = glm::vec4(1.0f), bool hits = false) {
  auto* image = o->AddComponent<Image>();
  if (!sprite.empty()) image->sprite = Resources::Get().LoadSprite(sprite);
  image->color = colour;
  image->raycastTarget = hits;
  return image;
}

Text* AddText(GameObject* o, const std::string& s, float size, glm::vec4 colour, TextAlign align = TextAlign::Center,
              bool bold = false) {
  auto* text = o->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->color = colour;
  text->alignment = align;
  text->bold = bold;
  return text;
}

// A bouncing button with a face sprite and a caption.
GameObject* FaceButton(const std::string& name, Transform* parent, const std::string& face, const std::string& caption,
                       const std::string& iconSprite) {
  GameObject* o = UI(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 128.0f});
  AddImage(o, face, glm::vec4(1.0f), true);
  o->AddComponent<Button>();
  o->AddComponent<ButtonEffect>();
  // The caption takes the room right of the icon.
  const float textX = iconSprite.empty() ? 0.0f : 44.0f;
  if (!iconSprite.empty()) AddImage(UI("icon", o->transform(), {0.0f, 0.5f}, {64.0f, 0.0f}, {92.0f, 92.0f}), iconSprite);
  AddText(UI("txtCaption", o->transform(), {0.5f, 0.5f}, {textX, 0.0f}, {320.0f, 100.0f}), caption, 52.0f, LIGHT,
          TextAlign::Center, true);
  return o;
}

void BuildWorld() {
  GameObject* background = GameObject::Create("background");
  auto* picture = background->AddComponent<SpriteRenderer>();
  picture->sprite = Resources::Get().LoadSprite("Background/week6");
  picture->sortingOrder = -10;
  // 540 x 960 pixels; 2.5 times covers a screen down to 1080 x 2400 in shape.
  background->transform()->SetLocalScale(2.5f);

  // A bar covers `pixels` of the design screen at one edge (side +1 top, -1 bottom) and
  // reaches REACH units past it, so that it still covers the edge once the camera moved it out.
  auto bar = [](const std::string& name, float pixels, float side) {
    constexpr float HALF_HEIGHT = 9.6f, UNITS_A_PIXEL = 0.01f, REACH = 4.0f;
    const float visible = pixels * UNITS_A_PIXEL;
    GameObject* o = GameObject::Create(name);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = WhitePixel();
    sprite->color = BAR_COLOUR;
    o->transform()->SetLocalScale({12.0f, visible + REACH, 1.0f});
    o->transform()->SetLocalPosition({0.0f, side * (HALF_HEIGHT - visible + (visible + REACH) * 0.5f), 0.0f});
    return o;
  };
  GameObject* topBar = bar("topBar", TOP_BAR, 1.0f);
  GameObject* bottomBar = bar("bottomBar", BOTTOM_BAR, -1.0f);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 9.6f;
  camera->backgroundColor = {0.05f, 0.03f, 0.09f, 1.0f};
  auto* fit = cameraObject->AddComponent<CameraScale>();
  fit->defaultAspect = 1080.0f / 1920.0f;
  fit->cameraSize = 9.6f;
  fit->cam = camera;
  fit->topObject = topBar;
  fit->botObject = bottomBar;
}

// One entry: background and button on the entry itself; children icon, lock overlay (the
// second child), name and "new" badge.
SelectModItem* BuildEntry(Transform* content, const PreviewWindow& window, int modId) {
  GameObject* o = UI(window.modKey, content, {0.5f, 1.0f}, {0.0f, 0.0f}, {ENTRY_WIDTH, ENTRY_HEIGHT});
  AddImage(o, "", SelectModItem::OTHER_BACKGROUND, true);  // flat: the tint is its colour
  o->AddComponent<Button>();

  const std::string& dad = GameConfig::listChar[static_cast<size_t>(modId)];
  GameObject* icon = UI("icon", o->transform(), {0.0f, 0.5f}, {96.0f, 0.0f}, {ICON, ICON});
  auto* iconImage = AddImage(icon, "", SelectModItem::OTHER_ICON);
  iconImage->sprite = GameUtils::LoadIcon(dad);
  iconImage->preserveAspect = true;

  GameObject* overlay = UI("overlay", o->transform(), {0.0f, 0.5f}, {96.0f, 0.0f}, {ICON, ICON});
  AddImage(overlay, "UI/lock_overlay", glm::vec4(1.0f, 1.0f, 1.0f, 0.92f));

  GameObject* name = UI("txtName", o->transform(), {0.0f, 0.5f}, {190.0f, 0.0f}, {620.0f, 90.0f});
  name->transform()->SetPivot({0.0f, 0.5f});
  AddText(name, window.modKey, 48.0f, INK, TextAlign::Left, true);

  GameObject* badge = UI("imgNewSong", o->transform(), {1.0f, 0.5f}, {-95.0f, 0.0f}, {110.0f, 56.0f});
  AddImage(badge, "UI/badge_new");
  badge->SetActive(false);

  auto* item = o->AddComponent<SelectModItem>();
  item->icon = iconImage;
  item->overlay = overlay;
  item->imgNewSong = badge;
  item->startTime = window.startTime;
  item->endTime = window.endTime;
  return item;
}

void BuildSelectModScene() {
  GameObject::Create("Face")->AddComponent<Face>();
  BuildWorld();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Transform* root = canvas->transform();
  auto* controller = GameObject::Create("SelectModSceneController")->AddComponent<SelectModSceneController>();

  // ---- Top bar: title and the gacha button with its badge --------------------------------
  GameObject* topBar = GameObject::CreateUI("topBar", root);
  topBar->transform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  topBar->transform()->SetPivot({0.5f, 1.0f});
  topBar->transform()->SetSizeDelta({0.0f, TOP_BAR});
  const float barMiddle = -(BANNER + TOP_BAR) * 0.5f;  // under the banner's strip
  GameObject* title = UI("txtTitle", topBar->transform(), {0.0f, 1.0f}, {60.0f, barMiddle}, {640.0f, 120.0f});
  title->transform()->SetPivot({0.0f, 0.5f});
  AddText(title, "Hymnal", 84.0f, LIGHT, TextAlign::Left, true);

  GameObject* gacha = UI("GachaButton", topBar->transform(), {1.0f, 1.0f}, {-110.0f, barMiddle}, {140.0f, 140.0f});
  AddImage(gacha, "UI/btn_gacha", glm::vec4(1.0f), true);
  gacha->AddComponent<Button>()->AddListener([controller] { controller->OnGachaClick(); });
  gacha->AddComponent<ButtonEffect>();
  GameObject* tokenBadge = UI("enoughTokenNoti", gacha->transform(), {1.0f, 1.0f}, {-14.0f, -14.0f}, {40.0f, 40.0f});
  AddImage(tokenBadge, "UI/badge_dot");
  tokenBadge->SetActive(false);
  gacha->AddComponent<GachaTokenBadge>()->enoughTokenNoti = tokenBadge;

  // ---- Details of the chosen mod ------------------------------------------------------------
  GameObject* details = UI("details", root, {0.5f, 1.0f}, {0.0f, -DETAILS_TOP}, {1000.0f, DETAILS_HEIGHT});
  details->transform()->SetPivot({0.5f, 1.0f});
  AddImage(details, "UI/panel");

  GameObject* shine = UI("shine", details->transform(), {0.5f, 1.0f}, {0.0f, -135.0f}, {300.0f, 300.0f});
  AddImage(shine, "UI/shine", glm::vec4(1.0f, 0.9f, 0.6f, 0.55f));
  shine->AddComponent<SelfRotate>()->radius = 0.4f;  // 20 degrees a second

  GameObject* songIcon = UI("songIcon", details->transform(), {0.5f, 1.0f}, {0.0f, -135.0f}, {150.0f, 150.0f});
  songIcon->transform()->SetLocalScale(1.5f);  // the rect keeps the sprite's native size
  auto* songIconImage = AddImage(songIcon, "");
  songIconImage->hideWithoutSprite = true;

  GameObject* songName = UI("songNameTxt", details->transform(), {0.5f, 1.0f}, {0.0f, -300.0f}, {960.0f, 90.0f});
  auto* songNameText = AddText(songName, "", 60.0f, LIGHT, TextAlign::Center, true);

  GameObject* slider = UI("sldTime", details->transform(), {0.5f, 1.0f}, {0.0f, -385.0f}, {760.0f, 30.0f});
  AddImage(slider, "UI/slider_back");
  auto* sld = slider->AddComponent<Slider>();
  sld->interactable = false;  // it shows the preview's progress; the preview does not seek
  GameObject* fill = GameObject::CreateUI("fill", slider->transform());
  AddImage(fill, "UI/slider_fill", glm::vec4(1.0f, 0.82f, 0.0f, 1.0f));
  GameObject* handle = GameObject::CreateUI("handle", slider->transform());
  handle->transform()->SetSizeDelta({60.0f, 60.0f});
  AddImage(handle, "UI/slider_handle");
  sld->fillRect = fill->transform();
  sld->handleRect = handle->transform();

  // ---- Play / unlock panel, hanging under the details -----------------------------------
  GameObject* panel = UI("unlockPlayPanel", details->transform(), {0.5f, 0.0f}, SelectModSceneController::PANEL_REST,
                         {760.0f, PANEL_HEIGHT});
  AddImage(panel, "", SelectModSceneController::PANEL_UNLOCKED);  // flat: the tint is its colour
  GameObject* play = FaceButton("btnPlay", panel->transform(), "UI/button_blue", "PLAY", "UI/btn_play");
  play->GetComponent<Button>()->AddListener([controller] { controller->OnPlayClick(); });
  GameObject* unlock = FaceButton("btnUnlock", panel->transform(), "UI/button_purple", "UNLOCK", "UI/btn_ad");
  unlock->GetComponent<Button>()->AddListener([controller] { controller->OnUnlockClick(); });
  unlock->SetActive(false);

  // ---- The list of mods, between the panel and the bottom bar ----------------------------
  GameObject* list = GameObject::CreateUI("modList", root);
  list->transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  list->transform()->SetSizeDelta({1000.0f, -(LIST_TOP + BOTTOM_BAR)});
  list->transform()->SetAnchoredPosition({0.0f, (BOTTOM_BAR - LIST_TOP) * 0.5f});
  AddImage(list, "", glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), true);  // takes the drags between entries
  list->AddComponent<RectMask>();
  auto* scroll = list->AddComponent<ScrollList>();
  scroll->spacing = 14.0f;
  scroll->padding = 18.0f;
  GameObject* content = GameObject::CreateUI("content", list->transform());
  scroll->content = content->transform();

  for (size_t i = 0; i < GameConfig::listSong.size(); ++i) {
    const std::string& key = GameConfig::listSong[i];
    PreviewWindow window{key, 0.0f, 0.0f};
    for (const PreviewWindow& w : PreviewWindows())
      if (w.modKey == key) window = w;
    controller->listItem.push_back(BuildEntry(content->transform(), window, static_cast<int>(i))->gameObject());
  }

  // ---- Bottom bar --------------------------------------------------------------------------
  GameObject* bottomBar = GameObject::CreateUI("bottomBar", root);
  bottomBar->transform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  bottomBar->transform()->SetPivot({0.5f, 0.0f});
  bottomBar->transform()->SetSizeDelta({0.0f, BOTTOM_BAR});
  AddText(UI("txtHint", bottomBar->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 120.0f}),
          "Tap a mod to hear it, then PLAY", 44.0f, glm::vec4(0.85f, 0.82f, 0.95f, 1.0f));

  // ---- Preview sources ---------------------------------------------------------------------
  auto source = [](const std::string& name, float volume) {
    GameObject* o = GameObject::Create(name);
    auto* s = o->AddComponent<AudioSource>();
    s->SetVolume(volume);
    o->AddComponent<Nib::MusicState>();
    return s;
  };

  controller->unlockPlayPanel = panel;
  controller->btnUnlock = unlock;
  controller->btnPlay = play;
  controller->songNameTxt = songNameText;
  controller->songIcon = songIconImage;
  controller->voice = source("voice", 1.0f);
  controller->inst = source("inst", 0.8f);
  controller->sldTime = sld;
  controller->modList = scroll;
}

const SceneRegistration registration("SelectMod", &BuildSelectModScene);

}  // namespace
}  // namespace hymnal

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
#include "select/replay_list.h"
#include "select/select_mod_item.h"
#include "select/select_mod_scene_controller.h"
#include "select/song_adder.h"
#include "select/your_songs.h"
#include "services/signals.h"
#include "shell/camera_scale.h"
#include "shell/face.h"
#include "shell/gacha_button.h"
#include "shell/quit_popup.h"
#include "shell/self_rotate.h"
#include "shell/settings_panel.h"
#include "shell/token_counter.h"
#include "shell/ui_kit.h"

#include <memory>

namespace hymnal {

using namespace platform;

const std::vector<PreviewWindow>& PreviewWindows() {
  // The busiest eight bars (most notes of both sides) of each colour's own stretch of the
  // shared recording, bar-aligned (a bar is 240 / 136 s in the hymns, 1.6 s in stray echo):
  // each variant previews the part its colour sings.
  static const std::vector<PreviewWindow> windows = {
      {"hollow hymn blue", 15.882f, 30.000f},
      {"hollow hymn green", 49.412f, 63.529f},
      {"hollow hymn orange", 98.824f, 112.941f},
      {"hollow hymn purple", 158.824f, 172.941f},
      {"hollow hymn pink", 273.529f, 287.647f},
      {"hollow hymn yellow", 307.059f, 321.176f},
      {"hollow hymn red", 455.294f, 469.412f},
      {"hollow hymn prism", 517.059f, 531.176f},
      {"hollow hymn 2D blue", 8.824f, 22.941f},
      {"hollow hymn 2D green", 47.647f, 61.765f},
      {"hollow hymn 2D orange", 111.176f, 125.294f},
      {"hollow hymn 2D purple", 134.118f, 148.235f},
      {"stray echo", 35.200f, 48.000f},
  };
  return windows;
}

namespace {

// Vertical budget at the design height, from the top: the ad banner's strip, the top bar,
// the details, the play panel hanging under them, the list, the bottom bar.
constexpr float BANNER = 150.0f;  // canvas pixels kept free for the ad banner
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

// The icon of a character as white ink for the chosen entry's tint; null when it has none.
SpritePtr InkIcon(const std::string& key) {
  for (const SpritePtr& sprite : Resources::Get().LoadSheet("icon_ink"))
    if (sprite && sprite->name == key) return sprite;
  return nullptr;
}

// The caption of the play and unlock buttons, in the room right of their icon.
const ui::CaptionStyle FACE_CAPTION{
    .position = {44.0f, 0.0f}, .size = {320.0f, 100.0f}, .fontSize = 52.0f, .colour = ui::LIGHT, .bold = true};
constexpr glm::vec2 FACE_SIZE{440.0f, 128.0f};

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
  GameObject* o = ui::Panel({.name = window.modKey,
                             .parent = content,
                             .sprite = "UI/entry_tint",
                             .colour = SelectModItem::OTHER_BACKGROUND,
                             .anchor = {0.5f, 1.0f},
                             .size = {ENTRY_WIDTH, ENTRY_HEIGHT},
                             .hits = true});
  o->AddComponent<Button>();

  const std::string& dad = GameConfig::listChar[static_cast<size_t>(modId)];
  Image* icon = ui::Image({.name = "icon",
                           .parent = o->transform(),
                           .anchor = {0.0f, 0.5f},
                           .position = {96.0f, 0.0f},
                           .size = {ICON, ICON},
                           .colour = SelectModItem::OTHER_ICON,
                           .preserveAspect = true});
  icon->sprite = GameUtils::LoadIcon(dad);
  Image* overlay = ui::Image({.name = "overlay",
                              .parent = o->transform(),
                              .sprite = "UI/lock_overlay",
                              .anchor = {0.0f, 0.5f},
                              .position = {96.0f, 0.0f},
                              .size = {ICON, ICON},
                              .colour = {1.0f, 1.0f, 1.0f, 0.92f}});
  ui::Text({.name = "txtName",
            .parent = o->transform(),
            .text = window.modKey,
            .anchor = {0.0f, 0.5f},
            .position = {190.0f, 0.0f},
            .size = {620.0f, 90.0f},
            .pivot = {0.0f, 0.5f},
            .fontSize = 48.0f,
            .colour = ui::INK,
            .alignment = TextAlign::Left,
            .bold = true});
  GameObject* badge = ui::Badge({.name = "imgNewSong",
                                 .parent = o->transform(),
                                 .sprite = "UI/badge_new",
                                 .anchor = {1.0f, 0.5f},
                                 .position = {-95.0f, 0.0f},
                                 .size = {110.0f, 56.0f}});

  auto* item = o->AddComponent<SelectModItem>();
  item->icon = icon;
  item->plainIcon = icon->sprite;
  item->chosenIcon = InkIcon(dad);
  item->overlay = overlay->gameObject();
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
  GameObject* topBar = ui::Panel({.name = "topBar",
                                  .parent = root,
                                  .anchor = {0.0f, 1.0f},
                                  .anchorMax = glm::vec2(1.0f, 1.0f),
                                  .size = {0.0f, TOP_BAR},
                                  .pivot = {0.5f, 1.0f}});
  const float barMiddle = -(BANNER + TOP_BAR) * 0.5f;  // under the banner's strip
  ui::Text({.name = "txtTitle",
            .parent = topBar->transform(),
            .text = "Hymnal",
            .anchor = {0.0f, 1.0f},
            .position = {60.0f, barMiddle},
            .size = {640.0f, 120.0f},
            .pivot = {0.0f, 0.5f},
            .fontSize = 84.0f,
            .colour = ui::LIGHT,
            .alignment = TextAlign::Left,
            .bold = true});
  GameObject* gacha = ui::RoundButton({.name = "GachaButton",
                                       .parent = topBar->transform(),
                                       .sprite = "UI/btn_gacha",
                                       .anchor = {1.0f, 1.0f},
                                       .position = {-110.0f, barMiddle},
                                       .size = 140.0f,
                                       .preserveAspect = false,
                                       .bounce = true,
                                       .onClick = [controller] { controller->OnGachaClick(); }});
  GameObject* tokenBadge =
      ui::Badge({.name = "enoughTokenNoti", .parent = gacha->transform(), .position = {-14.0f, -14.0f}});
  gacha->AddComponent<GachaButton>()->enoughTokenNoti = tokenBadge;
  BuildTokenCounter({.parent = topBar->transform(), .anchor = {1.0f, 1.0f}, .position = {-330.0f, barMiddle}});

  // ---- Details of the chosen mod ------------------------------------------------------------
  GameObject* details = ui::Panel({.name = "details",
                                   .parent = root,
                                   .sprite = "UI/panel",
                                   .anchor = {0.5f, 1.0f},
                                   .position = {0.0f, -DETAILS_TOP},
                                   .size = {1000.0f, DETAILS_HEIGHT},
                                   .pivot = {0.5f, 1.0f}});
  Image* shine = ui::Image({.name = "shine",
                            .parent = details->transform(),
                            .sprite = "UI/shine",
                            .anchor = {0.5f, 1.0f},
                            .position = {0.0f, -135.0f},
                            .size = {300.0f, 300.0f},
                            .colour = {1.0f, 0.9f, 0.6f, 0.55f}});
  shine->gameObject()->AddComponent<SelfRotate>()->radius = 0.4f;  // 20 degrees a second
  // The rect keeps the sprite's native size.
  Image* songIcon = ui::Image({.name = "songIcon",
                               .parent = details->transform(),
                               .anchor = {0.5f, 1.0f},
                               .position = {0.0f, -135.0f},
                               .size = {150.0f, 150.0f},
                               .scale = 1.5f,
                               .hideWithoutSprite = true});
  Text* songName = ui::Text({.name = "songNameTxt",
                             .parent = details->transform(),
                             .anchor = {0.5f, 1.0f},
                             .position = {0.0f, -300.0f},
                             .size = {960.0f, 90.0f},
                             .fontSize = 60.0f,
                             .colour = ui::LIGHT,
                             .bold = true});
  songName->richText = false;  // an imported song's title is shown as the player wrote it

  GameObject* slider = ui::Image({.name = "sldTime",
                                  .parent = details->transform(),
                                  .sprite = "UI/slider_back",
                                  .anchor = {0.5f, 1.0f},
                                  .position = {0.0f, -385.0f},
                                  .size = {760.0f, 30.0f}})
                           ->gameObject();
  auto* sld = slider->AddComponent<Slider>();
  sld->interactable = false;  // it shows the preview's progress; the preview does not seek
  sld->fillRect = ui::Image({.name = "fill",
                             .parent = slider->transform(),
                             .sprite = "UI/slider_fill",
                             .colour = {1.0f, 0.82f, 0.0f, 1.0f}})
                      ->gameObject()
                      ->transform();
  sld->handleRect =
      ui::Image(
          {.name = "handle", .parent = slider->transform(), .sprite = "UI/slider_handle", .size = {60.0f, 60.0f}})
          ->gameObject()
          ->transform();

  // ---- Play / unlock panel, hanging under the details -----------------------------------
  GameObject* panel = ui::Panel({.name = "unlockPlayPanel",
                                 .parent = details->transform(),
                                 .sprite = "UI/panel_tint",
                                 .colour = SelectModSceneController::PANEL_UNLOCKED,
                                 .anchor = {0.5f, 0.0f},
                                 .position = SelectModSceneController::PANEL_REST,
                                 .size = {760.0f, PANEL_HEIGHT}});
  GameObject* play = ui::WideButton({.name = "btnPlay",
                                     .parent = panel->transform(),
                                     .sprite = "UI/button_blue",
                                     .caption = "PLAY",
                                     .icon = "UI/btn_play",
                                     .size = FACE_SIZE,
                                     .captionStyle = FACE_CAPTION,
                                     .bounce = true,
                                     .onClick = [controller] { controller->OnPlayClick(); }});
  GameObject* unlock = ui::WideButton({.name = "btnUnlock",
                                       .parent = panel->transform(),
                                       .sprite = "UI/button_purple",
                                       .caption = "UNLOCK",
                                       .icon = "UI/btn_ad",
                                       .size = FACE_SIZE,
                                       .captionStyle = FACE_CAPTION,
                                       .bounce = true,
                                       .onClick = [controller] { controller->OnUnlockClick(); },
                                       .active = false});

  // The chosen mod's replays, at the panel's right end.
  GameObject* replays = ui::RoundButton({.name = "btnReplays",
                                         .parent = panel->transform(),
                                         .sprite = "UI/btn_retry",
                                         .caption = "Replays",
                                         .anchor = {1.0f, 0.5f},
                                         .position = {-82.0f, 16.0f},
                                         .size = 96.0f,
                                         .captionStyle = {.anchor = {0.5f, 0.0f},
                                                          .position = {0.0f, -22.0f},
                                                          .size = {160.0f, 40.0f},
                                                          .fontSize = 30.0f,
                                                          .colour = ui::INK,
                                                          .bold = true},
                                         .bounce = true,
                                         .onClick = [controller] { controller->OnReplaysClick(); }});

  // ---- The list of mods, between the panel and the bottom bar ----------------------------
  // Its shade takes the drags between entries.
  GameObject* list = ui::Panel({.name = "modList",
                                .parent = root,
                                .colour = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f),
                                .anchor = {0.5f, 0.0f},
                                .anchorMax = glm::vec2(0.5f, 1.0f),
                                .position = {0.0f, (BOTTOM_BAR - LIST_TOP) * 0.5f},
                                .size = {1000.0f, -(LIST_TOP + BOTTOM_BAR)},
                                .hits = true});
  list->AddComponent<RectMask>();
  auto* scroll = list->AddComponent<ScrollList>();
  scroll->spacing = 14.0f;
  scroll->padding = 18.0f;
  scroll->content = ui::Panel({.name = "content", .parent = list->transform()})->transform();

  for (size_t i = 0; i < GameConfig::listSong.size(); ++i) {
    const std::string& key = GameConfig::listSong[i];
    PreviewWindow window{key, 0.0f, 0.0f};
    for (const PreviewWindow& w : PreviewWindows())
      if (w.modKey == key) window = w;
    controller->listItem.push_back(BuildEntry(scroll->content, window, static_cast<int>(i))->gameObject());
  }
  // The player's own songs, after the catalogue's ("Add a song" opens a popup built below).
  controller->yourSongs =
      BuildYourSongs(scroll->content, controller, [controller] { controller->songAdder->Show(); });

  // ---- Bottom bar --------------------------------------------------------------------------
  GameObject* bottomBar = ui::Panel({.name = "bottomBar",
                                     .parent = root,
                                     .anchor = {0.0f, 0.0f},
                                     .anchorMax = glm::vec2(1.0f, 0.0f),
                                     .size = {0.0f, BOTTOM_BAR},
                                     .pivot = {0.5f, 0.0f}});
  ui::Text({.name = "txtHint",
            .parent = bottomBar->transform(),
            .text = "Tap a mod to hear it, then PLAY",
            .size = {1000.0f, 120.0f},
            .fontSize = 44.0f,
            .colour = {0.85f, 0.82f, 0.95f, 1.0f}});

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
  controller->songNameTxt = songName;
  controller->songIcon = songIcon;
  controller->voice = source("voice", 1.0f);
  controller->inst = source("inst", 0.8f);
  controller->sldTime = sld;
  controller->modList = scroll;
  controller->popupQuit = BuildQuitPopup(root);
  controller->replayList = BuildReplayList(root);
  controller->btnReplays = replays;
  controller->songAdder = BuildSongAdder(root, controller);
  GameObject* settings = BuildSettingsPanel(root);
  ui::RoundButton({.name = "btnSettings",
                   .parent = topBar->transform(),
                   .sprite = "UI/btn_settings",
                   .anchor = {1.0f, 1.0f},
                   .position = {-560.0f, barMiddle},
                   .size = 120.0f,
                   .onClick = [settings] { settings->SetActive(true); }});
}

const SceneRegistration registration("SelectMod", &BuildSelectModScene);

}  // namespace
}  // namespace hymnal

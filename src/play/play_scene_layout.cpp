// The Play scene built in code, for a portrait screen (canvas 1080 wide, 1920 or more high):
//   world   camera, the background holders, the character holder
//   top     back, song name, gacha; under it the music switch with its figure (right), the
//           Battle button (right), the swap button of the mode shown (left)
//   middle  the visible character on its background
//   bottom  section mode: row counter, the row's arrows on a shaded band, reset and auto-play;
//           voice pad mode: the four pads; below both the mode toggle
//   over    the completion popup, the two unlock popups, the reward popup, the chart error message
// Objects are named after the controller fields that hold them.
#include "nib/music_state.h"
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
#include "play/play_scene_controller.h"
#include "prizes/gacha_token_controller.h"
#include "prizes/slot_machine.h"
#include "prizes/slot_machine_layout.h"
#include "shell/gacha_button.h"
#include "shell/menu_button_controller.h"
#include "shell/token_counter.h"
#include "shell/ui_kit.h"

#include <functional>
#include <string>
#include <utility>

namespace hymnal {
namespace {
using namespace platform;

// Assembles the Play scene's object tree when the scene is built, and hands the objects that
// change during play to one PlaySceneController through its fields. Taps travel back through small
// lambdas that hold the bare controller pointer, so the controller has to live as long as the
// widgets. Stacking follows the order of building: later siblings are meant to lie over earlier
// ones, which is why the shop, the popups and the error message come last. The two play modes are
// full-screen panels whose activity decides which set of controls is visible. A registration
// object at the end ties the builder to the scene's name.
constexpr float BANNER_HEIGHT = 150.0f;  // canvas pixels kept free at the top for the ad banner
// Half the canvas is 540, so a 150 pixel button centred at 430 reaches from 355 to 505 and keeps
// 35 pixels to the screen edge.
constexpr float SIDE_X = 430.0f;         // canvas pixels from the centre to the side columns
constexpr float CONTROLS_Y = 275.0f;     // reset and auto-play, above the bottom edge
constexpr float TOGGLE_Y = 80.0f;        // the mode toggle, above the bottom edge
// The row and the pads share this centre. Their 360 pixel panels span 380 to 740 above the bottom
// edge, clear of the control buttons, whose largest reaches up to 275 + 80 = 355.
constexpr float ROW_BAND_Y = 560.0f;     // centre of the arrows' band above the bottom edge
constexpr float ARROW_SIZE = 124.0f;     // canvas pixels
constexpr float PAD_SIZE = 210.0f;
// The distance between pad centres, which has to stay above PAD_SIZE or neighbouring pads overlap;
// 240 - 210 leaves a gap of 30 pixels.
constexpr float PAD_PITCH = 240.0f;
// At 100 canvas pixels to the unit, this puts the holder's origin 75 pixels below the middle of
// the world.
constexpr float CHARACTER_FEET_Y = -0.75f;  // world units (100 canvas pixels each)
constexpr float CHARACTER_SCALE = 1.5f;

// Captions under the round buttons; the wide buttons' are the kit's.
const ui::CaptionStyle CAPTION{.name = "label",
                               .anchor = {0.5f, 0.0f},
                               .position = {0.0f, -24.0f},
                               .size = {260.0f, 44.0f},
                               .fontSize = 32.0f,
                               .colour = ui::MUTED};

// A lock over a button that unlocks by watching an ad: the lock and an ad mark on its corner.
GameObject* UnlockButton(const std::string& name, Transform* parent, glm::vec2 position,
                         std::function<void()> onClick) {
  // At 170 pixels the lock covers the whole 150 pixel button it is placed on, edge included. It
  // hangs from the caller's parent and not from that button, so the two can be shown and hidden
  // independently. Its anchor is fixed to the top centre, so the position must be measured from
  // there too.
  GameObject* o = ui::RoundButton({.name = name,
                                   .parent = parent,
                                   .sprite = "UI/lock_overlay",
                                   .anchor = {0.5f, 1.0f},
                                   .position = position,
                                   .size = 170.0f,
                                   .onClick = std::move(onClick)});
  ui::Image({.name = "lock",
             .parent = o->transform(),
             .sprite = "UI/lock",
             .position = {0.0f, 6.0f},
             .size = {84.0f, 84.0f},
             .preserveAspect = true});
  // The offset is from the lock button's own centre, towards the lower right; the swap mark in
  // MakeSwapButtons uses the same corner.
  ui::Image({.name = "ad",
             .parent = o->transform(),
             .sprite = "UI/btn_ad",
             .position = {56.0f, -56.0f},
             .size = {64.0f, 64.0f},
             .preserveAspect = true});
  return o;
}

// An arrow with its hit effect as the only child; taps answer on press. The controller gives
// both their animation sets (the equipped note skin's and hit effect's states).
Animator* MakeArrow(const std::string& name, Transform* parent, float size, std::function<void()> onPress) {
  // No sprite is given here, so the image stays hidden until an animation supplies one. The hits
  // flag is what lets the EventTrigger below receive presses; the effect goes without it, as it is
  // half as large again and would otherwise take taps meant for a neighbour: an arrow of 124 has
  // an effect of 186.
  GameObject* o =
      ui::Image({.name = name, .parent = parent, .size = {size, size}, .hits = true, .hideWithoutSprite = true})
          ->gameObject();
  auto* animator = o->AddComponent<Animator>();
  GameObject* fx = ui::Image({.name = "effect",
                              .parent = o->transform(),
                              .size = {size * 1.5f, size * 1.5f},
                              .hideWithoutSprite = true})
                       ->gameObject();
  fx->AddComponent<Animator>();
  fx->SetActive(false);  // shown by its first hit
  // EventTrigger's onDown is used in place of a button's click, so that the note sounds when the
  // finger lands and not when it lifts.
  o->AddComponent<EventTrigger>()->onDown.push_back(std::move(onPress));
  // The arrow's animator stands for the whole arrow: callers reach its object and transform
  // through it, and the effect as its child.
  return animator;
}

// The swap button of a mode panel: the figure's icon with a swap mark, and its unlock over it.
struct SwapButtons {
  // The icon is a child of swap and goes wherever swap goes, while unlock is a sibling of swap
  // under the mode panel and has to be switched separately.
  GameObject* swap;
  Image* icon;
  GameObject* unlock;
};
SwapButtons MakeSwapButtons(Transform* panel, const std::string& swapName, const std::string& iconName,
                            const std::string& unlockName, std::function<void()> onSwap,
                            std::function<void()> onUnlock) {
  // Mirrors the music switch on the right: 430 pixels left of the centre and 420 below the top
  // edge. The swap button and its lock share this one position so that they coincide.
  const glm::vec2 position{-SIDE_X, -BANNER_HEIGHT - 270.0f};
  GameObject* swap = ui::RoundButton({.name = swapName,
                                      .parent = panel,
                                      .caption = "Swap",
                                      .anchor = {0.5f, 1.0f},
                                      .position = position,
                                      .size = 150.0f,
                                      .colour = ui::SHADE,
                                      .captionStyle = CAPTION,
                                      .onClick = std::move(onSwap)});
  // The icon starts without a sprite and stays hidden until the controller sets the figure's
  // picture.
  Image* icon = ui::Image({.name = iconName,
                           .parent = swap->transform(),
                           .size = {150.0f, 150.0f},
                           .preserveAspect = true,
                           .hideWithoutSprite = true});
  ui::Image({.name = "swapMark",
             .parent = swap->transform(),
             .sprite = "UI/btn_swap",
             .position = {56.0f, -56.0f},
             .size = {60.0f, 60.0f},
             .preserveAspect = true});
  // The lock is built only now, after the swap button, so that it ends up on top of it and takes
  // the tap while it is shown.
  return {swap, icon, UnlockButton(unlockName, panel, position, std::move(onUnlock))};
}

void BuildPlayScene() {
  // The controller comes first because everything below either fills one of its fields or captures
  // its pointer in a callback.
  GameObject* controllerObject = GameObject::Create("PlaySceneController");
  auto* c = controllerObject->AddComponent<PlaySceneController>();
  // At this point none of the fields assigned below are set, so PrepareResources must not depend
  // on them.
  c->PrepareResources();
  // Voice and instrumental get separate sources, so that each can be controlled without the other.
  // Both are children of the controller's object and go with it.
  c->voice = GameObject::Create("voice", controllerObject->transform())->AddComponent<AudioSource>();
  c->inst = GameObject::Create("inst", controllerObject->transform())->AddComponent<AudioSource>();
  // Each MusicState sits on the same object as the source it belongs to, one for the voice and one
  // for the instrumental.
  c->voice->gameObject()->AddComponent<Nib::MusicState>();
  c->inst->gameObject()->AddComponent<Nib::MusicState>();

  // ---- World -------------------------------------------------------------------------
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.05f, 0.04f, 0.1f, 1.0f};
  c->bgHolder1 = GameObject::Create("bgHolder1")->transform();
  // The controller keeps only the transform of this holder, so showing the preview means
  // activating the object behind that transform.
  GameObject* preview = GameObject::Create("bgHolder2");
  preview->SetActive(false);  // the skin browser's preview
  c->bgHolder2 = preview->transform();
  // Position and scale are set on the holder and not on the character, so whatever character is
  // put under it inherits both and can be swapped without being placed again.
  GameObject* holder = GameObject::Create("charHolder");
  holder->transform()->SetLocalPosition({0.0f, CHARACTER_FEET_Y, 0.0f});
  holder->transform()->SetLocalScale(CHARACTER_SCALE);
  c->charHolder = holder->transform();

  // ---- Canvas ------------------------------------------------------------------------
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = canvasObject->transform();
  const glm::vec2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
  // Centre of the 150 pixel top bar, measured down from the top edge: -150 - 75 = -225. The bar
  // thus fills 150 to 300 pixels below the edge, directly under the banner. The back button, song
  // name and gacha button share this height.
  const float barY = -BANNER_HEIGHT - 75.0f;

  ui::Panel({.name = "topBar",
             .parent = canvas,
             .colour = ui::SHADE,
             .anchor = top,
             .position = {0.0f, barY},
             .size = {1080.0f, 150.0f}});
  // Back leads to the mod selection: its badge tells of mods won and not yet looked at there.
  GameObject* back = ui::RoundButton({.name = "btnBack",
                                      .parent = canvas,
                                      .sprite = "UI/btn_back",
                                      .anchor = top,
                                      .position = {-460.0f, barY},
                                      .size = 120.0f,
                                      .onClick = [c] { c->OnBackClick(); }});
  // The badge is a child of the back button, so its position is relative to the button, and
  // MenuButtonController gets the pointer to it at once.
  back->AddComponent<MenuButtonController>()->newSongNotiImg = ui::Badge({.name = "newSongNotiImg",
                                                                          .parent = back->transform(),
                                                                          .sprite = "UI/badge_new",
                                                                          .position = {-6.0f, -4.0f},
                                                                          .size = {80.0f, 40.0f}});
  // No text is given here; the controller fills in the name. The 760 pixel box reaches 380 to each
  // side and stops short of the round buttons, whose inner edges lie at 460 - 60 = 400.
  c->txtSongName = ui::Text({.name = "txtSongName",
                             .parent = canvas,
                             .anchor = top,
                             .position = {0.0f, barY},
                             .size = {760.0f, 100.0f},
                             .fontSize = 64.0f,
                             .bold = true});
  GameObject* gacha = ui::RoundButton({.name = "btnGacha",
                                       .parent = canvas,
                                       .sprite = "UI/btn_gacha",
                                       .anchor = top,
                                       .position = {460.0f, barY},
                                       .size = 120.0f,
                                       .onClick = [c] { c->OnGachaClick(); }});
  gacha->AddComponent<GachaButton>()->enoughTokenNoti =
      ui::Badge({.name = "enoughTokenNoti", .parent = gacha->transform(), .position = {-10.0f, -10.0f}});
  // Centred 355 pixels below the top edge, just under the bar. The pointer is kept because
  // BuildGachaTokens needs this same counter near the end.
  TokenCounter* tokens = BuildTokenCounter({.parent = canvas, .anchor = top, .position = {0.0f, barY - 130.0f}});

  // Right column: music switch with its figure, its unlock over it, the Battle button.
  c->btnBgMusic = ui::RoundButton({.name = "btnBgMusic",
                                   .parent = canvas,
                                   .caption = "Music",
                                   .anchor = top,
                                   .position = {SIDE_X, -BANNER_HEIGHT - 270.0f},
                                   .size = 150.0f,
                                   .colour = ui::SHADE,
                                   .captionStyle = CAPTION,
                                   .onClick = [c] { c->OnBgMusicClick(); }});
  // The figure starts as music_off, the same sprite that spriteBgMusicOff holds, so the switch has
  // a valid picture before the controller first changes it.
  c->bgMusicSignal = ui::Image({.name = "bgMusicSignal",
                                .parent = c->btnBgMusic->transform(),
                                .sprite = "UI/music_off",
                                .size = {128.0f, 128.0f},
                                .preserveAspect = true});
  // Both figures are loaded up front so that the controller can exchange them on the switch. The
  // music popup further down also takes its icon from spriteBgMusicOn, so this load has to stay
  // ahead of it.
  c->spriteBgMusicOn = Resources::Get().LoadSprite("UI/music_on");
  c->spriteBgMusicOff = Resources::Get().LoadSprite("UI/music_off");
  c->txtProgressBgMusic = ui::Text({.name = "txtProgressBgMusic",
                                    .parent = canvas,
                                    .text = "0.00%",
                                    .anchor = top,
                                    .position = {SIDE_X, -BANNER_HEIGHT - 420.0f},
                                    .size = {240.0f, 56.0f},
                                    .fontSize = 40.0f,
                                    .colour = ui::GOLD});
  // The percentage counts the notes reached on both sides out of all the chart's notes.
  ui::Text({.name = "txtProgressCaption",
            .parent = canvas,
            .text = "of notes played",
            .anchor = top,
            .position = {SIDE_X, -BANNER_HEIGHT - 460.0f},
            .size = {240.0f, 36.0f},
            .fontSize = 26.0f,
            .colour = ui::MUTED});
  // Uses the music switch's exact position; if the switch is moved, this must move with it. It
  // hangs from the canvas, so hiding the switch does not hide the lock.
  c->btnUnlockBgMusic = UnlockButton("btnUnlockBgMusic", canvas, {SIDE_X, -BANNER_HEIGHT - 270.0f},
                                     [c] { c->OnUnlockBgMusicClick(); });
  c->btnBattle = ui::RoundButton({.name = "btnBattle",
                                  .parent = canvas,
                                  .sprite = "UI/btn_battle",
                                  .caption = "Battle",
                                  .anchor = top,
                                  .position = {SIDE_X, -BANNER_HEIGHT - 580.0f},
                                  .size = 140.0f,
                                  .captionStyle = CAPTION,
                                  .onClick = [c] { c->OnBtnBattleClick(); }});
  // In the Battle button's place while it is hidden, on a card of its own over the background;
  // the controller words it.
  c->battleHint = ui::Panel({.name = "battleHint",
                             .parent = canvas,
                             .sprite = "UI/panel",
                             .anchor = top,
                             .position = {SIDE_X, -BANNER_HEIGHT - 590.0f},
                             .size = {200.0f, 170.0f},
                             .active = false});
  // The box is smaller than its 200 by 170 card, leaving a margin of 12 pixels at the sides and 10
  // above and below. As a child of the card it appears and disappears with it.
  c->txtBattleHint = ui::Text({.name = "txtBattleHint",
                               .parent = c->battleHint->transform(),
                               .size = {176.0f, 150.0f},
                               .fontSize = 26.0f,
                               .colour = ui::LIGHT});

  // Shaded band behind the arrows and the pads, and the mode toggle under it.
  ui::Panel({.name = "band",
             .parent = canvas,
             .colour = ui::SHADE,
             .anchor = bottom,
             .position = {0.0f, ROW_BAND_Y + 60.0f},
             .size = {1080.0f, 540.0f}});

  // ---- Section mode ------------------------------------------------------------------
  c->test2 = ui::Panel({.name = "test2", .parent = canvas, .stretch = true});
  Transform* test2 = c->test2->transform();
  SwapButtons swapChar = MakeSwapButtons(
      test2, "btnSwapChar", "charIcon", "btnUnlockSwapChar", [c] { c->OnSwapCharClick(); },
      [c] { c->OnUnlockSwapCharClick(); });
  c->btnSwapChar = swapChar.swap;
  c->charIcon = swapChar.icon;
  c->btnUnlockSwapChar = swapChar.unlock;
  c->txtRowCaption = ui::Text({.name = "txtRowCaption",
                               .parent = test2,
                               .text = "ROW",
                               .anchor = bottom,
                               .position = {0.0f, ROW_BAND_Y + 250.0f},
                               .size = {300.0f, 40.0f},
                               .fontSize = 30.0f,
                               .colour = ui::MUTED});
  c->txtSection = ui::Text({.name = "txtSection",
                            .parent = test2,
                            .anchor = bottom,
                            .position = {0.0f, ROW_BAND_Y + 205.0f},
                            .size = {1000.0f, 70.0f},
                            .fontSize = 60.0f,
                            .bold = true});
  GameObject* row = ui::Panel({.name = "row",
                               .parent = test2,
                               .anchor = bottom,
                               .position = {0.0f, ROW_BAND_Y},
                               .size = {1080.0f, 360.0f}});
  // A fixed pool of arrows is made once and reused for the rows. The index i is both the place in
  // listNoteNeedClick and the number passed to NewOnNoteClick, so the order of the list must not
  // change. The lambda copies i, because the loop variable is gone by the time of a tap. No
  // position is set here, so the arrows all start in the same place until a row is laid out.
  for (int i = 0; i < PlaySceneController::NOTE_OBJECTS; ++i) {
    Animator* arrow =
        MakeArrow("note" + std::to_string(i), row->transform(), ARROW_SIZE, [c, i] { c->NewOnNoteClick(i); });
    arrow->gameObject()->SetActive(false);  // the first row shows them
    c->listNoteNeedClick.push_back(arrow);
  }
  ui::RoundButton({.name = "btnReset",
                   .parent = test2,
                   .sprite = "UI/btn_retry",
                   .caption = "Restart",
                   .anchor = bottom,
                   .position = {-300.0f, CONTROLS_Y},
                   .size = 130.0f,
                   .captionStyle = CAPTION,
                   .onClick = [c] { c->OnResetClick(); }});
  c->btnAutoPlay = ui::RoundButton({.name = "btnAutoPlay",
                                    .parent = test2,
                                    .sprite = "UI/btn_auto",
                                    .caption = "Auto-play",
                                    .anchor = bottom,
                                    .position = {0.0f, CONTROLS_Y},
                                    .size = 160.0f,
                                    .captionStyle = CAPTION,
                                    .onClick = [c] { c->OnAutoPlayClick(); }});
  // Pause has the same position and size as the auto-play button, so the two are alternatives for
  // one spot. Nothing here chooses between them; the controller holds both pointers for that.
  c->btnPause = ui::RoundButton({.name = "btnPause",
                                 .parent = test2,
                                 .sprite = "UI/btn_pause",
                                 .caption = "Pause",
                                 .anchor = bottom,
                                 .position = {0.0f, CONTROLS_Y},
                                 .size = 160.0f,
                                 .captionStyle = CAPTION,
                                 .onClick = [c] { c->OnPauseClick(); }});
  ui::Text({.name = "txtHint",
            .parent = test2,
            .text = "Tap the arrows\nin order: A S W D",
            .anchor = bottom,
            .position = {300.0f, CONTROLS_Y},
            .size = {360.0f, 90.0f},
            .fontSize = 30.0f,
            .colour = ui::MUTED});

  // ---- Voice pad mode ----------------------------------------------------------------
  c->test1 = ui::Panel({.name = "test1", .parent = canvas, .stretch = true});
  Transform* test1 = c->test1->transform();
  // Both modes send the swap tap to OnSwapCharClick, but the unlock has a handler of its own here,
  // so the controller can tell which mode's lock was tapped.
  SwapButtons swapBf = MakeSwapButtons(
      test1, "btnBfTest1", "charIconTest1", "btnUnlockSwapCharTest1", [c] { c->OnSwapCharClick(); },
      [c] { c->OnUnlockBfTest1Click(); });
  c->btnBfTest1 = swapBf.swap;
  c->charIconTest1 = swapBf.icon;
  c->btnUnlockSwapCharTest1 = swapBf.unlock;
  ui::Text({.name = "txtPadCaption",
            .parent = test1,
            .text = "VOICE PAD",
            .anchor = bottom,
            .position = {0.0f, ROW_BAND_Y + 250.0f},
            .size = {400.0f, 40.0f},
            .fontSize = 30.0f,
            .colour = ui::MUTED});
  GameObject* pads = ui::Panel({.name = "pads",
                                .parent = test1,
                                .anchor = bottom,
                                .position = {0.0f, ROW_BAND_Y},
                                .size = {1080.0f, 360.0f}});
  for (int lane = 0; lane < 4; ++lane) {
    Animator* pad =
        MakeArrow("pad" + std::to_string(lane), pads->transform(), PAD_SIZE, [c, lane] { c->OnVoiceClick(lane); });
    // Centres the four pads around the middle: subtracting 1.5 turns lanes 0 to 3 into -1.5, -0.5,
    // 0.5 and 1.5, which gives x of -360, -120, 120 and 360. The outer pads end at 360 + 105 =
    // 465, inside the half width of 540. The 1.5 belongs to a count of four and must change with
    // it.
    pad->transform()->SetAnchoredPosition({(static_cast<float>(lane) - 1.5f) * PAD_PITCH, 0.0f});
    // Pushed in lane order, so that the index in the list equals the lane given to OnVoiceClick.
    c->listNoteTest1.push_back(pad);
  }
  ui::Text({.name = "txtHint",
            .parent = test1,
            .text = "Tap a pad to sing: A S W D",
            .anchor = bottom,
            .position = {0.0f, CONTROLS_Y},
            .size = {700.0f, 60.0f},
            .fontSize = 30.0f,
            .colour = ui::MUTED});
  c->test1->SetActive(false);  // the scene opens in section mode

  // ---- Mode toggle -------------------------------------------------------------------
  GameObject* toggleObject = ui::Image({.name = "test1Toggle",
                                        .parent = canvas,
                                        .sprite = "UI/toggle_off",
                                        .anchor = bottom,
                                        .position = {0.0f, TOGGLE_Y},
                                        .size = {180.0f, 96.0f},
                                        .hits = true,
                                        .preserveAspect = true})
                                 ->gameObject();
  auto* toggle = toggleObject->AddComponent<Toggle>();
  // The off picture is the toggle's own image and stays in place; the on picture has the same size
  // and covers it when the toggle shows its graphic.
  toggle->graphic = ui::Image({.name = "checkmark",
                               .parent = toggleObject->transform(),
                               .sprite = "UI/toggle_on",
                               .size = {180.0f, 96.0f},
                               .preserveAspect = true})
                        ->gameObject();
  // The new value is dropped, so OnTest1Click has to learn the mode from somewhere other than an
  // argument.
  toggle->onValueChanged.push_back([c](bool) { c->OnTest1Click(); });
  c->test1Toggle = toggle;
  // The box runs from -320 to -100 and the text is aligned right, so the word ends 10 pixels
  // before the toggle's left edge at -90. The label on the other side mirrors this, with a box
  // starting at 100 and text aligned left.
  ui::Text({.name = "txtModeRows",
            .parent = canvas,
            .text = "Rows",
            .anchor = bottom,
            .position = {-210.0f, TOGGLE_Y},
            .size = {220.0f, 60.0f},
            .fontSize = 40.0f,
            .alignment = TextAlign::Right});
  ui::Text({.name = "txtModePad",
            .parent = canvas,
            .text = "Voice pad",
            .anchor = bottom,
            .position = {230.0f, TOGGLE_Y},
            .size = {260.0f, 60.0f},
            .fontSize = 40.0f,
            .alignment = TextAlign::Left});

  // Built after both mode panels and the toggle, so that the open shop covers them, and before the
  // popups, which have to appear above it.
  BuildSkinShop(c, canvas);

  // ---- Popups ------------------------------------------------------------------------
  ui::PopupParts complete = ui::Popup({.name = "completeSectionPopup",
                                       .parent = canvas,
                                       .title = "Side complete!",
                                       .line = "+2 tokens",
                                       .onOk = [c] { c->OnCompleteSectionOkClick(); }});
  c->completeSectionPopup = complete.root;
  c->iconSectionComplete = complete.icon;
  ui::PopupParts music = ui::Popup({.name = "popupUnlockBgMusic",
                                    .parent = canvas,
                                    .title = "Music unlocked!",
                                    .line = "+2 tokens",
                                    .onOk = [c] { c->OnUnlockBgMusicOkClick(); }});
  // This icon never varies, so it is set once here and the controller keeps only the root.
  music.icon->sprite = c->spriteBgMusicOn;
  c->popupUnlockBgMusic = music.root;
  ui::PopupParts singer = ui::Popup({.name = "popupUnlockBf",
                                     .parent = canvas,
                                     .title = "Singer unlocked!",
                                     .line = "+2 tokens",
                                     .icon = "bfIconUnlockNotice",
                                     .onOk = [c] { c->OnUnlockBfOkClick(); }});
  c->popupUnlockBf = singer.root;
  c->bfIconUnlockNotice = singer.icon;

  // The slot machine presents the drawn prizes; closing it unclaimed grants nothing.
  PrizeBooth::SlotMachine* machine = PrizeBooth::BuildSlotMachine(canvas);
  c->craneObject = machine->gameObject();
  // Wraps the machine in a plain function, so the controller can start a draw without handling the
  // SlotMachine type. The arguments are both types first and then both ids, not pairs of type and
  // id. The done callback is moved on to the machine, which owns it from then on.
  c->slotMachineSetData = [machine](int type0, int type1, int id0, int id1, std::function<void()> done) {
    machine->SetData(type0, type1, id0, id1, std::move(done));
  };
  // Looks up craneObject at the time of closing, so that field must keep pointing at the machine's
  // object.
  machine->onClose = [c] { c->craneObject->SetActive(false); };
  BuildRewardPopup(c, canvas);
  // Over the shop too: a buy short of tokens opens it.
  BuildGachaTokens({.canvas = canvas, .counter = tokens});

  // ---- The message shown instead of the scene when its chart cannot be read -----------
  c->chartErrorPanel = ui::Panel({.name = "chartErrorPanel",
                                  .parent = canvas,
                                  .colour = glm::vec4(0.06f, 0.05f, 0.11f, 1.0f),
                                  .stretch = true,
                                  .hits = true});
  Transform* errorPanel = c->chartErrorPanel->transform();
  ui::Text({.name = "txtTitle",
            .parent = errorPanel,
            .text = "Cannot open this song",
            .position = {0.0f, 300.0f},
            .size = {1000.0f, 120.0f},
            .fontSize = 72.0f,
            .colour = ui::GOLD,
            .bold = true});
  c->txtChartError = ui::Text({.name = "txtChartError",
                               .parent = errorPanel,
                               .position = {0.0f, 60.0f},
                               .size = {960.0f, 320.0f},
                               .fontSize = 44.0f});
  // Shares the name btnBack with the button in the top bar but sits under another parent and calls
  // a handler of its own, so a search by name alone could find either.
  ui::WideButton({.name = "btnBack",
                  .parent = errorPanel,
                  .sprite = "UI/button_red",
                  .caption = "Back",
                  .position = {0.0f, -250.0f},
                  .preserveAspect = true,
                  .onClick = [c] { c->OnChartErrorBackClick(); }});
  c->chartErrorPanel->SetActive(false);
}

// Constructed during static initialisation, before main runs; it only passes on the builder's
// address under the scene's name, and the scene itself is built later. Nothing refers to this
// constant by name, so if this code is put into a static library, the linker may leave it out and
// the scene would never be registered.
const SceneRegistration registration("PlayScene", &BuildPlayScene);

}  // namespace
}  // namespace hymnal

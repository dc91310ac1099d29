// The skin shop of the Play scene, built in code: its button on the scene (left column, under
// the swap button) and the skin canvas over everything else:
//   top      close, title, token balance
//   tabs     backgrounds, note skins, hit effects, each with its "new" badge
//   page     per tab: the preview (the background picture, the four notes or the hit effect)
//            with its "new" and lock marks, previous / next with the skin's number between
//            them, and the buy button, the select button or the "selected" label
// Objects are named after the controller fields that hold them.
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/play_scene_controller.h"
#include "shell/token_counter.h"
#include "shell/ui_kit.h"

#include <array>
#include <string>

namespace hymnal {
namespace {
using namespace platform;

constexpr float BANNER_HEIGHT = 150.0f;  // canvas pixels kept free at the top for the ad banner
// Element positions are centres: the bar, 150 high, is centred 225 below the top edge and so spans
// 150 to 300, starting where the banner ends.
constexpr float BAR_Y = -BANNER_HEIGHT - 75.0f;
// 390 below the top edge. The tabs are 120 high and span 330 to 450, which leaves 30 pixels before
// the preview room starts at PREVIEW_TOP.
constexpr float TABS_Y = BAR_Y - 165.0f;
constexpr float PREVIEW_TOP = 480.0f;     // canvas pixels below the top edge
// The previous and next buttons, 130 high around NAV_Y, reach up to 565, so the room starts 25
// pixels above them. Raise this along with NAV_Y.
constexpr float PREVIEW_BOTTOM = 590.0f;  // canvas pixels above the bottom edge
constexpr float NAV_Y = 500.0f;           // previous / next, above the bottom edge
constexpr float ACTION_Y = 300.0f;        // buy / select / "selected", above the bottom edge
constexpr float NOTE_PREVIEW_SIZE = 190.0f;
// Four notes of 190 at this pitch make a row 3 * 230 + 190 = 880 wide, inside the 960 of the note
// page's preview.
constexpr float NOTE_PREVIEW_PITCH = 230.0f;

const glm::vec4 BACKDROP{0.06f, 0.05f, 0.11f, 1.0f};
const glm::vec4 WELL{0.0f, 0.0f, 0.0f, 0.35f};  // behind a preview

// What one tab's page gives the controller.
struct PageParts {
  GameObject* page;
  Transform* preview;  // centred in the room between the tabs and the buttons
  // This button, btnSelect and selectText overlap around ACTION_Y and are all built active.
  // ShowSelectedState sets the three when the shop opens, and StepSkin sets them again at each
  // step from ownership and selection.
  GameObject* btnUnlock;
  GameObject* btnSelect;
  GameObject* selectText;
  GameObject* newSelectNoti;
  GameObject* newNextNoti;
  GameObject* lock;
  Text* viewing;
};

// What differs between the three pages. MakePage only reads it during the call, so the callbacks
// it needs later are copied into the buttons.
struct PageDef {
  std::string name;
  std::string kind;  // "Bg", "Note", "Effect": the stem of the controls' names
  // Goes into the buy button's caption only. BuySkin charges the price that Kind returns, which
  // comes from the same controller constants passed in here.
  int price;
  glm::vec2 previewSize;
  // Receives -1 from the previous button and 1 from the next one; StepSkin wraps around at both
  // ends of the browsing order.
  std::function<void(int)> onChange;
  std::function<void()> onSelect;
  std::function<void()> onUnlock;
};

// Builds the part all three pages share and returns pointers to it; the caller copies them to the
// controller and then adds the page's own picture, notes or effect to the preview. The lock and
// the badge already exist by then, so the caller must move what it adds in front of them in the
// sibling order, or it is drawn over the marks.
PageParts MakePage(Transform* shop, const PageDef& def) {
  PageParts p{};
  p.page = ui::Panel({.name = def.name, .parent = shop, .stretch = true});
  Transform* page = p.page->transform();
  // Stretches with the canvas height: the negative height is what is taken off it, and the offset
  // makes up for the unequal margins. On a canvas 2000 high the room is 2000 - 1070 = 930 high and
  // centred at 1000 + 55 = 1055, so it spans 590 to 1520, which is 480 below the top.
  GameObject* room = ui::Panel({.name = "previewRoom",
                                .parent = page,
                                .anchor = {0.5f, 0.0f},
                                .anchorMax = glm::vec2{0.5f, 1.0f},
                                .position = {0.0f, (PREVIEW_BOTTOM - PREVIEW_TOP) / 2.0f},
                                .size = {1080.0f, -(PREVIEW_BOTTOM + PREVIEW_TOP)}});
  // Has a fixed size and stays centred in the room; only the space around it changes with the
  // canvas height.
  p.preview = ui::Panel({.name = "preview", .parent = room->transform(), .colour = WELL, .size = def.previewSize})
                  ->transform();
  // ShowSkinCaption turns this on for a skin that is not owned, finding it through skinLocks by
  // the kind's number.
  p.lock = ui::Image({.name = "lock",
                      .parent = p.preview,
                      .sprite = "UI/lock_overlay",
                      .anchor = {0.5f, 1.0f},
                      .position = {0.0f, -100.0f},
                      .size = {160.0f, 160.0f}})
               ->gameObject();
  p.newSelectNoti = ui::Badge({.name = "new" + def.kind + "SelectNoti",
                               .parent = p.preview,
                               .sprite = "UI/badge_new",
                               .position = {-20.0f, -20.0f},
                               .size = {132.0f, 67.0f}});

  const glm::vec2 bottom{0.5f, 0.0f};
  // The callback is copied into the click handler. The PageDef is a temporary of the caller and is
  // gone once the page is built, so a captured reference to it would dangle at the first tap.
  ui::RoundButton({.name = "btnPrev" + def.kind,
                   .parent = page,
                   .sprite = "UI/btn_prev",
                   .anchor = bottom,
                   .position = {-430.0f, NAV_Y},
                   .size = 130.0f,
                   .onClick = [f = def.onChange] { f(-1); }});
  GameObject* next = ui::RoundButton({.name = "btnNext" + def.kind,
                                      .parent = page,
                                      .sprite = "UI/btn_next",
                                      .anchor = bottom,
                                      .position = {430.0f, NAV_Y},
                                      .size = 130.0f,
                                      .onClick = [f = def.onChange] { f(1); }});
  // A child of the next button, so it keeps its place on the button. OnHaveNewItemSignal shows it
  // while the kind's list of new skins is not empty.
  p.newNextNoti = ui::Badge({.name = "new" + def.kind + "NextNoti", .parent = next->transform()});
  // Gets no text here. ShowSkinCaption writes it with the index counted from 1: note skin 2 of 7,
  // when owned, reads "Note skin 3 of 7  OWNED".
  p.viewing = ui::Text({.name = "txtViewing",
                        .parent = page,
                        .anchor = bottom,
                        .position = {0.0f, NAV_Y},
                        .size = {700.0f, 70.0f},
                        .fontSize = 44.0f});

  // The caption box is 340 wide and shifted 40 to the right, so it leaves 90 pixels of the 440
  // wide button free on the left.
  p.btnUnlock = ui::WideButton(
      {.name = "btnUnlock" + def.kind,
       .parent = page,
       .sprite = "UI/button_green",
       .caption = "Buy  " + std::to_string(def.price),
       .icon = "UI/token",
       .anchor = bottom,
       .position = {0.0f, ACTION_Y},
       .size = {440.0f, 150.0f},
       .captionStyle =
           {.name = "label", .position = {40.0f, 4.0f}, .size = {340.0f, 120.0f}, .fontSize = 60.0f, .bold = true},
       .onClick = def.onUnlock});
  p.btnSelect = ui::WideButton(
      {.name = "btnSelect" + def.kind,
       .parent = page,
       .sprite = "UI/button_blue",
       .caption = "Select",
       .anchor = bottom,
       .position = {0.0f, ACTION_Y},
       .size = {440.0f, 150.0f},
       .captionStyle =
           {.name = "label", .position = {0.0f, 4.0f}, .size = {400.0f, 120.0f}, .fontSize = 60.0f, .bold = true},
       .onClick = def.onSelect});
  // The box is shifted 40 to the right to make room for the check mark: it spans -140 to 220
  // around the page's centre line, and the mark spans -216 to -144.
  Text* selected = ui::Text({.name = "select" + def.kind + "Text",
                             .parent = page,
                             .text = "Selected",
                             .anchor = bottom,
                             .position = {40.0f, ACTION_Y},
                             .size = {360.0f, 120.0f},
                             .fontSize = 60.0f,
                             .colour = ui::GOLD,
                             .bold = true});
  // A child of the label, so hiding selectText hides the mark too.
  ui::Image({.name = "check",
             .parent = selected->transform(),
             .sprite = "UI/badge_owned",
             .position = {-220.0f, 0.0f},
             .size = {72.0f, 72.0f}});
  p.selectText = selected->gameObject();
  return p;
}

// Makes an image with an animator on the same object. No animation set is given here: PlayNote and
// PlayEffect bring in the skin's set when the state they want is not there, and until a sprite
// arrives the image stays hidden.
Animator* PreviewAnimator(const std::string& name, Transform* parent, glm::vec2 position, float size) {
  GameObject* o = ui::Image({.name = name,
                             .parent = parent,
                             .position = position,
                             .size = {size, size},
                             .preserveAspect = true,
                             .hideWithoutSprite = true})
                      ->gameObject();
  return o->AddComponent<Animator>();
}

}  // namespace

// Call it once per controller: skinTabs, skinPages, skinLocks, txtSkinViewing and noteTest are
// appended to, and a second run would shift their indices. The handlers keep the bare controller
// pointer, so the controller must outlive the objects built here.
void BuildSkinShop(PlaySceneController* c, Transform* canvas) {
  GameObject* shopButton = ui::RoundButton({.name = "btnSkin",
                                            .parent = canvas,
                                            .sprite = "UI/btn_shop",
                                            .caption = "Skins",
                                            .anchor = {0.5f, 1.0f},
                                            .position = {-430.0f, -BANNER_HEIGHT - 620.0f},
                                            .size = 140.0f,
                                            .captionStyle = {.name = "label",
                                                             .anchor = {0.5f, 0.0f},
                                                             .position = {0.0f, -24.0f},
                                                             .size = {260.0f, 44.0f},
                                                             .fontSize = 32.0f,
                                                             .colour = ui::MUTED},
                                            .onClick = [c] { c->OnSkinClick(); }});
  c->shopNoti = ui::Badge({.name = "shopNoti", .parent = shopButton->transform(), .position = {-8.0f, -8.0f}});

  // Made after the shop button, so it is drawn over it. The backdrop is opaque, and the panel
  // takes hits itself so that taps beside the shop's controls stay in the shop.
  c->skinCanvas =
      ui::Panel({.name = "skinCanvas", .parent = canvas, .colour = BACKDROP, .stretch = true, .hits = true});
  Transform* shop = c->skinCanvas->transform();
  const glm::vec2 top{0.5f, 1.0f};

  ui::Panel({.name = "shopBar",
             .parent = shop,
             .colour = ui::SHADE,
             .anchor = top,
             .position = {0.0f, BAR_Y},
             .size = {1080.0f, 150.0f}});
  ui::RoundButton({.name = "btnSkinBack",
                   .parent = shop,
                   .sprite = "UI/btn_close",
                   .anchor = top,
                   .position = {-460.0f, BAR_Y},
                   .size = 120.0f,
                   .onClick = [c] { c->OnSkinBackClick(); }});
  ui::Text({.name = "txtShopTitle",
            .parent = shop,
            .text = "Skins",
            .anchor = top,
            .position = {-40.0f, BAR_Y},
            .size = {520.0f, 100.0f},
            .fontSize = 64.0f,
            .colour = ui::GOLD,
            .bold = true});
  BuildTokenCounter({.parent = shop, .anchor = top, .position = {370.0f, BAR_Y}});

  // Tabs: the page of the tab turned on shows; the controller keeps one on.
  struct TabDef {
    const char* name;
    const char* caption;
    // The address of the controller's field, because the badge itself is only made in the loop
    // below.
    GameObject** badge;
    std::function<void(bool)> onValue;
  };
  // The position in this array is the kind's number in the controller: 0 backgrounds, 1 note
  // skins, 2 hit effects. ShowSkinTab compares the index with the kind, so a new order here needs
  // the same order in the pages and in the kind constants.
  const std::array<TabDef, 3> tabs = {{
      {"tabBg", "Backgrounds", &c->newBgTabbarNoti, [c](bool on) { c->OnSelectBackgroundToggle(on); }},
      {"tabNote", "Notes", &c->newNoteTabbarNoti, [c](bool on) { c->OnSelectNoteToggle(on); }},
      {"tabEffect", "Effects", &c->newEffectTabbarNoti, [c](bool on) { c->OnSelectEffectToggle(on); }},
  }};
  for (size_t i = 0; i < tabs.size(); ++i) {
    // The centres lie at -350, 0 and 350; with tabs 330 wide that leaves gaps of 20 and a row of
    // 1030 within the 1080 of the bar.
    GameObject* tab = ui::Image({.name = tabs[i].name,
                                 .parent = shop,
                                 .sprite = "UI/button_grey",
                                 .anchor = top,
                                 .position = {(static_cast<float>(i) - 1.0f) * 350.0f, TABS_Y},
                                 .size = {330.0f, 120.0f},
                                 .hits = true})
                          ->gameObject();
    auto* toggle = tab->AddComponent<Toggle>();
    // The blue face covers the grey one while the tab is on. It is made before the label, so the
    // caption is drawn over it.
    toggle->graphic =
        ui::Image({.name = "on", .parent = tab->transform(), .sprite = "UI/button_blue", .size = {330.0f, 120.0f}})
            ->gameObject();
    ui::Text({.name = "label",
              .parent = tab->transform(),
              .text = tabs[i].caption,
              .position = {0.0f, 4.0f},
              .size = {310.0f, 100.0f},
              .fontSize = 40.0f,
              .bold = true});
    *tabs[i].badge = ui::Badge({.name = "tabNoti", .parent = tab->transform(), .position = {-8.0f, -8.0f}});
    // Called for turning off as well as on. SkinTabToggled turns the active tab back on when a tap
    // switches it off, and ShowSkinTab sets the toggles without notifying, so the handlers do not
    // call each other in a loop.
    toggle->onValueChanged.push_back(tabs[i].onValue);
    c->skinTabs.push_back(toggle);
  }

  // Appends one page to the three lists that the controller indexes by kind. It must run once per
  // page, in the order backgrounds, notes, effects.
  auto keep = [c](const PageParts& p) {
    c->skinPages.push_back(p.page);
    c->skinLocks.push_back(p.lock);
    c->txtSkinViewing.push_back(p.viewing);
  };

  PageParts bg = MakePage(shop, {.name = "bgPage",
                                 .kind = "Bg",
                                 .price = PlaySceneController::BG_PRICE,
                                 .previewSize = {486.0f, 864.0f},
                                 .onChange = [c](int change) { c->OnBGChange(change); },
                                 .onSelect = [c] { c->OnSelectBgClick(); },
                                 .onUnlock = [c] { c->OnUnlockBgClick(); }});
  // Slightly smaller than its 486 by 864 preview, so a 3 pixel edge of the well shows at the left
  // and right. It stays hidden until LoadBgImg gives it a sprite.
  c->imgBg =
      ui::Image({.name = "imgBg", .parent = bg.preview, .size = {480.0f, 853.0f}, .hideWithoutSprite = true});
  c->imgBg->transform()->SetAsFirstSibling();  // the marks over the picture
  keep(bg);
  // Kind gathers these fields into the record that the stepping, selecting and buying code works
  // on, so each must hold the part of its own page.
  c->btnUnlockBg = bg.btnUnlock;
  c->btnSelectBg = bg.btnSelect;
  c->selectBgText = bg.selectText;
  c->newBgSelectNoti = bg.newSelectNoti;
  c->newBgNextNoti = bg.newNextNoti;

  PageParts note = MakePage(shop, {.name = "notePage",
                                   .kind = "Note",
                                   .price = PlaySceneController::NOTE_PRICE,
                                   .previewSize = {960.0f, 600.0f},
                                   .onChange = [c](int change) { c->OnNoteChange(change); },
                                   .onSelect = [c] { c->OnSelectNoteClick(); },
                                   .onUnlock = [c] { c->OnUnlockNoteClick(); }});
  // The centres lie at -345, -115, 115 and 345. The place in noteTest is the lane number passed to
  // PlayNote, so the notes must be added from left to right.
  for (int lane = 0; lane < 4; ++lane)
    c->noteTest.push_back(PreviewAnimator("noteTest" + std::to_string(lane), note.preview,
                                          {(static_cast<float>(lane) - 1.5f) * NOTE_PREVIEW_PITCH, 0.0f},
                                          NOTE_PREVIEW_SIZE));
  // Puts the notes at places 0 to 3, in front of the lock and the badge in the list, so both marks
  // are drawn over them. Moving each one to the first place in this loop would reverse the lanes.
  for (int lane = 0; lane < 4; ++lane) c->noteTest[static_cast<size_t>(lane)]->transform()->SetSiblingIndex(lane);
  keep(note);
  c->btnUnlockNote = note.btnUnlock;
  c->btnSelectNote = note.btnSelect;
  c->selectNoteText = note.selectText;
  c->newNoteSelectNoti = note.newSelectNoti;
  c->newNoteNextNoti = note.newNextNoti;

  PageParts fx = MakePage(shop, {.name = "effectPage",
                                 .kind = "Effect",
                                 .price = PlaySceneController::EFFECT_PRICE,
                                 .previewSize = {640.0f, 640.0f},
                                 .onChange = [c](int change) { c->OnEffectChange(change); },
                                 .onSelect = [c] { c->OnSelectEffectClick(); },
                                 .onUnlock = [c] { c->OnUnlockEffectClick(); }});
  // The effect over an arrow, as a tap shows it: 1.5 times the arrow's size.
  c->effect = PreviewAnimator("effect", fx.preview, {0.0f, 0.0f}, 480.0f);
  // The order of the two moves matters: the note goes first after the effect has, which gives
  // note, effect, lock, badge. Swapped, the arrow would cover the effect.
  c->effect->transform()->SetAsFirstSibling();
  c->effectNote = PreviewAnimator("effectNote", fx.preview, {0.0f, 0.0f}, 320.0f);
  c->effectNote->transform()->SetAsFirstSibling();
  keep(fx);
  c->btnUnlockEffect = fx.btnUnlock;
  c->btnSelectEffect = fx.btnSelect;
  c->selectEffectText = fx.selectText;
  c->newEffectSelectNoti = fx.newSelectNoti;
  c->newEffectNextNoti = fx.newNextNoti;

  // Stays closed until OnSkinClick, which turns it on and then fills in the captions, locks,
  // buttons and previews.
  c->skinCanvas->SetActive(false);
}

}  // namespace hymnal

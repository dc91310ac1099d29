// The section reward popup, over the whole Play scene: a card with the selected background's
// picture behind it, the title, one or two prize slots side by side (a frame per reward type
// around the prize's preview, its name under it), the equip button and, after a while, the
// continue button. Objects are named after the controller fields that hold them.
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "play/play_scene_controller.h"
#include "play/prize_draw.h"
#include "shell/popup_keys.h"
#include "shell/ui_kit.h"

#include <string>

namespace hymnal {
namespace {
using namespace platform;

constexpr float CARD_WIDTH = 900.0f;  // canvas pixels
constexpr float CARD_HEIGHT = 1240.0f;
constexpr float SLOT_SIZE = 320.0f;
constexpr float SLOT_Y = 150.0f;
constexpr float PREVIEW_SIZE = 250.0f;
constexpr int REWARD_TYPES = 4;  // background, note skin, hit effect, song

// A preview animated by an animator; draws nothing until a state gives it a sprite.
Animator* AnimatedPreview(const std::string& name, Transform* parent, float size) {
  GameObject* o = ui::Image({.name = name,
                             .parent = parent,
                             .size = {size, size},
                             .preserveAspect = true,
                             .hideWithoutSprite = true,
                             .active = false})
                      ->gameObject();
  return o->AddComponent<Animator>();
}

}  // namespace

void BuildRewardPopup(PlaySceneController* c, Transform* canvas) {
  GameObject* root =
      ui::Panel({.name = "popupReward", .parent = canvas, .colour = ui::DIM, .stretch = true, .hits = true});
  c->popupReward = root;
  GameObject* card = ui::Panel({.name = "card",
                                .parent = root->transform(),
                                .sprite = "UI/popup",
                                .position = {0.0f, 30.0f},
                                .size = {CARD_WIDTH, CARD_HEIGHT},
                                .hits = true});
  Transform* t = card->transform();
  // The selected background inside the card's rim, darkened so the prizes stand out on it.
  c->popupBg = ui::Image({.name = "popupBg",
                          .parent = t,
                          .position = {0.0f, -20.0f},
                          .size = {CARD_WIDTH - 80.0f, CARD_HEIGHT - 200.0f},
                          .hideWithoutSprite = true});
  ui::Panel({.name = "shade",
             .parent = t,
             .colour = glm::vec4(0.05f, 0.03f, 0.12f, 0.55f),
             .position = {0.0f, -20.0f},
             .size = {CARD_WIDTH - 80.0f, CARD_HEIGHT - 200.0f}});
  ui::Text({.name = "txtTitle",
            .parent = t,
            .text = "Your prizes!",
            .position = {0.0f, CARD_HEIGHT / 2.0f - 90.0f},
            .size = {800.0f, 100.0f},
            .fontSize = 68.0f,
            .colour = ui::GOLD,
            .bold = true});

  for (int i = 0; i < REWARD_TYPES; ++i)
    c->listFrameSprite.push_back(Resources::Get().LoadSprite("UI/prize_frame" + std::to_string(i)));
  for (int slot = 0; slot < 2; ++slot) {
    const std::string n = std::to_string(slot);
    GameObject* reward = ui::Panel({.name = "reward" + n,
                                    .parent = t,
                                    .position = {slot == 0 ? -SLOT_SIZE * 0.6f : SLOT_SIZE * 0.6f, SLOT_Y},
                                    .size = {SLOT_SIZE, SLOT_SIZE + 90.0f},
                                    .active = false});
    Transform* r = reward->transform();
    Image* frame =
        ui::Image({.name = "frame" + n, .parent = r, .position = {0.0f, 45.0f}, .size = glm::vec2(SLOT_SIZE)});
    Transform* f = frame->transform();
    Image* background = ui::Image({.name = "bgReward" + n,
                                   .parent = f,
                                   .size = glm::vec2(PREVIEW_SIZE),
                                   .preserveAspect = true,
                                   .hideWithoutSprite = true,
                                   .active = false});
    Animator* note = AnimatedPreview("noteReward" + n, f, PREVIEW_SIZE * 0.8f);
    Animator* effect = AnimatedPreview("effectReward" + n, f, PREVIEW_SIZE);
    // The equipped note skin's arrow in the effect's middle: the slot is not empty between replays.
    AnimatedPreview("effectNote", effect->transform(), PREVIEW_SIZE * 0.45f)->gameObject()->SetActive(true);
    Text* caption = ui::Text({.name = "txtReward" + n,
                              .parent = r,
                              .position = {0.0f, -SLOT_SIZE / 2.0f},
                              .size = {SLOT_SIZE + 60.0f, 60.0f},
                              .fontSize = 40.0f,
                              .colour = ui::LIGHT,
                              .bold = true});
    if (slot == 0) {
      c->reward0 = reward;
      c->frame0 = frame;
      c->bgReward0 = background;
      c->noteReward0 = note;
      c->effectReward0 = effect;
      c->txtReward0 = caption;
      c->songReward0 = ui::Image({.name = "songReward0", .parent = f, .hideWithoutSprite = true, .active = false});
    } else {
      c->reward1 = reward;
      c->frame1 = frame;
      c->bgReward1 = background;
      c->noteReward1 = note;
      c->effectReward1 = effect;
      c->txtReward1 = caption;
    }
  }

  c->btnEquipt = ui::WideButton({.name = "btnEquipt",
                                 .parent = t,
                                 .sprite = "UI/button_green",
                                 .caption = "Equip",
                                 .position = {0.0f, -250.0f},
                                 .size = {420.0f, 140.0f},
                                 .onClick = [c] {
                                   c->OnEquiptClick();
                                   c->CloseRewardPopup();
                                 }});
  c->btnContinue = ui::WideButton({.name = "btnContinue",
                                   .parent = t,
                                   .sprite = "UI/button_blue",
                                   .caption = "Continue",
                                   .position = {0.0f, -420.0f},
                                   .size = {420.0f, 140.0f},
                                   .onClick = [c] { c->CloseRewardPopup(); },
                                   .active = false});
  PopupKeys::Attach(root, c->btnEquipt);
  root->GetComponent<PopupKeys>()->closeButton = c->btnContinue;
  root->SetActive(false);
}

}  // namespace hymnal

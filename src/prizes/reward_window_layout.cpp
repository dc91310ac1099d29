/*
 * Assembles the reward window as a tree of UI objects under the given panel and stores the parts
 * that change at run time in the public fields of a RewardWindow component on the root. The
 * component holds the behaviour, while this code fixes positions, sizes, pictures and the starting
 * state, in which the flares, the claim button and the equip toggle are inactive. A click on the
 * claim button leads back into the component through Hide. The caller gets the component and shows
 * prizes through it.
 */
#include "prizes/reward_window_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "prizes/reward_window.h"
#include "shell/ui_kit.h"

#include <string>

namespace hymnal::PrizeBooth {
namespace {
using platform::GameObject;
using platform::Transform;

constexpr float PRIZE_SIZE = 260.0f;  // canvas pixels of the prize's spot, before its 1.8 scale
}  // namespace

RewardWindow* BuildRewardWindow(Transform* panel) {
  GameObject* root =
      ui::Panel({.name = "rewardWindow", .parent = panel, .colour = ui::DIM, .stretch = true, .hits = true});
  auto* window = root->AddComponent<RewardWindow>();
  window->group = root->AddComponent<platform::CanvasGroup>();
  window->group->alpha = 0.0f;
  // The root is a stretched panel that takes hits, so without this the invisible window would
  // swallow taps meant for what lies beneath it, such as the drum's own claim button.
  window->group->blocksRaycasts = false;
  ui::Text({.name = "txtTitle",
            .parent = root->transform(),
            .text = "New prize!",
            .position = {0, 620},
            .size = {900, 120},
            .fontSize = 84,
            .colour = ui::GOLD,
            .bold = true});
  GameObject* shine = ui::Image({.name = "shineGroup",
                                 .parent = root->transform(),
                                 .sprite = "UI/shine",
                                 .position = {0, 180},
                                 .size = {1000, 1000}})
                          ->gameObject();
  // A group of its own lets the shine fade on a different timing from the window's group.
  window->shineGroup = shine->AddComponent<platform::CanvasGroup>();
  window->shineGroup->alpha = 0.0f;
  window->shineGroup->blocksRaycasts = false;
  window->flares = ui::Panel(
      {.name = "flares", .parent = root->transform(), .position = {0, 180}, .size = {800, 800}, .active = false});
  // Offsets from the centre of the flares panel, which itself sits at {0, 180}: the first flare
  // lands at {-300, 440} in the window. Positions and sizes pair up by index, so both arrays and
  // the loop count must change together.
  const glm::vec2 flareAt[5] = {{-300, 260}, {310, 200}, {-240, -250}, {270, -290}, {20, 380}};
  const float flareSize[5] = {110, 90, 80, 120, 70};
  for (int i = 0; i < 5; ++i)
    ui::Image({.name = "flare" + std::to_string(i),
               .parent = window->flares->transform(),
               .sprite = "UI/flare",
               .position = flareAt[i],
               .size = {flareSize[i], flareSize[i]}});
  window->rewardTargetPosition = ui::Panel({.name = "rewardTargetPosition",
                                            .parent = root->transform(),
                                            .position = {0, 180},
                                            .size = {PRIZE_SIZE, PRIZE_SIZE}})
                                     ->transform();
  // The spot has no picture; it only gives the prize a place and a size to fly to. Scaled, it
  // measures 260 * 1.8 = 468 canvas pixels.
  window->rewardTargetPosition->SetLocalScale(1.8f);

  // The click handler holds a handle, not the raw pointer, so a click after the window is gone
  // does nothing.
  platform::Handle<RewardWindow> self(window);
  window->btnClaim = ui::WideButton({.name = "btnClaim",
                                     .parent = root->transform(),
                                     .sprite = "UI/button_green",
                                     .caption = "claim",
                                     .position = {0, -420},
                                     .size = {480, 150},
                                     .onClick =
                                         [self] {
                                           if (RewardWindow* w = self.Get()) w->Hide();
                                         },
                                     .active = false});
  window->btnClaimImg = window->btnClaim->GetComponent<platform::Image>();
  // Relies on WideButton naming its caption child "label"; a rename there must be matched here.
  window->txtBtnClaim = window->btnClaim->transform()->Find("label")->gameObject()->GetComponent<platform::Text>();
  platform::Resources& resources = platform::Resources::Get();
  window->greenBtn = resources.LoadSprite("UI/button_green");
  window->yellowBtn = resources.LoadSprite("UI/button_yellow");
  window->blueBtn = resources.LoadSprite("UI/button_blue");

  GameObject* toggleObject = ui::Image({.name = "tglEquipt",
                                        .parent = root->transform(),
                                        .sprite = "UI/toggle_off",
                                        .position = {-120, -600},
                                        .size = {150, 80},
                                        .hits = true,
                                        .preserveAspect = true,
                                        .active = false})
                                 ->gameObject();
  window->tglEquipt = toggleObject->AddComponent<platform::Toggle>();
  // The "on" picture has the same size as the "off" picture beneath it, so as the toggle's graphic
  // it covers it.
  window->tglEquipt->graphic = ui::Image({.name = "checkmark",
                                          .parent = toggleObject->transform(),
                                          .sprite = "UI/toggle_on",
                                          .size = {150, 80},
                                          .preserveAspect = true})
                                   ->gameObject();
  // A child of the toggle, so it appears and disappears with it. Its left edge is at 190 - 110 =
  // 80, just past the toggle's right edge at 75.
  ui::Text({.name = "txtEquipt",
            .parent = toggleObject->transform(),
            .text = "Equip",
            .position = {190, 0},
            .size = {220, 70},
            .fontSize = 44,
            .colour = ui::LIGHT,
            .alignment = platform::TextAlign::Left});
  return window;
}

}  // namespace hymnal::PrizeBooth

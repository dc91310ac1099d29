/*
 * Opens and closes the get-token popup and credits tokens for a watched ad. BuildGachaTokens adds
 * the controller to the canvas, makes the counter tappable and wires the popup's buttons to the
 * controller's methods. A tap and the NotEnoughTokenSignal both lead to the same popup, and the
 * signal is listened to from Awake until OnDestroy.
 */
#include "prizes/gacha_token_controller.h"

#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/signals/signal_hub.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/util/assert.h"
#include "services/game_utils_analytics.h"
#include "services/iron_source_manager.h"
#include "services/signals.h"
#include "services/tokens.h"
#include "shell/toast.h"
#include "shell/token_counter.h"
#include "shell/ui_kit.h"

namespace hymnal {

void GachaTokenController::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(txtTokenCount), HYMNAL_REF(getTokenPopup));
  platform::SignalHub::Get<NotEnoughTokenSignal>().AddListener(this,
                                                               &GachaTokenController::OnNotEnoughTokenSignal);
}

void GachaTokenController::OnDestroy() {
  // Names the same object and method as Awake did, so that the hub does not keep calling a
  // destroyed controller.
  platform::SignalHub::Get<NotEnoughTokenSignal>().RemoveListener(this,
                                                                  &GachaTokenController::OnNotEnoughTokenSignal);
}

void GachaTokenController::OnNotEnoughTokenSignal() { getTokenPopup->SetActive(true); }
void GachaTokenController::OnTokenClick() { getTokenPopup->SetActive(true); }
void GachaTokenController::OnCloseClick() { getTokenPopup->SetActive(false); }

void GachaTokenController::OnGetTokenClick() {
  // The ad's callback may run after the scene has gone, so it holds a Handle and asks it for the
  // controller instead of capturing this.
  platform::Handle<GachaTokenController> self(this);
  // Only the first callback pays. The last one shows the hint to watch to the end and leaves the
  // popup open for another try.
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        GameUtils::LogDesignEvent("reward_ads_show_get_token");
        if (GachaTokenController* c = self.Get()) c->getTokenPopup->SetActive(false);
        // Stands outside the check on the controller, so the tokens are credited even if the popup
        // no longer exists.
        Tokens::Add(AD_TOKENS);
      },
      nullptr, [] { Toast::Show(WATCH_TO_GET); });
}

GachaTokenController* BuildGachaTokens(const GachaTokensDef& def) {
  auto* c = def.canvas->gameObject()->AddComponent<GachaTokenController>();
  c->txtTokenCount = def.counter;
  platform::GameObject* pill = def.counter->gameObject();
  // Lets the counter's image receive taps for the Button added below.
  if (auto* image = pill->GetComponent<platform::Image>()) image->raycastTarget = true;
  pill->AddComponent<platform::Button>()->AddListener([c] { c->OnTokenClick(); });

  // The 15 is written out in this line and in the caption of "btnGetToken", apart from AD_TOKENS
  // which is what gets paid; a new amount has to go into all three.
  ui::PopupParts popup = ui::Popup({.name = "getTokenPopup",
                                    .parent = def.canvas,
                                    .title = "Get tokens",
                                    .line = "Watch a video for +15 tokens",
                                    .style = {.cardSize = {820.0f, 820.0f},
                                              .titlePosition = {0.0f, 330.0f},
                                              .iconPosition = {0.0f, 90.0f},
                                              .iconSize = 200.0f,
                                              .linePosition = {0.0f, -100.0f},
                                              .lineFontSize = 44.0f}});
  popup.icon->sprite = platform::Resources::Get().LoadSprite("UI/token");
  ui::WideButton({.name = "btnGetToken",
                  .parent = popup.card,
                  .sprite = "UI/button_yellow",
                  .caption = "+15",
                  .icon = "UI/btn_ad",
                  .position = {0.0f, -270.0f},
                  .size = {440.0f, 128.0f},
                  .bounce = true,
                  .onClick = [c] { c->OnGetTokenClick(); }});
  ui::RoundButton({.name = "btnClose",
                   .parent = popup.card,
                   .sprite = "UI/btn_close",
                   .anchor = {1.0f, 1.0f},
                   .position = {-30.0f, -30.0f},
                   .size = 110.0f,
                   .onClick = [c] { c->OnCloseClick(); }});
  // The click and signal handlers use this pointer without a null check, so it must be set before
  // any of them can run.
  c->getTokenPopup = popup.root;
  return c;
}

}  // namespace hymnal

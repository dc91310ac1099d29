/*
 * Keeps a label in step with the token balance. Awake subscribes Refresh to the signal and Start
 * shows the first count; Refresh reads the balance afresh each time. BuildTokenCounter makes the
 * pill, icon and text, then adds the component and links it to the text.
 */
#include "shell/token_counter.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "services/signals.h"
#include "services/tokens.h"
#include "shell/ui_kit.h"

#include <nlohmann/json.hpp>

#include <string>

namespace hymnal {

void TokenCounter::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(txtCount));
  platform::SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, &TokenCounter::Refresh);
}

void TokenCounter::Start() { Refresh(); }

// Removes the same pair of object and method that Awake registered, so no signal reaches a
// destroyed counter.
void TokenCounter::OnDestroy() {
  platform::SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this, &TokenCounter::Refresh);
}

void TokenCounter::Refresh() { txtCount->SetText(std::to_string(Tokens::Count())); }

std::string TokenCounter::DumpState() const { return nlohmann::json{{"shown", txtCount->text}}.dump(); }

TokenCounter* BuildTokenCounter(const TokenCounterDef& def) {
  // 220 x 84 canvas pixels: room for a 64-pixel token and seven digits at 44 pixels.
  platform::GameObject* pill = ui::Panel({.name = "tokenCounter",
                                          .parent = def.parent,
                                          .sprite = "UI/token_pill",
                                          .anchor = def.anchor,
                                          .position = def.position,
                                          .size = {220.0f, 84.0f}});
  ui::Image({.name = "icon",
             .parent = pill->transform(),
             .sprite = "UI/token",
             .anchor = {0.0f, 0.5f},
             .position = {44.0f, 0.0f},
             .size = {64.0f, 64.0f}});
  // The icon covers 12 to 76 pixels from the pill's left edge and the text 88 to 208 of 220,
  // leaving 12 free on either side of the text.
  platform::Text* count = ui::Text({.name = "txtTokens",
                                    .parent = pill->transform(),
                                    .anchor = {0.0f, 0.5f},
                                    .position = {88.0f, 0.0f},
                                    .size = {120.0f, 64.0f},
                                    .pivot = {0.0f, 0.5f},
                                    .fontSize = 44.0f,
                                    .colour = ui::GOLD,
                                    .alignment = platform::TextAlign::Left,
                                    .bold = true});
  auto* counter = pill->AddComponent<TokenCounter>();
  // Awake asserts this reference and Refresh writes through it, so it has to be set before either
  // runs.
  counter->txtCount = count;
  return counter;
}

}  // namespace hymnal

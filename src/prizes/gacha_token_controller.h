#pragma once
// The token counter of a scene and its get-token popup: a tap on the counter, or a purchase
// short of tokens (NotEnoughTokenSignal), opens the popup, whose button plays a rewarded ad
// for 15 tokens. The count itself is the shared TokenCounter's.
//
//   auto* tokens = BuildGachaTokens({.canvas = root, .counter = counter});
#include "platform/core/component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace hymnal {

class TokenCounter;

class GachaTokenController : public platform::Component {
 public:
  static constexpr int AD_TOKENS = 15;
  static constexpr const char* WATCH_TO_GET = "Watch to the end to get tokens";

  TokenCounter* txtTokenCount = nullptr;  // shows the balance
  platform::GameObject* getTokenPopup = nullptr;

  // Listener of NotEnoughTokenSignal.
  void OnNotEnoughTokenSignal();
  void OnTokenClick();
  void OnGetTokenClick();
  void OnCloseClick();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "GachaTokenController"; }
};

struct GachaTokensDef {
  platform::Transform* canvas = nullptr;  // the popup goes on top of what it holds so far
  TokenCounter* counter = nullptr;        // becomes a button that opens the popup
};

// The controller on the canvas and the hidden popup "getTokenPopup" (title, line, "btnGetToken"
// and "btnClose" on its card).
GachaTokenController* BuildGachaTokens(const GachaTokensDef& def);

}  // namespace hymnal

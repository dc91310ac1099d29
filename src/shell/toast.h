#pragma once
// One short line over whatever is on screen for a few seconds of real time, so it times out while the
// game clock is paused too. A new line replaces the one showing. The line is display only:
// it takes no taps from the scene under it.
#include "platform/core/component.h"

#include <string>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace hymnal {

class Toast : public platform::Component {
 public:
  static constexpr float SECONDS = 2.0f;
  // What a rewarded ad for an unlock says when it closed before paying out.
  static constexpr const char* WATCH_TO_UNLOCK = "Watch to the end to unlock";
  // What a launch says when the saved progress cannot be written, for NOTICE_SECONDS.
  static constexpr const char* NOT_SAVED = "Progress will not be saved:\nrestart with a writable folder";
  static constexpr float NOTICE_SECONDS = 6.0f;

  // Shows the line for `seconds`, making the toast (kept across scene loads) on first use.
  static void Show(const std::string& line, float seconds = SECONDS);
  // Shows WATCH_TO_UNLOCK; the facade's callback for an unlock's video closed without its reward.
  static void WatchToUnlock() { Show(WATCH_TO_UNLOCK); }
  // The line on screen now; empty when none is.
  static std::string Current();

  void Update() override;
  const char* TypeName() const override { return "Toast"; }

 private:
  platform::GameObject* band_ = nullptr;
  platform::Text* text_ = nullptr;
  float left_ = 0.0f;  // seconds
};

}  // namespace hymnal

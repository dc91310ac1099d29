/*
 * Keeps the open popups in one list shared by the process, in the order they were enabled, so that
 * the last entry alone answers the keys. OnEnable appends a popup, OnDisable removes it, and
 * Update looks at Enter and Escape. Answering records the popup and the frame number, which tells
 * both the other popups' Update and Blocking that the key is spent for this frame.
 */
#include "shell/popup_keys.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "services/iron_source_manager.h"
#include "shell/scene_loader.h"

#include <algorithm>

namespace hymnal {
namespace {

using platform::Key;
using platform::Input::GetKeyDown;

// The popup that answered a key, and in which frame.
platform::Handle<PopupKeys> answered;
long long answeredFrame = -1;

// A hidden or non-interactable button is not clicked. Update has marked the frame as answered by
// then, so the key is spent either way.
bool Press(platform::GameObject* button) {
  if (!button || !button->activeInHierarchy()) return false;
  auto* b = button->GetComponent<platform::Button>();
  if (!b || !b->IsInteractable()) return false;
  b->Click();
  return true;
}

}  // namespace

std::vector<platform::Handle<PopupKeys>>& PopupKeys::Open() {
  static std::vector<platform::Handle<PopupKeys>> open;
  // Popups of an engine that is gone leave dead handles behind.
  std::erase_if(open, [](const platform::Handle<PopupKeys>& h) { return !h; });
  return open;
}

platform::GameObject* PopupKeys::Attach(platform::GameObject* popup, platform::GameObject* mainButton) {
  popup->AddComponent<PopupKeys>()->mainButton = mainButton;
  return mainButton;
}

bool PopupKeys::Blocking() {
  const IronSourceManager* ads = IronSourceManager::instance();
  const SceneLoader* loader = SceneLoader::instance();
  return !Open().empty() || (answered && answeredFrame == platform::Time::frameCount()) ||
         (ads && ads->_isShowingAds) || (loader && loader->isLoading);
}

void PopupKeys::OnEnable() {
  openedFrame_ = platform::Time::frameCount();
  auto& open = Open();
  // Dropping an older entry first keeps one entry per popup and puts the newly opened one on top.
  std::erase_if(open, [this](const platform::Handle<PopupKeys>& h) { return h.Is(this); });
  open.emplace_back(this);
}

void PopupKeys::OnDisable() {
  std::erase_if(Open(), [this](const platform::Handle<PopupKeys>& h) { return h.Is(this); });
}

void PopupKeys::Update() {
  const long long frame = platform::Time::frameCount();
  if (frame == openedFrame_ || (answered && frame == answeredFrame)) return;
  auto& open = Open();
  if (open.empty() || !open.back().Is(this)) return;
  const bool confirm = GetKeyDown(Key::Return);
  const bool close = GetKeyDown(Key::Escape);
  if (!confirm && !close) return;
  // Answered before pressing: the button may open the next popup, which waits for its own key.
  answered = this;
  answeredFrame = frame;
  // With both keys down in one frame Enter wins and the main button is pressed.
  Press(close && !confirm && closeButton ? closeButton : mainButton);
}

}  // namespace hymnal

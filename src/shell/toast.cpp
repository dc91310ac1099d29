#include "shell/toast.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "shell/ui_kit.h"

#include <algorithm>

namespace hymnal {
namespace {

constexpr float LINE_HEIGHT = 64.0f;  // canvas pixels, at the toast's font size
constexpr int TOAST_ORDER = 25000;    // above the scenes, the loading overlay and the banner; below a shown ad

platform::Handle<Toast>& Live() {
  static platform::Handle<Toast> toast;
  return toast;
}

}  // namespace

void Toast::Show(const std::string& line, float seconds) {
  Toast* toast = Live().Get();
  if (!toast) {
    platform::GameObject* root = platform::GameObject::Create("Toast");
    root->AddComponent<platform::Canvas>()->sortingOrder = TOAST_ORDER;
    platform::GameObject::DontDestroyOnLoad(root);
    toast = root->AddComponent<Toast>();
    // A band across the lower part of the screen, clear of the bottom buttons.
    toast->band_ = ui::Panel({.name = "band",
                              .parent = root->transform(),
                              .colour = glm::vec4(0.03f, 0.02f, 0.08f, 0.92f),
                              .anchor = {0.5f, 0.0f},
                              .position = {0.0f, 420.0f},
                              .size = {960.0f, 130.0f}});
    toast->text_ = ui::Text({.name = "txtToast",
                             .parent = toast->band_->transform(),
                             .size = {920.0f, 110.0f},
                             .fontSize = 54.0f,
                             .colour = ui::LIGHT,
                             .bold = true});
    Live() = toast;
  }
  // The band grows by a line's height for each line after the first.
  const float extra = LINE_HEIGHT * static_cast<float>(std::count(line.begin(), line.end(), '\n'));
  toast->band_->transform()->SetSizeDelta({960.0f, 130.0f + extra});
  toast->text_->transform()->SetSizeDelta({920.0f, 110.0f + extra});
  toast->text_->text = line;
  toast->left_ = seconds;
  toast->band_->SetActive(true);
}

std::string Toast::Current() {
  Toast* toast = Live().Get();
  return toast && toast->band_->activeSelf() ? toast->text_->text : std::string();
}

void Toast::Update() {
  if (!band_->activeSelf()) return;
  left_ -= platform::Time::unscaledDeltaTime();
  if (left_ <= 0.0f) band_->SetActive(false);
}

}  // namespace hymnal

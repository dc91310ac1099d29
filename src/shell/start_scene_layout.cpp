// The start-up scene "Start": the first scene of the build. A plain title screen with the
// animated "Loading" caption, the scene switcher with its overlay and the ads facade.
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/launch.h"
#include "shell/start_scene_controller.h"

namespace hymnal {
namespace {

void BuildStartScene() {
  using namespace platform;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();

  GameObject* background = GameObject::CreateUI("background", canvas->transform());
  background->transform()->Stretch();
  background->AddComponent<Image>()->color = glm::vec4(0.12f, 0.08f, 0.22f, 1.0f);

  GameObject* title = GameObject::CreateUI("txtTitle", canvas->transform());
  title->transform()->SetAnchoredPosition({0.0f, 260.0f});
  title->transform()->SetSizeDelta({1000.0f, 220.0f});
  auto* titleText = title->AddComponent<Text>();
  titleText->text = "Hymnal";
  titleText->fontSize = 160.0f;
  titleText->bold = true;

  GameObject* caption = GameObject::CreateUI("loading", canvas->transform());
  caption->transform()->SetAnchor({0.5f, 0.0f});
  caption->transform()->SetAnchoredPosition({0.0f, 360.0f});
  caption->transform()->SetSizeDelta({900.0f, 120.0f});
  auto* loading = caption->AddComponent<Text>();
  loading->text = "Loading";
  loading->fontSize = 72.0f;
  // The caption grows to the right from a fixed start, so the word does not shift as dots come.
  loading->alignment = TextAlign::Left;
  caption->transform()->SetPivot({0.0f, 0.5f});
  caption->transform()->SetAnchoredPosition({-190.0f, 360.0f});

  GameObject* controllerObject = GameObject::Create("StartSceneController");
  controllerObject->AddComponent<StartSceneController>()->loading = loading;

  CreateProcessObjects();
}

const platform::SceneRegistration registration("Start", &BuildStartScene);

}  // namespace
}  // namespace hymnal

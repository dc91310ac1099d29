// The start-up scene "Start": the first scene of the build. A plain title screen with the
// animated "Loading" caption, the scene switcher with its overlay and the ads facade.
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/launch.h"
#include "shell/start_scene_controller.h"
#include "shell/ui_kit.h"

namespace hymnal {
namespace {

void BuildStartScene() {
  using namespace platform;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();

  ui::Panel({.name = "background",
             .parent = canvas->transform(),
             .colour = glm::vec4(0.12f, 0.08f, 0.22f, 1.0f),
             .stretch = true,
             .hits = true});
  ui::Text({.name = "txtTitle",
            .parent = canvas->transform(),
            .text = "Hymnal",
            .position = {0.0f, 260.0f},
            .size = {1000.0f, 220.0f},
            .fontSize = 160.0f,
            .bold = true});
  // The caption grows to the right from a fixed start, so the word does not shift as dots come.
  Text* loading = ui::Text({.name = "loading",
                            .parent = canvas->transform(),
                            .text = "Loading",
                            .anchor = {0.5f, 0.0f},
                            .position = {-190.0f, 360.0f},
                            .size = {900.0f, 120.0f},
                            .pivot = {0.0f, 0.5f},
                            .fontSize = 72.0f,
                            .alignment = TextAlign::Left});

  GameObject* controllerObject = GameObject::Create("StartSceneController");
  controllerObject->AddComponent<StartSceneController>()->loading = loading;

  CreateProcessObjects();
}

const platform::SceneRegistration registration("Start", &BuildStartScene);

}  // namespace
}  // namespace hymnal

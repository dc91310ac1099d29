/*
 * Start runs the launch steps and starts a routine that waits before opening the first scene.
 * Meanwhile FixedUpdate animates the caption on a timer of its own, so neither waits for the
 * other.
 */
#include "shell/start_scene_controller.h"

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "shell/launch.h"
#include "shell/scene_loader.h"

#include <nlohmann/json.hpp>

namespace hymnal {

void StartSceneController::Start() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(loading));
  RunLaunchSteps();
  StartRoutine(OpenFirstScene());
}

platform::Routine StartSceneController::OpenFirstScene() {
  co_await platform::WaitSeconds{OPEN_DELAY_SECONDS};
  if (SceneLoader* loader = SceneLoader::instance()) {
    loader->LoadScene(FIRST_SCENE);
  } else {
    platform::Log::Error("shell", "the start-up scene has no scene switcher; opening {} directly", FIRST_SCENE);
    platform::SceneManager::LoadScene(FIRST_SCENE);
  }
}

void StartSceneController::FixedUpdate() {
  time += platform::Time::fixedDeltaTime();
  if (time < CAPTION_STEP_SECONDS) return;
  loading->text += ".";
  // The caption cycles through zero to three dots: the fourth added dot makes "Loading....", which
  // resets it, so a full cycle takes four steps or about 3.2 seconds.
  if (loading->text == "Loading....") loading->text = "Loading";
  time = 0.0f;
}

std::string StartSceneController::DumpState() const {
  return nlohmann::json{{"time", time}, {"caption", loading ? loading->text : ""}}.dump();
}

}  // namespace hymnal

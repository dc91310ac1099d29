#include "shell/launch.h"

#include "config/launch_seeding.h"
#include "config/stored_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/iron_source_manager.h"
#include "shell/scene_loader.h"

namespace hymnal {
namespace {

constexpr int OVERLAY_ORDER = 10000;  // above every scene canvas, below the ad network's

void CreateSceneLoader() {
  using namespace platform;
  GameObject* root = GameObject::Create("SceneLoader");
  root->AddComponent<Canvas>()->sortingOrder = OVERLAY_ORDER;
  auto* loader = root->AddComponent<SceneLoader>();

  GameObject* overlay = GameObject::CreateUI("overlay", root->transform());
  overlay->transform()->Stretch();
  // Opaque and a raycast target: the scene underneath takes no taps while it changes.
  overlay->AddComponent<Image>()->color = glm::vec4(0.06f, 0.05f, 0.11f, 1.0f);

  GameObject* icon = GameObject::CreateUI("overlayIcon", overlay->transform());
  icon->transform()->SetAnchoredPosition({0.0f, 120.0f});
  icon->transform()->SetSizeDelta({360.0f, 360.0f});
  auto* iconImage = icon->AddComponent<Image>();
  iconImage->preserveAspect = true;
  iconImage->hideWithoutSprite = true;  // no icon set: nothing, not a white square
  iconImage->raycastTarget = false;

  GameObject* caption = GameObject::CreateUI("txtLoading", overlay->transform());
  caption->transform()->SetAnchoredPosition({0.0f, -180.0f});
  caption->transform()->SetSizeDelta({900.0f, 120.0f});
  auto* text = caption->AddComponent<Text>();
  text->text = "Loading";
  text->fontSize = 64.0f;
  overlay->SetActive(false);

  loader->overlay = overlay;
  loader->overlayIcon = iconImage;
}

void CreateAdsFacade() {
  platform::GameObject* o = platform::GameObject::Create("IronSourceManager");
  auto* ads = o->AddComponent<IronSourceManager>();
  ads->isTest = platform::Engine::Current().options().adsMode == "test";
}

}  // namespace

void RunLaunchSteps() {
  platform::Application::SetTargetFrameRate(30);
  platform::Application::SetSleepTimeout(true);
  platform::Analytics::Initialize();
  SeedLaunch(Store());
}

void CreateProcessObjects() {
  platform::Engine& engine = platform::Engine::Current();
  engine.BeginDeferredAwake();  // fields first, then Awake
  if (!SceneLoader::instance) CreateSceneLoader();
  if (!IronSourceManager::_instance) CreateAdsFacade();
  engine.EndDeferredAwake();
}

void PrepareLaunch() {
  CreateProcessObjects();
  RunLaunchSteps();
}

}  // namespace hymnal

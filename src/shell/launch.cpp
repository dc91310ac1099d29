/*
 * Builds the objects that outlive a scene and runs the steps a launch needs before play. The
 * objects are created inside a deferred Awake block, so the helpers here can add a component first
 * and fill its fields afterwards. PrepareLaunch joins the two halves, objects before steps.
 */
#include "shell/launch.h"

#include "config/launch_seeding.h"
#include "config/stored_keys.h"
#include "nib/audio_initiator.h"
#include "platform/analytics/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/iron_source_manager.h"
#include "services/pending_grab.h"
#include "shell/scene_loader.h"
#include "shell/settings_panel.h"
#include "shell/toast.h"

#include <cmath>

namespace hymnal {
namespace {

constexpr int OVERLAY_ORDER = 10000;  // above every scene canvas, below the ad network's

// Turns the overlay's spinner on real time, so it moves while the game clock is paused.
class OverlaySpinner : public platform::Component {
 public:
  static constexpr float DEGREES_PER_SECOND = -270.0f;
  void Update() override {
    angle_ += DEGREES_PER_SECOND * platform::Time::unscaledDeltaTime();
    // Keeps the angle within one turn, so it does not grow and lose precision while a load drags
    // on.
    angle_ = std::fmod(angle_, 360.0f);
    transform()->SetLocalEulerAngles({0.0f, 0.0f, angle_});
  }
  const char* TypeName() const override { return "OverlaySpinner"; }

 private:
  float angle_ = 0.0f;
};

// Builds the scene switcher and its overlay as one tree: a full-screen backdrop with an icon, a
// caption and a spinner as its children. Because they hang under the backdrop, switching that one
// object shows or hides them together.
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
  // Only the backdrop has to catch taps, so the pictures on top of it stay out of hit testing.
  iconImage->raycastTarget = false;

  GameObject* caption = GameObject::CreateUI("txtLoading", overlay->transform());
  caption->transform()->SetAnchoredPosition({0.0f, -180.0f});
  caption->transform()->SetSizeDelta({900.0f, 120.0f});
  auto* text = caption->AddComponent<Text>();
  text->text = "Loading";
  text->fontSize = 64.0f;

  GameObject* spinner = GameObject::CreateUI("spinner", overlay->transform());
  spinner->transform()->SetAnchoredPosition({0.0f, -380.0f});
  spinner->transform()->SetSizeDelta({160.0f, 160.0f});
  auto* spinnerImage = spinner->AddComponent<Image>();
  spinnerImage->sprite = Resources::Get().LoadSprite("UI/loading");
  spinnerImage->hideWithoutSprite = true;
  spinnerImage->raycastTarget = false;
  spinner->AddComponent<OverlaySpinner>();
  // The overlay starts hidden, and is switched off only after its children are in place.
  overlay->SetActive(false);

  // Set after AddComponent, so this relies on the caller's deferred Awake for the loader to wake
  // with both references filled.
  loader->overlay = overlay;
  loader->overlayIcon = iconImage;
}

void CreateAdsFacade() {
  platform::GameObject* o = platform::GameObject::Create("IronSourceManager");
  auto* ads = o->AddComponent<IronSourceManager>();
  // The mode comes from the run's options, so the engine must exist by now; any value but "test"
  // leaves isTest false.
  ads->isTest = platform::Engine::Current().options().adsMode == "test";
}

}  // namespace

void RunLaunchSteps() {
  platform::Application::SetTargetFrameRate(30);
  platform::Application::SetSleepTimeout(true);
  platform::Analytics::Initialize();
  // Seeding the saved progress comes before the steps below, so the stored volume and the
  // unfinished grab are handled on a store that has been seeded.
  SeedLaunch(Store());
  // Taking the notice here lets the player learn at launch that something was not saved.
  if (Store().TakeUnsavedNotice()) Toast::Show(Toast::NOT_SAVED, Toast::NOTICE_SECONDS);
  ApplyStoredMasterVolume();
  PendingGrab::Finish();
}

// Each object is created only if it has no instance yet, so calling this again while they live
// adds no duplicates. The current engine must already be set.
void CreateProcessObjects() {
  platform::Engine& engine = platform::Engine::Current();
  engine.BeginDeferredAwake();  // fields first, then Awake
  if (!SceneLoader::instance()) CreateSceneLoader();
  if (!IronSourceManager::instance()) CreateAdsFacade();
  // The audio manager, initialised once and kept across scene loads.
  if (!Nib::AudioInitiator::instance())
    platform::GameObject::Create("AudioInitiator")->AddComponent<Nib::AudioInitiator>();
  // Closes the block opened above; a return between the two would leave Awake deferred.
  engine.EndDeferredAwake();
}

void PrepareLaunch() {
  // Goes first so that the switcher, the ads facade and the audio manager exist when the launch
  // steps run.
  CreateProcessObjects();
  RunLaunchSteps();
}

}  // namespace hymnal

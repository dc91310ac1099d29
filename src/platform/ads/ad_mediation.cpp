/*
 * Keeps one ad service on a component that outlives scene loads and ticks it each frame. Current()
 * returns the service in place, or builds a simulated one from the engine's options and the
 * settings resource. Install() puts a given service in the same slot, so calling it before the
 * first Current() avoids building the simulation. The partner network's ready flag is separate
 * from all this.
 */
#include "platform/ads/ad_mediation.h"

#include "platform/ads/simulated_ads.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"

#include <chrono>

namespace platform {
namespace {

// Owns the engine's ad service and gives it its frame tick. Sits on a root object kept
// across scene loads, so the service lives exactly as long as the engine.
class AdNetworkHost : public Component {
 public:
  std::unique_ptr<AdMediation> service;
  void Update() override {
    if (service) service->Tick(Time::unscaledDeltaTime());
  }
  const char* TypeName() const override { return "AdNetworkHost"; }
};

Handle<AdNetworkHost>& HostHandle() {
  static Handle<AdNetworkHost> host;
  return host;
}

AdMediation& Host(std::unique_ptr<AdMediation> service) {
  Handle<AdNetworkHost>& handle = HostHandle();
  AdNetworkHost* host = handle.Get();
  // The handle is static but its object is not: once the object is gone, a new host is created.
  if (!host) {
    GameObject* o = GameObject::Create("AdNetwork");
    GameObject::DontDestroyOnLoad(o);
    host = o->AddComponent<AdNetworkHost>();
    handle = host;
  }
  // Destroys the previous service, so references returned earlier become invalid.
  host->service = std::move(service);
  return *host->service;
}

unsigned ClockSeed() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

bool& PartnerReady() {
  static bool ready = false;
  return ready;
}

}  // namespace

AdMediation& AdMediation::Current() {
  if (AdNetworkHost* host = HostHandle().Get(); host && host->service) return *host->service;
  Engine& engine = Engine::Current();
  JsonNode data = engine.resources().LoadSettings("AdSimulation");
  auto settings = AdSimulationSettings::ForMode(engine.options().adsMode, data);
  // A seed given in the options takes precedence over the clock.
  settings.seed = engine.options().seed.value_or(ClockSeed());
  return Host(std::make_unique<SimulatedAds>(settings));
}

AdMediation& AdMediation::Install(std::unique_ptr<AdMediation> service) { return Host(std::move(service)); }

namespace PartnerAdNetwork {
void Initialize() {
  // Stays set for the rest of the process, across engines.
  PartnerReady() = true;
  Log::Debug("ads", "partner network initialised");
}
bool IsInitialized() { return PartnerReady(); }
}  // namespace PartnerAdNetwork

}  // namespace platform

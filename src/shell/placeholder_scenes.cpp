// Stand-ins for scenes still being written, so the start-up can switch somewhere. Each shows
// its name and tells the switcher it is ready. Remove an entry when its real scene exists.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/scene_loader.h"

namespace hymnal {
namespace {

class PlaceholderScene : public platform::Component {
 public:
  void Start() override {
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->UnLoad();
  }
  const char* TypeName() const override { return "PlaceholderScene"; }
};

[[maybe_unused]] void BuildPlaceholder(const std::string& name) {
  using namespace platform;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* caption = GameObject::CreateUI("txtScene", canvas->transform());
  caption->transform()->SetSizeDelta({1000.0f, 160.0f});
  auto* text = caption->AddComponent<Text>();
  text->text = name;
  text->fontSize = 96.0f;
  GameObject::Create("PlaceholderScene")->AddComponent<PlaceholderScene>();
}

}  // namespace
}  // namespace hymnal

/*
 * Puts a placeholder scene under the name "PlayScene" when that name is still free. Registration
 * stores just the builder; building the scene makes a canvas with the selected mod's key and a
 * back button to "SelectMod", plus a component whose Start reports to the scene loader.
 */
#include "select/play_scene_stand_in.h"

#include "config/game_config.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/scene_loader.h"

namespace hymnal {
namespace {

class PlaySceneStandIn : public platform::Component {
 public:
  // UnLoad is called from Start, not from the builder, so the caption and back button already
  // exist by then. Without a loader the scene simply stays up.
  void Start() override {
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->UnLoad();
  }
  const char* TypeName() const override { return "PlaySceneStandIn"; }
};

void BuildStandIn() {
  using namespace platform;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* caption = GameObject::CreateUI("txtScene", canvas->transform());
  caption->transform()->SetSizeDelta({1000.0f, 300.0f});
  auto* text = caption->AddComponent<Text>();
  text->text = "PlayScene\n" + GameConfig::SelectedModKey();
  text->fontSize = 72.0f;

  GameObject* back = GameObject::CreateUI("btnBack", canvas->transform());
  // Pinned to the top left corner: 110 pixels right and 110 down.
  back->transform()->SetAnchor({0.0f, 1.0f});
  back->transform()->SetAnchoredPosition({110.0f, -110.0f});
  back->transform()->SetSizeDelta({128.0f, 128.0f});
  back->AddComponent<Image>()->sprite = Resources::Get().LoadSprite("UI/btn_back");
  back->AddComponent<Button>()->AddListener([] {
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadScene("SelectMod");
  });
  GameObject::Create("PlaySceneStandIn")->AddComponent<PlaySceneStandIn>();
}

}  // namespace

// Whichever scene holds the name first keeps it, so call this after a real "PlayScene" has had its
// chance to register.
void EnsurePlaySceneStandIn() {
  if (!platform::Engine::HasScene("PlayScene")) platform::Engine::RegisterScene("PlayScene", &BuildStandIn);
}

}  // namespace hymnal

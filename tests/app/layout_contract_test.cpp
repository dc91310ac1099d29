// A scene whose layout forgot a reference its controller needs stops at once and says which.
#include "battle/battle_scene_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/play_scene_controller.h"
#include "select/select_mod_scene_controller.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::GameObject;

// Used as a scene's build function: it makes one object with the controller T and sets none of its
// references, so the first one the controller checks is the one reported.
template <typename T>
void BareController() {
  GameObject::Create("controller")->AddComponent<T>();
}
// These namespace-scope constants are constructed before main, so the scene names are already
// known when a test looks one up.
const platform::SceneRegistration BARE_PLAY("ContractBarePlay", &BareController<PlaySceneController>);
const platform::SceneRegistration BARE_BATTLE("ContractBareBattle", &BareController<BattleSceneController>);
const platform::SceneRegistration BARE_SELECT("ContractBareSelect", &BareController<SelectModSceneController>);

// Every reference of the selection controller but the list.
const platform::SceneRegistration SELECT_WITHOUT_LIST("ContractSelectWithoutList", [] {
  // The fields are filled in after AddComponent returns, so the expected complaint about modList
  // depends on the controller checking them later than that.
  auto* c = GameObject::Create("controller")->AddComponent<SelectModSceneController>();
  auto part = [](const char* name) { return GameObject::CreateUI(name, nullptr); };
  c->unlockPlayPanel = part("unlockPlayPanel");
  c->btnUnlock = part("btnUnlock");
  c->btnPlay = part("btnPlay");
  c->songNameTxt = part("songNameTxt")->AddComponent<platform::Text>();
  c->songIcon = part("songIcon")->AddComponent<platform::Image>();
  c->voice = part("voice")->AddComponent<platform::AudioSource>();
  c->inst = part("inst")->AddComponent<platform::AudioSource>();
  c->sldTime = part("sldTime")->AddComponent<platform::Slider>();
});

TEST(LayoutContract, AControllerMissingAReferenceStopsAndNamesIt) {
#ifdef HYMNAL_NO_ASSERTS
  // GTEST_SKIP returns from the test here, as without asserts the scenes below would not die with
  // these messages.
  GTEST_SKIP() << "contracts are compiled out";
#endif
  // Each death check then starts the test binary afresh instead of going on in a forked copy, and
  // the scene registrations run again there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* scene;
    const char* says;
  } cases[] = {
      {"ContractBarePlay", "PlaySceneController: the layout did not set voice"},
      {"ContractBareBattle", "BattleSceneController: the layout did not set bgHolder"},
      {"ContractBareSelect", "SelectModSceneController: the layout did not set unlockPlayPanel"},
      {"ContractSelectWithoutList", "SelectModSceneController: the layout did not set modList"},
  };
  // The harness is built only in the child process, which must die with stderr matching the text,
  // so the loop carries on to the next scene.
  for (const auto& c : cases) EXPECT_DEATH(platform::SceneHarness({.scene = c.scene}), c.says) << c.scene;
}

}  // namespace
}  // namespace hymnal

// Popup keys: Enter presses the main button and Escape the closing one, only on the popup
// opened last, never with the key that opened it, and the screen behind leaves those keys alone.
#include "shell/popup_keys.h"

#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "shell/quit_popup.h"
#include "shell/ui_kit.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::GameObject;
using platform::Key;

// Opens its popup on Escape, unless a popup has the keys.
class Opener : public platform::Component {
 public:
  GameObject* popup = nullptr;
  int opened = 0;
  void Update() override {
    if (platform::Input::GetKeyDown(Key::Escape) && !PopupKeys::Blocking()) {
      popup->SetActive(true);
      ++opened;
    }
  }
};

struct Counted {
  GameObject* root = nullptr;
  int oks = 0;
};

class PopupKeysTest : public ::testing::Test {
 protected:
  // A popup whose OK counts and closes it.
  void Build(const std::string& name, Counted& counted) {
    Counted* c = &counted;
    c->root = ui::Popup({.name = name,
                         .parent = canvas,
                         .title = name,
                         .onOk =
                             [c] {
                               ++c->oks;
                               c->root->SetActive(false);
                             }})
                  .root;
  }
  platform::SceneHarness h;
  GameObject* canvasObject = [] {
    GameObject* o = GameObject::Create("Canvas");
    o->AddComponent<platform::Canvas>();
    return o;
  }();
  platform::Transform* canvas = canvasObject->transform();
};

TEST_F(PopupKeysTest, OnlyTheTopMostPopupAnswers) {
  Counted first, second;
  Build("first", first);
  Build("second", second);
  h.Frames(1);
  EXPECT_FALSE(PopupKeys::Blocking());
  first.root->SetActive(true);
  h.Frames(1);
  second.root->SetActive(true);
  h.Frames(1);
  EXPECT_TRUE(PopupKeys::Blocking());

  h.Tap(Key::Escape);
  EXPECT_EQ(second.oks, 1);
  EXPECT_FALSE(second.root->activeSelf());
  EXPECT_EQ(first.oks, 0);  // the same key does not reach the popup under it
  EXPECT_TRUE(first.root->activeSelf());
  h.Tap(Key::Space);  // not a popup key
  EXPECT_EQ(first.oks, 0);
  h.Tap(Key::Return);
  EXPECT_EQ(first.oks, 1);
  h.Frames(1);
  EXPECT_FALSE(PopupKeys::Blocking());
}

TEST_F(PopupKeysTest, TheKeyThatOpensAPopupNeitherAnswersItNorReopensIt) {
  Counted popup;
  Build("popup", popup);
  auto* opener = GameObject::Create("opener")->AddComponent<Opener>();
  opener->popup = popup.root;
  h.Tap(Key::Escape);
  EXPECT_TRUE(popup.root->activeSelf());
  EXPECT_EQ(popup.oks, 0);
  h.Tap(Key::Escape);  // closes it; the screen behind sees the key taken
  EXPECT_FALSE(popup.root->activeSelf());
  EXPECT_EQ(popup.oks, 1);
  EXPECT_EQ(opener->opened, 1);
  h.Tap(Key::Escape);
  EXPECT_EQ(opener->opened, 2);
}

TEST_F(PopupKeysTest, QuitPopupCancelsOnEscapeAndQuitsOnEnter) {
  GameObject* quit = BuildQuitPopup(canvas);
  EXPECT_FALSE(quit->activeSelf());
  quit->SetActive(true);
  h.Frames(1);
  h.Tap(Key::Escape);
  EXPECT_FALSE(quit->activeSelf());
  EXPECT_FALSE(h.engine().quitRequested());
  quit->SetActive(true);
  h.Frames(1);
  h.Tap(Key::Return);
  EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
}  // namespace hymnal

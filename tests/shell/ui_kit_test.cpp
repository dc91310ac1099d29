// The UI kit builds what its values say: placement, which images take the pointer, the parts
// of a popup and the hidden badge.
#include "shell/ui_kit.h"

#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/button_effect.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::GameObject;

class UiKitTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so the harness exists before the lambda creates the
  // canvas object, and that object exists before its transform is read. Keep the three in this
  // order.
  platform::SceneHarness h;
  GameObject* canvasObject = [] {
    GameObject* o = GameObject::Create("Canvas");
    o->AddComponent<platform::Canvas>();
    return o;
  }();
  platform::Transform* canvas = canvasObject->transform();
};

TEST_F(UiKitTest, PanelsStretchOrSpreadAndHaveAnImageOnlyWithASpriteOrAColour) {
  // With both axes stretched, the size is added to the canvas's own 1080 by 1920: 1080 - 20 = 1060
  // and 1920 - 40 = 1880. No sprite or colour is given, so there is no image.
  GameObject* full = ui::Panel({.name = "full", .parent = canvas, .stretch = true, .size = {-20.0f, -40.0f}});
  EXPECT_EQ(full->transform()->rectSize(), glm::vec2(1060.0f, 1880.0f));
  EXPECT_EQ(full->GetComponent<platform::Image>(), nullptr);

  // The anchors meet at 0.5 across, so the width is the plain 200. Down the canvas they span 0 to
  // 1, so a height of 0 gives the full 1920.
  GameObject* column = ui::Panel({.name = "column",
                                  .parent = canvas,
                                  .colour = ui::SHADE,
                                  .anchor = {0.5f, 0.0f},
                                  .anchorMax = glm::vec2(0.5f, 1.0f),
                                  .size = {200.0f, 0.0f},
                                  .hits = true});
  EXPECT_EQ(column->transform()->rectSize(), glm::vec2(200.0f, 1920.0f));
  auto* shade = column->GetComponent<platform::Image>();
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->color, ui::SHADE);
  EXPECT_TRUE(shade->raycastTarget);

  // A sprite without a colour is drawn white, and without hits the image lets the pointer through.
  auto* pictured =
      ui::Panel({.name = "pictured", .parent = canvas, .sprite = "UI/panel"})->GetComponent<platform::Image>();
  ASSERT_NE(pictured, nullptr);
  EXPECT_NE(pictured->sprite, nullptr);
  EXPECT_EQ(pictured->color, ui::WHITE);
  EXPECT_FALSE(pictured->raycastTarget);
}

TEST_F(UiKitTest, RoundButtonClicksAndHangsItsCaptionUnderItsBottomEdge) {
  int clicks = 0;
  for (float size : {120.0f, 180.0f}) {
    SCOPED_TRACE(size);
    const std::string name = "btn" + std::to_string(static_cast<int>(size));
    // The centres land at -120 and 120 for sizes 120 and 180. The first button spans -180 to -60
    // with its caption at -230, the second starts at 30 with its caption at -20, so neither button
    // covers the other.
    GameObject* button = ui::RoundButton({.name = name,
                                          .parent = canvas,
                                          .sprite = "UI/btn_back",
                                          .caption = "Back",
                                          .position = {0.0f, size * 4.0f - 600.0f},
                                          .size = size,
                                          .bounce = true,
                                          .onClick = [&clicks] { ++clicks; }});
    EXPECT_NE(button->GetComponent<ButtonEffect>(), nullptr);
    EXPECT_TRUE(button->GetComponent<platform::Image>()->raycastTarget);
    platform::Transform* caption = button->transform()->Find("txtCaption");
    ASSERT_NE(caption, nullptr);
    // 50 pixels under the bottom edge by default.
    EXPECT_FLOAT_EQ(caption->position().y, button->transform()->position().y - size / 2.0f - 50.0f);
    ASSERT_TRUE(h.Click("Canvas/" + name));
  }
  EXPECT_EQ(clicks, 2);
  // Without a caption the button has no children.
  EXPECT_EQ(
      ui::RoundButton({.name = "bare", .parent = canvas, .sprite = "UI/btn_back"})->transform()->childCount(), 0);
}

TEST_F(UiKitTest, PopupIsHiddenWithItsPartsAndOkOnlyWithAHandler) {
  int oks = 0;
  ui::PopupParts popup = ui::Popup(
      {.name = "popup", .parent = canvas, .title = "Done!", .line = "+2 tokens", .onOk = [&oks] { ++oks; }});
  EXPECT_FALSE(popup.root->activeSelf());
  EXPECT_TRUE(popup.root->GetComponent<platform::Image>()->raycastTarget);  // the scene under it gets no taps
  EXPECT_EQ(popup.card, popup.root->transform()->Find("card"));
  // No icon is asked for here, yet the popup builds one inside the card.
  ASSERT_NE(popup.icon, nullptr);
  EXPECT_EQ(popup.icon->gameObject()->transform()->parent(), popup.card);
  EXPECT_TRUE(popup.icon->hideWithoutSprite);
  // The popup starts inactive, so it is shown before the click goes to its button.
  popup.root->SetActive(true);
  ASSERT_TRUE(h.Click("Canvas/popup/card/btnOk"));
  EXPECT_EQ(oks, 1);

  // No handler is given, so no btnOk is built. The line text is left out too, but its object still
  // counts among the card's two children.
  ui::PopupParts plain = ui::Popup({.name = "plain", .parent = canvas, .title = "Paused", .icon = ""});
  EXPECT_EQ(plain.icon, nullptr);
  EXPECT_EQ(plain.card->Find("btnOk"), nullptr);
  EXPECT_EQ(plain.card->childCount(), 2);  // title and line
}

TEST_F(UiKitTest, BadgeSitsHiddenOnItsParentUntilShown) {
  GameObject* button = ui::RoundButton({.name = "btn", .parent = canvas, .sprite = "UI/btn_back", .size = 120.0f});
  GameObject* badge = ui::Badge({.name = "noti", .parent = button->transform()});
  EXPECT_EQ(badge->transform()->parent(), button->transform());
  EXPECT_FALSE(badge->activeSelf());
  // The badge is a child of the button, so an image that took the pointer could keep taps from it.
  EXPECT_FALSE(badge->GetComponent<platform::Image>()->raycastTarget);
  EXPECT_TRUE(ui::Badge({.name = "shown", .parent = button->transform(), .shown = true})->activeSelf());
}

}  // namespace
}  // namespace hymnal

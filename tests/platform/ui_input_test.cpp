// Pointer hits, controls and groups through the headless harness.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/harness/scene_harness.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"

namespace platform {
namespace {

// Gives each test the root its boxes hang on, and the first part of the paths passed to Click and
// Drag. The tests that call it construct their harness first.
Transform* MakeCanvas() {
  GameObject* c = GameObject::CreateUI("Canvas", nullptr);
  c->AddComponent<Canvas>();
  return c->transform();
}

// A box under the canvas is centred on `at`, in the same units the tests pass to PointerDown: at
// {300, 0} with size {200, 200} it covers x from 200 to 400. The control under test is added by
// the caller.
GameObject* Box(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size) {
  GameObject* o = GameObject::CreateUI(name, parent);
  o->transform()->SetAnchoredPosition(at);
  o->transform()->SetSizeDelta(size);
  o->AddComponent<Image>();
  return o;
}

TEST(Pointer, ClickReachesTopmostHitThatGroupsLetThrough) {
  SceneHarness h;
  Transform* canvas = MakeCanvas();
  int below = 0, above = 0;
  // Made before `above`, so the later sibling wins where they overlap. This one spans -200 to 200
  // on both axes and `above` spans -100 to 100, which puts {150, 150} on this one alone.
  Box("below", canvas, {0, 0}, {400, 400})->AddComponent<Button>()->AddListener([&] { ++below; });
  GameObject* top = Box("above", canvas, {0, 0}, {200, 200});
  top->AddComponent<Button>()->AddListener([&] { ++above; });
  h.Frames(1);

  ASSERT_TRUE(h.Click("Canvas/above"));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0) << "only the topmost element gets the click";
  h.PointerDown({150, 150});  // outside `above`, inside `below`
  h.PointerUp({150, 150});
  EXPECT_EQ(below, 1);

  auto* group = top->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  h.PointerDown({0, 0});
  h.PointerUp({0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2) << "a group that lets hits through passes them below";

  group->blocksRaycasts = true;
  group->interactable = false;
  h.Click("Canvas/above");
  EXPECT_EQ(above, 1) << "a non-interactable group swallows the hit without clicking";
  EXPECT_EQ(below, 2);

  // The group still blocks hits and is non-interactable at this point, so the click reaching
  // `below` shows that an inactive object drops out whatever its group says.
  top->SetActive(false);
  h.PointerDown({0, 0});
  h.PointerUp({0, 0});
  EXPECT_EQ(below, 3) << "inactive objects are not hit";
}

TEST(Pointer, PressAndReleaseOnDifferentObjectsIsNoClick) {
  SceneHarness h;
  Transform* canvas = MakeCanvas();
  int a = 0, b = 0;
  Box("a", canvas, {-300, 0}, {200, 200})->AddComponent<Button>()->AddListener([&] { ++a; });
  Box("b", canvas, {300, 0}, {200, 200})->AddComponent<Button>()->AddListener([&] { ++b; });
  h.Frames(1);
  // Both ends of the gesture land on a button, `a` covering x from -400 to -200 and `b` from 200
  // to 400, so a sum of zero rules out a click for either the pressed or the released one.
  h.PointerDown({-300, 0});
  h.PointerUp({300, 0});
  EXPECT_EQ(a + b, 0);
}

TEST(Controls, ToggleSliderAndScrollList) {
  SceneHarness h;
  Transform* canvas = MakeCanvas();
  auto* toggle = Box("toggle", canvas, {0, 600}, {200, 100})->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->onValueChanged.push_back([&](bool on) { changes.push_back(on); });
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);  // same value: no event
  // Turns the toggle off silently, so the click below flips it on and logs the second `true`. If
  // this call had no effect, the click would log `false` instead.
  toggle->SetIsOnWithoutNotify(false);
  h.Click("Canvas/toggle");
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));

  auto* slider = Box("slider", canvas, {0, 300}, {800, 60})->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->value(), 10) << "values clamp to the range";
  h.Frames(1);
  // The slider runs from x = -400 to 400, so x = -200 is 200 / 800 = 0.25 of the range 0 to 10,
  // which gives 2.5.
  h.PointerDown({-400 + 200, 300});  // a quarter of the way along
  h.PointerUp({-400 + 200, 300});
  EXPECT_NEAR(slider->value(), 2.5f, 0.05f);

  GameObject* view = Box("list", canvas, {0, -400}, {600, 600});
  auto* list = view->AddComponent<ScrollList>();
  GameObject* content = GameObject::CreateUI("content", view->transform());
  list->content = content->transform();
  // Ten items 150 high come to 1500 against a view 600 high, so the list has a distance to scroll.
  for (int i = 0; i < 10; ++i) Box("item" + std::to_string(i), content->transform(), {0, 0}, {500, 150});
  h.Frames(1);
  EXPECT_FLOAT_EQ(list->normalizedPosition(), 0.0f);
  // Far longer than the content, so the position has to stop at 1. The drag of 100 back must then
  // leave the end at once, which it could not do if the excess distance were remembered.
  ASSERT_TRUE(h.Drag("Canvas/list", {0, 5000}, 0.3));
  EXPECT_FLOAT_EQ(list->normalizedPosition(), 1.0f) << "scrolling clamps at the bottom";
  ASSERT_TRUE(h.Drag("Canvas/list", {0, -100}, 0.2));
  EXPECT_LT(list->normalizedPosition(), 1.0f);
}

// GetKeyDown and GetKeyUp answer for the frame of the change, GetKey for as long as the key is
// held. With A still down one frame later, GetKeyDown is false and GetKey is true.
TEST(Keys, DownUpAndHeldEdgesPerFrame) {
  SceneHarness h;
  h.KeyDown(Key::A);
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKey(Key::A));
  h.Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKey(Key::A));
  h.KeyUp(Key::A);
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
  EXPECT_FALSE(Input::GetKey(Key::A));
  h.Tap(Key::Space);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

// A text field takes the text typed while it is focused and shows it with a caret that blinks;
// Backspace takes off one whole character; what it keeps is printable, whole UTF-8, bounded.
TEST(Controls, TextFieldTypesDeletesAndBlinks) {
  SceneHarness h;
  Transform* canvas = MakeCanvas();
  GameObject* box = Box("field", canvas, {0, 0}, {600, 100});
  GameObject* label = GameObject::CreateUI("label", box->transform());
  auto* text = label->AddComponent<Text>();
  auto* field = box->AddComponent<TextField>();
  // The field writes what it shows into this Text, so the checks can tell the label, caret
  // included, from the field's own text().
  field->label = text;
  std::vector<std::string> changes;
  field->onValueChanged.push_back([&](const std::string& t) { changes.push_back(t); });
  // The frame after the event lets the field take the text before the checks read it. Each call
  // gives one change event however many characters it carries. Nothing focuses the field first: it
  // accepts typing from the start.
  auto type = [&](const std::string& typed) {
    h.engine().InjectEvent({.type = InputEventType::Text, .text = typed});
    h.Frames(1);
  };
  type("/home/");
  type("\xc3\xa9t\xc3\xa9.ogg");  // ete with accents, in two-byte characters
  EXPECT_EQ(field->text(), "/home/\xc3\xa9t\xc3\xa9.ogg");
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_FALSE(text->richText) << "typed tags are shown as typed";
  EXPECT_EQ(text->text, field->text() + "|");
  h.Seconds(TextField::CARET_PERIOD * 0.5f);
  EXPECT_EQ(text->text, field->text()) << "the caret blinks";
  // Four presses take off ".ogg" and the fifth takes both bytes of the last accented letter.
  // Removing a single byte would leave a stray \xc3 at the end.
  for (int i = 0; i < 5; ++i) h.Tap(Key::Backspace);
  EXPECT_EQ(field->text(), "/home/\xc3\xa9t");
  field->focused = false;
  type("x");
  EXPECT_EQ(field->text(), "/home/\xc3\xa9t") << "an unfocused field takes nothing";

  // `maxBytes` bounds the whole result, `before` included. "ab" and "cd" make 4 bytes, and the
  // two-byte letter would make 6, over the bound of 5. It is dropped whole, and so is the "f"
  // after it, though that would fit by itself.
  struct Case {
    std::string before, typed;
    size_t maxBytes;
    std::string after;
  } cases[] = {
      {"", "a\tb\nc\x7f", 100, "abc"},      // control characters are left out
      {"", "a\xc3(b\xe2\x82", 100, "a(b"},  // broken characters too
      {"ab",
       "cd\xc3\xa9"
       "f",
       5, "abcd"},                                        // the character past the bound and after
      {"", "\xf0\x9f\x8e\xb5", 100, "\xf0\x9f\x8e\xb5"},  // four bytes, one character
  };
  for (const Case& c : cases) {
    std::string t = c.before;
    // Edits `t` in place. In the broken case \xc3 is dropped but the "(" after it stays, as it is
    // no continuation byte, and the unfinished \xe2\x82 at the end goes too.
    AppendTyped(t, c.typed, c.maxBytes);
    EXPECT_EQ(t, c.after) << c.typed;
  }
  std::string word = "a\xf0\x9f\x8e\xb5";
  EXPECT_TRUE(RemoveLastCharacter(word));
  EXPECT_EQ(word, "a");
  EXPECT_TRUE(RemoveLastCharacter(word));
  // The first call took four bytes, the second the "a"; on an empty string there is nothing to
  // remove and the result is false.
  EXPECT_FALSE(RemoveLastCharacter(word));
}

}  // namespace
}  // namespace platform

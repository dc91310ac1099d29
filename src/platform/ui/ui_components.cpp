// Behaviour of the small UI components: canvas, groups, images, texts, buttons, toggles,
// sliders, scroll lists and event triggers.
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

// ---- Canvas and groups ------------------------------------------------------------------

void Canvas::Awake() { Fit(); }
void Canvas::Update() { Fit(); }
// Anchors and pivot are all at the middle, so position zero centres the rect on the canvas. It
// runs again each frame, and before each canvas walk, to follow a change of size.
void Canvas::Fit() {
  Transform* t = transform();
  t->MakeRect();
  t->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  t->SetPivot(glm::vec2(0.5f));
  t->SetSizeDelta(World::Current().canvasSize());
  t->SetAnchoredPosition(glm::vec2(0.0f));
}

std::string CanvasGroup::DumpState() const {
  return nlohmann::json{{"alpha", alpha}, {"blocksRaycasts", blocksRaycasts}, {"interactable", interactable}}
      .dump();
}

// Starts at the object itself, so its own group counts: an alpha of 0.5 under a parent's 0.5 gives
// 0.25. The canvas walk builds the same product on its way down.
float GroupAlpha(const GameObject* object) {
  float a = 1.0f;
  for (const Transform* t = object->transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
  return a;
}
// One enabled blocking-off group anywhere up to the root is enough; a nearer group can't turn hits
// back on.
bool GroupBlocksRaycasts(const GameObject* object) {
  for (const Transform* t = object->transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
      return false;
  return true;
}
bool GroupInteractable(const GameObject* object) {
  for (const Transform* t = object->transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
      return false;
  return true;
}

// ---- Images and texts -------------------------------------------------------------------

void Image::SetNativeSize() {
  if (sprite) transform()->SetRectSize(sprite->size());
}

std::string Image::DumpState() const {
  return nlohmann::json{{"sprite", sprite ? sprite->name : ""}, {"alpha", color.a}}.dump();
}

std::string Text::DumpState() const { return nlohmann::json{{"text", text}, {"alpha", color.a}}.dump(); }

// ---- Buttons, toggles, triggers ---------------------------------------------------------

bool Button::IsInteractable() const {
  // Needs the button's own flag, an active and enabled component, and no enabled group above or on
  // it that switches input off.
  return interactable && isActiveAndEnabled() && GroupInteractable(gameObject());
}

void Button::Click() {
  if (!IsInteractable()) return;
  auto listeners = onClick;  // a listener may change the list
  for (auto& fn : listeners) fn();
}

std::string Button::DumpState() const { return nlohmann::json{{"interactable", interactable}}.dump(); }

void Toggle::Awake() { ShowGraphic(); }

// An unchanged value returns early, so listeners run only on a real change and one that sets the
// same value again doesn't recurse. The graphic is updated before they run.
void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  auto listeners = onValueChanged;
  // Passes the current field, not the argument: if a listener flips the toggle back, those after
  // it get the newer value.
  for (auto& fn : listeners) fn(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  // No check for being enabled here: the event system delivers clicks only to active, enabled
  // components.
  if (interactable && GroupInteractable(gameObject())) SetIsOn(!isOn_);
}

std::string Toggle::DumpState() const { return nlohmann::json{{"isOn", isOn_}}.dump(); }

void EventTrigger::OnPointerDown(const PointerEvent&) {
  // Runs a copy, so a callback may add or remove callbacks; the change counts from the next event.
  auto l = onDown;
  for (auto& fn : l) fn();
}
void EventTrigger::OnPointerUp(const PointerEvent&) {
  auto l = onUp;
  for (auto& fn : l) fn();
}
void EventTrigger::OnPointerClick(const PointerEvent&) {
  auto l = onClick;
  for (auto& fn : l) fn();
}

// ---- Slider -----------------------------------------------------------------------------

float Slider::normalizedValue() const {
  // An empty or reversed range reads as 0, which also avoids dividing by zero.
  if (maxValue <= minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  // The bounds are put in order first because std::clamp requires low not to exceed high.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  Layout();
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compares after clamping and rounding, so dragging on past the end of the range doesn't notify
  // again.
  if (value_ != before) {
    auto l = onValueChanged;
    for (auto& fn : l) fn(value_);
  }
}

// Places both parts by anchors, as fractions of their parent: a value of 2.5 in 0..10 gives n =
// 0.25, so the fill spans the left quarter and the handle sits at its end. With no size delta the
// fill has exactly the anchored width.
void Slider::Layout() {
  float n = normalizedValue();
  if (fillRect) {
    fillRect->SetAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(n, 1.0f));
    fillRect->SetSizeDelta(glm::vec2(0.0f));
    fillRect->SetPivot(glm::vec2(0.0f, 0.5f));
    fillRect->SetAnchoredPosition(glm::vec2(0.0f));
  }
  if (handleRect) {
    handleRect->SetAnchors(glm::vec2(n, 0.5f), glm::vec2(n, 0.5f));
    handleRect->SetAnchoredPosition(glm::vec2(0.0f));
  }
}

// Laid out every frame because the limits and the rects are public fields that can change without
// a call to SetValue.
void Slider::Update() { Layout(); }

void Slider::SetFromPointer(glm::vec2 position) {
  if (!interactable || !GroupInteractable(gameObject())) return;
  glm::vec3 local = transform()->InverseTransformPoint(glm::vec3(position, 0.0f));
  float width = transform()->rectSize().x;
  if (width <= 0.0f) return;
  // With the rect's left edge at -100, a width of 200 and local x 50, n is 0.75, which in a range
  // of 0..10 sets 7.5. Beyond either end the value stays at the limit.
  float n = (local.x - transform()->rectMin().x) / width;
  SetValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

// A press alone moves the value to the pointer, without waiting for the drag threshold.
void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnBeginDrag(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

std::string Slider::DumpState() const {
  return nlohmann::json{{"value", value_}, {"minValue", minValue}, {"maxValue", maxValue}}.dump();
}

// ---- Scroll list ------------------------------------------------------------------------

float ScrollList::ContentHeight() const {
  if (!content) return 0.0f;
  float h = padding;
  // Each active child adds its scaled height plus one spacing, and the last spacing is taken off
  // again below. Two children of 100 with spacing and padding of 20 give 20 + 120 + 120 - 20 + 20
  // = 260.
  for (Transform* child : content->children())
    if (child->gameObject()->activeSelf()) h += child->rectSize().y * child->localScale().y + spacing;
  return h - spacing + padding;
}

// Content of 260 in a viewport of 200 can scroll by 60; content that fits can't scroll.
float ScrollList::MaxScroll() const { return std::max(0.0f, ContentHeight() - transform()->rectSize().y); }

void ScrollList::LateLayout() {
  if (!content) return;
  float viewport = transform()->rectSize().y;
  float height = std::max(ContentHeight(), viewport);
  content->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
  content->SetPivot(glm::vec2(0.5f, 1.0f));
  content->SetSizeDelta(glm::vec2(0.0f, height));
  // Clamped again on each layout, since hiding children or growing the viewport can leave the old
  // offset past the end.
  scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());
  content->SetAnchoredPosition(glm::vec2(0.0f, scroll_));
  // Without automatic layout the children keep their places, but the content is still sized and
  // scrolled.
  if (!autoLayout) return;
  float y = -padding;
  for (Transform* child : content->children()) {
    if (!child->gameObject()->activeSelf()) continue;
    float h = child->rectSize().y * child->localScale().y;
    child->SetAnchors(glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f));
    // Sets the pivot's height so that the child's top edge lands on y, and keeps its x. With
    // padding 20, a height of 100 and a centred pivot, the first child goes to -70; with spacing
    // 20 the next goes to -190.
    child->SetAnchoredPosition(glm::vec2(child->anchoredPosition().x, y - h * (1.0f - child->pivot().y)));
    y -= h + spacing;
  }
}

void ScrollList::Update() { LateLayout(); }

float ScrollList::normalizedPosition() const {
  // Content that fits reports 0, the top, instead of dividing by zero.
  float m = MaxScroll();
  return m <= 0.0f ? 0.0f : scroll_ / m;
}

void ScrollList::SetNormalizedPosition(float p) {
  scroll_ = std::clamp(p, 0.0f, 1.0f) * MaxScroll();
  LateLayout();
}

void ScrollList::ScrollTo(Transform* child) {
  if (!content || !child) return;
  // Brings the children's positions up to date first, as the offsets below are read from them.
  LateLayout();
  float top = -child->anchoredPosition().y - child->rectSize().y * (1.0f - child->pivot().y);
  float bottom = top + child->rectSize().y;
  float viewport = transform()->rectSize().y;
  if (top < scroll_) scroll_ = top - spacing;
  // Leaves one spacing of margin: a bottom at 240 in a viewport of 200 scrolls to 60. The layout
  // that follows clamps any overshoot.
  if (bottom > scroll_ + viewport) scroll_ = bottom - viewport + spacing;
  LateLayout();
}

void ScrollList::OnDrag(const PointerEvent& e) {
  // With y pointing up, an upward drag has a positive delta and moves the content up, revealing
  // lower items.
  scroll_ = std::clamp(scroll_ + e.delta.y, 0.0f, MaxScroll());
  LateLayout();
}

std::string ScrollList::DumpState() const { return nlohmann::json{{"scroll", scroll_}}.dump(); }

}  // namespace platform

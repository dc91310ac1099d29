#pragma once
// The pieces every scene layout is built from. Each piece is a plain aggregate filled with
// designated initialisers and built by one function that returns what a caller keeps:
//
//   ui::RoundButton({.name = "btnBack", .parent = top, .sprite = "UI/btn_back", .anchor = {0, 1},
//                    .position = {90, -90}, .size = 120, .onClick = [c] { c->OnBackClick(); }});
//
// Placement is the engine's: `anchor` is a point of the parent's rect (0..1 each way; a second
// point `anchorMax` spreads the anchors, `stretch` fills the parent), `position` is the
// pivot's offset from it and `size` the rect's size (its extra size over the anchors' spread
// when they are apart), all in canvas pixels. Sprites are resource paths ("UI/btn_back"); an
// empty path draws a flat rect of the colour. `hits` makes an image a pointer target.
#include "platform/ui/text.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace platform {
class GameObject;
class Image;
class TextField;
class Transform;
}  // namespace platform

namespace hymnal::ui {

inline const glm::vec4 WHITE{1.0f};
inline const glm::vec4 CLEAR{0.0f};                        // invisible, still a pointer target with hits
inline const glm::vec4 GOLD{1.0f, 0.84f, 0.35f, 1.0f};     // titles, progress
inline const glm::vec4 MUTED{0.85f, 0.85f, 0.95f, 1.0f};   // captions, hints
inline const glm::vec4 LIGHT{0.97f, 0.95f, 1.0f, 1.0f};    // text on dark bars
inline const glm::vec4 INK{0.10f, 0.07f, 0.16f, 1.0f};     // text on light backgrounds
inline const glm::vec4 SHADE{0.03f, 0.02f, 0.08f, 0.55f};  // bands and bars over the scene
inline const glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.7f};        // the screen behind a popup

// A sprite (or a flat rect) placed in its parent.
struct ImageDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string sprite;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
  float scale = 1.0f;
  glm::vec4 colour = WHITE;
  bool hits = false;
  bool preserveAspect = false;
  bool hideWithoutSprite = false;  // draws nothing while the image has no sprite
  bool enabled = true;             // false: the image draws nothing until enabled
  bool active = true;
};
platform::Image* Image(const ImageDef& def);

// A string in its box.
struct TextDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string text;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
  float fontSize = 48.0f;  // canvas pixels
  glm::vec4 colour = WHITE;
  platform::TextAlign alignment = platform::TextAlign::Center;
  bool bold = false;
  bool active = true;
};
platform::Text* Text(const TextDef& def);

// A rect that holds others: placed or stretched, with an image when it has a sprite or a colour.
struct PanelDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string sprite;
  std::optional<glm::vec4> colour;  // white under a sprite when unset
  glm::vec2 anchor{0.5f};
  std::optional<glm::vec2> anchorMax;  // the anchors spread from `anchor` to here
  bool stretch = false;                // anchors at the parent's corners
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
  float scale = 1.0f;
  bool hits = false;  // takes the pointer: the scene under it gets no taps
  bool hideWithoutSprite = false;
  bool active = true;
};
platform::GameObject* Panel(const PanelDef& def);

// The caption of a button, placed in the button's rect.
struct CaptionStyle {
  std::string name = "txtCaption";
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  float fontSize = 48.0f;
  glm::vec4 colour = WHITE;
  bool bold = false;
};

// A square sprite that answers clicks, with an optional caption under it.
struct RoundButtonDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string sprite;
  std::string caption;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  float size = 180.0f;  // canvas pixels each way
  glm::vec4 colour = WHITE;
  // Under the button's bottom edge by default.
  CaptionStyle captionStyle{
      .anchor = {0.5f, 0.0f}, .position = {0.0f, -50.0f}, .size = {320.0f, 70.0f}, .fontSize = 44.0f};
  bool preserveAspect = true;
  bool hideWithoutSprite = false;
  bool bounce = false;  // grows and shrinks back on every click
  std::function<void()> onClick;
  bool active = true;
};
platform::GameObject* RoundButton(const RoundButtonDef& def);

// A wide coloured face with its caption across it and an optional icon at its left end
// (92 pixels, its centre 64 pixels in from the left edge).
struct WideButtonDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string sprite;
  std::string caption;
  std::string icon;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{360.0f, 128.0f};
  CaptionStyle captionStyle{
      .name = "label", .position = {0.0f, 4.0f}, .size = {340.0f, 110.0f}, .fontSize = 56.0f, .bold = true};
  bool preserveAspect = false;
  bool bounce = false;
  std::function<void()> onClick;
  bool active = true;
};
platform::GameObject* WideButton(const WideButtonDef& def);

// Where a popup puts its parts, and how they look. Title, icon and line are placed in the card.
struct PopupStyle {
  glm::vec4 dim = DIM;
  std::string cardName = "card";
  std::string card = "UI/popup";
  glm::vec2 cardPosition{0.0f, 40.0f};
  glm::vec2 cardSize{820.0f, 1000.0f};
  bool cardHits = true;
  bool cardHideWithoutSprite = false;
  glm::vec2 titleAnchor{0.5f};
  glm::vec2 titlePosition{0.0f, 428.0f};
  glm::vec2 titleSize{760.0f, 100.0f};
  float titleFontSize = 64.0f;
  glm::vec2 iconPosition{0.0f, 80.0f};
  float iconSize = 260.0f;
  glm::vec2 lineAnchor{0.5f};
  glm::vec2 linePosition{0.0f, -170.0f};
  glm::vec2 lineSize{760.0f, 90.0f};
  float lineFontSize = 52.0f;
  WideButtonDef ok{.name = "btnOk",
                   .sprite = "UI/button_green",
                   .caption = "OK",
                   .position = {0.0f, -360.0f},
                   .preserveAspect = true};
  // A second button beside OK that closes the popup and answers Escape; none while its caption
  // is empty.
  WideButtonDef cancel{.name = "btnCancel", .sprite = "UI/button_grey", .preserveAspect = true};
};

// A full-screen message, hidden until shown: a dimmed screen that takes every tap, a card
// with a title, an optional icon (without a sprite: the caller gives it one), a line and an
// optional OK button.
struct PopupDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string title;
  std::string line;
  glm::vec4 titleColour = GOLD;
  std::string icon = "icon";   // the icon's object name; empty: no icon
  std::function<void()> onOk;  // the OK button (and the cancel button) is there only with a handler
  PopupStyle style;
};
struct PopupParts {
  platform::GameObject* root = nullptr;
  platform::Transform* card = nullptr;
  platform::Image* icon = nullptr;  // null without an icon
};
PopupParts Popup(const PopupDef& def);

// A one-line box of typed text: a flat box (the field's object) with the text, left-aligned
// and cut at its right edge, and the caret after it.
struct TextFieldDef {
  std::string name;
  platform::Transform* parent = nullptr;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{760.0f, 96.0f};
  glm::vec4 box{0.97f, 0.95f, 1.0f, 1.0f};
  float fontSize = 40.0f;
  glm::vec4 colour = INK;
  size_t maxBytes = 1024;
};
platform::TextField* TextField(const TextFieldDef& def);

// A small notification on a parent (its top-right corner by default), hidden until shown.
struct BadgeDef {
  std::string name;
  platform::Transform* parent = nullptr;
  std::string sprite = "UI/badge_dot";
  glm::vec2 anchor{1.0f};
  glm::vec2 position{0.0f};
  glm::vec2 size{40.0f, 40.0f};
  bool shown = false;
};
platform::GameObject* Badge(const BadgeDef& def);

}  // namespace hymnal::ui

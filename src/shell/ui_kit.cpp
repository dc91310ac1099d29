/*
 * Turns the definition structs into engine objects. The private helpers are the shared steps:
 * Place makes the rect, then AddImage, AddButton and AddCaption give it a look, a click target and
 * a label. A builder asked for an inactive object switches it off as its last step. Popup,
 * TextField and Badge are put together from these builders and helpers. No state is kept here:
 * objects go under the given parent, and the caller keeps the returned pointers.
 */
#include "shell/ui_kit.h"

#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text_field.h"
#include "shell/button_effect.h"
#include "shell/popup_keys.h"

namespace hymnal::ui {

using platform::GameObject;

namespace {

constexpr glm::vec2 ICON_POSITION{64.0f, 0.0f};  // from the wide button's left edge
constexpr float ICON_SIZE = 92.0f;

GameObject* Place(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, glm::vec2 pivot, float scale) {
  GameObject* o = GameObject::CreateUI(name, parent, anchor, position, size);
  o->transform()->SetPivot(pivot);
  if (scale != 1.0f) o->transform()->SetLocalScale(scale);
  return o;
}

platform::Image* AddImage(GameObject* o, const std::string& sprite, glm::vec4 colour, bool hits,
                          bool preserveAspect, bool hideWithoutSprite) {
  auto* image = o->AddComponent<platform::Image>();
  // An empty path leaves the sprite unset, which gives a flat rect of the colour, or nothing when
  // hideWithoutSprite is set.
  if (!sprite.empty()) image->sprite = platform::Resources::Get().LoadSprite(sprite);
  image->color = colour;
  image->raycastTarget = hits;
  image->preserveAspect = preserveAspect;
  image->hideWithoutSprite = hideWithoutSprite;
  return image;
}

platform::Button* AddButton(GameObject* o, const std::function<void()>& onClick, bool bounce) {
  auto* button = o->AddComponent<platform::Button>();
  // An empty std::function throws when called, so it is not registered; a button without a handler
  // is still built and can still bounce.
  if (onClick) button->AddListener(onClick);
  if (bounce) o->AddComponent<ButtonEffect>();
  return button;
}

void AddCaption(GameObject* button, const std::string& caption, const CaptionStyle& style) {
  // No caption means no text object at all, so the caption child exists only when its text was
  // given at build time.
  if (caption.empty()) return;
  Text({.name = style.name,
        .parent = button->transform(),
        .text = caption,
        .anchor = style.anchor,
        .position = style.position,
        .size = style.size,
        .fontSize = style.fontSize,
        .colour = style.colour,
        .bold = style.bold});
}

}  // namespace

platform::Image* Image(const ImageDef& def) {
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, def.size, def.pivot, def.scale);
  platform::Image* image =
      AddImage(o, def.sprite, def.colour, def.hits, def.preserveAspect, def.hideWithoutSprite);
  if (!def.enabled) image->SetEnabled(false);
  if (!def.active) o->SetActive(false);
  return image;
}

platform::Text* Text(const TextDef& def) {
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, def.size, def.pivot, 1.0f);
  auto* text = o->AddComponent<platform::Text>();
  text->text = def.text;
  text->fontSize = def.fontSize;
  text->color = def.colour;
  text->alignment = def.alignment;
  text->bold = def.bold;
  if (!def.active) o->SetActive(false);
  return text;
}

GameObject* Panel(const PanelDef& def) {
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, def.size, def.pivot, def.scale);
  // stretch wins over anchorMax when both are set. With the default zero size and position a
  // stretched panel covers its parent exactly.
  if (def.stretch)
    o->transform()->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  else if (def.anchorMax)
    o->transform()->SetAnchors(def.anchor, *def.anchorMax);
  // With neither a sprite nor a colour the panel is a bare holder without an image, and hits then
  // has no effect.
  if (!def.sprite.empty() || def.colour)
    AddImage(o, def.sprite, def.colour.value_or(WHITE), def.hits, false, def.hideWithoutSprite);
  if (!def.active) o->SetActive(false);
  return o;
}

GameObject* RoundButton(const RoundButtonDef& def) {
  const glm::vec2 size(def.size);
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, size, glm::vec2(0.5f), 1.0f);
  AddImage(o, def.sprite, def.colour, true, def.preserveAspect, def.hideWithoutSprite);
  AddButton(o, def.onClick, def.bounce);
  AddCaption(o, def.caption, def.captionStyle);
  if (!def.active) o->SetActive(false);
  return o;
}

GameObject* WideButton(const WideButtonDef& def) {
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, def.size, glm::vec2(0.5f), 1.0f);
  AddImage(o, def.sprite, WHITE, true, def.preserveAspect, false);
  AddButton(o, def.onClick, def.bounce);
  // The icon covers 18 to 110 pixels from the left edge, and the default caption box 10 to 350 of
  // a 360-pixel button, so a long caption needs a captionStyle that leaves the icon room.
  if (!def.icon.empty())
    Image({.name = "icon",
           .parent = o->transform(),
           .sprite = def.icon,
           .anchor = {0.0f, 0.5f},
           .position = ICON_POSITION,
           .size = glm::vec2(ICON_SIZE)});
  AddCaption(o, def.caption, def.captionStyle);
  if (!def.active) o->SetActive(false);
  return o;
}

PopupParts Popup(const PopupDef& def) {
  const PopupStyle& style = def.style;
  // A colour is passed even when style.dim is CLEAR, so the root gets an image and takes the taps
  // in that case too.
  GameObject* root =
      Panel({.name = def.name, .parent = def.parent, .colour = style.dim, .stretch = true, .hits = true});
  GameObject* card =
      GameObject::CreateUI(style.cardName, root->transform(), glm::vec2(0.5f), style.cardPosition, style.cardSize);
  AddImage(card, style.card, WHITE, style.cardHits, false, style.cardHideWithoutSprite);
  Text({.name = "txtTitle",
        .parent = card->transform(),
        .text = def.title,
        .anchor = style.titleAnchor,
        .position = style.titlePosition,
        .size = style.titleSize,
        .fontSize = style.titleFontSize,
        .colour = def.titleColour,
        .bold = true});
  platform::Image* icon = nullptr;
  // The image starts without a sprite, and hideWithoutSprite keeps it from showing as a white
  // square until the caller sets one.
  if (!def.icon.empty())
    icon = Image({.name = def.icon,
                  .parent = card->transform(),
                  .position = style.iconPosition,
                  .size = glm::vec2(style.iconSize),
                  .preserveAspect = true,
                  .hideWithoutSprite = true});
  Text({.name = "txtLine",
        .parent = card->transform(),
        .text = def.line,
        .anchor = style.lineAnchor,
        .position = style.linePosition,
        .size = style.lineSize,
        .fontSize = style.lineFontSize});
  if (def.onOk) {
    WideButtonDef ok = style.ok;
    ok.parent = card->transform();
    ok.onClick = def.onOk;
    // Attach comes before the cancel branch, which fetches root's PopupKeys to set its
    // closeButton.
    PopupKeys::Attach(root, WideButton(ok));
    if (!style.cancel.caption.empty()) {
      // The default position of cancel is the card's centre, so a style that gives it a caption
      // has to place it as well.
      WideButtonDef cancel = style.cancel;
      cancel.parent = card->transform();
      // Closing hides the popup instead of destroying it, so the same root can be shown again.
      cancel.onClick = [root] { root->SetActive(false); };
      root->GetComponent<PopupKeys>()->closeButton = WideButton(cancel);
    }
  }
  root->SetActive(false);
  return {root, card->transform(), icon};
}

platform::TextField* TextField(const TextFieldDef& def) {
  constexpr float INSET = 24.0f;  // canvas pixels between the box's edges and the text
  GameObject* o = Place(def.name, def.parent, def.anchor, def.position, def.size, glm::vec2(0.5f), 1.0f);
  AddImage(o, "", def.box, true, false, false);
  o->AddComponent<platform::RectMask>();  // a long text is cut at the box's edge
  // The inset is taken off both sides: a box 760 wide leaves the label 712, starting 24 from the
  // left edge.
  platform::Text* label = Text({.name = "txtValue",
                                .parent = o->transform(),
                                .anchor = {0.0f, 0.5f},
                                .position = {INSET, 0.0f},
                                .size = {def.size.x - 2.0f * INSET, def.size.y},
                                .pivot = {0.0f, 0.5f},
                                .fontSize = def.fontSize,
                                .colour = def.colour,
                                .alignment = platform::TextAlign::Left});
  auto* field = o->AddComponent<platform::TextField>();
  field->label = label;
  field->maxBytes = def.maxBytes;
  return field;
}

// At the default anchor the badge is centred on the parent's top-right corner, so half of its 40
// pixels reach past each of the two edges.
GameObject* Badge(const BadgeDef& def) {
  platform::Image* image = Image({.name = def.name,
                                  .parent = def.parent,
                                  .sprite = def.sprite,
                                  .anchor = def.anchor,
                                  .position = def.position,
                                  .size = def.size,
                                  .active = def.shown});
  return image->gameObject();
}

}  // namespace hymnal::ui

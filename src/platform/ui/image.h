#pragma once
// A sprite drawn in a UI rect. Without a sprite it draws a solid rect of its colour.
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical };

  SpritePtr sprite;
  bool preserveAspect = false;
  // Partial fill (health bars, progress): fraction 0..1 of the rect shown from the left/bottom.
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  // Draws nothing when there is no sprite (an image cleared by an animator state it lacks).
  bool hideWithoutSprite = false;

  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  // Sets the rect size to the sprite's pixel size.
  void SetNativeSize();

  std::string DumpState() const override;
  const char* TypeName() const override { return "Image"; }
};

}  // namespace platform

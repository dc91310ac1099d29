#pragma once
// A string drawn in its UI rect, with the <color=name> and <color=#rrggbbaa> tags.
#include "platform/render/draw_list.h"
#include "platform/ui/graphic.h"

#include <string>

namespace platform {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48.0f;  // canvas pixels
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool richText = true;

  void SetText(std::string s) { text = std::move(s); }
  std::string DumpState() const override;
  const char* TypeName() const override { return "Text"; }
};

}  // namespace platform

#pragma once
// Rich-text tags of UI texts: <color=name>, <color=#rgb>, <color=#rgba>, <color=#rrggbb>,
// <color=#rrggbbaa> ... </color> and <b> ... </b>. Tags nest; a tag that is not one of these
// (or a colour that does not parse) is shown as plain text, as is a stray closing tag.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextStyle {
  bool hasColor = false;  // false: the text's own colour
  glm::vec4 color{1.0f};  // 0..1 components, used when hasColor
  bool bold = false;
  bool operator==(const TextStyle& o) const {
    return hasColor == o.hasColor && bold == o.bold && (!hasColor || color == o.color);
  }
};

struct TextRun {
  std::string text;  // UTF-8, tags removed
  TextStyle style;
};

// Splits text into runs of one style. With richText false the whole string is one plain run.
// Adjacent runs always differ in style; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText, bool bold = false);

// A colour name (case-insensitive: red, green, blue, yellow, white, black, orange, cyan,
// magenta, grey, gray, purple, brown, lime, navy, teal, silver, maroon, olive, aqua, fuchsia,
// lightblue, darkblue, clear) or a # hex colour. False, with out untouched, otherwise.
bool ParseColor(std::string_view value, glm::vec4& out);

}  // namespace platform

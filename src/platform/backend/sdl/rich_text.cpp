// Parsing of the rich-text tags UI texts may hold.
#include "platform/backend/sdl/rich_text.h"

#include <cctype>

namespace platform {
namespace {

// The colour is packed with red in the top byte and alpha in the lowest, the order FromRgba
// unpacks.
struct NamedColor {
  const char* name;
  uint32_t rgba;
};

// Web-style values, so "green" is the dark green text markup has always meant.
constexpr NamedColor NAMED_COLORS[] = {
    {"red", 0xff0000ff},     {"green", 0x008000ff},     {"blue", 0x0000ffff},     {"yellow", 0xffff00ff},
    {"white", 0xffffffff},   {"black", 0x000000ff},     {"orange", 0xffa500ff},   {"cyan", 0x00ffffff},
    {"magenta", 0xff00ffff}, {"grey", 0x808080ff},      {"gray", 0x808080ff},     {"purple", 0x800080ff},
    {"brown", 0xa52a2aff},   {"lime", 0x00ff00ff},      {"navy", 0x000080ff},     {"teal", 0x008080ff},
    {"silver", 0xc0c0c0ff},  {"maroon", 0x800000ff},    {"olive", 0x808000ff},    {"aqua", 0x00ffffff},
    {"fuchsia", 0xff00ffff}, {"lightblue", 0xadd8e6ff}, {"darkblue", 0x0000a0ff}, {"clear", 0x00000000},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

glm::vec4 FromRgba(uint32_t v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
          static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters for UTF-8 bytes above 127: std::tolower is undefined for negative values
    // other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Takes the digits after the '#'. The length picks the form: 3 or 4 digits are one per channel, 6
// or 8 are two. All digits are checked before out is written, so a failure leaves it untouched.
bool ParseHex(std::string_view hex, glm::vec4& out) {
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8] = {};
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha starts at 255 and stays so for the 3 and 6 digit forms, which fill only three channels.
  uint32_t channels[4] = {0, 0, 0, 255};
  const bool shortForm = n <= 4;
  const size_t count = shortForm ? n : n / 2;
  for (size_t c = 0; c < count; ++c) {
    // Multiplying by 17 doubles a digit: a is 10, giving 170, the same as aa. In the long form 8c
    // gives 8 * 16 + 12 = 140.
    channels[c] = shortForm ? static_cast<uint32_t>(digits[c] * 17)
                            : static_cast<uint32_t>(digits[2 * c] * 16 + digits[2 * c + 1]);
  }
  out = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
  return true;
}

// Extends the last run when the style is unchanged, which keeps neighbouring runs different even
// after tags that change nothing.
void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), style});
  }
}

}  // namespace

bool ParseColor(std::string_view value, glm::vec4& out) {
  // Strips one matching pair of quotes; the size test stops a lone quote from counting as both
  // ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1), out);
  for (const NamedColor& named : NAMED_COLORS) {
    if (EqualsIgnoreCase(value, named.name)) {
      out = FromRgba(named.rgba);
      return true;
    }
  }
  return false;
}

// Scans once, with plainStart marking the first byte not yet put in a run. A recognised tag
// flushes the text before it in the old style, then switches style.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText, bool bold) {
  std::vector<TextRun> runs;
  TextStyle base;
  base.bold = bold;
  if (!richText) {
    Append(runs, text, base);
    return runs;
  }
  // Colour and bold have separate stacks, and closing one restores only its own fields, so tags
  // may overlap. In <color=red><b>x</color>y</b>, x is red and bold, y is bold in the text's own
  // colour.
  std::vector<TextStyle> colorStack;  // styles in force before each open <color>
  std::vector<TextStyle> boldStack;
  TextStyle style = base;
  size_t pos = 0;
  size_t plainStart = 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    const size_t close = text.find('>', pos);
    // With no '>' left there can be no further tag; the rest is appended as plain text after the
    // loop.
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(pos + 1, close - pos - 1);
    bool consumed = false;
    TextStyle next = style;
    glm::vec4 color;
    if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=") && ParseColor(tag.substr(6), color)) {
      colorStack.push_back(style);
      next.hasColor = true;
      next.color = color;
      consumed = true;
    } else if (EqualsIgnoreCase(tag, "/color") && !colorStack.empty()) {
      next.hasColor = colorStack.back().hasColor;
      next.color = colorStack.back().color;
      colorStack.pop_back();
      consumed = true;
    } else if (EqualsIgnoreCase(tag, "b")) {
      boldStack.push_back(style);
      next.bold = true;
      consumed = true;
    } else if (EqualsIgnoreCase(tag, "/b") && !boldStack.empty()) {
      next.bold = boldStack.back().bold;
      boldStack.pop_back();
      consumed = true;
    }
    if (!consumed) {
      // Steps over the '<' alone, so a real tag before the same '>' is still found: in "a < b
      // <b>c" the second '<' opens bold. plainStart stays, which keeps the skipped text visible.
      ++pos;
      continue;
    }
    Append(runs, text.substr(plainStart, pos - plainStart), style);
    style = next;
    pos = close + 1;
    plainStart = pos;
  }
  // Adds what follows the last tag, or the whole string if there was none. Tags left open simply
  // last to the end.
  Append(runs, text.substr(plainStart), style);
  return runs;
}

}  // namespace platform

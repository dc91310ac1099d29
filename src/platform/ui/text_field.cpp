/*
 * Edits a UTF-8 string from each frame's typed input and mirrors it into a label. Typing and
 * SetTextWithoutNotify both go through AppendTyped, so either way the text is filtered and kept
 * within the byte limit. The caret is added only to the label's copy and never enters the stored
 * text.
 */
#include "platform/ui/text_field.h"

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Bytes of the UTF-8 character that starts at text[i], or 0 when none starts there whole.
size_t CharacterLength(const std::string& text, size_t i) {
  const auto c = static_cast<uint8_t>(text[i]);
  const size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
  // Bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 lie past the last
  // Unicode code point.
  if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2) || c > 0xF4) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

void AppendTyped(std::string& text, const std::string& typed, size_t maxBytes) {
  for (size_t i = 0; i < typed.size();) {
    const size_t length = CharacterLength(typed, i);
    if (length == 0) {
      // Skips a single byte, so reading resumes at the next valid character.
      ++i;
      continue;
    }
    const auto c = static_cast<uint8_t>(typed[i]);
    if (length == 1 && (c < 0x20 || c == 0x7F)) {
      ++i;
      continue;
    }
    // With "abc" and a limit of 4, typing "éd" adds nothing: é needs two bytes, and stopping there
    // keeps d from slipping in without it.
    if (text.size() + length > maxBytes) return;
    text.append(typed, i, length);
    i += length;
  }
}

bool RemoveLastCharacter(std::string& text) {
  if (text.empty()) return false;
  // Steps back over continuation bytes to the lead byte: for 61 C3 A9 the cut falls at index 1,
  // leaving "a".
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
  return true;
}

void TextField::SetTextWithoutNotify(const std::string& text) {
  text_.clear();
  AppendTyped(text_, text, maxBytes);
  Show();
}

void TextField::Start() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(label));
  Show();
}

void TextField::OnEnable() {
  blink_ = 0.0f;
  Show();
}

void TextField::Update() {
  blink_ = std::fmod(blink_ + Time::unscaledDeltaTime(), CARET_PERIOD);
  if (focused) {
    const std::string before = text_;
    AppendTyped(text_, Input::TypedText(), maxBytes);
    if (Input::GetKeyDown(Key::Backspace)) RemoveLastCharacter(text_);
    // Compares the result, so a character typed and erased in one frame, or refused at the limit,
    // raises no listener.
    if (text_ != before) {
      blink_ = 0.0f;  // the caret stays in sight while typing
      for (auto& listener : onValueChanged) listener(text_);
    }
  }
  Show();
}

void TextField::Show() {
  if (!label) return;       // not given yet: the field is being built
  label->richText = false;  // what is typed is shown as typed
  const bool caret = focused && blink_ < CARET_PERIOD * 0.5f;
  label->text = text_ + (caret ? "|" : "");
}

std::string TextField::DumpState() const { return nlohmann::json{{"text", text_}, {"focused", focused}}.dump(); }

}  // namespace platform

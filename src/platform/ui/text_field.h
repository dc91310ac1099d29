#pragma once
// A one-line field of typed text. While it is shown and focused it takes the characters typed
// this frame (Input::TypedText), Backspace removes the last character, and its label shows
// the text with a caret at the end that blinks on real time. Enter is the owner's to read
// (a popup's main button), so the field only edits.
#include "platform/core/component.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Text;

class TextField : public Component {
 public:
  // The caret shows for half of each period; seconds.
  static constexpr float CARET_PERIOD = 1.0f;

  Text* label = nullptr;   // shows the text and the caret; its rich text is turned off
  size_t maxBytes = 1024;  // longest text kept, bytes of whole UTF-8 characters
  bool focused = true;     // takes the typing
  std::vector<std::function<void(const std::string&)>> onValueChanged;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to maxBytes at a character boundary) without raising the listeners.
  void SetTextWithoutNotify(const std::string& text);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "TextField"; }

 private:
  void Show();
  std::string text_;
  float blink_ = 0.0f;  // seconds into the caret's period
};

// Appends typed characters to text: control characters and broken UTF-8 are left out, and a
// character that would take text past maxBytes is dropped with all after it.
void AppendTyped(std::string& text, const std::string& typed, size_t maxBytes);
// Removes the last UTF-8 character of text; false when it was empty.
bool RemoveLastCharacter(std::string& text);

}  // namespace platform

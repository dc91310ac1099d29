#pragma once
// The token balance in a top bar: a token and the count beside it, on a dark pill. The count
// reads Tokens::Count() when its scene starts and on every UpdateGachaTokenSignal, listening
// from creation to destruction.
//
//   BuildTokenCounter({.parent = topBar, .anchor = {1.0f, 1.0f}, .position = {-330.0f, -245.0f}});
#include "platform/core/component.h"

#include <glm/glm.hpp>

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

namespace hymnal {

class TokenCounter : public platform::Component {
 public:
  platform::Text* txtCount = nullptr;

  // Listener of UpdateGachaTokenSignal.
  void Refresh();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "TokenCounter"; }
};

struct TokenCounterDef {
  platform::Transform* parent = nullptr;
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};  // canvas pixels, of the pill's centre
};

// The object "tokenCounter" (pill) with the children "icon" and "txtTokens".
TokenCounter* BuildTokenCounter(const TokenCounterDef& def);

}  // namespace hymnal

#pragma once
// One entry of the mod list in the selection scene. Its object is named by the mod key, which
// is its identity everywhere. A click tints it as chosen and tells the scene, through three
// signals in this order: start the music preview, show the mod in the details panel, and
// return every other entry to its plain colours.
#include "platform/core/component.h"
#include "platform/render/texture.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace hymnal {

class SelectModItem : public platform::Component {
 public:
  // Colours (r, g, b, a) of the icon and the entry's background.
  static constexpr glm::vec4 CHOSEN_ICON{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 CHOSEN_BACKGROUND{1.0f, 0.82f, 0.0f, 1.0f};
  static constexpr glm::vec4 OTHER_ICON{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 OTHER_BACKGROUND{0.64f, 0.64f, 0.64f, 1.0f};

  platform::GameObject* imgNewSong = nullptr;  // "new" badge
  platform::GameObject* overlay = nullptr;     // lock overlay: the entry's second child
  platform::Image* icon = nullptr;             // the mod's icon
  float startTime = 0.0f;                      // music preview window; seconds
  float endTime = 0.0f;
  // What the icon shows: the picture, and its ink version that the chosen colour tints (the
  // picture when there is none).
  platform::SpritePtr plainIcon, chosenIcon;

  // The mod key (the object's name).
  const std::string& key() const;
  // The entry's background image (on its own object); null when it has none.
  platform::Image* background() const;

  // Bound to the entry's own button.
  void OnClick();
  // Listener of UpdateUISignal: the lock overlay and the "new" badge.
  void UpdateUI();
  // Listener of OnUnlockPlayPanelHide: every entry but the chosen one takes the plain colours
  // (every entry, when item is null: one of the player's own songs was chosen).
  void OnUnlockPlayPanelHide(SelectModItem* item);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "SelectModItem"; }

 private:
  void Tint(const glm::vec4& iconColour, const glm::vec4& backgroundColour);
};

}  // namespace hymnal

#pragma once
// "Quit Hymnal?": a popup with Quit (its main button, Enter) and Cancel (Escape). Quit ends the
// program through the engine's quit, so everything that saves on quitting does.
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace hymnal {

// Built hidden under parent; show it with SetActive(true).
platform::GameObject* BuildQuitPopup(platform::Transform* parent);

}  // namespace hymnal

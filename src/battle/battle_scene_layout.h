#pragma once
// Pieces of the battle scene's layout that other scenes and tests build too.
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace hymnal {

// A pooled battle note under parent: a 160-pixel rect with the NoteItem, its tail (drawn
// first, growing upwards from the centre) and its arrow, both animated by the note skin.
platform::GameObject* BuildNoteObject(platform::Transform* parent);

}  // namespace hymnal

#pragma once
// Releases the player's notes of a battle chart on a millisecond clock: at most one note a
// frame, each from the pool at its lane's anchor. Idle until StartSpawn, and again after the
// last note. While the battle is paused its clock stands still.
#include "charts/note.h"
#include "platform/core/component.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class AnimationSet;
class ObjectPool;
class Transform;
}  // namespace platform

namespace hymnal {

class NoteSpawnController : public platform::Component {
 public:
  std::vector<Note> listNotes;                                 // to release, sorted by time (ms)
  std::array<platform::Transform*, 4> listTrans{};             // lane anchors, by lane
  platform::ObjectPool* pool = nullptr;                        // the pool on this object
  bool startSpawn = false;                                     // notes remain to be released
  int noteIdx = 0;                                             // next note of listNotes
  float time = 0.0f;                                           // ms since StartSpawn
  std::shared_ptr<const platform::AnimationSet> NoteAnimator;  // of "Prefabs/Skin/NoteSkin"

  void StartSpawn(const std::vector<Note>& notes);
  // Releases one note now.
  void Spawn(const Note& note);
  // Tail length in canvas pixels of a note of chart length lengthMs: lengthMs * speed -
  // conv(120) when positive, else 0, and at most H.
  static float TailLength(float lengthMs);

  void Awake() override;
  void Update() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "NoteSpawnController"; }
};

}  // namespace hymnal

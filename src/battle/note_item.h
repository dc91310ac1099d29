#pragma once
// A falling battle note: it travels 2H down its lane in TimeToMove seconds of the spawner's
// lane clock, drawn each frame where that clock puts it. It becomes hittable 215 design pixels
// of travel (168 ms) before the hit line, is missed 210 (164 ms) after it, and releases a held
// long note by itself when the tail's far end reaches the line. It talks to the battle
// controller only through signals.
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class AnimationSet;
class Animator;
class ObjectPool;
}  // namespace platform

namespace hymnal {

class NoteSpawnController;

enum class NoteItemType : int { LONG = 0, SHORT = 1 };
enum class NoteItemStatus : int { MOVING = 0, CANEAT = 1, EATING = 2, MISS = 3, ATE = 4 };
// The four judgements of a press, best first.
enum class EatType : int { SICK = 0, GOOD = 1, BAD = 2, SHIT = 3 };

class NoteItem : public platform::Component {
 public:
  platform::Animator* arrow = nullptr;  // the arrow head
  platform::Animator* tail = nullptr;   // the hold tail; its rect's height is `length`
  NoteItemType type = NoteItemType::SHORT;
  NoteItemStatus status = NoteItemStatus::MOVING;
  int direct = 0;          // lane 0..3
  float duration = 0.0f;   // chart length, ms
  float length = 0.0f;     // tail height, canvas pixels
  std::string charToSwap;  // player character to show when the note becomes hittable; "" none

  // Where the note goes back to (the spawner's pool) and who hosts its travel routine (the
  // spawner: the routine then outlives the note's trips and idles while it waits in the
  // pool, so spawning allocates nothing). Without a host the note hosts it itself.
  platform::Handle<platform::ObjectPool> pool;
  platform::Handle<platform::Component> routineHost;
  // Whose lane clock places the note; without one the note runs on the frame clock.
  platform::Handle<NoteSpawnController> spawner;

  // Starts a trip from the lane anchor at lane time tripStartMs: lenght is the tail length in
  // pixels, dur the chart length in ms, anim the note skin's animation set.
  void SetData(int direct, float lenght, float dur, std::shared_ptr<const platform::AnimationSet> anim,
               const std::string& charToSwap, double tripStartMs);
  // The travel routine: one step a frame while a trip is under way, none while paused.
  platform::Routine Lerp();
  // The vertical offset from the lane anchor, canvas pixels (0 at the anchor, down negative).
  float position() const;
  // Puts the note at y now: its trip moves in time so that it goes on from there.
  void SetPosition(float y);
  // Lane time at which the note is on the hit line, ms.
  double lineTime() const;
  // Ms of lane time the hold's tail takes to pass the hit line (0 for a short note).
  double tailMs() const;
  // Ms after lineTime at which the note, unhit, counts as missed.
  double missAfterMs() const;
  // The lane clock now, ms.
  double laneNow() const;
  // Hittable from now on; raises the character swap the note carries.
  void MakeHittable();
  // Stops the trip and the note's tweens and parks it in its pool.
  void ReturnToPool();
  // Seconds travelled in the current trip.
  float elapsed() const { return elapsed_; }
  bool travelling() const { return travelling_; }

  void Awake() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "NoteItem"; }

 private:
  void Place();
  void CheckState();
  void EndOfTravel();

  int skin_ = 0;  // stored "note", read once
  std::array<std::string, 4> clickStates_, tailStates_;
  bool travelling_ = false;
  float elapsed_ = 0.0f;      // seconds
  double tripStartMs_ = 0.0;  // lane time of the note's departure from the anchor
  double ownClockMs_ = 0.0;   // the frame clock, without a spawner
  platform::RoutineHandle travel_;
};

}  // namespace hymnal

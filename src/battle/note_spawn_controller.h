#pragma once
// Releases the player's notes of a battle chart and keeps the lanes' clock. Each note is
// released when its place by time reaches the spawn line, every due note on the same frame, so
// a chord leaves together. Idle until StartSpawn, and again after the last note. While the
// battle is paused its clock stands still.
//
// The lane clock (ms) runs on the frame clock from the spawner's first frame. Once a music
// source plays it follows that source's playback position on the audio clock, smoothed
// between audio blocks so it moves every frame; a note of chart time T meets the hit line
// when the music plays T (plus the player's audio offset).
#include "charts/note.h"
#include "platform/core/component.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class AnimationSet;
class AudioSource;
class ObjectPool;
class Transform;
}  // namespace platform

namespace hymnal {

class NoteSpawnController : public platform::Component {
 public:
  // Largest gap between the lane clock and the music it follows that is smoothed away; a
  // larger one (a seek, a stall) is taken at once. ms.
  static constexpr double MAX_SLEW_MS = 100.0;
  // Part of the gap taken each frame.
  static constexpr double SLEW = 0.1;
  // Half the height of a note's arrow, canvas pixels.
  static constexpr float NOTE_HALF = 80.0f;

  std::vector<Note> listNotes;                                 // to release, sorted by time (ms)
  std::array<platform::Transform*, 4> listTrans{};             // lane anchors, by lane
  platform::ObjectPool* pool = nullptr;                        // the pool on this object
  platform::AudioSource* music = nullptr;                      // the clock follows it while it plays
  bool startSpawn = false;                                     // notes remain to be released
  int noteIdx = 0;                                             // next note of listNotes
  float time = 0.0f;                                           // the lane clock, ms
  double songZeroMs = 0.0;                                     // lane time at which chart time 0 sounds
  float audioOffsetMs = 0.0f;                                  // the player's audio offset, ms; later is positive
  std::shared_ptr<const platform::AnimationSet> NoteAnimator;  // the stored skin of NoteSkin
  // Canvas pixels below the anchors where the notes come into view, clear of the HUD. A note is
  // released when its leading edge reaches it, at the place its time gives: only where the
  // notes start moves, never their speed nor their moment on the hit line.
  float spawnLine = 0.0f;

  // Starts releasing notes; chart time 0 sounds leadInMs from now (when the music starts).
  void StartSpawn(const std::vector<Note>& notes, double leadInMs = 0.0);
  // Releases one note now, at the anchor: it meets the line one travel-to-line from now.
  void Spawn(const Note& note);
  // Lane time at which a note of chart time chartMs meets the hit line.
  double LineTime(float chartMs) const { return songZeroMs + chartMs + audioOffsetMs; }
  // Song time (ms, 0 when chart time 0 sounds) of the lane clock.
  double SongTime() const { return laneMs_ - songZeroMs; }
  // The lane clock at a moment of the engine's real-time clock (an input event's timestamp,
  // seconds): the frame's lane time moved by the real time between them. Exact between frames
  // while the clock runs; the frame's lane time while it stands still.
  double LaneTimeAt(double realtime) const;
  // Ms of lane time from a note's release at the anchor to the hit line, (H - 95) / speed.
  static double TravelToLineMs();
  // Ms of lane time from a note's start at the anchor to its release at the spawn line.
  double HiddenTravelMs() const;
  // Tail length in canvas pixels of a note of chart length lengthMs: lengthMs * speed -
  // conv(120) when positive, else 0, and at most H.
  static float TailLength(float lengthMs);

  void Awake() override;
  void Update() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "NoteSpawnController"; }

  // The lane clock at full precision; `time` shows it.
  double laneMs() const { return laneMs_; }

 private:
  void Release(const Note& note, double tripStartMs);
  void AdvanceClock();

  double laneMs_ = 0.0;
  double clockRealtime_ = 0.0;  // engine real time of the frame laneMs_ belongs to, seconds
  bool clockStarted_ = false;
};

}  // namespace hymnal

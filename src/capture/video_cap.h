#pragma once
// The section capture ("VideoCap"): a scene of its own, opened only from the command line, that
// performs the selected mod's opponent part section by section for screen recording. A lane key
// on the due note sings that note's slice (both tracks from the note's time for its length,
// ended on its own sample); Space starts or stops auto-play, which loops the sections for ever;
// M mutes and unmutes the background track (muted at entry); K and L change the mod. It keeps
// no progress, stores nothing and shows no popups; note and hit-effect skins are drawn at random
// on every visit. video_cap_layout.cpp builds the scene; objects carry the names of these fields.
#include "charts/note.h"
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioSource;
class GameObject;
class Transform;
}  // namespace platform

namespace hymnal {

class VideoCap : public platform::Component {
 public:
  static constexpr float MIN_SECTION_DELAY = 0.5f;  // s from a section's last tapped note to the next

  // ---- Scene references (set by the layout) -------------------------------------------
  platform::AudioSource* voice = nullptr;
  platform::AudioSource* inst = nullptr;               // no clip when the mod has no background track
  std::vector<platform::Animator*> listNoteNeedClick;  // one section's note buttons, each with a flash child
  platform::Transform* charHolder = nullptr;

  // ---- State --------------------------------------------------------------------------
  Song song;
  std::string songName;  // the chart key of the selected mod
  int currentSection = 0;
  int currentNoteIdx = 0;
  std::vector<Section> currentCharaterNotes;  // song.dadNotes
  Section currentListNotes;
  platform::Animator* charAnim = nullptr;
  float timePauseMusic = 0.0f;  // audio time (s) at which the tracks stop
  bool autoPlay = false;
  bool unlock = false;
  int noteIdx = 0;
  int effectId = 0;
  platform::GameObject* dadPrefab = nullptr;
  platform::Animator* dadAnim = nullptr;

  void Awake() override;
  void Update() override;

  void OnNoteClick(int direct);
  void NewOnNoteClick(int idx);
  void OnAutoPlayClick();
  void OnPauseClick();
  platform::Routine LoadNextSection(float delay);
  platform::Routine AutoPlayNextSection(float delay);
  // Hides every note button.
  void Reset();

  std::string DumpState() const override;
  const char* TypeName() const override { return "VideoCap"; }

 private:
  void LoadCharacter();
  void ShowSection();
  void ShowClickNoteEffect(int direct, int idx);
  // Both tracks from `from`, paused by the mixer on the sample at `until`.
  void PlaySlice(float from, float until);
  void PlayIdlePose();
};

}  // namespace hymnal

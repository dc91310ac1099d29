#pragma once
// The crowd capture ("VideoCapXX"): a scene of its own, opened only from the command line, that
// shows 1, 2, 5, 20 or 100 copies of the selected mod's opponent for screen recording. Each copy
// has its own audio source on the song, placed up to a second before the first note at random,
// and strikes the opponent's poses on its own audio clock, so the crowd sings slightly out of
// step. Space starts and stops the crowd, X changes its size (kept across reloads), K and L the
// mod. All copies play one shared clip: one file read and one decode for the whole crowd.
// video_cap_xx_layout.cpp builds the scene: five slot lists, each slot with its audio source.
#include "charts/note.h"
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioSource;
class Transform;
}  // namespace platform

namespace hymnal {

class VideoCapXX : public platform::Component {
 public:
  // ---- Scene references (set by the layout): each slot carries an audio source ---------
  std::vector<platform::Transform*> listx1, listx2, listx5, listx20, listx100;

  // The crowd size, one of 1, 2, 5, 20, 100; survives reloads of the scene.
  static inline int number = 1;

  Song song;
  std::string songName;                        // the mod key as it is
  Section listNotes;                           // every opponent note, sections joined in order
  std::vector<platform::Animator*> listAnim;   // by copy
  std::vector<int> listNoteIdx;                // by copy: its next note in listNotes
  std::vector<platform::Transform*> listChar;  // the slot list in use
  bool autoPlay = false;
  bool loaded = false;  // the chart, the figures and the clip are in place

  void Start() override;
  void Update() override;

  platform::Routine LoadBfAndBgMusic();
  void OnAutoPlayClick();
  void OnPauseClick();

  // The audio source of copy i (on its slot); null outside the list in use.
  platform::AudioSource* SourceOf(int i) const;

  std::string DumpState() const override;
  const char* TypeName() const override { return "VideoCapXX"; }

 private:
  std::vector<platform::Transform*>* SlotList(int size);
  void Reload();

  std::vector<platform::AudioSource*> sources_;  // of listChar, by slot
};

}  // namespace hymnal

#pragma once
// One entry of the player's own songs in the mod selection, under "Your songs". Its object is
// named by the song's own mod key ("imported " + id), so it never takes a catalogue key. It shows
// the title and the length, and a choice of the chart (easy / normal / hard); a tap on it, or
// on a difficulty, chooses it through the scene's controller.
#include "import/imported_songs.h"
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace platform {
class GameObject;
class Image;
class Transform;
}  // namespace platform

namespace hymnal {

class SelectModSceneController;

class ImportedSongItem : public platform::Component {
 public:
  // The chosen difficulty's face and the others'.
  static constexpr const char* DIFFICULTY_CHOSEN = "UI/button_yellow";
  static constexpr const char* DIFFICULTY_OTHER = "UI/button_grey";

  ImportedSongEntry song;
  int difficulty = 1;      // the chart played: 0 easy, 1 normal, 2 hard
  float startTime = 0.0f;  // music preview window; seconds
  float endTime = 0.0f;
  platform::Image* icon = nullptr;
  std::array<platform::Image*, 3> difficultyFaces{};  // easy, normal, hard
  SelectModSceneController* controller = nullptr;

  // The song's mod key (the object's name).
  const std::string& key() const;
  platform::Image* background() const;

  // Bound to the entry's own button: chooses it.
  void OnClick();
  // Bound to a difficulty's button: that chart, and the entry chosen.
  void OnDifficultyClick(int chosen);
  // The chosen colours (as a catalogue entry's) or the plain ones.
  void Tint(bool chosen);

  void Awake() override;
  void Start() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "ImportedSongItem"; }

 private:
  void ShowDifficulty();
};

// The title cut after `characters` UTF-8 characters, with an ellipsis, when it is longer.
std::string ShortTitle(const std::string& title, size_t characters);
// "3:07": a length in minutes and seconds.
std::string SongLength(double seconds);

// An entry for song at the end of content.
ImportedSongItem* BuildImportedSongItem(platform::Transform* content, const ImportedSongEntry& song,
                                        SelectModSceneController* controller);

}  // namespace hymnal

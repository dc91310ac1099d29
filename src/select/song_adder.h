#pragma once
// "Add a song" in the mod selection: imports a file dropped on the window, or one whose path
// is typed in its popup, on a thread of its own (ImportJob) while a popup shows the stage
// (decoding, analysing, writing) and how far it is. A song made is listed and chosen; a file
// refused says why, in one line, on a toast. The path is only ever opened as the file to import.
#include "platform/core/component.h"

#include <memory>
#include <string>

namespace platform {
class GameObject;
class Text;
class TextField;
class Transform;
}  // namespace platform

namespace hymnal {

class ImportJob;
class SelectModSceneController;

class SongAdder : public platform::Component {
 public:
  static constexpr const char* TYPE_A_PATH = "Type the path of an audio file";
  static constexpr const char* ONE_AT_A_TIME = "One song at a time: this one is still being added";
  // Characters a toast line takes before it wraps.
  static constexpr size_t TOAST_LINE = 30;

  platform::GameObject* popupAddSong = nullptr;    // the path's popup, hidden until shown
  platform::TextField* fldPath = nullptr;          // the typed path
  platform::GameObject* popupImporting = nullptr;  // shown while a song is being added
  platform::Text* txtFile = nullptr;               // the file's name
  platform::Text* txtStage = nullptr;              // "Analysing 40 %"
  platform::Transform* progressFill = nullptr;     // scaled across by the share done
  SelectModSceneController* controller = nullptr;

  // Bound to "Add a song": opens the popup with an empty field.
  void Show();
  // Bound to the popup's Add button (and Enter): imports the typed path.
  void OnAddClick();
  // Starts importing the file at path; a second file while one is being added is turned away.
  void Import(const std::string& path);
  bool importing() const { return job_ != nullptr; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "SongAdder"; }

 private:
  void ShowProgress();
  void Finish();
  std::unique_ptr<ImportJob> job_;
};

// A typed path as the file's path: surrounding spaces, and quotes around the whole, taken off.
std::string TypedPath(const std::string& typed);
// Text broken into lines of at most `width` characters at spaces (a longer word keeps its line).
std::string WrapLines(const std::string& text, size_t width);

// The adder, its two popups hidden, under parent.
SongAdder* BuildSongAdder(platform::Transform* parent, SelectModSceneController* controller);

}  // namespace hymnal

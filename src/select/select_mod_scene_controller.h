#pragma once
// The mod selection scene, the game's home screen: the details panel of the chosen mod (its
// upper-cased name and icon, the play or unlock button on a coloured panel), the music preview
// that loops over the chosen entry's window of the song, and the buttons that leave for the
// Play scene and the gacha. It learns of choices only through the entries' signals.
#include "platform/core/component.h"
#include "platform/render/texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Image;
class ScrollList;
class Slider;
class Text;
}  // namespace platform

namespace hymnal {

class ImportedSongItem;
class ReplayList;
class SongAdder;
class YourSongs;

class SelectModSceneController : public platform::Component {
 public:
  // Panel behind the buttons (r, g, b, a) by the chosen mod's lock state.
  static constexpr glm::vec4 PANEL_UNLOCKED{1.0f, 0.82f, 0.0f, 1.0f};
  static constexpr glm::vec4 PANEL_LOCKED{0.34f, 1.0f, 0.0f, 1.0f};
  // Where a granted unlock puts the panel; canvas pixels.
  static constexpr glm::vec2 PANEL_REST{0.0f, -100.0f};

  platform::GameObject* unlockPlayPanel = nullptr;  // panel (with an image) behind the buttons
  platform::GameObject* btnUnlock = nullptr;        // unlock by rewarded ad
  platform::GameObject* btnPlay = nullptr;          // start the chosen mod
  platform::Text* songNameTxt = nullptr;
  platform::Image* songIcon = nullptr;
  std::string selectedItem;                     // mod key of the chosen entry
  std::vector<platform::GameObject*> listItem;  // every entry, in list order
  platform::AudioSource* voice = nullptr;       // preview of the vocal track
  platform::AudioSource* inst = nullptr;        // preview of the instrumental track
  platform::Slider* sldTime = nullptr;          // preview progress over the window
  platform::ScrollList* modList = nullptr;      // the list; scrolled to keep the choice in view
  platform::GameObject* popupQuit = nullptr;    // "Quit Hymnal?", opened by Escape
  ReplayList* replayList = nullptr;             // the chosen mod's replays, opened by btnReplays
  platform::GameObject* btnReplays = nullptr;   // hidden while an imported song is chosen
  YourSongs* yourSongs = nullptr;               // the player's own songs, after the catalogue's
  SongAdder* songAdder = nullptr;               // "Add a song"

  // Listener of OnSelectModItemClick.
  void OnSelectModClick(const std::string& songName, const platform::SpritePtr& icon);
  // Listener of OnModItemPlayBgMusic.
  void OnPlayBgMusic(const std::string& songName, float startTime, float endTime);
  // Buttons.
  void OnUnlockClick();
  void OnPlayClick();
  void OnGachaClick();
  // Opens the list of the chosen mod's replays.
  void OnReplaysClick();
  // An imported song's entry was chosen: it is handed over (GameConfig::SelectingImportedSong
  // and SelectingImportedDifficulty) for PLAY, shown in the details and previewed.
  void OnImportedSongClick(ImportedSongItem* item);
  // A song was added: the list shows it, chosen.
  void OnSongImported(const std::string& id);
  // The chosen imported song's entry; null while a catalogue mod is chosen.
  ImportedSongItem* ChosenImportedSong() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  // The preview stands still while the game is not in front and plays on when it returns.
  void OnApplicationPause(bool paused) override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "SelectModSceneController"; }

 private:
  // What a granted unlock ad does.
  void GrantUnlock();
  // Escape asks before quitting, Up/Down choose the entry above or below, Enter/Space press the
  // button shown (PLAY or UNLOCK).
  void HandleKeys();
  // Chooses the shown entry `step` places from the chosen one in list order (the catalogue's,
  // then the player's own songs), as a tap on it does.
  void ChooseNeighbour(int step);
  // The details panel and the play panel for the chosen entry.
  void ShowChosen(const std::string& name, const platform::SpritePtr& icon, bool unlocked);
  // The index of selectedItem in GameConfig::listSong into SelectingModId (kept when absent).
  void SelectChosenMod();
  static void LoadScene(const std::string& sceneName);

  bool scrollToChoice_ = false;  // bring the chosen entry into view at the next frame
  bool previewHeld_ = false;     // the preview was playing when the game lost the front
  std::string previewSong_;      // the imported song previewing, "" for a catalogue mod's
};

}  // namespace hymnal

#pragma once
// The player's own songs in the mod list: after the catalogue's entries, the heading
// "Your songs" with the "Add a song" button, then one entry per imported song in import order
// (or a hint when there is none). The entries come from the data folder's imported-songs
// list, never from the catalogue's lists.
#include "platform/core/component.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace hymnal {

class ImportedSongItem;
class SelectModSceneController;

class YourSongs : public platform::Component {
 public:
  static constexpr const char* HEADING = "Your songs";
  static constexpr const char* NO_SONGS = "Drop an audio file on the window, or tap Add a song";

  platform::Transform* content = nullptr;      // the mod list's content
  platform::GameObject* txtNoSongs = nullptr;  // the hint shown while there is no song
  SelectModSceneController* controller = nullptr;

  // The entries shown, in list order.
  std::vector<ImportedSongItem*> Items() const;
  ImportedSongItem* Find(const std::string& id) const;
  // Lists the songs of the data folder again, after the heading. A hand-over naming a song that
  // is no longer there is cleared.
  void Reload();

  void Awake() override;
  const char* TypeName() const override { return "YourSongs"; }
};

// The heading (its object is "yourSongs"), the hint and the entries at the end of content.
YourSongs* BuildYourSongs(platform::Transform* content, SelectModSceneController* controller,
                          const std::function<void()>& onAddSong);

}  // namespace hymnal

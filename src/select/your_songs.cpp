/*
 * Builds the section for the player's own songs in the mod list and refills it from the songs
 * saved in the data folder. The builder makes the heading, button and hint, puts the component on
 * the heading and sets its fields before the first reload, which reads them all. Entries are not
 * kept in a member but looked up among the content's children on each call, so the object tree is
 * the record of what is shown.
 */
#include "select/your_songs.h"

#include "config/game_config.h"
#include "import/imported_songs.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/util/assert.h"
#include "select/imported_song_item.h"
#include "shell/ui_kit.h"

#include <algorithm>

namespace hymnal {
namespace {

constexpr glm::vec2 HEADING_SIZE{960.0f, 120.0f};
constexpr glm::vec2 ADD_SIZE{340.0f, 96.0f};

}  // namespace

void YourSongs::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(content), HYMNAL_REF(txtNoSongs), HYMNAL_REF(controller));
}

// The content also holds the heading, the hint and other rows, so children without an
// ImportedSongItem are skipped. The activeSelf test leaves out entries that Reload has switched
// off but that exist until the frame ends.
std::vector<ImportedSongItem*> YourSongs::Items() const {
  std::vector<ImportedSongItem*> items;
  for (platform::Transform* child : content->children())
    if (auto* item = child->gameObject()->GetComponent<ImportedSongItem>();
        item && child->gameObject()->activeSelf())
      items.push_back(item);
  return items;
}

// Null when no shown entry has the id; if two share it, the first in list order is returned.
ImportedSongItem* YourSongs::Find(const std::string& id) const {
  for (ImportedSongItem* item : Items())
    if (item->song.id == id) return item;
  return nullptr;
}

void YourSongs::Reload() {
  // Items returns a vector of its own, so switching entries off here does not disturb the loop.
  for (ImportedSongItem* item : Items()) {
    item->gameObject()->SetActive(false);  // out of the list now, gone at the frame's end
    platform::GameObject::Destroy(item->gameObject());
  }
  const std::vector<ImportedSongEntry> songs = LoadImportedSongs(platform::Engine::Current().dataDir());
  for (const ImportedSongEntry& song : songs) BuildImportedSongItem(content, song, controller);
  txtNoSongs->SetActive(songs.empty());
  // A hand-over that is still in the fresh list is left alone, so a reload does not lose the
  // pending choice.
  const std::string& handedOver = GameConfig::SelectingImportedSong;
  if (!handedOver.empty() &&
      std::none_of(songs.begin(), songs.end(), [&](const ImportedSongEntry& s) { return s.id == handedOver; }))
    GameConfig::SelectingImportedSong.clear();
}

YourSongs* BuildYourSongs(platform::Transform* content, SelectModSceneController* controller,
                          const std::function<void()>& onAddSong) {
  using namespace platform;
  GameObject* heading =
      ui::Panel({.name = "yourSongs", .parent = content, .anchor = {0.5f, 1.0f}, .size = HEADING_SIZE});
  ui::Text({.name = "txtHeading",
            .parent = heading->transform(),
            .text = YourSongs::HEADING,
            .anchor = {0.0f, 0.5f},
            .position = {20.0f, 0.0f},
            .size = {560.0f, 100.0f},
            .pivot = {0.0f, 0.5f},
            .fontSize = 60.0f,
            .colour = ui::GOLD,
            .alignment = TextAlign::Left,
            .bold = true});
  // The x offset is -340 * 0.5 - 10 = -180 from the heading's right edge, and the label's box is
  // 320 by 86, the button less 20 by 10.
  ui::WideButton({.name = "btnAddSong",
                  .parent = heading->transform(),
                  .sprite = "UI/button_green",
                  .caption = "Add a song",
                  .anchor = {1.0f, 0.5f},
                  .position = {-ADD_SIZE.x * 0.5f - 10.0f, 0.0f},
                  .size = ADD_SIZE,
                  .captionStyle = {.name = "label",
                                   .position = {0.0f, 3.0f},
                                   .size = ADD_SIZE - glm::vec2(20.0f, 10.0f),
                                   .fontSize = 44.0f,
                                   .bold = true},
                  .bounce = true,
                  .onClick = onAddSong});
  platform::Text* hint = ui::Text({.name = "txtNoSongs",
                                   .parent = content,
                                   .text = YourSongs::NO_SONGS,
                                   .anchor = {0.5f, 1.0f},
                                   .size = {940.0f, 110.0f},
                                   .fontSize = 40.0f,
                                   .colour = ui::MUTED});
  auto* songs = heading->AddComponent<YourSongs>();
  songs->content = content;
  songs->txtNoSongs = hint->gameObject();
  songs->controller = controller;
  songs->Reload();
  return songs;
}

}  // namespace hymnal

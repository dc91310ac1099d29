/*
 * Builds and runs the list entry of an imported song. BuildImportedSongItem creates the parts and
 * fills the component's fields while Awake is held back, so Awake finds them set. After that a
 * click on the entry or on a difficulty ends in OnClick, which redraws the difficulty faces and
 * reports to the controller; Start takes the same path to restore the last choice. The difficulty
 * is an index from 0 to 2, shared by DIFFICULTIES and the faces.
 */
#include "select/imported_song_item.h"

#include "config/game_config.h"
#include "import/chart_builder.h"
#include "import/imported_selection.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "select/select_mod_item.h"
#include "select/select_mod_scene_controller.h"
#include "shell/ui_kit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hymnal {
namespace {

// Entry pixels, as the catalogue's entries.
constexpr glm::vec2 ENTRY_SIZE{960.0f, 156.0f};
constexpr float ICON = 132.0f;
// The title's box starts here and is 960 - 190 - 30 = 740 wide, so it ends 30 short of the entry's
// right edge.
constexpr float TEXT_LEFT = 190.0f;
constexpr glm::vec2 DIFFICULTY_SIZE{150.0f, 60.0f};
constexpr float DIFFICULTY_LEFT = 400.0f;  // the first difficulty's centre from the entry's left
// The centres fall at 400, 566 and 732, and buttons 150 wide leave 16 between neighbours. The
// first begins at 325, just past the length text, which runs from 190 to 320.
constexpr float DIFFICULTY_STEP = 166.0f;
constexpr size_t TITLE_CHARACTERS = 26;  // what one line of the entry holds

}  // namespace

// Counts UTF-8 characters, not bytes: continuation bytes, 10xxxxxx, are skipped, so the cut falls
// at the first byte of a character and never splits one.
std::string ShortTitle(const std::string& title, size_t characters) {
  size_t count = 0;
  for (size_t i = 0; i < title.size(); ++i) {
    if ((static_cast<uint8_t>(title[i]) & 0xC0) == 0x80) continue;  // inside a character
    // The test fires on the first character too many. With a limit of 3, "abc" comes back whole
    // and "abcd" becomes "abc" and the ellipsis, one character over the limit.
    if (count++ == characters) return title.substr(0, i) + "\u2026";
  }
  return title;
}

std::string SongLength(double seconds) {
  // Rounded before it is split, so 59.6 seconds gives "1:00" and not "0:60". Negative lengths show
  // as "0:00".
  const int s = std::max(0, static_cast<int>(std::lround(seconds)));
  return fmt::format("{}:{:02}", s / 60, s % 60);
}

// The object's name doubles as the key: the builder sets it to IMPORTED_KEY_PREFIX and the song's
// id, so renaming the object changes the key.
const std::string& ImportedSongItem::key() const { return gameObject()->name; }

platform::Image* ImportedSongItem::background() const { return gameObject()->GetComponent<platform::Image>(); }

void ImportedSongItem::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(icon), HYMNAL_REF(controller));
  ShowDifficulty();
}

void ImportedSongItem::Start() {
  // The song last chosen is chosen again on arrival, at the chart it was played at.
  if (song.id != GameConfig::SelectingImportedSong) return;
  // Set before OnClick, which draws the faces from it. The clamp keeps a stored value outside 0..2
  // from leaving all three faces unchosen.
  difficulty = std::clamp(GameConfig::SelectingImportedDifficulty, 0, 2);
  OnClick();
}

void ImportedSongItem::OnClick() {
  ShowDifficulty();
  controller->OnImportedSongClick(this);
}

void ImportedSongItem::OnDifficultyClick(int chosen) {
  // The same clamp as in Start, so that both ways in keep the index valid.
  difficulty = std::clamp(chosen, 0, 2);
  OnClick();
}

// Only the background tells the chosen entry from the others; an object without an Image is left
// as it is.
void ImportedSongItem::Tint(bool chosen) {
  icon->color = SelectModItem::OTHER_ICON;  // a picture of its own colours, chosen or not
  if (platform::Image* back = background())
    back->color = chosen ? SelectModItem::CHOSEN_BACKGROUND : SelectModItem::OTHER_BACKGROUND;
}

// Sets all the faces, not just the new one, so the one chosen before goes back to its plain
// sprite. Empty slots are skipped.
void ImportedSongItem::ShowDifficulty() {
  for (size_t d = 0; d < difficultyFaces.size(); ++d)
    if (platform::Image* face = difficultyFaces[d])
      face->sprite =
          platform::Resources::Get().LoadSprite(int(d) == difficulty ? DIFFICULTY_CHOSEN : DIFFICULTY_OTHER);
}

std::string ImportedSongItem::DumpState() const {
  return nlohmann::json{{"id", song.id},
                        {"title", song.title},
                        {"difficulty", DifficultyName(DIFFICULTIES[std::clamp(difficulty, 0, 2)])},
                        {"startTime", startTime},
                        {"endTime", endTime}}
      .dump();
}

ImportedSongItem* BuildImportedSongItem(platform::Transform* content, const ImportedSongEntry& song,
                                        SelectModSceneController* controller) {
  using namespace platform;
  // Built after the scene too (a new import): the parts wake once they are all in place.
  World::Current().BeginDeferredAwake();
  // The hits flag is set because the entry itself is a button, beside the three difficulty buttons
  // inside it.
  GameObject* o = ui::Panel({.name = IMPORTED_KEY_PREFIX + song.id,
                             .parent = content,
                             .sprite = "UI/entry_tint",
                             .colour = SelectModItem::OTHER_BACKGROUND,
                             .anchor = {0.5f, 1.0f},
                             .size = ENTRY_SIZE,
                             .hits = true});
  auto* button = o->AddComponent<Button>();
  Image* icon = ui::Image({.name = "icon",
                           .parent = o->transform(),
                           .sprite = "UI/music_on",
                           .anchor = {0.0f, 0.5f},
                           .position = {96.0f, 0.0f},
                           .size = {ICON, ICON},
                           .colour = SelectModItem::OTHER_ICON,
                           .preserveAspect = true});
  // One line: a long title is cut short, and what still does not fit is clipped.
  GameObject* line = ui::Panel({.name = "name",
                                .parent = o->transform(),
                                .anchor = {0.0f, 0.5f},
                                .position = {TEXT_LEFT, 36.0f},
                                .size = {ENTRY_SIZE.x - TEXT_LEFT - 30.0f, 64.0f},
                                .pivot = {0.0f, 0.5f}});
  line->AddComponent<RectMask>();
  Text* title = ui::Text({.name = "txtName",
                          .parent = line->transform(),
                          .text = ShortTitle(song.title, TITLE_CHARACTERS),
                          .anchor = {0.0f, 0.5f},
                          .size = {ENTRY_SIZE.x - TEXT_LEFT - 30.0f, 64.0f},
                          .pivot = {0.0f, 0.5f},
                          .fontSize = 44.0f,
                          .colour = ui::INK,
                          .alignment = TextAlign::Left,
                          .bold = true});
  title->richText = false;  // the player's own title, shown as it is
  ui::Text({.name = "txtLength",
            .parent = o->transform(),
            .text = SongLength(song.seconds),
            .anchor = {0.0f, 0.5f},
            .position = {TEXT_LEFT, -34.0f},
            .size = {130.0f, 60.0f},
            .pivot = {0.0f, 0.5f},
            .fontSize = 38.0f,
            .colour = ui::INK,
            .alignment = TextAlign::Left});

  // Added before the difficulty buttons because their callbacks need a handle to it. Its
  // references are still unset here, which the assertion in Awake would not accept without the
  // deferral.
  auto* item = o->AddComponent<ImportedSongItem>();
  GameObject* choice = ui::Panel({.name = "difficulty", .parent = o->transform(), .stretch = true});
  for (int d = 0; d < 3; ++d) {
    // A handle and not a raw pointer: the callback asks for the item at the click and does nothing
    // when Get returns null. d is captured by value, so each button keeps its own index.
    platform::Handle<ImportedSongItem> self(item);
    GameObject* face = ui::WideButton({.name = std::string(DifficultyName(DIFFICULTIES[d])),
                                       .parent = choice->transform(),
                                       .sprite = ImportedSongItem::DIFFICULTY_OTHER,
                                       .caption = std::string(DifficultyName(DIFFICULTIES[d])),
                                       .anchor = {0.0f, 0.5f},
                                       .position = {DIFFICULTY_LEFT + DIFFICULTY_STEP * float(d), -34.0f},
                                       .size = DIFFICULTY_SIZE,
                                       .captionStyle = {.name = "label",
                                                        .position = {0.0f, 2.0f},
                                                        .size = DIFFICULTY_SIZE - glm::vec2(12.0f, 6.0f),
                                                        .fontSize = 32.0f,
                                                        .bold = true},
                                       .onClick = [self, d] {
                                         if (ImportedSongItem* entry = self.Get()) entry->OnDifficultyClick(d);
                                       }});
    // Stored at the index its callback passes on, which is the one ShowDifficulty compares with
    // difficulty.
    item->difficultyFaces[size_t(d)] = face->GetComponent<Image>();
  }
  item->song = song;
  item->startTime = static_cast<float>(song.previewStart);
  item->endTime = static_cast<float>(song.previewEnd);
  item->icon = icon;
  item->controller = controller;
  platform::Handle<ImportedSongItem> self(item);
  button->AddListener([self] {
    if (ImportedSongItem* entry = self.Get()) entry->OnClick();
  });
  // Has to follow the assignments above: Awake asserts icon and controller and draws the faces. A
  // return added between Begin and End would skip this call.
  World::Current().EndDeferredAwake();
  return item;
}

}  // namespace hymnal

/*
 * Builds one hidden popup for the scene and refills it for each mod it is opened with. Show drops
 * the old rows, reads the mod's replays from the folder and makes a button for each; a tap hands
 * that row's file path to WatchReplay. BuildReplayList must run first, since Show and RowCount use
 * the list it wires up.
 */
#include "select/replay_list.h"

#include "platform/core/game_object.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"
#include "replay/replay_folder.h"
#include "replay/replay_queue.h"
#include "shell/ui_kit.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace hymnal {
namespace {

// Card pixels.
constexpr glm::vec2 CARD_SIZE{940.0f, 1560.0f};
constexpr glm::vec2 LIST_SIZE{880.0f, 1080.0f};
constexpr float LIST_Y = -10.0f;  // the list's centre above the card's
// Measured from the card's centre: 1560 / 2 - 100 = 680, which puts the mod's key at 590. The list
// spans -550 to 530, so it fits between that line and the Close button at -660.
constexpr float TITLE_Y = CARD_SIZE.y * 0.5f - 100.0f;
constexpr float MOD_Y = TITLE_Y - 90.0f;
constexpr glm::vec2 ROW_SIZE{820.0f, 100.0f};

const char* RowSprite(ReplayResult result) {
  switch (result) {
    case ReplayResult::Won: return "UI/button_green";
    case ReplayResult::Lost: return "UI/button_red";
    case ReplayResult::Left: return "UI/button_grey";
  }
  // A value outside the three named results gets the grey face too.
  return "UI/button_grey";
}

}  // namespace

// Accuracy is stored as a fraction, so 0.934 reads "93.4 %". When the counts add up to 0 nothing
// was judged, and "no notes" stands in for a percentage.
std::string ReplayRowCaption(const Replay& replay) {
  std::string result = ReplayResultName(replay.result);
  // toupper is undefined for negative values, hence the cast through unsigned char.
  result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  int judged = 0;
  for (int count : replay.counts) judged += count;
  const std::string accuracy = judged == 0 ? "no notes" : fmt::format("{:.1f} %", replay.accuracy * 100.0);
  return fmt::format("{}   {}   {}", result, accuracy, ShownReplayDate(replay.date));
}

void ReplayList::Show(const std::string& modKey) {
  using namespace platform;
  Transform* content = list->content;
  // Runs from the last child down, so the indices still to visit hold even if a child leaves the
  // list.
  for (int i = content->childCount() - 1; i >= 0; --i) {
    GameObject* row = content->GetChild(i)->gameObject();
    row->SetActive(false);  // out of the layout now, gone at the frame's end
    GameObject::Destroy(row);
  }
  const auto entries = ReplayFolder::ListForMod(ReplayFolder::Path(), modKey);
  for (const ReplayFolder::Entry& entry : entries) {
    // A copy of its own, because the row's click handler outlives the entries, which end with this
    // call.
    const std::string path = entry.path;
    ui::WideButton({.name = std::filesystem::path(path).stem().string(),
                    .parent = content,
                    .sprite = RowSprite(entry.replay.result),
                    .caption = ReplayRowCaption(entry.replay),
                    .anchor = {0.5f, 1.0f},
                    .size = ROW_SIZE,
                    .captionStyle = {.name = "label",
                                     .position = {0.0f, 3.0f},
                                     .size = {ROW_SIZE.x - 40.0f, ROW_SIZE.y - 10.0f},
                                     .fontSize = 42.0f,
                                     .bold = true},
                    .onClick = [this, path] { OnReplayItemClick(path); }});
  }
  // The scroll offset belongs to the list, not its rows, so it is reset here or the previous mod's
  // position would carry over.
  list->SetNormalizedPosition(0.0f);
  if (txtMod) txtMod->SetText(modKey);
  if (txtEmpty) txtEmpty->gameObject()->SetActive(entries.empty());
  popup->SetActive(true);
}

// The popup closes only once the replay was accepted; on failure it stays open and another row can
// be tapped.
void ReplayList::OnReplayItemClick(const std::string& path) {
  if (WatchReplay(path)) popup->SetActive(false);
}

// Rows replaced by Show remain children until the frame ends, so counting just the active ones
// gives the right number straight after a refill.
int ReplayList::RowCount() const {
  int rows = 0;
  for (int i = 0; i < list->content->childCount(); ++i)
    rows += list->content->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
  return rows;
}

ReplayList* BuildReplayList(platform::Transform* parent) {
  using namespace platform;
  ui::PopupStyle style;
  style.cardSize = CARD_SIZE;
  style.titlePosition = {0.0f, TITLE_Y};
  style.linePosition = {0.0f, MOD_Y};
  style.lineFontSize = 46.0f;
  style.ok.caption = "Close";
  style.ok.sprite = "UI/button_blue";
  style.ok.position = {0.0f, -CARD_SIZE.y * 0.5f + 120.0f};
  // The close handler is needed before the popup exists, so it captures this shared slot, which is
  // filled as soon as the root is known. Capturing root itself is impossible at that point.
  auto shown = std::make_shared<GameObject*>(nullptr);  // the popup, once made
  ui::PopupParts parts = ui::Popup({.name = "popupReplays",
                                    .parent = parent,
                                    .title = "Replays",
                                    .line = "",
                                    .icon = "",
                                    .onOk = [shown] { (*shown)->SetActive(false); },
                                    .style = style});
  GameObject* root = parts.root;
  *shown = root;
  auto* r = root->AddComponent<ReplayList>();
  r->popup = root;
  // Found by name: the popup's line must keep the name "txtLine", or the mod's key has nowhere to
  // go.
  r->txtMod = parts.card->Find("txtLine")->gameObject()->GetComponent<Text>();
  GameObject* area = ui::Panel({.name = "replayList",
                                .parent = parts.card,
                                .colour = glm::vec4(0.0f, 0.0f, 0.0f, 0.3f),
                                .position = {0.0f, LIST_Y},
                                .size = LIST_SIZE,
                                .hits = true});
  area->AddComponent<RectMask>();
  r->list = area->AddComponent<ScrollList>();
  r->list->spacing = 14.0f;
  r->list->padding = 18.0f;
  r->list->content = ui::Panel({.name = "content", .parent = area->transform()})->transform();
  // A child of the card, not of the list's content, so clearing the rows leaves it alone and
  // RowCount does not count it.
  r->txtEmpty = ui::Text({.name = "txtEmpty",
                          .parent = parts.card,
                          .text = "No replays of this mod yet:\nplay its battle to make one",
                          .position = {0.0f, LIST_Y},
                          .size = {LIST_SIZE.x - 40.0f, 200.0f},
                          .fontSize = 44.0f,
                          .colour = ui::MUTED});
  // Hidden last, once everything is wired; Show turns it on.
  root->SetActive(false);
  return r;
}

}  // namespace hymnal

/*
 * Takes an audio file's path, typed in a popup or dropped on the window, and turns it into one of
 * the player's own songs through an ImportJob. Both ways meet in Import, which starts the job and
 * swaps the path popup for a progress popup. From then on Update polls the job each frame, redraws
 * the bar and hands over to Finish once it is done. A non-null job_ is the mark of an import under
 * way, and it limits the adder to one at a time. A finished song goes to the scene controller by
 * id, while a refusal ends in a toast.
 */
#include "select/song_adder.h"

#include "import/import_job.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "select/select_mod_scene_controller.h"
#include "shell/popup_keys.h"
#include "shell/toast.h"
#include "shell/ui_kit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace hymnal {
namespace {

// Card pixels.
constexpr glm::vec2 CARD_SIZE{940.0f, 760.0f};
constexpr glm::vec2 BUTTON_SIZE{340.0f, 128.0f};
// Add sits at -200 and Cancel at 200; being 340 wide, they leave a gap of 60 between them.
constexpr float BUTTON_X = 200.0f;
constexpr float BUTTON_Y = -250.0f;
// Size of the bar's background and of the full fill, so ShowProgress and the built bar agree on
// what 100 % is.
constexpr glm::vec2 BAR_SIZE{760.0f, 36.0f};
// How long a refusal stays on screen; seconds.
constexpr float REFUSAL_SECONDS = 6.0f;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// as one.
size_t Characters(const std::string& s) {
  return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// A path that ends in a separator has no filename part; the whole path is then returned, so the
// name shown isn't blank.
std::string FileName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

}  // namespace

std::string TypedPath(const std::string& typed) {
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string path = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  // Quotes go only as a matching pair. The size check keeps a lone quote from counting as both
  // ends of one; an empty pair yields "", which OnAddClick refuses like blank input.
  if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front())
    path = path.substr(1, path.size() - 2);
  return path;
}

// Greedy wrap at spaces, with width in characters rather than bytes. At width 5, "aa bb cc"
// becomes "aa bb" and "cc": the first two words take exactly 5, the third would make 8. A word
// longer than the width is not split and overruns its line.
std::string WrapLines(const std::string& text, size_t width) {
  std::string out, line;
  size_t start = 0;
  // The last word sets start to size + 1, which ends the loop; an empty text makes one pass and
  // returns "".
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
      out += line + "\n";
      line = word;
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  return out + line;
}

void SongAdder::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(popupAddSong), HYMNAL_REF(fldPath), HYMNAL_REF(popupImporting),
                     HYMNAL_REF(txtFile), HYMNAL_REF(txtStage), HYMNAL_REF(progressFill), HYMNAL_REF(controller));
}

void SongAdder::Show() {
  fldPath->SetTextWithoutNotify("");
  popupAddSong->SetActive(true);
}

void SongAdder::OnAddClick() {
  const std::string path = TypedPath(fldPath->text());
  if (path.empty()) {
    Toast::Show(TYPE_A_PATH);
    return;
  }
  Import(path);
}

void SongAdder::Import(const std::string& path) {
  // Refused before the popup is touched, so a typed path stays in its field. Of several files
  // dropped in one frame, the first starts and the others end here.
  if (job_) {
    Toast::Show(WrapLines(ONE_AT_A_TIME, TOAST_LINE));
    return;
  }
  popupAddSong->SetActive(false);
  platform::Log::Info("select", "adding the song {}", path);
  job_ = std::make_unique<ImportJob>(path, platform::Engine::Current().dataDir());
  txtFile->SetText(FileName(path));
  // ShowProgress reads job_, so it must follow the job's creation; filling the texts before the
  // popup opens keeps the previous song's from showing.
  ShowProgress();
  popupImporting->SetActive(true);
}

void SongAdder::Update() {
  // A file dropped while this scene is in front is the song to add, with or without the popup.
  for (const std::string& dropped : platform::Input::DroppedFiles()) Import(dropped);
  if (!job_) return;
  ShowProgress();
  // Comes last because Finish empties job_, which ShowProgress dereferences.
  if (job_->done()) Finish();
}

void SongAdder::ShowProgress() {
  std::string stage = ImportStageName(job_->stage());
  stage[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(stage[0])));
  const double share = std::clamp(job_->share(), 0.0, 1.0);
  // The percentage is cut, not rounded: a share of 0.999 still reads 99 %.
  txtStage->SetText(fmt::format("{} {} %", stage, static_cast<int>(share * 100.0)));
  // The three stages fill the bar in turn.
  const float done = (static_cast<float>(job_->stage()) + static_cast<float>(share)) / 3.0f;
  // With stage value 1 and share 0.5, done is 1.5 / 3 = 0.5, so the fill is 380 of 760 pixels
  // wide.
  progressFill->SetSizeDelta({BAR_SIZE.x * done, BAR_SIZE.y});
}

void SongAdder::Finish() {
  // Taking the job out of job_ stops Update's polling and lets a new import start. The local owner
  // keeps the job alive while result refers into it, and frees it on either return.
  std::unique_ptr<ImportJob> job = std::move(job_);
  popupImporting->SetActive(false);
  const ImportResult& result = job->result();
  if (!result.song) {
    platform::Log::Warn("select", "{}: not added: {}", job->file(), result.error);
    Toast::Show(WrapLines(FileName(job->file()) + ": " + result.error, TOAST_LINE), REFUSAL_SECONDS);
    return;
  }
  Toast::Show(WrapLines("Added \"" + result.song->title + "\"", TOAST_LINE));
  // The controller hands the song over for play and reloads the list, where the new entry chooses
  // itself.
  controller->OnSongImported(result.song->id);
}

void SongAdder::OnDestroy() {
  // Leaving (or quitting) while a song is being added waits for it: the song is written whole.
  job_.reset();
}

std::string SongAdder::DumpState() const {
  return nlohmann::json{{"importing", job_ != nullptr}, {"file", job_ ? job_->file() : ""}}.dump();
}

SongAdder* BuildSongAdder(platform::Transform* parent, SelectModSceneController* controller) {
  using namespace platform;
  GameObject* o = GameObject::CreateUI("SongAdder", parent);
  auto* adder = o->AddComponent<SongAdder>();
  adder->controller = controller;

  // The path's popup: Add (Enter) and Cancel (Escape).
  ui::PopupStyle style;
  style.cardSize = CARD_SIZE;
  style.titlePosition = {0.0f, 270.0f};
  style.linePosition = {0.0f, 130.0f};
  style.lineSize = {860.0f, 130.0f};
  style.lineFontSize = 44.0f;
  style.ok.caption = "Add";
  style.ok.position = {-BUTTON_X, BUTTON_Y};
  style.ok.size = BUTTON_SIZE;
  style.cancel.caption = "Cancel";
  style.cancel.position = {BUTTON_X, BUTTON_Y};
  style.cancel.size = BUTTON_SIZE;
  // The handler holds only the adder's pointer and reads fldPath when clicked, so the field can be
  // assigned after the popup is built.
  ui::PopupParts parts = ui::Popup({.name = "popupAddSong",
                                    .parent = parent,
                                    .title = "Add a song",
                                    .line = "Drop an audio file on the window,\nor type its path:",
                                    .icon = "",
                                    .onOk = [adder] { adder->OnAddClick(); },
                                    .style = style});
  adder->popupAddSong = parts.root;
  adder->fldPath = ui::TextField(
      {.name = "fldPath", .parent = parts.card, .position = {0.0f, -20.0f}, .size = {860.0f, 100.0f}});

  // The progress popup: no button; its keys hold the scene's while the song is being added.
  ui::PopupStyle busy;
  busy.cardSize = {940.0f, 560.0f};
  busy.titlePosition = {0.0f, 180.0f};
  busy.linePosition = {0.0f, 70.0f};
  busy.lineSize = {860.0f, 80.0f};
  busy.lineFontSize = 44.0f;
  ui::PopupParts progress = ui::Popup({.name = "popupImporting",
                                       .parent = parent,
                                       .title = "Adding a song",
                                       .line = "",
                                       .icon = "",
                                       .style = busy});
  PopupKeys::Attach(progress.root, nullptr);
  adder->popupImporting = progress.root;
  // The popup's own line, built empty, shows the file name; this lookup relies on ui::Popup naming
  // it "txtLine".
  adder->txtFile = progress.card->Find("txtLine")->gameObject()->GetComponent<Text>();
  // A file name may contain markup characters such as "<b>"; they are shown as they are.
  adder->txtFile->richText = false;
  adder->txtStage = ui::Text({.name = "txtStage",
                              .parent = progress.card,
                              .position = {0.0f, -40.0f},
                              .size = {860.0f, 80.0f},
                              .fontSize = 48.0f,
                              .colour = ui::GOLD,
                              .bold = true});
  Image* bar = ui::Image({.name = "progress",
                          .parent = progress.card,
                          .sprite = "UI/slider_back",
                          .position = {0.0f, -150.0f},
                          .size = BAR_SIZE});
  // Anchored and pivoted at the bar's left edge, so a growing width extends the fill to the right
  // only.
  adder->progressFill = ui::Image({.name = "fill",
                                   .parent = bar->gameObject()->transform(),
                                   .sprite = "UI/slider_fill",
                                   .anchor = {0.0f, 0.5f},
                                   .size = {0.0f, BAR_SIZE.y},
                                   .pivot = {0.0f, 0.5f},
                                   .colour = {1.0f, 0.82f, 0.0f, 1.0f}})
                            ->gameObject()
                            ->transform();
  return adder;
}

}  // namespace hymnal

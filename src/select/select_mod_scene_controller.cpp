#include "select/select_mod_scene_controller.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "import/imported_selection.h"
#include "platform/analytics/analytics.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "select/imported_song_item.h"
#include "select/replay_list.h"
#include "select/select_mod_item.h"
#include "select/song_adder.h"
#include "select/your_songs.h"
#include "services/game_utils_analytics.h"
#include "services/iron_source_manager.h"
#include "services/signals.h"
#include "shell/popup_keys.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace hymnal {

using platform::SignalHub;

namespace {

// What one line of the details panel holds of an imported song's title.
constexpr size_t DETAILS_TITLE_CHARACTERS = 28;

bool IsUnlocked(const std::string& modKey) { return Store().GetInt(StoredKeys::ModUnlock(modKey), 0) == 1; }

std::string UpperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Loads a clip into a source and holds it there, paused; a missing clip leaves it without one.
void LoadPaused(platform::AudioSource* source, const std::string& path) {
  source->SetClip(platform::Resources::Get().LoadAudio(path));
  source->Pause();
}

}  // namespace

void SelectModSceneController::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(unlockPlayPanel), HYMNAL_REF(btnUnlock), HYMNAL_REF(btnPlay),
                     HYMNAL_REF(songNameTxt), HYMNAL_REF(songIcon), HYMNAL_REF(voice), HYMNAL_REF(inst),
                     HYMNAL_REF(sldTime), HYMNAL_REF(modList), HYMNAL_REF(btnReplays), HYMNAL_REF(yourSongs));
}

void SelectModSceneController::OnEnable() {
  SignalHub::Get<OnSelectModItemClick>().AddListener(this, &SelectModSceneController::OnSelectModClick);
  SignalHub::Get<OnModItemPlayBgMusic>().AddListener(this, &SelectModSceneController::OnPlayBgMusic);
}

void SelectModSceneController::OnDisable() {
  SignalHub::Get<OnSelectModItemClick>().RemoveListener(this, &SelectModSceneController::OnSelectModClick);
  SignalHub::Get<OnModItemPlayBgMusic>().RemoveListener(this, &SelectModSceneController::OnPlayBgMusic);
}

void SelectModSceneController::Start() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  GameConfig::LastScene = "SelectMod";
  // From the last entry to the first, each unlocked one goes to the front: the unlocked
  // entries come first in their list order, then the locked ones in theirs.
  for (auto it = listItem.rbegin(); it != listItem.rend(); ++it) {
    platform::GameObject* entry = *it;
    if (entry && entry->activeSelf() && IsUnlocked(entry->name)) entry->transform()->SetAsFirstSibling();
  }
}

void SelectModSceneController::Update() {
  HandleKeys();
  if (scrollToChoice_) {
    scrollToChoice_ = false;
    for (platform::Transform* entry : modList->content->children())  // a mod's or an imported song's
      if (entry->gameObject()->activeSelf() && entry->gameObject()->name == selectedItem) modList->ScrollTo(entry);
  }
  const double position = voice->time();
  sldTime->SetValueWithoutNotify(static_cast<float>(position));
  if (position > sldTime->maxValue) {
    // Past the window: both tracks go back to its start together.
    voice->Stop();
    inst->Stop();
    voice->SetTime(sldTime->minValue);
    inst->SetTime(sldTime->minValue);
    voice->Play();
    inst->Play();
  }
}

void SelectModSceneController::OnApplicationPause(bool paused) {
  if (paused) {
    previewHeld_ = voice->isPlaying();
    if (!previewHeld_) return;
    voice->Pause();
    inst->Pause();
    return;
  }
  if (!previewHeld_) return;
  previewHeld_ = false;
  inst->SetTime(voice->time());
  voice->Play();
  inst->Play();
}

void SelectModSceneController::HandleKeys() {
  using platform::Key;
  using platform::Input::GetKeyDown;
  if (PopupKeys::Blocking()) return;
  if (GetKeyDown(Key::Escape)) {
    if (popupQuit) popupQuit->SetActive(true);
    return;
  }
  if (GetKeyDown(Key::Up)) ChooseNeighbour(-1);
  if (GetKeyDown(Key::Down)) ChooseNeighbour(1);
  if (GetKeyDown(Key::Return) || GetKeyDown(Key::Space)) {
    for (platform::GameObject* button : {btnPlay, btnUnlock}) {
      if (!button->activeInHierarchy()) continue;
      if (auto* b = button->GetComponent<platform::Button>()) b->Click();
      break;
    }
  }
}

void SelectModSceneController::ChooseNeighbour(int step) {
  // The shown entries in list order (unlocked ones were moved to the front; the player's own
  // songs follow the catalogue's), each with what a tap on it does.
  std::vector<std::function<void()>> shown;
  int chosen = -1;
  for (platform::Transform* child : modList->content->children()) {
    platform::GameObject* entry = child->gameObject();
    if (!entry->activeSelf()) continue;
    if (auto* item = entry->GetComponent<SelectModItem>()) {
      shown.emplace_back([item] { item->OnClick(); });
    } else if (auto* song = entry->GetComponent<ImportedSongItem>()) {
      shown.emplace_back([song] { song->OnClick(); });
    } else {
      continue;
    }
    if (entry->name == selectedItem) chosen = static_cast<int>(shown.size()) - 1;
  }
  if (shown.empty()) return;
  const int last = static_cast<int>(shown.size()) - 1;
  const int next = chosen < 0 ? 0 : std::clamp(chosen + step, 0, last);
  if (next != chosen) shown[static_cast<size_t>(next)]();
}

void SelectModSceneController::OnSelectModClick(const std::string& songName, const platform::SpritePtr& icon) {
  // A catalogue mod is chosen: no imported song is handed over any more.
  GameConfig::SelectingImportedSong.clear();
  for (ImportedSongItem* song : yourSongs->Items()) song->Tint(false);
  btnReplays->SetActive(true);
  previewSong_.clear();
  ShowChosen(UpperCase(songName), icon, IsUnlocked(songName));
  selectedItem = songName;
}

void SelectModSceneController::OnImportedSongClick(ImportedSongItem* item) {
  if (SceneLoader* loader = SceneLoader::instance()) loader->overlayIcon->sprite = item->icon->sprite;
  for (ImportedSongItem* song : yourSongs->Items()) song->Tint(song == item);
  SignalHub::Get<hymnal::OnUnlockPlayPanelHide>().Dispatch(nullptr);  // every catalogue entry plain
  GameConfig::SelectingImportedSong = item->song.id;
  GameConfig::SelectingImportedDifficulty = item->difficulty;
  // Its own file is the preview, with no instrumental; choosing another chart of the song
  // playing leaves the preview alone.
  if (previewSong_ != item->song.id || !voice->clip()) {
    previewSong_ = item->song.id;
    sldTime->minValue = item->startTime;
    sldTime->maxValue = item->endTime;
    const std::string file = ImportedAudioFile(platform::Engine::Current().dataDir(), item->song);
    voice->SetClip(platform::AudioClip::Load(file, item->song.title));
    inst->Stop();
    inst->SetClip(nullptr);
    voice->SetTime(item->startTime);
    voice->Play();
  }
  ShowChosen(ShortTitle(item->song.title, DETAILS_TITLE_CHARACTERS), item->icon->sprite, true);
  selectedItem = item->key();
  btnReplays->SetActive(false);  // replays are the catalogue's
}

void SelectModSceneController::OnSongImported(const std::string& id) {
  GameConfig::SelectingImportedSong = id;
  GameConfig::SelectingImportedDifficulty = 1;
  // The new entry chooses itself as it starts, as the last chosen one does on arrival.
  yourSongs->Reload();
}

ImportedSongItem* SelectModSceneController::ChosenImportedSong() const {
  if (selectedItem.rfind(IMPORTED_KEY_PREFIX, 0) != 0) return nullptr;
  return yourSongs->Find(selectedItem.substr(std::string(IMPORTED_KEY_PREFIX).size()));
}

void SelectModSceneController::ShowChosen(const std::string& name, const platform::SpritePtr& icon,
                                          bool unlocked) {
  songNameTxt->text = name;
  songIcon->sprite = icon;
  songIcon->SetNativeSize();
  platform::Tween::KillAll(false);
  btnPlay->SetActive(unlocked);
  btnUnlock->SetActive(!unlocked);
  platform::Tween::Scale((unlocked ? btnPlay : btnUnlock)->transform(), 1.0f, 0.0f);
  if (auto* panel = unlockPlayPanel->GetComponent<platform::Image>())
    panel->color = unlocked ? PANEL_UNLOCKED : PANEL_LOCKED;
  scrollToChoice_ = true;
}

void SelectModSceneController::OnPlayBgMusic(const std::string& songName, float startTime, float endTime) {
  sldTime->minValue = startTime;
  sldTime->maxValue = endTime;
  // Every colour variant of a song shares one recording.
  const std::string base = GameConfig::ChartKey(songName);
  LoadPaused(voice, "Prefabs/Musics/" + base);
  // The mod last entered decides, not the clicked one (every mod of the catalogue has one).
  const int entered = GameConfig::SelectingModId;
  if (entered >= 0 && entered < static_cast<int>(GameConfig::haveBgMusic.size()) &&
      GameConfig::haveBgMusic[static_cast<size_t>(entered)])
    LoadPaused(inst, "Prefabs/Musics/" + base + " bg");
  for (platform::AudioSource* source : {voice, inst}) {
    source->SetTime(startTime);
    source->Play();
  }
}

void SelectModSceneController::OnUnlockClick() {
  platform::Handle<SelectModSceneController> self(this);
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        // The reward may arrive after the scene is gone; then there is nothing left to show.
        if (SelectModSceneController* controller = self.Get()) controller->GrantUnlock();
      },
      nullptr, Toast::WatchToUnlock);
}

void SelectModSceneController::GrantUnlock() {
  platform::Analytics::DesignEvent("reward_ads_show_unlock_song_" + selectedItem);
  platform::Transform* panel = unlockPlayPanel->transform();
  platform::Tween::Kill(panel, false);
  platform::Tween::Scale(panel, 1.0f, 0.0f);
  panel->SetAnchoredPosition(PANEL_REST);
  Store().SetInt(StoredKeys::ModUnlock(selectedItem), 1);
  SelectChosenMod();
  SignalHub::Get<UpdateUISignal>().Dispatch();
  LoadScene("PlayScene");
}

void SelectModSceneController::OnPlayClick() {
  // An imported song is already handed over; SelectingModId keeps the mod whose singers sing it.
  if (!ChosenImportedSong()) SelectChosenMod();
  LoadScene("PlayScene");
}

void SelectModSceneController::OnReplaysClick() {
  if (replayList && !selectedItem.empty()) replayList->Show(selectedItem);
}

void SelectModSceneController::OnGachaClick() {
  GameUtils::LogClickEvent("GachaButton");
  LoadScene("GachaScene");
}

void SelectModSceneController::SelectChosenMod() {
  GameConfig::SelectingImportedSong.clear();  // a catalogue mod is played
  auto& songs = GameConfig::listSong;
  auto at = std::find(songs.begin(), songs.end(), selectedItem);
  if (at != songs.end()) GameConfig::SelectingModId = static_cast<int>(at - songs.begin());
}

void SelectModSceneController::LoadScene(const std::string& sceneName) {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene(sceneName);
}

std::string SelectModSceneController::DumpState() const {
  return nlohmann::json{{"selectedItem", selectedItem},
                        {"handedOver", GameConfig::SelectingImportedSong},
                        {"previewTime", voice->time()},
                        {"window", {sldTime->minValue, sldTime->maxValue}}}
      .dump();
}

}  // namespace hymnal

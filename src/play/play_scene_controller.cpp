// Scene entry, resource loading, the per-frame step and leaving the scene.
#include "play/play_scene_controller.h"

#include "charts/icon_lookup.h"
#include "charts/note_skins.h"
#include "charts/song_reader.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "play/play_rules.h"
#include "services/game_utils_analytics.h"
#include "services/signals.h"
#include "shell/popup_keys.h"
#include "shell/scene_loader.h"

#include <nlohmann/json.hpp>

namespace hymnal {

using platform::Key;
using platform::Input::GetKeyDown;
using platform::Input::GetLaneDown;

// Looks the import up on the first call and remembers the outcome, failure included, so the many
// callers of ModKey() do not repeat the search. The pointer refers to imported_ and lives as long
// as this component.
const ImportedSelection* PlaySceneController::Imported() const {
  if (!importedLooked_) {
    imported_ = SelectedImportedSong(platform::Engine::Current().dataDir(), importedError_);
    importedLooked_ = true;
  }
  return imported_ ? &*imported_ : nullptr;
}

// The key under which progress and unlocks are stored and events are logged, so an imported song
// keeps its own records apart from the selected mod's. If the import cannot be found, the selected
// mod's key is returned.
const std::string& PlaySceneController::ModKey() const {
  if (const ImportedSelection* song = Imported()) return song->modKey;
  return GameConfig::SelectedModKey();
}

int PlaySceneController::SavedSectionPosition(bool bf) const {
  // Imported songs start from their first section on every visit: the lists are per mod.
  if (!GameConfig::SelectingImportedSong.empty()) return 0;
  const auto& positions = bf ? GameConfig::listPlayingBfSectionIdx : GameConfig::listPlayingDadSectionIdx;
  const int id = GameConfig::SelectingModId;
  // A mod id outside the list, such as -1 or one past its end, starts from the first row.
  return id >= 0 && id < static_cast<int>(positions.size()) ? positions[static_cast<size_t>(id)] : 0;
}

bool PlaySceneController::HasBgMusic() const {
  // An imported song is one file: the song's own sound is its voice track.
  if (!GameConfig::SelectingImportedSong.empty()) return false;
  const int mod = GameConfig::SelectingModId;
  return mod >= 0 && mod < static_cast<int>(GameConfig::haveBgMusic.size()) &&
         GameConfig::haveBgMusic[static_cast<size_t>(mod)];
}

// The order matters: skins and songName are set before LoadResources, which uses both, and
// LoadBfAndBgMusic comes after it because it reads the loaded chart and clips.
void PlaySceneController::Awake() {
  // Badges of the skin browser and the reward popup may be absent; every other reference is
  // the layout's to set.
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(voice), HYMNAL_REF(inst), HYMNAL_REF(txtSongName),
                     HYMNAL_REF(txtSection), HYMNAL_REF(btnAutoPlay), HYMNAL_REF(btnPause),
                     HYMNAL_REF(completeSectionPopup), HYMNAL_REF(iconSectionComplete),
                     HYMNAL_REF(popupUnlockBgMusic), HYMNAL_REF(popupUnlockBf), HYMNAL_REF(test2),
                     HYMNAL_REF(test1), HYMNAL_REF(test1Toggle), HYMNAL_REF(charHolder), HYMNAL_REF(bgHolder1),
                     HYMNAL_REF(bgHolder2), HYMNAL_REF(txtProgressBgMusic), HYMNAL_REF(bgMusicSignal),
                     HYMNAL_REF(charIcon), HYMNAL_REF(charIconTest1), HYMNAL_REF(bfIconUnlockNotice),
                     HYMNAL_REF(btnSwapChar), HYMNAL_REF(btnUnlockSwapChar), HYMNAL_REF(btnBfTest1),
                     HYMNAL_REF(btnUnlockSwapCharTest1), HYMNAL_REF(btnBgMusic), HYMNAL_REF(btnUnlockBgMusic),
                     HYMNAL_REF(btnBattle), HYMNAL_REF(chartErrorPanel), HYMNAL_REF(txtChartError));
  platform::SignalHub::Get<UpdateListNewItemSignal>().AddListener(this, &PlaySceneController::OnHaveNewItemSignal);
  // Called once by hand so the badges are right at entry, without waiting for the next signal.
  OnHaveNewItemSignal();

  ReadSelectedSkins();
  autoPlay = false;

  // Set before the resources load because ShowChartError quotes it.
  songName = Imported() ? Imported()->song.title : GameConfig::ChartKey(ModKey());
  txtSongName->SetText(songName);
  btnAutoPlay->SetActive(true);
  btnPause->SetActive(false);

  LoadResources();
  // ShowChartError has already put up the message and removed the overlay, so no figures are
  // scheduled and no start event is logged.
  if (chartFailed) return;
  LoadBfAndBgMusic();

  TimeStartTest = static_cast<float>(platform::Time::time());
  GameUtils::LogDesignEvent("test_song_start_" + ModKey());
  // The figures' pictures decode on the workers meanwhile (PrepareResources).
  Invoke("LoadCharacter", CHARACTER_DELAY, [this] { LoadCharacter(); });
}

void PlaySceneController::PrepareResources() {
  // Runs before Awake, so the equipped skins have to be read here for bgIdx, noteIdx and effectIdx
  // to name the right pictures.
  ReadSelectedSkins();
  platform::Resources& resources = platform::Resources::Get();
  // The figures only ever stand idle or sing a lane here: the other poses of their sheets (the
  // misses, the poses of the other side) are not decoded. The background's layers never move,
  // so they are laid into one picture.
  const std::vector<std::string> poses = {"idle", "0", "1", "2", "3"};
  for (const std::string* key : {&GameConfig::SelectedDadChar(), &GameConfig::SelectedBfChar()})
    resources.PackStates(SongResources::CharacterPath(*key), poses);
  resources.FlattenLayers(SongResources::BackgroundTemplatePath(bgIdx));
  // Needed in this frame, the longest first, then 0.5 s later. The rest of the layout's
  // pictures are small and load as it goes.
  resources.Prefetch(SongResources::BackgroundTemplatePath(bgIdx));
  for (const char* picture : {"UI/popup", "UI/Slot/drum", "UI/panel", "UI/shine"}) resources.Prefetch(picture);
  for (const std::string& sheet : SongResources::ICON_SHEETS) resources.Prefetch(sheet);
  resources.Prefetch("Prefabs/Skin/Notes/skin" + std::to_string(noteIdx));
  resources.Prefetch("Prefabs/Skin/Effects/effect" + std::to_string(effectIdx));
  // Only Dad's figure is certain at this point; Bf's is requested in LoadResources, once the chart
  // shows that he has rows.
  resources.Prefetch(SongResources::CharacterPath(GameConfig::SelectedDadChar()));
  // An imported song's sound is loaded from its own file in LoadResources, so there is no mod
  // track to fetch early.
  if (GameConfig::SelectingImportedSong.empty()) resources.PrefetchAudio(SongResources::VoiceTrackPath(ModKey()));
  if (HasBgMusic()) resources.PrefetchAudio(SongResources::BgTrackPath(ModKey()));
}

void PlaySceneController::LoadResources() {
  using platform::Resources;
  // The chart first: without it there is no scene to build.
  std::string error;
  // Stays empty on each way of failing: an unreadable mod chart, an unreadable import, or an
  // import that was not found, whose reason Imported() kept in importedError_.
  std::optional<Song> read;
  if (GameConfig::SelectingImportedSong.empty())
    read = SongReader::LoadForMod(ModKey(), &error);
  else if (const ImportedSelection* imported = Imported())
    read = ReadImportedSong(*imported, error);
  else
    error = importedError_;
  if (!read) {
    ShowChartError(error);
    return;
  }
  song = std::move(*read);
  // Bf stands on the stage only when the chart has a Bf side.
  if (!song.bfNotes.empty()) Resources::Get().Prefetch(SongResources::CharacterPath(GameConfig::SelectedBfChar()));

  LoadBgPrefab(bgIdx, bgHolder1);
  LoadBgPrefab(bgIdx, bgHolder2);

  ApplySkinAnimations();
  const float padScale = NoteSkins::RestScale(noteIdx);
  for (size_t i = 0; i < listNoteTest1.size(); ++i) {
    platform::Animator* pad = listNoteTest1[i];
    // The state name joins skin and lane: skin 3 on lane 2 plays "Note3 2 click".
    pad->Play("Note" + std::to_string(noteIdx) + " " + std::to_string(i) + " click");
    platform::Tween::Scale(pad->transform(), padScale, TAP_TWEEN_SECONDS);
  }

  // Each entry starts with Dad; LoadBfAndBgMusic and LoadCharacter rely on this when they choose
  // the position and the visible figure.
  turnOnBf = false;
  currentCharaterNotes = song.dadNotes;

  platform::Prefs& store = Store();
  dadIcon = GameUtils::LoadIcon(GameConfig::SelectedDadChar());
  if (song.bfNotes.empty()) {
    store.SetInt(StoredKeys::UnlockBf(ModKey()), 1);  // no Bf side: nothing to unlock
  } else {
    bfIcon = GameUtils::LoadIcon(GameConfig::SelectedBfChar());
  }
  for (platform::Image* icon : {charIcon, charIconTest1, bfIconUnlockNotice}) {
    // Dad is visible at entry, so the swap buttons offer Bf; ShowSwapIcons changes the two swap
    // icons later, while the unlock notice keeps Bf's.
    icon->SetSprite(bfIcon);
    icon->SetNativeSize();
  }

  if (const ImportedSelection* imported = Imported())
    voice->SetClip(platform::AudioClip::Load(imported->audioFile, imported->song.title));
  else
    voice->SetClip(Resources::Get().LoadAudio(SongResources::VoiceTrackPath(ModKey())));
  // Nothing sounds until a slice is played; the scene opens with both tracks at rest.
  voice->Pause();
  if (HasBgMusic()) {
    inst->SetClip(Resources::Get().LoadAudio(SongResources::BgTrackPath(ModKey())));
    inst->Pause();
  } else {
    // With no instrumental there is no lock to open, and the battle rule wants this key at 1.
    // Without the line the Battle button would wait for music that the song does not have.
    store.SetInt(StoredKeys::UnlockBgMusic(ModKey()), 1);
  }
}

// Ends scene entry for good: chartFailed makes Awake stop early and reduces Update to the
// developer keys and Escape. The reason is shown to the player under the song's name.
void PlaySceneController::ShowChartError(const std::string& reason) {
  chartFailed = true;  // the reader or the resources have logged why
  // The message replaces the whole scene; the rest of the canvas stays hidden.
  if (platform::Transform* parent = chartErrorPanel->transform()->parent()) {
    for (platform::Transform* child : parent->children())
      if (child->gameObject() != chartErrorPanel) child->gameObject()->SetActive(false);
  }
  chartErrorPanel->SetActive(true);
  txtChartError->SetText("The chart of \"" + songName + "\" could not be read.\n<color=#ffb0b0ff>" + reason +
                         "</color>");
  // Nothing more loads, so the loading overlay goes now.
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
}

// Called ahead of the chartFailed check in Update, so K and L can still step past a mod whose
// chart cannot be read. The active scene is loaded again because the chart, skins and tracks are
// read only at entry.
void PlaySceneController::HandleDeveloperKeys() {
  if (GetKeyDown(Key::K) || GetKeyDown(Key::L)) {
    if (GetKeyDown(Key::K)) GameConfig::Prev();
    if (GetKeyDown(Key::L)) GameConfig::Next();
    if (SceneLoader* loader = SceneLoader::instance())
      loader->LoadScene(platform::SceneManager::ActiveSceneName());
  }
}

void PlaySceneController::Update() {
  HandleDeveloperKeys();
  // Escape goes back as the back button does, Enter presses the Battle button when it shows;
  // an open popup takes the keys first.
  if (!PopupKeys::Blocking()) {
    if (GetKeyDown(Key::Escape)) {
      if (chartFailed)
        OnChartErrorBackClick();
      else
        OnBackClick();
      // The scene is being left, so the rest of the frame must not start a note or reload the
      // figures.
      return;
    }
    if (GetKeyDown(Key::Return) && !chartFailed && btnBattle->activeInHierarchy()) {
      // Goes through the button rather than calling OnBtnBattleClick, so the key does whatever a
      // click on it does.
      if (auto* button = btnBattle->GetComponent<platform::Button>()) button->Click();
      return;
    }
  }
  if (chartFailed) return;

  // Read once because Space acts twice in a frame: it toggles auto-play in section mode and
  // reloads the figures at the end.
  const bool spaceDown = GetKeyDown(Key::Space);
  if (test2->activeInHierarchy()) {
    // The slice has reached its end. The condition stays true while the tracks rest past the mark,
    // so this block can run on many frames in a row; repeating the pause and the idle pose changes
    // nothing.
    if (voice->time() >= timePauseMusic) {
      voice->Pause();
      inst->Pause();
      PlayIdlePose();
      if (autoPlay) {
        // Dropped before stepping on, so that the next frame, with the voice still past the mark,
        // does not skip a second row.
        autoPlay = false;
        ++currentSection;
        StartAutoPlayNextSection(0.0f);
      }
    }

    for (int lane = 0; lane < platform::LANE_COUNT; ++lane)
      if (GetLaneDown(lane)) OnNoteClick(lane);

    if (spaceDown) {
      if (autoPlay) {
        OnPauseClick();
      } else {
        OnAutoPlayClick();
      }
    }

    // Auto-play performs at most one note per frame: two notes due together are shown on
    // successive frames. After the last note of a 4-note row the index is 4, the size check fails,
    // and the row waits for timePauseMusic.
    if (autoPlay && currentNoteIdx < static_cast<int>(currentListNotes.size()) &&
        voice->time() >= currentListNotes[static_cast<size_t>(currentNoteIdx)].time) {
      const Note& note = currentListNotes[static_cast<size_t>(currentNoteIdx)];
      // Auto-played notes count towards the note progress just like the ones the player taps.
      UpdateBgMusicUnlock(note.indexInSection);
      ShowClickNoteEffect(note.direct, currentNoteIdx);
      ++currentNoteIdx;
    }
  } else if (test1->activeInHierarchy()) {
    // The voice pad answers the lane keys as well as taps.
    for (int lane = 0; lane < platform::LANE_COUNT; ++lane)
      if (GetLaneDown(lane)) OnVoiceClick(lane);
  }

  if (spaceDown) LoadCharacter();
}

void PlaySceneController::OnApplicationPause(bool paused) {
  // Coming back to the front resumes nothing; the player starts the music again.
  if (!paused || chartFailed) return;
  // autoPlay is cleared in Update when a row ends, so the pause button is checked as well to catch
  // auto-play between two rows.
  if (autoPlay || btnPause->activeSelf()) {
    OnPauseClick();
  } else {
    voice->Pause();
    inst->Pause();
  }
}

void PlaySceneController::OnDestroy() {
  // Lifts the pose selection and the flattening that PrepareResources set up, which were meant for
  // this scene only.
  platform::Resources::Get().ClearPacking();
  // Must match the registration in Awake, or the hub would go on calling a destroyed component.
  platform::SignalHub::Get<UpdateListNewItemSignal>().RemoveListener(this,
                                                                     &PlaySceneController::OnHaveNewItemSignal);
}

// Remembers the row for the side now visible. It goes by turnOnBf and currentSection, so call it
// before either changes. A mod id outside the list is ignored, just as SavedSectionPosition
// answers 0 for it.
void PlaySceneController::StoreSectionPosition() {
  if (!GameConfig::SelectingImportedSong.empty()) return;  // see SavedSectionPosition
  std::vector<int>& list = turnOnBf ? GameConfig::listPlayingBfSectionIdx : GameConfig::listPlayingDadSectionIdx;
  const int mod = GameConfig::SelectingModId;
  if (mod >= 0 && mod < static_cast<int>(list.size())) list[static_cast<size_t>(mod)] = currentSection;
}

void PlaySceneController::OnBackClick() {
  OnPauseClick();
  StoreSectionPosition();
  // The event carries the seconds spent here: entered at 120 and left at 165 gives 45.
  GameUtils::LogDesignEvent("test_song_end_" + ModKey(),
                            static_cast<float>(platform::Time::time()) - TimeStartTest);
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("SelectMod");
}

void PlaySceneController::OnBtnBattleClick() {
  OnPauseClick();
  // Hands the visible side on to the next scene; LoadCharacter reads the same flag on a return
  // from the gacha scene.
  GameConfig::TurnOnBf = turnOnBf;
  StoreSectionPosition();
  GameUtils::LogDesignEvent("test_song_end_" + ModKey(),
                            static_cast<float>(platform::Time::time()) - TimeStartTest);
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("BattleScene");
}

// Leaves without a stored position or an end event: no rows were loaded, and Awake stopped before
// setting TimeStartTest and logging the start.
void PlaySceneController::OnChartErrorBackClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("SelectMod");
}

// The keys keep the order written here because the JSON type is the ordered one. "sections" and
// "rowLength" are counts, so the last valid currentSection is one less than "sections".
std::string PlaySceneController::DumpState() const {
  nlohmann::ordered_json j;
  j["songName"] = songName;
  j["chartFailed"] = chartFailed;
  j["turnOnBf"] = turnOnBf;
  j["currentSection"] = currentSection;
  j["sections"] = currentCharaterNotes.size();
  j["currentNoteIdx"] = currentNoteIdx;
  j["rowLength"] = currentListNotes.size();
  j["timePauseMusic"] = timePauseMusic;
  j["autoPlay"] = autoPlay;
  j["turnOnBgMusic"] = turnOnBgMusic;
  j["lastestDadSection"] = lastestDadSection;
  j["lastestBfSection"] = lastestBfSection;
  j["lastestDadNote"] = lastestDadNote;
  j["lastestBfNote"] = lastestBfNote;
  j["bgIdx"] = bgIdx;
  j["noteIdx"] = noteIdx;
  j["effectIdx"] = effectIdx;
  // Empty until LoadCharacter has run, and also when the visible figure has no animator.
  j["charAnim"] = charAnim ? charAnim->currentState() : std::string();
  j["lastVoiceSample"] = lastVoiceSample;
  return j.dump();
}

}  // namespace hymnal

#pragma once
// The Play scene ("PlayScene"): the selected mod's song performed row by row. Each correct tap
// sings one note (both tracks play from the note's time for its length, then pause); a
// finished row brings the next one; auto-play performs the rows by itself. Two characters
// share the stage (Dad, the opponent, and Bf, the player character), each with its own rows
// and progress; a voice pad mode lets the visible character sing single lane samples.
//
// One class split by concern, one source file each:
//   play_scene_controller.cpp  scene entry, resource loading, the per-frame step, leaving
//   section_playback.cpp       taps, hit effects, row changes, auto-play, pause, reset
//   section_progress.cpp       sections reached, completion and the free music unlock
//   characters.cpp             the two figures, the swap and the Bf unlocks
//   voice_pad.cpp              the mode toggle and the voice pad
//   background_music.cpp       the music switch, its unlock, the note-progress figure
//   skin_browser.cpp           background loaders, the new-item badges and the skin shop
//   section_rewards.cpp        the unlock popups' confirmations, the prize draw, the reward
//                              popup and the gacha button
// Beside it: play_rules.h (the small rules as pure functions), shell/skin_animations.h (animation
// sets of one note skin or hit effect), skin_order.h (the shop's browsing order), prize_draw.h
// (the section reward's draw) and play_scene_layout.cpp, skin_shop_layout.cpp and
// reward_popup_layout.cpp, which build the scene; objects carry the names of these fields.
#include "charts/note.h"
#include "import/imported_selection.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace platform

namespace hymnal {

class PlaySceneController : public platform::Component {
 public:
  static constexpr int NOTE_OBJECTS = 15;         // arrows a row may show
  static constexpr float CHARACTER_DELAY = 0.5f;  // s after entry until the figures load
  static constexpr float TAP_BUMP_SCALE = 1.2f;   // a tapped arrow's bump
  static constexpr float TAP_TWEEN_SECONDS = 0.1f;
  static constexpr float VOICE_IDLE_SECONDS = 0.25f;  // pose held after the last pad tap
  static constexpr float SECTION_MODE_REDRAW_DELAY = 0.1f;
  static constexpr int UNLOCK_TOKENS = 2;  // paid for a finished side or an unlock
  static constexpr int SKIN_KINDS = 3;     // backgrounds, note skins, hit effects
  static constexpr int BG_PRICE = 100;     // tokens
  static constexpr int NOTE_PRICE = 5;
  static constexpr int EFFECT_PRICE = 50;
  // Game time (s) at which the scene was entered.
  static inline float TimeStartTest = 0.0f;

  // ---- Scene references (set by the layout) -------------------------------------------
  platform::AudioSource* voice = nullptr;              // the song's voice track
  platform::AudioSource* inst = nullptr;               // the instrumental; no clip when the mod has none
  std::vector<platform::Animator*> listNoteNeedClick;  // the row's arrows, each with an effect child
  std::vector<platform::Animator*> listNoteTest1;      // the four voice pads, index = lane
  platform::Text* txtSongName = nullptr;
  platform::Text* txtSection = nullptr;  // "row/rows"
  platform::GameObject* btnAutoPlay = nullptr;
  platform::GameObject* btnPause = nullptr;
  platform::GameObject* completeSectionPopup = nullptr;
  platform::Image* iconSectionComplete = nullptr;
  platform::GameObject* popupUnlockBgMusic = nullptr;
  platform::GameObject* popupUnlockBf = nullptr;
  platform::GameObject* popupReward = nullptr;  // the section reward popup; may be absent
  platform::GameObject* test2 = nullptr;        // the section mode panel
  platform::GameObject* test1 = nullptr;        // the voice pad panel
  platform::Toggle* test1Toggle = nullptr;      // the mode toggle; on = voice pad mode
  platform::Transform* charHolder = nullptr;
  platform::Transform* bgHolder1 = nullptr;  // the scene background
  platform::Transform* bgHolder2 = nullptr;  // the skin browser's preview background
  platform::Text* txtProgressBgMusic = nullptr;
  platform::Image* bgMusicSignal = nullptr;
  platform::SpritePtr spriteBgMusicOn, spriteBgMusicOff;
  platform::Image* charIcon = nullptr;       // on the swap button of section mode
  platform::Image* charIconTest1 = nullptr;  // on the swap button of voice pad mode
  platform::Image* bfIconUnlockNotice = nullptr;
  platform::GameObject* btnSwapChar = nullptr;
  platform::GameObject* btnUnlockSwapChar = nullptr;
  platform::GameObject* btnBfTest1 = nullptr;
  platform::GameObject* btnUnlockSwapCharTest1 = nullptr;
  platform::GameObject* btnBgMusic = nullptr;
  platform::GameObject* btnUnlockBgMusic = nullptr;
  platform::GameObject* btnBattle = nullptr;
  // What unlocks the hidden Battle button: the card, shown in its place, and its words; may be absent.
  platform::GameObject* battleHint = nullptr;
  platform::Text* txtBattleHint = nullptr;
  platform::Text* txtRowCaption = nullptr;  // "ROW" over txtSection; may be absent
  // Badges of newly won skins; the skin browser's may be absent.
  platform::GameObject* shopNoti = nullptr;
  platform::GameObject* newBgTabbarNoti = nullptr;
  platform::GameObject* newBgNextNoti = nullptr;
  platform::GameObject* newNoteTabbarNoti = nullptr;
  platform::GameObject* newNoteNextNoti = nullptr;
  platform::GameObject* newEffectTabbarNoti = nullptr;
  platform::GameObject* newEffectNextNoti = nullptr;
  // The skin shop over the scene: per kind (background, note skin, hit effect) a tab, a page
  // with its preview, buy and select buttons, the "selected" label and the badge of a skin
  // shown for the first time. The shop's layout sets these; without skinCanvas there is no shop.
  platform::GameObject* skinCanvas = nullptr;
  platform::Image* imgBg = nullptr;           // the background picture of the preview
  std::vector<platform::Animator*> noteTest;  // preview notes, index = lane
  platform::Animator* effect = nullptr;       // the preview hit effect
  platform::Animator* effectNote = nullptr;   // the selected note skin's arrow under it
  platform::GameObject* btnUnlockBg = nullptr;
  platform::GameObject* btnSelectBg = nullptr;
  platform::GameObject* selectBgText = nullptr;
  platform::GameObject* btnUnlockNote = nullptr;
  platform::GameObject* btnSelectNote = nullptr;
  platform::GameObject* selectNoteText = nullptr;
  platform::GameObject* btnUnlockEffect = nullptr;
  platform::GameObject* btnSelectEffect = nullptr;
  platform::GameObject* selectEffectText = nullptr;
  platform::GameObject* newBgSelectNoti = nullptr;
  platform::GameObject* newNoteSelectNoti = nullptr;
  platform::GameObject* newEffectSelectNoti = nullptr;
  std::vector<platform::Toggle*> skinTabs;       // index = kind
  std::vector<platform::GameObject*> skinPages;  // index = kind; the page of the active tab shows
  std::vector<platform::GameObject*> skinLocks;  // index = kind; over the preview of a locked skin
  std::vector<platform::Text*> txtSkinViewing;   // index = kind; which skin is shown, owned or not
  // Shown instead of the scene when the chart cannot be read.
  platform::GameObject* chartErrorPanel = nullptr;
  platform::Text* txtChartError = nullptr;

  // ---- State --------------------------------------------------------------------------
  Song song;
  std::string songName;                       // the chart key of the selected mod
  std::vector<Section> currentCharaterNotes;  // the visible side's rows
  int currentSection = 0;
  Section currentListNotes;
  int currentNoteIdx = 0;
  float timePauseMusic = 0.0f;  // audio time (s) at which the tracks pause
  bool autoPlay = false;
  bool turnOnBf = false;
  bool turnOnBgMusic = false;
  platform::Animator* charAnim = nullptr;
  platform::Animator* dadAnim = nullptr;
  platform::Animator* bfAnim = nullptr;
  platform::GameObject* dadPrefab = nullptr;
  platform::GameObject* bfPrefab = nullptr;
  int bgIdx = 0, noteIdx = 0, effectIdx = 0;
  // The skin each shop tab shows, the browsing orders (built when the shop opens), the tab shown.
  int viewingBg = 0, viewingNote = 0, viewingEffect = 0;
  std::vector<int> listBgSorted, listNoteSorted, listEffectSorted;
  int skinTab = 0;
  int lastestDadSection = 0, lastestBfSection = 0;
  int lastestDadNote = 0, lastestBfNote = 0;
  platform::SpritePtr dadIcon, bfIcon;
  platform::RoutineHandle playIdle;
  bool chartFailed = false;     // the chart could not be read: only the message shows
  std::string lastVoiceSample;  // the audio list key the voice pad played last

  // ---- Section rewards (section_rewards.cpp, reward_popup_layout.cpp) ------------------
  // The slot machine's panel and its SetData(type0, type1, id0, id1, onComplete); without the
  // hook ShowSlotMachine stops after the draw.
  platform::GameObject* craneObject = nullptr;
  std::function<void(int, int, int, int, std::function<void()>)> slotMachineSetData;
  std::vector<int> listAvaiSong;               // mod ids not owned, built per draw
  std::vector<std::vector<int>> listAvaiSkin;  // skins not owned per kind, built per draw
  int rewardType0 = -1, rewardId0 = 0;         // type: 0 background, 1 note, 2 effect, 3 song, -1 none
  int rewardType1 = -1, rewardId1 = 0;
  platform::Image* popupBg = nullptr;  // the popup's backdrop: the selected background's picture
  platform::GameObject* reward0 = nullptr;
  platform::GameObject* reward1 = nullptr;
  platform::Image* frame0 = nullptr;
  platform::Image* frame1 = nullptr;
  std::vector<platform::SpritePtr> listFrameSprite;  // index = reward type
  platform::Image* bgReward0 = nullptr;
  platform::Image* bgReward1 = nullptr;
  platform::Animator* noteReward0 = nullptr;
  platform::Animator* noteReward1 = nullptr;
  platform::Animator* effectReward0 = nullptr;
  platform::Animator* effectReward1 = nullptr;
  platform::Image* songReward0 = nullptr;
  platform::Text* txtReward0 = nullptr;  // what each slot holds, under it; may be absent
  platform::Text* txtReward1 = nullptr;
  platform::GameObject* btnContinue = nullptr;
  platform::GameObject* btnEquipt = nullptr;               // shown when a prize is a skin
  platform::RoutineHandle previewEffect0, previewEffect1;  // the effect previews' replays

  // ---- Scene entry and the per-frame step ---------------------------------------------
  // Run by the layout before it builds anything: reads the equipped skins, tells the resources
  // what the scene shows of its figures and backgrounds, and starts decoding the scene's big
  // pictures on worker threads while the layout and Awake build the rest.
  void PrepareResources();
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // The game is no longer in front: auto-play stops as its pause button stops it, a tapped
  // slice stops where it is.
  void OnApplicationPause(bool paused) override;

  // ---- Section playback ---------------------------------------------------------------
  void OnNoteClick(int direct);
  void NewOnNoteClick(int idx);
  void ShowClickNoteEffect(int direct, int idx);
  platform::Routine LoadNextSection(float delay);
  platform::Routine AutoPlayNextSection(float delay);
  void OnAutoPlayClick();
  void OnPauseClick();
  void ResetSection();
  void UpdateProgress();
  void OnResetClick();
  void OnBackClick();
  void OnBtnBattleClick();
  void OnCompleteSectionOkClick();

  // ---- Characters, voice pad and background music -------------------------------------
  void LoadBfAndBgMusic();
  void LoadCharacter();
  void OnSwapCharClick();
  void OnUnlockSwapCharClick();
  void OnUnlockBfTest1Click();
  void OnUnlockBgMusicClick();
  void OnBgMusicClick();
  void UpdateBgMusicUnlock(int noteIndex);
  void OnUnlockBfOkClick();
  void OnUnlockBgMusicOkClick();
  void OnTest1Click();
  void OnVoiceClick(int direct);
  platform::Routine PlayIdle();

  // ---- Skins and rewards ---------------------------------------------------------------
  void LoadBgPrefab(int idx, platform::Transform* parent);
  void LoadBgImg(int idx, platform::Image* img);
  // Gives the arrows, the pads and their effects the states of the equipped note skin and hit
  // effect (noteIdx, effectIdx); run again after either changes.
  void ApplySkinAnimations();
  void OnHaveNewItemSignal();
  void OnSkinClick();
  void OnSkinBackClick();
  void OnSelectBackgroundToggle(bool value);
  void OnSelectNoteToggle(bool value);
  void OnSelectEffectToggle(bool value);
  void OnBGChange(int change);  // change: the step in the browsing order, -count..count
  void OnNoteChange(int change);
  void OnEffectChange(int change);
  void OnSelectBgClick();
  void OnSelectNoteClick();
  void OnSelectEffectClick();
  void OnUnlockBgClick();
  void OnUnlockNoteClick();
  void OnUnlockEffectClick();
  void PlayPreviewEffect();
  void ShowSlotMachine();
  void ShowRewardPopup();
  platform::Routine PlayPreviewEffect0();
  platform::Routine PlayPreviewEffect1();
  void ShowContinueButton();
  void OnEquiptClick();
  // Hides the popup and its prize parts (the continue and equip buttons close it).
  void CloseRewardPopup();
  void OnGachaClick();
  void OnChartErrorBackClick();

  std::string DumpState() const override;
  const char* TypeName() const override { return "PlaySceneController"; }

 private:
  const std::string& ModKey() const;  // the selected mod's, or the imported song's own key
  bool HasBgMusic() const;            // the selected mod has an instrumental track
  // The imported song chosen instead of a mod (GameConfig::SelectingImportedSong), looked up
  // once; null when none is chosen or it cannot be found (importedError says why).
  const ImportedSelection* Imported() const;
  // Where the side last left this song, a section index (0 for an imported song).
  int SavedSectionPosition(bool bf) const;
  void LoadResources();
  void ShowChartError(const std::string& reason);
  void StartSectionLoad(float delay);
  void StartAutoPlayNextSection(float delay);
  // Sets both tracks to `from`, plays them and pauses at `until` (audio seconds).
  void PlaySlice(float from, float until);
  void PlayIdlePose();
  void AddTokens(int tokens);
  // Background music audible or not: flag, instrumental volume and indicator.
  void SetBgMusicAudible(bool on);
  // The music unlocked: preference on and stored, music audible, its lock gone, key stored,
  // popup and tokens (the free unlock and the rewarded one share this).
  void UnlockBgMusic();
  void RefreshNoteProgress();
  void StoreSectionPosition();
  void ApplyBattleRule();
  void ShowSwapIcons();
  void SwapCharacter();
  void HideEffect(platform::Animator* note);
  void HandleDeveloperKeys();  // K and L step to the previous and next mod
  mutable std::optional<ImportedSelection> imported_;
  mutable std::string importedError_;
  mutable bool importedLooked_ = false;
  // The skin shop, one kind at a time (skin_browser.cpp).
  struct SkinKind;
  SkinKind Kind(int kind);
  void ReadSelectedSkins();
  void ShowSkinTab(int kind);
  bool SkinTabToggled(int kind, bool value);  // true when the tab became the active one
  void StepSkin(int kind, int change);
  void ShowSelectedState(int kind);          // buy and select hidden, "selected" shown
  void ShowSkinCaption(int kind, int skin);  // the skin's number, owned or locked
  void SelectSkin(int kind, bool store);
  void BuySkin(int kind);
  void RestartPreviewEffect();
};

// Builds the skin shop and its button on the Play scene's canvas (skin_shop_layout.cpp).
void BuildSkinShop(PlaySceneController* c, platform::Transform* canvas);
// Builds the section reward popup on the Play scene's canvas, hidden (reward_popup_layout.cpp).
void BuildRewardPopup(PlaySceneController* c, platform::Transform* canvas);

}  // namespace hymnal

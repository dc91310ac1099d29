#pragma once
// The controller of "BattleScene": the selected mod's song as a battle. The player hits the
// falling notes of four lanes, each press judged at its own moment (its input event's time on
// the lane clock) against the note's moment on the hit line; health
// starts at 5, is capped at 10 and below 0 loses; a song played to within half a second of
// its end wins 2 tokens. The opponent poses through its own notes by itself.
//
// One class split by concern:
//   battle_entry.cpp       scene entry, resources, countdown, music start
//   battle_characters.cpp  the opponent and player figures, icons and swaps
//   battle_frame.cpp       the frame step: keys, health, win and loss, the opponent's poses
//   battle_input.cpp       lane presses and releases, judgement labels, the note queues
//   battle_buttons.cpp     pause, resume, retry and back, their keys, and the pause when the
//                          game is not in front
//   battle_replay.cpp      the replay of the battle: kept as it runs and saved at its end, or
//                          played back from a replay file
#include "battle/battle_record.h"
#include "charts/song_for_battle.h"
#include "import/imported_selection.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "replay/replay_file.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class CanvasGroup;
class GameObject;
class Image;
class ObjectPool;
class Slider;
class Template;
class Text;
class Transform;
}  // namespace platform

namespace hymnal {

class BattleResults;
class FigureLoader;
class NoteItem;
class NoteSpawnController;

class BattleSceneController : public platform::Component {
 public:
  static constexpr float COUNTDOWN_STEP_SECONDS = 1.0f;
  static constexpr float COUNTDOWN_IMAGE_SCALE = 1.7f;
  static constexpr float COUNTDOWN_IMAGE_SECONDS = 0.5f;
  static constexpr float LOAD_CHARACTER_DELAY = 0.5f;  // seconds after entry
  static constexpr float WIN_BEFORE_END_SECONDS = 0.5f;
  static constexpr float IDLE_AFTER_RELEASE = 0.3f;  // seconds
  static constexpr float LABEL_RISE = 50.0f;         // local units
  static constexpr float LABEL_SECONDS = 0.5f;
  static constexpr int WIN_TOKENS = 2;
  static constexpr float MISS_VOLUME = 0.4f;        // of the sound source's volume: under the music
  static constexpr size_t LANE_QUEUE_RESERVE = 64;  // notes of one lane on screen at once, at most
  // Room kept for a replay's presses and releases beyond two a note, so keeping them allocates
  // nothing while the battle runs.
  static constexpr size_t REPLAY_EVENT_SLACK = 256;
  // A figure that a swap shows is decoded ahead, from this long before its note's moment, and
  // let go once it is swapped away and no swap within that long asks for it again; song ms.
  static constexpr float SWAP_AHEAD_MS = 3000.0f;
  static constexpr float SWAP_AFTER_MS = 500.0f;  // the swap's figure stays wanted past its note
  // The animation state a figure plays for a note of each lane.
  static inline const std::array<std::string, 4> LANE_POSES = {"0", "1", "2", "3"};

  // Game time at which the current battle scene was entered, seconds.
  static float TimeStartPlay;

  platform::Transform* bgHolder = nullptr;          // parent of the background
  platform::Transform* dadHolder = nullptr;         // parent of the opponent figures
  platform::Transform* charHolder = nullptr;        // not used by the battle
  platform::Transform* bfHolder = nullptr;          // parent of the player figures
  std::array<platform::Animator*, 4> listNote{};    // lane receptors at the hit line
  std::array<platform::Animator*, 4> listEffect{};  // hit flash of each lane
  platform::AudioSource* voice = nullptr;           // the song track
  platform::AudioSource* inst = nullptr;            // the background track, when the mod has one
  NoteSpawnController* noteSpawnController = nullptr;
  platform::Slider* sldHealth = nullptr;  // shows health, 0 to 10
  platform::Image* bfIcon = nullptr;
  platform::Image* dadIcon = nullptr;
  // Opponent and player figures: the first shows from the start, the others are the figures the
  // notes swap to, in note order; those are null until a swap comes near.
  std::vector<platform::GameObject*> listDadPrefab;
  std::vector<platform::GameObject*> listBfPrefab;
  std::vector<platform::Animator*> listDadAnim;
  std::vector<platform::Animator*> listBfAnim;
  int dadIdx = 0;                        // visible opponent figure
  int bfIdx = 0;                         // visible player figure
  std::vector<std::string> listDadName;  // template name of each opponent figure
  std::vector<std::string> listBfName;
  int effectIdx = 0;  // stored "effect"
  int noteIdx = 0;    // stored "note"
  SongForBattle song;
  float health = 5.0f;
  platform::Image* imgStart = nullptr;                   // countdown image; carries the countdown's audio source
  std::array<platform::SpritePtr, 3> listSpriteStart{};  // used as 2, 1, 0
  std::array<std::shared_ptr<platform::AudioClip>, 4> listSoundStart{};  // used as 3, 2, 1, 0
  std::array<platform::Image*, 4> listMask{};                // lit while a long note is held on the lane
  std::array<platform::ObjectPool*, 4> listPoolEatEffect{};  // judgement labels, by lane
  std::array<platform::SpritePtr, 4> listEatEffectSprite{};  // by EatType
  int dadNoteIdx = 0;                                        // next opponent note
  int bfNoteIdx = 0;                                         // set at entry, not otherwise used
  float timeStartMusic = 0.0f;                               // music delay after the countdown, seconds (1.34375)
  float time = 0.0f;       // song time, ms, from the music start (the lane clock) while the battle runs
  bool startGame = false;  // from the music start until the win or the loss
  std::array<std::vector<NoteItem*>, 4> listNoteItem;  // lane queues, spawn order
  double lastErrorMs = 0.0;  // the last judged press from its note's moment on the line, ms, late positive
  std::array<double, 4> listTimeClick{};  // lane time of each lane's held press, ms
  platform::GameObject* pauseCanvas = nullptr;
  platform::GameObject* winCanvas = nullptr;
  platform::GameObject* loseCanvas = nullptr;
  platform::CanvasGroup* canvasGroup = nullptr;  // on this object; lane taps pass through it
  BattleRecord record;                           // every press, judgement and miss of this battle
  platform::Text* txtFeedback = nullptr;         // the combo and the accuracy so far
  platform::AudioSource* sfx = nullptr;          // short sounds, without the game's sound-effect source
  std::shared_ptr<platform::AudioClip> missSound;
  BattleResults* winResults = nullptr;
  BattleResults* loseResults = nullptr;
  // "Watch replay" on the win and lose screens, shown once the battle's replay is saved.
  std::array<platform::GameObject*, 2> listBtnWatchReplay{};
  platform::Text* txtReplay = nullptr;                 // "REPLAY" over the lanes while one plays back
  std::array<platform::Text*, 2> listTxtResultLine{};  // the win and lose screens' lines under their titles
  platform::Text* txtLoseTitle = nullptr;

  // Lane presses and releases (keys, tap areas, the automatic release of a held note), at the
  // moment given on the engine's real-time clock (an input event's timestamp, seconds), or now.
  void OnNoteDown(int direct);
  void OnNoteUp(int direct);
  void OnNoteDownAt(int direct, double realtime);
  void OnNoteUpAt(int direct, double realtime);
  void OnNoteClicking(int direct);
  // Buttons.
  void OnPauseClick();
  void OnResumeClick();
  void OnResetClick();
  void OnBackClick();
  // Plays back the replay this battle saved, or the one it plays back, again.
  void OnWatchReplayClick();
  // Pauses as the pause button does and shows the pause screen; only while the song plays
  // (false otherwise).
  bool ShowPauseScreen();
  // Escape, Space and P pause, and on the pause screen resume; Backspace on the pause, win or
  // loss screen, and Escape on the win or loss screen, go back.
  void HandlePauseKeys();

  void LoadCharacter();
  // Decodes the figures of the swaps near the song's time ahead, and lets go of those no
  // longer near; every frame.
  void UpdateFigures();
  void StartPlayMusic();
  void PlayBfIdle();
  void ShowWinCanvas();
  // The countdown: 5 s of sounds and images, then the end action.
  platform::Routine Countdown(std::function<void()> onEnd);

  // Signal handlers.
  void OnAddNewNote(NoteItem* note);
  void OnRemoveNote(int direct);
  void OnEatLongNote(int direct);
  void OnSwapBfChar(std::string name);

  // The mod key and the chart key of the selected mod.
  const std::string& modKey() const { return modKey_; }
  const std::string& chartKey() const { return chartKey_; }
  bool lossHandled() const { return lossHandled_; }
  // The replay this battle plays back, null while the player plays.
  const Replay* playback() const { return playback_.get(); }
  // The file of the replay this battle saved, or of the one it plays back; "" before one is.
  const std::string& replayPath() const { return replayPath_; }

  BattleSceneController();
  ~BattleSceneController() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The game is not in front (focus lost, minimised, sent to the background): the battle
  // pauses as its pause button pauses it, a resume countdown included.
  void OnApplicationPause(bool paused) override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "BattleSceneController"; }

 private:
  void LoadResources();
  // A press or release of a lane at lane time laneMs (a player's release, or the automatic
  // release of a held note when not byPlayer).
  void PressLane(int direct, double laneMs);
  void ReleaseLane(int direct, double laneMs, bool byPlayer);
  // Replays (battle_replay.cpp).
  void TakeReplay();
  void RecordLane(int direct, double laneMs, bool down);
  void FeedReplay();
  void SaveReplay(ReplayResult result);
  void EndPlayback(ReplayResult result);
  void StopAtReplayEnd();
  void ShowReplayButtons();
  void SpawnEatEffect(int direct, EatType type);
  void HandleKeys();
  void UpdateHealth();
  void UpdateFeedback();
  void ShowResults(BattleResults* results);
  void PlayOpponent();
  // How the figure of each index of a side's lists came.
  struct FigureSlot {
    bool cached = false;                               // through the resource cache, shared with the scene before
    bool missing = false;                              // no template: reported once, never asked for again
    std::shared_ptr<const platform::Template> figure;  // of a swap figure while it is built
    std::string path;                                  // of its template
  };
  // The figures of one side and the swaps its notes ask for.
  struct SwapAt {
    float songMs = 0.0f;  // when the note comes
    size_t figure = 0;    // index in the side's lists
  };
  struct FigureSide {
    std::vector<platform::GameObject*>& prefabs;
    std::vector<platform::Animator*>& anims;
    std::vector<std::string>& names;
    int& visible;
    platform::Transform* holder;
    platform::Image* icon;
    std::vector<SwapAt>& swaps;
    std::vector<FigureSlot>& slots;
  };
  FigureSide Dads();
  FigureSide Bfs();
  void ShowCharacter(FigureSide side, const std::string& name);
  void UpdateSide(FigureSide side);
  platform::Animator* VisibleDad() const;
  platform::Animator* VisibleBf() const;
  void ReloadActiveScene();
  void PlayState(platform::Animator* animator, const std::string& state);

  std::string modKey_;
  std::string chartKey_;
  std::optional<ImportedSelection> imported_;  // the imported song played instead of the mod
  bool lossHandled_ = false;
  bool tugOWar_ = false;  // the player's hits pose the opponent
  int shownCombo_ = -1;   // the feedback line shows these; rewritten when they change
  int shownJudged_ = -1;
  bool inBackground_ = false;       // the game is not in front: a song that starts pauses at once
  platform::RoutineHandle resume_;  // the countdown after the resume button
  // State names built once.
  std::array<std::string, 4> receptorStates_, clickStates_, effectStates_, bfPoseStates_;
  std::unique_ptr<FigureLoader> figureLoader_;  // the swap figures, decoded on a worker
  std::vector<SwapAt> dadSwaps_, bfSwaps_;      // in note order
  std::vector<FigureSlot> dadSlots_, bfSlots_;
  std::vector<std::shared_ptr<const platform::Template>> retiring_;  // let go on the worker next frame
  bool dropUnused_ = false;  // a cached figure was let go: the cache drops it next frame
  std::vector<std::vector<platform::SpritePtr>> iconSheets_;  // held, so the icons of a swap stay decoded
  // The replay: played back (its events fed from playbackNext_ on), or kept as the battle runs
  // from the moment the lanes' song clock starts, and saved once at the end.
  std::shared_ptr<const Replay> playback_;
  size_t playbackNext_ = 0;
  bool playbackEnded_ = false;
  std::vector<ReplayEvent> replayEvents_;
  std::string replayPath_;
  int replayOffsetMs_ = 0;         // the audio offset in force, ms
  bool songClockStarted_ = false;  // the spawner's song clock runs
  bool replaySaved_ = false;       // or given up
};

}  // namespace hymnal

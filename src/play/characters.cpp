// The two characters: the buttons' state at entry, loading the figures, the swap between Dad
// and Bf and the Bf unlocks by rewarded ad.
#include "play/play_scene_controller.h"

#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/play_rules.h"
#include "services/game_utils_analytics.h"
#include "services/iron_source_manager.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

namespace hymnal {

namespace {

// Song names with their own rules for the character buttons and figures.
const std::string POWER_THROUGH = "power through";
const std::string RUNTIME = "runtime";
const std::string PHONEGUY = "phoneguy";
const std::string BF_PHONE_GUY = "BfPhoneGuy";

// For the figures, which may not be loaded (yet).
void SetActive(platform::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// Returns null when the character has no template; LoadCharacter then goes on without that figure.
platform::GameObject* CreateFigure(const std::string& characterKey, platform::Transform* holder) {
  auto figure = platform::Resources::Get().LoadTemplate(SongResources::CharacterPath(characterKey));
  return figure ? platform::Instantiate(*figure, holder) : nullptr;
}

// The animator on the child at `index` of `object`, or null when there is no such child.
platform::Animator* ChildAnimator(platform::GameObject* object, int index) {
  if (!object || index >= object->transform()->childCount()) return nullptr;
  return object->transform()->GetChild(index)->gameObject()->GetComponent<platform::Animator>();
}

}  // namespace

// Needs LoadResources to have run: it reads the chart and the instrumental's clip, and the unlock
// keys that LoadResources stores for songs without a Bf side or without music.
void PlaySceneController::LoadBfAndBgMusic() {
  platform::Prefs& store = Store();
  const std::string& mod = ModKey();
  lastestDadSection = store.GetInt(StoredKeys::LastestDadSection(mod), 0);
  lastestBfSection = store.GetInt(StoredKeys::LastestBfSection(mod), 0);
  lastestDadNote = store.GetInt(StoredKeys::LastestDadNote(mod), 0);
  lastestBfNote = store.GetInt(StoredKeys::LastestBfNote(mod), 0);
  RefreshNoteProgress();

  const bool hasBf = !song.bfNotes.empty();
  const bool powerThrough = songName == POWER_THROUGH;
  btnBfTest1->SetActive(hasBf && !powerThrough);
  btnSwapChar->SetActive(hasBf && !powerThrough);
  btnUnlockSwapCharTest1->SetActive(store.GetInt(StoredKeys::UnlockBfTest1(mod), 0) == 0 && !powerThrough);
  btnUnlockSwapChar->SetActive(hasBf && store.GetInt(StoredKeys::UnlockBf(mod), 0) == 0 && !powerThrough);

  // LoadResources sets a clip only when HasBgMusic() holds, so both the switch and its lock stay
  // hidden for a song without an instrumental.
  const bool hasInst = inst->clip() != nullptr;
  btnBgMusic->SetActive(hasInst);
  btnUnlockBgMusic->SetActive(hasInst && store.GetInt(StoredKeys::UnlockBgMusic(mod), 0) == 0);
  ApplyBattleRule();

  const long long reached = static_cast<long long>(lastestDadSection) + lastestBfSection;  // may pass INT_MAX
  const int total = static_cast<int>(song.dadNotes.size() + song.bfNotes.size());
  // The music is heard at entry only once the sections reached on both sides cover the rows of
  // both. With 8 Dad and 6 Bf rows the total is 14: 8 + 5 = 13 stays muted even with the
  // preference on, 8 + 6 lets the preference decide.
  SetBgMusicAudible(reached >= total && GameConfig::TurnOnBgMusic);

  // False asks for Dad's position, matching the side LoadResources has just put on stage.
  currentSection = SavedSectionPosition(false);
  StartSectionLoad(0.0f);
}

void PlaySceneController::ApplyBattleRule() {
  platform::Prefs& store = Store();
  const std::string& mod = ModKey();
  const int unlockBf = store.GetInt(StoredKeys::UnlockBf(mod), 0);
  const int unlockBgMusic = store.GetInt(StoredKeys::UnlockBgMusic(mod), 0);
  const std::string& bfKey = GameConfig::SelectedBfChar();
  btnBattle->SetActive(PlayRules::BattleUnlocked(unlockBf, bfKey, unlockBgMusic));
  if (battleHint && txtBattleHint) {
    txtBattleHint->SetText(PlayRules::BattleHint(unlockBf, bfKey, unlockBgMusic));
    // The hint takes the button's place, so exactly one of them is active. activeSelf reads the
    // flag set just above, whatever the state of the parents.
    battleHint->SetActive(!btnBattle->activeSelf());
  }
}

// Runs CHARACTER_DELAY after Awake and again on each Space press. Both figures are created at once
// and only the visible side's is active, so a swap merely flips the two flags.
void PlaySceneController::LoadCharacter() {
  // A reload (the Space key) replaces the figures of the previous load; two pairs would stand
  // on top of each other and both show after a swap.
  for (platform::GameObject* old : {dadPrefab, bfPrefab})
    if (old) platform::GameObject::Destroy(old);
  // Cleared before loading because CreateFigure can fail and the Bf branch can be skipped; a
  // pointer left over would lead a later swap to a destroyed figure.
  dadPrefab = bfPrefab = nullptr;
  dadAnim = bfAnim = nullptr;

  dadPrefab = CreateFigure(GameConfig::SelectedDadChar(), charHolder);
  if (dadPrefab) {
    if (songName == RUNTIME) {
      // This song's animator sits two levels down, on the first child of the fourth child. With
      // fewer than four children the result is null and the figure stands without an animator.
      platform::GameObject* fourth =
          dadPrefab->transform()->childCount() > 3 ? dadPrefab->transform()->GetChild(3)->gameObject() : nullptr;
      dadAnim = ChildAnimator(fourth, 0);
    } else if (songName == PHONEGUY) {
      dadAnim = ChildAnimator(dadPrefab, 0);
    } else {
      dadAnim = dadPrefab->GetComponent<platform::Animator>();
    }
    dadPrefab->SetActive(!turnOnBf);
  }

  if (!song.bfNotes.empty()) {
    const std::string& bfKey = GameConfig::SelectedBfChar();
    bfPrefab = CreateFigure(bfKey, charHolder);
    if (bfPrefab) {
      bfAnim = bfKey == BF_PHONE_GUY ? ChildAnimator(bfPrefab, 1) : bfPrefab->GetComponent<platform::Animator>();
      bfPrefab->SetActive(turnOnBf);
    }
  }
  // The visible character poses (Dad at entry; whoever is visible on a reload).
  charAnim = turnOnBf ? bfAnim : dadAnim;

  // Coming back from the gacha scene restores the side that was visible there. Dad is on stage
  // after loading, so one swap brings Bf. LastScene is overwritten just below, which keeps a Space
  // reload from swapping again.
  if (GameConfig::LastScene == "GachaScene") {
    if (GameConfig::TurnOnBf) OnSwapCharClick();
    if (GameConfig::OnTest2) test1Toggle->SetIsOn(false);
  }
  GameConfig::LastScene = "PlayScene";
  // The loading overlay stays up until the figures stand; when the chart fails, LoadCharacter is
  // not scheduled and ShowChartError removes the overlay instead.
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
}

void PlaySceneController::OnSwapCharClick() {
  OnPauseClick();
  platform::Handle<PlaySceneController> self(this);
  // The swap itself happens in the ad's callback, not in this call, so code after
  // OnSwapCharClick() must not count on turnOnBf having changed.
  IronSourceManager::Instance()->ShowInterstitialAd("interstitial_show_swap_char_" + ModKey(), [self] {
    if (PlaySceneController* c = self.Get()) c->SwapCharacter();
  });
}

void PlaySceneController::SwapCharacter() {
  // Must come before the flip: StoreSectionPosition picks the list by turnOnBf, so afterwards it
  // would write this side's row into the other side's list.
  StoreSectionPosition();
  turnOnBf = !turnOnBf;
  SetActive(bfPrefab, turnOnBf);
  SetActive(dadPrefab, !turnOnBf);
  charAnim = turnOnBf ? bfAnim : dadAnim;
  // Copies the rows, so the chart in song stays whole whatever happens to the visible list.
  currentCharaterNotes = turnOnBf ? song.bfNotes : song.dadNotes;
  ShowSwapIcons();

  currentSection = SavedSectionPosition(turnOnBf);
  StartSectionLoad(0.0f);
}

void PlaySceneController::ShowSwapIcons() {
  for (platform::Image* icon : {charIcon, charIconTest1}) {
    // The button shows who would come on stage next, not who stands there: Dad's icon while Bf is
    // visible.
    icon->SetSprite(turnOnBf ? dadIcon : bfIcon);
    icon->SetNativeSize();
  }
}

void PlaySceneController::OnUnlockSwapCharClick() {
  OnPauseClick();
  platform::Handle<PlaySceneController> self(this);
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        PlaySceneController* c = self.Get();
        if (!c) return;
        GameUtils::LogDesignEvent("reward_ads_show_unlock_bf_" + c->ModKey());
        SetActive(c->btnUnlockSwapChar, false);
        // This is the key the battle rule reads; the voice pad's unlock below stores its own key
        // and does not count towards the battle.
        Store().SetInt(StoredKeys::UnlockBf(c->ModKey()), 1);
        SetActive(c->popupUnlockBf, true);
        c->AddTokens(UNLOCK_TOKENS);
      },
      nullptr, Toast::WatchToUnlock);
}

void PlaySceneController::OnUnlockBfTest1Click() {
  platform::Handle<PlaySceneController> self(this);
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        PlaySceneController* c = self.Get();
        if (!c) return;
        GameUtils::LogDesignEvent("reward_ads_show_unlock_bf_test1_" + c->ModKey());
        SetActive(c->btnUnlockSwapCharTest1, false);
        Store().SetInt(StoredKeys::UnlockBfTest1(c->ModKey()), 1);
        SetActive(c->popupUnlockBf, true);
        c->AddTokens(UNLOCK_TOKENS);
      },
      nullptr, Toast::WatchToUnlock);
}

}  // namespace hymnal

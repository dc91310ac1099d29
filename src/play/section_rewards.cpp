// Where the section rewards begin and end: the confirmations of the two unlock popups, which
// offer the prize draw once a mod has both its Bf side and its background music, the draw and
// the slot machine that presents it, the reward popup that sums the prizes up and equips them,
// and the gacha button.
#include "play/play_scene_controller.h"

#include "charts/icon_lookup.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/prize_draw.h"
#include "services/game_utils_analytics.h"
#include "services/signals.h"
#include "shell/scene_loader.h"
#include "shell/skin_animations.h"

#include <array>
#include <string>
#include <utility>

namespace hymnal {
namespace {

constexpr float CONTINUE_DELAY = 3.0f;         // s after the popup opens
constexpr float PREVIEW_EFFECT_PERIOD = 1.0f;  // s between replays of a won hit effect
constexpr int PREVIEW_NOTE_LANE = 2;           // a won note skin shows its up arrow
const std::array<const std::string*, PrizeDraw::SKIN_KINDS> SKIN_KEYS = {&StoredKeys::BACKGROUND,
                                                                         &StoredKeys::NOTE, &StoredKeys::EFFECT};

void Show(platform::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
template <typename Part>
void Show(Part* part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}

bool IsSkin(int type) { return type >= PrizeDraw::BACKGROUND && type <= PrizeDraw::HIT_EFFECT; }

void PlayNotePreview(platform::Animator* note, int skin, bool click = true) {
  const std::string state =
      "Note" + std::to_string(skin) + " " + std::to_string(PREVIEW_NOTE_LANE) + (click ? " click" : "");
  if (!note->HasState(state)) note->SetAnimationSet(SkinAnimations::NoteSkin(skin));
  note->Play(state);
}
void PlayEffectPreview(platform::Animator* effect, int skin) {
  const std::string state = "effect" + std::to_string(skin) + " 0";
  if (!effect->HasState(state)) effect->SetAnimationSet(SkinAnimations::Effect(skin));
  effect->Play(state);
}

// One prize slot of the popup.
struct PrizeSlot {
  platform::GameObject* root;
  platform::Image* frame;
  platform::Image* background;
  platform::Animator* note;
  platform::Animator* effect;
  platform::Image* song;  // only the first slot has one
  platform::Text* caption;
};

// The prize's name under its slot, numbered from 1 as the skin shop numbers skins.
std::string PrizeName(int type, int id) {
  switch (type) {
    case PrizeDraw::BACKGROUND: return "Background " + std::to_string(id + 1);
    case PrizeDraw::NOTE_SKIN: return "Note skin " + std::to_string(id + 1);
    case PrizeDraw::HIT_EFFECT: return "Hit effect " + std::to_string(id + 1);
    case PrizeDraw::SONG:
      return id >= 0 && id < GameConfig::ModCount() ? GameConfig::listSong[static_cast<size_t>(id)] : "New song";
    default: return "";
  }
}

}  // namespace

void PlaySceneController::OnUnlockBfOkClick() {
  popupUnlockBf->SetActive(false);
  ApplyBattleRule();  // the Battle hint names what is still locked
  if (Store().GetInt(StoredKeys::UnlockBgMusic(ModKey()), 0) == 1) ShowSlotMachine();
}

void PlaySceneController::OnUnlockBgMusicOkClick() {
  popupUnlockBgMusic->SetActive(false);
  ApplyBattleRule();
  if (Store().GetInt(StoredKeys::UnlockBf(ModKey()), 0) == 1) ShowSlotMachine();
}

void PlaySceneController::ShowSlotMachine() {
  // Both unlocks are done: the Battle button may show now.
  ApplyBattleRule();
  Store().SetInt(StoredKeys::Reward(ModKey()), 1);
  rewardType0 = rewardType1 = PrizeDraw::NO_PRIZE;

  PrizeDraw::Available available = PrizeDraw::FindAvailable(
      GameConfig::verIdxMin, GameConfig::verIdxMax,
      {.backgrounds = GameConfig::BgSkin, .noteSkins = GameConfig::NoteSkin, .hitEffects = GameConfig::EffectSkin},
      [](int mod) {
        // A mod outside the catalogue cannot be won.
        if (mod < 0 || mod >= GameConfig::ModCount()) return true;
        return Store().GetInt(StoredKeys::ModUnlock(GameConfig::listSong[static_cast<size_t>(mod)]), 0) != 0;
      },
      [](int kind, int skin) {
        return Store().GetInt(StoredKeys::SkinUnlock(*SKIN_KEYS[static_cast<size_t>(kind)], skin), 0) != 0;
      });
  listAvaiSong = available.songs;
  const PrizeDraw::Prizes prizes = PrizeDraw::Draw(available, PrizeDraw::SharedRandom());
  listAvaiSkin.assign(available.skins.begin(), available.skins.end());
  if (prizes.first.type == PrizeDraw::NO_PRIZE) return;  // everything is owned
  rewardType0 = prizes.first.type;
  rewardId0 = prizes.first.id;
  rewardType1 = prizes.second.type;
  rewardId1 = prizes.second.id;

  if (!slotMachineSetData) return;
  Show(craneObject, true);
  platform::Handle<PlaySceneController> self(this);
  slotMachineSetData(rewardType0, rewardType1, rewardId0, rewardId1, [self] {
    PlaySceneController* c = self.Get();
    if (!c) return;
    Show(c->craneObject, false);
    c->ShowRewardPopup();
  });
}

void PlaySceneController::ShowRewardPopup() {
  if (!popupReward) return;
  popupReward->SetActive(true);
  LoadBgImg(bgIdx, popupBg);

  // Fills a slot for a prize: its frame and the preview of its type.
  auto fill = [this](const PrizeSlot& slot, int type, int id) {
    Show(slot.root, true);
    if (slot.caption) slot.caption->SetText(PrizeName(type, id));
    if (slot.frame && type >= 0 && type < static_cast<int>(listFrameSprite.size()))
      slot.frame->SetSprite(listFrameSprite[static_cast<size_t>(type)]);
    switch (type) {
      case PrizeDraw::BACKGROUND:
        Show(slot.background, true);
        LoadBgImg(id, slot.background);
        break;
      case PrizeDraw::NOTE_SKIN:
        if (!slot.note) break;
        Show(slot.note, true);
        PlayNotePreview(slot.note, id);
        break;
      case PrizeDraw::HIT_EFFECT:
        if (!slot.effect) break;
        Show(slot.effect, true);
        PlayEffectPreview(slot.effect, id);
        if (slot.effect->transform()->childCount() > 0)
          if (auto* arrow =
                  slot.effect->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>())
            PlayNotePreview(arrow, noteIdx, false);
        break;
      case PrizeDraw::SONG:
        if (!slot.song || id < 0 || id >= static_cast<int>(GameConfig::listChar.size())) break;
        Show(slot.song, true);
        slot.song->SetSprite(GameUtils::LoadIcon(GameConfig::listChar[static_cast<size_t>(id)]));
        if (slot.song->sprite) slot.song->SetNativeSize();
        break;
      default: break;
    }
  };

  fill({reward0, frame0, bgReward0, noteReward0, effectReward0, songReward0, txtReward0}, rewardType0, rewardId0);
  // A single prize stands in the middle, two side by side.
  if (reward0 && reward1) {
    const glm::vec2 second = reward1->transform()->anchoredPosition();
    reward0->transform()->SetAnchoredPosition({rewardType1 == PrizeDraw::NO_PRIZE ? 0.0f : -second.x, second.y});
  }
  if (rewardType0 == PrizeDraw::HIT_EFFECT) {
    StopRoutine(previewEffect0);
    previewEffect0 = StartRoutine(PlayPreviewEffect0());
  } else if (rewardType0 == PrizeDraw::SONG) {
    GameConfig::listNewSongs.push_back(rewardId0);
    platform::SignalHub::Get<UpdateListNewItemSignal>().Dispatch();
  }

  if (rewardType1 != PrizeDraw::NO_PRIZE) {
    fill({reward1, frame1, bgReward1, noteReward1, effectReward1, nullptr, txtReward1}, rewardType1, rewardId1);
    if (IsSkin(rewardType1))
      Store().SetInt(StoredKeys::SkinUnlock(*SKIN_KEYS[static_cast<size_t>(rewardType1)], rewardId1), 1);
    if (rewardType1 == PrizeDraw::HIT_EFFECT) {
      StopRoutine(previewEffect1);
      previewEffect1 = StartRoutine(PlayPreviewEffect1());
    }
  }
  Show(btnEquipt, IsSkin(rewardType0) || IsSkin(rewardType1));

  CancelInvoke("ShowContinueButton");
  Invoke("ShowContinueButton", CONTINUE_DELAY, [this] { ShowContinueButton(); });
}

platform::Routine PlaySceneController::PlayPreviewEffect0() {
  while (popupReward->activeSelf()) {
    co_await platform::WaitSeconds{PREVIEW_EFFECT_PERIOD};
    if (popupReward->activeSelf() && effectReward0) PlayEffectPreview(effectReward0, rewardId0);
  }
}

platform::Routine PlaySceneController::PlayPreviewEffect1() {
  while (popupReward->activeSelf()) {
    co_await platform::WaitSeconds{PREVIEW_EFFECT_PERIOD};
    if (popupReward->activeSelf() && effectReward1) PlayEffectPreview(effectReward1, rewardId1);
  }
}

void PlaySceneController::ShowContinueButton() { Show(btnContinue, true); }

void PlaySceneController::CloseRewardPopup() {
  CancelInvoke("ShowContinueButton");
  StopRoutine(previewEffect0);
  StopRoutine(previewEffect1);
  Show(popupReward, false);
  Show(btnContinue, false);
  // The next draw shows only its own prizes.
  for (platform::GameObject* slot : {reward0, reward1}) Show(slot, false);
  for (platform::Image* image : {bgReward0, bgReward1, songReward0}) Show(image, false);
  for (platform::Animator* preview : {noteReward0, noteReward1, effectReward0, effectReward1})
    Show(preview, false);
}

void PlaySceneController::OnEquiptClick() {
  // In order: the second prize wins when both are of one kind.
  for (const auto& [type, id] : {std::pair{rewardType0, rewardId0}, std::pair{rewardType1, rewardId1}}) {
    switch (type) {
      case PrizeDraw::HIT_EFFECT:
        effectIdx = id;
        Store().SetInt(StoredKeys::EFFECT, id);
        break;
      case PrizeDraw::NOTE_SKIN:
        noteIdx = id;
        Store().SetInt(StoredKeys::NOTE, id);
        break;
      case PrizeDraw::BACKGROUND:
        bgIdx = id;
        Store().SetInt(StoredKeys::BACKGROUND, id);
        if (bgHolder1 && bgHolder1->childCount() > 0) {
          // Out of the holder now: the object itself goes at the end of the frame.
          platform::GameObject* old = bgHolder1->GetChild(0)->gameObject();
          old->SetActive(false);
          old->transform()->SetParent(nullptr);
          platform::GameObject::Destroy(old);
        }
        LoadBgPrefab(id, bgHolder1);
        break;
      default: break;
    }
  }
  // The arrows and pads take the equipped skins' animation sets before the row is redrawn.
  ApplySkinAnimations();
  for (size_t lane = 0; lane < listNoteTest1.size(); ++lane)
    listNoteTest1[lane]->Play("Note" + std::to_string(noteIdx) + " " + std::to_string(lane) + " click");
  ResetSection();
}

void PlaySceneController::OnGachaClick() {
  OnPauseClick();
  GameUtils::LogClickEvent("GachaButton");
  GameConfig::TurnOnBf = turnOnBf;
  StoreSectionPosition();
  GameUtils::LogDesignEvent("test_song_end_" + ModKey(),
                            static_cast<float>(platform::Time::time()) - TimeStartTest);
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("GachaScene");
}

}  // namespace hymnal

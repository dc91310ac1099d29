// The skin browser's part of the scene: the background loaders, the "new" badges of skins won
// and not yet looked at, and the skin shop, where the player steps through each kind's skins,
// selects an owned one or buys a locked one with tokens.
#include "play/play_scene_controller.h"

#include "charts/note_skins.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/skin_order.h"
#include "services/game_utils_analytics.h"
#include "services/signals.h"
#include "services/tokens.h"
#include "shell/skin_animations.h"

#include <algorithm>

namespace hymnal {
namespace {

constexpr int BACKGROUND_KIND = 0, NOTE_KIND = 1, EFFECT_KIND = 2;
constexpr float PREVIEW_EFFECT_PERIOD = 1.0f;  // s between replays of the preview hit effect
constexpr int EFFECT_NOTE_LANE = 2;            // the up arrow shows under the preview effect

void Show(platform::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

std::string NoteState(int skin, int lane) {
  return "Note" + std::to_string(skin) + " " + std::to_string(lane) + " click";
}
std::string EffectState(int skin) { return "effect" + std::to_string(skin) + " 0"; }

// The animators hold one skin's states at a time: another skin brings its own set.
void PlayNote(platform::Animator* note, int skin, int lane, bool click = true) {
  if (!note) return;
  const std::string state =
      click ? NoteState(skin, lane) : "Note" + std::to_string(skin) + " " + std::to_string(lane);
  if (!note->HasState(state)) note->SetAnimationSet(SkinAnimations::NoteSkin(skin));
  note->Play(state);
}
void PlayEffect(platform::Animator* effect, int skin) {
  const std::string state = EffectState(skin);
  if (!effect->HasState(state)) effect->SetAnimationSet(SkinAnimations::Effect(skin));
  effect->Play(state);
}

// Destroys the holder's first child now as far as the holder is concerned: the object goes at
// the end of the frame, and a second replacement in the same frame must not find it again.
void RemoveFirstChild(platform::Transform* holder) {
  if (!holder || holder->childCount() == 0) return;
  platform::GameObject* old = holder->GetChild(0)->gameObject();
  old->SetActive(false);
  old->transform()->SetParent(nullptr);
  platform::GameObject::Destroy(old);
}

}  // namespace

struct PlaySceneController::SkinKind {
  const std::string& key;  // the selected-skin key, and the stem of the unlock keys
  int count;
  int price;
  int& selected;
  int& viewing;
  std::vector<int>& order;
  std::vector<int>& fresh;  // the kind's new-item list
  platform::GameObject* btnUnlock;
  platform::GameObject* btnSelect;
  platform::GameObject* selectText;
  platform::GameObject* newSelectNoti;
  const char* title;
  const char* viewEvent;
  const char* selectEvent;
  const char* unlockEvent;

  bool Owned(int skin) const { return Store().GetInt(StoredKeys::SkinUnlock(key, skin), 0) == 1; }
};

void PlaySceneController::LoadBgPrefab(int idx, platform::Transform* parent) {
  if (!parent) return;
  // Adds to the holder: callers that replace a background destroy its first child first.
  platform::Resources::Get().FlattenLayers(SongResources::BackgroundTemplatePath(idx));
  if (auto background = platform::Resources::Get().LoadTemplate(SongResources::BackgroundTemplatePath(idx)))
    platform::Instantiate(*background, parent);
}

void PlaySceneController::LoadBgImg(int idx, platform::Image* img) {
  if (img) img->SetSprite(platform::Resources::Get().LoadSprite(SongResources::BackgroundSpritePath(idx)));
}

void PlaySceneController::ApplySkinAnimations() {
  auto notes = SkinAnimations::NoteSkin(noteIdx);
  auto effects = SkinAnimations::Effect(effectIdx);
  for (const auto* list : {&listNoteNeedClick, &listNoteTest1}) {
    for (platform::Animator* arrow : *list) {
      arrow->SetAnimationSet(notes);
      if (arrow->transform()->childCount() == 0) continue;
      if (auto* effect = arrow->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>())
        effect->SetAnimationSet(effects);
    }
  }
}

void PlaySceneController::OnHaveNewItemSignal() {
  const bool newBg = !GameConfig::listNewBg.empty();
  const bool newNotes = !GameConfig::listNewNotes.empty();
  const bool newEffects = !GameConfig::listNewEffects.empty();
  Show(shopNoti, newBg || newNotes || newEffects);
  Show(newBgTabbarNoti, newBg);
  Show(newBgNextNoti, newBg);
  Show(newNoteTabbarNoti, newNotes);
  Show(newNoteNextNoti, newNotes);
  Show(newEffectTabbarNoti, newEffects);
  Show(newEffectNextNoti, newEffects);
}

PlaySceneController::SkinKind PlaySceneController::Kind(int kind) {
  switch (kind) {
    case BACKGROUND_KIND:
      return {StoredKeys::BACKGROUND,
              GameConfig::BgSkin,
              BG_PRICE,
              bgIdx,
              viewingBg,
              listBgSorted,
              GameConfig::listNewBg,
              btnUnlockBg,
              btnSelectBg,
              selectBgText,
              newBgSelectNoti,
              "Background",
              "ViewNextBackground",
              "SelectBackground",
              "UnlockBackground"};
    case NOTE_KIND:
      return {StoredKeys::NOTE,
              GameConfig::NoteSkin,
              NOTE_PRICE,
              noteIdx,
              viewingNote,
              listNoteSorted,
              GameConfig::listNewNotes,
              btnUnlockNote,
              btnSelectNote,
              selectNoteText,
              newNoteSelectNoti,
              "Note skin",
              "ViewNextNoteSkin",
              "SelectNoteSkin",
              "UnlockNoteSkin"};
    default:
      return {StoredKeys::EFFECT,
              GameConfig::EffectSkin,
              EFFECT_PRICE,
              effectIdx,
              viewingEffect,
              listEffectSorted,
              GameConfig::listNewEffects,
              btnUnlockEffect,
              btnSelectEffect,
              selectEffectText,
              newEffectSelectNoti,
              "Hit effect",
              "ViewNextEffect",
              "SelectEffect",
              "UnlockEffect"};
  }
}

void PlaySceneController::ReadSelectedSkins() {
  for (int kind = 0; kind < SKIN_KINDS; ++kind) {
    SkinKind k = Kind(kind);
    k.selected = SkinOrder::CheckedIndex(Store().GetInt(k.key, 0), k.count, k.key);
  }
}

void PlaySceneController::OnSkinClick() {
  GameUtils::LogClickEvent("Shop");
  if (!skinCanvas) return;
  OnPauseClick();
  skinCanvas->SetActive(true);
  ReadSelectedSkins();
  for (int kind = 0; kind < SKIN_KINDS; ++kind) {
    SkinKind k = Kind(kind);
    k.viewing = k.selected;
    k.order = SkinOrder::BrowsingOrder(k.count, k.selected, [&k](int skin) { return k.Owned(skin); });
    Show(k.newSelectNoti, false);
    ShowSelectedState(kind);
    ShowSkinCaption(kind, k.selected);
  }
  LoadBgImg(viewingBg, imgBg);
  for (size_t lane = 0; lane < noteTest.size(); ++lane) PlayNote(noteTest[lane], noteIdx, static_cast<int>(lane));
  if (effect) PlayEffect(effect, viewingEffect);
  PlayNote(effectNote, noteIdx, EFFECT_NOTE_LANE, false);
  RestartPreviewEffect();
  ShowSkinTab(BACKGROUND_KIND);
}

void PlaySceneController::OnSkinBackClick() {
  if (!skinCanvas) return;
  // The arrows and pads take the note skin and hit effect chosen in the shop.
  ApplySkinAnimations();
  if (test2->activeInHierarchy()) {
    StartSectionLoad(0.0f);
  } else {
    const float scale = NoteSkins::RestScale(noteIdx);
    for (size_t lane = 0; lane < listNoteTest1.size(); ++lane) {
      listNoteTest1[lane]->Play(NoteState(noteIdx, static_cast<int>(lane)));
      platform::Tween::Scale(listNoteTest1[lane]->transform(), scale, TAP_TWEEN_SECONDS);
    }
  }
  skinCanvas->SetActive(false);
}

void PlaySceneController::ShowSkinTab(int kind) {
  skinTab = kind;
  for (size_t i = 0; i < skinPages.size(); ++i) Show(skinPages[i], static_cast<int>(i) == kind);
  for (size_t i = 0; i < skinTabs.size(); ++i) skinTabs[i]->SetIsOnWithoutNotify(static_cast<int>(i) == kind);
}

bool PlaySceneController::SkinTabToggled(int kind, bool value) {
  if (!value) {
    // A tap on the active tab would turn it off; the shop always shows one tab.
    if (kind == skinTab) ShowSkinTab(kind);
    return false;
  }
  ShowSkinTab(kind);
  return true;
}

void PlaySceneController::OnSelectBackgroundToggle(bool value) {
  if (!SkinTabToggled(BACKGROUND_KIND, value)) return;
  GameUtils::LogClickEvent("Background");
}

void PlaySceneController::OnSelectNoteToggle(bool value) {
  if (!SkinTabToggled(NOTE_KIND, value)) return;
  GameUtils::LogClickEvent("NoteSkin");
  for (size_t lane = 0; lane < noteTest.size(); ++lane) PlayNote(noteTest[lane], noteIdx, static_cast<int>(lane));
  ShowSelectedState(NOTE_KIND);
  ShowSkinCaption(NOTE_KIND, noteIdx);  // the preview shows the selected skin; stepping goes on from viewingNote
}

void PlaySceneController::OnSelectEffectToggle(bool value) {
  if (!SkinTabToggled(EFFECT_KIND, value)) return;
  GameUtils::LogClickEvent("Effect");
  if (effect) PlayEffect(effect, effectIdx);
  PlayNote(effectNote, noteIdx, EFFECT_NOTE_LANE, false);
  RestartPreviewEffect();
  ShowSelectedState(EFFECT_KIND);
  ShowSkinCaption(EFFECT_KIND, viewingEffect);  // the repeating preview shows the viewed effect
}

void PlaySceneController::OnBGChange(int change) { StepSkin(BACKGROUND_KIND, change); }
void PlaySceneController::OnNoteChange(int change) { StepSkin(NOTE_KIND, change); }
void PlaySceneController::OnEffectChange(int change) { StepSkin(EFFECT_KIND, change); }

void PlaySceneController::StepSkin(int kind, int change) {
  SkinKind k = Kind(kind);
  GameUtils::LogClickEvent(k.viewEvent);
  const int n = static_cast<int>(k.order.size());
  if (n == 0) return;  // the order is built when the shop opens
  const auto at = std::find(k.order.begin(), k.order.end(), k.viewing);
  const int position = at == k.order.end() ? 0 : static_cast<int>(at - k.order.begin());
  k.viewing = k.order[static_cast<size_t>(((position + change) % n + n) % n)];

  const auto fresh = std::find(k.fresh.begin(), k.fresh.end(), k.viewing);
  Show(k.newSelectNoti, fresh != k.fresh.end());
  if (fresh != k.fresh.end()) {
    k.fresh.erase(fresh);
    platform::SignalHub::Get<UpdateListNewItemSignal>().Dispatch();
  }

  switch (kind) {
    case BACKGROUND_KIND:
      LoadBgImg(viewingBg, imgBg);
      RemoveFirstChild(bgHolder2);
      LoadBgPrefab(viewingBg, bgHolder2);
      break;
    case NOTE_KIND:
      for (size_t lane = 0; lane < noteTest.size(); ++lane)
        PlayNote(noteTest[lane], viewingNote, static_cast<int>(lane));
      break;
    default:
      if (effect) PlayEffect(effect, viewingEffect);
      RestartPreviewEffect();
  }

  const bool owned = k.Owned(k.viewing);
  Show(k.btnUnlock, !owned);
  Show(k.btnSelect, owned && k.viewing != k.selected);
  Show(k.selectText, k.viewing == k.selected);
  ShowSkinCaption(kind, k.viewing);
}

void PlaySceneController::ShowSelectedState(int kind) {
  SkinKind k = Kind(kind);
  Show(k.btnUnlock, false);
  Show(k.btnSelect, false);
  Show(k.selectText, true);
}

void PlaySceneController::ShowSkinCaption(int kind, int skin) {
  SkinKind k = Kind(kind);
  const bool owned = k.Owned(skin);
  if (static_cast<size_t>(kind) < skinLocks.size()) Show(skinLocks[static_cast<size_t>(kind)], !owned);
  if (static_cast<size_t>(kind) < txtSkinViewing.size() && txtSkinViewing[static_cast<size_t>(kind)]) {
    txtSkinViewing[static_cast<size_t>(kind)]->SetText(
        std::string(k.title) + " " + std::to_string(skin + 1) + " of " + std::to_string(k.count) + "  " +
        (owned ? "<color=#8cf29aff>OWNED</color>" : "<color=#ffb0b0ff>LOCKED</color>"));
  }
}

void PlaySceneController::SelectSkin(int kind, bool store) {
  SkinKind k = Kind(kind);
  GameUtils::LogClickEvent(k.selectEvent);
  k.selected = k.viewing;
  if (store) Store().SetInt(k.key, k.selected);
  ShowSelectedState(kind);
  ShowSkinCaption(kind, k.selected);
  if (kind == BACKGROUND_KIND) {
    RemoveFirstChild(bgHolder1);
    LoadBgPrefab(bgIdx, bgHolder1);
  }
  // Note skins show on the arrows when the shop closes, hit effects from the next tap.
}

void PlaySceneController::OnSelectBgClick() { SelectSkin(BACKGROUND_KIND, true); }
void PlaySceneController::OnSelectNoteClick() { SelectSkin(NOTE_KIND, true); }
void PlaySceneController::OnSelectEffectClick() { SelectSkin(EFFECT_KIND, true); }

void PlaySceneController::BuySkin(int kind) {
  SkinKind k = Kind(kind);
  GameUtils::LogClickEvent(k.unlockEvent);
  if (Tokens::Count() < k.price) {
    platform::SignalHub::Get<NotEnoughTokenSignal>().Dispatch();
    return;
  }
  // The balance, the unlock and the selection go to the store in one transaction: a crash
  // keeps the whole purchase or none of it.
  if (!Tokens::TrySpend(k.price, {{StoredKeys::SkinUnlock(k.key, k.viewing), 1}, {k.key, k.viewing}})) return;
  SelectSkin(kind, false);
}

void PlaySceneController::OnUnlockBgClick() { BuySkin(BACKGROUND_KIND); }
void PlaySceneController::OnUnlockNoteClick() { BuySkin(NOTE_KIND); }
void PlaySceneController::OnUnlockEffectClick() { BuySkin(EFFECT_KIND); }

void PlaySceneController::RestartPreviewEffect() {
  // Only the preview's own repetition: cancelling every call would also drop the figures'
  // delayed load when the shop opens in the scene's first half second.
  CancelInvoke("PlayPreviewEffect");
  InvokeRepeating("PlayPreviewEffect", 0.0f, PREVIEW_EFFECT_PERIOD, [this] { PlayPreviewEffect(); });
}

void PlaySceneController::PlayPreviewEffect() {
  if (skinCanvas && skinCanvas->activeInHierarchy() && effect) PlayEffect(effect, viewingEffect);
}

}  // namespace hymnal

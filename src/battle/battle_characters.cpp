// The opponent and player figures of the battle: loading, the swaps that chart notes ask
// for, the icons beside the health bar and the idle pose after a release.
//
// A figure's sheet is the biggest picture the battle holds, and a battle may swap through many
// figures. The two it starts with come through the resource cache, shared with the scene that
// opened the battle. Each figure a swap shows is decoded on a worker when its swap comes near,
// built when the swap comes (waiting for the worker only when it has not finished), and let go
// once it is swapped away and no near swap wants it again; a figure it starts with is let go the
// same way, and comes back through the worker.
#include "battle/battle_scene_controller.h"

#include "battle/figure_loader.h"
#include "battle/note_spawn_controller.h"
#include "charts/icon_lookup.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/ui/image.h"
#include "shell/scene_loader.h"

#include <algorithm>

namespace hymnal {
namespace {

using platform::Animator;
using platform::GameObject;

const std::string& ModEntry(const std::vector<std::string>& list) {
  static const std::string NONE;
  const int mod = GameConfig::SelectingModId;
  return mod >= 0 && mod < static_cast<int>(list.size()) ? list[static_cast<size_t>(mod)] : NONE;
}

// The child at a path of indices, or null when one is missing.
GameObject* ChildAt(GameObject* root, std::initializer_list<int> path) {
  GameObject* at = root;
  for (int i : path) {
    if (!at || i >= at->transform()->childCount()) return nullptr;
    at = at->transform()->GetChild(i)->gameObject();
  }
  return at;
}

Animator* AnimatorOf(GameObject* figure) { return figure ? figure->GetComponent<Animator>() : nullptr; }

void SetIcon(platform::Image* icon, const std::string& name) {
  icon->sprite = GameUtils::LoadIcon(name);
  if (icon->sprite) icon->SetNativeSize();
}

size_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

BattleSceneController::BattleSceneController() = default;
BattleSceneController::~BattleSceneController() = default;

BattleSceneController::FigureSide BattleSceneController::Dads() {
  return {listDadPrefab, listDadAnim, listDadName, dadIdx, dadHolder, dadIcon, dadSwaps_, dadSlots_};
}

BattleSceneController::FigureSide BattleSceneController::Bfs() {
  return {listBfPrefab, listBfAnim, listBfName, bfIdx, bfHolder, bfIcon, bfSwaps_, bfSlots_};
}

void BattleSceneController::LoadCharacter() {
  // The figure the side starts with, through the resource cache; returns the instance (null
  // when the template is missing, which leaves the slot empty).
  auto addFirst = [](FigureSide side, const std::string& name) {
    auto figure = platform::Resources::Get().LoadTemplate(SongResources::CharacterPath(name));
    side.names.push_back(figure ? figure->name : name);
    GameObject* instance = figure ? platform::Instantiate(*figure, side.holder) : nullptr;
    side.prefabs.push_back(instance);
    side.anims.push_back(AnimatorOf(instance));
    side.slots.push_back({.cached = true, .missing = !figure, .path = SongResources::CharacterPath(name)});
    return instance;
  };
  // The swaps of the side's notes: every name to swap to gets a slot, its figure built later.
  auto planSwaps = [](FigureSide side, const std::vector<Note>& notes) {
    for (const Note& n : notes) {
      if (n.charToSwap.empty()) continue;
      const size_t index = IndexOf(side.names, n.charToSwap);
      if (index == side.names.size()) {
        side.names.push_back(n.charToSwap);
        side.prefabs.push_back(nullptr);
        side.anims.push_back(nullptr);
        side.slots.push_back({.path = SongResources::CharacterPath(n.charToSwap)});
      }
      side.swaps.push_back({n.time, index});
    }
  };

  const std::string& key = chartKey_;
  const bool swappedSides = key == "worry" || key == "fighting back";

  std::string dadName;
  if (swappedSides)
    dadName = ModEntry(GameConfig::listBfChar);
  else if (key == "hollow hymn")
    dadName = "Prism3D_Blue";
  else if (key == "hollow hymn 2D")
    dadName = "Prism2D_Blue";
  else
    dadName = ModEntry(GameConfig::listChar);

  if (IndexOf(listDadName, dadName) == listDadName.size()) {
    SetIcon(dadIcon, dadName);
    GameObject* instance = addFirst(Dads(), dadName);
    // Figures built from several parts keep their animator on a child.
    GameObject* animated = instance;
    if (key == "runtime")
      animated = ChildAt(instance, {3, 0});
    else if (key == "phoneguy")
      animated = ChildAt(instance, {0});
    listDadAnim.back() = AnimatorOf(animated ? animated : instance);
  }
  planSwaps(Dads(), song.dadNotes);

  const std::string bfName = swappedSides ? ModEntry(GameConfig::listChar) : ModEntry(GameConfig::listBfChar);
  if (IndexOf(listBfName, bfName) == listBfName.size()) {
    SetIcon(bfIcon, bfName);
    GameObject* instance = addFirst(Bfs(), bfName);
    if (bfName == "BfPhoneGuy")
      if (GameObject* child = ChildAt(instance, {1})) listBfAnim.back() = AnimatorOf(child);
  }
  planSwaps(Bfs(), song.bfNotes);

  platform::Resources& resources = platform::Resources::Get();
  // Every icon sheet the lookup walks stays in the cache while the cache drops figures.
  iconSheets_.clear();
  for (const std::string& sheet : SongResources::ICON_SHEETS) iconSheets_.push_back(resources.LoadSheet(sheet));
  if (!figureLoader_)
    figureLoader_ = std::make_unique<FigureLoader>(resources.resourceDir(), resources.overlayDir());
  UpdateFigures();

  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  StartRoutine(Countdown([this] {
    Invoke("StartPlayMusic", timeStartMusic, [this] { StartPlayMusic(); });
    // A replay plays with the offset it was made with; the stored one stays the player's.
    replayOffsetMs_ = playback_ ? playback_->audioOffsetMs : StoredKeys::AudioOffsetMs(Store());
    noteSpawnController->audioOffsetMs = static_cast<float>(replayOffsetMs_);
    noteSpawnController->StartSpawn(song.bfNotes, static_cast<double>(timeStartMusic) * 1000.0);
    songClockStarted_ = true;
  }));
}

void BattleSceneController::UpdateFigures() {
  if (!figureLoader_) return;
  // Figures destroyed last frame are gone from the scene: their pictures go on the worker.
  for (auto& figure : retiring_) figureLoader_->Retire(std::move(figure));
  retiring_.clear();
  if (dropUnused_) platform::SceneManager::UnloadUnusedAssets();
  dropUnused_ = false;
  UpdateSide(Dads());
  UpdateSide(Bfs());
}

void BattleSceneController::UpdateSide(FigureSide side) {
  for (size_t i = 0; i < side.names.size(); ++i) {
    FigureSlot& slot = side.slots[i];
    if (slot.missing) continue;
    bool wanted = static_cast<int>(i) == side.visible;
    for (const SwapAt& swap : side.swaps)
      wanted = wanted ||
               (swap.figure == i && swap.songMs - SWAP_AHEAD_MS <= time && time <= swap.songMs + SWAP_AFTER_MS);
    const std::string& path = slot.path;
    if (wanted) {
      if (!side.prefabs[i] && !figureLoader_->Has(path)) {
        if (platform::Resources::Get().FindFile(path, {".prefab.json"}).empty()) {
          // Reported once by the resource cache; the swap then shows nothing.
          platform::Resources::Get().LoadTemplate(path);
          slot.missing = true;
        } else {
          figureLoader_->Prefetch(path);
        }
      }
      continue;
    }
    if (slot.cached) {
      // A figure that keeps its animator on a child is built only from the cache.
      if (!side.prefabs[i] || side.anims[i] != AnimatorOf(side.prefabs[i])) continue;
      GameObject::Destroy(side.prefabs[i]);
      side.prefabs[i] = nullptr;
      side.anims[i] = nullptr;
      slot.cached = false;
      dropUnused_ = true;
    } else if (slot.figure) {
      if (side.prefabs[i]) GameObject::Destroy(side.prefabs[i]);
      side.prefabs[i] = nullptr;
      side.anims[i] = nullptr;
      retiring_.push_back(std::move(slot.figure));
      slot.figure = nullptr;
    }
    if (figureLoader_->Has(path)) figureLoader_->Forget(path);
  }
}

void BattleSceneController::ShowCharacter(FigureSide side, const std::string& name) {
  const size_t index = IndexOf(side.names, name);
  if (index == side.names.size()) return;  // not a figure of this battle: keep the figure shown
  FigureSlot& slot = side.slots[index];
  if (!slot.cached && !slot.missing && !slot.figure && figureLoader_) {
    // Built now, so the frame of the swap draws it; waits only for a decode not yet done.
    const std::string& path = slot.path;
    slot.figure = figureLoader_->Take(path);
    figureLoader_->Forget(path);
    slot.missing = !slot.figure;
    GameObject* instance = slot.figure ? platform::Instantiate(*slot.figure, side.holder) : nullptr;
    if (instance) instance->SetActive(false);
    side.prefabs[index] = instance;
    side.anims[index] = AnimatorOf(instance);
  }
  const int visible = side.visible;
  if (visible >= 0 && visible < static_cast<int>(side.prefabs.size()) &&
      side.prefabs[static_cast<size_t>(visible)])
    side.prefabs[static_cast<size_t>(visible)]->SetActive(false);
  side.visible = static_cast<int>(index);
  if (GameObject* shown = side.prefabs[index]) shown->SetActive(true);
  SetIcon(side.icon, name);
}

void BattleSceneController::OnSwapBfChar(std::string name) { ShowCharacter(Bfs(), name); }

Animator* BattleSceneController::VisibleDad() const {
  return dadIdx >= 0 && dadIdx < static_cast<int>(listDadAnim.size()) ? listDadAnim[static_cast<size_t>(dadIdx)]
                                                                      : nullptr;
}

Animator* BattleSceneController::VisibleBf() const {
  return bfIdx >= 0 && bfIdx < static_cast<int>(listBfAnim.size()) ? listBfAnim[static_cast<size_t>(bfIdx)]
                                                                   : nullptr;
}

void BattleSceneController::PlayBfIdle() { PlayState(tugOWar_ ? VisibleDad() : VisibleBf(), "idle"); }

}  // namespace hymnal

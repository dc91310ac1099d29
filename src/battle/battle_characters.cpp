// The opponent and player figures of the battle: loading, the swaps that chart notes ask
// for, the icons beside the health bar and the idle pose after a release.
#include "battle/battle_scene_controller.h"

#include "battle/note_spawn_controller.h"
#include "charts/icon_lookup.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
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

struct Figures {
  std::vector<GameObject*>& prefabs;
  std::vector<Animator*>& anims;
  std::vector<std::string>& names;
  platform::Transform* holder;

  bool Has(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }

  // Loads "Prefabs/Characters/" + name under the holder; returns the instance (null when the
  // template is missing, which leaves the slot empty).
  GameObject* Add(const std::string& name, bool hidden) {
    auto figure = platform::Resources::Get().LoadTemplate(SongResources::CharacterPath(name));
    names.push_back(figure ? figure->name : name);
    GameObject* instance = figure ? platform::Instantiate(*figure, holder) : nullptr;
    if (instance && hidden) instance->SetActive(false);
    prefabs.push_back(instance);
    anims.push_back(AnimatorOf(instance));
    return instance;
  }

  void PreloadSwaps(const std::vector<Note>& notes) {
    for (const Note& n : notes)
      if (!n.charToSwap.empty() && !Has(n.charToSwap)) Add(n.charToSwap, true);
  }
};

}  // namespace

void BattleSceneController::LoadCharacter() {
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

  Figures dads{listDadPrefab, listDadAnim, listDadName, dadHolder};
  if (!dads.Has(dadName)) {
    SetIcon(dadIcon, dadName);
    GameObject* instance = dads.Add(dadName, false);
    // Figures built from several parts keep their animator on a child.
    GameObject* animated = instance;
    if (key == "runtime")
      animated = ChildAt(instance, {3, 0});
    else if (key == "phoneguy")
      animated = ChildAt(instance, {0});
    listDadAnim.back() = AnimatorOf(animated ? animated : instance);
  }
  dads.PreloadSwaps(song.dadNotes);

  const std::string bfName = swappedSides ? ModEntry(GameConfig::listChar) : ModEntry(GameConfig::listBfChar);
  Figures bfs{listBfPrefab, listBfAnim, listBfName, bfHolder};
  if (!bfs.Has(bfName)) {
    SetIcon(bfIcon, bfName);
    GameObject* instance = bfs.Add(bfName, false);
    if (bfName == "BfPhoneGuy")
      if (GameObject* child = ChildAt(instance, {1})) listBfAnim.back() = AnimatorOf(child);
  }
  bfs.PreloadSwaps(song.bfNotes);

  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  StartRoutine(Countdown([this] {
    Invoke("StartPlayMusic", timeStartMusic, [this] { StartPlayMusic(); });
    noteSpawnController->audioOffsetMs = static_cast<float>(StoredKeys::AudioOffsetMs(Store()));
    noteSpawnController->StartSpawn(song.bfNotes, static_cast<double>(timeStartMusic) * 1000.0);
  }));
}

void BattleSceneController::ShowCharacter(std::vector<GameObject*>& figures, const std::vector<std::string>& names,
                                          int& visible, platform::Image* icon, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return;  // never preloaded: keep the figure shown
  const int index = static_cast<int>(it - names.begin());
  if (visible >= 0 && visible < static_cast<int>(figures.size()) && figures[static_cast<size_t>(visible)])
    figures[static_cast<size_t>(visible)]->SetActive(false);
  visible = index;
  if (GameObject* shown = figures[static_cast<size_t>(index)]) shown->SetActive(true);
  SetIcon(icon, name);
}

void BattleSceneController::OnSwapBfChar(std::string name) {
  ShowCharacter(listBfPrefab, listBfName, bfIdx, bfIcon, name);
}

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

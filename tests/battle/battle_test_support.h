#pragma once
// Shared pieces of the battle tests: a scene of bare lanes with the spawner and its note pool,
// a recorder of the note signals, and helpers for notes and the analytics file.
#include "battle/battle_scene_layout.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "charts/note.h"
#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/signals/signal_hub.h"
#include "platform/ui/canvas.h"
#include "services/signals.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace hymnal::test {

// "BattleTestLanes": a canvas with four lane anchors at the top and the spawner with its pool.
inline void BuildTestLanes() {
  using namespace platform;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  std::array<Transform*, 4> anchors{};
  for (int lane = 0; lane < 4; ++lane) {
    GameObject* a = GameObject::CreateUI("listTrans" + std::to_string(lane), canvas->transform());
    a->transform()->SetAnchor({0.5f, 1.0f});
    a->transform()->SetAnchoredPosition({-405.0f + 270.0f * static_cast<float>(lane), 0.0f});
    anchors[static_cast<size_t>(lane)] = a->transform();
  }
  GameObject* spawner = GameObject::CreateUI("NoteSpawnController", canvas->transform());
  spawner->AddComponent<ObjectPool>()->factory = &BuildNoteObject;
  spawner->AddComponent<NoteSpawnController>()->listTrans = anchors;
}

inline NoteSpawnController* Spawner() {
  platform::GameObject* o = platform::FindByPath("//NoteSpawnController");
  return o ? o->GetComponent<NoteSpawnController>() : nullptr;
}

// Every note signal raised while it lives, in order.
struct SignalRecorder {
  std::vector<NoteItem*> added;
  std::vector<int> removed;
  std::vector<int> eaten;
  std::vector<std::string> swaps;
  std::function<void(int)> onEaten;  // optional reaction to OnEatLongNoteSignal

  SignalRecorder() {
    using platform::SignalHub;
    SignalHub::Get<AddNewNoteSignal>().AddListener(this, [this](NoteItem* n) { added.push_back(n); });
    SignalHub::Get<RemoveNoteSignal>().AddListener(this, [this](int lane) { removed.push_back(lane); });
    SignalHub::Get<OnEatLongNoteSignal>().AddListener(this, [this](int lane) {
      eaten.push_back(lane);
      if (onEaten) onEaten(lane);
    });
    SignalHub::Get<SwapBfCharSignal>().AddListener(this, [this](std::string name) { swaps.push_back(name); });
  }
  ~SignalRecorder() {
    using platform::SignalHub;
    SignalHub::Get<AddNewNoteSignal>().RemoveAllListeners(this);
    SignalHub::Get<RemoveNoteSignal>().RemoveAllListeners(this);
    SignalHub::Get<OnEatLongNoteSignal>().RemoveAllListeners(this);
    SignalHub::Get<SwapBfCharSignal>().RemoveAllListeners(this);
  }
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;
};

inline Note MakeNote(float timeMs, int lane, float lengthMs = 0.0f, std::string swap = "") {
  Note n;
  n.time = timeMs;
  n.direct = lane;
  n.length = lengthMs;
  n.charToSwap = std::move(swap);
  return n;
}

// The y of the hit line on the current canvas: where the receptors are drawn.
inline float HitLine() { return -(GameUtils::GetScreeHeight() - 95.0f); }

// The events of the analytics file, one JSON object each.
inline std::vector<nlohmann::json> Events(const std::string& dataDir) {
  std::vector<nlohmann::json> events;
  std::ifstream in(dataDir + "/analytics.jsonl");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  return events;
}

inline int CountProgression(const std::string& dataDir, const std::string& id, const std::string& status) {
  int n = 0;
  for (const auto& e : Events(dataDir))
    if (e.value("kind", "") == "progression" && e.value("id", "") == id && e.value("status", "") == status) ++n;
  return n;
}

}  // namespace hymnal::test

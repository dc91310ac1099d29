// The crowd capture built in code: a camera and five slot lists ("listx1" ... "listx100"), each
// slot a place for one copy of the figure with its own audio source. A list's slots fill the
// portrait world on a grid, back rows first so the front ones draw over them.
#include "capture/capture_rules.h"
#include "capture/video_cap_xx.h"
#include "nib/music_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <string>

namespace hymnal {
namespace {
using namespace platform;

// The world seen by the camera, in units of 100 canvas pixels, less a margin at top and bottom.
constexpr float WORLD_WIDTH = 10.8f;
constexpr float WORLD_HEIGHT = 18.0f;
constexpr float FIGURE_WIDTH = 3.8f;  // the figures' size at scale 1
constexpr float FIGURE_HEIGHT = 4.4f;
constexpr float MAX_SCALE = 2.0f;

struct Grid {
  int size, columns;
};
constexpr Grid GRIDS[] = {{1, 1}, {2, 2}, {5, 3}, {20, 4}, {100, 10}};

std::vector<Transform*> MakeSlots(const Grid& grid, Transform* parent) {
  const int rows = (grid.size + grid.columns - 1) / grid.columns;
  const float cellW = WORLD_WIDTH / static_cast<float>(grid.columns);
  const float cellH = WORLD_HEIGHT / static_cast<float>(rows);
  const float scale = std::min({cellW / FIGURE_WIDTH, cellH / FIGURE_HEIGHT, MAX_SCALE}) * 0.95f;
  std::vector<Transform*> slots;
  for (int i = 0; i < grid.size; ++i) {
    const int row = i / grid.columns, column = i % grid.columns;
    const int onRow = std::min(grid.columns, grid.size - row * grid.columns);
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(onRow - 1)) * cellW;
    // The figure's middle at the cell's; its pivot is at its feet.
    const float y = 0.5f * WORLD_HEIGHT - (static_cast<float>(row) + 0.5f) * cellH - 0.5f * FIGURE_HEIGHT * scale;
    GameObject* slot = GameObject::Create("slot" + std::to_string(i), parent);
    slot->transform()->SetLocalPosition({x, y, 0.0f});
    slot->transform()->SetLocalScale(scale);
    slot->AddComponent<AudioSource>();
    slot->AddComponent<Nib::MusicState>();
    slots.push_back(slot->transform());
  }
  return slots;
}

void BuildVideoCapXX() {
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.05f, 0.04f, 0.1f, 1.0f};
  auto* c = GameObject::Create("VideoCapXX")->AddComponent<VideoCapXX>();
  std::vector<Transform*>* lists[] = {&c->listx1, &c->listx2, &c->listx5, &c->listx20, &c->listx100};
  for (size_t i = 0; i < std::size(GRIDS); ++i) {
    GameObject* holder = GameObject::Create("listx" + std::to_string(GRIDS[i].size));
    *lists[i] = MakeSlots(GRIDS[i], holder->transform());
  }
}

const SceneRegistration registration("VideoCapXX", &BuildVideoCapXX);

}  // namespace
}  // namespace hymnal

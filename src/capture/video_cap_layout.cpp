// The section capture built in code, for a portrait screen (canvas 1080 wide, 1920 or more high):
//   world   camera and the character holder
//   bottom  the section's note buttons, each with its hit flash as its only child
// Nothing else is drawn: the scene is made to be recorded.
#include "capture/video_cap.h"
#include "charts/song_reader.h"
#include "nib/music_state.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "shell/ui_kit.h"

#include <string>

namespace hymnal {
namespace {
using namespace platform;

constexpr float ROW_Y = 420.0f;            // canvas pixels from the bottom edge to the row's centre
constexpr float NOTE_SIZE = 124.0f;        // canvas pixels
constexpr float CHARACTER_FEET_Y = -2.0f;  // world units (100 canvas pixels each)
constexpr float CHARACTER_SCALE = 1.8f;

void BuildVideoCap() {
  GameObject* controllerObject = GameObject::Create("VideoCap");
  auto* c = controllerObject->AddComponent<VideoCap>();
  c->voice = GameObject::Create("voice", controllerObject->transform())->AddComponent<AudioSource>();
  c->inst = GameObject::Create("inst", controllerObject->transform())->AddComponent<AudioSource>();
  c->voice->gameObject()->AddComponent<Nib::MusicState>();
  c->inst->gameObject()->AddComponent<Nib::MusicState>();

  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.05f, 0.04f, 0.1f, 1.0f};
  GameObject* holder = GameObject::Create("charHolder");
  holder->transform()->SetLocalPosition({0.0f, CHARACTER_FEET_Y, 0.0f});
  holder->transform()->SetLocalScale(CHARACTER_SCALE);
  c->charHolder = holder->transform();

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* row = ui::Panel({.name = "row",
                               .parent = canvasObject->transform(),
                               .anchor = {0.5f, 0.0f},
                               .position = {0.0f, ROW_Y},
                               .size = {1080.0f, 360.0f}});
  for (int i = 0; i < SongReader::NOTE_PER_SECTION; ++i) {
    GameObject* o = ui::Image({.name = "note" + std::to_string(i),
                               .parent = row->transform(),
                               .size = {NOTE_SIZE, NOTE_SIZE},
                               .hits = true,
                               .hideWithoutSprite = true})
                        ->gameObject();
    auto* button = o->AddComponent<Animator>();
    GameObject* flash = ui::Image({.name = "effect",
                                   .parent = o->transform(),
                                   .size = {NOTE_SIZE * 1.5f, NOTE_SIZE * 1.5f},
                                   .hideWithoutSprite = true})
                            ->gameObject();
    flash->AddComponent<Animator>();
    flash->SetActive(false);
    o->AddComponent<EventTrigger>()->onDown.push_back([c, i] { c->NewOnNoteClick(i); });
    o->SetActive(false);
    c->listNoteNeedClick.push_back(button);
  }
}

const SceneRegistration registration("VideoCap", &BuildVideoCap);

}  // namespace
}  // namespace hymnal

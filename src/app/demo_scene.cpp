// The engine demo: the first scene until the game's start-up scene is registered. It shows
// what the engine draws and plays: a world sprite spinning behind the UI, a rich-text title,
// four lane pads that light and sing on the lane keys (or a click), and a button that plays a chord.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hymnal {
namespace {
using namespace platform;

// Samples a second, shared by Tone and the clips made from it; a mismatch would shift pitch and
// length.
constexpr int RATE = 48000;
constexpr float LANE_HZ[4] = {261.63f, 329.63f, 392.00f, 523.25f};
const glm::vec4 LANE_COLORS[4] = {
    {0.76f, 0.29f, 0.60f, 1}, {0.0f, 1.0f, 1.0f, 1}, {0.07f, 0.98f, 0.02f, 1}, {0.98f, 0.22f, 0.25f, 1}};

// A short sung tone: a few harmonics under a soft attack and an exponential decay.
std::vector<float> Tone(const std::vector<float>& hz, float seconds) {
  const int n = int(seconds * RATE);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / RATE;
    // The attack rises linearly to full over 4 ms, 192 samples, which softens the onset; the decay
    // is down to about 0.09 by 0.6 s.
    const float env = std::min(1.0f, t / 0.004f) * std::exp(-4.0f * t);
    float v = 0;
    for (float f : hz)
      for (int h = 1; h <= 3; ++h) v += std::sin(6.2831853f * f * h * t) / float(h * h);
    // Harmonics weighted 1, 1/4 and 1/9 add up to at most 1.36 a voice, so dividing by the number
    // of voices keeps a lane tone and a chord alike within about 0.34. hz must not be empty, or
    // this is 0/0.
    out[i] = 0.25f * env * v / float(hz.size());
  }
  return out;
}

SpritePtr Disc(int size, glm::u8vec4 rgb) {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = size;
  texture->rgba.resize(size_t(size) * size * 4);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from pixel centres: at size 320, r is 160 and dx runs from -159.5 to 159.5, so
      // the disc is symmetric.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      // A cross through the centre, 19.2 pixels to each side at size 320. Without it a turning
      // disc would look still.
      const bool spoke = std::fabs(dx) < size * 0.06f || std::fabs(dy) < size * 0.06f;
      uint8_t* p = &texture->rgba[(size_t(y) * size + x) * 4];
      p[0] = rgb.r;
      p[1] = rgb.g;
      p[2] = rgb.b;
      // Alpha alone carries the shape: 0 outside the circle, 255 on the cross and 140 on the rest,
      // which stays see-through.
      p[3] = d > r ? 0 : uint8_t(std::clamp((r - d) * 255.0f, 0.0f, 1.0f) * (spoke ? 255 : 140));
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "disc";
  sprite->texture = texture;
  sprite->w = sprite->h = size;
  return sprite;
}

// Plays the demo's sounds and shows each press. Awake only builds the clips; BuildDemo fills in
// the raw pointers after adding the component, and they are used without a check, so all must be
// set before the first Update or click.
class DemoController : public Component {
 public:
  Transform* spinner = nullptr;
  Image* pads[4] = {};
  Text* txtStatus = nullptr;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> laneClips[4];
  std::shared_ptr<AudioClip> chord;
  int notesPlayed = 0;

  void Awake() override {
    for (int i = 0; i < 4; ++i)
      laneClips[i] = AudioClip::FromSamples("lane" + std::to_string(i), Tone({LANE_HZ[i]}, 0.6f), 1, RATE);
    chord = AudioClip::FromSamples("chord", Tone({261.63f, 329.63f, 392.0f}, 1.2f), 1, RATE);
  }

  void Update() override {
    // 45 degrees a second, a full turn every 8 s: at 10 s, 450 wraps to 90. Wrapping in double
    // before the cast keeps the float angle precise on long runs.
    spinner->SetLocalEulerAngles({0, 0, float(std::fmod(Time::time() * 45.0, 360.0))});
    // Keys take the same path as pad clicks. LANE_COUNT must not exceed 4, the size of the clip
    // and pad arrays.
    for (int i = 0; i < LANE_COUNT; ++i)
      if (Input::GetLaneDown(i)) OnPadClick(i);
  }

  void OnPadClick(int lane) {
    source->PlayOneShot(laneClips[lane], 0.9f);
    Transform* t = pads[lane]->transform();
    // A quick second press can find the last tween still shrinking the pad; left running, it would
    // write the scale alongside the new one.
    Tween::Kill(t);
    t->SetLocalScale(1.25f);
    Tween::Scale(t, 1.0f, 0.25f);
    Show("lane " + std::to_string(lane + 1));
  }

  void OnPlayClick() {
    source->PlayOneShot(chord, 0.8f);
    Show("chord");
  }

  void Show(const std::string& what) {
    // Counts presses, so a chord adds one.
    ++notesPlayed;
    txtStatus->SetText("<color=#ffd34dff>" + what + "</color>  ·  notes played: " + std::to_string(notesPlayed));
  }

  std::string DumpState() const override { return "{\"notesPlayed\":" + std::to_string(notesPlayed) + "}"; }
  const char* TypeName() const override { return "DemoController"; }
};

Text* AddText(const std::string& name, Transform* parent, const std::string& s, float size, glm::vec2 position,
              glm::vec2 box) {
  GameObject* o = GameObject::CreateUI(name, parent);
  o->transform()->SetAnchoredPosition(position);
  o->transform()->SetSizeDelta(box);
  Text* text = o->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  return text;
}

void BuildDemo() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor = {0.08f, 0.06f, 0.14f, 1};

  GameObject* spin = GameObject::Create("spinner");
  spin->transform()->SetLocalPosition({0, 2.6f, 0});
  auto* sr = spin->AddComponent<SpriteRenderer>();
  sr->sprite = Disc(320, {120, 90, 220, 255});

  GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = canvasObject->transform();

  auto* controller = canvasObject->AddComponent<DemoController>();
  controller->spinner = spin->transform();
  controller->source = canvasObject->AddComponent<AudioSource>();

  AddText("txtTitle", canvas, "<color=#ff6fb5ff>Hym</color><color=#6fe3ffff>nal</color>", 150, {0, 700},
          {1000, 200})
      ->bold = true;
  AddText("txtHint", canvas, "Press A  S  W  D  or tap a pad", 52, {0, -80}, {1000, 80});
  controller->txtStatus = AddText("txtStatus", canvas, "engine demo", 48, {0, -700}, {1000, 80});

  for (int i = 0; i < 4; ++i) {
    GameObject* pad = GameObject::CreateUI("pad" + std::to_string(i), canvas);
    // Centres at -375, -125, 125 and 375: the row is centred, with 50 units between pads 200 wide.
    pad->transform()->SetAnchoredPosition({-375.0f + 250.0f * i, -300});
    pad->transform()->SetSizeDelta({200, 200});
    Image* image = pad->AddComponent<Image>();
    image->color = LANE_COLORS[i];
    controller->pads[i] = image;
    // i is captured by value; a reference would dangle once the loop ends.
    pad->AddComponent<Button>()->AddListener([controller, i] { controller->OnPadClick(i); });
    // The letters follow lane order and must match the keys behind Input::GetLaneDown. As a child
    // of the pad, the label scales with it.
    AddText("label", pad->transform(), std::string(1, "ASWD"[i]), 90, {0, 0}, {200, 200})->color = {0.1f, 0.1f,
                                                                                                    0.1f, 1};
  }

  GameObject* play = GameObject::CreateUI("btnPlay", canvas);
  play->transform()->SetAnchoredPosition({0, -520});
  play->transform()->SetSizeDelta({560, 140});
  play->AddComponent<Image>()->color = {0.98f, 0.78f, 0.20f, 1};
  play->AddComponent<Button>()->AddListener([controller] { controller->OnPlayClick(); });
  AddText("label", play->transform(), "Play a chord", 60, {0, 0}, {560, 140})->color = {0.15f, 0.1f, 0.05f, 1};
}

// Nothing here calls BuildDemo directly; this object's constructor receives it under the name
// "Demo" during static initialisation.
SceneRegistration demo("Demo", &BuildDemo);

}  // namespace
}  // namespace hymnal

// The battle's layout as the player sees it, in canvas pixels on the phone sizes: the HUD keeps
// apart, the notes stay in view for their whole fall, nothing is drawn over a judgement label,
// and the receptors are outlines of their own that light up while their lane is pressed.
#include "battle_test_support.h"

#include "battle/battle_scene_controller.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hymnal {
namespace {

using platform::GameObject;
using platform::Key;

constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};
constexpr glm::ivec2 SCREENS[3] = {{540, 960}, {1080, 1920}, {1080, 2400}};
constexpr float AD_STRIP_HEIGHT = 150.0f;  // the banner across the top of the canvas

struct Box {
  glm::vec2 min, max;  // canvas pixels, y up
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

Box BoxOf(const GameObject* o) {
  const platform::Transform* t = o->transform();
  const glm::vec2 a(t->TransformPoint(glm::vec3(t->rectMin(), 0.0f)));
  const glm::vec2 b(t->TransformPoint(glm::vec3(t->rectMin() + t->rectSize(), 0.0f)));
  return {glm::min(a, b), glm::max(a, b)};
}

// Draws something: an enabled image with a sprite (or a colour without one) or a text with letters.
bool Draws(const platform::CanvasVisit& v) {
  if (v.alpha <= 0.0f) return false;
  if (auto* image = v.object->GetComponent<platform::Image>(); image && image->enabled())
    return image->color.a > 0.0f && (image->sprite || !image->hideWithoutSprite);
  if (auto* text = v.object->GetComponent<platform::Text>(); text && text->enabled()) return !text->text.empty();
  return false;
}

class BattleLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = 12;
  }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }
  void Open(glm::ivec2 screen) {
    h.reset();
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.screen = screen, .targetFrameRate = 60});
    h->Open("BattleScene");
    c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(c, nullptr);
  }
  Box Hud(const std::string& name) const { return BoxOf(h->Find("Canvas/hud/" + name)); }
  // The HUD's pieces and the ad strip over it.
  std::vector<std::pair<std::string, Box>> HudBoxes() const {
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* name :
         {"txtSong", "txtFeedback", "sldHealth", "sldHealth/frame", "dadIcon", "bfIcon", "btnPause"})
      boxes.emplace_back(name, Hud(name));
    const Box canvas = BoxOf(h->Find("Canvas"));
    boxes.emplace_back("ad strip", Box{{canvas.min.x, canvas.max.y - AD_STRIP_HEIGHT}, canvas.max});
    return boxes;
  }
  template <typename F>
  bool FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) h->Frames(1);
    return done();
  }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(BattleLayoutTest, HudKeepsApartAndNotesComeIntoViewBelowIt) {
  for (glm::ivec2 screen : SCREENS) {
    const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    Open(screen);
    c->song.bfNotes = {test::MakeNote(2000.0f, 0), test::MakeNote(2000.0f, 3)};
    h->Seconds(0.6);  // the figures and their icons are in
    ASSERT_TRUE(h->Get<platform::Image>("Canvas/hud/bfIcon")->sprite) << where;
    const Box pause = Hud("btnPause");
    EXPECT_FALSE(pause.Overlaps(Hud("bfIcon"))) << where;
    EXPECT_FALSE(pause.Overlaps(Hud("dadIcon"))) << where;
    for (const auto& [name, box] : HudBoxes()) {
      if (name == "txtFeedback") continue;
      EXPECT_FALSE(Hud("txtFeedback").Overlaps(box)) << where << ": " << name;
    }
    float hudBottom = 1e9f;
    for (const auto& [name, box] : HudBoxes()) hudBottom = std::min(hudBottom, box.min.y);

    const GameObject* field = h->Find("Canvas/BattleSceneController/noteField");
    ASSERT_TRUE(field && field->GetComponent<platform::RectMask>()) << where;
    const Box view = BoxOf(field);
    EXPECT_LE(view.max.y, hudBottom) << where;
    EXPECT_LE(view.min.y, BoxOf(c->listNote[0]->gameObject()).min.y) << where;  // down past the receptors

    ASSERT_TRUE(FramesUntil([&] { return !c->listNoteItem[3].empty(); })) << where;
    NoteItem* note = c->listNoteItem[3].front();
    EXPECT_TRUE(note->transform()->IsChildOf(field->transform())) << where;  // clipped to the field, tail too
    // Released as its leading edge reaches the field: it slides into view, never pops up lower down.
    const Box arrow = BoxOf(note->arrow->gameObject());
    EXPECT_LE(arrow.min.y, view.max.y + 0.01f) << where;
    EXPECT_GT(arrow.min.y, view.max.y - 30.0f) << where;
  }
}

TEST_F(BattleLayoutTest, NothingIsDrawnOverTheJudgementLabels) {
  for (glm::ivec2 screen : SCREENS) {
    const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    Open(screen);
    // A chord to hit, and one 180 ms behind it that is falling past the labels when they show.
    c->song.bfNotes.clear();
    for (float time : {2000.0f, 2180.0f})
      for (int lane = 0; lane < 4; ++lane) c->song.bfNotes.push_back(test::MakeNote(time, lane));
    ASSERT_TRUE(FramesUntil([&] { return !c->listNoteItem[0].empty(); }, 900)) << where;
    NoteItem* first = c->listNoteItem[0].front();
    ASSERT_TRUE(FramesUntil([&] { return first->position() <= test::HitLine(); })) << where;
    const double now = h->engine().time().realtimeSinceStartup;
    for (Key key : LANE_KEYS) h->engine().InjectEvent({platform::InputEventType::KeyDown, key, {}, now});
    h->Frames(1);

    std::vector<GameObject*> labels;
    for (platform::ObjectPool* pool : c->listPoolEatEffect)
      for (platform::Transform* child : pool->transform()->children())
        if (child->gameObject()->activeSelf()) labels.push_back(child->gameObject());
    ASSERT_EQ(labels.size(), 4u) << where;
    for (const auto& [name, box] : HudBoxes())
      for (GameObject* label : labels) EXPECT_FALSE(BoxOf(label).Overlaps(box)) << where << ": " << name;

    // Readable on the phone: at 540 wide a label is still about 50 screen pixels high.
    const Box label = BoxOf(labels[0]);
    EXPECT_GE((label.max.y - label.min.y) * static_cast<float>(screen.x) / 1080.0f, 48.0f) << where;

    std::vector<std::string> over;
    std::vector<Box> seen;
    platform::WalkCanvases([&](const platform::CanvasVisit& v) {
      if (std::find(labels.begin(), labels.end(), v.object) != labels.end()) {
        seen.push_back(BoxOf(v.object));
        return;
      }
      if (!Draws(v) || !v.object->transform()->isRect()) return;
      const Box box = BoxOf(v.object);
      if (box.max.x - box.min.x <= 0.0f || box.max.y - box.min.y <= 0.0f) return;
      for (const Box& l : seen)
        if (l.Overlaps(box)) over.push_back(v.object->name);
    });
    EXPECT_EQ(seen.size(), 4u) << where;
    EXPECT_TRUE(over.empty()) << where << ": " << testing::PrintToString(over);
  }
}

// The receptors take the silhouette of the skin's notes but are the battle's own sprites, of
// every skin: a hollow outline at rest, lit while pressed, the outline again on release.
TEST_F(BattleLayoutTest, ReceptorsAreOutlinesLitWhileTheLaneIsPressed) {
  for (int skin : {0, 11, 43}) {
    Open({1080, 1920});
    Store().SetInt(StoredKeys::NOTE, skin);
    h->Open("BattleScene");
    c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
    h->Seconds(0.6);
    c->noteSpawnController->Spawn(test::MakeNote(0.0f, 1));
    const NoteItem* note = c->listNoteItem[1].front();
    auto sprite = [&](int lane) {
      auto* image = c->listNote[static_cast<size_t>(lane)]->gameObject()->GetComponent<platform::Image>();
      return image->sprite ? image->sprite->name : std::string();
    };
    for (int lane = 0; lane < 4; ++lane) {
      const std::string where = "skin " + std::to_string(skin) + " lane " + std::to_string(lane);
      const std::string rest = sprite(lane);
      EXPECT_EQ(rest.rfind("receptor", 0), 0u) << where << ": " << rest;
      h->KeyDown(LANE_KEYS[lane]);
      h->Frames(3);
      const std::string lit = sprite(lane);
      EXPECT_EQ(lit.rfind("receptor", 0), 0u) << where << ": " << lit;
      EXPECT_NE(lit, rest) << where;
      h->KeyUp(LANE_KEYS[lane]);
      h->Frames(1);
      EXPECT_EQ(sprite(lane), rest) << where;
    }
    const auto* arrow = note->arrow->gameObject()->GetComponent<platform::Image>();
    ASSERT_TRUE(arrow->sprite);
    EXPECT_NE(arrow->sprite->name, sprite(1)) << "the notes keep their skin's arrows";
  }
}

}  // namespace
}  // namespace hymnal

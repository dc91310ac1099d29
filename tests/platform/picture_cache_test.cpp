#include "platform/resources/picture_cache.h"

#include "platform/render/image_io.h"
#include "platform/resources/picture_packing.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

const std::string ROOT = std::string(HYMNAL_FIXTURE_DIR) + "/resources";
const std::string DOT = ROOT + "/Sprites/dot.png";     // 4 x 2: 32 bytes
const std::string CELLS = ROOT + "/Sheets/cells.png";  // 8 x 2: 64 bytes

TEST(PictureCacheTest, PrefetchedPictureIsTheOneALoadWouldDecode) {
  PictureCache plain, ahead;
  std::string error;
  auto decoded = plain.Get(CELLS, "Sheets/cells.png", &error);
  ASSERT_NE(decoded, nullptr) << error;
  ahead.Prefetch(CELLS, "Sheets/cells.png");
  ahead.Prefetch(CELLS, "Sheets/cells.png");  // one decode however often it is asked for
  auto waited = ahead.Get(CELLS, "Sheets/cells.png", &error);
  ASSERT_NE(waited, nullptr) << error;
  EXPECT_EQ(waited->rgba, decoded->rgba);
  EXPECT_EQ(waited->width, decoded->width);
  EXPECT_EQ(waited->path, "Sheets/cells.png");
  EXPECT_EQ(ahead.Get(CELLS, "Sheets/cells.png", &error), waited);
  EXPECT_EQ(ahead.decodes(), 1);

  ahead.Prefetch(ROOT + "/Sprites/notapicture.png", "Sprites/notapicture");
  EXPECT_EQ(ahead.Get(ROOT + "/Sprites/notapicture.png", "Sprites/notapicture", &error), nullptr);
  EXPECT_NE(error.find("notapicture"), std::string::npos) << error;
}

TEST(PictureCacheTest, ReleaseKeepsTheMostRecentWithinTheBound) {
  PictureCache cache(64);  // room for the sheet, or the dot, not both
  std::string error;
  auto dot = cache.Get(DOT, "dot", &error);
  auto cells = cache.Get(CELLS, "cells", &error);
  ASSERT_TRUE(dot && cells);
  const uint64_t cellsId = cells->id;
  dot.reset();
  cells.reset();  // used last
  cache.Release();
  EXPECT_EQ(cache.keptBytes(), 64u);
  ASSERT_EQ(cache.Entries().size(), 1u);
  EXPECT_EQ(cache.Entries()[0].path, "cells");
  EXPECT_FALSE(cache.Entries()[0].inUse);

  // Taken again without a decode; a new picture then pushes out what is kept beside it.
  cells = cache.Get(CELLS, "cells", &error);
  EXPECT_EQ(cells->id, cellsId);
  EXPECT_EQ(cache.decodes(), 2);
  cells.reset();
  cache.Release();
  dot = cache.Get(DOT, "dot", &error);
  EXPECT_EQ(cache.keptBytes(), 0u);
  EXPECT_EQ(cache.Entries().size(), 1u);

  // What is in use is never dropped, even past the bound.
  cells = cache.Get(CELLS, "cells", &error);
  cache.Release();
  EXPECT_EQ(cache.Entries().size(), 2u);
  cache.DropKept();
  EXPECT_EQ(cache.Entries().size(), 2u);
}

TEST(PictureCacheTest, ResourcesPrefetchWalksTemplatesAndKeepsPicturesAcrossUnload) {
  Resources resources(ROOT);
  resources.Prefetch("Prefabs/Dad");  // its sheet, its animation set's frames and a plain sprite
  auto tpl = resources.LoadTemplate("Prefabs/Dad");
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(resources.pictures().decodes(), 2);
  EXPECT_EQ(resources.pictures().Entries().size(), 2u);

  const uint64_t id = resources.LoadSprite("Sheets/cells#a")->texture->id;
  tpl.reset();
  resources.UnloadUnused();
  EXPECT_EQ(resources.cachedCount(), 0u);
  EXPECT_EQ(resources.LoadSprite("Sheets/cells#a")->texture->id, id);  // not decoded again
  EXPECT_EQ(resources.pictures().decodes(), 2);
  resources.UnloadAll();
  EXPECT_TRUE(resources.pictures().Entries().empty());
}

// A resource folder written by the test: a 12 x 4 sheet of three 4 x 4 frames and an
// animation set playing them, and two same-sized layers in a template.
class PackingTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hymnal_packing_" + std::to_string(getpid()));
  std::vector<uint8_t> sheet = std::vector<uint8_t>(12 * 4 * 4, 0);

  void Pixel(int x, int y, uint8_t r, uint8_t a) {
    uint8_t* p = &sheet[static_cast<size_t>(y * 12 + x) * 4];
    p[0] = r;
    p[3] = a;
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  void SetUp() override {
    std::filesystem::create_directories(dir);
    // Frame "a" (x 0..3) shows only its top-left 2 x 1 pixels; "b" (x 4..7) nothing; "c" all.
    Pixel(0, 0, 10, 255);
    Pixel(1, 0, 20, 128);
    for (int y = 0; y < 4; ++y)
      for (int x = 8; x < 12; ++x) Pixel(x, y, 30, 255);
    ASSERT_TRUE(WritePng((dir / "figure.png").string(), 12, 4, sheet, nullptr));
    Write("figure.sheet.json", R"({"image": "figure.png", "sprites": [
      {"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5, 0.25]},
      {"name": "b", "x": 4, "y": 0, "w": 4, "h": 4},
      {"name": "c", "x": 8, "y": 0, "w": 4, "h": 4}]})");
    Write("figure.anim.json", R"({"states": [{"name": "sing", "frames": ["figure#a", "figure#b"]},
                                             {"name": "miss", "frames": ["figure#c"]}]})");
    Write("figure.prefab.json", R"({"name": "figure", "sprite": {"sprite": "figure#a"},
                                    "animator": {"set": "figure"}})");

    const std::vector<uint8_t> low = {200, 0, 0, 255, 200, 0, 0, 255};
    const std::vector<uint8_t> high = {0, 0, 100, 255, 0, 100, 0, 128};
    ASSERT_TRUE(WritePng((dir / "low.png").string(), 2, 1, low, nullptr));
    ASSERT_TRUE(WritePng((dir / "high.png").string(), 2, 1, high, nullptr));
    Write("stack.prefab.json", R"({"name": "stack", "children": [
      {"name": "top", "position": [0, 0, 0], "sprite": {"sprite": "high", "order": 2}},
      {"name": "bottom", "position": [0, 0, 0], "sprite": {"sprite": "low", "order": 1}}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// Where a sprite renderer puts the top-left corner of the sprite's pixel (i, j), in pixels
// from the pivot, y up.
glm::vec2 Corner(const Sprite& s, int i, int j) {
  return {static_cast<float>(i) - s.pivot.x * static_cast<float>(s.w),
          static_cast<float>(s.h - j) - s.pivot.y * static_cast<float>(s.h)};
}

TEST_F(PackingTest, PackedFramesKeepTheirPixelsWhereTheWholeFramesPutThem) {
  Resources resources(dir.string());
  SpritePtr whole = resources.LoadSprite("figure#a");
  const glm::vec2 corners[2] = {Corner(*whole, 0, 0), Corner(*whole, 1, 0)};
  const size_t wholeBytes = whole->texture->rgba.size();
  whole.reset();
  resources.UnloadAll();

  resources.PackStates("figure", {"sing"});
  resources.Prefetch("figure");
  auto tpl = resources.LoadTemplate("figure");
  ASSERT_NE(tpl, nullptr);
  std::vector<SpritePtr> packed = resources.LoadSheet("figure");
  ASSERT_EQ(packed.size(), 3u);
  const Sprite& a = *packed[0];
  ASSERT_NE(a.texture, nullptr);
  EXPECT_EQ(tpl->root.sprite.get(), &a);
  EXPECT_EQ(a.w, 2);
  EXPECT_EQ(a.h, 1);
  EXPECT_LT(a.texture->rgba.size(), wholeBytes);
  EXPECT_EQ(Corner(a, 0, 0), corners[0]);
  EXPECT_EQ(Corner(a, 1, 0), corners[1]);
  const uint8_t* p = &a.texture->rgba[static_cast<size_t>(a.y * a.texture->width + a.x) * 4];
  EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{10, 0, 0, 255, 20, 0, 0, 128}));
  // Nothing visible, or a state the scene does not play: a rectangle and no picture.
  for (const SpritePtr& s : {packed[1], packed[2]}) {
    EXPECT_EQ(s->texture, nullptr) << s->name;
    EXPECT_EQ(s->size(), glm::vec2(4, 4)) << s->name;
  }

  // After the scene the same paths load whole again.
  resources.ClearPacking();
  EXPECT_EQ(resources.LoadSheet("figure")[2]->texture->width, 12);
  EXPECT_EQ(resources.LoadTemplate("figure")->root.sprite->w, 4);
}

TEST_F(PackingTest, FlattenedLayersShowTheirStackInTheBottomOne) {
  Resources resources(dir.string());
  resources.FlattenLayers("stack");
  resources.Prefetch("stack");
  auto tpl = resources.LoadTemplate("stack");
  ASSERT_NE(tpl, nullptr);
  ASSERT_EQ(tpl->root.children.size(), 2u);
  const SpritePtr& top = tpl->root.children[0].sprite;
  const SpritePtr& bottom = tpl->root.children[1].sprite;
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->texture, nullptr);
  ASSERT_NE(bottom->texture, nullptr);
  // Opaque blue over red; half-transparent green over red blends.
  EXPECT_EQ(bottom->texture->rgba, (std::vector<uint8_t>{0, 0, 100, 255, 100, 50, 0, 255}));
  EXPECT_EQ(top->size(), bottom->size());
  EXPECT_EQ(resources.pictures().Entries().size(), 1u);

  resources.ClearPacking();
  EXPECT_NE(resources.LoadTemplate("stack")->root.children[0].sprite->texture, nullptr);
}

}  // namespace
}  // namespace platform

#include "platform/resources/picture_cache.h"

#include "platform/resources/resources.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform

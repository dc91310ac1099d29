// Offscreen drawing of draw lists, checked pixel by pixel.
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/render/image_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace platform {
namespace {

// Hand-built draw lists are rendered offscreen into an RGBA buffer, then judged by single pixels
// or by counts of pixels that meet a condition. A test fills the fixture's list, calls Render, and
// reads the result through At and Count, which take the row length from list.width, so the width
// must not change between drawing and reading. The free helpers build items from plain rectangles,
// and tests then alter corners, clip or text. The fixture's renderer lives for one test, so only
// tests that render more than once exercise what it keeps between pictures.
constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgba {
  int r, g, b, a;
};

class OffscreenDraw : public ::testing::Test {
 protected:
  OffscreenRenderer renderer{FONT};
  std::vector<uint8_t> pixels;
  DrawList list;

  void SetUp() override {
    list.width = 200;
    list.height = 100;
    list.clearColor = {0, 0, 0, 1};
  }
  void Render() { ASSERT_TRUE(renderer.RenderToPixels(list, pixels)); }
  Rgba At(int x, int y) const {
    // Rows are tightly packed from the top, four bytes a pixel: At(20, 30) at width 200 starts at
    // byte (30 * 200 + 20) * 4 = 24080. Nothing checks the range, so x and y must lie inside the
    // rendered picture.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(list.width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // Pixels inside the rect x0 <= x < x1, y0 <= y < y1 that satisfy pred.
  template <typename Pred>
  int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

std::shared_ptr<Texture> SolidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->path = "test/solid";
  // One texel is four bytes, so rgba ends up w * h * 4 long, 256 bytes for 8 by 8.
  for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, a});
  return t;
}

DrawItem Quad(DrawItem::Kind kind, float x, float y, float w, float h, glm::vec4 color = glm::vec4(1.0f)) {
  DrawItem item;
  item.kind = kind;
  // Corners run clockwise from the top left, with y growing downwards. Corners 0 and 3 are the
  // left edge, which the wrap test relies on when it moves that edge.
  item.corners[0] = {x, y};
  item.corners[1] = {x + w, y};
  item.corners[2] = {x + w, y + h};
  item.corners[3] = {x, y + h};
  item.color = color;
  return item;
}

DrawItem SpriteQuad(std::shared_ptr<Texture> tex, float x, float y, float w, float h,
                    glm::vec4 color = glm::vec4(1.0f)) {
  DrawItem item = Quad(DrawItem::Kind::Sprite, x, y, w, h, color);
  item.texture = std::move(tex);
  // The size is read through item.texture because tex is empty after the move. The pointer must
  // not be null; the source rect starts out as the whole texture.
  item.srcW = item.texture->width;
  item.srcH = item.texture->height;
  return item;
}

// The limits leave room for rounding but not for blending: red at half strength over white has
// green near 127 and fails.
bool IsRed(const Rgba& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsBlack(const Rgba& p) { return p.r < 10 && p.g < 10 && p.b < 10; }

TEST_F(OffscreenDraw, SpriteLandsOnItsQuadAndNowhereElse) {
  list.clearColor = {0, 0, 1, 1};
  list.items.push_back(SpriteQuad(SolidTexture(8, 8, 255, 0, 0, 255), 20, 30, 40, 20));
  Render();
  EXPECT_TRUE(IsRed(At(20, 30)));
  EXPECT_TRUE(IsRed(At(59, 49)));
  EXPECT_EQ(Count(20, 30, 60, 50, IsRed), 40 * 20);
  // The same count over the whole target as inside the quad proves that no red fell outside it.
  EXPECT_EQ(Count(0, 0, 200, 100, IsRed), 40 * 20);
  const Rgba bar = At(100, 80);
  EXPECT_EQ(bar.b, 255);
  EXPECT_EQ(bar.r, 0);
  EXPECT_EQ(bar.a, 255);
}

TEST_F(OffscreenDraw, SourceRectPicksPartOfTheTexture) {
  // Left half green, right half red; the source rect takes the right half only.
  auto tex = SolidTexture(4, 2, 0, 255, 0, 255);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) {
      // Four texels make a row, so texel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24. Blue and
      // alpha already hold the right values.
      uint8_t* p = &tex->rgba[static_cast<size_t>((y * 4 + x) * 4)];
      p[0] = 255;
      p[1] = 0;
    }
  DrawItem item = SpriteQuad(tex, 10, 10, 40, 40);
  item.srcX = 2;
  item.srcW = 2;
  list.items.push_back(item);
  Render();
  // Two source texels stretch over 40 pixels, 20 each. Green blended in from the neighbouring
  // column would reach about 10 pixels in, well past the 2 pixel margin left out here.
  EXPECT_EQ(Count(12, 12, 48, 48, IsRed), 36 * 36);
}

TEST_F(OffscreenDraw, TintAndAlphaBlendOverWhatIsBelow) {
  list.clearColor = {1, 1, 1, 1};
  auto white = SolidTexture(4, 4, 255, 255, 255, 255);
  list.items.push_back(SpriteQuad(white, 0, 0, 50, 50, {1, 0, 0, 0.5f}));                // tint + alpha
  list.items.push_back(SpriteQuad(SolidTexture(4, 4, 0, 0, 255, 128), 100, 0, 50, 50));  // texture alpha
  list.items.push_back(Quad(DrawItem::Kind::Solid, 0, 60, 50, 30, {0, 0, 0, 0.25f}));
  Render();
  const Rgba half = At(25, 25);  // red at 50 % over white
  EXPECT_NEAR(half.r, 255, 3);
  EXPECT_NEAR(half.g, 127, 4);
  EXPECT_NEAR(half.b, 127, 4);
  const Rgba blue = At(125, 25);  // blue at 50 % over white
  EXPECT_NEAR(blue.r, 127, 4);
  EXPECT_NEAR(blue.b, 255, 3);
  const Rgba dark = At(25, 75);  // black at 25 % over white
  // A quarter of black leaves three quarters of white: 0.75 * 255 is about 191.
  EXPECT_NEAR(dark.r, 191, 4);
  EXPECT_NEAR(dark.g, 191, 4);
}

TEST_F(OffscreenDraw, RotatedQuadCoversADiamond) {
  // A 40 px square turned 45 degrees about (100, 50).
  DrawItem item = SpriteQuad(SolidTexture(4, 4, 255, 0, 0, 255), 0, 0, 0, 0);
  // Half the diagonal of a 40 pixel square, about 28.3. A point is inside the diamond when its x
  // and y distances from the centre add up to less: 25 + 0 is inside, 18 + 18 = 36 is not.
  const float r = 20.0f * std::sqrt(2.0f);
  item.corners[0] = {100, 50 - r};
  item.corners[1] = {100 + r, 50};
  item.corners[2] = {100, 50 + r};
  item.corners[3] = {100 - r, 50};
  list.items.push_back(item);
  Render();
  EXPECT_TRUE(IsRed(At(100, 50)));
  EXPECT_TRUE(IsRed(At(100, 50 - 25)));  // inside the top tip, outside an upright square
  EXPECT_TRUE(IsRed(At(100 + 25, 50)));
  EXPECT_TRUE(IsBlack(At(100 + 18, 50 - 18)));  // corner of the upright square, outside the diamond
  EXPECT_TRUE(IsBlack(At(100 - 18, 50 + 18)));
  const int area = Count(60, 0, 140, 100, IsRed);
  // The area is still 40 * 40 = 1600; the tolerance covers pixels that the slanted edges cut.
  EXPECT_NEAR(area, 1600, 120);
}

TEST_F(OffscreenDraw, ClipRectCutsTheQuadAndEndsWithIt) {
  DrawItem clipped = SpriteQuad(SolidTexture(4, 4, 255, 0, 0, 255), 0, 0, 100, 100);
  // The numbers are x, y, width and height, so columns 10 to 39 and rows 20 to 59 stay visible.
  clipped.clip = {true, 10, 20, 30, 40};
  list.items.push_back(clipped);
  list.items.push_back(Quad(DrawItem::Kind::Solid, 150, 0, 20, 20, {1, 0, 0, 1}));  // not clipped
  DrawItem empty = Quad(DrawItem::Kind::Solid, 0, 0, 200, 100, {1, 0, 0, 1});
  // An enabled clip of zero width must hide the item, not count as having no clip; otherwise this
  // quad would paint the whole target red.
  empty.clip = {true, 10, 10, 0, 10};  // nothing visible
  list.items.push_back(empty);
  Render();
  EXPECT_EQ(Count(0, 0, 100, 100, IsRed), 30 * 40);
  EXPECT_TRUE(IsRed(At(10, 20)));
  EXPECT_TRUE(IsRed(At(39, 59)));
  EXPECT_FALSE(IsRed(At(40, 60)));
  EXPECT_EQ(Count(150, 0, 170, 20, IsRed), 400);
}

TEST_F(OffscreenDraw, DeadTexturesLeaveTheCache) {
  auto tex = SolidTexture(4, 4, 255, 0, 0, 255);
  list.items.push_back(SpriteQuad(tex, 0, 0, 10, 10));
  Render();
  list.items.clear();
  // Both owners have to let go, the list's item above and this pointer, before the texture dies.
  // The render that follows runs without it.
  tex.reset();
  Render();
  // A new texture may be given the dead one's address. If the old picture were still found for it,
  // the quad would come out red and green would be 0.
  list.items.push_back(SpriteQuad(SolidTexture(4, 4, 0, 255, 0, 255), 0, 0, 10, 10));
  Render();
  EXPECT_TRUE(At(5, 5).g > 200);
}

TEST_F(OffscreenDraw, APictureGivenANewBufferOfPixelsIsDrawnWithIt) {
  auto tex = SolidTexture(4, 4, 0, 0, 0, 0);  // clear: its runs are skipped
  list.items.push_back(SpriteQuad(tex, 0, 0, 40, 40));
  list.items.push_back(SpriteQuad(tex, 50, 0, 4, 4));
  Render();
  EXPECT_TRUE(IsBlack(At(20, 20)));
  // Only the buffer changes; the Texture object and its size stay the same, so a picture
  // remembered from the first render must not be reused.
  tex->rgba = std::move(SolidTexture(4, 4, 255, 0, 0, 255)->rgba);
  Render();
  EXPECT_TRUE(IsRed(At(20, 20)));
  EXPECT_TRUE(IsRed(At(52, 2)));
}

TEST_F(OffscreenDraw, BrokenItemsAreSkipped) {
  auto bad = std::make_shared<Texture>();
  bad->width = 10;
  bad->height = 10;  // no pixels
  list.items.push_back(SpriteQuad(bad, 0, 0, 50, 50));
  DrawItem nan = Quad(DrawItem::Kind::Solid, 0, 0, 50, 50, {1, 0, 0, 1});
  nan.corners[2].x = std::nanf("");
  list.items.push_back(nan);
  DrawItem noTexture = Quad(DrawItem::Kind::Sprite, 0, 0, 50, 50);
  list.items.push_back(noTexture);
  Render();
  // The second render checks that broken items are still skipped once the renderer has met them.
  Render();
  EXPECT_EQ(Count(0, 0, 200, 100, IsBlack), 200 * 100);
}

DrawItem TextItem(const std::string& text, float x, float y, float w, float h,
                  TextAlign align = TextAlign::Center) {
  DrawItem item = Quad(DrawItem::Kind::Text, x, y, w, h);
  item.text = text;
  item.fontSize = 24;
  // The layout box is separate from the corners that place it; a test that narrows one has to
  // narrow the other to match.
  item.box = {w, h};
  item.align = align;
  return item;
}

TEST_F(OffscreenDraw, TextDrawsInsideItsBoxInItsColour) {
  list.width = 300;
  list.items.push_back(TextItem("Hymnal", 50, 20, 200, 60));
  list.items.back().color = {1, 1, 1, 1};
  Render();
  auto lit = [](const Rgba& p) { return p.r > 128; };
  EXPECT_GT(Count(50, 20, 250, 80, lit), 100);
  EXPECT_EQ(Count(0, 0, 300, 100, lit), Count(50, 20, 250, 80, lit));
  // Centred: ink on both sides of the middle, none near the box edges.
  EXPECT_GT(Count(50, 20, 150, 80, lit), 20);
  EXPECT_GT(Count(150, 20, 250, 80, lit), 20);
  EXPECT_EQ(Count(50, 20, 80, 80, lit), 0);
}

TEST_F(OffscreenDraw, ColourTagChangesThePixelColour) {
  list.width = 300;
  list.items.push_back(TextItem("<color=red>RRRR</color>", 0, 0, 150, 60));
  // The tag closes after two of four equal letters, so the centred line changes colour at the
  // middle of its box, x = 225.
  list.items.push_back(TextItem("<color=#00ff00ff>GG</color>GG", 150, 0, 150, 60));
  list.items.push_back(TextItem("<color=red>W</color>", 0, 60, 300, 40));
  list.items.back().richText = false;  // the tag is shown as it is, in the text's white
  Render();
  auto red = [](const Rgba& p) { return p.r > 150 && p.g < 60 && p.b < 60; };
  auto green = [](const Rgba& p) { return p.g > 150 && p.r < 60 && p.b < 60; };
  auto white = [](const Rgba& p) { return p.r > 150 && p.g > 150 && p.b > 150; };
  EXPECT_GT(Count(0, 0, 150, 60, red), 50);
  EXPECT_EQ(Count(0, 0, 150, 60, green), 0);
  EXPECT_GT(Count(150, 0, 225, 60, green), 50);  // tagged half green, the rest white
  EXPECT_GT(Count(225, 0, 300, 60, white), 50);
  EXPECT_EQ(Count(150, 0, 300, 60, red), 0);
  EXPECT_GT(Count(0, 60, 300, 100, white), 200);
  EXPECT_EQ(Count(0, 60, 300, 100, red), 0);
}

TEST_F(OffscreenDraw, AlignmentAndWrapPlaceTheLines) {
  list.width = 300;
  list.height = 200;
  list.items.push_back(TextItem("left", 0, 0, 300, 200, TextAlign::UpperLeft));
  list.items.push_back(TextItem("one two three four five six", 0, 0, 300, 200, TextAlign::LowerRight));
  list.items.back().box.x = 120;  // wraps into several lines, right-aligned in a narrow box
  // Moving the left edge to 180 makes the quad 120 wide, like the box, and keeps its right edge at
  // 300.
  list.items.back().corners[0].x = list.items.back().corners[3].x = 180;
  Render();
  auto lit = [](const Rgba& p) { return p.r > 128; };
  EXPECT_GT(Count(0, 0, 80, 40, lit), 20);  // upper left
  EXPECT_EQ(Count(80, 0, 300, 120, lit), 0);
  EXPECT_EQ(Count(0, 40, 180, 200, lit), 0);  // the wrapped text stays in its box
  int rows = 0;                               // lines of ink in the lower right box
  bool inLine = false;
  for (int y = 0; y < 200; ++y) {
    const bool ink = Count(180, y, 300, y + 1, lit) > 0;
    // A text line is counted where an inked row follows a blank one, so touching lines would count
    // as one.
    if (ink && !inLine) ++rows;
    inLine = ink;
  }
  EXPECT_GE(rows, 3);
  EXPECT_GT(Count(280, 150, 300, 200, lit), 0);  // right aligned: ink near the right edge
}

TEST_F(OffscreenDraw, PngHoldsWhatWasDrawn) {
  list.items.push_back(SpriteQuad(SolidTexture(2, 2, 255, 0, 0, 255), 10, 10, 20, 20));
  // The process id keeps test processes running side by side from writing the same file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("hymnal_offscreen_" + std::to_string(getpid()) + ".png"))
          .string();
  std::string error;
  ASSERT_TRUE(renderer.RenderToPng(list, path, &error)) << error;
  Texture back;
  ASSERT_TRUE(DecodeImage(path, back, &error)) << error;
  EXPECT_EQ(back.width, 200);
  EXPECT_EQ(back.height, 100);
  // Red byte of pixel (15, 15), which lies inside the sprite's 10 to 29 range.
  EXPECT_EQ(back.rgba[(15 * 200 + 15) * 4], 255);
  std::filesystem::remove(path);

  // A picture without width is refused by both outputs: one reports a message, the other leaves no
  // pixels.
  list.width = 0;
  EXPECT_FALSE(renderer.RenderToPng(list, path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(renderer.RenderToPixels(list, pixels));
  EXPECT_TRUE(pixels.empty());
}

}  // namespace
}  // namespace platform

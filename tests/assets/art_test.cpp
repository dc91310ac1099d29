// The art reads as intended: colour variants show their colour, the flat figures differ from
// the shaded ones, note skins differ from each other and every skin stays the same size on
// screen after the game's rest scale.
#include "assets/asset_support.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animation_set.h"
#include "platform/harness/scene_harness.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace assets_test;
namespace Paths = hymnal::SongResources;

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // straight alpha
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Two frames of a figure as they are drawn: each placed by its pivot (the pixel that stands on
// the figure's position) on one grid over the area either covers; trimmed frames differ in size.
std::pair<Pixels, Pixels> OnPivots(const platform::SpritePtr& a, const platform::SpritePtr& b) {
  auto corner = [](const platform::SpritePtr& s) {  // top-left from the pivot, pixels
    return glm::ivec2(-std::lround(s->pivot.x * float(s->w)), -std::lround((1.0f - s->pivot.y) * float(s->h)));
  };
  const glm::ivec2 ca = corner(a), cb = corner(b);
  const glm::ivec2 lo = glm::min(ca, cb);
  const glm::ivec2 hi = glm::max(ca + glm::ivec2(a->w, a->h), cb + glm::ivec2(b->w, b->h));
  auto place = [&](const platform::SpritePtr& s, glm::ivec2 at) {
    Pixels p;
    p.w = hi.x - lo.x;
    p.h = hi.y - lo.y;
    p.rgba.assign(size_t(p.w) * size_t(p.h) * 4, 0);
    for (int y = 0; y < s->h; ++y)
      std::copy_n(&s->texture->rgba[(size_t(s->y + y) * size_t(s->texture->width) + size_t(s->x)) * 4],
                  size_t(s->w) * 4, &p.rgba[(size_t(at.y - lo.y + y) * size_t(p.w) + size_t(at.x - lo.x)) * 4]);
    return p;
  };
  return {place(a, ca), place(b, cb)};
}

Pixels Cut(const platform::SpritePtr& s) {
  Pixels p;
  if (!s || !s->texture) return p;
  p.w = s->w;
  p.h = s->h;
  p.rgba.resize(size_t(p.w) * size_t(p.h) * 4);
  for (int y = 0; y < p.h; ++y)
    std::copy_n(&s->texture->rgba[(size_t(s->y + y) * size_t(s->texture->width) + size_t(s->x)) * 4],
                size_t(p.w) * 4, &p.rgba[size_t(y) * size_t(p.w) * 4]);
  return p;
}

struct Stats {
  double r = 0, g = 0, b = 0;                                // mean colour of opaque pixels, 0..1
  double dark = 0;                                           // share of opaque pixels that are near black
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // opaque bounding box
};

Stats Measure(const Pixels& p) {
  Stats s;
  size_t n = 0, dark = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* c = p.At(x, y);
      if (c[3] < 200) continue;
      ++n;
      s.r += c[0];
      s.g += c[1];
      s.b += c[2];
      if (c[0] + c[1] + c[2] < 90) ++dark;
      s.minX = std::min(s.minX, x);
      s.maxX = std::max(s.maxX, x);
      s.minY = std::min(s.minY, y);
      s.maxY = std::max(s.maxY, y);
    }
  if (n) {
    s.r /= 255.0 * double(n);
    s.g /= 255.0 * double(n);
    s.b /= 255.0 * double(n);
    s.dark = double(dark) / double(n);
  }
  return s;
}

class Art : public ::testing::Test {
 protected:
  platform::SceneHarness harness{{.resourceDir = ResourceDir().string()}};
  platform::Resources& res = harness.engine().resources();

  platform::SpritePtr FirstSprite(const std::string& templatePath, const std::string& state) {
    auto tpl = res.LoadTemplate(templatePath);
    if (!tpl || !tpl->FindAnimationSet()) return nullptr;
    const platform::AnimationState* st = tpl->FindAnimationSet()->Find(state);
    return st && !st->frames.empty() ? st->frames.front() : nullptr;
  }
  Pixels FirstFrame(const std::string& templatePath, const std::string& state) {
    return Cut(FirstSprite(templatePath, state));
  }
};

TEST_F(Art, ColourVariantsShowTheirColour) {
  struct Case {
    const char* key;
    bool (*holds)(const Stats&);
  };
  const Case cases[] = {
      {"Prism3D_Blue", [](const Stats& s) { return s.b > s.r + 0.15 && s.b > s.g; }},
      {"Prism2D_Blue", [](const Stats& s) { return s.b > s.r + 0.15 && s.b > s.g; }},
      {"Prism3D_Green", [](const Stats& s) { return s.g > s.r + 0.1 && s.g > s.b + 0.1; }},
      {"Prism2D_Green", [](const Stats& s) { return s.g > s.r + 0.1 && s.g > s.b + 0.1; }},
      {"Prism3D_Orange", [](const Stats& s) { return s.r > s.g + 0.1 && s.g > s.b + 0.1; }},
      {"Prism2D_Orange", [](const Stats& s) { return s.r > s.g + 0.1 && s.g > s.b + 0.1; }},
      {"Prism3D_Purple", [](const Stats& s) { return s.b > s.g + 0.15 && s.r > s.g; }},
      {"Prism2D_Purple", [](const Stats& s) { return s.b > s.g + 0.15 && s.r > s.g; }},
      {"Prism3D_Pink", [](const Stats& s) { return s.r > s.g + 0.15 && s.b > s.g; }},
      {"Prism3D_Yellow", [](const Stats& s) { return s.r > s.b + 0.25 && s.g > s.b + 0.2; }},
      {"Prism3D_Red", [](const Stats& s) { return s.r > s.g + 0.25 && s.r > s.b + 0.25; }},
  };
  for (const auto& c : cases) {
    Stats s = Measure(FirstFrame(Paths::CharacterPath(c.key), "idle"));
    EXPECT_TRUE(c.holds(s)) << c.key << " mean colour " << s.r << " " << s.g << " " << s.b;
  }
}

TEST_F(Art, FlatFiguresHaveHeavyOutlinesAndTheTwoPlayersDiffer) {
  for (const char* colour : {"Blue", "Green", "Orange", "Purple"}) {
    Stats shaded = Measure(FirstFrame(Paths::CharacterPath(std::string("Prism3D_") + colour), "idle"));
    Stats flat = Measure(FirstFrame(Paths::CharacterPath(std::string("Prism2D_") + colour), "idle"));
    EXPECT_GT(flat.dark, shaded.dark * 2 + 0.02) << colour;
  }
  Stats bf3 = Measure(FirstFrame(Paths::CharacterPath("BfPrism3D"), "idle"));
  Stats bf2 = Measure(FirstFrame(Paths::CharacterPath("BfPrism2D"), "idle"));
  double colourGap = std::fabs(bf3.r - bf2.r) + std::fabs(bf3.g - bf2.g) + std::fabs(bf3.b - bf2.b);
  EXPECT_GT(colourGap, 0.2);
  EXPECT_GT(bf2.dark, bf3.dark);
}

TEST_F(Art, PosesDifferFromIdle) {
  platform::SpritePtr idleFrame = FirstSprite(Paths::CharacterPath("Prism3D_Blue"), "idle");
  ASSERT_NE(idleFrame, nullptr);
  for (const char* state : {"0", "1", "2", "3", "4", "0 bf"}) {
    platform::SpritePtr frame = FirstSprite(Paths::CharacterPath("Prism3D_Blue"), state);
    ASSERT_NE(frame, nullptr) << state;
    auto [idle, p] = OnPivots(idleFrame, frame);
    size_t changed = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) changed += std::abs(int(p.rgba[i]) - int(idle.rgba[i])) > 64;
    EXPECT_GT(changed, size_t(p.w * p.h / 50)) << state;
  }
}

TEST_F(Art, FigureFramesAreTrimmedAndStayInTheirPlace) {
  // A figure is drawn in a 380 x 440 frame that stands on its pivot, 14 px above the bottom, on a
  // floor shadow centred under it that reaches the bottom. A trimmed frame placed by its pivot
  // must keep the shadow there, and hold much less than the whole frame.
  constexpr double W = 380, H = 440, FEET = 14, SHADOW_SHIFT = 10;  // the shadow follows the pose's dx / 2
  std::set<std::string> keys(hymnal::GameConfig::listChar.begin(), hymnal::GameConfig::listChar.end());
  keys.insert(hymnal::GameConfig::listBfChar.begin(), hymnal::GameConfig::listBfChar.end());
  keys.insert(hymnal::GameConfig::listCharToSwap.begin(), hymnal::GameConfig::listCharToSwap.end());
  for (const std::string& key : keys) {
    auto tpl = res.LoadTemplate(Paths::CharacterPath(key));
    ASSERT_TRUE(tpl && tpl->FindAnimationSet()) << key;
    double area = 0, frames = 0;
    for (const auto& state : tpl->FindAnimationSet()->states)
      for (const auto& f : state.frames) {
        ASSERT_NE(f, nullptr) << key;
        Pixels p = Cut(f);
        // The lowest row with any alpha, and the middle of what it covers, from the pivot (y up).
        int low = p.h, minX = p.w, maxX = -1;
        while (maxX < 0 && --low >= 0)
          for (int x = 0; x < p.w; ++x)
            if (p.At(x, low)[3] > 0) minX = std::min(minX, x), maxX = std::max(maxX, x);
        ASSERT_GE(maxX, 0) << key << " " << f->name << " is empty";
        const double lowFromPivot = double(p.h - 1 - low) - f->pivot.y * f->h;
        const double middleFromPivot = (minX + maxX + 1) / 2.0 - f->pivot.x * f->w;
        EXPECT_NEAR(lowFromPivot, -FEET, 1.5) << key << " " << f->name;
        EXPECT_NEAR(middleFromPivot, 0.0, SHADOW_SHIFT) << key << " " << f->name;
        area += double(f->w) * f->h;
        frames += 1;
      }
    EXPECT_LT(area, 0.85 * frames * W * H) << key;
  }
}

TEST_F(Art, NoteSkinsDifferAndKeepOneSizeOnScreen) {
  const int skins = hymnal::GameConfig::NoteSkin;
  std::vector<Pixels> up;
  for (int s = 0; s < skins; ++s) {
    float scale = 1.0f;
    if (s == 4 || s == 12 || s == 13 || s == 21) scale = 1.4f;
    if (s == 20 || s == 24) scale = 1.3f;
    if (s == 11) scale = 1.6f;
    for (int lane = 0; lane < 4; ++lane) {
      Pixels p = FirstFrame(Paths::NOTE_SKIN_TEMPLATE, "Note" + std::to_string(s) + " " + std::to_string(lane));
      ASSERT_GT(p.w, 0) << s;
      Stats st = Measure(p);
      // Extent on screen after the rest scale: inside the 160-pixel note and not tiny.
      double extent = std::max(st.maxX - st.minX, st.maxY - st.minY) * scale;
      EXPECT_LE(extent, 160.0) << "skin " << s << " lane " << lane;
      EXPECT_GE(extent, 90.0) << "skin " << s << " lane " << lane;
      if (lane == 2) up.push_back(std::move(p));
    }
  }
  // Every pair of skins differs visibly in their up arrow.
  for (int a = 0; a < skins; ++a)
    for (int b = a + 1; b < skins; ++b) {
      ASSERT_EQ(up[size_t(a)].rgba.size(), up[size_t(b)].rgba.size());
      double diff = 0;
      for (size_t i = 0; i < up[size_t(a)].rgba.size(); ++i)
        diff += std::abs(int(up[size_t(a)].rgba[i]) - int(up[size_t(b)].rgba[i]));
      diff /= double(up[size_t(a)].rgba.size()) * 255.0;
      EXPECT_GT(diff, 0.02) << "skins " << a << " and " << b << " look alike";
    }
}

}  // namespace

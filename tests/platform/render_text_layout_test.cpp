// Rich-text tags and line breaking, with a fixed-width measure (10 px a byte); the font a text
// is drawn with.
#include "platform/backend/sdl/font_cache.h"
#include "platform/backend/sdl/rich_text.h"
#include "platform/backend/sdl/text_layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace platform {
namespace {

// Each case pairs a text with the exact runs it must give, in order. The later cases show what
// counts as a tag: an unknown colour name, a closing tag with nothing open, a tag other than color
// and a hex value of five digits all stay in the text, joined to their neighbours in one
// uncoloured run.
TEST(RichText, TagsSplitRunsAndStrayTagsStayText) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, int>> runs;  // text, colour (0 none, else 0xRRGGBB)
  };
  const Case cases[] = {
      {"plain", {{"plain", 0}}},
      {"a<color=red>b</color>c", {{"a", 0}, {"b", 0xff0000}, {"c", 0}}},
      {"<color=#00ff00>x<color=blue>y</color>z</color>w",
       {{"x", 0x00ff00}, {"y", 0x0000ff}, {"z", 0x00ff00}, {"w", 0}}},
      {"<COLOR=Yellow>u", {{"u", 0xffff00}}},  // unclosed: to the end
      {"<color=\"grey\">g</color>", {{"g", 0x808080}}},
      {"<color=nosuch>n</color>", {{"<color=nosuch>n</color>", 0}}},
      {"</color>a<size=3>b", {{"</color>a<size=3>b", 0}}},
      {"<color=#12345>q", {{"<color=#12345>q", 0}}},
      {"a < b <color=red>", {{"a < b ", 0}}},
      {"open <", {{"open <", 0}}},
  };
  for (const Case& c : cases) {
    const auto runs = ParseRichText(c.text, true);
    // Has to stop the test on a mismatch, since the loop below indexes c.runs by the size of runs.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
      const int want = c.runs[i].second;
      EXPECT_EQ(runs[i].style.hasColor, want != 0) << c.text;
      if (want != 0) {
        // The style holds channels from 0 to 1. Rounding matters: 0x80 is stored as 128/255, and
        // scaling that back by 255 may land just under 128, which a plain cast would cut to 127.
        const glm::ivec3 rgb = glm::ivec3(glm::round(glm::vec3(runs[i].style.color) * 255.0f));
        EXPECT_EQ(rgb, glm::ivec3(want >> 16, (want >> 8) & 0xff, want & 0xff)) << c.text;
      }
    }
  }
  const auto raw = ParseRichText("<color=red>x</color>", false);
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0].text, "<color=red>x</color>");
}

TEST(RichText, HexForms) {
  glm::vec4 c;
  ASSERT_TRUE(ParseColor("#ff000080", c));
  EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
  // In the short form each digit is doubled, so the alpha digit 8 becomes 0x88, which is 136.
  ASSERT_TRUE(ParseColor("#0f08", c));
  EXPECT_EQ(c, glm::vec4(0, 1, 0, 136.0f / 255.0f));
  EXPECT_FALSE(ParseColor("#ggg", c));
  EXPECT_FALSE(ParseColor("#", c));
  EXPECT_FALSE(ParseColor("", c));
}

// Counts bytes, not characters, so a two-byte UTF-8 letter is 20 px wide. The flag is ignored.
const MeasureText TEN_PX = [](std::string_view s, bool) { return 10.0f * static_cast<float>(s.size()); };

std::vector<std::string> Lines(const std::string& text, float width) {
  std::vector<std::string> out;
  for (const LayoutLine& line : LayoutText(ParseRichText(text, true), width, TEN_PX)) {
    std::string s;
    for (const LayoutSegment& seg : line.segments) s += seg.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsWords) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines("", 100), V{});
  // A width of 0 turns wrapping off; only newlines break then.
  EXPECT_EQ(Lines("one two three", 0), V{"one two three"});
  // "one two" is 7 bytes, 70 px, and a line may fill the width exactly. One pixel less, as in the
  // next check, pushes "two" down.
  EXPECT_EQ(Lines("one two three", 70), (V{"one two", "three"}));
  EXPECT_EQ(Lines("one two three", 69), (V{"one", "two", "three"}));
  EXPECT_EQ(Lines("a\nb", 0), (V{"a", "b"}));
  EXPECT_EQ(Lines("a\n", 0), (V{"a", ""}));
  EXPECT_EQ(Lines("a\n\n  b", 0), (V{"a", "", "  b"}));    // indent after a newline kept
  EXPECT_EQ(Lines("aaaa     bb", 40), (V{"aaaa", "bb"}));  // no leading blanks after a wrap
  // A word wider than the line is cut where it fills up, here after 4 bytes.
  EXPECT_EQ(Lines("abcdefghij", 40), (V{"abcd", "efgh", "ij"}));
  EXPECT_EQ(Lines("ab\xc3\xa9\xc3\xa9", 30), (V{"ab", "\xc3\xa9", "\xc3\xa9"}));  // whole UTF-8 characters
  // A word across a colour change is one word.
  EXPECT_EQ(Lines("xx a<color=red>bc</color>d", 40), (V{"xx", "abcd"}));
}

TEST(TextLayout, SegmentsKeepStylesAndPositions) {
  const auto lines = LayoutText(ParseRichText("ab <color=red>cd</color> e", true), 0, TEN_PX);
  ASSERT_EQ(lines.size(), 1u);
  const auto& segs = lines[0].segments;
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[0].text, "ab ");
  EXPECT_EQ(segs[1].text, "cd");
  EXPECT_TRUE(segs[1].style.hasColor);
  // "ab " takes 30 px, "cd" 20 and " e" 20, which gives the starts 30 and 50 and the line width
  // 70.
  EXPECT_EQ(segs[1].x, 30.0f);
  EXPECT_EQ(segs[2].x, 50.0f);
  EXPECT_EQ(lines[0].width, 70.0f);
}

TEST(FontCache, AFifoInTheFontsPlaceIsPassedOverNotWaitedOn) {
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("font-fifo-" + std::to_string(::getpid()))).string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it would wait
  FontCache fonts(fifo);
  EXPECT_NE(fonts.Font(16, false, 0), nullptr);  // the system font instead
  ::unlink(fifo.c_str());
}

}  // namespace
}  // namespace platform

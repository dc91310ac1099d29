// Rich-text tags in log messages: coloured on a terminal, removed in the log file and pipes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/util/log.h"

namespace platform {
namespace {

// FormatMarkup is checked in its three modes on the same texts. Closing an inner colour brings the
// outer one back, so the </color> after "c" writes red again, and only the last one writes code
// 39, the terminal's default colour.
TEST(LogMarkup, TagsBecomeAnsiCodesOrGo) {
  struct Case {
    const char* text;
    const char* plain;
    // The last two digits of #0000ffff, the alpha, have no place in the escape code, which carries
    // 0;0;255 only.
    const char* trueColor;
    // Colour cube entries are 16 + 36r + 6g + b with parts from 0 to 5, so pure blue is 16 + 5 =
    // 21 and pure red 16 + 180 = 196. The grey of 128 falls on the grey ramp instead, at 244.
    const char* palette;
  } cases[] = {
      {"<color=#0000ffff>Nib Initialized</color>", "Nib Initialized", "\x1b[38;2;0;0;255mNib Initialized\x1b[39m",
       "\x1b[38;5;21mNib Initialized\x1b[39m"},
      {"a<color=red>b<color=#0f0>c</color>d</color>e", "abcde",
       "a\x1b[38;2;255;0;0mb\x1b[38;2;0;255;0mc\x1b[38;2;255;0;0md\x1b[39me",
       "a\x1b[38;5;196mb\x1b[38;5;46mc\x1b[38;5;196md\x1b[39me"},
      {"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big", "\x1b[1mbold\x1b[22m \x1b[3mit\x1b[23m big",
       "\x1b[1mbold\x1b[22m \x1b[3mit\x1b[23m big"},
      // Left open: reset at the end of the message.
      {"<color=\"grey\">unclosed", "unclosed", "\x1b[38;2;128;128;128munclosed\x1b[0m",
       "\x1b[38;5;244munclosed\x1b[0m"},
      // Not markup: kept as written.
      {"a < b, x > y, </color> <color=nosuch>n</color=> <bold>",
       "a < b, x > y, </color> <color=nosuch>n</color=> <bold>",
       "a < b, x > y, </color> <color=nosuch>n</color=> <bold>",
       "a < b, x > y, </color> <color=nosuch>n</color=> <bold>"},
      {"<color=#12345>q", "<color=#12345>q", "<color=#12345>q", "<color=#12345>q"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Log::FormatMarkup(c.text, Log::Markup::Strip), c.plain) << c.text;
    EXPECT_EQ(Log::FormatMarkup(c.text, Log::Markup::TrueColor), c.trueColor) << c.text;
    EXPECT_EQ(Log::FormatMarkup(c.text, Log::Markup::Palette), c.palette) << c.text;
  }
}

TEST(LogMarkup, TheLogFileHoldsTheTextWithoutTags) {
  const auto path =
      std::filesystem::temp_directory_path() / ("hymnal-log-markup-" + std::to_string(getpid()) + ".log");
  // A file left under the same name could already hold the expected line.
  std::filesystem::remove(path);
  Log::SetLogFile(path.string());
  Log::Info("Nib", "<color=#0000ffff>{} Initialized</color>", "Audio");
  // An Info line may wait for the periodic flush, so without this the read below could come too
  // early.
  Log::Logger().flush();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The content is already in memory, so the file can go before the checks and is not left behind
  // when one fails.
  std::filesystem::remove(path);
  EXPECT_NE(text.str().find("[Nib] Audio Initialized\n"), std::string::npos) << text.str();
  // Searching for single characters covers the whole file, so a half-removed tag or a stray colour
  // code fails too.
  EXPECT_EQ(text.str().find('<'), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find('\x1b'), std::string::npos) << text.str();
}

}  // namespace
}  // namespace platform

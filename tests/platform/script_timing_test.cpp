// Scripted input on the frame grid: each event is read by the frame whose span of time holds
// its scripted time, and carries that time as its timestamp.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/harness/script.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Press {
  Key key;
  double frameTime, timestamp;
};

// Notes every key press with the time of the frame that read it.
struct PressLog : Component {
  std::vector<Press> presses;
  std::vector<double> releases;  // frame times
  void Update() override {
    const double now = Engine::Current().time().realtimeSinceStartup;
    for (Key k : {Key::A, Key::S, Key::D})
      if (Input::GetKeyDown(k)) presses.push_back({k, now, Input::KeyDownTimestamp(k)});
    if (Input::GetKeyUp(Key::S)) releases.push_back(now);
  }
};

TEST(ScriptTiming, InputLandsInTheFrameWhoseSpanHoldsItsTimeAndKeepsThatTime) {
  for (int fps : {30, 60}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    HarnessOptions options;
    options.targetFrameRate = fps;
    SceneHarness h(options);
    auto* log = GameObject::Create("log")->AddComponent<PressLog>();
    // On a frame's own time, just after one, and just before the next.
    std::string error;
    std::optional<Script> script = ParseScript(
        "2.0 key down A\n"
        "2.0001 key tap S\n"
        "2.4999 key down D\n",
        &error);
    ASSERT_TRUE(script) << error;
    ScriptRunner runner(std::move(*script));
    runner.Attach(h.engine());
    h.engine().Run(3 * fps);
    ASSERT_FALSE(runner.failed()) << runner.error();

    const double period = 1.0 / fps;
    const Press expected[] = {{Key::A, 2.0, 2.0}, {Key::S, 2.0 + period, 2.0001}, {Key::D, 2.5, 2.4999}};
    ASSERT_EQ(log->presses.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(log->presses[i].key, expected[i].key) << i;
      EXPECT_NEAR(log->presses[i].frameTime, expected[i].frameTime, 1e-9) << i;
      EXPECT_DOUBLE_EQ(log->presses[i].timestamp, expected[i].timestamp) << i;
    }
    // A tap is up again in the frame after the one that pressed it.
    ASSERT_EQ(log->releases.size(), 1u);
    EXPECT_NEAR(log->releases[0], 2.0 + 2 * period, 1e-9);
  }
}

TEST(ScriptTiming, AddedCommandsRunInTimeOrderAndLateOnesWithTheNextFrame) {
  SceneHarness h;
  auto* log = GameObject::Create("log")->AddComponent<PressLog>();
  ScriptRunner runner(Script{});
  runner.Attach(h.engine());
  auto tap = [](Key key, double time) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::KeyTap;
    c.key = key;
    c.time = time;
    return c;
  };
  runner.Add(tap(Key::D, 2.0));
  runner.Add(tap(Key::A, 1.0));
  // Enough taps to be let go of once they have run, while D still waits.
  for (int i = 0; i < 300; ++i) runner.Add(tap(Key::X, 1.1 + i * 0.001));
  h.engine().Run(48);            // to 1.6 s
  runner.Add(tap(Key::S, 0.5));  // already past: the coming frame reads it
  h.engine().Run(12);            // to 2.0 s
  runner.Add(tap(Key::A, 2.5));
  h.engine().Run(30);
  ASSERT_FALSE(runner.failed()) << runner.error();
  EXPECT_TRUE(runner.finished());
  const Press expected[] = {
      {Key::A, 1.0, 1.0}, {Key::S, 1.6 + 1.0 / 30, 0.5}, {Key::D, 2.0, 2.0}, {Key::A, 2.5, 2.5}};
  ASSERT_EQ(log->presses.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(log->presses[i].key, expected[i].key) << i;
    EXPECT_NEAR(log->presses[i].frameTime, expected[i].frameTime, 1e-9) << i;
    EXPECT_DOUBLE_EQ(log->presses[i].timestamp, expected[i].timestamp) << i;
  }
}

// Notes each pause and resume of the app with the time of the frame that raised it.
struct PauseLog : Component {
  std::vector<std::pair<bool, double>> calls;
  void OnApplicationPause(bool paused) override {
    calls.emplace_back(paused, Engine::Current().time().realtimeSinceStartup);
  }
};

TEST(ScriptTiming, AppPauseAndResumeReachTheGameInTheirFrame) {
  for (const char* bad : {"1 app\n", "1 app nap\n", "1 app pause now\n"}) {
    std::string error;
    EXPECT_FALSE(ParseScript(bad, &error)) << bad;
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
  SceneHarness h;
  auto* log = GameObject::Create("log")->AddComponent<PauseLog>();
  std::string error;
  std::optional<Script> script = ParseScript("1.0 app pause\n1.5 app pause\n2.0 app resume\n", &error);
  ASSERT_TRUE(script) << error;
  ScriptRunner runner(std::move(*script));
  runner.Attach(h.engine());
  h.engine().Run(3 * 30);
  ASSERT_FALSE(runner.failed()) << runner.error();
  // A second pause while paused changes nothing.
  ASSERT_EQ(log->calls.size(), 2u);
  EXPECT_TRUE(log->calls[0].first);
  EXPECT_NEAR(log->calls[0].second, 1.0, 1e-9);
  EXPECT_FALSE(log->calls[1].first);
  EXPECT_NEAR(log->calls[1].second, 2.0, 1e-9);
}

// A dropped file's path is the rest of its line and reaches the game in the frame of its time.
TEST(ScriptTiming, ADropReachesTheGameWithItsPath) {
  std::string error;
  EXPECT_FALSE(ParseScript("1 drop\n", &error));
  EXPECT_EQ(error, "line 1: usage: drop <file>");
  struct DropLog : Component {
    std::vector<std::pair<std::string, double>> drops;
    void Update() override {
      for (const std::string& path : Input::DroppedFiles())
        drops.emplace_back(path, Engine::Current().time().realtimeSinceStartup);
    }
  };
  SceneHarness h;
  auto* log = GameObject::Create("log")->AddComponent<DropLog>();
  std::optional<Script> script = ParseScript("1.0 drop /music/my song.ogg  # a comment\n", &error);
  ASSERT_TRUE(script) << error;
  ScriptRunner runner(std::move(*script));
  runner.Attach(h.engine());
  h.engine().Run(2 * 30);
  ASSERT_FALSE(runner.failed()) << runner.error();
  ASSERT_EQ(log->drops.size(), 1u);
  EXPECT_EQ(log->drops[0].first, "/music/my song.ogg");
  EXPECT_NEAR(log->drops[0].second, 1.0, 1.0 / 30 + 1e-9);
}

}  // namespace
}  // namespace platform

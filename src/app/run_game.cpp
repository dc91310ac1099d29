#include "app/run_game.h"

#include "app/monkey_run.h"
#include "app/replay_run.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/recorder/video_recorder.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "platform/harness/script.h"
#include "platform/util/log.h"
#include "platform/util/random.h"
#include "shell/face.h"
#include "shell/launch.h"

#ifdef __EMSCRIPTEN__
#include "app/web_loop.h"
#endif

#include <malloc.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hymnal {
namespace {
using namespace platform;

std::string ResourceDir(const CommandLine& c) {
  if (!c.resources.empty()) return c.resources;
#ifdef __EMSCRIPTEN__
  return WEB_RESOURCE_DIR;
#endif
  // Next to the program (build/hymnal -> build/resources), else the working directory's build.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "resources";
    if (std::filesystem::is_directory(beside)) return beside.string();
  }
  return "build/resources";
}

Log::Level ParseLevel(const std::string& s) {
  if (s == "debug") return Log::Level::Debug;
  if (s == "warn") return Log::Level::Warn;
  if (s == "error") return Log::Level::Error;
  return Log::Level::Info;
}

// The first scene: the start-up scene once it exists, else the engine demo.
std::string FirstScene() {
  for (const char* name : {"Start", "Demo"})
    if (Engine::HasScene(name)) return name;
  return "";
}

// What a run holds from its start to its end: the engine and what drives it.
struct GameRun {
  CommandLine options;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScriptRunner> runner;
  std::unique_ptr<Monkey> monkey;
};

// After the last frame: the recording closed, the screenshot, the players' reports; returns
// the exit code.
int FinishGame(GameRun& run) {
  const CommandLine& c = run.options;
  Engine& engine = *run.engine;
  int code = 0;
  if (!engine.backend().FinishRecording()) code = 1;
  if (!c.screenshot.empty() && !engine.Screenshot(c.screenshot)) code = 1;
  if (run.monkey) {
    std::fprintf(stderr, "%s\n", run.monkey->Summary(engine).c_str());
    if (!run.monkey->Succeeded(engine)) code = 1;
  }
  if (run.runner && run.runner->failed()) {
    std::fprintf(stderr, "hymnal: %s: %s\n", c.script.c_str(), run.runner->error().c_str());
    code = 1;
  }
  return code;
}

}  // namespace

int RunGame(const CommandLine& c) {
#ifdef __GLIBC__
  // Big buffers (decoded sound, pictures, frames) come and go with every scene. glibc raises its
  // mmap threshold each time one is freed, after which such buffers are carved from the heaps,
  // whose holes the process keeps: resident memory crept up about 30 MiB an hour in a soak. A
  // fixed threshold (glibc's default size) keeps them mapped and returned, and the curve flat.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  Log::SetLevel(ParseLevel(c.logLevel));
  std::string resources = ResourceDir(c);
  std::string font = resources + "/Fonts/DejaVuSans.ttf";

  std::optional<Script> script;
  if (!c.script.empty()) {
    std::ifstream in(c.script);
    if (!in) {
      std::fprintf(stderr, "hymnal: cannot read the script %s\n", c.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    script = ParseScript(text.str(), &error);
    if (!script) {
      std::fprintf(stderr, "hymnal: %s: %s\n", c.script.c_str(), error.c_str());
      return 2;
    }
  }

  RecordSettings record;
  record.path = c.record;
  if (!c.record.empty() && !c.record.ends_with(".wav") && !c.record.ends_with(".WAV")) {
    std::string error;
    if (!CheckVideoTarget(c.record, &error)) {
      std::fprintf(stderr, "hymnal: %s\n", error.c_str());
      return 2;
    }
    if (c.recordSize) record.size = {c.recordSize->width, c.recordSize->height};
    record.fps = c.recordFps.value_or(0);
    record.plannedSeconds = c.seconds.value_or(0.0);
  }

  std::unique_ptr<Backend> backend;
  if (c.headless) {
    HeadlessOptions h;
    // A video is drawn at its own size unless the screen is given.
    if (IsVideoPath(c.record)) h.screen = record.size;
    if (c.window) h.screen = {c.window->width, c.window->height};
    h.record = record;
    h.fontPath = font;
    if (c.monkey) h.drawEvery = 10;  // the renderer works through the soak too
    backend = MakeHeadlessBackend(h);
  } else {
    SdlOptions s;
    if (c.window) {
      s.width = c.window->width;
      s.height = c.window->height;
    }
    s.fullscreen = c.fullscreen;
    s.fontPath = font;
#ifdef __EMSCRIPTEN__
    // The page mixes on its main thread, between frames: the buffer outlasts a slow frame.
    s.audioBufferFrames = WEB_AUDIO_BUFFER_FRAMES;
#endif
    if (IsVideoPath(c.record)) s.record = record;
    std::string error;
    backend = MakeSdlBackend(s, &error);
    if (!backend) {
      std::fprintf(stderr, "hymnal: cannot open the window: %s (try --headless)\n", error.c_str());
      return 1;
    }
  }

  EngineOptions options;
  options.resourceDir = resources;
  options.dataDir = c.dataDir;
  options.adsMode = c.ads;
  options.seed = c.seed;
  options.overlayDir = "";
  options.logFile = "hymnal.log";
  auto run = std::make_unique<GameRun>();
  run->options = c;
  run->engine = std::make_unique<Engine>(std::move(backend), options);
  Engine& engine = *run->engine;
  if (c.seed) {
    Random::Seed(*c.seed);
    Face::seedFixed = true;  // scenes that reseed from the clock keep the given seed
  } else {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    Random::Seed(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
  }

  if (!c.replay.empty() && !PrepareReplayRun(c, engine)) return 2;
  std::string first = !c.replay.empty() ? "BattleScene" : c.scene.empty() ? FirstScene() : c.scene;
  if (first.empty() || !Engine::HasScene(first)) {
    std::string names;
    for (auto& n : Engine::SceneNames()) names += " " + n;
    std::fprintf(stderr, "hymnal: no scene named '%s'; scenes:%s\n", first.c_str(), names.c_str());
    return 2;
  }
  // The start-up scene seeds the saved progress and makes the process-wide objects itself;
  // a run that opens another game scene first does the same here. The engine demo needs none.
  if (first != "Start" && first != "Demo") PrepareLaunch();
  engine.LoadScene(first);

  if (script) {
    run->runner = std::make_unique<ScriptRunner>(std::move(*script));
    run->runner->Attach(engine);
  }
  if (c.monkey) {
    run->monkey = std::make_unique<Monkey>(GameMonkeyOptions(c));
    std::string error;
    if (!run->monkey->Attach(engine, &error)) {
      std::fprintf(stderr, "hymnal: --monkey: %s\n", error.c_str());
      return 2;
    }
  }
  if (c.seconds) {
    double limit = *c.seconds;
    engine.AddFrameHook([&engine, limit] {
      if (engine.time().realtimeSinceStartup + 1e-7 >= limit) engine.RequestQuit();
    });
  }
#ifdef __EMSCRIPTEN__
  // The page runs the frames on its animation frame; main returns to the browser at once. The
  // loop owns the run and lets it go (saved progress closed, threads ended) once it is over.
  RunInBrowser(c.frames.value_or(0), [run = std::shared_ptr<GameRun>(std::move(run))] { FinishGame(*run); });
  return 0;
#else
  engine.Run(c.frames.value_or(0));
  return FinishGame(*run);
#endif
}

}  // namespace hymnal

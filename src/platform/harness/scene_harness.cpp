/*
 * Wraps a headless engine so that a test can open a scene, feed it input and step it by hand. The
 * constructor settles the data and resource folders, builds the engine on them, seeds the random
 * numbers and then opens the scene. Input methods queue events and step frames themselves, so
 * their effects can be checked as soon as they return. Object lookup and dumps go through
 * Engine::Current rather than through the harness's own pointer.
 */
#include "platform/harness/scene_harness.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/harness/object_path.h"
#include "platform/harness/scene_dump.h"
#include "platform/harness/script.h"
#include "platform/util/random.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string DefaultResourceDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("HYMNAL_RESOURCES"); env && *env) return env;
#ifdef HYMNAL_RESOURCE_DIR
  return HYMNAL_RESOURCE_DIR;
#else
  return "build/resources";
#endif
}

SceneHarness::SceneHarness(HarnessOptions options) {
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hymnal-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, which is why it needs the string's own buffer.
    // If it fails, dataDir_ stays empty, and the destructor tests for that before removing
    // anything.
    if (char* made = mkdtemp(tmpl.data())) dataDir_ = made;
    ownsDataDir_ = true;
  }
  std::string resources = options.resourceDir.empty() ? DefaultResourceDir() : options.resourceDir;
  HeadlessOptions headless;
  headless.screen = options.screen;
  headless.record.path = options.recordPath;
  headless.fontPath = resources + "/Fonts/DejaVuSans.ttf";
  EngineOptions engineOptions;
  engineOptions.resourceDir = resources;
  engineOptions.dataDir = dataDir_;
  engineOptions.seed = options.seed;
  engine_ = std::make_unique<Engine>(MakeHeadlessBackend(headless), engineOptions);
  engine_->time().targetFrameRate = options.targetFrameRate;
  // Seeding comes before the scene opens, so that random draws made while it loads are repeatable
  // too.
  Random::Seed(options.seed);
  if (!options.scene.empty()) Open(options.scene);
}

SceneHarness::~SceneHarness() {
  // The engine goes first, so whatever it writes or holds open in the folder is finished before
  // the folder is removed.
  engine_.reset();
  if (ownsDataDir_ && !dataDir_.empty()) {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void SceneHarness::Open(const std::string& scene) { engine_->LoadScene(scene); }

void SceneHarness::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step();
}

void SceneHarness::Seconds(double seconds) {
  // Without the small allowance, 30 frames summing to 0.99999999 would cost a 31st step for one
  // second. Zero or a negative length steps nothing.
  double end = engine_->time().realtimeSinceStartup + seconds - 1e-7;
  while (engine_->time().realtimeSinceStartup < end) engine_->Step();
}

void SceneHarness::KeyDown(Key key) {
  engine_->InjectEvent({InputEventType::KeyDown, key});
  Frames(1);
}
void SceneHarness::KeyUp(Key key) {
  engine_->InjectEvent({InputEventType::KeyUp, key});
  Frames(1);
}
void SceneHarness::Tap(Key key) {
  KeyDown(key);
  KeyUp(key);
}

bool SceneHarness::Click(const std::string& path) {
  GameObject* o = Find(path);
  if (!o) return false;
  // Taken once, before any frame runs, so press and release share one point even if the object
  // moves in response.
  glm::vec2 at = CanvasCentre(o);
  engine_->InjectEvent({InputEventType::PointerDown, Key::None, at});
  engine_->InjectEvent({InputEventType::PointerUp, Key::None, at});
  Frames(1);
  return true;
}

void SceneHarness::PointerDown(glm::vec2 p) {
  engine_->InjectEvent({InputEventType::PointerDown, Key::None, p});
  Frames(1);
}
void SceneHarness::PointerUp(glm::vec2 p) {
  engine_->InjectEvent({InputEventType::PointerUp, Key::None, p});
  Frames(1);
}

bool SceneHarness::Drag(const std::string& path, glm::vec2 delta, double seconds) {
  GameObject* o = Find(path);
  if (!o) return false;
  glm::vec2 from = CanvasCentre(o);
  engine_->InjectEvent({InputEventType::PointerDown, Key::None, from});
  Frames(1);
  // The clock is read after the press has had its own frame, so the first move is at practically
  // no distance.
  double start = engine_->time().realtimeSinceStartup;
  double p = 0.0;
  while (p < 1.0) {
    double now = engine_->time().realtimeSinceStartup;
    // With 0.5 s and frames of 1/30 s, p grows by 1/15 a frame and reaches 1 after 15 of them; the
    // tiny addition stops rounding from costing one more. A length of zero or less makes a single
    // move to the end.
    p = seconds <= 0 ? 1.0 : std::min(1.0, (now - start) / seconds + 1e-9);
    engine_->InjectEvent({InputEventType::PointerMove, Key::None, from + delta * static_cast<float>(p)});
    Frames(1);
  }
  engine_->InjectEvent({InputEventType::PointerUp, Key::None, from + delta});
  Frames(1);
  return true;
}

GameObject* SceneHarness::Find(const std::string& path) const { return FindByPath(path); }
std::string SceneHarness::Dump() const { return DumpScene(); }
bool SceneHarness::Screenshot(const std::string& path) { return engine_->Screenshot(path); }

}  // namespace platform

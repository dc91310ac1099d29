/*
 * Owns the services of a running game and drives them frame by frame. Run repeats Turn, which
 * calls the frame hooks and then Step; Step advances the clock, reads input, updates the objects,
 * draws, and leaves destroys and scene switches to EndOfFrame. A scene asked for during a frame
 * waits in pendingScene_ until then, so objects are not swapped while they are being updated. Each
 * engine makes itself current and remembers the one before, so nested engines must be destroyed in
 * reverse order of creation.
 */
#include "platform/engine/engine.h"

#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/mixer.h"
#include "platform/core/scheduler.h"
#include "platform/engine/engine_cloners.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {
// The engine that Current returns; null while none exists.
Engine* current = nullptr;

// Scenes register from static objects in other source files, whose order of construction is not
// fixed, so the map is built on first use.
std::map<std::string, Engine::SceneLayout>& Registry() {
  static std::map<std::string, Engine::SceneLayout> registry;
  return registry;
}

}  // namespace

std::string Engine::DefaultDataDir() {
#ifdef __EMSCRIPTEN__
  return "/data";  // the page keeps this folder in the browser's storage
#endif
  // An empty variable counts as unset. With only HOME=/home/me the folder lies under
  // /home/me/.local/share; with neither variable it is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hymnal";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hymnal";
  return ".hymnal-data";
}

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), options_(std::move(options)) {
  previous_ = current;
  current = this;
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  // The error_code overload does not throw: a failure is logged and the engine still starts. A
  // folder that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) Log::Error("engine", "{}: cannot create the data folder: {}", dataDir_, ec.message());
#ifndef __EMSCRIPTEN__
  // In the browser the log goes to the console alone: a file in the data folder, which grows
  // with every run, would be copied whole to the page's storage at each flush of saved data.
  if (!options_.logFile.empty()) Log::SetLogFile(dataDir_ + "/" + options_.logFile);
#endif
  mixer_ = std::make_unique<Mixer>(48000);
  SetCurrentMixer(mixer_.get());
  resources_ = std::make_unique<Resources>(options_.resourceDir, options_.overlayDir);
  // Install hands back the instance it replaces, which the destructor puts back.
  previousResources_ = Resources::Install(resources_.get());
  prefs_ = std::make_unique<Prefs>();
  // The object exists even when the store stays closed, so prefs() can be called either way.
  if (options_.openPrefs) prefs_->Open(dataDir_ + "/prefs.sqlite");
  tweens_ = std::make_unique<TweenManager>();
  previousTweens_ = TweenManager::Install(tweens_.get());
  animators_ = std::make_unique<AnimatorRegistry>();
  previousAnimators_ = AnimatorRegistry::Install(animators_.get());
  events_ = std::make_unique<EventSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  previousPhysics_ = PhysicsWorld::Install(physics_.get());
  RegisterEngineCloners();
  time_.realtimeSinceStartup = 0.0;
}

Engine::~Engine() {
  // Every object goes, kept-across-load ones included, with their OnDisable/OnDestroy.
  DestroyAllObjects();
  // The objects went first, while the services their callbacks may use still existed. From here
  // each installed service gives its place back before it is freed, so the global pointer does not
  // dangle.
  TweenManager::Install(previousTweens_);
  tweens_.reset();
  ReleaseScheduler();
  PhysicsWorld::Install(previousPhysics_);
  physics_.reset();
  events_.reset();
  Resources::Install(previousResources_);
  resources_.reset();
  if (prefs_) prefs_->Close();
  prefs_.reset();
  AnimatorRegistry::Install(previousAnimators_);
  animators_.reset();
  SetCurrentMixer(nullptr);
  mixer_.reset();
  // Comes last, so code that runs during the teardown still finds this engine through Current.
  current = previous_;
}

// Needs a live engine; where there may be none, ask HasCurrent first.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }

void Engine::RegisterScene(const std::string& name, SceneLayout layout) { Registry()[name] = std::move(layout); }
bool Engine::HasScene(const std::string& name) { return Registry().count(name) > 0; }
std::vector<std::string> Engine::SceneNames() {
  std::vector<std::string> names;
  for (auto& [name, layout] : Registry()) names.push_back(name);
  return names;
}

// ---- Frame loop -------------------------------------------------------------------------

void Engine::Step() {
  // While this is set, LoadScene puts the switch off to EndOfFrame instead of doing it at once.
  inFrame_ = true;
  double real = backend_->BeginFrame(time_.targetFrameRate);
  time_.realtimeSinceStartup += real;
  // Caps what the game sees of a stall: with a maximum of 0.1, a frame of 0.5 s moves the game by
  // 0.1 s while realtimeSinceStartup moves by the full 0.5.
  time_.unscaledDeltaTime = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime));
  // A timeScale of 0 freezes time, and with it the fixed steps, while unscaledTime runs on.
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.time += time_.deltaTime;
  time_.frameCount++;

  ReadInput();
  FixedSteps();
  StartComponents();
  UpdateComponents();
  scheduler().TickRoutines();
  scheduler().TickInvokes();
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  animators_->Tick(time_.deltaTime);
  // What the frame's updates asked of the mixer goes out before drawing, which can take
  // milliseconds: a tap's sound waits for the next device buffer, not for the present too.
  mixer_->CommitFrame();
  if (backend_->WantsDraw()) {
    DrawList list;
    BuildDrawList(list);
    backend_->Present(list);
  }
  EndOfFrame();
  inFrame_ = false;
  backend_->EndFrame(*mixer_, real);
}

long long Engine::Run(long long maxFrames) {
  long long frames = 0;
  while (Turn(maxFrames, frames)) {
  }
  return frames;
}

bool Engine::Turn(long long maxFrames, long long& frames) {
  if (!quitRequested_ && (maxFrames <= 0 || frames < maxFrames)) {
    for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
    // Asked again because a hook may have requested the quit; no further frame runs then.
    if (!quitRequested_) {
      Step();
      ++frames;
      return true;
    }
  }
  // However the run ends (window closed, a script's quit, the run's length), the game hears
  // about it once, so records and progress are saved.
  if (!quitNotified_) ApplicationQuit();
  return false;
}

void Engine::ReadInput() {
  constexpr int KEYS = static_cast<int>(Key::Count);
  // pressed and released last a single frame, while down persists until the key goes up.
  std::fill(input_.pressed, input_.pressed + KEYS, false);
  std::fill(input_.released, input_.released + KEYS, false);
  input_.pointerPressed = input_.pointerReleased = false;
  input_.droppedFiles.clear();
  input_.typedText.clear();
  events_buffer_.clear();
  backend_->PollEvents(events_buffer_);
  // Runs before the injected events are gathered, so what a hook injects is read in this same
  // frame.
  for (size_t i = 0; i < inputHooks_.size(); ++i) inputHooks_[i]();
  for (Injected& in : injected_) {
    // A scripted moment keeps its own time; a tested moment between frames keeps it, never later
    // than the frame that reads it; any other event takes the frame's time.
    if (in.dating == Dating::Frame) {
      in.event.timestamp = time_.realtimeSinceStartup;
    } else if (in.dating == Dating::UpToFrame) {
      in.event.timestamp = std::min(in.event.timestamp, time_.realtimeSinceStartup);
    }
    events_buffer_.push_back(in.event);
  }
  // Emptied before dispatch, so an event injected by a handler below waits for the next frame.
  injected_.clear();
  for (const InputEvent& e : events_buffer_) {
    int k = static_cast<int>(e.key);
    switch (e.type) {
      case InputEventType::KeyDown:
        // Key repeats are ignored, which keeps the first press time. A press and release within
        // one frame leave both flags set and down false.
        if (k > 0 && k < KEYS && !input_.down[k]) {
          input_.down[k] = input_.pressed[k] = true;
          input_.pressTime[k] = e.timestamp;
        }
        if (e.key == Key::F11) backend_->ToggleFullscreen();
        break;
      case InputEventType::KeyUp:
        if (k > 0 && k < KEYS && input_.down[k]) {
          input_.down[k] = false;
          input_.released[k] = true;
          input_.releaseTime[k] = e.timestamp;
        }
        break;
      case InputEventType::PointerDown:
        input_.pointerTime = e.timestamp;
        // The state is updated before the event system is told, so its handlers read the new
        // values.
        input_.pointerDown = input_.pointerPressed = true;
        input_.pointerPosition = e.position;
        events_->PointerDown(e.position);
        break;
      case InputEventType::PointerMove:
        input_.pointerPosition = e.position;
        events_->PointerMove(e.position);
        break;
      case InputEventType::PointerUp:
        input_.pointerTime = e.timestamp;
        input_.pointerDown = false;
        input_.pointerReleased = true;
        input_.pointerPosition = e.position;
        events_->PointerUp(e.position);
        break;
      case InputEventType::Pause: ApplicationPause(true); break;
      case InputEventType::Resume: ApplicationPause(false); break;
      case InputEventType::Quit:
        // The game hears of the quit at once, but this frame still runs to its end; quitRequested_
        // stops the next Turn.
        ApplicationQuit();
        quitRequested_ = true;
        break;
      case InputEventType::Drop: input_.droppedFiles.push_back(e.text); break;
      case InputEventType::Text: input_.typedText += e.text; break;
    }
  }
}

void Engine::FixedSteps() {
  // Absorbs rounding in the summed times, which could otherwise push a step that is just due into
  // the next frame.
  constexpr double EPSILON = 1e-7;
  time_.inFixedStep = true;
  // Catches up in whole steps: with 0.02 s steps and time at 0.05, steps run at 0.02 and 0.04, and
  // the remaining 0.01 carries over. fixedDeltaTime must be above zero, or the loop would not end.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + EPSILON) {
    time_.fixedTime += time_.fixedDeltaTime;
    FixedUpdateComponents();
    physics_->Step(time_.fixedDeltaTime);
  }
  time_.inFixedStep = false;
}

void Engine::EndOfFrame() {
  FlushDestroys();
  animators_->Compact();

  if (!pendingScene_.empty() && time_.frameCount >= pendingSceneFrame_) {
    std::string name;
    // Empties the request before the layout runs, so a load the new scene asks for is kept and
    // served at the end of the next frame.
    name.swap(pendingScene_);
    SwitchScene(name);
  }
}

// ---- Scenes -----------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!HasScene(name)) {
    Log::Error("scene", "{}: no scene of that name", name);
    // The operation is not null, but it stays at progress 0 and never becomes done.
    return op;
  }
  pendingScene_ = name;
  // Asked for during frame 10, the switch comes at the end of frame 11; LoadScene would make it
  // frame 10.
  pendingSceneFrame_ = time_.frameCount + 1;
  // Only one load can be pending. The one replaced falls back to 0 and is not completed.
  if (pendingOp_) pendingOp_->progress = 0.0f;
  pendingOp_ = op;
  op->progress = 0.5f;
  return op;
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("scene", "{}: no scene of that name", name);
    return;
  }
  if (!inFrame_) {
    // Drops a waiting load, which would otherwise replace this scene a frame later.
    pendingScene_.clear();
    SwitchScene(name);
    return;
  }
  pendingScene_ = name;
  pendingSceneFrame_ = time_.frameCount;
  pendingOp_.reset();
}

void Engine::SwitchScene(const std::string& name) {
  BeginNewScene();
  tweens_->DropDead();
  activeScene_ = name;
  // Name and load time are set before the layout runs, so the objects it creates see those of the
  // new scene.
  time_.levelLoadTime = time_.time;
  Log::Debug("scene", "opening {}", name);
  BeginDeferredAwake();
  Registry()[name]();
  EndDeferredAwake();
  // The names can differ when LoadScene switched at once while another scene's operation was
  // pending.
  if (pendingOp_ && pendingOp_->sceneName == name) {
    pendingOp_->isDone = true;
    pendingOp_->progress = 1.0f;
    pendingOp_.reset();
  }
}

// ---- Pause and quit ---------------------------------------------------------------------

void Engine::ApplicationPause(bool paused) {
  // Only a change is passed on, so repeated Pause events notify once.
  if (paused == paused_) return;
  paused_ = paused;
  NotifyPause(paused);
}

void Engine::ApplicationQuit() {
  // Tells Turn not to notify again when the run ends.
  quitNotified_ = true;
  NotifyQuit();
}

void Engine::SetScreenSaverAllowed(bool allowed) { backend_->SetScreenSaverAllowed(allowed); }

// ---- Screen ----------------------------------------------------------------------------

glm::ivec2 Engine::screenSize() const { return backend_->ScreenSize(); }

bool Engine::Screenshot(const std::string& path) {
  // Builds a list of its own, so it works between frames and when the backend wants no drawing.
  DrawList list;
  BuildDrawList(list);
  return backend_->Screenshot(list, path);
}

}  // namespace platform

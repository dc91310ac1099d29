/*
 * Drives the frames and owns the lifetime of what takes part in them. Step advances the clock
 * first, because input stamps, fixed steps and animation read it, and leaves queued removals and
 * scene switches to EndOfFrame, after the loops over the component list have finished.
 * Registration, the frame phases and destruction share that list: a departing component leaves a
 * null slot, and EndOfFrame closes the gaps. DestroyLater queues its work for that point, while
 * DestroyImmediate acts at once. First awakenings go through Awaken, which holds them back while a
 * deferral is open.
 */
#include "platform/core/engine.h"

#include "platform/animation/animator.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/tween.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_size.h"
#include "platform/ui/event_system.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {
// The newest living engine. previous_ links to the one it replaced, so nested engines must be
// destroyed in reverse order of creation.
Engine* current = nullptr;

// A function-local static, so a SceneRegistration in another source file can use it during static
// initialisation, whatever the order of the files.
std::map<std::string, Engine::SceneLayout>& Registry() {
  static std::map<std::string, Engine::SceneLayout> registry;
  return registry;
}

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/hymnal; without either, a folder relative to the working
// directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hymnal";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hymnal";
  return ".hymnal-data";
}
}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), options_(std::move(options)) {
  previous_ = current;
  // Done before the services are created, so Current() already answers while they are being
  // constructed.
  current = this;
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  // A failure is logged and construction goes on.
  if (ec) Log::Error("engine", "{}: cannot create the data folder: {}", dataDir_, ec.message());
  mixer_ = std::make_unique<Mixer>(48000);
  SetCurrentMixer(mixer_.get());
  resources_ = std::make_unique<Resources>(options_.resourceDir, options_.overlayDir);
  prefs_ = std::make_unique<Prefs>();
  if (options_.openPrefs) prefs_->Open(dataDir_ + "/prefs.sqlite");
  tweens_ = std::make_unique<TweenManager>();
  scheduler_ = std::make_unique<Scheduler>();
  events_ = std::make_unique<EventSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  time_.realtimeSinceStartup = 0.0;
}

Engine::~Engine() {
  // Every object goes, kept-across-load ones included, with their OnDisable/OnDestroy.
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  // The services go after the objects, whose OnDisable and OnDestroy may still use them, and
  // current is restored last.
  tweens_.reset();
  scheduler_.reset();
  physics_.reset();
  events_.reset();
  resources_.reset();
  if (prefs_) prefs_->Close();
  prefs_.reset();
  SetCurrentMixer(nullptr);
  mixer_.reset();
  current = previous_;
}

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
  inFrame_ = true;
  double real = backend_->BeginFrame(time_.targetFrameRate);
  time_.realtimeSinceStartup += real;
  // Only the real-time clock takes the full frame length. With a maximum of 0.1 and a time scale
  // of 0.5, a 2 s stall adds 2 s to realtimeSinceStartup, 0.1 to unscaledTime and 0.05 to time.
  time_.unscaledDeltaTime = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime));
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.time += time_.deltaTime;
  time_.frameCount++;

  ReadInput();
  FixedSteps();
  StartComponents();
  UpdateComponents();
  scheduler_->TickRoutines();
  scheduler_->TickInvokes();
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  AnimateAll();
  // Skipping the draw leaves the simulation untouched; the frame's updates have already run.
  if (backend_->WantsDraw()) {
    DrawList list;
    BuildDrawList(list);
    backend_->Present(list);
  }
  EndOfFrame();
  // Cleared after EndOfFrame, so a LoadScene call made by a destroy callback or a scene layout is
  // queued instead of switching scenes inside another switch.
  inFrame_ = false;
  backend_->EndFrame(*mixer_, real);
}

long long Engine::Run(long long maxFrames) {
  long long frames = 0;
  while (!quitRequested_ && (maxFrames <= 0 || frames < maxFrames)) {
    for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
    // A quit requested by a hook ends the run without another frame, and the returned count leaves
    // that frame out.
    if (quitRequested_) break;
    Step();
    ++frames;
  }
  // However the run ends (window closed, a script's quit, the run's length), the game hears
  // about it once, so records and progress are saved.
  if (!quitNotified_) ApplicationQuit();
  return frames;
}

void Engine::ReadInput() {
  constexpr int KEYS = static_cast<int>(Key::Count);
  // The pressed and released flags last one frame, while down persists until the key is released.
  // A key pressed and released within one frame ends with down false and both edge flags true.
  std::fill(input_.pressed, input_.pressed + KEYS, false);
  std::fill(input_.released, input_.released + KEYS, false);
  input_.pointerPressed = input_.pointerReleased = false;
  events_buffer_.clear();
  backend_->PollEvents(events_buffer_);
  for (InputEvent& e : injected_) {
    // Injected events are stamped with this frame's time and handled after the backend's own.
    e.timestamp = time_.realtimeSinceStartup;
    events_buffer_.push_back(e);
  }
  injected_.clear();
  for (const InputEvent& e : events_buffer_) {
    int k = static_cast<int>(e.key);
    switch (e.type) {
      case InputEventType::KeyDown:
        // Key 0 and values outside the arrays are ignored, and a repeated KeyDown for a held key
        // does not count as a new press.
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
        }
        break;
      case InputEventType::PointerDown:
        input_.pointerDown = input_.pointerPressed = true;
        input_.pointerPosition = e.position;
        events_->PointerDown(e.position);
        break;
      case InputEventType::PointerMove:
        input_.pointerPosition = e.position;
        events_->PointerMove(e.position);
        break;
      case InputEventType::PointerUp:
        input_.pointerDown = false;
        input_.pointerReleased = true;
        input_.pointerPosition = e.position;
        events_->PointerUp(e.position);
        break;
      case InputEventType::Pause: ApplicationPause(true); break;
      case InputEventType::Resume: ApplicationPause(false); break;
      case InputEventType::Quit:
        // Components hear of the quit at once, but the current frame still runs to its end. Run
        // then sees quitNotified_ and does not tell them again.
        ApplicationQuit();
        quitRequested_ = true;
        break;
    }
  }
}

void Engine::FixedSteps() {
  // Absorbs rounding in the summed times, so a step that is due now does not slip to the next
  // frame.
  constexpr double EPSILON = 1e-7;
  time_.inFixedStep = true;
  // Catches up in whole steps: with fixedTime 1.00, time 1.05 and a step of 0.02 it runs at 1.02
  // and 1.04, and the remaining 0.01 waits for a later frame.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + EPSILON) {
    time_.fixedTime += time_.fixedDeltaTime;
    // The count is fixed before the loop, so components created by a callback wait for the next
    // pass. Slots are read by index because the vector may grow, and a destroyed component leaves
    // null in its slot.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    physics_->Step(time_.fixedDeltaTime);
  }
  time_.inFixedStep = false;
}

void Engine::StartComponents() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
      // Set before the call, so Start cannot run twice. A component created inside Start lies
      // beyond count and gets its own Start, and then its first Update, next frame.
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::UpdateComponents() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Engine::AnimateAll() {
  size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (a && a->isActiveAndEnabled()) a->Tick(time_.deltaTime);
  }
}

void Engine::EndOfFrame() {
  // The queue is moved into handles and cleared before callbacks run. A component removed by an
  // earlier callback then reads as null, and a component destroy requested here waits for the next
  // frame. Objects queued by these callbacks still go this frame, since their list is taken
  // afterwards.
  std::vector<Handle<Component>> comps;
  for (Component* c : destroyComponents_) comps.emplace_back(c);
  destroyComponents_.clear();
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c) continue;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    // OnDestroy may itself have removed the component, so the handle is checked again before c is
    // used.
    if (!h.Get()) continue;
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
  }
  std::vector<Handle<GameObject>> objects;
  for (GameObject* o : destroyObjects_) objects.emplace_back(o);
  destroyObjects_.clear();
  for (auto& h : objects)
    if (GameObject* o = h.Get()) DestroyImmediate(o);

  // Closing gaps shifts components, so their indices must be renumbered: in [A, null, B], B moves
  // from 2 to 1. With a stale index Unregister would miss its slot and leave a dangling pointer in
  // the list.
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());

  if (!pendingScene_.empty() && time_.frameCount >= pendingSceneFrame_) {
    std::string name;
    // Emptied before the switch, so a scene requested by the new layout is kept for a later frame.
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
    // For an unknown name the operation stays at progress 0 and not done, and an earlier pending
    // load is left in place.
    return op;
  }
  pendingScene_ = name;
  // A request made in frame 10 switches at the end of frame 11; LoadScene, which stores the
  // current frame, switches at the end of frame 10.
  pendingSceneFrame_ = time_.frameCount + 1;
  // The newer request replaces the older one, whose operation falls back to 0 and is not
  // completed.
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
    pendingScene_.clear();
    SwitchScene(name);
    return;
  }
  pendingScene_ = name;
  pendingSceneFrame_ = time_.frameCount;
  pendingOp_.reset();
}

void Engine::SwitchScene(const std::string& name) {
  // Copied first, because DestroyImmediate removes entries from roots_. A scene id of -1 marks
  // roots that are kept across loads.
  std::vector<GameObject*> old;
  for (GameObject* r : roots_)
    if (r->sceneId_ != -1) old.push_back(r);
  for (auto it = old.rbegin(); it != old.rend(); ++it) DestroyImmediate(*it);
  tweens_->DropDead();
  // The new id and name are in place before the layout runs, so code it calls already sees the new
  // scene as active.
  activeSceneId_ = nextSceneId_++;
  activeScene_ = name;
  time_.levelLoadTime = time_.time;
  Log::Debug("scene", "opening {}", name);
  BeginDeferredAwake();
  Registry()[name]();
  EndDeferredAwake();
  if (pendingOp_ && pendingOp_->sceneName == name) {
    // Reported as done after the layout has run and its deferral has ended.
    pendingOp_->isDone = true;
    pendingOp_->progress = 1.0f;
    pendingOp_.reset();
  }
}

std::vector<GameObject*> Engine::OrderedRoots() const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (r->sceneId_ != -1) out.push_back(r);
  for (GameObject* r : roots_)
    if (r->sceneId_ == -1) out.push_back(r);
  return out;
}

// ---- Objects ----------------------------------------------------------------------------

void Engine::AddRoot(GameObject* object) { roots_.push_back(object); }
void Engine::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

void Engine::Register(Component* component) {
  component->registryIndex_ = components_.size();
  components_.push_back(component);
}

void Engine::Unregister(Component* component) {
  size_t i = component->registryIndex_;
  // The slot is nulled rather than erased, because a loop may be walking the list by index and
  // erasing would make it skip a component.
  if (i < components_.size() && components_[i] == component) components_[i] = nullptr;
  auto it = std::find(pendingAwake_.begin(), pendingAwake_.end(), component);
  if (it != pendingAwake_.end()) *it = nullptr;
}

void Engine::RegisterAnimator(Animator* animator) { animators_.push_back(animator); }
void Engine::UnregisterAnimator(Animator* animator) {
  std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
}

void Engine::Awaken(Component* c) {
  if (deferDepth_ > 0) {
    // A component is queued once, however often it is awakened during the deferral.
    if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end()) pendingAwake_.push_back(c);
    return;
  }
  if (c->awoken_) return;
  // Set before Awake, so a nested call returns above instead of running it again.
  c->awoken_ = true;
  c->Awake();
  // Tested after Awake, which may have disabled the component or deactivated its object. If Awake
  // caused OnEnable through SetEnabled, enableCalled_ prevents a second call.
  if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy() && !c->destroying_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void Engine::BeginDeferredAwake() { ++deferDepth_; }

void Engine::EndDeferredAwake() {
  // Nested deferrals only lower the depth; the outermost one wakes the queue.
  if (--deferDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  std::vector<Handle<Component>> handles(pending.begin(), pending.end());
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = handles[i].Get();
    // An earlier Awake may have destroyed or deactivated a later entry, so each is checked just
    // before its turn. Components on inactive objects are dropped from the queue without waking.
    if (c && pending[i] && c->gameObject_->activeInHierarchy()) Awaken(c);
  }
}

namespace {
// Marking the whole tree makes isActiveAndEnabled false at once, so the remaining phases skip it
// although its callbacks wait for the end of the frame.
void MarkDestroying(GameObject* o) {
  o->MarkDestroying();
  for (auto& c : o->components()) c->MarkDestroying();
  for (Transform* t : o->transform()->children()) MarkDestroying(t->gameObject());
}
// Collects the tree's components, a parent's before its children's; the caller runs the callbacks.
void DisableTree(GameObject* o, std::vector<Component*>& disabled) {
  for (auto& c : o->components()) disabled.push_back(c.get());
  for (Transform* t : o->transform()->children()) DisableTree(t->gameObject(), disabled);
}
}  // namespace

void Engine::DestroyLater(GameObject* object) {
  if (std::find(destroyObjects_.begin(), destroyObjects_.end(), object) != destroyObjects_.end()) return;
  MarkDestroying(object);
  destroyObjects_.push_back(object);
}

void Engine::DestroyLater(Component* component) {
  if (std::find(destroyComponents_.begin(), destroyComponents_.end(), component) != destroyComponents_.end())
    return;
  component->MarkDestroying();
  destroyComponents_.push_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
  Handle<GameObject> handle(object);
  std::vector<Component*> all;
  DisableTree(object, all);
  std::vector<Handle<Component>> handles(all.begin(), all.end());
  // Two passes, so the whole tree has had OnDisable before the first OnDestroy. Flags are cleared
  // before the callbacks, so a nested destroy does not repeat them.
  for (auto& h : handles)
    if (Component* c = h.Get(); c && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  for (auto& h : handles)
    if (Component* c = h.Get(); c && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  // A callback may already have destroyed this object.
  if (!handle.Get()) return;
  Transform* t = object->transform();
  // Unlinked before deletion, so neither the parent nor roots_ keeps a pointer to it. The engine's
  // destructor also relies on this to empty roots_.
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  delete object;
}

// ---- Pause and quit ---------------------------------------------------------------------

void Engine::ApplicationPause(bool paused) {
  // Repeated pause or resume events reach the components once.
  if (paused == paused_) return;
  paused_ = paused;
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::ApplicationQuit() {
  quitNotified_ = true;
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Engine::SetScreenSaverAllowed(bool allowed) { backend_->SetScreenSaverAllowed(allowed); }

// ---- Screen and canvas ------------------------------------------------------------------

glm::ivec2 Engine::screenSize() const { return backend_->ScreenSize(); }

glm::vec2 Engine::canvasSize() const { return CanvasSizeFor(screenSize()); }

float Engine::canvasScale() const {
  glm::ivec2 s = screenSize();
  glm::vec2 c = canvasSize();
  // The smaller ratio lets the whole canvas fit. A 1920 x 1080 screen has a 1080 x 1920 canvas and
  // scale min(1.78, 0.5625) = 0.5625; the canvas is then 607.5 wide and canvasOffset gives
  // (656.25, 0).
  return std::min(static_cast<float>(s.x) / c.x, static_cast<float>(s.y) / c.y);
}

glm::vec2 Engine::canvasOffset() const {
  glm::ivec2 s = screenSize();
  glm::vec2 c = canvasSize() * canvasScale();
  return {(static_cast<float>(s.x) - c.x) * 0.5f, (static_cast<float>(s.y) - c.y) * 0.5f};
}

bool Engine::Screenshot(const std::string& path) {
  // Built afresh, so the picture shows the objects as they are now, not the last presented frame.
  DrawList list;
  BuildDrawList(list);
  return backend_->Screenshot(list, path);
}

}  // namespace platform

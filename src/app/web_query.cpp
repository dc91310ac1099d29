// hymnal_query: what the page (and its test) may ask the running game, answered as JSON text.
//
//   "scene"      {"scene":"SelectMod"}: the active scene
//   "rect PATH"  {"x","y","w","h"}: the box on the page of the object at PATH (the script
//                runner's paths: "Canvas/btnPlay", "//btnPlay"), in CSS pixels from the canvas's
//                top-left corner; {} when nothing is there or it is not shown
//   "audio"      {"context","started","mixed"}: the page's audio context's state, the sounds
//                the mixer has started and the frames it has mixed
//   "frames"     {"frames","avgMs","p95Ms","maxMs","firstFrameMs"}: the intervals between the
//                last frames the loop ran, and performance.now() at the first one presented
// Anything else answers {"error": ...}. Built only under emscripten; the answer lives until the
// next question.
#include "app/web_loop.h"
#include "platform/audio/mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace hymnal {
namespace {

using nlohmann::json;

// CSS pixels per pixel of the canvas's drawing buffer.
double CssPerPixel() {
  return EM_ASM_DOUBLE({
    var c = Module.canvas;
    if (!c || !c.width) return 1.0;
    return c.getBoundingClientRect().width / c.width;
  });
}

json Rect(const std::string& path) {
  if (!platform::Engine::HasCurrent()) return json::object();
  const platform::Engine& engine = platform::Engine::Current();
  platform::GameObject* o = platform::FindByPath(path);
  if (!o || !o->activeInHierarchy()) return json::object();
  const platform::Transform* t = o->transform();
  const glm::vec2 min = t->isRect() ? t->rectMin() : glm::vec2(0.0f);
  const glm::vec2 size = t->isRect() ? t->rectSize() : glm::vec2(0.0f);
  // The world is in canvas units, its origin at the canvas's centre, y up; the screen in
  // pixels from the top-left, y down.
  const glm::vec2 canvas = engine.canvasSize();
  const float scale = engine.canvasScale();
  const glm::vec2 offset = engine.canvasOffset();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 corner : {min, min + glm::vec2(size.x, 0.0f), min + glm::vec2(0.0f, size.y), min + size}) {
    const glm::vec3 w = t->TransformPoint(glm::vec3(corner, 0.0f));
    const glm::vec2 pixel = offset + glm::vec2(w.x + canvas.x * 0.5f, canvas.y * 0.5f - w.y) * scale;
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  const double css = CssPerPixel();
  return {{"x", lo.x * css}, {"y", lo.y * css}, {"w", (hi.x - lo.x) * css}, {"h", (hi.y - lo.y) * css}};
}

json Audio() {
  static const char* const STATES[] = {"none", "suspended", "running", "closed"};
  // 0 without a context (no sound opened yet), else its state.
  const int state = EM_ASM_INT({
    var sdl = Module.SDL2;
    if (!sdl || !sdl.audioContext) return 0;
    var s = sdl.audioContext.state;
    return s == "suspended" ? 1 : s == "running" ? 2 : s == "closed" ? 3 : 0;
  });
  json answer = {{"context", STATES[std::clamp(state, 0, 3)]}, {"started", 0}, {"mixed", 0}};
  if (platform::Engine::HasCurrent()) {
    platform::Mixer& mixer = platform::Engine::Current().mixer();
    answer["started"] = mixer.voicesStarted();
    answer["mixed"] = mixer.framesRendered();
  }
  return answer;
}

json Frames() {
  const WebFrameTimes t = RecentFrameTimes();
  return {{"frames", t.frames},
          {"avgMs", t.avgMs},
          {"p95Ms", t.p95Ms},
          {"maxMs", t.maxMs},
          {"firstFrameMs", t.firstFrameMs}};
}

json Answer(const std::string& what) {
  if (what == "scene")
    return {{"scene", platform::Engine::HasCurrent() ? platform::Engine::Current().activeSceneName() : ""}};
  if (what.starts_with("rect ")) return Rect(what.substr(5));
  if (what == "audio") return Audio();
  if (what == "frames") return Frames();
  return {{"error", "unknown question: " + what}};
}

}  // namespace
}  // namespace hymnal

extern "C" EMSCRIPTEN_KEEPALIVE const char* hymnal_query(const char* what) {
  static std::string answer;
  answer = hymnal::Answer(what ? what : "").dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

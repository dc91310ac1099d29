// The browser build's frame loop and its frame times (see web_loop.h).
#include "app/web_loop.h"

#include "platform/engine/engine.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace hymnal {
namespace {

struct BrowserLoop {
  long long maxFrames = 0;
  long long frames = 0;
  std::function<void()> finished;
  double lastFrameMs = -1.0;  // performance.now() at the last frame run
  WebFrameGrid grid;
  // The intervals between frames, ms, a ring of the last WEB_FRAME_WINDOW.
  std::array<double, WEB_FRAME_WINDOW> intervals{};
  int kept = 0, next = 0;
};

std::unique_ptr<BrowserLoop> loop;
double firstFrameMs = -1.0;  // kept after the loop ends

void Frame() {
  platform::Engine& engine = platform::Engine::Current();
  const double now = emscripten_get_now();
  const int rate = engine.time().targetFrameRate;
  if (!loop->grid.Take(now, rate)) return;
  if (loop->lastFrameMs >= 0.0) {
    loop->intervals[static_cast<size_t>(loop->next)] = now - loop->lastFrameMs;
    loop->next = (loop->next + 1) % WEB_FRAME_WINDOW;
    loop->kept = std::min(loop->kept + 1, WEB_FRAME_WINDOW);
  }
  loop->lastFrameMs = now;
  if (!engine.Turn(loop->maxFrames, loop->frames)) {
    emscripten_cancel_main_loop();
    auto ending = std::move(loop);
    ending->finished();
    return;
  }
  if (firstFrameMs < 0.0) {
    firstFrameMs = emscripten_get_now();
    std::printf("hymnal: first frame\n");
    std::fflush(stdout);
    EM_ASM({ Module.hymnalFirstFrameMs = $0; }, firstFrameMs);
  }
}

}  // namespace

void RunInBrowser(long long maxFrames, std::function<void()> finished) {
  loop = std::make_unique<BrowserLoop>();
  loop->maxFrames = maxFrames;
  loop->finished = std::move(finished);
  // Rate 0: the browser's animation frame; no simulated endless loop, so main returns and the
  // objects the run owns (on the heap) live on.
  emscripten_set_main_loop(&Frame, 0, 0);
}

WebFrameTimes RecentFrameTimes() {
  WebFrameTimes t;
  t.firstFrameMs = firstFrameMs;
  if (!loop || loop->kept == 0) return t;
  std::vector<double> sorted(loop->intervals.begin(), loop->intervals.begin() + loop->kept);
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double ms : sorted) sum += ms;
  t.frames = loop->kept;
  t.avgMs = sum / loop->kept;
  t.p95Ms = sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(sorted.size())))];
  t.maxMs = sorted.back();
  return t;
}

}  // namespace hymnal

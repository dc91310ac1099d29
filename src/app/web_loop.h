#pragma once
// The browser build's frame loop: the page calls it on every animation frame, so the game never
// holds the browser's main thread between frames (which a while loop would, and the page would
// never draw). Built only under emscripten.
#include <functional>

namespace hymnal {

// Where the page preloads the resources.
inline constexpr const char* WEB_RESOURCE_DIR = "/resources";
// The audio device's buffer in the browser, frames: the page mixes on its main thread between
// frames, so a buffer must outlast a slow frame (2048 frames at 48 kHz: 43 ms).
inline constexpr int WEB_AUDIO_BUFFER_FRAMES = 2048;
// Frame times kept for the page's questions (the last two seconds at 60 Hz).
inline constexpr int WEB_FRAME_WINDOW = 120;

// Starts the engine's frames on the page's animation frame, each one as Engine::Turn runs it,
// and returns at once. The animation frames WebFrameGrid passes over run nothing, so the game
// keeps its rate on a faster screen (90, 120 Hz) without sleeping. When the run ends (quit,
// maxFrames), the loop stops and finished runs once.
void RunInBrowser(long long maxFrames, std::function<void()> finished);

// Which animation frames run a game frame: frames are due on a grid of the target rate, and an
// animation frame more than a quarter period before the next one is due is passed over. The
// grid steps on by whole periods, so a 90 Hz screen gives a 60 Hz game two frames in three; a
// frame more than a period late starts the grid again from then instead of rushing.
class WebFrameGrid {
 public:
  // An animation frame at nowMs (performance.now()) with this target rate (<= 0: every one).
  bool Take(double nowMs, int targetFrameRate) {
    const double period = targetFrameRate > 0 ? 1000.0 / targetFrameRate : 0.0;
    if (period > 0.0 && dueMs_ >= 0.0 && nowMs < dueMs_ - 0.25 * period) return false;
    dueMs_ = dueMs_ < 0.0 || nowMs - dueMs_ > period ? nowMs + period : dueMs_ + period;
    return true;
  }

 private:
  double dueMs_ = -1.0;  // when the next frame is due
};

struct WebFrameTimes {
  int frames = 0;            // intervals kept, up to WEB_FRAME_WINDOW
  double avgMs = 0.0;        // mean interval between frames, ms
  double p95Ms = 0.0;        // the 95th percentile of them
  double maxMs = 0.0;        // the longest
  double firstFrameMs = -1;  // performance.now() when the first frame was presented; -1 before it
};
// The intervals between the last frames the loop ran.
WebFrameTimes RecentFrameTimes();

}  // namespace hymnal

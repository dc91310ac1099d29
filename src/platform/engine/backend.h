#pragma once
// What a backend gives the frame loop: the clock, input events, output, pacing.
// Two backends exist: headless (fixed-step virtual clock, offscreen drawing, pumped mixer)
// and SDL (window, audio device, real clock).
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {

class Mixer;

class Backend {
 public:
  virtual ~Backend() = default;

  // Seconds of real time since the previous frame (headless: exactly 1 / target rate).
  virtual double BeginFrame(int targetFrameRate) = 0;
  // Appends the input events that arrived since the previous frame, in order.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // Screen size in pixels (window drawable size, or the headless screen).
  virtual glm::ivec2 ScreenSize() const = 0;
  // Whether this frame should be drawn (headless draws only when asked to).
  virtual bool WantsDraw() const = 0;
  virtual void Present(const DrawList& list) = 0;
  // Writes the list as a PNG; false (and a log line) if it cannot.
  virtual bool Screenshot(const DrawList& list, const std::string& path) = 0;
  // Pacing and audio: the SDL backend sleeps to the target rate; headless pumps the mixer.
  virtual void EndFrame(Mixer& mixer, double frameSeconds) = 0;
  virtual double RealTime() const = 0;
  // Ends the recording the backend writes, if any, closing its file; false if any of it failed.
  virtual bool FinishRecording() { return true; }
  virtual void SetScreenSaverAllowed(bool /*allowed*/) {}
  virtual void ToggleFullscreen() {}
  // A window that ToggleFullscreen can fill the screen with (the desktop).
  virtual bool CanToggleFullscreen() const { return false; }
};

}  // namespace platform

#pragma once
// Offset calibration: the player taps along with a click track and the median of the taps'
// offsets from the clicks, on the audio clock, becomes the audio offset. An uneven set (a wide
// interquartile range) or too few taps are refused so that a careless run changes nothing.
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace platform

namespace hymnal {

struct CalibrationResult {
  bool accepted = false;
  int taps = 0;         // taps matched to a click
  int offsetMs = 0;     // median tap minus click, rounded and held to the stored offset's range; later is positive
  double spreadMs = 0;  // interquartile range of the offsets
  std::string message;  // what the player reads
};

namespace Calibration {
inline constexpr int BEATS = 16;
inline constexpr double BPM = 100.0;
inline constexpr double BEAT_MS = 60000.0 / BPM;
inline constexpr double LEAD_IN_MS = 1200.0;  // silence before the first click
inline constexpr int MIN_TAPS = 8;
inline constexpr double MAX_SPREAD_MS = 40.0;

// The click times of the track, ms from its start.
std::vector<double> ClickTimes();
// Each tap (ms, on the clicks' clock) is matched to its nearest click; a tap further than half a
// beat from every click is dropped, and a second tap on one click replaces nothing (the first counts).
CalibrationResult Evaluate(const std::vector<double>& tapMs, const std::vector<double>& clickMs);
// The click track: silence, then a short high click on every beat, then half a beat of silence.
std::shared_ptr<platform::AudioClip> MakeClickTrack(int sampleRate);
}  // namespace Calibration

// Runs one calibration: hushes the song tracks, plays the click track on its source, takes taps
// (a lane key, Space, a click or a touch) while it plays, and reports the result when it ends.
class CalibrationView : public platform::Component {
 public:
  platform::AudioSource* source = nullptr;
  platform::Text* status = nullptr;    // the running count, then the result
  platform::Image* beatDot = nullptr;  // flashes on each click
  // Called with an accepted result (the caller stores its offset).
  std::function<void(const CalibrationResult&)> onAccepted;

  void Begin();
  void Cancel();
  bool running() const { return running_; }
  const std::vector<double>& taps() const { return taps_; }
  const CalibrationResult& result() const { return result_; }

  void Update() override;
  const char* TypeName() const override { return "CalibrationView"; }

 private:
  void Finish();
  void RestoreMusic();  // the song tracks as the music switch has them

  std::shared_ptr<platform::AudioClip> track_;
  std::vector<double> clicks_;
  std::vector<double> taps_;
  CalibrationResult result_;
  bool running_ = false;
  bool started_ = false;        // the source has been seen playing
  double beginRealtime_ = 0.0;  // s
  long long beginFrame_ = -1;   // a press in the frame that started the run started it
};

}  // namespace hymnal

/*
 * Turns a series of taps into an audio offset. Begin builds the click track once, clears the last
 * run and starts playback; Update then collects taps in track time until the source stops, and
 * Finish passes them to Evaluate. Evaluate pairs taps with clicks and accepts or refuses the set
 * by its count and spread. Cancel leaves a run without evaluating it, and both ways out restore
 * the music that Begin silenced.
 */
#include "shell/calibration.h"

#include "config/stored_keys.h"
#include "nib/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace hymnal {
namespace Calibration {
namespace {

// The value at fraction q (0..1) of sorted values, between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
  // The list must not be empty, or size() - 1 would wrap around. With 8 values and q 0.5 the
  // position is 3.5, so the result lies midway between the values at index 3 and 4.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<size_t>(std::floor(at));
  // At q 1 there is no upper neighbour, so the last value stands in for it.
  const size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

}  // namespace

std::vector<double> ClickTimes() {
  std::vector<double> clicks;
  for (int i = 0; i < BEATS; ++i) clicks.push_back(LEAD_IN_MS + i * BEAT_MS);
  return clicks;
}

CalibrationResult Evaluate(const std::vector<double>& tapMs, const std::vector<double>& clickMs) {
  CalibrationResult r;
  std::vector<double> offsets;
  std::vector<bool> taken(clickMs.size(), false);
  for (double tap : tapMs) {
    // An index equal to the size means no click was found, which also covers an empty click list.
    // The comparison is strict, so a tap exactly between two clicks goes to the earlier one.
    size_t best = clickMs.size();
    for (size_t i = 0; i < clickMs.size(); ++i)
      if (best == clickMs.size() || std::abs(tap - clickMs[i]) < std::abs(tap - clickMs[best])) best = i;
    // Half a beat is 300 ms. A tap at 1850 is nearest to the click at 1800 and gives an offset of
    // 50.
    if (best == clickMs.size() || taken[best] || std::abs(tap - clickMs[best]) > BEAT_MS / 2.0) continue;
    taken[best] = true;
    offsets.push_back(tap - clickMs[best]);
  }
  r.taps = static_cast<int>(offsets.size());
  // Refusing here also keeps the empty list away from Quantile.
  if (r.taps < MIN_TAPS) {
    r.message = std::to_string(r.taps) + " taps: tap along with every click, then try again";
    return r;
  }
  std::sort(offsets.begin(), offsets.end());
  // The median keeps a few stray taps from pulling the offset the way a mean would.
  const double median = Quantile(offsets, 0.5);
  r.spreadMs = Quantile(offsets, 0.75) - Quantile(offsets, 0.25);
  r.offsetMs = std::clamp(static_cast<int>(std::lround(median)), -StoredKeys::AUDIO_OFFSET_MS_LIMIT,
                          StoredKeys::AUDIO_OFFSET_MS_LIMIT);
  const std::string spread = std::to_string(static_cast<int>(std::lround(r.spreadMs))) + " ms";
  // A refused set still carries its offset and spread; callers must look at accepted before using
  // them.
  if (r.spreadMs > MAX_SPREAD_MS) {
    r.message = "Spread " + spread + ": too uneven, try again";
    return r;
  }
  r.accepted = true;
  r.message =
      "Offset " + std::string(r.offsetMs > 0 ? "+" : "") + std::to_string(r.offsetMs) + " ms, spread " + spread;
  return r;
}

std::shared_ptr<platform::AudioClip> MakeClickTrack(int sampleRate) {
  // 1200 + 16 * 600 + 300 gives 11100 ms, so the last click, at 10200, has 900 ms to be tapped.
  const double totalMs = LEAD_IN_MS + BEATS * BEAT_MS + BEAT_MS / 2.0;
  std::vector<float> samples(static_cast<size_t>(totalMs * sampleRate / 1000.0), 0.0f);
  constexpr double CLICK_HZ = 1800.0;
  constexpr double CLICK_MS = 30.0;
  constexpr double PI = 3.14159265358979323846;
  const auto clickFrames = static_cast<size_t>(CLICK_MS * sampleRate / 1000.0);
  for (double at : ClickTimes()) {
    const auto start = static_cast<size_t>(std::lround(at * sampleRate / 1000.0));
    for (size_t i = 0; i < clickFrames && start + i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      // The decay brings the sine down to about half a percent of its start level after 30 ms, so
      // the click ends without an audible cut.
      samples[start + i] = static_cast<float>(0.8 * std::exp(-t * 180.0) * std::sin(2.0 * PI * CLICK_HZ * t));
    }
  }
  return platform::AudioClip::FromSamples("calibration clicks", std::move(samples), 1, sampleRate);
}

}  // namespace Calibration

void CalibrationView::Begin() {
  if (!source) return;
  // The track is the same for every run, so it is built once and kept.
  if (!track_) track_ = Calibration::MakeClickTrack(platform::AudioClip::DECODE_RATE);
  clicks_ = Calibration::ClickTimes();
  taps_.clear();
  result_ = {};
  running_ = true;
  started_ = false;
  beginRealtime_ = platform::Time::realtimeSinceStartup();
  beginFrame_ = platform::Time::frameCount();
  // The song tracks go quiet so that only the clicks are heard.
  Nib::Audio::onMusicStateChanged.Raise(false);
  source->SetClip(track_);
  source->SetLoop(false);
  source->Play();
  if (status) status->SetText("Tap with each click: 0 / " + std::to_string(Calibration::BEATS));
}

void CalibrationView::Cancel() {
  if (!running_) return;
  // Cleared so that Update takes no more taps and never reaches Finish; onAccepted is not called
  // for this run.
  running_ = false;
  RestoreMusic();
  if (source) source->Stop();
  if (status) status->SetText("");
  if (beatDot) beatDot->color = {1.0f, 1.0f, 1.0f, 0.25f};
}

void CalibrationView::Update() {
  if (!running_ || !source) return;
  const double nowMs = source->time() * 1000.0;
  // Remembers that playback was seen. Without it, an Update before the source starts would take
  // the silence for the end of the track.
  if (source->isPlaying()) started_ = true;
  // Where the track is at the moment of an event of the real-time clock.
  const double realNow = platform::Time::realtimeSinceStartup();
  // Moves an event's time back from this frame to the press itself: with the track at 2000 ms and
  // a key pressed 0.01 s ago, the tap counts at 1990 ms.
  auto onTrack = [&](double timestamp) { return nowMs + (timestamp - realNow) * 1000.0; };
  using namespace platform::Input;
  // At most one tap is taken per frame, with lane keys looked at first, then Space, then the
  // pointer.
  bool tapped = false;
  double tapRealtime = 0.0;
  for (int lane = 0; lane < platform::LANE_COUNT && !tapped; ++lane)
    for (platform::Key key : platform::LANE_KEYS[static_cast<size_t>(lane)])
      if (!tapped && GetKeyDown(key)) {
        tapped = true;
        tapRealtime = KeyDownTimestamp(key);
      }
  if (!tapped && GetKeyDown(platform::Key::Space)) {
    tapped = true;
    tapRealtime = KeyDownTimestamp(platform::Key::Space);
  }
  if (!tapped && GetPointerDown()) {
    tapped = true;
    tapRealtime = PointerTimestamp();
  }
  // The press that started the run is not a tap, also when its release came in the same frame.
  if (tapped && started_ && tapRealtime > beginRealtime_ && platform::Time::frameCount() != beginFrame_)
    taps_.push_back(onTrack(tapRealtime));

  if (beatDot) {
    // The time since the latest click; the max holds it at 0 during the lead-in, where lit is
    // false anyway.
    const double sinceClick = std::fmod(std::max(0.0, nowMs - Calibration::LEAD_IN_MS), Calibration::BEAT_MS);
    const bool lit = nowMs >= Calibration::LEAD_IN_MS && sinceClick < 120.0 &&
                     nowMs < Calibration::LEAD_IN_MS + Calibration::BEATS * Calibration::BEAT_MS;
    beatDot->color = lit ? glm::vec4{1.0f, 0.84f, 0.35f, 1.0f} : glm::vec4{1.0f, 1.0f, 1.0f, 0.25f};
  }
  if (status) {
    // The clamp matters at the end: from 10800 ms the formula gives 17, which is held to 16.
    const int beat = std::clamp(static_cast<int>((nowMs - Calibration::LEAD_IN_MS) / Calibration::BEAT_MS) + 1, 0,
                                Calibration::BEATS);
    status->SetText("Tap with each click: beat " + std::to_string(beat) + " / " +
                    std::to_string(Calibration::BEATS) + ", " + std::to_string(taps_.size()) + " taps");
  }
  if (started_ && !source->isPlaying()) Finish();
}

void CalibrationView::RestoreMusic() {
  // With an audio manager the music state is loaded through it; otherwise the saved switch is sent
  // straight to the listeners.
  if (Nib::Audio* audio = Nib::Audio::instance()) {
    audio->LoadMusicState();
  } else {
    Nib::Audio::onMusicStateChanged.Raise(Nib::Audio::Data::instance().enableMusic);
  }
}

void CalibrationView::Finish() {
  // Cleared before the callback, so running() is already false when onAccepted is called.
  running_ = false;
  RestoreMusic();
  result_ = Calibration::Evaluate(taps_, clicks_);
  if (status) status->SetText(result_.message);
  if (beatDot) beatDot->color = {1.0f, 1.0f, 1.0f, 0.25f};
  if (result_.accepted && onAccepted) onAccepted(result_);
}

}  // namespace hymnal

#pragma once
// What aubio hears in a song: its tempo and beats, the onsets of its notes, and the pitch of
// its main line frame by frame. The chart builder works from these lists only.
#include <functional>
#include <vector>

namespace hymnal {

struct PitchFrame {
  double time = 0.0;  // centre of the frame's window, seconds
  float midi = 0.0f;  // pitch as a MIDI note number, fractions kept; 0 when unvoiced or silent
};

struct SongAnalysis {
  double duration = 0.0;       // seconds
  double tempo = 0.0;          // aubio's tempo, beats per minute (0: none found)
  std::vector<double> beats;   // aubio's beats, seconds
  std::vector<double> onsets;  // note onsets, seconds, ascending
  std::vector<PitchFrame> pitch;
  double frameSeconds = 0.0;  // spacing of the pitch frames, seconds
};

// Analyses a mono signal in one pass. progress, when given, gets the share done, 0..1, now
// and then.
SongAnalysis AnalyseSong(const std::vector<float>& mono, int sampleRate,
                         const std::function<void(double)>& progress = {});

// The onsets of aubio's default method with its default settings alone (the high-frequency
// content detector over 512 samples, hop 256), to compare the chart builder with; seconds.
std::vector<double> DefaultOnsets(const std::vector<float>& mono, int sampleRate);

}  // namespace hymnal

/*
 * Feeds a mono signal block by block to aubio's detectors and collects what they report.
 * AnalyseSong runs tempo, onset and pitch side by side over the same blocks, while DefaultOnsets
 * runs one onset detector with a smaller window. The detectors keep state between calls, so blocks
 * must go in in order and without gaps. The unique_ptr deleters release the aubio objects on the
 * early returns as well.
 */
#include "import/song_analysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hymnal {
namespace {

// The detectors' window and hop, samples: a 1024-sample window finds the notes of a sung line
// without the doubled onsets the default 512 finds inside one note.
constexpr uint_t WINDOW = 1024;
// Shared by the three detectors in AnalyseSong, so one block serves them all; at 44100 Hz it is
// about 11.6 ms.
constexpr uint_t HOP = 512;
constexpr uint_t PITCH_WINDOW = 2048;

struct FvecFree {
  void operator()(fvec_t* v) const { del_fvec(v); }
};
struct TempoFree {
  void operator()(aubio_tempo_t* t) const { del_aubio_tempo(t); }
};
struct OnsetFree {
  void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
};
struct PitchFree {
  void operator()(aubio_pitch_t* p) const { del_aubio_pitch(p); }
};
using Fvec = std::unique_ptr<fvec_t, FvecFree>;

// Pads with zeros past the end of the signal, so the last, partial block can be analysed like the
// others.
void Fill(fvec_t* block, const std::vector<float>& mono, size_t at) {
  for (uint_t i = 0; i < block->length; ++i) block->data[i] = at + i < mono.size() ? mono[at + i] : 0.0f;
}

}  // namespace

SongAnalysis AnalyseSong(const std::vector<float>& mono, int sampleRate,
                         const std::function<void(double)>& progress) {
  SongAnalysis a;
  uint_t rate = uint_t(sampleRate);
  a.duration = double(mono.size()) / sampleRate;
  a.frameSeconds = double(HOP) / sampleRate;
  std::unique_ptr<aubio_tempo_t, TempoFree> tempo(new_aubio_tempo("default", WINDOW, HOP, rate));
  std::unique_ptr<aubio_onset_t, OnsetFree> onset(new_aubio_onset("hfc", WINDOW, HOP, rate));
  std::unique_ptr<aubio_pitch_t, PitchFree> pitch(new_aubio_pitch("yinfft", PITCH_WINDOW, HOP, rate));
  // The result then holds just the duration and frame spacing; its lists are empty and its tempo
  // 0.
  if (!tempo || !onset || !pitch) return a;
  aubio_pitch_set_unit(pitch.get(), "midi");
  aubio_pitch_set_silence(pitch.get(), -50.0f);
  Fvec block(new_fvec(HOP)), out(new_fvec(1));

  // Rounds up to take in a partial last block: 1000 samples make 2 blocks, an empty signal none.
  size_t blocks = (mono.size() + HOP - 1) / HOP;
  for (size_t b = 0; b < blocks; ++b) {
    Fill(block.get(), mono, b * HOP);
    // The detectors share out, so its value must be read before the next one overwrites it.
    // Nonzero means a beat here and an onset below.
    aubio_tempo_do(tempo.get(), block.get(), out.get());
    if (out->data[0] != 0.0f) a.beats.push_back(aubio_tempo_get_last_s(tempo.get()));
    aubio_onset_do(onset.get(), block.get(), out.get());
    if (out->data[0] != 0.0f) a.onsets.push_back(aubio_onset_get_last_s(onset.get()));
    aubio_pitch_do(pitch.get(), block.get(), out.get());
    // The pitch window ends with the block just fed, so its centre lies 1024 samples before that
    // end. Block 3 ends at sample 2048 and is centred on 1024; block 0 is centred on -512, a
    // negative time.
    double centre = (double(b * HOP + HOP) - PITCH_WINDOW / 2.0) / sampleRate;
    a.pitch.push_back({centre, std::max(0.0f, out->data[0])});
    // Reports at block 0 and then once per 2048 blocks, about 24 s of sound at 44100 Hz.
    if (progress && b % 2048 == 0) progress(double(b) / double(blocks));
  }
  a.tempo = aubio_tempo_get_bpm(tempo.get());
  // unique() drops only neighbouring equals, so the sort must come first.
  std::sort(a.onsets.begin(), a.onsets.end());
  a.onsets.erase(std::unique(a.onsets.begin(), a.onsets.end()), a.onsets.end());
  if (progress) progress(1.0);
  return a;
}

std::vector<double> DefaultOnsets(const std::vector<float>& mono, int sampleRate) {
  constexpr uint_t window = 512, hop = 256;
  std::vector<double> onsets;
  std::unique_ptr<aubio_onset_t, OnsetFree> onset(new_aubio_onset("default", window, hop, uint_t(sampleRate)));
  if (!onset) return onsets;
  Fvec block(new_fvec(hop)), out(new_fvec(1));
  // Steps by whole hops; Fill pads the last one.
  for (size_t at = 0; at < mono.size(); at += hop) {
    Fill(block.get(), mono, at);
    aubio_onset_do(onset.get(), block.get(), out.get());
    if (out->data[0] != 0.0f) onsets.push_back(aubio_onset_get_last_s(onset.get()));
  }
  return onsets;
}

}  // namespace hymnal

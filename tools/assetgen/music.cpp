// The songs: "Prefabs/Musics/" + chart key (voice) and + " bg" (instrumental) for the three
// charts, and one mixed track per capture excerpt.
#include "music.h"

#include <algorithm>
#include <cmath>

#include "audio_io.h"
#include "catalogue.h"
#include "charts.h"
#include "drums.h"
#include "rng.h"
#include "tasks.h"
#include "timbres.h"

namespace assetgen {

// Turns arrangements into sample buffers and registers the tasks that write them as audio. Sounds
// are made one at a time and added at their sample offset; levels are limited afterwards, since
// overlapping sounds can sum past full scale. Songs keep voice and instrumental in separate files,
// while capture excerpts mix both into one. Seeds come from note order or bar number, never from a
// clock, so a run can be repeated exactly. A sung note lasts its sustain, or else 90 percent of
// its beats, counted up to one beat.
double SungSeconds(const Arrangement& arr, const ArrNote& n) {
  if (n.sustain) return SustainMs(arr, n) / 1000.0;
  return std::min(n.beats, 1.0) * 0.9 * arr.BeatSeconds();
}

Buffer RenderVoiceTrack(const Arrangement& arr) {
  Buffer out(size_t(ToSamples(arr.LengthSeconds())), 0.0f);
  Timbre dad = TimbreOf(arr.dadVoice), bf = TimbreOf(arr.bfVoice);
  uint32_t seed = 1;
  for (const auto& sec : arr.sections)
    for (const auto& n : sec.notes) {
      // Hurt notes are silent and use up no seed. Adding or removing a sung note shifts the seeds
      // of those after it.
      if (n.hurt) continue;
      const Timbre& tb = n.side == Side::Dad ? dad : bf;
      // The truth file rounds its note starts in the same way, so the two must change together.
      double at = RoundMs(arr.Seconds(n.beat) * 1000.0) / 1000.0;
      Buffer note = Sing(tb, n.pitch, SungSeconds(arr, n), n.lane, seed++);
      MixInto(out, note, ToSamples(at), 0.9);
    }
  return out;
}

namespace {

void HymnBar(const Arrangement& arr, int bar, Buffer& out, bool flat) {
  const Chord& c = arr.chords[size_t(bar)];
  double beat = arr.BeatSeconds();
  double t0 = arr.Seconds(bar * 4.0);
  bool quiet = IsQuietBar(arr, bar);
  int third = c.minor ? 3 : 4;
  // Root, third and fifth, an octave below the chord's root: for a minor chord on 60 these are 48,
  // 51 and 55.
  int tones[3] = {c.root - 12, c.root - 12 + third, c.root - 5};
  // Bars are 97 apart, so adding k for the pad's three voices never repeats a neighbouring bar's
  // seed.
  uint32_t seed = uint32_t(bar * 97 + 13);
  if (!flat) {
    for (int k = 0; k < 3; ++k) MixInto(out, Organ(MidiHz(tones[k]), beat * 4, 0.8), ToSamples(t0), 0.5);
    for (int k = 0; k < 3; ++k)
      MixInto(out, SoftPad(MidiHz(tones[k] + 12), beat * 4, seed + uint32_t(k)), ToSamples(t0), 0.45);
    // A quiet bar keeps the organ and pad but gets no bass, drums or bells.
    if (quiet) return;
    for (int e = 0; e < 8; ++e) {
      // The last eighth jumps up a fifth and leads into the next bar.
      int pitch = c.root - 24 + (e == 7 ? 7 : 0);
      MixInto(out, SawBass(MidiHz(pitch), beat * 0.45, 600), ToSamples(t0 + e * beat / 2), 0.8);
    }
    MixDrums(out, DrumHitsOfBar(arr, bar));
    // Every second bar rings the three chord tones one by one on beats two, three and four.
    if (bar % 2 == 1)
      for (int k = 0; k < 3; ++k)
        MixInto(out, Bell(MidiHz(tones[k] + 24), 0.9), ToSamples(t0 + (k + 1) * beat), 0.18);
  } else {
    // The flat arrangement: a sound chip's arpeggio, stepped triangle bass, noise drums.
    int arp[4] = {tones[0] + 12, tones[1] + 12, tones[2] + 12, tones[0] + 24};
    // Sixteen notes climb root, third, fifth and octave four times, each sounding for 90 percent
    // of its step so that they stay separate.
    for (int s = 0; s < 16; ++s)
      MixInto(out, ChipPulse(MidiHz(arp[s % 4]), beat / 4 * 0.9, 0.25, 3.0), ToSamples(t0 + s * beat / 4), 0.35);
    MixInto(out, ChipPulse(MidiHz(tones[1] + 12), beat * 3.8, 0.5, 0.4), ToSamples(t0), 0.25);
    if (quiet) return;
    for (int b = 0; b < 4; ++b) {
      MixInto(out, Triangle(MidiHz(c.root - 24), beat * 0.45), ToSamples(t0 + b * beat), 0.9);
      MixInto(out, Triangle(MidiHz(c.root - 12), beat * 0.2), ToSamples(t0 + b * beat + beat / 2), 0.6);
    }
    MixDrums(out, DrumHitsOfBar(arr, bar));
  }
}

void EchoBar(const Arrangement& arr, int bar, Buffer& out) {
  const Chord& c = arr.chords[size_t(bar)];
  double beat = arr.BeatSeconds();
  double t0 = arr.Seconds(bar * 4.0);
  int third = c.minor ? 3 : 4;
  int tones[4] = {c.root, c.root + third, c.root + 7, c.root + 12};
  uint32_t seed = uint32_t(bar * 131 + 5);
  for (int k = 0; k < 3; ++k)
    MixInto(out, SoftPad(MidiHz(tones[k] - 12), beat * 4, seed + uint32_t(k)), ToSamples(t0), 0.4);
  // Indexes into tones, one per eighth, so the broken chord is the same shape over any chord.
  const int order[8] = {0, 2, 1, 3, 2, 1, 3, 2};
  for (int e = 0; e < 8; ++e)
    MixInto(out, Pluck(MidiHz(tones[order[e]]), beat * 0.5, seed + 20u + uint32_t(e)),
            ToSamples(t0 + e * beat / 2), 0.5);
  if (IsQuietBar(arr, bar)) return;
  for (int e = 0; e < 8; ++e)
    MixInto(out, SawBass(MidiHz(c.root - 24), beat * 0.4, 900), ToSamples(t0 + e * beat / 2), 0.7);
  MixDrums(out, DrumHitsOfBar(arr, bar));
}

// Keeps the loudest moment below full scale without touching the balance of a quieter mix.
void Limit(Buffer& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // Only ever turns the level down: a mix peaking at 0.5 is left alone.
  if (m > peak) Normalize(b, peak);
}

}  // namespace

Buffer RenderInstrumental(const Arrangement& arr) {
  Buffer out(size_t(ToSamples(arr.LengthSeconds())), 0.0f);
  for (int bar = 0; bar < arr.bars; ++bar) {
    if (arr.style == Style::Echo)
      EchoBar(arr, bar, out);
    else
      HymnBar(arr, bar, out, arr.style == Style::Hymn2D);
  }
  // Fixes the length before the level is measured, so samples past the end cannot lower the
  // volume.
  out.resize(size_t(ToSamples(arr.LengthSeconds())));
  Limit(out, 0.9);
  return out;
}

void AddSongTasks(TaskList& tasks) {
  for (const auto& key : SongKeys()) {
    // Costs are relative weights that main sorts by, not seconds.
    double cost = key == "stray echo" ? 10 : 100;
    // The key is captured by copy because the task runs after this loop has ended.
    tasks.push_back({"songs", "voice " + key, cost, [key](Output& out) {
                       Buffer b = RenderVoiceTrack(GetArrangement(key));
                       Limit(b, 0.9);
                       WriteAudio(out, "Prefabs/Musics/" + key, b, ChooseFormat(b));
                     }});
    tasks.push_back({"songs", "instrumental " + key, cost * 1.2, [key](Output& out) {
                       Buffer b = RenderInstrumental(GetArrangement(key));
                       WriteAudio(out, "Prefabs/Musics/" + key + " bg", b, ChooseFormat(b));
                     }});
  }
  // Beside each song, what it truly holds, for measuring the song import against: the start of
  // every sung note and every drum hit, seconds, and the tempo. The game loads none of it.
  for (const auto& key : SongKeys()) {
    tasks.push_back({"songs", "truth " + key, 1, [key](Output& out) {
                       const Arrangement& arr = GetArrangement(key);
                       std::vector<double> sung;
                       for (const auto& sec : arr.sections)
                         for (const auto& n : sec.notes)
                           if (!n.hurt) sung.push_back(RoundMs(arr.Seconds(n.beat) * 1000.0) / 1000.0);
                       // Notes were gathered section by section, so they are sorted into one time
                       // line.
                       std::sort(sung.begin(), sung.end());
                       std::vector<double> drums = DrumHitTimes(arr);
                       for (double& t : drums) t = RoundMs(t * 1000.0) / 1000.0;
                       nlohmann::json truth = {{"bpm", arr.bpm}, {"sung", sung}, {"drums", drums}};
                       out.WriteJson("Prefabs/Musics/" + key + ".truth.json", truth);
                     }});
  }
  for (const auto& ex : CaptureExcerpts()) {
    tasks.push_back({"songs", "capture track " + ex.modKey, 15, [ex](Output& out) {
                       Arrangement arr = BuildExcerpt(ex);
                       Buffer voice = RenderVoiceTrack(arr);
                       Buffer inst = RenderInstrumental(arr);
                       // The instrumental already peaks at 0.9 or less, so it adds at most 0.54
                       // here; the sum is limited next.
                       MixInto(voice, inst, 0, 0.6);
                       Limit(voice, 0.9);
                       // Mods with an index below 5 have their track under "Musics/", the later
                       // ones under "Prefabs/Musics/".
                       bool early = ModIndex(ex.modKey) < 5;
                       WriteAudio(out, (early ? "Musics/" : "Prefabs/Musics/") + ex.modKey, voice,
                                  ChooseFormat(voice));
                     }});
  }
}

}  // namespace assetgen

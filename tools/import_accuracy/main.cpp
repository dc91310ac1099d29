// hymnal_import_accuracy [--resources DIR]: imports each generated song's voice track, and the
// song mixed (voice and instrumental, as the crowd capture mixes them), and compares the hard
// chart's note times with the truth file beside the song: precision, recall and F-measure
// within ±50 ms, the tempo against the true tempo, the same for aubio's default onset method
// alone, and the import's time against the song's length. Prints figures; never fails on them.
#include "import/beat_grid.h"
#include "import/chart_builder.h"
#include "import/onset_match.h"
#include "import/song_analysis.h"
#include "import/song_decode.h"
#include "import/song_import.h"

#include <sndfile.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace hymnal;

namespace {

constexpr double TOLERANCE = 0.05;  // seconds either side
constexpr double BG_GAIN = 0.6;     // the instrumental under the voice, as the capture tracks mix it

// Times are in seconds. After a successful read bpm is positive and sung has entries, while drums
// may be empty.
struct Truth {
  double bpm = 0;
  std::vector<double> sung, drums;
};

bool ReadTruth(const fs::path& path, Truth& truth) {
  std::ifstream in(path);
  // With exceptions switched off, a missing or malformed file gives a discarded value, which the
  // object test below rejects.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return false;
  truth.bpm = j.value("bpm", 0.0);
  truth.sung = j.value("sung", std::vector<double>{});
  truth.drums = j.value("drums", std::vector<double>{});
  // A positive tempo is required because Measure divides by it.
  return truth.bpm > 0 && !truth.sung.empty();
}

bool WriteWav(const fs::path& path, const std::vector<float>& mono, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  // Counts frames, which equal samples here because the file has one channel.
  sf_writef_float(f, mono.data(), sf_count_t(mono.size()));
  return sf_close(f) == 0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Imports the file end to end (timed), then charts its analysis again for the note times.
void Measure(const std::string& name, const fs::path& file, const std::vector<double>& truth, double trueBpm,
             const fs::path& dataDir) {
  // Only ImportSong is timed; the second decode and analysis below stay outside the figure.
  auto start = std::chrono::steady_clock::now();
  ImportResult imported = ImportSong(file.string(), name, dataDir.string());
  double took = Seconds(start);
  // A refused song prints its reason and gets no accuracy figures.
  if (!imported.song) {
    std::printf("%-24s refused: %s\n", name.c_str(), imported.error.c_str());
    return;
  }
  std::string error;
  auto decoded = DecodeSong(file.string(), error);
  SongAnalysis analysis = AnalyseSong(decoded->mono, decoded->sampleRate);
  auto grid = FindBeatGrid(analysis.beats, analysis.onsets, 0.0, analysis.duration);
  BuiltChart chart = BuildChart(analysis, *grid, Difficulty::Hard, 598.973);
  std::vector<double> found;
  for (const ChartNote& n : chart.notes) found.push_back(n.time);
  // Both onset lists are matched against the same truth with the same tolerance, so their scores
  // can be compared directly.
  OnsetMatch ours = MatchOnsets(found, truth, TOLERANCE);
  OnsetMatch aubio = MatchOnsets(DefaultOnsets(decoded->mono, decoded->sampleRate), truth, TOLERANCE);
  // Relative error in percent: 121 found against a true 120 gives about 0.833.
  double tempoError = std::fabs(grid->bpm - trueBpm) / trueBpm * 100.0;
  std::printf(
      "%-24s %6.1f s %5zu | chart P %.3f R %.3f F %.3f | aubio default P %.3f R %.3f F %.3f | "
      "tempo %.3f (true %.1f, error %.3f %%, aubio's own %.2f), grid fit %.2f | import %.2f s = %.4f of the "
      "length\n",
      name.c_str(), analysis.duration, truth.size(), ours.precision, ours.recall, ours.fMeasure, aubio.precision,
      aubio.recall, aubio.fMeasure, grid->bpm, trueBpm, tempoError, analysis.tempo, grid->fit, took,
      took / analysis.duration);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path resources = HYMNAL_RESOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The option needs a value after it; a trailing --resources falls through to the usage text
    // and exit code 2. If it is repeated, the last one wins.
    if (a == "--resources" && i + 1 < argc) {
      resources = argv[++i];
    } else {
      std::fprintf(stderr, "usage: hymnal_import_accuracy [--resources DIR]\n");
      return 2;
    }
  }
  // The process id keeps runs at the same time out of each other's folder.
  fs::path work = fs::temp_directory_path() / ("hymnal-import-accuracy-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::printf("note times within ±%.0f ms of the truth; voice: the sung notes, mix: sung notes and drum hits\n",
              TOLERANCE * 1000);
  for (const char* key : {"stray echo", "hollow hymn", "hollow hymn 2D"}) {
    const fs::path songs = resources / "Prefabs/Musics";
    Truth truth;
    // A song without usable truth is reported and skipped, and the loop goes on to the next.
    if (!ReadTruth(songs / (std::string(key) + ".truth.json"), truth)) {
      std::printf("%-24s no truth file\n", key);
      continue;
    }
    const fs::path voice = songs / (std::string(key) + ".ogg");
    // Measured before the instrumental is opened, so the voice figures still appear when there is
    // nothing to mix.
    Measure(std::string(key) + " voice", voice, truth.sung, truth.bpm, work / "data");

    std::string error;
    auto v = DecodeSong(voice.string(), error);
    auto bg = DecodeSong((songs / (std::string(key) + " bg.ogg")).string(), error);
    // The tracks are added sample by sample with no resampling, so their rates must agree.
    if (!v || !bg || v->sampleRate != bg->sampleRate) {
      std::printf("%-24s no instrumental to mix\n", key);
      continue;
    }
    // Sized to the longer track and filled with zeros, so the shorter one simply ends in silence.
    std::vector<float> mix(std::max(v->mono.size(), bg->mono.size()), 0.0f);
    for (size_t i = 0; i < v->mono.size(); ++i) mix[i] += v->mono[i];
    for (size_t i = 0; i < bg->mono.size(); ++i) mix[i] += float(BG_GAIN) * bg->mono[i];
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Scales down only a loud mix, keeping its balance. Voice 0.8 plus instrumental 0.7 gives 0.8
    // + 0.42 = 1.22, and the factor 0.9 / 1.22 brings that to 0.9; quieter mixes stay untouched.
    if (peak > 0.9f)
      for (float& s : mix) s *= 0.9f / peak;
    const fs::path mixed = work / (std::string(key) + " mix.wav");
    if (!WriteWav(mixed, mix, v->sampleRate)) continue;
    std::vector<double> all = truth.sung;
    all.insert(all.end(), truth.drums.begin(), truth.drums.end());
    // Sorting must come first: unique compares only neighbours, and its b - a test assumes rising
    // times.
    std::sort(all.begin(), all.end());
    // A drum hit that falls with a sung note counts once: 12.0000 and 12.0004 are under 1 ms
    // apart, so only the first stays.
    all.erase(std::unique(all.begin(), all.end(), [](double a, double b) { return b - a < 0.001; }), all.end());
    Measure(std::string(key) + " mix", mixed, all, truth.bpm, work / "data");
  }
  // The error_code overload does not throw on a file system error, so a failed clean-up leaves the
  // exit code at 0.
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}

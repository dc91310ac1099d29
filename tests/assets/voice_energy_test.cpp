// The generated tracks: every one starts and ends on a zero sample, and the voice tracks sing
// the charts: inside every note's window (time to time + length, the slice a tap plays) there
// is sound, and between the windows it is quiet.
#include "assets/asset_support.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assets_test;

struct Track {
  std::vector<float> samples;  // mono
  int rate = 0;
};

Track Decode(const std::string& file) {
  Track t;
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return t;
  std::vector<float> inter(size_t(info.frames) * size_t(info.channels));
  sf_count_t got = sf_readf_float(f, inter.data(), info.frames);
  sf_close(f);
  t.rate = info.samplerate;
  t.samples.resize(size_t(got));
  for (size_t i = 0; i < t.samples.size(); ++i) {
    double s = 0;
    for (int c = 0; c < info.channels; ++c) s += inter[i * size_t(info.channels) + size_t(c)];
    t.samples[i] = float(s / info.channels);
  }
  return t;
}

std::string AudioFile(const std::string& path) {
  for (const char* ext : {".ogg", ".flac", ".wav"})
    if (std::filesystem::exists(ResourceDir() / (path + ext))) return (ResourceDir() / (path + ext)).string();
  return "";
}

// The first and last sample of a file as decoded, mixed to mono; false when it does not open.
bool Edges(const std::string& file, float* first, float* last) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return false;
  std::vector<float> frame(size_t(info.channels));
  auto mono = [&] {
    double s = 0;
    for (float v : frame) s += v;
    return float(s / info.channels);
  };
  bool ok = sf_readf_float(f, frame.data(), 1) == 1;
  *first = mono();
  ok = ok && sf_seek(f, info.frames - 1, SEEK_SET) == info.frames - 1 && sf_readf_float(f, frame.data(), 1) == 1;
  *last = mono();
  sf_close(f);
  return ok;
}

TEST(Tracks, EveryTrackStartsAndEndsOnZero) {
  int tracks = 0;
  for (const Entry& e : Manifest()) {
    if (e.kind != "audio") continue;
    float first = 1, last = 1;
    ASSERT_TRUE(Edges((ResourceDir() / e.file).string(), &first, &last)) << e.file;
    EXPECT_NEAR(first, 0.0f, 1e-4f) << e.file;
    EXPECT_NEAR(last, 0.0f, 1e-4f) << e.file;
    ++tracks;
  }
  EXPECT_GT(tracks, 10);
}

TEST(VoiceTracks, EnergyInsideNoteWindowsIsTenTimesTheGaps) {
  for (const char* key : {"hollow hymn", "hollow hymn 2D", "stray echo"}) {
    SCOPED_TRACE(key);
    Track track = Decode(AudioFile(std::string("Prefabs/Musics/") + key));
    ASSERT_GT(track.rate, 0);
    auto chart = ReadJson(ResourceDir() / (std::string("Prefabs/Data/") + key + ".json"));
    double beat = 60.0 / chart["song"]["bpm"].get<double>();
    // Every sung note: a tap plays one beat, a hold its length.
    std::vector<std::pair<size_t, size_t>> windows;
    for (const auto& sec : chart["song"]["notes"])
      for (const auto& e : sec["sectionNotes"]) {
        if (e[1].get<double>() < 0) continue;
        if (e.size() > 3 && e[3].is_string() && e[3].get<std::string>() == "Hurt Note") continue;
        double t = e[0].get<double>() / 1000.0, len = e[2].get<double>() >= 1 ? e[2].get<double>() / 1000.0 : beat;
        windows.push_back(
            {size_t(t * track.rate), std::min(track.samples.size(), size_t((t + len) * track.rate))});
      }
    ASSERT_GT(windows.size(), 100u);
    std::vector<char> inside(track.samples.size(), 0);
    std::vector<double> windowEnergy;
    for (auto [a, b] : windows) {
      double e = 0;
      for (size_t i = a; i < b; ++i) {
        inside[i] = 1;
        e += double(track.samples[i]) * track.samples[i];
      }
      windowEnergy.push_back(b > a ? e / double(b - a) : 0);
    }
    double in = 0, gap = 0;
    size_t nIn = 0, nGap = 0;
    for (size_t i = 0; i < track.samples.size(); ++i) {
      double s2 = double(track.samples[i]) * track.samples[i];
      if (inside[i])
        in += s2, ++nIn;
      else
        gap += s2, ++nGap;
    }
    ASSERT_GT(nGap, size_t(track.rate));  // the song has real gaps
    double inMean = in / double(nIn), gapMean = gap / double(nGap);
    EXPECT_GE(inMean, 10 * gapMean) << "inside " << inMean << ", gaps " << gapMean;
    // Every note sounds: no window is far quieter than the typical one.
    std::vector<double> sorted = windowEnergy;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < windowEnergy.size(); ++i)
      EXPECT_GE(windowEnergy[i], median * 0.05) << "note window " << i << " is nearly silent";
  }
}

}  // namespace

// Audio: the mixer's cost for many sources of one clip, the cost of decoding a stream, opening
// a stream at a place in a 10-minute Ogg track, and the memory playing tracks take.
// Targets: 100 sources ≤ 0.5 % of a core; open + seek + first block ≤ 3 ms; two tracks
// playing ≤ 20 MB. The track is written once into /tmp/hymnal-bench-audio (kept for reruns).
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::AudioClip;
using platform::Mixer;
using platform::VoiceHandle;

constexpr int RATE = 48000;
constexpr int DEVICE_FRAMES = 256;     // one device callback
constexpr int HEADLESS_FRAMES = 1600;  // one headless frame at 30 per second
constexpr int TRACK_SECONDS = 600;

// This thread's CPU time; seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The share of one core that the loop's work takes per second of audio, in %.
void ReportCorePercent(benchmark::State& state, double cpuSeconds, double audioSecondsPerIteration) {
  double audio = audioSecondsPerIteration * double(state.iterations());
  if (audio > 0.0) state.counters["core_%"] = 100.0 * cpuSeconds / audio;
}

// A mixer whose game thread is not this one, so Render here takes the device's path.
std::unique_ptr<Mixer> DeviceMixer() {
  std::unique_ptr<Mixer> m;
  std::thread([&] { m = std::make_unique<Mixer>(RATE); }).join();
  return m;
}

// Stereo, music-like enough for the encoder to spend a song's bitrate on it: a chord that
// changes every 2 s with harmonics, a kick on every beat and a hi-hat on every half beat.
void Synthesize(std::vector<float>& out, int rate, int64_t firstFrame, int frames, uint32_t& noise) {
  static const double ROOTS[] = {220.0, 246.94, 196.0, 174.61, 261.63, 233.08};
  out.resize(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    double t = double(firstFrame + i) / rate;
    double root = ROOTS[static_cast<int64_t>(t / 2.0) % 6];
    double beat = std::fmod(t, 0.5), half = std::fmod(t, 0.25);
    double env = std::exp(-beat * 4.0);
    double l = 0.0, r = 0.0;
    const double ratios[] = {1.0, 1.25, 1.5};
    for (int v = 0; v < 3; ++v) {
      for (int h = 1; h <= 4; ++h) {
        double s = std::sin(2.0 * M_PI * root * ratios[v] * h * t) / (h * 6.0) * env;
        l += s * (v == 0 ? 0.8 : 0.5);
        r += s * (v == 2 ? 0.8 : 0.5);
      }
    }
    double kick = std::sin(2.0 * M_PI * (50.0 + 60.0 * std::exp(-beat * 30.0)) * beat) * std::exp(-beat * 12.0);
    noise = noise * 1664525u + 1013904223u;
    double hat = (double(noise >> 8) / double(1u << 24) - 0.5) * std::exp(-half * 60.0);
    out[2 * size_t(i)] = static_cast<float>(0.5 * l + 0.4 * kick + 0.25 * hat);
    out[2 * size_t(i) + 1] = static_cast<float>(0.5 * r + 0.4 * kick + 0.2 * hat);
  }
}

// The 10-minute Ogg track at a rate and channel count (the game's tracks are mono 44.1 kHz),
// encoded as the game's tracks are (quality 0.45).
std::string TrackPath(int rate, int channels) {
  std::filesystem::path dir = "/tmp/hymnal-bench-audio";
  std::filesystem::create_directories(dir);
  std::string file =
      (dir / ("track-10min-" + std::to_string(rate) + "-" + std::to_string(channels) + ".ogg")).string();
  SF_INFO info{};
  if (SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info)) {
    sf_close(f);
    if (info.frames == int64_t{TRACK_SECONDS} * rate && info.channels == channels) return file;
  }
  std::string part = file + ".part";
  info = SF_INFO{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(part.c_str(), SFM_WRITE, &info);
  if (!f) return std::string();
  double quality = 0.45;
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  std::vector<float> block;
  uint32_t noise = 1;
  for (int64_t at = 0; at < int64_t{TRACK_SECONDS} * rate; at += rate) {
    Synthesize(block, rate, at, rate, noise);
    if (channels == 1)
      for (int i = 0; i < rate; ++i) block[size_t(i)] = 0.5f * (block[2 * size_t(i)] + block[2 * size_t(i) + 1]);
    sf_writef_float(f, block.data(), rate);
  }
  sf_close(f);
  std::filesystem::rename(part, file);
  return file;
}

// Mono 44.1 kHz as the game's, or stereo 48 kHz.
std::shared_ptr<AudioClip> LoadTrack(int rate = 44100) {
  static std::map<int, std::string> paths;  // written or checked once per rate
  if (!paths.count(rate)) paths[rate] = TrackPath(rate, rate == 44100 ? 1 : 2);
  const std::string& path = paths[rate];
  auto clip = path.empty() ? nullptr : AudioClip::Load(path, "track");
  if (!clip || !clip->streamed()) return nullptr;
  return clip;
}

// Heap bytes in use (what is allocated, whether or not the allocator had it resident before).
int64_t HeapBytes() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Mixing N playing sources of one shared 10 s clip, device buffers of 256 frames. The sources
// start up to a second apart, as a crowd singing one song slightly out of step does.
void BM_MixSourcesOfOneClip(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  std::vector<float> samples(static_cast<size_t>(10 * RATE) * 2);
  uint32_t noise = 7;
  for (size_t i = 0; i < samples.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    samples[i] = static_cast<float>(std::sin(double(i) * 0.01)) * 0.3f + float(noise >> 24) / 2560.0f;
  }
  auto clip = AudioClip::FromSamples("loop", std::move(samples), 2, RATE);
  auto mixer = DeviceMixer();
  for (int i = 0; i < sources; ++i) {
    VoiceHandle v = mixer->AcquireVoice();
    mixer->SetClip(v, clip);
    mixer->SetParams(v, 0.05f, false, true);
    mixer->SetTime(v, 1.0 * i / sources);
    mixer->Play(v);
  }
  mixer->CommitFrame();
  std::vector<float> out(DEVICE_FRAMES * 2);
  double start = ThreadSeconds();
  for (auto _ : state) {
    mixer->Render(out.data(), DEVICE_FRAMES);
    benchmark::DoNotOptimize(out.data());
  }
  ReportCorePercent(state, ThreadSeconds() - start, double(DEVICE_FRAMES) / RATE);
}
BENCHMARK(BM_MixSourcesOfOneClip)->Arg(2)->Arg(20)->Arg(100);

// Decoding one stream of the Ogg track ahead of the mixer (the streaming thread's work).
void BM_StreamDecode(benchmark::State& state) {
  auto clip = LoadTrack(static_cast<int>(state.range(0)));
  if (!clip) return state.SkipWithError("cannot write or load the track");
  auto cursor = platform::audio::StreamCursor::Open(*clip, RATE, 60 * RATE, true);
  constexpr int64_t STEP = 4096;
  double start = ThreadSeconds();
  for (auto _ : state) {
    cursor->Consume(std::min(cursor->Readable(), STEP));
    cursor->Fill();
  }
  ReportCorePercent(state, ThreadSeconds() - start, double(STEP) / RATE);
}
// 44100: mono 44.1 kHz (resampled); 48000: stereo 48 kHz.
BENCHMARK(BM_StreamDecode)->ArgName("file_hz")->Arg(44100)->Arg(48000);

// What a seek costs the game thread: a decoder opened at a random place in the track, with
// its first block decoded.
void BM_StreamOpenSeekFirstBlock(benchmark::State& state) {
  auto clip = LoadTrack(static_cast<int>(state.range(0)));
  if (!clip) return state.SkipWithError("cannot write or load the track");
  std::mt19937 random(3);
  std::uniform_int_distribution<int64_t> place(0, int64_t{TRACK_SECONDS - 10} * RATE);  // mixer frames
  for (auto _ : state) {
    auto cursor = platform::audio::StreamCursor::Open(*clip, RATE, place(random), false);
    benchmark::DoNotOptimize(cursor->Readable());
  }
}
BENCHMARK(BM_StreamOpenSeekFirstBlock)->ArgName("file_hz")->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

// Loading the track as a clip (open, read its header, probe a first block).
void BM_StreamClipLoad(benchmark::State& state) {
  if (!LoadTrack()) return state.SkipWithError("cannot write or load the track");
  for (auto _ : state) benchmark::DoNotOptimize(LoadTrack());
}
BENCHMARK(BM_StreamClipLoad)->Unit(benchmark::kMillisecond);

// Memory of N 10-minute tracks loaded and playing for 20 s of headless frames (2: a song's
// voice and instrumental; 100: the crowd capture): the heap the audio holds (decoders, rings,
// clips) and the growth of resident memory. The file bytes stay in the OS's file cache, shared,
// and are not counted.
void BM_TracksPlayingMemory(benchmark::State& state) {
  if (!LoadTrack()) return state.SkipWithError("cannot write or load the track");
  const int tracks = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<float> out(HEADLESS_FRAMES * 2);
    Mixer mixer(RATE);
    mixer.Render(out.data(), HEADLESS_FRAMES);
    int64_t heap = HeapBytes(), resident = ResidentBytes();
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < tracks; ++i) {
      VoiceHandle v = mixer.AcquireVoice();
      mixer.SetClip(v, LoadTrack());
      mixer.SetTime(v, 123.0 * i / tracks);
      mixer.Play(v);
      voices.push_back(v);
    }
    double start = ThreadSeconds();
    for (int frame = 0; frame < 20 * 30; ++frame) mixer.Render(out.data(), HEADLESS_FRAMES);
    state.counters["render_core_%"] = 100.0 * (ThreadSeconds() - start) / 20.0;
    for (VoiceHandle v : voices)
      if (!mixer.IsPlaying(v)) state.SkipWithError("a track stopped");
    state.counters["heap_MB"] = double(HeapBytes() - heap) / (1024.0 * 1024.0);
    state.counters["rss_MB"] = double(ResidentBytes() - resident) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_TracksPlayingMemory)->Arg(2)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Sound effects: the battle countdown (spoken by espeak-ng when it is installed, chimes
// otherwise), the slot machine's drum rattle and hit, the claw crane's motor hum and landing,
// a button click, and the battle's miss: a short low thud.
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio_io.h"
#include "rng.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979323846;

// Linear resampling to the output rate; speech from espeak-ng comes at 22.05 kHz.
Buffer Resample(const Buffer& in, int rate) {
  if (rate == SAMPLE_RATE || in.empty()) return in;
  double step = double(rate) / SAMPLE_RATE;
  Buffer out(size_t(double(in.size()) / step));
  for (size_t i = 0; i < out.size(); ++i) {
    double pos = i * step;
    size_t k = size_t(pos);
    double f = pos - double(k);
    float a = in[k], b = k + 1 < in.size() ? in[k + 1] : a;
    out[i] = float(a + (b - a) * f);
  }
  return out;
}

// Runs espeak-ng on a fixed word (no shell: arguments go straight to the program) and
// reads the wave it wrote; empty when the program is missing or fails.
Buffer Speak(const std::string& word, const std::filesystem::path& tmp) {
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    std::string file = tmp.string();
    execlp("espeak-ng", "espeak-ng", "-v", "en-us", "-s", "140", "-p", "45", "-a", "180", "-w", file.c_str(),
           word.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  int rate = SAMPLE_RATE;
  Buffer b = ReadAudioFile(tmp.string(), &rate);
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  return Resample(b, rate);
}

Buffer Chime(double hz, double dur) {
  Buffer b = Bell(hz, dur);
  MixInto(b, Bell(hz * 2, dur * 0.6), 0, 0.4);
  return b;
}

Buffer DrumRattle() {
  // Two seconds of balls knocking in a drum over a low rumble; starts and ends quiet so it
  // loops without a click.
  const double len = 2.0;
  Buffer out(size_t(ToSamples(len)), 0.0f);
  Rng rng("slot-drum");
  for (int i = 0; i < 70; ++i) {
    double t = rng.Range(0.02, len - 0.08);
    Buffer knock(size_t(ToSamples(0.05)));
    double hz = rng.Range(900, 2200);
    for (size_t k = 0; k < knock.size(); ++k) {
      double tt = k / double(SAMPLE_RATE);
      knock[k] = float(std::sin(2 * PI * hz * tt) * std::exp(-tt * 90));
    }
    MixInto(out, knock, ToSamples(t), rng.Range(0.1, 0.35));
  }
  Noise n(77);
  Biquad lp = Biquad::LowPass(180, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i / double(SAMPLE_RATE);
    double fade = std::min(1.0, std::min(t, len - t) / 0.05);
    out[i] = float((out[i] + lp.Run(n.Next()) * 0.5) * fade);
  }
  return out;
}

Buffer MotorHum() {
  // 90 Hz motor with a gear whine; a whole number of cycles of every part fits the loop.
  const double len = 2.0;
  Buffer out(size_t(ToSamples(len)));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i / double(SAMPLE_RATE);
    double wob = 1 + 0.15 * std::sin(2 * PI * 3 * t);
    double s = std::sin(2 * PI * 90 * t) * 0.5 + std::sin(2 * PI * 180 * t) * 0.25 +
               std::sin(2 * PI * 270 * t) * 0.12 + std::sin(2 * PI * 1350 * t) * 0.04 * wob;
    out[i] = float(s * 0.5 * wob);
  }
  return out;
}

Buffer Landing() {
  Buffer out = Kick(0.6);
  Buffer knock = Snare(9, 0.2);
  MixInto(out, knock, ToSamples(0.01), 0.5);
  MixInto(out, Bell(620, 0.3), ToSamples(0.02), 0.2);
  return out;
}

Buffer SlotHit() {
  Buffer out = Bell(1320, 0.6);
  MixInto(out, Bell(1760, 0.5), ToSamples(0.07), 0.7);
  MixInto(out, HiHat(3, 0.03), 0, 0.8);
  return out;
}

Buffer Click() {
  Buffer out(size_t(ToSamples(0.06)));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i / double(SAMPLE_RATE);
    out[i] = float(std::sin(2 * PI * 1800 * t) * std::exp(-t * 120) * 0.6);
  }
  return out;
}

// 0.12 s of a falling 220 to 110 Hz tone with a dull knock at its start: low and short, so it
// sits under the music and the voices, never on a beat of its own.
Buffer Miss() {
  const double len = 0.12;
  Buffer out(size_t(ToSamples(len)));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = i / double(SAMPLE_RATE);
    double hz = 220 * std::pow(0.5, t / len);
    phase += 2 * PI * hz / SAMPLE_RATE;
    double env = std::min(1.0, t / 0.004) * std::exp(-t * 28);
    out[i] = float((std::sin(phase) + 0.3 * std::sin(2 * phase)) * env);
  }
  MixInto(out, Snare(11, 0.2), 0, 0.15);
  return out;
}

}  // namespace

void AddSfxTasks(TaskList& tasks) {
  tasks.push_back({"sfx", "countdown", 2, [](Output& out) {
                     const char* words[4] = {"go!", "one", "two", "three"};
                     const char* names[4] = {"go", "one", "two", "three"};
                     const double chime[4] = {1046.5, 784, 659.3, 523.3};
                     for (int i = 0; i < 4; ++i) {
                       std::filesystem::path tmp =
                           out.Prepare(std::string("Sounds/Countdown/.speak_") + names[i] + ".wav");
                       Buffer b = Speak(words[i], tmp);
                       if (b.empty()) {
                         std::fprintf(stderr, "assetgen: espeak-ng unavailable, countdown uses chimes\n");
                         b = Chime(chime[i], 0.6);
                       }
                       Normalize(b, 0.85);
                       WriteAudio(out, std::string("Sounds/Countdown/") + names[i], b, AudioFormat::Flac);
                     }
                   }});
  tasks.push_back({"sfx", "machine sounds", 1, [](Output& out) {
                     const std::pair<const char*, Buffer> sounds[] = {
                         {"Sounds/slot_drum", DrumRattle()}, {"Sounds/slot_hit", SlotHit()},
                         {"Sounds/claw_motor", MotorHum()},  {"Sounds/claw_land", Landing()},
                         {"Sounds/click", Click()},          {"Sounds/miss", Miss()}};
                     for (const auto& [path, buf] : sounds) {
                       Buffer b = buf;
                       Normalize(b, 0.8);
                       WriteAudio(out, path, b, AudioFormat::Flac);
                     }
                   }});
}

}  // namespace assetgen

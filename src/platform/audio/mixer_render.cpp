// The audio thread's half of the mixer: applies the published commands at the start of a
// buffer, then mixes every listed voice (and the fading tail of what it stopped playing) into
// the buffer. Nothing here allocates, locks or waits, except that a pumped (headless) render
// may decode a stream that is behind, which takes the stream's own fill lock.
#include "platform/audio/mixer_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::audio {
namespace {

// Four floats in one register (SSE, NEON) through the compiler's vector extension.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

float SoftClip(float x, float knee) {
  float a = std::fabs(x);
  if (a <= knee) return x;
  float room = 1.0f - knee;
  float bent = knee + room * std::tanh((a - knee) / room);
  return x < 0.0f ? -bent : bent;
}

// A pumped render that finds a stream behind decodes what the buffer needs and this much
// more (0.085 s at 48 kHz), not the whole ring: a headless frame runs far faster than the
// streaming thread refills, and decoding a whole ring at once would make every fortieth frame
// a slow one.
constexpr int64_t PUMP_AHEAD_FRAMES = 4096;

// Frames a voice may play before its pause point (all of them without one).
int64_t UntilPause(const AudioVoice& v) { return v.pauseAt > v.position ? v.pauseAt - v.position : INT64_MAX; }

}  // namespace

MixerAudio::MixerAudio(int sampleRate)
    : fadeFrames_(std::max(1, static_cast<int>(std::lround(Mixer::FADE_SECONDS * sampleRate)))),
      fadeStep_(1.0f / static_cast<float>(fadeFrames_)) {}

void MixerAudio::List(int slot) {
  AudioVoice& v = voices_[static_cast<size_t>(slot)];
  if (v.listed) return;
  v.listed = true;
  active_[static_cast<size_t>(activeCount_++)] = static_cast<uint16_t>(slot);
}

void MixerAudio::Report(int slot, const AudioVoice& v) {
  VoiceReport& r = reports[static_cast<size_t>(slot)];
  r.position.store(v.position, std::memory_order_relaxed);
  r.playing.store(v.playing, std::memory_order_relaxed);
}

void MixerAudio::StartTail(AudioVoice& v) {
  if (!v.playing || v.gain <= 0.0f || v.source.empty()) return;
  Tail& t = v.tail;
  t.source = v.source;
  t.index = v.source.stream ? v.source.stream->readIndex() : static_cast<uint64_t>(v.position);
  t.batch = lastBatch_;
  t.loop = v.loop;
  t.done = 0;
  t.gain = v.gain;
  t.active = true;
}

void MixerAudio::Apply(const Command& c) {
  if (c.slot >= Mixer::MAX_VOICES) return;
  int slot = c.slot;
  AudioVoice& v = voices_[static_cast<size_t>(slot)];
  lastBatch_ = std::max(lastBatch_, c.batch);
  if (c.generation <= v.deadGeneration) return;  // sent before the voice was freed
  v.generation = c.generation;
  switch (c.type) {
    case CommandType::Locate: {
      bool moves = (c.setSource && !(c.source == v.source)) || (c.position >= 0 && c.position != v.position);
      bool wasPlaying = v.playing;
      if (moves) v.pauseAt = -1;
      if (wasPlaying && (moves || !c.play)) StartTail(v);
      if (c.setSource) v.source = c.source;
      if (c.position >= 0) v.position = c.position;
      v.playing = c.play && !v.source.empty();
      if (v.playing && (!wasPlaying || moves)) v.gain = 0.0f;  // every start fades in, from 0 too
      if (v.playing || v.tail.active) List(slot);
      break;
    }
    case CommandType::Halt:
      StartTail(v);
      v.playing = false;
      v.pauseAt = -1;
      if (c.rewind) v.position = 0;
      if (c.release) {
        v.releasing = true;
        if (!v.tail.active) Free(slot, v);
      }
      break;
    case CommandType::Params:
      v.volume = std::clamp(c.volume, 0.0f, 1.0f);
      v.mute = c.mute;
      v.loop = c.loop;
      v.autoRelease = c.autoRelease;
      break;
    case CommandType::PauseAt:
      v.pauseAt = c.pauseAt;
      // A place already passed halts at once, as a pause would.
      if (v.playing && !v.loop && v.pauseAt <= v.position) {
        StartTail(v);
        v.playing = false;
        v.pauseAt = -1;
      }
      break;
  }
  Report(slot, v);
  reports[static_cast<size_t>(slot)].appliedSeq.store(c.seq, std::memory_order_release);
}

void MixerAudio::End(int slot, AudioVoice& v) {
  v.playing = false;
  v.position = 0;
  VoiceReport& r = reports[static_cast<size_t>(slot)];
  r.endSeq.store(r.appliedSeq.load(std::memory_order_relaxed), std::memory_order_relaxed);
  r.ends.fetch_add(1, std::memory_order_release);
  if (v.autoRelease) v.releasing = true;
}

void MixerAudio::Free(int slot, AudioVoice& v) {
  bool listed = v.listed;
  uint32_t dead = v.generation;
  v = AudioVoice{};
  v.listed = listed;
  v.deadGeneration = dead;
  VoiceReport& r = reports[static_cast<size_t>(slot)];
  r.position.store(0, std::memory_order_relaxed);
  r.playing.store(false, std::memory_order_relaxed);
  r.freed.store(true, std::memory_order_release);
}

void MixerAudio::MixRamp(const float* in, int channels, int frames, float* out, float& gain, float target) {
  int i = 0;
  // The ramp, frame by frame, until the gain reaches its target.
  for (; i < frames && gain != target; ++i) {
    gain = gain < target ? std::min(target, gain + fadeStep_) : std::max(target, gain - fadeStep_);
    const float* f = in + i * channels;
    out[2 * i] += f[0] * gain;
    out[2 * i + 1] += f[channels - 1] * gain;
  }
  if (gain == 0.0f || i == frames) return;
  // Then at a steady gain, four floats at a time.
  const float g = gain;
  const Float4 g4 = {g, g, g, g};
  float* dst = out + 2 * i;
  const float* src = in + i * channels;
  const int n = frames - i;
  int k = 0;
  if (channels == 2) {
    for (; k + 4 <= 2 * n; k += 4) Store(dst + k, Load(dst + k) + Load(src + k) * g4);
    for (; k < 2 * n; ++k) dst[k] += src[k] * g;
  } else {
    for (; k + 4 <= n; k += 4) {
      Float4 s = Load(src + k) * g4;
      Float4 low = {s[0], s[0], s[1], s[1]}, high = {s[2], s[2], s[3], s[3]};
      Store(dst + 2 * k, Load(dst + 2 * k) + low);
      Store(dst + 2 * k + 4, Load(dst + 2 * k + 4) + high);
    }
    for (; k < n; ++k) {
      dst[2 * k] += src[k] * g;
      dst[2 * k + 1] += src[k] * g;
    }
  }
}

void MixerAudio::RenderVoice(int slot, AudioVoice& v, float* out, int frames, bool pumped) {
  int done = 0;
  const float target = Target(v);
  if (StreamCursor* s = v.source.stream) {
    bool starved = false;
    while (done < frames && v.playing) {
      if (v.pauseAt == v.position) {
        PauseHere(v, out + 2 * done, frames - done, pumped);
        return;
      }
      int64_t ready = s->Readable();
      if (pumped && ready < frames - done && !s->Ended()) {
        s->Fill(frames - done + PUMP_AHEAD_FRAMES);
        ready = s->Readable();
      }
      if (ready == 0) {
        if (s->Ended() && s->Readable() == 0) {
          End(slot, v);
          break;
        }
        starved = true;
        break;
      }
      uint64_t at = s->readIndex();
      int n = static_cast<int>(std::min<int64_t>({frames - done, ready, s->ContiguousFrom(at), UntilPause(v)}));
      MixRamp(s->FrameAt(at), s->channels(), n, out + 2 * done, v.gain, target);
      s->Consume(n);
      v.position += n;
      if (v.position >= v.source.frames && v.loop && v.source.frames > 0) v.position %= v.source.frames;
      done += n;
    }
    if (v.playing && v.pauseAt == v.position) {
      PauseHere(v, out, 0, pumped);
      return;
    }
    // A clip that ends with the buffer ends now, not at the next one.
    if (v.playing && !starved && s->Readable() == 0) {
      if (pumped && !s->Ended()) s->Fill(PUMP_AHEAD_FRAMES);
      if (s->Ended() && s->Readable() == 0) End(slot, v);
    }
    if (starved) underruns.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  while (done < frames && v.playing) {
    if (v.pauseAt == v.position) {
      PauseHere(v, out + 2 * done, frames - done, pumped);
      return;
    }
    int64_t left = v.source.frames - v.position;
    if (left <= 0) {
      if (v.loop && v.source.frames > 0) {
        v.position = 0;
        continue;
      }
      End(slot, v);
      break;
    }
    int n = static_cast<int>(std::min<int64_t>({frames - done, left, UntilPause(v)}));
    MixRamp(v.source.samples + v.position * v.source.channels, v.source.channels, n, out + 2 * done, v.gain,
            target);
    v.position += n;
    done += n;
  }
  if (v.playing && v.pauseAt == v.position) {
    PauseHere(v, out, 0, pumped);
    return;
  }
  if (v.playing && !v.loop && v.position >= v.source.frames) End(slot, v);
}

void MixerAudio::PauseHere(AudioVoice& v, float* out, int frames, bool pumped) {
  StartTail(v);
  v.playing = false;
  v.pauseAt = -1;
  if (v.tail.active && frames > 0) RenderTail(v.tail, out, frames, pumped);
}

void MixerAudio::RenderTail(Tail& t, float* out, int frames, bool pumped) {
  int n = std::min(frames, fadeFrames_ - t.done);
  bool cut = false;  // the old sound ran out before the fade did
  for (int i = 0; i < n; ++i, ++t.done) {
    float g = t.gain * (1.0f - static_cast<float>(t.done + 1) / static_cast<float>(fadeFrames_));
    const float* f = nullptr;
    int channels = 2;
    if (StreamCursor* s = t.source.stream) {
      // Only frames still held in the ring (which a pumped render makes sure of).
      uint64_t read = s->readIndex();
      if (pumped && i == 0 && t.index + static_cast<uint64_t>(n) > read + static_cast<uint64_t>(s->Readable()))
        s->Fill();
      if (t.index < read || t.index >= read + static_cast<uint64_t>(s->Readable())) {
        cut = true;
        break;
      }
      f = s->FrameAt(t.index);
      channels = s->channels();
    } else {
      if (t.index >= static_cast<uint64_t>(t.source.frames)) {
        if (!t.loop || t.source.frames <= 0) {
          cut = true;
          break;
        }
        t.index = 0;
      }
      channels = t.source.channels;
      f = t.source.samples + t.index * static_cast<uint64_t>(channels);
    }
    out[2 * i] += f[0] * g;
    out[2 * i + 1] += f[channels - 1] * g;
    ++t.index;
  }
  if (cut || t.done >= fadeFrames_) t.active = false;
}

void MixerAudio::Render(float* out, int frames, bool pumped) {
  commands.Drain([this](const Command& c) { Apply(c); });
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));

  uint64_t oldestTail = lastBatch_ + 1;
  int kept = 0;
  for (int k = 0; k < activeCount_; ++k) {
    int slot = active_[static_cast<size_t>(k)];
    AudioVoice& v = voices_[static_cast<size_t>(slot)];
    if (v.tail.active) RenderTail(v.tail, out, frames, pumped);
    if (v.playing) RenderVoice(slot, v, out, frames, pumped);
    if (v.releasing && !v.playing && !v.tail.active) Free(slot, v);
    Report(slot, v);
    if (v.tail.active) oldestTail = std::min(oldestTail, v.tail.batch);
    if (v.playing || v.tail.active) {
      active_[static_cast<size_t>(kept++)] = static_cast<uint16_t>(slot);
    } else {
      v.listed = false;
    }
  }
  activeCount_ = kept;

  const float gain = masterGain.load(std::memory_order_relaxed);
  for (int i = 0; i < 2 * frames; ++i) out[i] = SoftClip(gain * out[i], Mixer::SOFT_CLIP_KNEE);
  framesRendered.fetch_add(frames, std::memory_order_release);
  appliedBatch.store(oldestTail - 1, std::memory_order_release);
}

}  // namespace platform::audio

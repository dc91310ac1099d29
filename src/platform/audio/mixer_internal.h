#pragma once
// Inside the mixer: the commands the game thread sends, what each side keeps of a voice, and
// what the audio thread reports back. Only mixer.cpp and mixer_render.cpp include this.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace platform::audio {

// What a voice reads: a resident clip's samples or a stream cursor's ring.
struct VoiceSource {
  const float* samples = nullptr;  // resident: interleaved, `channels` floats a frame
  int channels = 0;
  int64_t frames = 0;  // clip length at the mixer rate
  StreamCursor* stream = nullptr;
  bool empty() const { return samples == nullptr && stream == nullptr; }
  bool operator==(const VoiceSource&) const = default;
};

enum class CommandType : uint8_t {
  Locate,   // set the source and/or position, and whether it plays
  Halt,     // stop playing (pause or stop), maybe free the voice
  Params,   // volume, mute, loop, free at the end
  PauseAt,  // halt once the position reaches a frame
};

struct Command {
  CommandType type = CommandType::Params;
  uint16_t slot = 0;
  uint32_t generation = 0;  // of the voice's user; commands of a freed one are dropped
  uint32_t seq = 0;         // per voice, so the game knows when its requests have been taken
  uint64_t batch = 0;       // frame batch it belongs to
  // Locate
  bool setSource = false;
  VoiceSource source;
  int64_t position = -1;  // frames at the mixer rate; -1 keeps the current one
  bool play = false;
  // Halt
  bool rewind = false;   // back to 0 (stop)
  bool release = false;  // free the voice once faded out
  // PauseAt
  int64_t pauseAt = -1;  // frames at the mixer rate
  // Params
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool autoRelease = false;  // free the voice when the clip ends (one-shots)
};

// Single-producer single-consumer ring of commands. The producer's writes become visible
// only at Publish, which is what makes a frame's commands one batch.
class CommandRing {
 public:
  static constexpr uint64_t CAPACITY = 4096;
  CommandRing() : slots_(CAPACITY) {}
  uint64_t Free() const { return CAPACITY - (written_ - read_.load(std::memory_order_acquire)); }
  void Push(const Command& c) { slots_[written_++ % CAPACITY] = c; }
  void Publish() { published_.store(written_, std::memory_order_release); }
  // Consumer.
  template <typename F>
  void Drain(F&& apply) {
    uint64_t end = published_.load(std::memory_order_acquire);
    uint64_t at = read_.load(std::memory_order_relaxed);
    for (; at < end; ++at) apply(slots_[at % CAPACITY]);
    read_.store(at, std::memory_order_release);
  }

 private:
  std::vector<Command> slots_;
  uint64_t written_ = 0;  // producer only
  std::atomic<uint64_t> published_{0};
  std::atomic<uint64_t> read_{0};
};

// What the audio thread reports of a voice.
struct VoiceReport {
  std::atomic<int64_t> position{0};  // frames at the mixer rate
  std::atomic<bool> playing{false};
  std::atomic<uint32_t> appliedSeq{0};
  std::atomic<uint32_t> endSeq{0};  // appliedSeq when the clip last ended by itself
  std::atomic<uint32_t> ends{0};    // times the clip ended by itself
  std::atomic<bool> freed{false};   // released and silent: the game may reuse the slot
};

// The fading-out end of a sound that was paused, stopped or jumped away from.
struct Tail {
  VoiceSource source;
  uint64_t index = 0;  // resident: frame; stream: ring index
  uint64_t batch = 0;  // the batch whose command started it
  bool loop = false;
  int done = 0;       // frames of the fade rendered so far
  float gain = 0.0f;  // at the start of the fade
  bool active = false;
};

// The audio thread's voice.
struct AudioVoice {
  VoiceSource source;
  int64_t position = 0;  // frames at the mixer rate
  bool playing = false;
  bool loop = false;
  bool mute = false;
  bool autoRelease = false;
  bool releasing = false;
  float volume = 1.0f;
  float gain = 0.0f;     // applied now; ramps toward mute ? 0 : volume
  int64_t pauseAt = -1;  // position (frames) at which playback halts; -1: none
  Tail tail;
  uint32_t generation = 0;      // of the commands it follows
  uint32_t deadGeneration = 0;  // freed: commands up to this generation are stale
  bool listed = false;          // in MixerAudio::active
};

struct MixerAudio {
  explicit MixerAudio(int sampleRate);
  // pumped: called on the game thread (headless), so a stream that is behind is decoded here
  // and then rather than heard as a gap.
  void Render(float* out, int frames, bool pumped);

  CommandRing commands;
  std::array<VoiceReport, Mixer::MAX_VOICES> reports;
  std::atomic<uint64_t> appliedBatch{0};  // every batch up to this one is done with
  std::atomic<int64_t> framesRendered{0};
  std::atomic<int64_t> underruns{0};
  std::atomic<float> masterGain{1.0f};  // scales the sum before the soft clip

 private:
  void Apply(const Command& c);
  void List(int slot);
  void RenderVoice(int slot, AudioVoice& v, float* out, int frames, bool pumped);
  void RenderTail(Tail& t, float* out, int frames, bool pumped);
  void StartTail(AudioVoice& v);
  // Halts a voice whose position has reached its pauseAt, fading out over the rest of out.
  void PauseHere(AudioVoice& v, float* out, int frames, bool pumped);
  void End(int slot, AudioVoice& v);
  void Free(int slot, AudioVoice& v);
  void Report(int slot, const AudioVoice& v);
  float Target(const AudioVoice& v) const { return v.mute ? 0.0f : v.volume; }
  // Adds frames of a source scaled by a gain that moves toward target by fadeStep_ a frame.
  void MixRamp(const float* in, int channels, int frames, float* out, float& gain, float target);

  int fadeFrames_;
  float fadeStep_;  // gain change per frame when ramping
  uint64_t lastBatch_ = 0;
  std::array<AudioVoice, Mixer::MAX_VOICES> voices_;
  std::array<uint16_t, Mixer::MAX_VOICES> active_{};
  int activeCount_ = 0;
};

// The game thread's voice.
struct GameVoice {
  bool inUse = false;
  bool releasing = false;  // released or a one-shot: freed by the audio thread
  bool released = false;   // released by the game: its handles are dead
  uint32_t generation = 0;
  uint32_t sentSeq = 0;
  uint32_t locateSeq = 0;  // seq of the last command that set the position or playing
  uint32_t seenEnds = 0;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<const AudioPcm> pcm;   // resident clips
  std::shared_ptr<StreamCursor> cursor;  // streamed clips
  int64_t frames = 0;                    // clip length at the mixer rate
  int64_t position = 0;                  // what the game last asked for, frames
  bool playing = false;                  // same
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
};

// Something the audio thread may still read until a batch is done.
struct Retired {
  uint64_t batch = 0;
  std::shared_ptr<const AudioPcm> pcm;
  std::shared_ptr<StreamCursor> cursor;
};

struct MixerGame {
  std::array<GameVoice, Mixer::MAX_VOICES> voices;
  std::vector<int> freeSlots;
  std::vector<Command> pending;  // this frame's commands
  std::vector<Retired> retired;
  uint64_t openBatch = 1;
  std::thread::id thread;  // the game thread: the one that made the mixer
  bool warnedFull = false;
  bool warnedNoVoice = false;
};

}  // namespace platform::audio

#pragma once
// The mixer: voices of clips mixed into interleaved stereo float frames.
//
// Threads. Render runs on the audio thread (the device callback, or the frame itself when
// headless) and never allocates, locks or waits. Every other method belongs to the game
// thread. The game's calls become commands that CommitFrame publishes as one batch: the
// engine commits once its updates have run (before drawing) and again at the end of the frame
// for what the end adds (destroys, a new scene); Render applies a whole batch at the start of
// one buffer, so two voices started in the same updates start on the same sample, whether a
// device or the headless pump renders.
// What the audio thread reports back (positions, ends) comes through atomics.
//
// Clicks. Every start of a voice (from 0, from a position, an unpause, a jump, a one-shot)
// fades in over FADE_SECONDS; a pause (a scheduled one too), a stop or a jump while playing
// fades the old sound out over the same time, and volume changes ramp. The sum is soft-clipped
// above SOFT_CLIP_KNEE, so many loud voices never wrap.
#include "platform/audio/frame_carry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioClip;
class Mixer;

struct AudioPcm;

namespace audio {
struct MixerGame;
struct MixerAudio;
struct GameVoice;
struct Command;
class Streamer;
class StreamCursor;
}  // namespace audio

// The mixer the engine runs; AudioSources play through it. Without one installed, a spare
// mixer that nothing renders (sources stay silent).
Mixer& CurrentMixer();
// Installs the mixer CurrentMixer returns (null uninstalls it). Returns once no
// RenderCurrentMixer call is still using the mixer it replaces, so that one may be destroyed.
void SetCurrentMixer(Mixer* mixer);
// Audio thread (a device callback): renders the installed mixer, or silence without one.
// Safe against the mixer being uninstalled and destroyed meanwhile.
void RenderCurrentMixer(float* out, int frames);

// Refers to one voice of a mixer; goes stale once the voice is released and reused.
struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

class Mixer {
 public:
  static constexpr int MAX_VOICES = 256;
  static constexpr double FADE_SECONDS = 0.003;
  static constexpr float SOFT_CLIP_KNEE = 0.9f;  // |sample| past which the sum is bent

  explicit Mixer(int sampleRate = 48000);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  // Frames rendered since creation: the audio clock.
  int64_t framesRendered() const;
  // Times a streamed voice had no decoded frames ready (it plays silence meanwhile).
  int64_t underruns() const;
  // Game thread: voices set playing since creation (a play, an unpause, a one-shot).
  int64_t voicesStarted() const { return voicesStarted_; }

  // Audio thread: writes `frames` frames of interleaved stereo floats to out, after applying
  // the commands published so far. Called on the game thread (the headless pump, at the end
  // of a frame) it commits the frame first, and decodes any stream that is behind, so pumped
  // runs repeat sample for sample.
  void Render(float* out, int frames);

  // Game thread: publishes the commands so far as one batch and frees what the audio thread
  // no longer uses. The engine calls it after a frame's updates; a backend whose device
  // renders on its own thread calls it again from EndFrame.
  void CommitFrame();
  // Game thread, headless: commits, then renders `seconds` of audio and drops it. Fractions of
  // a frame carry over to the next call, so 30 frames of 1/30 s render exactly 1 s.
  void Advance(double seconds);

  // The gain of the whole mix, 0..1 (clamped); any thread. Takes effect at the next buffer.
  void SetMasterGain(float gain);
  float masterGain() const;

  // Voices (game thread). A handle that is stale or invalid is ignored by every call.
  VoiceHandle AcquireVoice();             // invalid when all are in use
  void ReleaseVoice(VoiceHandle& voice);  // fades out, frees it, clears the handle
  bool IsLive(VoiceHandle voice) const;
  // Sets the clip to play (null for none); stops the voice and puts it back at 0.
  void SetClip(VoiceHandle voice, std::shared_ptr<AudioClip> clip);
  void Play(VoiceHandle voice);  // from the current position; nothing when already playing
  void Pause(VoiceHandle voice);
  void Stop(VoiceHandle voice);  // and back to 0
  // Schedules the end of playback (a stop at a sample): the voice halts when its position
  // reaches the first sample at or after `seconds` of the clip, on that sample of the audio
  // clock, and fades out there as a pause does; the position stays there, so Time reads the end and Play goes on
  // from it. A pause, a stop, a new position or clip, or another PauseAt replaces it; a place already passed (not
  // looping) pauses at once.
  void PauseAt(VoiceHandle voice, double seconds);
  // Position in the clip's seconds, clamped to 0..length.
  void SetTime(VoiceHandle voice, double seconds);
  // volume is clamped to 0..1.
  void SetParams(VoiceHandle voice, float volume, bool mute, bool loop);
  // The position the audio thread has reached (or the one the game last asked for, until
  // the audio thread has taken the request), in the clip's seconds.
  double Time(VoiceHandle voice) const;
  bool IsPlaying(VoiceHandle voice) const;
  // Plays a clip once from its start on a voice of its own, freed when it ends.
  VoiceHandle PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, bool mute = false);

  // Voices in use (game side) and stream decoders alive; for tests and benchmarks.
  int voicesInUse() const;
  size_t streamsOpen() const;

 private:
  int64_t PositionFrames(int slot) const;
  bool PlayingNow(int slot) const;
  audio::GameVoice* Get(VoiceHandle voice);
  const audio::GameVoice* Get(VoiceHandle voice) const;
  void Send(int slot, audio::Command command, bool locates);
  void Retire(std::shared_ptr<const AudioPcm> pcm, std::shared_ptr<audio::StreamCursor> cursor);
  void Sync(int slot);  // takes in a clip's end that the audio thread reported
  void Reclaim();       // slots the audio thread has freed go back to the free list
  bool OpenCursor(int slot, int64_t position);

  int sampleRate_;
  int64_t voicesStarted_ = 0;
  std::vector<float> advanceBuffer_;  // headless output, dropped
  FrameCarry advanceCarry_;           // frames owed from earlier Advance calls
  std::unique_ptr<audio::MixerAudio> audio_;
  std::unique_ptr<audio::MixerGame> game_;
  std::unique_ptr<audio::Streamer> streamer_;
};

}  // namespace platform

#pragma once
// A component that plays a clip through the engine's mixer. Its position (`time`) is counted
// in samples on the audio clock, so what the game reads is what has been rendered. Calls take
// effect together at the end of the frame: two sources started in one frame start on the
// same sample. Disabling the source stops it (back to 0); destroying it frees its voices.
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

class AudioSource : public Component {
 public:
  // Starts playing from the current position whenever the source becomes active with a clip.
  bool playOnAwake = false;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops the source and puts it back at 0 with the new clip (null for none).
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Seconds into the clip, sample-exact; setting it clamps to 0..length and, while playing,
  // jumps there at once (a long clip decodes the new place before it plays on).
  double time() const;
  void SetTime(double seconds);
  bool isPlaying() const;

  float volume() const { return volume_; }  // 0..1
  void SetVolume(float volume);             // clamped to 0..1
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // From the current position; nothing when already playing or without a clip.
  void Play();
  // Keeps the position; Play goes on from it. One-shots play on.
  void Pause();
  // Pauses on the audio thread when playback reaches `seconds`, on that exact sample (see
  // Mixer::PauseAt), so a slice ends where it should whatever the frame rate.
  void PauseAt(double seconds);
  // Back to 0; one-shots stop too.
  void Stop();
  // Plays a clip once from its start on a voice of its own, over whatever else this source
  // plays, at volumeScale times the source's volume (clamped to 0..1) and with its mute.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  // The main voice, acquired on first need; invalid when every voice is taken.
  VoiceHandle Voice();
  void ApplyParams();
  void ReleaseAll();
  void StopOneShots();

  Mixer* mixer_ = nullptr;  // the mixer the voices belong to
  VoiceHandle voice_;
  std::vector<VoiceHandle> oneShots_;  // may have ended meanwhile
  std::vector<float> oneShotScales_;   // volumeScale of each one-shot
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
};

}  // namespace platform

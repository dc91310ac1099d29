/*
 * Drives mixer voices on behalf of a game object. The source keeps its own clip, volume, mute and
 * loop, and acquires a main voice only when one is needed; Voice() then copies that state onto it.
 * Setters store the value first and pass it on through ApplyParams, so they work before any voice
 * exists. One-shots get separate voices, tracked so that volume, mute and stopping reach them too.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

}  // namespace

// Returns the current voice while it is live, else acquires another and gives it the stored
// settings and clip. mixer_ is set even when no voice is free, so callers need to check only the
// handle.
VoiceHandle AudioSource::Voice() {
  if (mixer_ && mixer_->IsLive(voice_)) return voice_;
  Mixer& mixer = CurrentMixer();
  if (mixer_ != &mixer) {  // the handles belonged to another engine's mixer
    oneShots_.clear();
    oneShotScales_.clear();
  }
  mixer_ = &mixer;
  voice_ = mixer.AcquireVoice();
  if (voice_.valid()) {
    mixer.SetParams(voice_, volume_, mute_, loop_);
    if (clip_) mixer.SetClip(voice_, clip_);
  }
  return voice_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Stored first because Voice() reads clip_ when it sets up a new voice. Clearing the clip with
  // no live voice acquires nothing.
  clip_ = std::move(clip);
  if (mixer_ && mixer_->IsLive(voice_)) {
    mixer_->SetClip(voice_, clip_);
  } else if (clip_) {
    Voice();
  }
}

double AudioSource::time() const { return mixer_ ? mixer_->Time(voice_) : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (!clip_) return;
  VoiceHandle v = Voice();
  if (v.valid()) mixer_->SetTime(v, seconds);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(voice_); }

// Each one-shot's volume is worked out again from its own scale: at scale 0.5, a source volume of
// 0.8 gives 0.4, and lowering it to 0.5 gives 0.25. Keeping the scale lets a one-shot come back
// after the volume was 0.
void AudioSource::ApplyParams() {
  if (!mixer_) return;
  mixer_->SetParams(voice_, volume_, mute_, loop_);
  for (size_t i = 0; i < oneShots_.size(); ++i)
    mixer_->SetParams(oneShots_[i], Clamp01(oneShotScales_[i] * volume_), mute_, false);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  ApplyParams();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyParams();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  ApplyParams();
}

void AudioSource::Play() {
  if (!clip_) return;
  VoiceHandle v = Voice();
  if (v.valid()) mixer_->Play(v);
}

void AudioSource::Pause() {
  if (mixer_) mixer_->Pause(voice_);
}

void AudioSource::PauseAt(double seconds) {
  if (mixer_) mixer_->PauseAt(voice_, seconds);
}

void AudioSource::StopOneShots() {
  if (!mixer_) return;
  for (VoiceHandle& v : oneShots_) mixer_->ReleaseVoice(v);
  oneShots_.clear();
  oneShotScales_.clear();
}

// The main voice is stopped but kept for the next Play, while one-shot voices are released.
void AudioSource::Stop() {
  if (!mixer_) return;
  mixer_->Stop(voice_);
  StopOneShots();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  if (!mixer_) mixer_ = &CurrentMixer();
  // Forget the ones that have ended.
  for (size_t i = oneShots_.size(); i-- > 0;) {
    if (mixer_->IsLive(oneShots_[i])) continue;
    oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    oneShotScales_.erase(oneShotScales_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  float scale = Clamp01(volumeScale);
  VoiceHandle v = mixer_->PlayOneShot(std::move(clip), Clamp01(scale * volume_), mute_);
  if (!v.valid()) return;
  oneShots_.push_back(v);
  // The scale is stored without the source's volume, which ApplyParams multiplies in.
  oneShotScales_.push_back(scale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::ReleaseAll() {
  if (!mixer_) return;
  StopOneShots();
  mixer_->ReleaseVoice(voice_);
}

void AudioSource::OnDestroy() { ReleaseAll(); }

std::string AudioSource::DumpState() const {
  return nlohmann::json{{"clip", clip_ ? clip_->name() : std::string()},
                        {"time", time()},
                        {"isPlaying", isPlaying()},
                        {"volume", volume_}}
      .dump();
}

}  // namespace platform

#pragma once
// The configuration of one of the audio manager's two sources, as the "Audio" settings asset
// gives it. The engine's sources play clips at a volume, muted or not, looped or not; the
// routing and spatial members are kept as authoring data for a mixer that offers them.
#include <memory>
#include <string>

namespace platform {
class AudioClip;
class AudioSource;
class JsonNode;
class Resources;
}  // namespace platform

namespace Nib {

struct AudioSetting {
  std::shared_ptr<platform::AudioClip> audioClip;  // none by default
  std::string output;                              // mixer group name; none by default
  bool mute = false;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool playOnAwake = true;
  bool loop = false;
  int priority = 128;           // 0 (highest) to 256
  float volume = 1.0f;          // 0..1
  float pitch = 1.0f;           // playback speed factor
  float stereoPan = 0.0f;       // -1 left .. 1 right
  float spatialBlend = 0.0f;    // 0 flat .. 1 positional
  float preverbZoneMix = 1.0f;  // reverb zone mix, 0..1.1

  // Copies the setting onto a source, in the order clip, output, mute, the three bypasses,
  // play on awake, loop, priority, volume, pitch, stereo pan, spatial blend, reverb zone mix;
  // members the engine's source has no counterpart for are skipped.
  void ApplyTo(platform::AudioSource& source) const;

  // Reads a setting object of a settings asset: members it lacks keep their defaults; a member
  // of the wrong kind logs one error naming `where` and keeps its default. Clips are resource
  // paths ("" for none), loaded through `resources`.
  static AudioSetting FromJson(const platform::JsonNode& node, platform::Resources& resources,
                               const std::string& where);
};

}  // namespace Nib

/*
 * Reads one settings object into an AudioSetting and pushes the part a source can use onto that
 * source. FromJson begins with the default members and lets AssetReader overwrite those the object
 * gives. ApplyTo hands over the clip, mute, play on awake, loop and volume; the other members are
 * read and held but do not reach the source here.
 */
#include "nib/audio_setting.h"

#include "nib/asset_reader.h"
#include "platform/audio/audio_source.h"
#include "platform/resources/resources.h"

namespace Nib {

void AudioSetting::ApplyTo(platform::AudioSource& source) const {
  source.SetClip(audioClip);
  source.SetMute(mute);
  source.playOnAwake = playOnAwake;
  source.SetLoop(loop);
  source.SetVolume(volume);
}

AudioSetting AudioSetting::FromJson(const platform::JsonNode& node, platform::Resources& resources,
                                    const std::string& where) {
  AudioSetting s;
  if (!node.IsObject()) {
    // An absent node quietly gives the defaults; only one that is present with another kind is
    // logged.
    if (node.Exists()) AssetReader::Bad(where, "", "is not an object");
    return s;
  }
  std::string clip;
  AssetReader::String(node, "audioClip", clip, where);
  // An empty path means no clip, so the pointer stays null.
  if (!clip.empty()) s.audioClip = resources.LoadAudio(clip);
  AssetReader::String(node, "output", s.output, where);
  AssetReader::Bool(node, "mute", s.mute, where);
  AssetReader::Bool(node, "bypassEffects", s.bypassEffects, where);
  AssetReader::Bool(node, "bypassListenerEffects", s.bypassListenerEffects, where);
  AssetReader::Bool(node, "bypassReverbZones", s.bypassReverbZones, where);
  AssetReader::Bool(node, "playOnAwake", s.playOnAwake, where);
  AssetReader::Bool(node, "loop", s.loop, where);
  AssetReader::Int(node, "priority", s.priority, where);
  AssetReader::Float(node, "volume", s.volume, where);
  AssetReader::Float(node, "pitch", s.pitch, where);
  AssetReader::Float(node, "stereoPan", s.stereoPan, where);
  AssetReader::Float(node, "spatialBlend", s.spatialBlend, where);
  AssetReader::Float(node, "preverbZoneMix", s.preverbZoneMix, where);
  return s;
}

}  // namespace Nib

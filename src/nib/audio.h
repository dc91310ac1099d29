#pragma once
// Nib.Audio: the audio manager. A settings asset ("Audio") with singleton access: the list of
// sound effects played by key, and the settings of two process-wide sources, one for sound
// effects and one for background music, created when the manager is initialised (once, by the
// AudioInitiator of the first scene). Two switches, sound on and music on, live in the record
// Audio::Data of the file store and so survive restarts; applying one mutes its source and
// tells the AudioState / MusicState components, which mute their own sources.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nib/audio_info.h"
#include "nib/audio_list.h"
#include "nib/audio_setting.h"
#include "nib/event.h"
#include "nib/scriptable_singleton.h"
#include "nib/serializable.h"
#include "platform/core/object.h"

namespace platform {
class AudioSource;
struct SettingsAsset;
}  // namespace platform

namespace Nib {

class Audio : public ScriptableSingleton<Audio> {
 public:
  static constexpr std::string_view TYPE_NAME = "Nib.Audio";
  // The authoring folder of the asset.
  static constexpr std::string_view defaultResourcePath = "Assets/Nib/Audio/Resources/";

  // The persistent switches, in "(Nib.Audio+Data).ea".
  struct Data : Serializable<Data> {
    static constexpr std::string_view TYPE_NAME = "Nib.Audio+Data";
    bool enableMusic = true;
    bool enableSound = true;
    NIB_FIELDS(enableMusic, enableSound)
  };

  bool music = false;                // authoring flag; not read at run time
  std::vector<AudioInfo> audioList;  // searched in order by Play
  AudioSetting soundSetting;
  AudioSetting musicSetting;

  // Raised with the switch each time it is applied.
  static inline Event<bool> onSoundStateChanged;
  static inline Event<bool> onMusicStateChanged;

  // The two sources, created at initialisation; null before it (or once their engine is gone).
  static platform::AudioSource* soundEffect() { return soundEffect_.Get(); }
  static void SetSoundEffect(platform::AudioSource* source);
  static platform::AudioSource* backgroundMusic() { return backgroundMusic_.Get(); }
  static void SetBackgroundMusic(platform::AudioSource* source);

  // Plays the clip of the first list entry whose key is the member's name, once, on the sound
  // effect source at `volume` (overlapping earlier plays). Nothing when no entry has that key,
  // or before initialisation.
  static void Play(AudioList key, float volume);

  // Apply the stored switch: mute the source exactly when it is off, then raise the event.
  void LoadSoundState();
  void LoadMusicState();
  // Store the switch in Audio::Data, write the record to its file at once, then apply it.
  void ChangeSound(bool enabled);
  void ChangeMusic(bool enabled);
  void ToggleSound();
  void ToggleMusic();

  // A free text made into a key: letters, digits only ("Player's Hit!" -> "PlayerHit"), with
  // "_" in front when the text starts with a digit ("9 Lives" -> "_9Lives").
  static std::string GetKey(std::string_view input);

  // Logs the initialised line, creates "SOUND EFFECT" and "BACKGROUND MUSIC" with their
  // sources configured from the two settings, and keeps both across scene loads.
  void OnInitialized() override;

  // The asset from the running engine's resources; null (logged) when it is missing or is not
  // an "Audio" asset, and without an engine.
  static std::shared_ptr<Audio> LoadAsset(const std::string& resourceName);
  // The manager of a settings asset's data: "music", "audioList" ([{"key", "clip"}], clips
  // by resource path), "soundSetting", "musicSetting". `where` names it in error lines.
  static std::shared_ptr<Audio> FromAsset(const platform::SettingsAsset& asset, platform::Resources& resources,
                                          const std::string& where);

  // Forgets the asset, the initialisation and the sources, as a new run would start.
  static void Reset();

 private:
  static inline platform::Handle<platform::AudioSource> soundEffect_;
  static inline platform::Handle<platform::AudioSource> backgroundMusic_;
};

}  // namespace Nib

/*
 * Builds the audio manager from a settings asset, gives it two process-wide sources and plays
 * listed clips by key. Loading only fills the list and settings; the sources come into being at
 * initialisation, and until then playing does nothing. The sound and music switches live in the
 * stored Data record: a change is written there and saved first, then applied from the record to
 * the source and announced by an event. The sources are held in static handles, so the static
 * methods reach them without an instance.
 */
#include "nib/audio.h"

#include "nib/asset_reader.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"

namespace Nib {
namespace {

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A new source on a new kept object, configured before it wakes, so that a setting with a clip
// and play-on-awake starts playing.
platform::AudioSource* CreateSource(const char* objectName, const AudioSetting& setting) {
  auto* object = platform::GameObject::Create(objectName);
  object->SetActive(false);
  auto* source = object->AddComponent<platform::AudioSource>();
  setting.ApplyTo(*source);
  object->SetActive(true);
  return source;
}

}  // namespace

void Audio::SetSoundEffect(platform::AudioSource* source) { soundEffect_ = source; }
void Audio::SetBackgroundMusic(platform::AudioSource* source) { backgroundMusic_ = source; }

void Audio::Play(AudioList key, float volume) {
  Audio* manager = instance();
  if (!manager) return;
  std::string_view name = AudioListName(key);
  // A value outside the enum has an empty name. Stopping here keeps it from matching a list entry
  // whose key was left empty.
  if (name.empty()) return;
  for (const auto& info : manager->audioList) {
    if (info.key != name) continue;
    // The first entry with the key decides: even when it has no clip the search ends, so a later
    // duplicate is never played.
    if (auto* source = soundEffect(); source && info.clip) source->PlayOneShot(info.clip, volume);
    return;
  }
}

void Audio::LoadSoundState() {
  bool enabled = Data::instance().enableSound;
  if (auto* source = soundEffect()) source->SetMute(!enabled);
  // Raised even when there is no source, since listeners mute their own sources.
  onSoundStateChanged.Raise(enabled);
}

void Audio::LoadMusicState() {
  bool enabled = Data::instance().enableMusic;
  if (auto* source = backgroundMusic()) source->SetMute(!enabled);
  onMusicStateChanged.Raise(enabled);
}

void Audio::ChangeSound(bool enabled) {
  // The order matters: LoadSoundState takes the switch from the record, not from a parameter, so
  // the field must be set before it is called. Saving comes before the event, so handlers run
  // after the save.
  Data::instance().enableSound = enabled;
  Data::Save();
  LoadSoundState();
}

void Audio::ChangeMusic(bool enabled) {
  Data::instance().enableMusic = enabled;
  Data::Save();
  LoadMusicState();
}

// Flips the stored switch, not the source's mute state, so it works before the sources exist.
void Audio::ToggleSound() { ChangeSound(!Data::instance().enableSound); }
void Audio::ToggleMusic() { ChangeMusic(!Data::instance().enableMusic); }

std::string Audio::GetKey(std::string_view input) {
  bool leadingDigit = !input.empty() && input[0] >= '0' && input[0] <= '9';
  // Every character is judged on the text as given: kept when it is an ASCII letter or digit
  // (a space goes with the others below), except an "s" right after a quote.
  std::string out;
  // One more than the input, for the "_" before a leading digit.
  out.reserve(input.size() + 1);
  if (leadingDigit) out += '_';
  for (size_t i = 0; i < input.size(); i++) {
    // Unsigned, so the bytes of a multi-byte UTF-8 character are 0x80 or more and fall out as
    // neither letter nor digit.
    auto c = static_cast<unsigned char>(input[i]);
    if (!IsAsciiLetterOrDigit(c)) continue;
    // Looks back in the input, not in out, because the quote itself was dropped. "Boss's 2nd"
    // gives "Boss2nd": the quote, the s after it and the space go.
    bool afterQuote = i > 0 && (input[i - 1] == '\'' || input[i - 1] == '"');
    if ((c == 's' || c == 'S') && afterQuote) continue;
    out += static_cast<char>(c);
  }
  return out;
}

void Audio::OnInitialized() {
  ScriptableSingleton<Audio>::OnInitialized();
  auto* sound = CreateSource("SOUND EFFECT", soundSetting);
  auto* musicSource = CreateSource("BACKGROUND MUSIC", musicSetting);
  SetSoundEffect(sound);
  SetBackgroundMusic(musicSource);
  // Both objects must outlive the scene that was loaded at initialisation, or later scenes would
  // have no sources.
  platform::GameObject::DontDestroyOnLoad(musicSource->gameObject());
  platform::GameObject::DontDestroyOnLoad(sound->gameObject());
}

std::shared_ptr<Audio> Audio::LoadAsset(const std::string& resourceName) {
  // Checked first because the resources belong to the running engine.
  if (!platform::Engine::HasCurrent()) return nullptr;
  auto& resources = platform::Resources::Get();
  auto asset = resources.LoadSettingsAsset(resourceName);
  if (!asset) return nullptr;  // the resources logged why
  auto manager = FromAsset(*asset, resources, resourceName);
  // FromAsset leaves the name unset; it gets `where` only for its error lines.
  if (manager) manager->name = resourceName;
  return manager;
}

std::shared_ptr<Audio> Audio::FromAsset(const platform::SettingsAsset& asset, platform::Resources& resources,
                                        const std::string& where) {
  if (asset.type != ShortTypeName(TYPE_NAME)) {
    platform::Log::Error("Nib", "{}: the settings asset is of type \"{}\", not \"Audio\"", where, asset.type);
    return nullptr;
  }
  auto manager = std::make_shared<Audio>();
  const auto& data = asset.data;
  AssetReader::Bool(data, "music", manager->music, where);
  auto list = data["audioList"];
  if (list.Exists() && !list.IsArray()) AssetReader::Bad(where, "audioList", "is not an array");
  for (size_t i = 0; i < list.Count(); i++) {
    auto entry = list[i];
    // i is the position in the asset, not in audioList: if entry 1 is skipped, entry 2 is stored
    // at index 1 but still reported as audioList[2].
    std::string at = where + ": audioList[" + std::to_string(i) + "]";
    if (!entry.IsObject()) {
      AssetReader::Bad(at, "", "is not an object");
      continue;
    }
    AudioInfo info;
    AssetReader::String(entry, "key", info.key, at);
    std::string clip;
    AssetReader::String(entry, "clip", clip, at);
    if (!clip.empty()) info.clip = resources.LoadAudio(clip);
    // An entry without a key or clip is added too; Play then finds nothing to play for it.
    manager->audioList.push_back(std::move(info));
  }
  manager->soundSetting = AudioSetting::FromJson(data["soundSetting"], resources, where + ": soundSetting");
  manager->musicSetting = AudioSetting::FromJson(data["musicSetting"], resources, where + ": musicSetting");
  return manager;
}

// Clears the handles after the base class's reset; this body destroys no source object itself.
void Audio::Reset() {
  ScriptableSingleton<Audio>::Reset();
  soundEffect_ = nullptr;
  backgroundMusic_ = nullptr;
}

}  // namespace Nib

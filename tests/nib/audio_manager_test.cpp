// The audio manager in a headless engine: the asset, initialisation once, Play by key, the
// sound and music switches with their listeners, and the initiator object.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nib/audio.h"
#include "nib/audio_initiator.h"
#include "nib/audio_state.h"
#include "nib/music_state.h"
#include "nib_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/resources/resources.h"

namespace {

using Nib::Audio;
using Nib::AudioList;

// A mono 16-bit WAV of a quiet tone, `seconds` long.
void WriteWav(const std::filesystem::path& path, double seconds) {
  const int rate = 48000;
  // For 0.1 s this gives 4800 frames, which at two bytes each are 9600 bytes of sample data.
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::string bytes;
  // Writes the bytes lowest first, as WAV requires, whatever the byte order of the host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    for (int i = 0; i < 2; i++) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  bytes += "RIFF";
  // The RIFF size leaves out its own eight-byte header. The 36 is made up of "WAVE" (4), the
  // format chunk (8 + 16) and the header of the data chunk (8). The 0.1 s file gets 36 + 9600 =
  // 9636.
  u32(36 + frames * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second: the rate times the two bytes of a mono 16-bit frame.
  u32(rate * 2);
  u16(2);
  u16(16);
  bytes += "data";
  u32(frames * 2);
  // A square wave of 64 samples per period, 750 Hz at this rate. The cast turns -1000 into 64536,
  // its two's complement pattern, so the unsigned writer stores the right bits.
  for (uint32_t i = 0; i < frames; i++) u16(static_cast<uint16_t>(i % 64 < 32 ? 1000 : -1000));
  std::filesystem::create_directories(path.parent_path());
  nibtest::WriteBytes(path, bytes);
}

// The two entries for Prism3D_Blue_down have clips of different length, so a test can tell by the
// time a voice ends which one was played. Prism3D_Blue_up names a file that SetUp does not write.
constexpr const char* ASSET = R"({
  "type": "Audio",
  "data": {
    "music": true,
    "audioList": [
      {"key": "Prism3D_Blue_left", "clip": "Sounds/short"},
      {"key": "Prism3D_Blue_down", "clip": "Sounds/short"},
      {"key": "Prism3D_Blue_down", "clip": "Sounds/long"},
      {"key": "Prism3D_Blue_up", "clip": "Sounds/missing"}
    ],
    "soundSetting": {"audioClip": "", "playOnAwake": false, "volume": 0.5},
    "musicSetting": {"audioClip": "Sounds/long", "playOnAwake": true, "loop": true, "volume": 0.8}
  }
})";

class AudioManager : public nibtest::StoreTest {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nib_audio_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    resources_ = pattern;
    WriteWav(resources_ / "Sounds/short.wav", 0.1);
    WriteWav(resources_ / "Sounds/long.wav", 2.0);
    nibtest::WriteBytes(resources_ / "Audio.asset.json", ASSET);
    resourceDir_ = resources_.string();
    // Audio and its switches live in process-wide state. Without these resets a test would see the
    // asset and settings of the one before it.
    Audio::Reset();
    Audio::Data::ResetInstance();
    StoreTest::SetUp();
  }
  void TearDown() override {
    Audio::Reset();
    Audio::Data::ResetInstance();
    StoreTest::TearDown();
    // Removed last, after the audio state and the base fixture have let go of the files in it.
    std::filesystem::remove_all(resources_);
  }
  // A new run of the game on the same data directory.
  void NextRun() {
    // Both instances in memory are dropped, so the switches seen afterwards can only have come
    // from the data directory.
    Audio::Reset();
    Audio::Data::ResetInstance();
    Restart();
  }
  // Counts the voices of the whole mixer, background music included, so tests compare against a
  // base value taken beforehand.
  int Voices() { return harness().engine().mixer().voicesInUse(); }
  static int CountRoots(const std::string& name) {
    int n = 0;
    for (auto* root : platform::Engine::Current().roots()) n += root->name == name ? 1 : 0;
    return n;
  }

  std::filesystem::path resources_;
};

TEST_F(AudioManager, ReadsTheAsset) {
  Audio* audio = Audio::instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->name, "Audio");
  EXPECT_TRUE(audio->music);
  // The entry whose clip is missing still counts: it stays in the list with a null clip.
  ASSERT_EQ(audio->audioList.size(), 4u);
  EXPECT_EQ(audio->audioList[2].key, "Prism3D_Blue_down");
  EXPECT_NE(audio->audioList[2].clip, nullptr);
  EXPECT_EQ(audio->audioList[3].clip, nullptr);  // missing file: logged by the resources
  EXPECT_EQ(audio->soundSetting.volume, 0.5f);
  EXPECT_FALSE(audio->soundSetting.playOnAwake);
  EXPECT_EQ(audio->soundSetting.priority, 128);  // absent members keep their defaults
  EXPECT_TRUE(audio->musicSetting.loop);
  EXPECT_NE(audio->musicSetting.audioClip, nullptr);
  EXPECT_EQ(Audio::instance(), audio);  // loaded once
}

TEST_F(AudioManager, MissingAssetIsTriedAgainOnEveryAccess) {
  std::filesystem::remove(resources_ / "Audio.asset.json");
  EXPECT_EQ(Audio::instance(), nullptr);
  // An Init without an asset must not mark the manager as initialised, or the Init further down
  // would have no effect.
  Audio::Init();  // nothing to initialise yet
  EXPECT_FALSE(Audio::IsInitialized());
  // Must return quietly although there is no asset to look the key up in.
  Audio::Play(AudioList::Prism3D_Blue_left, 1.0f);

  nibtest::WriteBytes(resources_ / "Audio.asset.json", ASSET);
  platform::Resources::Get().UnloadUnused();  // the resources forget the failed load
  ASSERT_NE(Audio::instance(), nullptr);
  Audio::Init();
  EXPECT_TRUE(Audio::IsInitialized());
}

TEST_F(AudioManager, AssetOfAnotherTypeIsRefused) {
  nibtest::WriteBytes(resources_ / "Audio.asset.json", R"({"type":"Device","data":{}})");
  nibtest::LogCapture log;
  EXPECT_EQ(Audio::instance(), nullptr);
  EXPECT_EQ(log.Count(spdlog::level::err, "not \"Audio\""), 1);
}

TEST_F(AudioManager, BadMembersAreLoggedAndKeepTheirDefaults) {
  // Mixes wrong types with valid members to show that one bad value does not cost its neighbours:
  // loop is still read after volume and priority are refused.
  nibtest::WriteBytes(resources_ / "Audio.asset.json", R"({"type":"Audio","data":{
      "music": 1,
      "audioList": [7, {"key": 5, "clip": "Sounds/short"}, {"key": "stray_echo"}],
      "soundSetting": [],
      "musicSetting": {"volume": "loud", "priority": 2.5, "loop": true}}})");
  nibtest::LogCapture log;
  Audio* audio = Audio::instance();
  ASSERT_NE(audio, nullptr);
  // A number is not accepted as a boolean, so the switch keeps its default of false.
  EXPECT_FALSE(audio->music);
  // The bare 7 is skipped, so the entries move up and index 0 below is the second element of the
  // JSON array.
  ASSERT_EQ(audio->audioList.size(), 2u);
  // A key of the wrong type leaves the key empty, but the clip of the same entry is still loaded.
  EXPECT_EQ(audio->audioList[0].key, "");
  EXPECT_NE(audio->audioList[0].clip, nullptr);
  EXPECT_EQ(audio->audioList[1].key, "stray_echo");
  EXPECT_EQ(audio->audioList[1].clip, nullptr);
  EXPECT_EQ(audio->musicSetting.volume, 1.0f);
  EXPECT_EQ(audio->musicSetting.priority, 128);
  EXPECT_TRUE(audio->musicSetting.loop);
  EXPECT_TRUE(audio->soundSetting.playOnAwake);
  // The missing clip of the stray_echo entry is not among them: an absent member is no error.
  EXPECT_EQ(log.Errors(), 6);  // music, entry 0, key of entry 1, soundSetting, volume, priority
  Audio::Init();
  Audio::Play(AudioList::stray_echo, 1.0f);  // an entry without a clip plays nothing
}

TEST_F(AudioManager, InitTwiceLogsOnceAndCreatesTheSourcesOnce) {
  nibtest::LogCapture log;
  Audio::Init();
  Audio::Init();
  EXPECT_EQ(log.Count(spdlog::level::info, "<color=#0000ffff>----------Audio---------- Initialized</color>"), 1);
  EXPECT_EQ(CountRoots("SOUND EFFECT"), 1);
  EXPECT_EQ(CountRoots("BACKGROUND MUSIC"), 1);

  platform::AudioSource* sound = Audio::soundEffect();
  platform::AudioSource* musicSource = Audio::backgroundMusic();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(musicSource, nullptr);
  EXPECT_EQ(sound->gameObject()->name, "SOUND EFFECT");
  // Scene id -1 means the object belongs to no scene, which is what lets the sources outlive a
  // change of scene.
  EXPECT_EQ(sound->gameObject()->sceneId(), -1);
  EXPECT_EQ(musicSource->gameObject()->sceneId(), -1);
  EXPECT_EQ(sound->volume(), 0.5f);
  // An empty clip name in the asset gives no clip.
  EXPECT_EQ(sound->clip(), nullptr);
  EXPECT_FLOAT_EQ(musicSource->volume(), 0.8f);
  EXPECT_TRUE(musicSource->loop());
  harness().Frames(2);
  EXPECT_TRUE(musicSource->isPlaying());  // its setting has a clip and plays on awake
}

TEST_F(AudioManager, PlayUsesTheFirstEntryOfTheKey) {
  // Played before the base is measured, so a voice started here by mistake must not be hidden: the
  // return to the base after the short clips end would then fail.
  Audio::Play(AudioList::Prism3D_Blue_left, 1.0f);  // before initialisation: nothing
  Audio::Init();
  harness().Frames(1);
  // The background music already plays and loops after Init, so the base is not zero.
  const int base = Voices();

  Audio::Play(AudioList::Prism3D_Blue_left, 1.0f);
  Audio::Play(AudioList::Prism3D_Blue_left, 0.5f);  // overlapping plays
  EXPECT_EQ(Voices(), base + 2);
  // Half a second is longer than the short clip (0.1 s) and shorter than the long one (2 s). The
  // count falls back to the base only if short clips were played.
  harness().Seconds(0.5);
  EXPECT_EQ(Voices(), base);  // both short clips ended

  // Two entries carry this key: the first (short) clip plays, not the second (long) one.
  Audio::Play(AudioList::Prism3D_Blue_down, 1.0f);
  EXPECT_EQ(Voices(), base + 1);
  harness().Seconds(0.5);
  EXPECT_EQ(Voices(), base);

  // Capturing starts here so that the count covers just the three plays below. Unknown keys and
  // entries without a clip are ignored without an error.
  nibtest::LogCapture log;
  Audio::Play(AudioList::Prism3D_Blue_up, 1.0f);    // its clip is missing
  Audio::Play(AudioList::stray_echo, 1.0f);         // no entry has this key
  Audio::Play(static_cast<AudioList>(1000), 1.0f);  // not a member
  EXPECT_EQ(Voices(), base);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AudioManager, SwitchesMuteTheirSourcesAndPersist) {
  Audio::Init();
  Audio* audio = Audio::instance();
  auto* fx = platform::GameObject::Create("fx");
  auto* fxSource = fx->AddComponent<platform::AudioSource>();
  fx->AddComponent<Nib::AudioState>();
  std::vector<bool> told;
  // The listener list is static and the lambda refers to a local vector, so the listener has to be
  // removed by its id before the test returns. Otherwise a later switch would write to a dead
  // vector.
  int id = Audio::onSoundStateChanged.Add([&told](bool on) { told.push_back(on); });

  audio->ChangeSound(false);
  EXPECT_FALSE(Audio::Data::instance().enableSound);
  EXPECT_TRUE(Audio::soundEffect()->mute());
  EXPECT_TRUE(fxSource->mute());
  audio->ToggleSound();
  EXPECT_TRUE(Audio::Data::instance().enableSound);
  EXPECT_FALSE(Audio::soundEffect()->mute());
  EXPECT_FALSE(fxSource->mute());
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  Audio::onSoundStateChanged.Remove(id);

  // A disabled AudioState no longer listens.
  fx->GetComponent<Nib::AudioState>()->SetEnabled(false);
  // The sound is on at this point, so the source starts unmuted and stays that way, although the
  // switch itself goes off and is what gets saved below.
  audio->ChangeSound(false);
  EXPECT_FALSE(fxSource->mute());

  audio->ToggleMusic();
  EXPECT_TRUE(Audio::backgroundMusic()->mute());
  Quit();  // the store writes the switches back
  // Both are false: sound was last set off through ChangeSound, and music was toggled once from
  // its default of on.
  EXPECT_EQ(nibtest::ReadBytes(PathOf("(Nib.Audio+Data).ea")), R"({"enableMusic":false,"enableSound":false})");

  NextRun();
  EXPECT_FALSE(Audio::Data::instance().enableMusic);
  EXPECT_FALSE(Audio::Data::instance().enableSound);
}

TEST_F(AudioManager, FirstStartHasBothSwitchesOn) {
  const auto& data = Audio::Data::instance();
  EXPECT_TRUE(data.enableMusic);
  EXPECT_TRUE(data.enableSound);
  // Nothing was saved explicitly. The first access to the switches alone creates the file with the
  // defaults.
  EXPECT_EQ(nibtest::ReadBytes(PathOf("(Nib.Audio+Data).ea")), R"({"enableMusic":true,"enableSound":true})");
}

TEST_F(AudioManager, MusicStateFollowsTheMusicSwitch) {
  Audio::Init();
  Audio* audio = Audio::instance();
  // The clip loops so that its 2 s length cannot end a source during the test. The component is
  // enabled or disabled before a frame runs, so a disabled one has not yet started when the switch
  // changes.
  auto makeMusic = [](const char* name, bool enabled) {
    auto* object = platform::GameObject::Create(name);
    auto* source = object->AddComponent<platform::AudioSource>();
    source->SetClip(platform::Resources::Get().LoadAudio("Sounds/long"));
    source->SetLoop(true);
    source->Play();
    object->AddComponent<Nib::MusicState>()->SetEnabled(enabled);
    return source;
  };
  platform::AudioSource* playing = makeMusic("playing", true);
  platform::AudioSource* asleep = makeMusic("asleep", false);
  harness().Frames(1);
  EXPECT_FALSE(playing->mute());

  audio->ChangeMusic(false);
  EXPECT_TRUE(playing->mute());  // at once, while it plays
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_FALSE(asleep->mute());  // not listening while disabled

  // Enabled later, it starts and brings itself (and every listener) in line.
  asleep->gameObject()->GetComponent<Nib::MusicState>()->SetEnabled(true);
  harness().Frames(1);
  EXPECT_TRUE(asleep->mute());

  // A music source entering a scene with the switch off is muted when its scene starts.
  platform::AudioSource* later = makeMusic("later", true);
  // Adding the component does not apply the switch. That happens when it starts, in the frame run
  // next.
  EXPECT_FALSE(later->mute());
  harness().Frames(1);
  EXPECT_TRUE(later->mute());
  audio->ChangeMusic(true);
  EXPECT_FALSE(playing->mute());
  EXPECT_FALSE(later->mute());
}

// Two scenes that both carry an initiator, as a designer may place one in each.
void InitiatorScene() { platform::GameObject::Create("initiator")->AddComponent<Nib::AudioInitiator>(); }
// Registers the scenes during static initialisation, so the test can open them by these names.
const platform::SceneRegistration sceneA("NibInitiatorA", &InitiatorScene);
const platform::SceneRegistration sceneB("NibInitiatorB", &InitiatorScene);

TEST_F(AudioManager, OneInitiatorSurvivesAndInitialisesOnce) {
  nibtest::LogCapture log;
  harness().Open("NibInitiatorA");
  harness().Frames(1);
  // Kept to compare with the instance after the second scene opens: it must be the same object,
  // not a replacement of the same kind.
  auto* first = Nib::AudioInitiator::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Audio::IsInitialized());

  harness().Open("NibInitiatorB");
  harness().Frames(2);
  EXPECT_EQ(Nib::AudioInitiator::instance(), first);
  EXPECT_EQ(CountRoots("initiator"), 1);  // the second one destroyed its own object
  EXPECT_EQ(first->gameObject()->sceneId(), -1);
  EXPECT_EQ(CountRoots("SOUND EFFECT"), 1);
  // The initiator of the second scene must not run the initialisation again, so the message
  // appears once over both scenes.
  EXPECT_EQ(log.Count(spdlog::level::info, "----------Audio---------- Initialized"), 1);
}

// The asset generated for the game: every voice sample member finds its clip.
class GeneratedAudio : public nibtest::StoreTest {
 protected:
  // Sets no resource folder of its own, unlike the fixture above, so the asset comes from the
  // default one.
  void SetUp() override {
    Audio::Reset();
    StoreTest::SetUp();
  }
  void TearDown() override {
    Audio::Reset();
    StoreTest::TearDown();
  }
};

TEST_F(GeneratedAudio, EveryVoiceMemberFindsItsClip) {
  Audio* audio = Audio::instance();
  ASSERT_NE(audio, nullptr) << "no Audio asset in " << platform::DefaultResourceDir();
  // Voice keys fill the start of the list, four directions for each character. The music keys
  // after them are not checked here.
  for (int v = 0; v < 4 * Nib::AUDIO_VOICE_CHARACTERS; v++) {
    std::string_view name = Nib::AudioListName(static_cast<AudioList>(v));
    auto it = std::find_if(audio->audioList.begin(), audio->audioList.end(),
                           [&](const Nib::AudioInfo& info) { return info.key == name; });
    // Has to stop the test on failure, because the next line dereferences the iterator.
    ASSERT_NE(it, audio->audioList.end()) << name;
    EXPECT_NE(it->clip, nullptr) << name;
  }
}

}  // namespace

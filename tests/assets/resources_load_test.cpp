// Every resource the game loads exists under the generated folder and loads through the
// engine's own loaders without a logged problem.
#include "assets/asset_support.h"
#include "charts/icon_lookup.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animation_set.h"
#include "platform/audio/audio_clip.h"
#include "platform/harness/scene_harness.h"
#include "platform/log_capture.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace assets_test;
using hymnal::GameConfig;
namespace Paths = hymnal::SongResources;

// Loads resources through the engine's loaders and fails on a missing result, a bad property or a
// logged problem. Each test gets a new fixture, hence its own harness and log capture. Loads go
// through the shared `res` reference, and a test closes by requiring Errors() to be zero, so a
// loader that returns an object but logs a warning still fails it. One test walks the manifest and
// picks a loader by kind; the others build their paths from the GameConfig lists, SongResources
// and fixed names, with ExpectStates following a template to its animation frames.
class ResourcesLoad : public ::testing::Test {
 protected:
  platform::SceneHarness harness{{.resourceDir = ResourceDir().string()}};
  // Refers into the harness's engine, so it must be declared after `harness`: members are built in
  // declaration order and destroyed in reverse.
  platform::Resources& res = harness.engine().resources();
  platform::testing::LogCapture log;

  // rfind with position 0 is a starts-with test: a line beginning "error" or "warning" counts, one
  // with the word further in does not. The match is case-sensitive.
  int Errors() const {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.rfind("error", 0) == 0 || line.rfind("warning", 0) == 0) ++n;
    return n;
  }

  // The animation set of a template, checked to have every named state with its frames.
  void ExpectStates(const std::string& templatePath, const std::vector<std::string>& names) {
    auto tpl = res.LoadTemplate(templatePath);
    // A fatal assertion returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_NE(tpl, nullptr) << templatePath;
    auto set = tpl->FindAnimationSet();
    ASSERT_NE(set, nullptr) << templatePath;
    for (const auto& n : names) {
      const platform::AnimationState* st = set->Find(n);
      // Fatal, because the state is dereferenced next. The frame check below is not, so one run
      // reports each null frame of a state.
      ASSERT_NE(st, nullptr) << templatePath << " lacks state " << n;
      ASSERT_FALSE(st->frames.empty()) << templatePath << " " << n;
      for (const auto& f : st->frames) EXPECT_NE(f, nullptr) << templatePath << " " << n;
    }
  }
};

TEST_F(ResourcesLoad, EveryManifestEntryLoadsThroughItsKind) {
  auto entries = Manifest();
  // Without this floor an empty or cut-off manifest would pass, since the loop would have little
  // or nothing to check.
  ASSERT_GT(entries.size(), 300u);
  for (const auto& e : entries) {
    // Names the entry in any failure below. A failed ASSERT ends the whole test, leaving later
    // entries unchecked, while a failed EXPECT lets the loop go on.
    SCOPED_TRACE(e.path + " (" + e.kind + ")");
    if (e.kind == "text") {
      auto text = res.LoadText(e.path);
      ASSERT_NE(text, nullptr);
      // Text entries must all be JSON. accept() checks syntax only and returns false on bad input
      // instead of throwing.
      EXPECT_TRUE(nlohmann::json::accept(*text));
    } else if (e.kind == "audio") {
      auto clip = res.LoadAudio(e.path);
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(clip->length(), 0.05);
    } else if (e.kind == "sprite") {
      EXPECT_NE(res.LoadSprite(e.path), nullptr);
    } else if (e.kind == "sheet") {
      EXPECT_FALSE(res.LoadSheet(e.path).empty());
    } else if (e.kind == "prefab") {
      EXPECT_NE(res.LoadTemplate(e.path), nullptr);
    } else if (e.kind == "anim") {
      auto set = res.LoadAnimationSet(e.path);
      ASSERT_NE(set, nullptr);
      // Only null frames fail here; a state with no frames passes, unlike in ExpectStates.
      for (const auto& st : set->states)
        for (const auto& f : st.frames) EXPECT_NE(f, nullptr) << st.name;
    } else if (e.kind == "asset") {
      auto asset = res.LoadSettingsAsset(e.path);
      ASSERT_NE(asset, nullptr);
      // The asset's type must equal the manifest path it was loaded by.
      EXPECT_EQ(asset->type, e.path);
    } else if (e.kind == "font") {
      EXPECT_FALSE(res.FontPath(e.path).empty());
    } else {
      // Keeps a newly added kind from passing unchecked: it needs its own branch above.
      ADD_FAILURE() << "unknown kind";
    }
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesLoad, EveryModHasItsChartTracksAndCharacters) {
  // The index matters, not just the name: haveBgMusic and listChar are read at the same position
  // as listSong, so the lists must stay aligned.
  for (size_t i = 0; i < GameConfig::listSong.size(); ++i) {
    const std::string& mod = GameConfig::listSong[i];
    SCOPED_TRACE(mod);
    EXPECT_NE(res.LoadText(Paths::ChartPath(mod)), nullptr);
    EXPECT_NE(res.LoadAudio(Paths::VoiceTrackPath(mod)), nullptr);
    if (GameConfig::haveBgMusic[i]) {
      EXPECT_NE(res.LoadAudio(Paths::BgTrackPath(mod)), nullptr);
    }
    // The crowd capture's own chart and track.
    if (i < 5) {
      // The same path is asked for as text and as audio, so the chart and the track share a name
      // and the loader called tells them apart. This holds for indices 0 to 4; later songs use the
      // Data and Musics folders.
      EXPECT_NE(res.LoadText(Paths::CaptureMusicPath(mod)), nullptr);
      EXPECT_NE(res.LoadAudio(Paths::CaptureMusicPath(mod)), nullptr);
      EXPECT_NE(res.LoadTemplate(Paths::CrowdCharacterPath(GameConfig::listChar[i])), nullptr);
    } else {
      EXPECT_NE(res.LoadText("Prefabs/Data/" + mod), nullptr);
      EXPECT_NE(res.LoadAudio("Prefabs/Musics/" + mod), nullptr);
    }
  }
  EXPECT_NE(res.LoadTemplate(Paths::CrowdCharacterPath("Boyfriend")), nullptr);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesLoad, CharactersHaveEveryPoseAndAnIcon) {
  // The set merges three lists, so a character found in several of them is checked once.
  std::set<std::string> keys(GameConfig::listChar.begin(), GameConfig::listChar.end());
  keys.insert(GameConfig::listBfChar.begin(), GameConfig::listBfChar.end());
  keys.insert(GameConfig::listCharToSwap.begin(), GameConfig::listCharToSwap.end());
  // States 0 to 3 each have a " bf" partner; "4" and "idle" have none.
  std::vector<std::string> states = {"idle", "0", "1", "2", "3", "4", "0 bf", "1 bf", "2 bf", "3 bf"};
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    ExpectStates(Paths::CharacterPath(key), states);
    // The scenes name figures by the template's name.
    EXPECT_EQ(res.LoadTemplate(Paths::CharacterPath(key))->name, key);
    EXPECT_NE(hymnal::GameUtils::LoadIcon(key), nullptr);
  }
  ExpectStates(Paths::CrowdCharacterPath("Boyfriend"), states);
  EXPECT_NE(hymnal::GameUtils::LoadIcon("Boyfriend"), nullptr);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesLoad, SkinsEffectsAndBackgroundsCoverEveryIndex) {
  std::vector<std::string> notes, effects;
  for (int s = 0; s < GameConfig::NoteSkin; ++s)
    for (int l = 0; l < 4; ++l) {
      // Skin 2, lane 1 gives base "2 1", hence "Note2 1", "Note2 1 click" and "Tail2 1". That is
      // three states a lane and twelve a skin, and the single spaces are part of the names.
      std::string base = std::to_string(s) + " " + std::to_string(l);
      notes.push_back("Note" + base);
      notes.push_back("Note" + base + " click");
      notes.push_back("Tail" + base);
    }
  for (int n = 0; n < GameConfig::EffectSkin; ++n)
    for (int l = 0; l < 4; ++l) effects.push_back("effect" + std::to_string(n) + " " + std::to_string(l));
  ExpectStates(Paths::NOTE_SKIN_TEMPLATE, notes);
  ExpectStates(Paths::EFFECT_TEMPLATE, effects);
  for (int n = 0; n < GameConfig::BgSkin; ++n) {
    auto tpl = res.LoadTemplate(Paths::BackgroundTemplatePath(n));
    ASSERT_NE(tpl, nullptr) << n;
    EXPECT_GE(tpl->root.children.size(), 2u) << "layered";
    // Looks at the root's direct children only, each of which must carry a sprite itself.
    for (const auto& layer : tpl->root.children) EXPECT_NE(layer.sprite, nullptr);
    EXPECT_NE(res.LoadSprite(Paths::BackgroundSpritePath(n)), nullptr) << n;
  }
  ExpectStates("Prefabs/UI/GrabButton", {"Normal", "Pressed"});
  ExpectStates("Prefabs/UI/Prize", {"Idle", "Get reward"});
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesLoad, SettingsAssetsHoldEverySoundAndValidStoreSettings) {
  // The sound list: four voice samples per character block, then the six songs.
  const std::vector<std::string> blocks = {"Prism3D_Blue",   "Prism3D_Green",   "Prism3D_Orange", "Prism3D_Purple",
                                           "Prism2D_Blue",   "Prism2D_Green",   "Prism2D_Orange", "Prism2D_Purple",
                                           "BfPrism3D",      "Prism2D_Blue_v1", "BfPrism2D",      "Prism3D_Pink",
                                           "Prism3D_Yellow", "Prism3D_Red",     "Prism3D_Prism"};
  // Builds the expected keys in list order, starting with "Prism3D_Blue_left" and
  // "Prism3D_Blue_down". Fifteen blocks of four lanes make 60, and the six songs bring it to 66.
  std::vector<std::string> members;
  for (const auto& b : blocks)
    for (const char* lane : {"left", "down", "up", "right"}) members.push_back(b + "_" + lane);
  for (const char* s :
       {"hollow_hymn", "hollow_hymn_bg", "hollow_hymn_2D", "hollow_hymn_2D_bg", "stray_echo", "stray_echo_bg"})
    members.push_back(s);
  platform::JsonNode audio = res.LoadSettings("Audio");
  platform::JsonNode list = audio["audioList"];
  // An exact count, so an extra entry fails as well as a missing one. It is fatal because the loop
  // indexes the list by position.
  ASSERT_EQ(list.Count(), members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    // Compared position by position: the right keys in another order still fail.
    EXPECT_EQ(list[i]["key"].AsString(), members[i]);
    auto clip = res.LoadAudio(list[i]["clip"].AsString());
    ASSERT_NE(clip, nullptr) << members[i];
    EXPECT_GT(clip->length(), 0.1) << members[i];
  }
  for (const char* setting : {"soundSetting", "musicSetting"}) {
    EXPECT_EQ(audio[setting]["priority"].AsInt(), 128) << setting;
    EXPECT_GT(audio[setting]["volume"].AsFloat(), 0.0f) << setting;
  }
  platform::JsonNode device = res.LoadSettings("Device");
  // Only the lengths of these three strings are checked, in bytes, not their contents.
  EXPECT_EQ(device["passwordHash"].AsString().size(), 20u);
  EXPECT_EQ(device["saltKey"].AsString().size(), 18u);
  EXPECT_EQ(device["viKey"].AsString().size(), 16u);
  EXPECT_EQ(device["fileType"].AsString(), ".ea");
  // Requires the value to be a number but sets no range for it.
  EXPECT_TRUE(res.LoadSettings("AdSimulation")["interstitialSeconds"].IsNumber());
  EXPECT_EQ(Errors(), 0);
}

}  // namespace

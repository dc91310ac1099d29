/*
 * Loads sheets, sprites, settings, JSON, text, audio, font paths and templates, and checks both
 * what comes back and what is logged when a load fails. Most failing loads go through
 * ExpectOneError, which repeats the load to show that the failure is cached. The plain resource
 * tests each make their own Resources, so nothing cached in one reaches the next. The template
 * tests use the Resources of a SceneHarness engine instead, and go on to build objects from
 * templates and to copy live ones.
 */
#include "platform/resources/resources.h"

#include "platform/animation/animation_set.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_file.h"
#include "platform/harness/scene_harness.h"
#include "platform/log_capture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/template.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/util/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace platform {
namespace {

// Tests that need to write files do so in a temporary folder, which leaves this one unchanged for
// the others.
const std::string ROOT = std::string(HYMNAL_FIXTURE_DIR) + "/resources";

// Runs a load twice and checks that it reported exactly one error line naming the path.
template <typename Load>
void ExpectOneError(const std::string& path, const std::string& fragment, Load load) {
  // Has to be in place before the first load, as that is the one expected to log.
  testing::LogCapture log;
  // The count is static and may already be raised by earlier tests, so only its growth is
  // compared.
  int errors = Log::ErrorCount();
  load();
  load();  // the failure is remembered, not reported again
  // Catches additional errors of any wording, while the check after it ties the single line to
  // this path and cause.
  EXPECT_EQ(Log::ErrorCount(), errors + 1) << path;
  EXPECT_EQ(log.Count({"error", path, fragment}), 1) << path << " should be reported with \"" << fragment << "\"";
}

TEST(ResourcesTest, SheetKeepsItsSpritesInStoredOrder) {
  Resources resources(ROOT);
  std::vector<SpritePtr> sheet = resources.LoadSheet("Sheets/cells");
  ASSERT_EQ(sheet.size(), 4u);
  std::vector<std::string> names;
  for (const SpritePtr& s : sheet) names.push_back(s->name);
  // The order is deliberately not alphabetical, so a loader that sorted by name would fail here.
  EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "c", "a"}));
  EXPECT_EQ(sheet[1]->x, 2);
  EXPECT_EQ(sheet[1]->w, 2);
  EXPECT_EQ(sheet[1]->pivot, glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(sheet[0]->pivot, glm::vec2(0.5f, 0.5f));
  // The part after # picks one sprite by name. The comparison is between pointers: the sprite must
  // be the very object the sheet holds, not an equal copy.
  EXPECT_EQ(resources.LoadSprite("Sheets/cells#c"), sheet[2]);
  EXPECT_EQ(sheet[0]->texture, sheet[3]->texture);  // one picture for the whole sheet
  EXPECT_EQ(sheet[0]->texture->width, 8);

  SpritePtr dot = resources.LoadSprite("Sprites/dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->size(), glm::vec2(4, 2));
  EXPECT_EQ(dot->name, "dot");
}

TEST(ResourcesTest, BrokenSheetsAndSpritesGiveEmptySlots) {
  Resources resources(ROOT);
  const struct {
    const char* path;
    const char* fragment;
  } sheets[] = {
      {"Sheets/malformed", "malformed sprite sheet"},
      {"Sheets/noimage", "Sheets/absent.png is not found"},
      {"Sheets/escape", "outside the sheet's folder"},
      {"Sheets/absent", "not found"},
  };
  for (const auto& c : sheets)
    ExpectOneError(c.path, c.fragment, [&] { EXPECT_TRUE(resources.LoadSheet(c.path).empty()) << c.path; });

  // A reference with a leading slash or one that climbs out with .. is refused for its form, and
  // the message must differ from that of a path that is merely absent.
  const struct {
    const char* reference;
    const char* fragment;
  } sprites[] = {
      {"Sprites/notapicture", "not a readable picture"},
      {"Sprites/absent", "not found"},
      {"Sheets/cells#nobody", "no sprite named \"nobody\""},
      {"../fixtures/resources/Sprites/dot", "not a resource path"},
      {"/etc/hostname", "not a resource path"},
  };
  for (const auto& c : sprites)
    ExpectOneError(c.reference, c.fragment, [&] { EXPECT_EQ(resources.LoadSprite(c.reference), nullptr); });

  // Bad entries are left out; the good ones stay.
  ExpectOneError("Sheets/badrects", "2 bad sprite entries", [&] {
    // Runs on both loads, so the sheet must still give its good sprite the second time. Both bad
    // entries are counted in a single error line instead of getting one each.
    std::vector<SpritePtr> kept = resources.LoadSheet("Sheets/badrects");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->name, "ok");
  });
}

TEST(ResourcesTest, SettingsAssetsJsonAndText) {
  Resources resources(ROOT);
  EXPECT_EQ(resources.SettingsType("Settings/good"), "AudioList");
  EXPECT_EQ(resources.LoadSettings("Settings/good")["volume"].AsFloat(), 0.5f);
  EXPECT_EQ(resources.LoadSettings("Settings/good")["names"][1].AsString(), "b");
  // These fail in different ways, so the path doubles as the fragment and the wording of the
  // message is left open.
  for (const char* path : {"Settings/malformed", "Settings/nodata", "Settings/absent"})
    ExpectOneError(path, path, [&] {
      EXPECT_FALSE(resources.LoadSettings(path).Exists());
      // Shares the remembered failure with LoadSettings: the two runs make four calls in all, and
      // still only one error may be logged.
      EXPECT_EQ(resources.SettingsType(path), "");
    });

  EXPECT_EQ(resources.LoadJson("Data/chart")["song"]["bpm"].AsInt(), 120);
  // The same path that LoadJson has just parsed can be had as raw text, because LoadText accepts a
  // .json file as well as a .txt one.
  ASSERT_NE(resources.LoadText("Data/chart"), nullptr);
  EXPECT_NE(resources.LoadText("Data/chart")->find("\"bpm\""), std::string::npos);
  ExpectOneError("Data/malformed", "malformed JSON",
                 [&] { EXPECT_FALSE(resources.LoadJson("Data/malformed").Exists()); });
  ExpectOneError("Data/absent", "no .json", [&] { EXPECT_FALSE(resources.LoadJson("Data/absent").Exists()); });
  ExpectOneError("Data/gone", "no .json or .txt", [&] { EXPECT_EQ(resources.LoadText("Data/gone"), nullptr); });
}

TEST(ResourcesTest, OverlayWinsAndUnloadForgetsFailures) {
  auto overlay = std::filesystem::temp_directory_path() / ("hymnal-overlay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(overlay / "Data");
  Resources resources(ROOT, overlay.string());
  // The stream is a temporary that closes at the end of the statement, so the text is fully
  // written before the next load looks for it.
  auto write = [&](const char* name, const char* text) { std::ofstream(overlay / "Data" / name) << text; };

  EXPECT_EQ(resources.LoadText("Data/later"), nullptr);
  write("later.txt", "now here");
  EXPECT_EQ(resources.LoadText("Data/later"), nullptr);  // cached failure
  // Drops the remembered failure along with unused entries; without this call the new file would
  // stay unseen.
  resources.UnloadUnused();
  ASSERT_NE(resources.LoadText("Data/later"), nullptr);
  EXPECT_EQ(*resources.LoadText("Data/later"), "now here");

  // The fixture folder has a chart of the same name with 120 bpm. Getting 90 shows that the
  // overlay is looked in first.
  write("chart.json", R"({"song": {"bpm": 90}})");
  EXPECT_EQ(resources.LoadJson("Data/chart")["song"]["bpm"].AsInt(), 90);

  {
    // Keeps the parsed document in use until the end of the block. Once the node is gone, the next
    // UnloadUnused must bring the cache down to zero.
    JsonNode held = resources.LoadJson("Data/chart");
    resources.UnloadUnused();
    EXPECT_GE(resources.cachedCount(), 1u);  // a node still refers to it
  }
  resources.UnloadUnused();
  EXPECT_EQ(resources.cachedCount(), 0u);
  std::filesystem::remove_all(overlay);
}

// What is found in a resource's place instead of a file, and files past their limit: each is
// named in the one error line for its path, and no read waits on a FIFO that has no writer.
TEST(ResourcesTest, EntriesThatAreNotFilesOrTooLargeAreNamed) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the X characters in place, so the pattern has to be a writable string, and
  // root can be taken from it only afterwards.
  std::string pattern = (fs::temp_directory_path() / "hymnal-res-kinds-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  // The last three are folders that bear a resource's file name, so a check for mere existence
  // would take them for files.
  for (const char* folder : {"Data", "Sprites", "Audio", "Fonts", "Sheets", "Data/folder.json",
                             "Sprites/folder.png", "Settings/folder.asset.json"})
    fs::create_directories(root / folder);
  for (const char* fifo :
       {"Data/fifo.json", "Sprites/fifo.png", "Audio/fifo.ogg", "Fonts/fifo.ttf", "Sheets/pipe.png"})
    ASSERT_EQ(mkfifo((root / fifo).c_str(), 0600), 0) << fifo;
  // A link to a device that never runs out of bytes: reading to the end would not finish. The kind
  // has to be judged by what the link leads to.
  fs::create_symlink("/dev/zero", root / "Data/zero.txt");
  // Makes a file of the given size without writing its contents, which keeps the huge ones cheap
  // on file systems that support holes. The one byte put first creates the file, as resize_file
  // needs an existing one.
  auto sparse = [&](const char* name, size_t bytes) {
    std::ofstream(root / name).put('x');
    fs::resize_file(root / name, bytes);
  };
  // One byte past the limit, the smallest size that must be refused.
  sparse("Data/big.txt", Resources::MAX_TEXT_BYTES + 1);
  sparse("Sprites/big.png", (size_t{512} << 20) + 1);
  sparse("Audio/big.wav", audio::FileData::MAX_BYTES + 1);
  // The sheet's own JSON is sound and only its picture is a FIFO, so the error has to name both
  // the sheet that was asked for and the image behind it.
  std::ofstream(root / "Sheets/piped.sheet.json") << R"({"image": "pipe.png", "sprites": []})";

  Resources resources(root.string());
  const std::string text = std::to_string(Resources::MAX_TEXT_BYTES);
  const struct {
    const char* path;
    std::string fragment;
    // The loaders return different types, so each case reduces its result to a bool. The lambdas
    // refer to resources, which must therefore be declared before the table.
    std::function<bool()> load;  // true when it gave nothing
  } cases[] = {
      {"Data/folder", "Data/folder.json is a folder", [&] { return !resources.LoadText("Data/folder"); }},
      {"Data/fifo", "Data/fifo.json is not a regular file",
       [&] { return !resources.LoadJson("Data/fifo").Exists(); }},
      {"Data/zero", "Data/zero.txt is not a regular file", [&] { return !resources.LoadText("Data/zero"); }},
      {"Data/big", "Data/big.txt is larger than " + text + " bytes",
       [&] { return !resources.LoadText("Data/big"); }},
      {"Settings/folder", "is a folder", [&] { return !resources.LoadSettings("Settings/folder").Exists(); }},
      {"Sprites/folder", "Sprites/folder.png is a folder",
       [&] { return !resources.LoadSprite("Sprites/folder"); }},
      {"Sprites/fifo", "is not a regular file", [&] { return !resources.LoadSprite("Sprites/fifo"); }},
      {"Sprites/big", "the file is larger than", [&] { return !resources.LoadSprite("Sprites/big"); }},
      {"Sheets/piped", "its image Sheets/pipe.png", [&] { return resources.LoadSheet("Sheets/piped").empty(); }},
      {"Audio/fifo", "Audio/fifo.ogg is not a regular file", [&] { return !resources.LoadAudio("Audio/fifo"); }},
      {"Audio/big", "is larger than", [&] { return !resources.LoadAudio("Audio/big"); }},
      {"Fonts/fifo", "Fonts/fifo.ttf is not a regular file",
       [&] { return resources.FontPath("Fonts/fifo").empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ExpectOneError(c.path, c.fragment, [&] { EXPECT_TRUE(c.load()); });
  }
  fs::remove_all(root);
}

class TemplateTest : public ::testing::Test {
 protected:
  // Must stay declared above resources: members are initialised in order of declaration, and the
  // reference is taken from this harness's engine.
  SceneHarness harness{{.resourceDir = ROOT}};
  Resources& resources = harness.engine().resources();
};

TEST_F(TemplateTest, InstantiateBuildsTheTree) {
  auto tpl = resources.LoadTemplate("Prefabs/Dad");
  ASSERT_NE(tpl, nullptr);
  GameObject* parent = GameObject::Create("parent");
  // Moved away from the origin so that local and world positions differ. Had the template's
  // position been taken as a world one, the local x checked below would be 1 - 10 = -9 instead of
  // 1.
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* dad = Instantiate(*tpl, parent->transform());
  EXPECT_EQ(dad->name, "Dad");
  EXPECT_EQ(dad->transform()->parent(), parent->transform());
  EXPECT_EQ(dad->transform()->localPosition(), glm::vec3(1, 2, 0));
  EXPECT_NEAR(dad->transform()->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(dad->transform()->localScale(), glm::vec3(2.0f));
  auto* renderer = dad->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder, 3);
  EXPECT_EQ(renderer->color.a, 0.5f);
  ASSERT_NE(dad->GetComponent<Animator>(), nullptr);
  EXPECT_EQ(dad->GetComponent<Animator>()->animationSet->path, "Anim/dad");

  ASSERT_EQ(dad->transform()->childCount(), 2);
  GameObject* shadow = dad->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(shadow->name, "shadow");
  EXPECT_FALSE(shadow->activeSelf());
  EXPECT_EQ(shadow->GetComponent<SpriteRenderer>()->sprite->name, "dot");
  Transform* label = dad->transform()->GetChild(1);
  EXPECT_TRUE(label->isRect());
  EXPECT_EQ(label->sizeDelta(), glm::vec2(200, 50));
  EXPECT_EQ(label->pivot(), glm::vec2(0, 1));
  EXPECT_EQ(label->anchoredPosition(), glm::vec2(10, 20));

  EXPECT_EQ(resources.LoadTemplate("Prefabs/Dad"), tpl);  // cached by path
}

TEST_F(TemplateTest, BrokenTemplatesAreReportedOnceAndBuildWhatIsSound) {
  for (const char* path : {"Prefabs/malformed", "Prefabs/notobject", "Prefabs/absent"})
    ExpectOneError(path, path, [&] { EXPECT_EQ(resources.LoadTemplate(path), nullptr); });

  // Starts after the loop, so the errors of the three broken templates are not among the lines
  // counted here.
  testing::LogCapture log;
  auto partly = resources.LoadTemplate("Prefabs/partly");
  ASSERT_NE(partly, nullptr);
  // The template's own problems are summed up in one line, while the missing animation is reported
  // separately under its own path.
  EXPECT_EQ(log.Count({"error", "Prefabs/partly", "2 problems"}), 1);
  EXPECT_EQ(log.Count({"error", "Anim/absent", "not found"}), 1);
  GameObject* built = Instantiate(*partly);
  // What could not be built is left out without taking its sound sibling along.
  ASSERT_EQ(built->transform()->childCount(), 1);
  EXPECT_EQ(built->transform()->localPosition(), glm::vec3(0.0f));
  GameObject* kept = built->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(kept->name, "kept");
  ASSERT_NE(kept->GetComponent<Animator>(), nullptr);
  harness.Frames(3);  // an animator without a set just shows nothing
  EXPECT_EQ(kept->GetComponent<Animator>()->currentFrame(), -1);
}

// A component of the game's that registers no cloner.
class Unclonable : public Component {
 public:
  const char* TypeName() const override { return "Unclonable"; }
};

TEST_F(TemplateTest, CopiesOfLiveObjectsMapReferencesIntoTheCopy) {
  testing::LogCapture log;
  GameObject* canvas = GameObject::CreateUI("canvas", nullptr);
  GameObject* toggleObject = GameObject::CreateUI("toggle", canvas->transform());
  toggleObject->transform()->SetSizeDelta({300, 80});
  GameObject* check = GameObject::CreateUI("check", toggleObject->transform());
  auto* image = check->AddComponent<Image>();
  image->color = {1, 0, 0, 0.25f};
  image->sprite = resources.LoadSprite("Sprites/dot");
  auto* toggle = toggleObject->AddComponent<Toggle>();
  // Points at an object inside the tree that is about to be copied, which is the case where a
  // plain copy of the pointer would leave the new toggle driving the old check mark.
  toggle->graphic = check;
  toggle->SetIsOnWithoutNotify(true);
  toggleObject->AddComponent<Unclonable>();
  // A second one on the same object, to show that the warning comes once and not for each
  // component skipped.
  toggleObject->AddComponent<Unclonable>();
  GameObject* hidden = GameObject::Create("hidden", toggleObject->transform());
  hidden->SetActive(false);

  GameObject* copy = Instantiate(toggleObject, canvas->transform());
  ASSERT_NE(copy, toggleObject);
  EXPECT_EQ(copy->transform()->sizeDelta(), glm::vec2(300, 80));
  ASSERT_EQ(copy->transform()->childCount(), 2);
  GameObject* copiedCheck = copy->transform()->GetChild(0)->gameObject();
  auto* copiedToggle = copy->GetComponent<Toggle>();
  ASSERT_NE(copiedToggle, nullptr);
  EXPECT_EQ(copiedToggle->graphic, copiedCheck);  // not the original's check mark
  EXPECT_TRUE(copiedToggle->isOn());
  EXPECT_EQ(copiedCheck->GetComponent<Image>()->color, image->color);
  EXPECT_EQ(copiedCheck->GetComponent<Image>()->sprite, image->sprite);
  EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
  // A component without a cloner is left off the copy, and the rest of the object is still copied.
  EXPECT_EQ(copy->GetComponent<Unclonable>(), nullptr);
  EXPECT_EQ(log.Count({"warn", "Unclonable"}), 1);

  // Copying an object into its own children copies what it had, not the copy.
  GameObject* inner = Instantiate(toggleObject, toggleObject->transform());
  // The original had two children, check and hidden, before the call. The copy becomes its third,
  // and must not turn up inside itself.
  EXPECT_EQ(inner->transform()->childCount(), 2);
  // Still one after the second copy, so the warning is not repeated for each Instantiate either.
  EXPECT_EQ(log.Count({"warn", "Unclonable"}), 1);
}

}  // namespace
}  // namespace platform

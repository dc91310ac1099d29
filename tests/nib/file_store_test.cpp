// The file store: the first open, the two file formats, recovery from unreadable files, the
// automatic saves on app events and their registration once per path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "nib/cryptography.h"
#include "nib/nrbf.h"
#include "nib_test_support.h"
#include "platform/persist_watch.h"
#include "test_records.h"

namespace {

using nibtest::AudioData;
using nibtest::Progress;

// The name is the record's type in parentheses plus the default file type ".ea". A name passed to
// Open goes between the two, so Open<AudioData>("b") uses "(Nib.Audio+Data)b.ea".
constexpr const char* AUDIO_FILE = "(Nib.Audio+Data).ea";
constexpr const char* DEFAULT_AUDIO_JSON = R"({"enableMusic":true,"enableSound":true})";

// AudioData and Progress are reached through process-wide instances, so a record left by one test
// would hide the file of the next. The fixture drops both before and after each test.
class FileStore : public nibtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    AudioData::ResetInstance();
    Progress::ResetInstance();
  }
  // The reverse of SetUp: the records go first, while what the base fixture set up is still there.
  void TearDown() override {
    AudioData::ResetInstance();
    Progress::ResetInstance();
    StoreTest::TearDown();
  }
  // Plays the next run of the app. Without dropping the instances first, instance() would hand
  // back the record in memory and the file would not be read again.
  void RestartRun() {
    AudioData::ResetInstance();
    Progress::ResetInstance();
    Restart();
  }
  // The built-in secrets with encryption switched on; no log flag is set, as logType stays 0.
  Nib::Device Encrypted() {
    Nib::Device d;
    d.encrypt = true;
    return d;
  }
};

TEST_F(FileStore, FirstOpenWritesTheDefaultRecord) {
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "plain");
    Nib::Device device;
    device.encrypt = encrypt;
    UseDevice(device);
    // The plain pass leaves a JSON file behind. Under encryption that would count as an unreadable
    // file, not as a first open.
    std::filesystem::remove(PathOf(AUDIO_FILE));
    RestartRun();

    const AudioData& data = AudioData::instance();
    EXPECT_TRUE(data.enableMusic);
    EXPECT_TRUE(data.enableSound);
    EXPECT_EQ(data.path(), PathOf(AUDIO_FILE).string());

    std::string bytes = nibtest::ReadBytes(PathOf(AUDIO_FILE));
    if (!encrypt) {
      EXPECT_EQ(bytes, DEFAULT_AUDIO_JSON);  // exactly the JSON: no byte-order mark, no newline
      continue;
    }
    // The length is given because the bytes hold NULs: built from the literal alone, the string
    // would end before its first byte.
    const std::string header("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17);
    ASSERT_GT(bytes.size(), 17u);
    EXPECT_EQ(bytes.substr(0, 17), header);
    EXPECT_EQ(bytes.back(), '\x0b');
    // What lies between the header and the last byte is the Base64 ciphertext wrapped as a string.
    // The 39 JSON bytes are filled to 48, which makes 64 characters.
    auto text = Nib::Nrbf::ReadString(bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(Nib::Cryptography::Decrypt(*text, device), DEFAULT_AUDIO_JSON);
  }
}

TEST_F(FileStore, JsonFollowsDeclarationOrderAndRoundTrips) {
  const std::string title = "Kit \"Q\" \xc3\xa9";
  Progress& p = Progress::instance();
  p.gold = 12;
  p.title = title;
  p.speed = 0.1f;
  p.items = {{"a", 1}, {"b", 2}};
  p.active = true;
  ASSERT_TRUE(Progress::Save());
  // Quotes are escaped, the accented letter stays as raw UTF-8, and the float 0.1f is written as
  // 0.1, not with the digits it gains when widened to a double.
  EXPECT_EQ(nibtest::ReadBytes(PathOf("(NibTest.Progress).ea")),
            "{\"gold\":12,\"title\":\"Kit \\\"Q\\\" \xc3\xa9\",\"speed\":0.1,"
            "\"items\":[{\"name\":\"a\",\"count\":1},{\"name\":\"b\",\"count\":2}],\"active\":true}");
  RestartRun();
  const Progress& back = Progress::instance();
  EXPECT_EQ(back.gold, 12);
  EXPECT_EQ(back.title, title);
  // Exact equality is intended: the short text 0.1 must parse back to the same float.
  EXPECT_EQ(back.speed, 0.1f);
  ASSERT_EQ(back.items.size(), 2u);
  EXPECT_EQ(back.items[1].name, "b");
  EXPECT_TRUE(back.active);
}

TEST_F(FileStore, ReadsAFileEncryptedByTheOpensslTool) {
  UseDevice(nibtest::FixtureDevice());
  std::filesystem::copy_file(nibtest::Fixture("audio_music_off.ea"), PathOf(AUDIO_FILE));
  nibtest::LogCapture log;
  const AudioData& data = AudioData::instance();
  // Music off differs from the default, so this value can only come from the file. A silent
  // fallback to the default record would fail here.
  EXPECT_FALSE(data.enableMusic);
  EXPECT_TRUE(data.enableSound);
  EXPECT_EQ(log.Errors(), 0);
}

// The encrypt member is the setting of the run that reads, not the format of the bytes; some cases
// pair the two wrongly on purpose.
struct Unreadable {
  const char* what;
  bool encrypt;
  std::string bytes;
};

TEST_F(FileStore, UnreadableFileIsKeptAsideAndReplacedByTheDefault) {
  // The case with a member of the wrong kind also carries a valid enableSound of false, yet true
  // is expected below: a record that fails part way is dropped whole. 1e999 is well-formed JSON
  // but beyond the largest double, about 1.8e308.
  const Unreadable cases[] = {
      {"truncated stream", true, nibtest::ReadBytes(nibtest::Fixture("audio_truncated.ea"))},
      {"bad Base64", true, nibtest::ReadBytes(nibtest::Fixture("audio_bad_base64.ea"))},
      {"wrong key", true, nibtest::ReadBytes(nibtest::Fixture("audio_wrong_key.ea"))},
      {"empty encrypted file", true, ""},
      {"plain JSON while encrypting", true, DEFAULT_AUDIO_JSON},
      {"cut JSON", false, nibtest::ReadBytes(nibtest::Fixture("audio_bad_json.json"))},
      {"empty plain file", false, ""},
      {"member of the wrong kind", false, R"({"enableMusic":3,"enableSound":false})"},
      {"not an object", false, "[true,false]"},
      {"number past a double", false, R"({"enableMusic":1e999})"},
      {"encrypted file while plain", false, nibtest::ReadBytes(nibtest::Fixture("audio_music_off.ea"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Nib::Device device = nibtest::FixtureDevice();
    device.encrypt = c.encrypt;
    device.logType = 0;
    UseDevice(device);
    nibtest::WriteBytes(PathOf(AUDIO_FILE), c.bytes);
    RestartRun();
    // Capture starts after the restart, so the counts below cover the open alone.
    nibtest::LogCapture log;

    const AudioData& data = AudioData::instance();
    EXPECT_TRUE(data.enableMusic);
    EXPECT_TRUE(data.enableSound);
    // Logged even without the Error flag, naming the file.
    EXPECT_EQ(log.Count(spdlog::level::err, PathOf(AUDIO_FILE).string()), 1);
    // The bytes as they were, under a dated name beside the file.
    auto aside = KeptAside(AUDIO_FILE);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains("kept as " + aside[0].filename().string()));
    EXPECT_EQ(nibtest::ReadBytes(aside[0]), c.bytes);
    // Cleared away so that the next case again finds exactly one kept copy.
    std::filesystem::remove(aside[0]);
    // The file now holds the default record, which the next run reads without complaint.
    RestartRun();
    log.Clear();
    EXPECT_TRUE(AudioData::instance().enableMusic);
    EXPECT_EQ(log.Errors(), 0);
  }
}

TEST_F(FileStore, ErrorFlagUsesTheStoresWording) {
  Nib::Device device;
  // The flags combine as bits: "Info, Error" in the asset reads as 3. Here Error is set alone.
  device.logType = static_cast<int>(Nib::LogType::Error);
  UseDevice(device);
  nibtest::WriteBytes(PathOf(AUDIO_FILE), "{");
  nibtest::LogCapture log;
  AudioData::instance();
  // Matched to the letter, spelling and line breaks included, so rewording the message in the
  // store breaks this test.
  EXPECT_EQ(log.Count(spdlog::level::err,
                      "Can't deserialize, file format not found.\nAttemping create another file. \n"),
            1);
}

// What is not a file is neither read (a FIFO would hold the read up) nor replaced: the record
// is the default, bound to no file.
TEST_F(FileStore, AFolderOrFifoAtTheRecordPathIsLeftAlone) {
  // The folder comes first and stays empty, which lets the remove call below clear it before the
  // FIFO is made.
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    std::filesystem::remove(PathOf(AUDIO_FILE));
    if (fifo) {
      ASSERT_EQ(mkfifo(PathOf(AUDIO_FILE).c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(PathOf(AUDIO_FILE));
    }
    RestartRun();
    nibtest::LogCapture log;
    AudioData& data = AudioData::instance();
    EXPECT_TRUE(data.enableMusic);
    EXPECT_TRUE(data.path().empty());
    EXPECT_EQ(log.Count(spdlog::level::err, PathOf(AUDIO_FILE).string()), 1);
    data.enableMusic = false;
    EXPECT_FALSE(AudioData::Save());
    Quit();
    // Looks only at the type of the entry; opening the FIFO to check it would block.
    EXPECT_EQ(std::filesystem::status(PathOf(AUDIO_FILE)).type(),
              fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    EXPECT_TRUE(KeptAside(AUDIO_FILE).empty());
  }
}

TEST_F(FileStore, ChangedSecretsOrEncryptSwitchGiveTheDefault) {
  // Each case writes a record under one device and reads it under another.
  const std::pair<const char*, void (*)(Nib::Device&)> changes[] = {
      {"password", [](Nib::Device& d) { d.passwordHash[3] ^= 1; }},
      {"salt", [](Nib::Device& d) { d.saltKey[0] ^= 1; }},
      {"IV", [](Nib::Device& d) { d.viKey[15] ^= 1; }},
      {"encrypt off", [](Nib::Device& d) { d.encrypt = false; }},
  };
  // Flipping the lowest bit turns '0' into '1' or back, so each changed secret still meets its
  // length and ASCII rules. In CBC the IV touches only the first block: its byte 15 meets byte 15
  // of the JSON, the 't' of true, which becomes 'u', and the text no longer parses.
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    std::filesystem::remove(PathOf(AUDIO_FILE));
    UseDevice(Encrypted());
    RestartRun();
    // Differs from the default, so reading true afterwards shows that the stored record was not
    // used.
    AudioData::instance().enableSound = false;
    ASSERT_TRUE(AudioData::Save());

    Nib::Device other = Encrypted();
    change(other);
    UseDevice(other);
    RestartRun();
    nibtest::LogCapture log;
    EXPECT_TRUE(AudioData::instance().enableSound);
    EXPECT_EQ(log.Errors(), 1);
  }
}

TEST_F(FileStore, SavesOnQuitOnlyOrAlsoOnPause) {
  for (auto event : {Nib::SaveEvent::OnQuit, Nib::SaveEvent::OnPause}) {
    const bool onPause = event == Nib::SaveEvent::OnPause;
    SCOPED_TRACE(onPause ? "OnPause" : "OnQuit");
    Nib::Device device;
    device.saveEvent = event;
    // The "File saved" lines checked below depend on the Info flag.
    device.logType = static_cast<int>(Nib::LogType::Info);
    UseDevice(device);
    std::filesystem::remove(PathOf(AUDIO_FILE));
    RestartRun();
    nibtest::LogCapture log;

    AudioData& data = AudioData::instance();
    data.enableMusic = false;
    Pause(true);
    // With OnQuit this is still the default record written by the first open, as the change to
    // enableMusic exists only in memory.
    const std::string afterPause = nibtest::ReadBytes(PathOf(AUDIO_FILE));
    EXPECT_EQ(afterPause.find("\"enableMusic\":false") != std::string::npos, onPause);
    EXPECT_EQ(log.Contains("File saved, event OnApplicationPause(True)\n" + PathOf(AUDIO_FILE).string()), onPause);

    // Coming back from the background saves nothing.
    data.enableSound = false;
    Pause(false);
    EXPECT_EQ(nibtest::ReadBytes(PathOf(AUDIO_FILE)), afterPause);

    Quit();
    // Quitting saves under both settings, and this is where the enableSound change made before the
    // resume reaches the disk.
    EXPECT_EQ(nibtest::ReadBytes(PathOf(AUDIO_FILE)), R"({"enableMusic":false,"enableSound":false})");
    EXPECT_TRUE(log.Contains("File saved, event OnApplicationQuit\n" + PathOf(AUDIO_FILE).string()));
  }
}

TEST_F(FileStore, HandlersAreRegisteredOncePerPath) {
  Nib::Device device;
  device.saveEvent = Nib::SaveEvent::OnPause;
  UseDevice(device);
  // Open is called directly because instance() would give one shared record. Three opens over two
  // paths must leave two handlers of each kind.
  auto first = Nib::File::Open<AudioData>();
  auto second = Nib::File::Open<AudioData>();
  auto other = Nib::File::Open<AudioData>("b");
  auto* delegate = Nib::FileDelegate::instance();
  ASSERT_NE(delegate, nullptr);
  EXPECT_EQ(delegate->QuitHandlerCount(), 2u);
  EXPECT_EQ(delegate->PauseHandlerCount(), 2u);
  ASSERT_EQ(delegate->openedFiles().size(), 2u);
  EXPECT_EQ(delegate->openedFiles()[0].path, PathOf(AUDIO_FILE).string());
  EXPECT_EQ(delegate->openedFiles()[0].jsonData, DEFAULT_AUDIO_JSON);
  EXPECT_EQ(delegate->openedFiles()[1].path, PathOf("(Nib.Audio+Data)b.ea").string());

  // The second record of the same path is not saved on its own: the first one is.
  second->enableMusic = false;
  // The file stays at the default although the second record changed, because the handler writes
  // the first record's values.
  Quit();
  EXPECT_EQ(nibtest::ReadBytes(PathOf(AUDIO_FILE)), DEFAULT_AUDIO_JSON);
  first->enableSound = false;
  Quit();
  EXPECT_EQ(nibtest::ReadBytes(PathOf(AUDIO_FILE)), R"({"enableMusic":true,"enableSound":false})");
}

TEST_F(FileStore, DelegateIsOneObjectKeptAcrossLoads) {
  nibtest::LogCapture log;
  Nib::File::Open<AudioData>();
  Nib::File::Open<Progress>();
  EXPECT_EQ(
      log.Count(spdlog::level::info, "<color=#0000ffff>----------FileDelegate---------- Initialized.</color>"), 1);
  auto* object = platform::GameObject::Find("----------FileDelegate----------");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<Nib::FileDelegate>(), Nib::FileDelegate::instance());
  EXPECT_EQ(object->sceneId(), -1);  // kept when another scene loads
}

TEST_F(FileStore, FileNamesCannotLeaveTheDataDirectory) {
  nibtest::LogCapture log;
  // The backslash is refused too, though POSIX allows it in a file name.
  for (const char* name : {"../x", "a/b", "a\\b"}) {
    auto record = Nib::File::Open<AudioData>(name);
    EXPECT_TRUE(record->path().empty()) << name;
    EXPECT_FALSE(Nib::File::Save(*record)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "x.ea"));
  // Three names, each opened once and saved once, give six refusals.
  EXPECT_EQ(log.Errors(), 6);
}

// Every change the store makes to the folder is in place when it reaches the flush point: a copy
// taken then holds it. The first open's default record, a save, an unreadable file kept aside
// with the default in its place, a delete.
TEST_F(FileStore, EveryChangeReachesTheFlushPointInPlace) {
  Nib::Device plain;
  plain.encrypt = false;
  UseDevice(plain);
  const std::filesystem::path path = PathOf(AUDIO_FILE);
  std::string onDisk;  // the record file at the last flush, "missing" when there was none
  size_t aside = 0;    // copies kept aside at the last flush
  // Runs at each flush and notes what a copy taken at that moment would hold. The captured
  // variables are declared before the watch so that they outlive it.
  platform::testing::PersistWatch watch([&] {
    onDisk = std::filesystem::exists(path) ? nibtest::ReadBytes(path) : "missing";
    aside = KeptAside(AUDIO_FILE).size();
  });
  // Only the state at the last flush of a step is compared, so a change made after that flush
  // shows up as a mismatch. An ASSERT inside a change leaves that lambda only; the checks here
  // still run.
  auto step = [&](const char* what, const std::function<void()>& change, const std::string& expected,
                  size_t expectedAside) {
    const int before = watch.calls();
    change();
    EXPECT_GT(watch.calls(), before) << what;
    EXPECT_EQ(onDisk, expected) << what;
    EXPECT_EQ(aside, expectedAside) << what;
  };
  step(
      "first open",
      [&] {
        std::filesystem::remove(path);
        RestartRun();
        AudioData::instance();
      },
      DEFAULT_AUDIO_JSON, 0);
  step(
      "save",
      [&] {
        AudioData::instance().enableMusic = false;
        ASSERT_TRUE(AudioData::Save());
      },
      R"({"enableMusic":false,"enableSound":true})", 0);
  // The single "{" is cut JSON. By the last flush both effects must be there: the copy kept aside
  // and the default record in its place.
  step(
      "kept aside",
      [&] {
        nibtest::WriteBytes(path, "{");
        RestartRun();
        AudioData::instance();
      },
      DEFAULT_AUDIO_JSON, 1);
  // Deleting the record leaves the copy kept aside by the step before, hence still 1.
  step(
      "delete", [&] { ASSERT_TRUE(Nib::File::Delete(path.string())); }, "missing", 1);
}

// Delete works on the path alone: the record in memory stays and still knows its path, which the
// later checks use.
TEST_F(FileStore, DeleteRemovesTheFile) {
  const AudioData& data = AudioData::instance();
  ASSERT_TRUE(std::filesystem::exists(data.path()));
  EXPECT_TRUE(Nib::File::Delete(data.path()));
  EXPECT_FALSE(std::filesystem::exists(data.path()));
  EXPECT_TRUE(Nib::File::Delete(data.path()));  // nothing left to delete is not a failure
}

}  // namespace

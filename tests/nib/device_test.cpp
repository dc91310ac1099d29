// The store's settings: the "Device" asset, its documented defaults, the length rules, and the
// secrets staying out of every log line.
#include <gtest/gtest.h>

#include <string>

#include "nib/cryptography.h"
#include "nib_test_support.h"
#include "test_records.h"

namespace {

bool OnlyBinaryDigits(const std::string& s) { return s.find_first_not_of("01") == std::string::npos; }

TEST(Device, DocumentedDefaults) {
  Nib::Device d;
  EXPECT_EQ(d.logType, 0);
  EXPECT_EQ(d.saveEvent, Nib::SaveEvent::OnQuit);
  EXPECT_EQ(d.fileDirectory, "/Nib/File/Files");
  EXPECT_EQ(d.fileType, ".ea");
  EXPECT_FALSE(d.encrypt);
  EXPECT_TRUE(Nib::Device::PasswordHashVal(d.passwordHash) && OnlyBinaryDigits(d.passwordHash));
  EXPECT_TRUE(Nib::Device::SaltKeyVal(d.saltKey) && OnlyBinaryDigits(d.saltKey));
  EXPECT_TRUE(Nib::Device::VIKeyVal(d.viKey) && OnlyBinaryDigits(d.viKey));
}

// The password counts characters, the salt and the IV count ASCII bytes.
TEST(Device, LengthRules) {
  for (size_t n : {0, 15, 16, 17, 18, 19, 20, 21}) {
    std::string s(n, '1');
    EXPECT_EQ(Nib::Device::PasswordHashVal(s), n == 20) << n;
    EXPECT_EQ(Nib::Device::SaltKeyVal(s), n == 18) << n;
    EXPECT_EQ(Nib::Device::VIKeyVal(s), n == 16) << n;
  }
  const std::string e = "\xc3\xa9";  // "é": two bytes, one character
  EXPECT_TRUE(Nib::Device::PasswordHashVal(std::string(19, 'p') + e));
  EXPECT_TRUE(Nib::Device::PasswordHashVal(e + "\xe2\x82\xac" + "\xf0\x9f\x8e\xb5" + std::string(17, 'p')));
  EXPECT_FALSE(Nib::Device::PasswordHashVal(std::string(18, 'p') + e));           // 20 bytes, 19 characters
  EXPECT_FALSE(Nib::Device::PasswordHashVal(std::string(19, 'p') + "\xc3"));      // not UTF-8
  EXPECT_FALSE(Nib::Device::PasswordHashVal(std::string(19, 'p') + "\xc0\xaf"));  // an overlong "/"
  EXPECT_FALSE(Nib::Device::SaltKeyVal(std::string(16, 's') + e));                // 18 bytes, not ASCII
  EXPECT_FALSE(Nib::Device::VIKeyVal(std::string(14, 'v') + e));
}

TEST(Device, ReadsTheAsset) {
  Nib::Device d = nibtest::FixtureDevice();
  EXPECT_EQ(d.logType, 3);
  EXPECT_EQ(d.saveEvent, Nib::SaveEvent::OnPause);  // written by name in the fixture
  EXPECT_TRUE(d.encrypt);
  EXPECT_EQ(d.passwordHash, "01100110011001100110");
  EXPECT_EQ(d.saltKey, "110011001100110011");
  EXPECT_EQ(d.viKey, "0101010101010101");
  auto flags =
      Nib::Device::FromAssetText(R"({"type":"Device","data":{"logType":"Info, Error","saveEvent":1}})", "t");
  EXPECT_EQ(flags.logType, 3);
  EXPECT_TRUE(flags.SavesOnPause());
}

TEST(Device, BadMembersKeepTheirDefaultsAndHideTheValue) {
  const Nib::Device defaults;
  const std::pair<const char*, const char*> cases[] = {
      {"passwordHash", R"("secretpassword-too-long-x")"},
      {"saltKey", R"("secretsalt")"},
      {"viKey", R"("secretiv-17chars!")"},
      {"viKey", "1234"},
      {"saltKey", "\"secretsalt\u00e9\u00e9\u00e9\u00e9\""},  // 18 bytes, not ASCII
      {"encrypt", R"("yes")"},
      {"logType", "9"},
      {"saveEvent", R"("OnSometimes")"},
      {"fileType", R"("/../secretfile")"},
  };
  for (const auto& [member, value] : cases) {
    SCOPED_TRACE(std::string(member) + " = " + value);
    nibtest::LogCapture log;
    auto d = Nib::Device::FromAssetText(
        std::string(R"({"type":"Device","data":{")") + member + "\":" + value + "}}", "Device");
    EXPECT_EQ(d.passwordHash, defaults.passwordHash);
    EXPECT_EQ(d.saltKey, defaults.saltKey);
    EXPECT_EQ(d.viKey, defaults.viKey);
    EXPECT_EQ(d.encrypt, defaults.encrypt);
    EXPECT_EQ(d.logType, defaults.logType);
    EXPECT_EQ(d.saveEvent, defaults.saveEvent);
    EXPECT_EQ(d.fileType, defaults.fileType);
    EXPECT_EQ(log.Count(spdlog::level::err, member), 1);
    EXPECT_FALSE(log.Contains("secret"));
  }
  nibtest::LogCapture log;
  for (const char* text : {"", "[1]", R"({"type":"Audio","data":{}})", R"({"data":7})"}) {
    auto d = Nib::Device::FromAssetText(text, "Device");
    EXPECT_EQ(d.passwordHash, defaults.passwordHash) << text;
  }
  EXPECT_EQ(log.Errors(), 4);
}

// A rejected secret never turns encryption on with a key nobody chose.
TEST(Device, RejectedSecretKeepsEncryptionOff) {
  const std::string salt = "1100110011001100\xc3\xa9";  // 18 bytes, not ASCII
  nibtest::LogCapture log;
  auto d =
      Nib::Device::FromAssetText(R"({"data":{"encrypt":true,"passwordHash":"p","saltKey":")" + salt + "\"}}", "D");
  EXPECT_FALSE(d.encrypt);
  EXPECT_EQ(log.Count(spdlog::level::err, "member 'passwordHash' must be 20 characters long"), 1);
  EXPECT_EQ(log.Count(spdlog::level::err, "member 'saltKey' must be ASCII"), 1);
  EXPECT_EQ(log.Count(spdlog::level::err, "not encrypted in this run"), 1);
  // What earlier builds made of it: the built-in password, the salt's 18 bytes.
  ASSERT_TRUE(d.earlier);
  EXPECT_EQ(d.earlier->passwordHash, Nib::Device().passwordHash);
  EXPECT_EQ(d.earlier->saltKey, salt);
  EXPECT_EQ(d.earlier->viKey, Nib::Device().viKey);

  // Settings that every build reads alike have no earlier secrets.
  auto same = Nib::Device::FromAssetText(R"({"data":{"encrypt":true,"viKey":"0101010101010101"}})", "D");
  EXPECT_TRUE(same.encrypt);
  EXPECT_FALSE(same.earlier);
}

class DeviceAsset : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nib_res_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    resources_ = pattern;
    Nib::Device::Reset();
  }
  void TearDown() override {
    Nib::Device::Reset();
    std::filesystem::remove_all(resources_);
  }
  platform::HarnessOptions Options() const {
    platform::HarnessOptions o;
    o.resourceDir = resources_.string();
    return o;
  }
  std::filesystem::path resources_;
};

TEST_F(DeviceAsset, LoadedOnceFromTheEnginesResources) {
  std::filesystem::copy_file(nibtest::Fixture("Device.asset.json"), resources_ / "Device.asset.json");
  platform::SceneHarness h(Options());
  EXPECT_TRUE(Nib::Device::instance().encrypt);
  EXPECT_EQ(Nib::Device::instance().viKey, "0101010101010101");
  // Kept for the process: a changed asset is read by the next run only.
  nibtest::WriteBytes(resources_ / "Device.asset.json", R"({"type":"Device","data":{}})");
  EXPECT_TRUE(Nib::Device::instance().encrypt);
}

TEST_F(DeviceAsset, MissingAssetGivesTheDefaults) {
  platform::SceneHarness h(Options());
  nibtest::LogCapture log;
  EXPECT_FALSE(Nib::Device::instance().encrypt);
  EXPECT_EQ(Nib::Device::instance().passwordHash, Nib::Device().passwordHash);
  EXPECT_EQ(log.Count(spdlog::level::err, "Device"), 1);
}

// Files that earlier builds encrypted from the same asset (they measured the secrets in bytes
// and used the built-in one for a secret of the wrong byte length) still read, and are saved
// again under this run's settings after the file as it was is kept aside.
class EarlierFiles : public nibtest::StoreTest {};

TEST_F(EarlierFiles, StillRead) {
  const std::string e = "\u00e9";
  struct Case {
    const char* what;
    std::string data;   // the asset's "data" members besides "encrypt":true
    bool encryptedNow;  // how this run saves
  };
  const Case cases[] = {
      {"a password of 20 characters with an accent", R"("passwordHash":"0110011001100110011)" + e + "\"", true},
      {"a salt of 18 bytes that is not ASCII", R"("saltKey":"1100110011001100)" + e + "\"", false},
      {"a password of 19 characters", R"("passwordHash":"0110011001100110011")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string asset = R"({"type":"Device","data":{"encrypt":true,)" + c.data + "}}";
    nibtest::LogCapture log;
    const Nib::Device now = Nib::Device::FromAssetText(asset, "Device");
    ASSERT_EQ(now.encrypt, c.encryptedNow);
    ASSERT_TRUE(now.earlier);

    // The file as an earlier build wrote it.
    nibtest::AudioData old;
    old.enableMusic = false;
    std::string error;
    auto bytes = Nib::File::RecordBytes(old, now.WithEarlierSecrets(), error);
    ASSERT_TRUE(bytes) << error;
    const std::string file = "(Nib.Audio+Data).ea";
    nibtest::WriteBytes(PathOf(file), *bytes);

    UseDevice(now);
    nibtest::AudioData::ResetInstance();
    Restart();
    log.Clear();
    EXPECT_FALSE(nibtest::AudioData::instance().enableMusic);
    EXPECT_EQ(log.Count(spdlog::level::warn, "read with the key earlier builds made"), 1);
    auto aside = KeptAside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(nibtest::ReadBytes(aside[0]), *bytes);
    std::filesystem::remove(aside[0]);

    // Saved under this run's settings: read again without the earlier secrets.
    nibtest::AudioData back;
    Nib::Device withoutEarlier = now;
    withoutEarlier.earlier.reset();
    EXPECT_TRUE(Nib::File::ReadRecord(nibtest::ReadBytes(PathOf(file)), withoutEarlier, back, error)) << error;
    EXPECT_FALSE(back.enableMusic);
    EXPECT_EQ(nibtest::ReadBytes(PathOf(file)).starts_with("{"), !c.encryptedNow);
    nibtest::AudioData::ResetInstance();
  }
}

// Opens, saves on both events, unreadable and wrongly keyed files, all with every log flag on:
// no line carries the password, the salt, the IV or the derived key.
class Secrets : public nibtest::StoreTest {};

TEST_F(Secrets, NeverReachTheLog) {
  Nib::Device device = nibtest::FixtureDevice();
  ASSERT_EQ(device.logType, 3);
  UseDevice(device);
  nibtest::LogCapture log;
  nibtest::AudioData::ResetInstance();
  std::filesystem::copy_file(nibtest::Fixture("audio_wrong_key.ea"), PathOf("(Nib.Audio+Data).ea"));
  nibtest::AudioData::instance().enableSound = false;
  Pause(true);
  Quit();
  nibtest::AudioData::ResetInstance();
  nibtest::WriteBytes(PathOf("(Nib.Audio+Data).ea"), "garbage");
  Restart();
  nibtest::AudioData::instance();
  nibtest::AudioData::ResetInstance();
  Nib::Cryptography::Decrypt("AAAA", device);

  auto key = Nib::Cryptography::DeriveKey(device.passwordHash, device.saltKey);
  std::string keyHex;
  for (unsigned char c : key) keyHex += fmt::format("{:02x}", c);
  ASSERT_GE(log.Lines().size(), 6u);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.find(device.passwordHash), std::string::npos) << line;
    EXPECT_EQ(line.find(device.saltKey), std::string::npos) << line;
    EXPECT_EQ(line.find(device.viKey), std::string::npos) << line;
    EXPECT_EQ(line.find(keyHex), std::string::npos) << line;
  }
}

}  // namespace

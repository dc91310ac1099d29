#pragma once
// Shared by the Nib tests: a fresh engine with its own data directory and default store
// settings per test, a log capture, and small file helpers.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nib/device.h"
#include "nib/file.h"
#include "nib/file_delegate.h"
#include "nib/serializable.h"
#include "platform/harness/scene_harness.h"
#include "platform/util/log.h"

namespace nibtest {

// Collects the text of every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    platform::Log::SetLevel(platform::Log::Level::Debug);  // makes the game's logger the default
    sink_ = std::make_shared<Sink>();
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  std::vector<std::string> Lines() const { return sink_->Lines(); }
  // Lines of the given level that contain `text`.
  int Count(spdlog::level::level_enum level, const std::string& text) const {
    int n = 0;
    for (const auto& [l, line] : sink_->Entries()) {
      if (l == level && line.find(text) != std::string::npos) n++;
    }
    return n;
  }
  int Errors() const { return Count(spdlog::level::err, ""); }
  bool Contains(const std::string& text) const {
    for (const auto& line : Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void Clear() { sink_->Clear(); }

 private:
  class Sink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    std::vector<std::pair<spdlog::level::level_enum, std::string>> Entries() {
      std::lock_guard lock(mutex_);
      return entries_;
    }
    std::vector<std::string> Lines() {
      std::vector<std::string> out;
      for (auto& e : Entries()) out.push_back(e.second);
      return out;
    }
    void Clear() {
      std::lock_guard lock(mutex_);
      entries_.clear();
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      entries_.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

   private:
    std::vector<std::pair<spdlog::level::level_enum, std::string>> entries_;
  };
  std::shared_ptr<Sink> sink_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(HYMNAL_FIXTURE_DIR) / "nib" / name;
}

// The store settings of the fixture folder's Device.asset.json (the secrets the fixture
// script encrypted with, encryption on, Info and Error logging, saves on pause).
inline Nib::Device FixtureDevice() {
  return Nib::Device::FromAssetText(ReadBytes(Fixture("Device.asset.json")), "fixture");
}

// Each test runs in a fresh headless engine with its own data directory and default Device
// settings, as a fresh process would.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nib_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Nib::File::SetDataDirectory("");
    Nib::Device::Set(Nib::Device());
    StartEngine();
  }
  void TearDown() override {
    harness_.reset();
    Nib::Device::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Starts over as a new run of the game would: a new engine on the same data directory (the
  // caller forgets the kept instances of the record types it uses).
  void Restart() {
    harness_.reset();
    StartEngine();
  }

  void UseDevice(const Nib::Device& device) { Nib::Device::Set(device); }
  std::filesystem::path PathOf(const std::string& fileName) const { return dir_ / fileName; }
  // The dated copies kept aside of a record file, in name order.
  std::vector<std::filesystem::path> KeptAside(const std::string& fileName) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with(fileName + ".unreadable-")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // App events as the platform delivers them, each followed by one frame.
  void Pause(bool paused) { Send(paused ? platform::InputEventType::Pause : platform::InputEventType::Resume); }
  void Quit() { Send(platform::InputEventType::Quit); }

  platform::SceneHarness& harness() { return *harness_; }

  std::filesystem::path dir_;
  // The engine's resource folder; the build's resources when empty. Set before SetUp.
  std::string resourceDir_;

 private:
  void StartEngine() {
    platform::HarnessOptions options;
    options.dataDir = dir_.string();
    options.resourceDir = resourceDir_;
    harness_ = std::make_unique<platform::SceneHarness>(options);
  }
  void Send(platform::InputEventType type) {
    platform::InputEvent event;
    event.type = type;
    harness_->engine().InjectEvent(event);
    harness_->Frames(1);
  }
  std::unique_ptr<platform::SceneHarness> harness_;
};

}  // namespace nibtest

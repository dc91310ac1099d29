#pragma once
// Settings of the Nib file store, read once per process from the settings asset "Device"
// ({"type": "Device", "data": {...}}). Every member the asset leaves out keeps its default.
//
// The password, salt and IV are secrets: they live only here (the asset and the defaults in
// device.cpp), are never logged, and no error message carries them.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Nib {

// Log flags of the store: Info logs opens and saves, Error logs unreadable record files.
enum class LogType : int { None = 0, Info = 1, Error = 2 };
constexpr int operator|(LogType a, LogType b) { return static_cast<int>(a) | static_cast<int>(b); }

// When records are saved on their own: OnQuit at app quit; OnPause also each time the app
// goes to the background. Read as a bit: value 1 adds the background save.
enum class SaveEvent : int { OnQuit = 0, OnPause = 1 };

struct Device {
  static constexpr std::string_view RESOURCE_NAME = "Device";

  Device();

  int logType = 0;  // LogType bits; none set by default
  SaveEvent saveEvent = SaveEvent::OnQuit;
  std::string fileDirectory = "/Nib/File/Files";  // kept for the asset; paths do not use it
  std::string fileType = ".ea";                   // record file name extension
  std::string passwordHash;                       // 20 characters; the key is derived from it
  std::string saltKey;                            // 18 characters; PBKDF2 salt (ASCII bytes)
  std::string viKey;                              // 16 characters; AES IV (one block)
  bool encrypt = false;                           // encrypted files when true, plain JSON else

  bool HasLog(LogType flag) const { return (logType & static_cast<int>(flag)) != 0; }
  bool SavesOnPause() const { return (static_cast<int>(saveEvent) & 1) != 0; }

  // The length rules of the three secrets.
  static bool PasswordHashVal(std::string_view value) { return value.size() == 20; }
  static bool SaltKeyVal(std::string_view value) { return value.size() == 18; }
  static bool VIKeyVal(std::string_view value) { return value.size() == 16; }

  // Builds the settings from a whole settings asset. A member of the wrong kind, a secret that
  // breaks its length rule or a file type holding a path separator logs one error naming
  // `source` and the member, and keeps that member's default. A document that is not an
  // asset object gives the defaults (with one error).
  static Device FromAsset(const nlohmann::json& asset, std::string_view source);
  static Device FromAssetText(std::string_view text, std::string_view source);

  // The process-wide settings, loaded on first use through the loader (see SetLoader); the
  // defaults when there is no loader or it finds no asset. Returned by value: the store reads
  // it from its worker threads.
  static Device instance();
  // Where instance() gets the asset text on first use. The game's loader (device_resource.cpp)
  // reads "Device" from the running engine's resources. Returning nullopt means the asset is
  // missing (one error, defaults).
  static void SetLoader(std::function<std::optional<std::string>()> loader);
  // Replaces the process-wide settings at once (tests, tools).
  static void Set(const Device& device);
  // Forgets the loaded settings so the next instance() loads again.
  static void Reset();
};

}  // namespace Nib

#pragma once
// Settings of the Nib file store, read once per process from the settings asset "Device"
// ({"type": "Device", "data": {...}}). Every member the asset leaves out keeps its default.
//
// The password, salt and IV are secrets: they live only here (the asset and the defaults in
// device.cpp), are never logged, and no error message carries them.
//
// A secret the asset gets wrong never leads to files encrypted with a key nobody chose: the
// rejected member is logged by name and, when the asset turns encryption on, it stays off for
// the run (logged too). Earlier builds measured the secrets in bytes and quietly used the
// built-in ones for a secret of the wrong byte length; the key they would have made from the
// same asset is kept as `earlier`, so files they wrote still read.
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
  std::string passwordHash;                       // 20 characters (UTF-8); the key is derived from its bytes
  std::string saltKey;                            // 18 ASCII characters; PBKDF2 salt
  std::string viKey;                              // 16 ASCII characters; AES IV (one block)
  bool encrypt = false;                           // encrypted files when true, plain JSON else

  // The secrets of files that earlier builds wrote from the same asset, when they differ from
  // the ones above (see the top of this file); encrypted files that do not read with the
  // secrets above are read with these.
  struct Secrets {
    std::string passwordHash;
    std::string saltKey;
    std::string viKey;
  };
  std::optional<Secrets> earlier;

  bool HasLog(LogType flag) const { return (logType & static_cast<int>(flag)) != 0; }
  bool SavesOnPause() const { return (static_cast<int>(saveEvent) & 1) != 0; }

  // The rules of the three secrets: the password counts characters of UTF-8 text (so "é" is
  // one), the salt and the IV are ASCII and count bytes.
  static bool PasswordHashVal(std::string_view value);
  static bool SaltKeyVal(std::string_view value);
  static bool VIKeyVal(std::string_view value);

  // These settings with the earlier secrets in place of the current ones, encryption on.
  Device WithEarlierSecrets() const;

  // Builds the settings from a whole settings asset. A member of the wrong kind, a secret that
  // breaks its rule or a file type holding a path separator logs one error naming `source`
  // and the member, and keeps that member's default. A document that is not an asset object
  // gives the defaults (with one error).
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

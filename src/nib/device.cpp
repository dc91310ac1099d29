/*
 * Builds the store's settings from the text of a JSON asset and keeps one copy for the whole
 * process. FromAssetText starts from the defaults and lets a Reader overwrite members one at a
 * time, so a bad member costs only itself, except that a rejected secret also switches encryption
 * off. instance() loads through the installed loader on first use, caches the result behind a
 * mutex and hands out copies. Set replaces the cached copy, while Reset drops it so that the
 * loader is asked again.
 */
#include "nib/device.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/util/json.h"
#include "platform/util/log.h"

namespace Nib {
namespace {

// Documented defaults of the three secrets, used when the "Device" asset does not set them.
// Shipped games set their own values in the asset.
constexpr std::string_view DEFAULT_PASSWORD_HASH = "10110100101101001011";  // 20 characters
constexpr std::string_view DEFAULT_SALT_KEY = "011010010110100101";         // 18 characters
constexpr std::string_view DEFAULT_VI_KEY = "1001011010010110";             // 16 characters

constexpr size_t PASSWORD_CHARACTERS = 20;
constexpr size_t SALT_BYTES = 18;
constexpr size_t IV_BYTES = 16;

// Characters of UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<size_t> Utf8Characters(std::string_view text) {
  size_t count = 0;
  // Each round decodes one whole character and moves i past it, so count rises once per code
  // point, not per byte.
  for (size_t i = 0; i < text.size(); count++) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t low = 0;  // the smallest code point of that length: longer forms are not UTF-8
    if (lead < 0x80) {
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      low = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      low = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      low = 0x10000;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, which also keeps text[i + k]
    // below in range.
    if (text.size() - i < length) return std::nullopt;
    // The mask leaves the payload bits of the lead byte. For "é", bytes C3 A9, it is 0x7F >> 2 =
    // 0x1F, so C3 gives 3, and the low six bits of A9 then make 3 << 6 | 0x29 = 0xE9.
    uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; k++) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3Fu);
    }
    // Refuses overlong forms, such as C0 80 for code point 0, values past the Unicode range and
    // the surrogates.
    if (point < low || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    i += length;
  }
  return count;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Why a member breaks its rule; empty when it keeps it.
std::string PasswordProblem(std::string_view value) {
  return Device::PasswordHashVal(value) ? "" : "must be 20 characters long";
}
std::string AsciiProblem(std::string_view value, size_t length) {
  // ASCII is tested first, so that the byte length compared next is also the number of characters
  // the message speaks of.
  if (!IsAscii(value)) return "must be ASCII";
  if (value.size() != length) return "must be " + std::to_string(length) + " characters long";
  return "";
}
std::string SaltProblem(std::string_view value) { return AsciiProblem(value, SALT_BYTES); }
std::string IvProblem(std::string_view value) { return AsciiProblem(value, IV_BYTES); }
std::string FileTypeProblem(std::string_view value) {
  const bool separator =
      value.find_first_of("/\\") != std::string_view::npos || value.find('\0') != std::string_view::npos;
  return separator ? "must not hold a path separator" : "";
}

// Holds a reference and a view, so it must not outlive the node and the source name it was made
// from.
struct Reader {
  const platform::JsonNode& data;
  std::string_view source;

  void Bad(const char* name, std::string_view what) const {
    platform::Log::Error("Nib", "{}: member '{}' {}; its default is kept", source, name, what);
  }

  void Bool(const char* name, bool& out) const {
    platform::JsonNode v = data[name];
    if (!v.Exists()) return;
    if (v.IsBool()) {
      out = v.AsBool();
    } else {
      Bad(name, "is not a boolean");
    }
  }
  // A string member; the value itself never reaches the log. False when the asset sets it
  // and it is rejected.
  bool String(const char* name, std::string& out, std::string (*problem)(std::string_view) = nullptr) const {
    platform::JsonNode v = data[name];
    if (!v.Exists()) return true;
    if (!v.IsString()) {
      Bad(name, "is not a string");
      return false;
    }
    std::string text = v.AsString();
    if (problem) {
      if (std::string why = problem(text); !why.empty()) {
        Bad(name, why);
        return false;
      }
    }
    out = std::move(text);
    return true;
  }
  // A string member as it is, whatever rules it breaks; nullopt when absent or not a string.
  std::optional<std::string> Raw(const char* name) const {
    platform::JsonNode v = data[name];
    if (!v.IsString()) return std::nullopt;
    return v.AsString();
  }
  // Enum members are read as their number or as their names ("Info, Error", "OnPause").
  void Flags(const char* name, int& out, int max,
             std::initializer_list<std::pair<std::string_view, int>> names) const {
    platform::JsonNode v = data[name];
    if (!v.Exists()) return;
    if (v.IsNumber()) {
      const double n = v.AsDouble();
      // The range is tested before the cast, because converting a double outside int's range is
      // undefined; a fraction such as 1.5 then fails the equality.
      if (n >= 0 && n <= max && n == static_cast<int>(n)) {
        out = static_cast<int>(n);
        return;
      }
    } else if (v.IsString()) {
      const std::string all = v.AsString();
      std::string_view text = all;
      int bits = 0;
      bool ok = true;
      // Takes one word per round: "Info, Error" gives 1 and then 2, so bits ends as 3. An empty
      // string runs no round and counts as 0. An unknown word, or an empty one before a separator,
      // ends the loop and rejects the whole value.
      while (ok && !text.empty()) {
        auto cut = text.find_first_of(",|");
        auto word = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
        while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
        ok = false;
        for (const auto& [n, bit] : names) {
          if (word == n) {
            bits |= bit;
            ok = true;
          }
        }
      }
      if (ok && bits <= max) {
        out = bits;
        return;
      }
    }
    Bad(name, "is not a known value");
  }
};

struct Process {
  std::mutex mutex;
  std::optional<Device> device;
  std::function<std::optional<std::string>()> loader;
};
// The state is built on the first call, so a loader can be installed from another file's static
// initialiser whatever order those run in.
Process& State() {
  static Process state;
  return state;
}

}  // namespace

Device::Device() : passwordHash(DEFAULT_PASSWORD_HASH), saltKey(DEFAULT_SALT_KEY), viKey(DEFAULT_VI_KEY) {}

bool Device::PasswordHashVal(std::string_view value) { return Utf8Characters(value) == PASSWORD_CHARACTERS; }
bool Device::SaltKeyVal(std::string_view value) { return SaltProblem(value).empty(); }
bool Device::VIKeyVal(std::string_view value) { return IvProblem(value).empty(); }

// Encryption is set on even where FromAssetText switched it off, since these settings serve to
// read files that were written encrypted. Without earlier secrets the current ones stay.
Device Device::WithEarlierSecrets() const {
  Device old = *this;
  old.encrypt = true;
  old.earlier.reset();
  if (earlier) {
    old.passwordHash = earlier->passwordHash;
    old.saltKey = earlier->saltKey;
    old.viKey = earlier->viKey;
  }
  return old;
}

Device Device::FromAssetText(std::string_view text, std::string_view source) {
  Device device;
  auto document = platform::JsonDocument::Parse(text, nullptr);
  if (!document) {
    platform::Log::Error("Nib", "{}: not valid JSON; defaults used", source);
    return device;
  }
  platform::JsonNode asset = document->Root();
  if (!asset.IsObject()) {
    platform::Log::Error("Nib", "{}: not a settings asset object; defaults used", source);
    return device;
  }
  platform::JsonNode type = asset["type"];
  if (type.Exists() && !(type.IsString() && type.AsString() == RESOURCE_NAME)) {
    platform::Log::Error("Nib", "{}: asset type is not \"{}\"; defaults used", source, RESOURCE_NAME);
    return device;
  }
  platform::JsonNode data = asset["data"];
  // An asset with no data member is valid and means the defaults, so nothing is logged.
  if (!data.Exists()) return device;
  if (!data.IsObject()) {
    platform::Log::Error("Nib", "{}: member 'data' is not an object; defaults used", source);
    return device;
  }
  Reader r{data, source};
  r.Flags("logType", device.logType, 3, {{"None", 0}, {"Info", 1}, {"Error", 2}});
  // Flags leaves this int alone on a bad value, so it has to start as the default; the maximum of
  // 1 keeps the cast back within the two enumerators.
  int saveEvent = static_cast<int>(device.saveEvent);
  r.Flags("saveEvent", saveEvent, 1, {{"OnQuit", 0}, {"OnPause", 1}});
  device.saveEvent = static_cast<SaveEvent>(saveEvent);
  r.String("fileDirectory", device.fileDirectory);
  r.String("fileType", device.fileType, FileTypeProblem);
  bool secretsKept = r.String("passwordHash", device.passwordHash, PasswordProblem);
  // The read stands to the left of && so that it runs even after an earlier rejection; the other
  // way round, the later secrets would be neither read nor logged.
  secretsKept = r.String("saltKey", device.saltKey, SaltProblem) && secretsKept;
  secretsKept = r.String("viKey", device.viKey, IvProblem) && secretsKept;
  r.Bool("encrypt", device.encrypt);
  if (!device.encrypt) return device;

  // What earlier builds made of the same asset: each secret taken when its byte length was
  // right, the built-in one otherwise.
  const Device builtIn;
  // Length is counted in bytes here. A password of 20 characters with one "é" has 21 bytes: it is
  // accepted above, yet the earlier secret falls back to the built-in one, so the two sets differ.
  auto byBytes = [&r](const char* name, size_t length, const std::string& fallback) {
    std::optional<std::string> raw = r.Raw(name);
    return raw && raw->size() == length ? *raw : fallback;
  };
  Secrets earlier{byBytes("passwordHash", PASSWORD_CHARACTERS, builtIn.passwordHash),
                  byBytes("saltKey", SALT_BYTES, builtIn.saltKey), byBytes("viKey", IV_BYTES, builtIn.viKey)};
  if (!secretsKept) {
    device.encrypt = false;
    platform::Log::Error("Nib",
                         "{}: a secret was rejected, so record files are not encrypted in this run; encrypted "
                         "files still read with the key earlier builds made of the asset",
                         source);
  }
  // With encryption just switched off, the earlier secrets are kept even if they equal the current
  // ones, because OpenRecord tries its second, decrypting read only when `earlier` is set.
  if (!device.encrypt || earlier.passwordHash != device.passwordHash || earlier.saltKey != device.saltKey ||
      earlier.viKey != device.viKey) {
    device.earlier = std::move(earlier);
  }
  return device;
}

Device Device::instance() {
  auto& state = State();
  std::function<std::optional<std::string>()> loader;
  {
    std::lock_guard lock(state.mutex);
    if (state.device) return *state.device;
    loader = state.loader;
  }
  // Load outside the lock: the loader is engine code and may take its time.
  Device loaded;
  if (loader) {
    if (auto text = loader()) {
      loaded = FromAssetText(*text, RESOURCE_NAME);
    } else {
      platform::Log::Error("Nib", "{}: settings asset not found; defaults used", RESOURCE_NAME);
    }
  }
  std::lock_guard lock(state.mutex);
  // Another thread may have loaded too, or Set may have run meanwhile; what was stored first
  // stays, so callers agree on the settings.
  if (!state.device) state.device = std::move(loaded);
  return *state.device;
}

// Settings already loaded are not touched; a new loader counts from the first instance() or the
// next one after Reset.
void Device::SetLoader(std::function<std::optional<std::string>()> loader) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.loader = std::move(loader);
}

void Device::Set(const Device& device) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.device = device;
}

void Device::Reset() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.device.reset();
}

}  // namespace Nib

#include "nib/device.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

#include "platform/util/log.h"

namespace Nib {
namespace {

// Documented defaults of the three secrets, used when the "Device" asset does not set them.
// Shipped games set their own values in the asset.
constexpr std::string_view DEFAULT_PASSWORD_HASH = "10110100101101001011";  // 20 characters
constexpr std::string_view DEFAULT_SALT_KEY = "011010010110100101";         // 18 characters
constexpr std::string_view DEFAULT_VI_KEY = "1001011010010110";             // 16 characters

struct Reader {
  const nlohmann::json& data;
  std::string_view source;

  const nlohmann::json* Find(const char* name) const {
    auto it = data.find(name);
    return it == data.end() ? nullptr : &*it;
  }
  void Bad(const char* name, std::string_view what) const {
    platform::Log::Error("Nib", "{}: member '{}' {}; its default is kept", source, name, what);
  }

  void Bool(const char* name, bool& out) const {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Bad(name, "is not a boolean");
    }
  }
  // A string member; the value itself never reaches the log.
  void String(const char* name, std::string& out, bool (*valid)(std::string_view), std::string_view rule) const {
    const auto* v = Find(name);
    if (!v) return;
    if (!v->is_string()) {
      Bad(name, "is not a string");
      return;
    }
    const auto& text = v->get_ref<const std::string&>();
    if (valid && !valid(text)) {
      Bad(name, rule);
      return;
    }
    out = text;
  }
  // Enum members are read as their number or as their names ("Info, Error", "OnPause").
  void Flags(const char* name, int& out, int max,
             std::initializer_list<std::pair<std::string_view, int>> names) const {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_number_integer()) {
      auto n = v->get<long long>();
      if (n >= 0 && n <= max) {
        out = static_cast<int>(n);
        return;
      }
    } else if (v->is_string()) {
      std::string_view text = v->get_ref<const std::string&>();
      int bits = 0;
      bool ok = true;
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

bool NoSeparator(std::string_view value) {
  return value.find_first_of("/\\") == std::string_view::npos && value.find('\0') == std::string_view::npos;
}

struct Process {
  std::mutex mutex;
  std::optional<Device> device;
  std::function<std::optional<std::string>()> loader;
};
Process& State() {
  static Process state;
  return state;
}

}  // namespace

Device::Device() : passwordHash(DEFAULT_PASSWORD_HASH), saltKey(DEFAULT_SALT_KEY), viKey(DEFAULT_VI_KEY) {}

Device Device::FromAsset(const nlohmann::json& asset, std::string_view source) {
  Device device;
  if (!asset.is_object()) {
    platform::Log::Error("Nib", "{}: not a settings asset object; defaults used", source);
    return device;
  }
  auto type = asset.find("type");
  if (type != asset.end() && !(type->is_string() && type->get<std::string>() == RESOURCE_NAME)) {
    platform::Log::Error("Nib", "{}: asset type is not \"{}\"; defaults used", source, RESOURCE_NAME);
    return device;
  }
  auto data = asset.find("data");
  if (data == asset.end()) return device;
  if (!data->is_object()) {
    platform::Log::Error("Nib", "{}: member 'data' is not an object; defaults used", source);
    return device;
  }
  Reader r{*data, source};
  r.Flags("logType", device.logType, 3, {{"None", 0}, {"Info", 1}, {"Error", 2}});
  int saveEvent = static_cast<int>(device.saveEvent);
  r.Flags("saveEvent", saveEvent, 1, {{"OnQuit", 0}, {"OnPause", 1}});
  device.saveEvent = static_cast<SaveEvent>(saveEvent);
  r.String("fileDirectory", device.fileDirectory, nullptr, "");
  r.String("fileType", device.fileType, NoSeparator, "must not hold a path separator");
  r.String("passwordHash", device.passwordHash, PasswordHashVal, "must be 20 characters long");
  r.String("saltKey", device.saltKey, SaltKeyVal, "must be 18 characters long");
  r.String("viKey", device.viKey, VIKeyVal, "must be 16 characters long");
  r.Bool("encrypt", device.encrypt);
  return device;
}

Device Device::FromAssetText(std::string_view text, std::string_view source) {
  auto asset = nlohmann::json::parse(text, nullptr, false);
  if (asset.is_discarded()) {
    platform::Log::Error("Nib", "{}: not valid JSON; defaults used", source);
    return Device();
  }
  return FromAsset(asset, source);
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
  if (!state.device) state.device = std::move(loaded);
  return *state.device;
}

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

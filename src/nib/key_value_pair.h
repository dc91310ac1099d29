#pragma once
// Typed key-value lists of the Nib settings store: two parallel lists, entry i of Keys naming
// entry i of Values. Lookups walk the entries in order; the store keeps one entry per key, but
// a list read from a file or filled by hand may repeat keys, hence "first" and "last" below.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nib/record_json.h"

namespace Nib::PrefsType {

// Writes "[PlayerPrefs]Created key [<key>]" when the Device settings log Info.
void LogCreatedKey(std::string_view key);

template <typename T>
class KeyValuePair {
 public:
  std::vector<std::string> Keys;
  std::vector<T> Values;
  NIB_FIELDS(Keys, Values)

  void Clear() {
    Keys.clear();
    Values.clear();
  }

  // Removes the last entry with this key from both lists; nothing when absent.
  void Delete(std::string_view key) {
    for (size_t i = Paired(); i-- > 0;) {
      if (Keys[i] == key) {
        Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(i));
        Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  bool HasKey(std::string_view key) const { return Find(key) != NONE; }

  // Appends (key, defaultValue) when the key is absent (logged with Info); nothing otherwise.
  void InitKey(std::string_view key, const T& defaultValue) {
    if (HasKey(key)) return;
    // Both lists end at the same entry again, even if a caller left one longer.
    Keys.resize(Paired());
    Values.resize(Paired());
    Keys.emplace_back(key);
    Values.push_back(defaultValue);
    LogCreatedKey(key);
  }

  // The value of the first entry with this key; std::out_of_range when the key is absent.
  T Get(std::string_view key) const {
    size_t i = Find(key);
    if (i == NONE) throw std::out_of_range("key not found: " + std::string(key));
    return Values[i];
  }

  // Sets the value of every entry with this key; an absent key is not added.
  void Set(std::string_view key, const T& value) {
    for (size_t i = 0; i < Paired(); i++) {
      if (Keys[i] == key) Values[i] = value;
    }
  }

  // Reads the list from a file entry by entry and never fails: an entry whose key is not a
  // string or whose value does not read, a key without a value and a value without a key are
  // left out, each noted in skipped, and the other entries are kept. A list that is not an
  // object reads as empty (noted), as does a "Keys" or "Values" member that is not an array.
  void ReadEntries(const RecordJson::Json& node, RecordJson::Skipped& skipped) {
    Clear();
    if (!node.is_object()) {
      skipped.Add(" is not an object of keys and values");
      return;
    }
    static const RecordJson::Json NONE = RecordJson::Json::array();
    auto member = [&](const char* name) -> const RecordJson::Json& {
      auto it = node.find(name);
      if (it == node.end()) return NONE;
      if (it->is_array()) return *it;
      skipped.Add(std::string(".") + name + " is not an array");
      return NONE;
    };
    const RecordJson::Json& keys = member("Keys");
    const RecordJson::Json& values = member("Values");
    for (size_t i = 0; i < std::max(keys.size(), values.size()); i++) {
      const std::string at = "[" + std::to_string(i) + "]";
      if (i >= values.size()) {
        skipped.Add(".Keys" + at + " has no value");
      } else if (i >= keys.size()) {
        skipped.Add(".Values" + at + " has no key");
      } else if (!keys[i].is_string()) {
        skipped.Add(".Keys" + at + " is not a string");
      } else {
        const std::string& key = keys[i].get_ref<const std::string&>();
        T value{};
        std::string why;
        if (RecordJson::Read(values[i], value, why, skipped)) {
          Keys.push_back(key);
          Values.push_back(std::move(value));
        } else {
          skipped.Add(".Values" + at + " (key \"" + key + "\")" + why);
        }
      }
    }
  }

 private:
  static constexpr size_t NONE = static_cast<size_t>(-1);
  // Entries that have both a key and a value.
  size_t Paired() const { return std::min(Keys.size(), Values.size()); }
  size_t Find(std::string_view key) const {
    for (size_t i = 0; i < Paired(); i++) {
      if (Keys[i] == key) return i;
    }
    return NONE;
  }
};

// A sprite by its resource reference ("UI/btn_play", or sheet + "#" + name); stored as that
// text.
struct SpriteReference {
  std::string path;
  bool operator==(const SpriteReference&) const = default;
};
// A material by its resource path; stored as that text.
struct MaterialReference {
  std::string path;
  bool operator==(const MaterialReference&) const = default;
};

inline RecordJson::Ordered ToJsonValue(const SpriteReference& r) { return r.path; }
inline bool FromJsonValue(const RecordJson::Json& node, SpriteReference& r) {
  return RecordJson::ReadString(node, r.path);
}
inline RecordJson::Ordered ToJsonValue(const MaterialReference& r) { return r.path; }
inline bool FromJsonValue(const RecordJson::Json& node, MaterialReference& r) {
  return RecordJson::ReadString(node, r.path);
}

struct IntPrefs : KeyValuePair<int> {};
struct StringPrefs : KeyValuePair<std::string> {};
struct FloatPrefs : KeyValuePair<float> {};
struct BoolPrefs : KeyValuePair<bool> {};
struct QuaternionPrefs : KeyValuePair<glm::quat> {};
struct Vector2Prefs : KeyValuePair<glm::vec2> {};
struct Vector3Prefs : KeyValuePair<glm::vec3> {};
struct SpritePrefs : KeyValuePair<SpriteReference> {};
struct ColorPrefs : KeyValuePair<glm::vec4> {};      // r, g, b, a from 0 to 1
struct Color32Prefs : KeyValuePair<glm::u8vec4> {};  // r, g, b, a from 0 to 255
struct MaterialPrefs : KeyValuePair<MaterialReference> {};

}  // namespace Nib::PrefsType

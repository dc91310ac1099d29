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

  // A list read from a file must pair every key with a value.
  bool Validate(std::string& error) const {
    if (Keys.size() == Values.size()) return true;
    error = " has " + std::to_string(Keys.size()) + " keys but " + std::to_string(Values.size()) + " values";
    return false;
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

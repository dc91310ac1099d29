#pragma once
// Nib.PlayerPrefs: the library's own typed settings store, one record of the file store with a
// separate key-value list per value type. The same key text in two lists names two values.
// Values live in memory and reach the disk with the record, when the file store saves it (at
// quit, or on pause when so configured); the store never saves on its own. An entry of the file
// that does not read (a key that is not a string, a value of the wrong kind, a key without a
// value) is left out and logged, and every other entry is kept (see File::Open).
#include <string>
#include <string_view>

#include "nib/key_value_pair.h"
#include "nib/serializable.h"

namespace Nib {

class PlayerPrefs : public Serializable<PlayerPrefs> {
 public:
  static constexpr std::string_view TYPE_NAME = "Nib.PlayerPrefs";

  PrefsType::IntPrefs Int;
  PrefsType::StringPrefs String;
  PrefsType::FloatPrefs Float;
  PrefsType::BoolPrefs Bool;
  PrefsType::QuaternionPrefs Quaternion;
  PrefsType::Vector2Prefs Vector2;
  PrefsType::Vector3Prefs Vector3;
  PrefsType::SpritePrefs Sprite;
  PrefsType::ColorPrefs Color;
  PrefsType::Color32Prefs Color32;
  NIB_FIELDS(Int, String, Float, Bool, Quaternion, Vector2, Vector3, Sprite, Color, Color32)

  // Set: creates the key with value when absent, then writes value under it.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  static void SetString(std::string_view key, std::string_view value);

  // Get: creates the key with defaultValue when absent, then reads it.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // True when any of the ten lists holds the key.
  static bool HasKey(std::string_view key);
  // Deletes the key from each of the ten lists.
  static void DeleteKey(std::string_view key);
  // Empties all ten lists.
  static void DeleteAll();

 private:
  // Calls fn on each of the ten lists.
  template <typename Fn>
  void EachList(Fn&& fn) {
    fn(Int);
    fn(String);
    fn(Float);
    fn(Bool);
    fn(Quaternion);
    fn(Vector2);
    fn(Vector3);
    fn(Sprite);
    fn(Color);
    fn(Color32);
  }
};

}  // namespace Nib

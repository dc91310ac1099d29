/*
 * Each static call picks the value type's list in the one record that instance() opens on first
 * use and keeps, then works on it through the shared helpers SetIn and GetIn. HasKey and the
 * deletes instead go through EachList, because a key may sit in several lists.
 */
#include "nib/player_prefs.h"

#include "nib/device.h"
#include "platform/util/log.h"

namespace Nib {

namespace PrefsType {
void LogCreatedKey(std::string_view key) {
  if (Device::instance().HasLog(LogType::Info)) {
    platform::Log::Info("Nib", "[PlayerPrefs]Created key [{}]", key);
  }
}
}  // namespace PrefsType

namespace {
template <typename List, typename Value>
void SetIn(List& list, std::string_view key, const Value& value) {
  list.InitKey(key, value);
  list.Set(key, value);
}
template <typename List, typename Value>
Value GetIn(List& list, std::string_view key, const Value& defaultValue) {
  // A read can add an entry: GetInt("lives", 3) on an absent key stores 3, so a later
  // GetInt("lives", 5) returns 3.
  list.InitKey(key, defaultValue);
  return list.Get(key);
}
}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { SetIn(instance().Int, key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { SetIn(instance().Float, key, value); }
void PlayerPrefs::SetBool(std::string_view key, bool value) { SetIn(instance().Bool, key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  SetIn(instance().String, key, std::string(value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return GetIn(instance().Int, key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return GetIn(instance().Float, key, defaultValue);
}
bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
  return GetIn(instance().Bool, key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // Value is deduced from the default, so passing a std::string makes GetIn return an owned copy.
  return GetIn(instance().String, key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  bool found = false;
  // EachList cannot stop early; testing found first keeps an earlier hit and skips the remaining
  // lookups.
  instance().EachList([&](const auto& list) { found = found || list.HasKey(key); });
  return found;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  instance().EachList([&](auto& list) { list.Delete(key); });
}

void PlayerPrefs::DeleteAll() {
  instance().EachList([](auto& list) { list.Clear(); });
}

}  // namespace Nib

#pragma once
// Records used by the Nib tests.
#include <string>
#include <string_view>
#include <vector>

#include "nib/serializable.h"

namespace nibtest {

// The shape of the audio manager's switches record (same full type name, same fields), so the
// store's behaviour for "(Nib.Audio+Data).ea" is tested before the audio manager exists.
struct AudioData : Nib::Serializable<AudioData> {
  static constexpr std::string_view TYPE_NAME = "Nib.Audio+Data";
  bool enableMusic = true;
  bool enableSound = true;
  NIB_FIELDS(enableMusic, enableSound)
};

struct Item {
  std::string name;
  int count = 0;
  NIB_FIELDS(name, count)
};

// A record with every common field kind, declared in a non-alphabetical order.
struct Progress : Nib::Serializable<Progress> {
  static constexpr std::string_view TYPE_NAME = "NibTest.Progress";
  int gold = 0;
  std::string title = "none";
  float speed = 1.5f;
  std::vector<Item> items;
  bool active = false;
  NIB_FIELDS(gold, title, speed, items, active)
};

}  // namespace nibtest

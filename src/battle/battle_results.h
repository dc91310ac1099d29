#pragma once
// The record of a battle on its win and lose screens: the counts of each label and the misses,
// the accuracy and the best combo, the hit-error plot, the mean offset in words and a button
// that adds it to the player's audio offset.
#include "platform/core/component.h"

#include <array>
#include <string>

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

namespace hymnal {

class BattleRecord;
class HitErrorPlot;

inline constexpr int AUDIO_OFFSET_MIN_MS = -200;
inline constexpr int AUDIO_OFFSET_MAX_MS = 200;

// "You hit 12 ms late on average", early, or on time within half a millisecond.
std::string MeanOffsetLine(double meanMs);
// The audio offset after adding a mean offset (rounded to whole ms) to the stored one, in range.
int OffsetWithMean(int storedMs, double meanMs);

class BattleResults : public platform::Component {
 public:
  std::array<platform::Text*, 5> txtCounts{};  // SICK, GOOD, BAD, SHIT, misses
  platform::Text* txtAccuracy = nullptr;
  platform::Text* txtMean = nullptr;
  HitErrorPlot* plot = nullptr;
  platform::GameObject* btnApply = nullptr;  // shown when there is a mean offset to add
  platform::Text* txtApply = nullptr;

  void Show(const BattleRecord& record, double songLengthMs);
  // Adds the shown mean offset to the stored audio offset, once.
  void OnApplyOffsetClick();

  const char* TypeName() const override { return "BattleResults"; }

 private:
  int meanMs_ = 0;
  bool applied_ = false;
};

// The results' parts on a result screen's card, between its line and its buttons.
BattleResults* BuildBattleResults(platform::Transform* card);

}  // namespace hymnal

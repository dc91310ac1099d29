#include "play/play_rules.h"

#include <fmt/format.h>

#include <algorithm>

namespace hymnal::PlayRules {

std::string NoteProgressText(int dadNote, int bfNote, int dadCount, int bfCount) {
  const int total = dadCount + bfCount;
  // A chart without notes has nothing to reach: nothing is done, not a division by zero.
  const double percent = total > 0 ? (static_cast<double>(bfNote) + dadNote) * 100.0 / total : 0.0;
  return fmt::format("{:.2f}%", percent);
}

const char* LaneName(int direct) {
  switch (direct) {
    case 1: return "down";
    case 2: return "up";
    case 3: return "right";
    default: return "left";
  }
}

int VoiceLane(int direct) { return direct >= 1 && direct <= 3 ? direct : 0; }

bool BattleUnlocked(int unlockBf, const std::string& bfKey, int unlockBgMusic) {
  return unlockBf == 1 && !bfKey.empty() && unlockBgMusic == 1;
}

std::string BattleHint(int unlockBf, const std::string& bfKey, int unlockBgMusic) {
  if (BattleUnlocked(unlockBf, bfKey, unlockBgMusic)) return "";
  if (bfKey.empty()) return "No battle in this mod";
  // The music opens by finishing both sides' rows (or an ad), the second singer by an ad.
  if (unlockBf != 1 && unlockBgMusic != 1) return "Battle opens with the second singer and the music";
  if (unlockBf != 1) return "Battle opens with the second singer";
  return "Battle opens with the music: finish both sides";
}

float RowChangeDelay(float lastNoteLength) { return std::max(0.5f, lastNoteLength); }

glm::vec2 ArrowPlace(int i, int count) {
  if (count <= ARROWS_PER_LINE) {
    const float left = -0.5f * static_cast<float>(count - 1) * ARROW_PITCH;
    return {left + static_cast<float>(i) * ARROW_PITCH, 0.0f};
  }
  const bool second = i >= ARROWS_PER_LINE;
  const int onLine = second ? count - ARROWS_PER_LINE : ARROWS_PER_LINE;
  const int at = second ? i - ARROWS_PER_LINE : i;
  const float left = -0.5f * static_cast<float>(onLine - 1) * ARROW_PITCH;
  const float y = (second ? -0.5f : 0.5f) * ARROW_LINE_SPACING;
  return {left + static_cast<float>(at) * ARROW_PITCH, y};
}

}  // namespace hymnal::PlayRules

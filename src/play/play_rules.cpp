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

}  // namespace hymnal::PlayRules

/*
 * Puts event ids together from fixed prefixes and the caller's or the selected mod's name and
 * passes them straight to the platform's analytics, keeping no state of its own.
 */
#include "services/game_utils_analytics.h"

#include "config/game_config.h"

namespace hymnal::GameUtils {

void LogClickEvent(const std::string& buttonName) { platform::Analytics::DesignEvent("click_" + buttonName); }

void LogDesignEvent(const std::string& eventName, float duration) {
  if (duration == 0.0f)
    platform::Analytics::DesignEvent(eventName);
  else
    platform::Analytics::DesignEvent(eventName, duration);
}

void LogBattle(ProgressionStatus status) {
  platform::Analytics::ProgressionEvent(status, "play_song_" + GameConfig::SelectedModKey());
}

}  // namespace hymnal::GameUtils

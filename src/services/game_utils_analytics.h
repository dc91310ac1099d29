#pragma once
// The analytics operations of GameUtils: stateless sends of design and progression events.
// Ids follow the naming in use: "click_" + button, "test_song_start_" / "test_song_end_" +
// mod key for the Play scene, "play_song_start_" / "play_song_end_" + mod key for the battle.
#include "platform/analytics/analytics.h"

#include <string>

namespace hymnal::GameUtils {

using ProgressionStatus = platform::Analytics::ProgressionStatus;

// Design event "click_" + buttonName, no value.
void LogClickEvent(const std::string& buttonName);
// Design event eventName; with the value duration unless it is exactly 0.
void LogDesignEvent(const std::string& eventName, float duration = 0.0f);
// Progression event with the status and the id "play_song_" + the selected mod key.
void LogBattle(ProgressionStatus status);

}  // namespace hymnal::GameUtils

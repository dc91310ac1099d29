#pragma once
// The small rules of the two capture scenes, as pure functions.
#include <glm/glm.hpp>

#include <string>

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace hymnal::CaptureRules {

// The mod has a background track (GameConfig::haveBgMusic); false for an id outside the list.
bool HasBgMusic(int modId);

// The animator that poses a figure: child 3's child 0 for "runtime", child 0 for "phoneguy",
// else the figure's own. Null when the figure lacks that child or animator.
platform::Animator* FigureAnimator(platform::GameObject* figure, const std::string& songName);

// Crowd capture. The crowd sizes in order; X moves to the next, after 100 back to 1.
inline constexpr int CROWD_SIZES[] = {1, 2, 5, 20, 100};
int NextCrowdSize(int number);
// Index of the slot list of a crowd size in CROWD_SIZES; -1 for another number.
int CrowdListIndex(int number);
// The volume of each copy: smaller for a bigger crowd.
float CrowdVolume(int number);
// The first five mods have their own chart, track and figures for the crowd.
inline constexpr int CROWD_OWN_RESOURCE_MODS = 5;
std::string CrowdChartPath(int modId, const std::string& modKey);
std::string CrowdClipPath(int modId, const std::string& modKey);
// The figure template of a character key (its first index in GameConfig::listChar decides).
std::string CrowdCharacterTemplate(const std::string& characterKey);
// The most a copy starts before the first note at t0, in seconds: never before the clip's start.
float MaxStartLead(float t0);

}  // namespace hymnal::CaptureRules

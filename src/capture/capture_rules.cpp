/*
 * Answers the capture scenes' questions from the arguments and GameConfig's tables, and changes no
 * state. An id outside the list, an unknown crowd size or an absent child gives false, -1 or null,
 * and NextCrowdSize builds on that -1.
 */
#include "capture/capture_rules.h"

#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <iterator>

namespace hymnal::CaptureRules {

bool HasBgMusic(int modId) {
  // The sign is tested before the cast, which would turn a negative id into a huge index.
  return modId >= 0 && modId < static_cast<int>(GameConfig::haveBgMusic.size()) &&
         GameConfig::haveBgMusic[static_cast<size_t>(modId)];
}

namespace {
platform::Animator* ChildAnimator(platform::GameObject* object, int index) {
  if (!object || index >= object->transform()->childCount()) return nullptr;
  return object->transform()->GetChild(index)->gameObject()->GetComponent<platform::Animator>();
}
}  // namespace

platform::Animator* FigureAnimator(platform::GameObject* figure, const std::string& songName) {
  if (!figure) return nullptr;
  if (songName == "runtime") {
    platform::Transform* t = figure->transform();
    // GetChild(3) needs at least four children; ChildAnimator then checks for the inner child.
    return t->childCount() > 3 ? ChildAnimator(t->GetChild(3)->gameObject(), 0) : nullptr;
  }
  if (songName == "phoneguy") return ChildAnimator(figure, 0);
  return figure->GetComponent<platform::Animator>();
}

int NextCrowdSize(int number) {
  const int i = CrowdListIndex(number);
  // 5 has index 2 and moves to 20; 100 has index 4, and 5 % 5 leads back to 1. An unknown size has
  // index -1 and so also gives 1.
  return CROWD_SIZES[static_cast<size_t>(i + 1) % std::size(CROWD_SIZES)];
}

int CrowdListIndex(int number) {
  const auto* it = std::find(std::begin(CROWD_SIZES), std::end(CROWD_SIZES), number);
  return it == std::end(CROWD_SIZES) ? -1 : static_cast<int>(it - std::begin(CROWD_SIZES));
}

float CrowdVolume(int number) {
  // Sizes 1 and 2 play at full volume, 5 and 20 at half, 100 at 0.15.
  if (number <= 2) return 1.0f;
  if (number <= 20) return 0.5f;
  return 0.15f;
}

std::string CrowdChartPath(int modId, const std::string& modKey) {
  return modId < CROWD_OWN_RESOURCE_MODS ? SongResources::CaptureMusicPath(modKey) : "Prefabs/Data/" + modKey;
}

std::string CrowdClipPath(int modId, const std::string& modKey) {
  return modId < CROWD_OWN_RESOURCE_MODS ? SongResources::CaptureMusicPath(modKey) : "Prefabs/Musics/" + modKey;
}

std::string CrowdCharacterTemplate(const std::string& characterKey) {
  const auto& list = GameConfig::listChar;
  const auto first = std::find(list.begin(), list.end(), characterKey);
  // A key listed twice is judged by its first place: index 4 counts as early, index 5 does not. A
  // key not in the list gets the ordinary template.
  const bool early = first != list.end() && first - list.begin() < CROWD_OWN_RESOURCE_MODS;
  return characterKey == "Boyfriend" || early ? SongResources::CrowdCharacterPath(characterKey)
                                              : SongResources::CharacterPath(characterKey);
}

// A first note at 0.4 allows a lead of 0.4, one at 3 a lead of 1.
float MaxStartLead(float t0) { return std::clamp(t0, 0.0f, 1.0f); }

}  // namespace hymnal::CaptureRules

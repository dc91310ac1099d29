/*
 * Asks Resources for one sheet at a time and stops at the first match, so later sheets are not
 * requested; null sprites are skipped.
 */
#include "charts/icon_lookup.h"

#include "charts/song_resources.h"
#include "platform/resources/resources.h"

namespace hymnal::GameUtils {

platform::SpritePtr LoadIcon(const std::string& iconName) {
  platform::Resources& resources = platform::Resources::Get();
  for (const std::string& sheet : SongResources::ICON_SHEETS)
    for (const platform::SpritePtr& sprite : resources.LoadSheet(sheet))
      if (sprite && sprite->name == iconName) return sprite;
  return nullptr;
}

}  // namespace hymnal::GameUtils

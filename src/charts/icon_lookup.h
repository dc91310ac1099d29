#pragma once
// The icon lookup of GameUtils: a character's icon by its key, from the four icon sheets.
#include "platform/render/texture.h"

#include <string>

namespace hymnal::GameUtils {

// The first sprite named iconName (exactly), searching "icon", "iconv2", "iconv4" and
// "iconv7" in that order and each sheet in its stored order; null when none has it.
platform::SpritePtr LoadIcon(const std::string& iconName);

}  // namespace hymnal::GameUtils

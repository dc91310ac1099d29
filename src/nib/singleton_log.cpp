/*
 * Shortens type names and writes the coloured line that the singleton bases log.
 */
#include "nib/singleton_log.h"

#include "platform/util/log.h"

namespace Nib {

std::string_view ShortTypeName(std::string_view fullTypeName) {
  auto cut = fullTypeName.find_last_of(".+");
  // A trailing separator gives an empty name.
  return cut == std::string_view::npos ? fullTypeName : fullTypeName.substr(cut + 1);
}

void LogInitialized(std::string_view text) {
  platform::Log::Info("Nib", "<color=#{}>{}</color>", INITIALIZED_COLOR, text);
}

}  // namespace Nib

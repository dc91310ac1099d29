#pragma once
// Names and log lines shared by the Nib singleton bases.
#include <string>
#include <string_view>

namespace Nib {

// Both generic singleton bases frame object and asset names with this.
inline constexpr std::string_view SINGLETON_PATTERN = "----------";
// Opaque blue as red, green, blue, alpha: the colour of the "Initialized" log lines.
inline constexpr std::string_view INITIALIZED_COLOR = "0000ffff";

// The short name of a full type name: what follows the last '.' or '+'
// ("Nib.Audio" -> "Audio", "Nib.Audio+Data" -> "Data").
std::string_view ShortTypeName(std::string_view fullTypeName);

// Writes text as one info line in the blue colour markup: "<color=#0000ffff>text</color>".
void LogInitialized(std::string_view text);

}  // namespace Nib

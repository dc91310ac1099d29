#pragma once
// The scene dump: the active scene's name, the time, and every object with its path, active
// flags and the state of its components, as JSON, then the sections of shared state that later
// layers add (platform/engine/dump_sections.h).
#include <string>

namespace platform {

std::string DumpScene();
bool WriteSceneDump(const std::string& path);

}  // namespace platform

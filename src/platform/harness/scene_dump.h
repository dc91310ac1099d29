#pragma once
// The scene dump: the active scene's name, the time, and every object with its path, active
// flags and the state of its components, as JSON. Later layers add sections of shared state.
#include <functional>
#include <string>

namespace platform {

// Adds a top-level member to every dump; fn returns JSON text.
void AddDumpSection(const std::string& name, std::function<std::string()> fn);
std::string DumpScene();
bool WriteSceneDump(const std::string& path);

}  // namespace platform

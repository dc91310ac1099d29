#pragma once
// Shared state that layers above the engine add to every scene dump (the game's configuration,
// its stored keys): a named producer of JSON text each. The harness writes them after the objects.
#include <functional>
#include <map>
#include <string>

namespace platform {

using DumpSectionFn = std::function<std::string()>;

// Adds (or replaces) a top-level member of every dump; fn returns JSON text.
void AddDumpSection(const std::string& name, DumpSectionFn fn);
// Every section by name.
const std::map<std::string, DumpSectionFn>& DumpSections();

}  // namespace platform

// Fuzzes the template reader (.prefab.json) over any text: any input must give a template or
// null, never a crash. Sprites and animation sets it names resolve against an empty resource
// root, so they are missing and logged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/util/json.h"
#include "platform/util/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Resources* resources = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    const auto root = std::filesystem::temp_directory_path() / "hymnal_fuzz_template";
    std::filesystem::create_directories(root);
    return new platform::Resources(root.string());
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = platform::JsonDocument::Parse(text, nullptr);
  if (!doc) return 0;
  auto made = platform::Template::FromJson(doc->Root(), "Prefabs/Fuzz", *resources);
  if (made) (void)made->FindAnimationSet();
  return 0;
}

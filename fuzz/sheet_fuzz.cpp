// Fuzzes the sprite sheet reader (.sheet.json) over any text. The reader takes a sheet only from
// a file, so each input is written as the one sheet of a temporary resource root that also holds
// a small picture ("pic.png", 8 x 4) for the sheet to name; a fresh Resources per input, since
// it caches by path. Any input must give sprites or none, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/image_io.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    const auto dir = std::filesystem::temp_directory_path() / "hymnal_fuzz_sheet";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> rgba(8 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 29);
    if (!platform::WritePng((dir / "pic.png").string(), 8, 4, rgba, nullptr)) __builtin_trap();
    return dir;
  }();
  {
    std::ofstream out(root / "Fuzz.sheet.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Resources resources(root.string());
  for (const platform::SpritePtr& sprite : resources.LoadSheet("Fuzz"))
    if (sprite) (void)resources.FindInSheet("Fuzz", sprite->name);
  (void)resources.LoadSprite("Fuzz#a");
  return 0;
}

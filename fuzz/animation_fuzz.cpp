// Fuzzes the animation set reader (.anim.json) and the skin path that picks some states of a set
// out of its text before reading them: any input must give a set or null, never a crash. The
// first byte picks the note skin asked of the skin path; the rest is the set's file. Frames
// resolve against a fresh resource root per input (it caches by path), holding only that file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "charts/song_resources.h"
#include "platform/animation/animation_set.h"
#include "platform/resources/resources.h"
#include "platform/util/json.h"
#include "platform/util/log.h"
#include "shell/skin_animations.h"

using namespace hymnal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    const auto dir = std::filesystem::temp_directory_path() / "hymnal_fuzz_animation";
    std::filesystem::create_directories(dir /
                                        std::filesystem::path(SongResources::NOTE_SKIN_TEMPLATE).parent_path());
    return dir;
  }();
  if (size < 1) return 0;
  const int skin = data[0] % 48;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  platform::Resources resources(root.string());
  if (auto doc = platform::JsonDocument::Parse(text, nullptr))
    (void)platform::AnimationSet::FromJson(doc->Root(), "Fuzz", resources);

  {
    std::ofstream out(root / (SongResources::NOTE_SKIN_TEMPLATE + ".anim.json"), std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  platform::Resources* before = platform::Resources::Install(&resources);
  (void)SkinAnimations::NoteSkin(skin);
  platform::Resources::Install(before);
  return 0;
}

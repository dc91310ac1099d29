// Fuzzes the settings asset reader (.asset.json) and the curve reader over any text. The reader
// takes an asset only from a file, so each input is written as the one asset of a temporary
// resource root, read by a fresh Resources (it caches by path). Every member of the asset's
// data, and the whole text, is then read as a curve and evaluated at a few times, the odd ones
// included. Any input must give an asset or none and a curve, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include "platform/resources/resources.h"
#include "platform/util/curve.h"
#include "platform/util/json.h"
#include "platform/util/log.h"

namespace {

void ReadCurve(const platform::JsonNode& node) {
  static constexpr float TIMES[] = {-1.0f,
                                    0.0f,
                                    0.25f,
                                    1.0f,
                                    1e30f,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
  int bad = 0;
  const platform::AnimationCurve curve = platform::AnimationCurve::FromJson(node, &bad);
  for (float t : TIMES) (void)curve.Evaluate(t);
  for (const platform::Keyframe& key : curve.keys()) (void)curve.Evaluate(key.time);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    const auto dir = std::filesystem::temp_directory_path() / "hymnal_fuzz_settings";
    std::filesystem::create_directories(dir);
    return dir;
  }();
  {
    std::ofstream out(root / "Fuzz.asset.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Resources resources(root.string());
  if (auto asset = resources.LoadSettingsAsset("Fuzz"))
    for (const platform::JsonMember& member : asset->data.Members()) ReadCurve(member.value);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto doc = platform::JsonDocument::Parse(text, nullptr)) ReadCurve(doc->Root());
  return 0;
}

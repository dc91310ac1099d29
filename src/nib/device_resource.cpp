// Where the process-wide Device settings come from in the game: the settings asset "Device"
// (Device.asset.json under the resource root, or the overlay's) of the running engine.
#include "nib/device.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/util/file_read.h"
#include "platform/util/log.h"

namespace Nib {
namespace {

// Far above the few hundred bytes the asset holds.
constexpr size_t MAX_ASSET_BYTES = size_t{1} << 20;

std::optional<std::string> LoadDeviceAsset() {
  if (!platform::Engine::HasCurrent()) return std::nullopt;
  std::string file = platform::Resources::Get().FindFile(std::string(Device::RESOURCE_NAME), {".asset.json"});
  if (file.empty()) return std::nullopt;
  std::string text;
  if (platform::FileRead read = platform::ReadRegularFile(file, MAX_ASSET_BYTES, text); !read.ok()) {
    platform::Log::Error("Nib", "{}: {}", file, read.error);
    return std::nullopt;
  }
  return text;
}

// Installed before main: the first Device::instance() of the process reads the asset.
[[maybe_unused]] const bool installed = [] {
  Device::SetLoader(LoadDeviceAsset);
  return true;
}();

}  // namespace
}  // namespace Nib

// Where the process-wide Device settings come from in the game: the settings asset "Device"
// (Device.asset.json under the resource root, or the overlay's) of the running engine.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "nib/device.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"

namespace Nib {
namespace {

std::optional<std::string> LoadDeviceAsset() {
  if (!platform::Engine::HasCurrent()) return std::nullopt;
  std::string file = platform::Resources::Get().FindFile(std::string(Device::RESOURCE_NAME), {".asset.json"});
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installed before main: the first Device::instance() of the process reads the asset.
[[maybe_unused]] const bool installed = [] {
  Device::SetLoader(LoadDeviceAsset);
  return true;
}();

}  // namespace
}  // namespace Nib

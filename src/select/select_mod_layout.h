#pragma once
// Designer values of the mod selection scene that more than its layout reads.
#include <string>
#include <vector>

namespace hymnal {

// The music preview window of a mod entry, seconds into the mod's recording.
struct PreviewWindow {
  std::string modKey;
  float startTime = 0.0f;
  float endTime = 0.0f;
};

// One window per mod of the catalogue, in catalogue order.
const std::vector<PreviewWindow>& PreviewWindows();

}  // namespace hymnal

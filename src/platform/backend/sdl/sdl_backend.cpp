#include "platform/backend/sdl/sdl_backend.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions&, std::string* error) {
  if (error) *error = "the desktop window is not available in this build; use --headless";
  return nullptr;
}

}  // namespace platform

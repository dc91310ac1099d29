#pragma once
// Pixel data of a picture and the sprites cut out of it.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, straight (not premultiplied) alpha
  std::string path;           // resource path it came from
  uint64_t id = NextId();     // stable key for renderer-side caches

  static uint64_t NextId();
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int x = 0, y = 0, w = 0, h = 0;  // pixels, from the picture's top-left corner
  glm::vec2 pivot{0.5f, 0.5f};     // relative to the rect, (0,0) bottom-left
  float pixelsPerUnit = 100.0f;    // world sprites: pixels per world unit
  glm::vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Where sprites come from by reference ("UI/btn_play", or "UI/icon#Dad" for a sheet's sprite);
// the resource cache is one.
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  virtual SpritePtr LoadSprite(const std::string& reference) = 0;
};

}  // namespace platform

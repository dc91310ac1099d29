// Builds the frame's draw list: world sprites through the main camera, then every canvas.
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace platform {
namespace {

// Converts canvas coordinates, which have their origin at the centre and y pointing up, to output
// pixels with y pointing down. With a 1080x1920 canvas, scale 0.5 and no offset, (0, 0) lands on
// (270, 480) and the top-right corner (540, 960) on (540, 0).
struct Mapping {
  float scale;       // canvas pixels -> output pixels
  glm::vec2 offset;  // output pixels of the canvas's top-left corner
  glm::vec2 canvas;  // canvas size
  glm::vec2 ToOutput(glm::vec2 c) const {
    return {offset.x + (c.x + canvas.x * 0.5f) * scale, offset.y + (canvas.y * 0.5f - c.y) * scale};
  }
};

// Carries a local rectangle through the object's matrix, then relative to the camera, then into
// canvas pixels and output pixels. Canvas items are in canvas pixels already, so they pass a
// factor of 1 and a camera at zero.
void Quad(DrawItem& item, const glm::mat4& m, glm::vec2 mn, glm::vec2 size, const Mapping& map,
          float unitsToCanvas, glm::vec2 cameraPos) {
  // Corner order is top-left, top-right, bottom-right, bottom-left in y-up local space.
  glm::vec2 local[4] = {{mn.x, mn.y + size.y}, {mn.x + size.x, mn.y + size.y}, {mn.x + size.x, mn.y}, mn};
  for (int i = 0; i < 4; ++i) {
    glm::vec2 w = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    item.corners[i] = map.ToOutput((w - cameraPos) * unitsToCanvas);
  }
}

// The y axis flips, so the output's top-left corner comes from min.x with max.y. An inverted clip
// becomes an enabled rectangle of zero size, not a negative one.
ClipRect ToClip(const CanvasClip& c, const Mapping& map) {
  ClipRect r;
  if (!c.enabled) return r;
  glm::vec2 a = map.ToOutput({c.min.x, c.max.y}), b = map.ToOutput({c.max.x, c.min.y});
  r.enabled = true;
  r.x = a.x;
  r.y = a.y;
  r.w = std::max(0.0f, b.x - a.x);
  r.h = std::max(0.0f, b.y - a.y);
  return r;
}

// An inactive object or a canvas ends the descent for its whole subtree; canvases are drawn by the
// separate walk. A disabled renderer only omits itself, and its children are still visited.
void CollectSprites(GameObject* o, const glm::mat4& parent,
                    std::vector<std::pair<SpriteRenderer*, glm::mat4>>& out) {
  if (!o->activeSelf() || o->GetComponent<Canvas>()) return;
  glm::mat4 world = parent * o->transform()->LocalMatrix();
  if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled() && s->sprite) out.emplace_back(s, world);
  for (Transform* c : o->transform()->children()) CollectSprites(c->gameObject(), world, out);
}

void AddImage(Image* img, const CanvasVisit& v, const Mapping& map, DrawList& out) {
  float alpha = img->color.a * v.alpha;
  if (alpha <= 0.0f) return;
  if (!img->sprite && img->hideWithoutSprite) return;
  Transform* t = v.object->transform();
  glm::vec2 mn = t->rectMin(), size = t->rectSize();
  DrawItem item;
  item.color = glm::vec4(glm::vec3(img->color), alpha);
  item.clip = ToClip(v.clip, map);
  if (img->sprite && img->sprite->texture) {
    const Sprite& s = *img->sprite;
    item.kind = DrawItem::Kind::Sprite;
    item.texture = s.texture;
    item.srcX = s.x;
    item.srcY = s.y;
    item.srcW = s.w;
    item.srcH = s.h;
    // Shrinks the rectangle to the sprite's proportions and shares out the spare room by the
    // pivot. A 200x100 sprite in a 300x300 rectangle gets k = 1.5 and a size of 300x150; with
    // pivot y 0.5 the lower edge moves up by 75.
    if (img->preserveAspect && s.w > 0 && s.h > 0 && size.x > 0 && size.y > 0) {
      float k = std::min(size.x / static_cast<float>(s.w), size.y / static_cast<float>(s.h));
      glm::vec2 fit(static_cast<float>(s.w) * k, static_cast<float>(s.h) * k);
      mn += (size - fit) * t->pivot();
      size = fit;
    }
    // The fill cuts the quad and the source by the same fraction, so the picture is cropped
    // instead of squeezed.
    float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
    if (img->fillMethod == Image::FillMethod::Horizontal) {
      size.x *= f;
      item.srcW = static_cast<int>(static_cast<float>(s.w) * f + 0.5f);
    } else if (img->fillMethod == Image::FillMethod::Vertical) {
      size.y *= f;
      int h = static_cast<int>(static_cast<float>(s.h) * f + 0.5f);
      // The quad keeps its lower edge, so the source must keep its last rows. With s.h = 100 and a
      // fill of 0.25, h is 25 and srcY moves on by 75.
      item.srcY = s.y + s.h - h;
      item.srcH = h;
    }
  } else {
    item.kind = DrawItem::Kind::Solid;
    float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
    if (img->fillMethod == Image::FillMethod::Horizontal) size.x *= f;
    if (img->fillMethod == Image::FillMethod::Vertical) size.y *= f;
  }
  // Checked after the fill, so an image with a fill amount of 0 adds no item.
  if (size.x <= 0.0f || size.y <= 0.0f || item.srcW < 0 || item.srcH < 0) return;
  Quad(item, v.world, mn, size, map, 1.0f, glm::vec2(0.0f));
  out.items.push_back(std::move(item));
}

void AddText(Text* text, const CanvasVisit& v, const Mapping& map, DrawList& out) {
  float alpha = text->color.a * v.alpha;
  if (alpha <= 0.0f || text->text.empty()) return;
  Transform* t = v.object->transform();
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.color = glm::vec4(glm::vec3(text->color), alpha);
  item.clip = ToClip(v.clip, map);
  item.text = text->text;
  item.fontSize = text->fontSize;
  item.box = t->rectSize();
  // The length of the matrix's first column is the object's horizontal scale, whatever its
  // rotation. With a map scale of 0.5 and an object scaled by 2, the text scale is 1. The box
  // stays in unscaled local units.
  item.scale = map.scale * std::max(0.01f, glm::length(glm::vec3(v.world[0])));
  item.align = text->alignment;
  item.bold = text->bold;
  item.richText = text->richText;
  Quad(item, v.world, t->rectMin(), t->rectSize(), map, 1.0f, glm::vec2(0.0f));
  out.items.push_back(std::move(item));
}

}  // namespace

// The item order is world sprites first, then canvas items in walk order. Without a main camera
// there are no sprites and the caller's clearColor is left as it was.
void Engine::BuildDrawList(DrawList& out) const {
  glm::ivec2 screen = screenSize();
  out.width = screen.x;
  out.height = screen.y;
  out.items.clear();
  Mapping map{canvasScale(), canvasOffset(), canvasSize()};

  if (Camera* cam = Camera::main()) {
    out.clearColor = cam->backgroundColor;
    std::vector<std::pair<SpriteRenderer*, glm::mat4>> sprites;
    for (GameObject* root : OrderedRoots()) CollectSprites(root, glm::mat4(1.0f), sprites);
    // The sort must be stable: sprites with equal sortingOrder keep the hierarchy order in which
    // they were collected.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
    // orthographicSize is half the visible height in world units, so a canvas 1920 high and a size
    // of 5 give 192 canvas pixels per unit. The lower bound prevents a division by zero.
    float unitsToCanvas = map.canvas.y / (2.0f * std::max(0.001f, cam->orthographicSize));
    glm::vec2 camPos = glm::vec2(cam->transform()->position());
    for (auto& [sr, world] : sprites) {
      const Sprite& s = *sr->sprite;
      if (!s.texture || sr->color.a <= 0.0f) continue;
      DrawItem item;
      item.kind = DrawItem::Kind::Sprite;
      item.texture = s.texture;
      item.srcX = s.x;
      item.srcY = s.y;
      item.srcW = s.w;
      item.srcH = s.h;
      item.color = sr->color;
      glm::vec2 size = s.size() / s.pixelsPerUnit;
      glm::vec2 mn = -s.pivot * size;
      glm::mat4 m = world;
      // Multiplying on the right mirrors in local space, about the pivot, before the object's own
      // rotation and position apply. The source rectangle stays the same.
      if (sr->flipX)
        m = m *
            glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
      Quad(item, m, mn, size, map, unitsToCanvas, camPos);
      out.items.push_back(std::move(item));
    }
  }

  WalkCanvases([&](const CanvasVisit& v) {
    for (auto& c : v.object->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(c.get()))
        AddImage(img, v, map, out);
      else if (auto* text = dynamic_cast<Text*>(c.get()))
        AddText(text, v, map, out);
    }
  });
}

}  // namespace platform

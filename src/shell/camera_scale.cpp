/*
 * Works out the camera's half-height from the screen's aspect in Awake and, only when it must
 * grow, applies it and shifts the two optional bars outwards by the growth.
 */
#include "shell/camera_scale.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace hymnal {

float CameraScale::FittedSize(float defaultAspect, float cameraSize, float aspect) {
  if (aspect <= 0.0f) return cameraSize;
  // A narrower screen needs a larger size: a design aspect of 0.5625 on a 0.45 screen turns 9.6
  // into 12, and the bars move by 2.4.
  return defaultAspect / aspect * cameraSize;
}

void CameraScale::Awake() {
  if (!cam) cam = gameObject()->GetComponent<platform::Camera>();
  if (!cam) return;
  const float size = FittedSize(defaultAspect, cameraSize, cam->aspect());
  if (size <= cameraSize) return;
  cam->orthographicSize = size;
  const float shift = size - cameraSize;
  if (topObject) {
    glm::vec3 p = topObject->transform()->localPosition();
    topObject->transform()->SetLocalPosition({p.x, p.y + shift, p.z});
  }
  if (botObject) {
    glm::vec3 p = botObject->transform()->localPosition();
    botObject->transform()->SetLocalPosition({p.x, p.y - shift, p.z});
  }
}

}  // namespace hymnal

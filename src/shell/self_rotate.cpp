/*
 * With radius 1 and steps of 0.02 s the object turns 50 degrees a second.
 */
#include "shell/self_rotate.h"

#include "platform/core/transform.h"

namespace hymnal {

void SelfRotate::FixedUpdate() { transform()->Rotate({0.0f, 0.0f, radius}); }

}  // namespace hymnal

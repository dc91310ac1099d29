#pragma once
// One capsule of the slot machine: its visuals and the four ways it can show a prize. Exactly one
// of the four content parts is visible while the capsule shows a prize.
namespace platform {
class Animator;
class Image;
class Transform;
}  // namespace platform

namespace hymnal::PrizeBooth {

struct Option {
  platform::Transform* Visuals = nullptr;  // the capsule as a whole
  platform::Image* frame = nullptr;
  platform::Image* songReward = nullptr;  // the song's character icon
  platform::Image* bgReward = nullptr;
  platform::Animator* noteReward = nullptr;
  platform::Animator* effectReward = nullptr;
};

}  // namespace hymnal::PrizeBooth
